// The two map paths of permap, from the chosen variables (and objects) to
// the finished map.
#include "permap/map_paths.h"

#include "permap/coordinates.h"
#include "permap/map_menu.h"
#include "permap/reports.h"

namespace permap {

namespace {

// Name positions 1-4 and the chosen values into positions 1 and 2 of every
// object. Both values of an object are read before either is written, so
// the copy is right whichever positions the chosen variables hold.
void copy_chosen_variables(RunState& s) {
  const int y_variable = s.variable_choice[1], x_variable = s.variable_choice[2];
  DataMatrix& m = s.working;
  const std::string y_name = m.variable_names[y_variable], x_name = m.variable_names[x_variable];
  m.variable_names[kYValue] = y_name;
  m.variable_names[kXValue] = x_name;
  m.variable_names[kNormY] = "Norm-Y";
  m.variable_names[kNormX] = "Norm-X";
  for (int j = 1; j <= s.object_count; ++j) {
    const float y = m.at(j, y_variable), x = m.at(j, x_variable);
    m.at(j, kYValue) = y;
    m.at(j, kXValue) = x;
  }
}

}  // namespace

void prepare_two_d_map(toolkit::ProgramShell& shell, RunState& state) {
  copy_chosen_variables(state);
  build_two_d_coordinates(state.working, state.object_count);
  shell.screen().clear();
  vectors_report(shell, state);
}

void two_d_map_stage(toolkit::ProgramShell& shell, RunState& state) {
  run_map_menu(shell, state);
  shell.channel().close();
}

void three_d_map_stage(toolkit::ProgramShell& shell, RunState& state) {
  state.map_objects = compute_three_d_coordinates(state.working, state.object_count);
  coordinate_report(shell, state);
}

}  // namespace permap
