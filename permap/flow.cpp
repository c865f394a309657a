// permap from start-up to its hand-off: banner and reading screen, the
// branch on the map title, selection and compaction, export, and the end
// sequence with its return to MAIN.
#include <new>
#include <string>
#include <vector>

#include "permap/data_matrix.h"
#include "permap/session.h"
#include "platform/files.h"

namespace permap {

namespace {

constexpr uint8_t kDownArrow = 25;
constexpr const char* kMainProgram = "MAIN.EXE";
constexpr const char* kVizoProgram = "VIZO.EXE";

std::string last_characters(const std::string& text, size_t count) {
  return text.size() <= count ? text : text.substr(text.size() - count);
}

void start_up(Session& s) {
  auto& screen = s.screen;
  // The function-key line is never shown; text mode is the only mode here.
  screen.clear();
  s.state.selection_hint =
      std::string("   ENTER to keep. [") + static_cast<char>(kDownArrow) + "] to drop.";
  read_hand_over(s.state);

  screen.color(7, 1, 1);
  screen.clear();
  toolkit::draw_reading_screen(screen, "*** " + s.state.map_title + " ZQ 04-07-90 ***", 69,
                               " READING AND PROCESSING :");
  screen.locate(12, 54);
  screen.print(last_characters(s.state.data_set_name, 9));
  // The reading screen stays up while the data is read.
  s.platform.present();

  read_data_matrix(s.state);
}

// Takes the first `limit` marks in list order into the slots from 1 on;
// returns how many were taken.
template <size_t N>
int16_t take_marks(const std::vector<int>& marks, int limit, std::array<int16_t, N>& slots) {
  int16_t taken = 0;
  for (size_t item = 1; item < marks.size() && taken < limit; ++item) {
    if (marks[item] == 1) slots[static_cast<size_t>(++taken)] = static_cast<int16_t>(item);
  }
  return taken;
}

int16_t select_variables(Session& s, const std::string& title, int limit) {
  const auto& names = s.state.working.variable_names;
  std::vector<std::string> items(names.begin() + 1, names.begin() + 1 + s.state.variable_count);
  auto marks = toolkit::pick_list_marks(s.screen, title + s.state.selection_hint, items);
  s.state.variable_choice.fill(0);
  return take_marks(marks, limit, s.state.variable_choice);
}

void select_objects(Session& s) {
  const auto& names = s.state.working.object_names;
  std::vector<std::string> items(names.begin() + 1, names.begin() + 1 + s.state.object_count);
  auto marks = toolkit::pick_list_marks(s.screen,
                                        "Select up to 10 OBJECTS." + s.state.selection_hint, items);
  s.state.object_choice.fill(0);
  s.state.selected_object_count = take_marks(marks, kMaxChosenObjects, s.state.object_choice);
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

// The DOS FILES listing of one name, which also fails when it is missing.
void list_directory_entry(Session& s, const std::string& name) {
  const std::string found = platform::find_file(name);
  s.screen.print_line(found);
}

// Returns only on the 3-D path; export mode ends with the hand-off.
void selection_path(Session& s) {
  auto& state = s.state;
  const bool three_d = state.kind() == MapKind::kThreeD;
  const int limit = three_d ? 3 : kMaxChosenVariables;
  const int16_t chosen =
      select_variables(s, three_d ? "Select 3 VARIABLES." : "Select up to NINE variables. ", limit);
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
  select_objects(s);
  compact_working_matrix(state, limit);
  s.screen.clear();
  state.object_count = state.selected_object_count;

  if (three_d) {
    run_three_d_path(s);
    return;
  }
  list_directory_entry(s, kVizoProgram);
  write_subset_file(state);
  s.screen.clear();
  s.platform.hand_off(kVizoProgram);
}

void map_stage(Session& s) {
  s.state.help_context = 1;
  if (s.state.kind() == MapKind::kTwoD) {
    select_variables(s, "Select 2 VARIABLES.", 2);
    run_two_d_path(s);
  } else {
    selection_path(s);
  }
}

// The end sequence from its prompt on: the trap enters here, leaving its
// message above the prompt.
[[noreturn]] void return_to_main(Session& s) {
  s.screen.locate(14, 28);
  s.screen.color(0, 7);
  s.screen.print(" Press any key to return to MAIN ");
  // Any key but F1: that is the help key's, never the end of the run.
  while (s.platform.wait_key() == platform::Key::extended(platform::scan::kF1)) {
  }
  s.screen.color(7, 0, 0);
  s.screen.clear();
  s.platform.hand_off(kMainProgram);
}

}  // namespace

int run(platform::Platform& platform) {
  Session s(platform);
  try {
    try {
      start_up(s);
      map_stage(s);
    } catch (const std::bad_alloc&) {
      throw platform::Failure(platform::kOutOfMemory);
    }
    s.screen.clear();
  } catch (const platform::Failure& failure) {
    s.trap.handle(failure);
  } catch (const toolkit::Abandoned&) {
    // The trap has shown its message already.
  }
  toolkit::close_at_end_of_run(s.channel, s.trap);
  return_to_main(s);
}

}  // namespace permap
