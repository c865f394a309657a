#include "menu/names_shown.h"

#include <vector>

#include "permap/data_matrix.h"
#include "permap/run_state.h"
#include "platform/cp437.h"
#include "statplot/data_set.h"

namespace menu {

namespace {

std::string as_line(const std::string& note) {
  return note.empty() ? note : note + "\n";
}

}  // namespace

std::string stand_in_line_of_matrix(std::string_view dpm) {
  permap::RunState state;
  permap::parse_data_matrix(state, std::string(dpm));
  std::vector<std::string> names{state.data_title};
  for (int i = 1; i <= state.object_count; ++i) names.push_back(state.working.object_names[i]);
  for (int j = 1; j <= state.variable_count; ++j) names.push_back(state.working.variable_names[j]);
  return as_line(platform::cp437::stand_in_note(names));
}

std::string stand_in_line_of_data_set(const statplot::DataSetFiles& files) {
  return as_line(platform::cp437::stand_in_note(statplot::read_heading(files.heading).headings));
}

}  // namespace menu
