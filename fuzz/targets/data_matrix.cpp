#include "permap/data_matrix.h"

#include <algorithm>

#include "fuzz/fuzz_input.h"
#include "fuzz/targets.h"
#include "permap/coordinates.h"
#include "permap/map_menu.h"
#include "permap/map_plot.h"
#include "permap/reports.h"
#include "platform/failure.h"
#include "toolkit/item_reader.h"
#include "toolkit/number_text.h"

namespace fuzz {
namespace {

// An item the export writes bare comes back as it was unless it holds a
// comma, a quote or a line end, or starts with a blank.
bool survives_bare_writing(const std::string& item) {
  if (item.find_first_of(",\"\r\n\x1a") != std::string::npos) return false;
  return item.empty() || (item[0] != ' ' && item[0] != '\t');
}

void map_both_ways(const permap::RunState& state, float angle, float factor) {
  const int n = std::min<int>(state.object_count, permap::kWorkingObjects);
  if (n < 1) return;
  if (state.variable_count >= 2) {
    permap::DataMatrix working = state.working;
    try {
      permap::build_two_d_coordinates(working, n);
      permap::rotate_map(working, n, angle);
      permap::zoom_map(working, n, factor, 1 / factor);
      for (const int rows : {permap::kScreenMapRows, permap::kPaperMapRows}) {
        const auto lines = permap::two_d_map_lines(working, n, rows);
        if (lines.size() != static_cast<size_t>(rows) + 2) broken("2-D map of the wrong height");
      }
    } catch (const platform::Failure&) {
    }
  }
  if (state.variable_count >= 3) {
    try {
      const auto table = permap::compute_three_d_coordinates(state.working, n);
      const permap::ThreeDAxisNames names{state.working.variable_names[1],
                                          state.working.variable_names[2],
                                          state.working.variable_names[3]};
      if (permap::three_d_map_lines(state.data_title, names, table).size() != 36)
        broken("3-D map of the wrong height");
      permap::coordinate_table_lines(names, table);
    } catch (const platform::Failure&) {
    }
  }
  permap::matrix_listing_lines(state.working, std::min<int>(state.variable_count, 20), n);
}

// Exports up to ten objects and nine variables and reads the file back.
void export_round_trip(permap::RunState& state) {
  state.selected_object_count =
      static_cast<int16_t>(std::min<int>(state.object_count, permap::kMaxChosenObjects));
  state.export_variable_count =
      static_cast<int16_t>(std::min<int>(state.variable_count, permap::kMaxChosenVariables));
  permap::write_subset_file(state);

  // A quoted item may hold commas and line ends; written bare they split
  // into other items, as they always have in this format, so only items
  // that survive bare writing are held to the round trip.
  bool bare = survives_bare_writing(state.data_title);
  for (int i = 1; i <= state.selected_object_count; ++i)
    bare = bare && survives_bare_writing(state.working.object_names[i]);
  for (int j = 1; j <= state.export_variable_count; ++j)
    bare = bare && survives_bare_writing(state.working.variable_names[j]);

  permap::RunState back;
  back.data_set_name = permap::kExportFile;
  try {
    permap::read_data_matrix(back);
  } catch (const platform::Failure& failure) {
    // Seven digits can round a value next to the float limit beyond it.
    if (failure.code() == platform::kOverflow || !bare) return;
    broken("the export file cannot be read back");
  }
  if (!bare) return;
  if (back.object_count != state.selected_object_count ||
      back.variable_count != state.export_variable_count)
    broken("the export file reads back with other counts");
  if (back.data_title != state.data_title) broken("export title changed");
  for (int i = 1; i <= back.object_count; ++i) {
    if (back.working.object_names[i] != state.working.object_names[i])
      broken("export object name changed");
    for (int j = 1; j <= back.variable_count; ++j) {
      if (toolkit::standard_number_text(back.working.at(i, j)) !=
          toolkit::standard_number_text(
              toolkit::parse_number(toolkit::standard_number_text(state.working.at(i, j)))))
        broken("export value changed");
    }
  }
  for (int j = 1; j <= back.variable_count; ++j) {
    if (back.working.variable_names[j] != state.working.variable_names[j])
      broken("export variable name changed");
  }
}

}  // namespace

// Input: the .DPM file, then optionally a line with a rotation angle and a
// zoom factor.
int data_matrix(const uint8_t* data, size_t size) {
  const std::vector<std::string> parts = split_parts(data, size, 2);
  fresh_scratch_folder();
  write_file("FUZZ.DPM", parts[0]);

  permap::RunState state;
  state.data_set_name = "FUZZ";
  try {
    permap::read_data_matrix(state);
  } catch (const platform::Failure&) {
    return 0;
  }
  float angle = 30, factor = 2;
  try {
    toolkit::ItemReader settings(parts[1]);
    if (!settings.at_end()) angle = settings.number_item();
    if (!settings.at_end()) factor = settings.number_item();
  } catch (const platform::Failure&) {
  }
  if (factor == 0) factor = 1;
  map_both_ways(state, angle, factor);
  export_round_trip(state);
  return 0;
}

}  // namespace fuzz
