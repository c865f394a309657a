#pragma once
// The two-dimensional map menu: the map on the screen and the choice bar of
// ROTATE, ZOOM, UNDO, PRINT and END below it.
#include <string>
#include <vector>

#include "permap/run_state.h"
#include "toolkit/program_shell.h"
#include "toolkit/screen_kit.h"

namespace permap {

constexpr int kScreenMapRows = 20;
constexpr int kPaperMapRows = 58;

// Turns Norm-Y and Norm-X of objects 1..n about the origin by `degrees`;
// a positive angle turns the points clockwise as the map shows them.
void rotate_map(DataMatrix& working, int object_count, float degrees);
// Scales Norm-Y by `y_factor` and Norm-X by `x_factor` about the origin.
void zoom_map(DataMatrix& working, int object_count, float y_factor, float x_factor);

// The one-line bar at `row`: "[ ", the items at columns 3, 13, 23, ...,
// " ]"; Left and Right move the highlight round, Enter returns the 1-based
// index of the highlighted item, which stays highlighted.
int choice_bar(toolkit::Screen& screen, int row, const std::vector<std::string>& items);

// Clears the screen and writes the map of `rows` rows on the report channel.
void draw_two_d_map(toolkit::ProgramShell& shell, RunState& state, int rows);

// From the menu's start (coordinates rebuilt, map on the screen) until END,
// which closes the report channel. Also where the help key restarts the
// two-dimensional stage.
void run_map_menu(toolkit::ProgramShell& shell, RunState& state);

}  // namespace permap
