// The two map paths of permap, from the chosen variables (and objects) to
// the finished map. The flow enters them; the end sequence follows.
#include "permap/coordinates.h"
#include "permap/map_menu.h"
#include "permap/reports.h"
#include "permap/session.h"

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

void run_two_d_path(Session& session) {
  RunState& s = session.state;
  copy_chosen_variables(s);
  build_two_d_coordinates(s.working, s.object_count);
  session.screen.clear();
  vectors_report(session);
  s.help_context = 2;
  run_map_menu(session);
  session.channel.close();
}

void run_three_d_path(Session& session) {
  RunState& s = session.state;
  original_matrix_report(session);
  s.help_context = 3;
  s.map_objects = compute_three_d_coordinates(s.working, s.object_count);
  coordinate_report(session);
}

}  // namespace permap
