// permap from start-up to its hand-off, as the stages of its shell: start-up
// with the banner and the reading screen, the branch on the map title with
// the selection, the stage of the map, then the high-resolution stage. F1
// shows the stage's document and restarts the stage.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "package/names.h"
#include "permap/data_matrix.h"
#include "permap/help_key.h"
#include "permap/hires_stage.h"
#include "permap/map_paths.h"
#include "permap/permap.h"
#include "permap/reports.h"
#include "permap/selection.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "toolkit/program_shell.h"

namespace permap {

namespace {

constexpr uint8_t kDownArrow = 25;

void start_up(toolkit::ProgramShell& shell, RunState& state) {
  toolkit::Screen& screen = shell.screen();
  // The function-key line is never shown; text mode is the only mode here.
  screen.clear();
  state.selection_hint =
      std::string("   ENTER to keep. [") + static_cast<char>(kDownArrow) + "] to drop.";
  read_hand_over(state);

  screen.normal_page();
  screen.clear();
  toolkit::draw_reading_screen(screen, "*** " + state.map_title + " ZQ 04-07-90 ***", 69,
                               " READING AND PROCESSING :");
  screen.locate(12, 54);
  // The last nine characters, one cell each on the screen.
  const std::string shown = platform::cp437::screen_text(state.data_set_name);
  screen.print(shown.substr(shown.size() - std::min<size_t>(9, shown.size())));
  // The reading screen stays up while the data is read.
  shell.platform().present();

  read_data_matrix(state);
}

int16_t select_variables(toolkit::ProgramShell& shell, RunState& state, const std::string& title,
                         int limit) {
  const auto& names = state.working.variable_names;
  const std::vector<std::string> items =
      platform::cp437::screen_texts({names.begin() + 1, names.begin() + 1 + state.variable_count});
  auto marks = toolkit::pick_list(shell.screen(), title + state.selection_hint, items).marks;
  state.variable_choice.fill(0);
  return take_marks(marks, limit, state.variable_choice);
}

void select_objects(toolkit::ProgramShell& shell, RunState& state) {
  const auto& names = state.working.object_names;
  const std::vector<std::string> items =
      platform::cp437::screen_texts({names.begin() + 1, names.begin() + 1 + state.object_count});
  auto marks =
      toolkit::pick_list(shell.screen(), "Select up to 10 OBJECTS." + state.selection_hint, items)
          .marks;
  state.object_choice.fill(0);
  state.selected_object_count = take_marks(marks, kMaxChosenObjects, state.object_choice);
}

// Moves the chosen objects' values on the chosen variables to the top left
// of the working matrix. In place is safe: slot numbers never fall below
// their positions. An unfilled variable slot reads variable 0, all zeros.
void compact_working_matrix(RunState& state, int variable_limit) {
  auto& working = state.working;
  for (int p = 1; p <= state.selected_object_count; ++p) {
    const int object = state.object_choice[static_cast<size_t>(p)];
    for (int q = 1; q <= variable_limit; ++q) {
      working.at(p, q) = working.at(object, state.variable_choice[static_cast<size_t>(q)]);
    }
    working.object_names[p] = working.object_names[object];
  }
}

// The listing of the program the hand-off will start, found as the hand-off
// finds it (here, then on PATH); it fails with 53 when it is nowhere.
void list_program_entry(toolkit::Screen& screen, const std::string& name) {
  const auto found = screen.platform().find_program(name);
  if (!found) throw platform::Failure(platform::kFileNotFound);
  screen.print_line(*found);
}

// The variables and objects of the three-dimensional map or the export.
// Returns only for the three-dimensional map; the export ends with the
// hand-off to VIZO.EXE.
void selection_path(toolkit::ProgramShell& shell, RunState& state) {
  const bool three_d = state.kind() == MapKind::kThreeD;
  const int limit = three_d ? 3 : kMaxChosenVariables;
  const int16_t chosen = select_variables(
      shell, state, three_d ? "Select 3 VARIABLES." : "Select up to NINE variables. ", limit);
  auto& names = state.working.variable_names;
  if (three_d) {
    for (int q = 1; q <= 3; ++q) names[q] = names[state.variable_choice[static_cast<size_t>(q)]];
  } else {
    std::vector<std::string> moved;
    for (int q = 1; q <= chosen; ++q)
      moved.push_back(names[state.variable_choice[static_cast<size_t>(q)]]);
    for (int q = 1; q <= chosen; ++q) names[q] = moved[static_cast<size_t>(q - 1)];
    state.export_variable_count = chosen;
  }
  select_objects(shell, state);
  compact_working_matrix(state, limit);
  shell.screen().clear();
  state.object_count = state.selected_object_count;

  if (three_d) {
    original_matrix_report(shell, state);
    return;
  }
  list_program_entry(shell.screen(), package::kVizoProgram);
  write_subset_file(state);
  shell.screen().clear();
  shell.platform().hand_off(package::kVizoProgram);
}

// The branch on the map title; help context 1 restarts here.
void select_for_the_map(toolkit::ProgramShell& shell, RunState& state) {
  if (state.kind() == MapKind::kTwoD) {
    select_variables(shell, state, "Select 2 VARIABLES.", 2);
    prepare_two_d_map(shell, state);
  } else {
    selection_path(shell, state);
  }
}

}  // namespace

std::vector<toolkit::Stage> stages(toolkit::ProgramShell& shell, RunState& state) {
  const auto map_is = [&state](MapKind kind) {
    return [&state, kind] { return state.kind() == kind; };
  };
  const auto has_a_map = [&state] { return state.kind() != MapKind::kExport; };
  using toolkit::HelpContext;
  return {
      {HelpContext::kNone,
       [&] {
         start_up(shell, state);
         state.data_read = true;
       }},
      // F1 while the hand-over or the data is still being read resumes here
      // too: the reading then starts again, so that the selection never
      // works on a data set read only in part.
      {HelpContext::kSelection, [&] { select_for_the_map(shell, state); },
       [&] {
         if (!state.data_read) {
           start_up(shell, state);
           state.data_read = true;
         }
         select_for_the_map(shell, state);
       }},
      {HelpContext::kTwoDMap, [&] { two_d_map_stage(shell, state); }, {}, map_is(MapKind::kTwoD)},
      {HelpContext::kThreeDMap, [&] { three_d_map_stage(shell, state); },
       [&] { resume_three_d_output(shell, state); }, map_is(MapKind::kThreeD)},
      // The high-resolution stage ends in text mode, for the return to MAIN.
      {HelpContext::kHiresScreens,
       [&] {
         run_hires_stage(shell, state);
         select_text_mode(shell);
       },
       [&] {
         run_hires_from_map_kind(shell, state);
         select_text_mode(shell);
       },
       has_a_map},
  };
}

int run(platform::Platform& platform) {
  RunState state;
  toolkit::ProgramShell shell(platform, toolkit::Look::permap(), [&] {
    show_help(shell, state);
    return toolkit::AfterHelp::kResumeStage;
  });
  shell.run(stages(shell, state));
}

}  // namespace permap
