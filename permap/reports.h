#pragma once
// permap's reports, each written twice on the report channel (the screen
// pass, then the route pass): the original matrix and the coordinate report
// of the three-dimensional map, the vectors report of the two-dimensional
// one. The line builders are pure; the writers take the shell and the run state.
#include <string>
#include <vector>

#include "permap/map_plot.h"
#include "permap/run_state.h"
#include "toolkit/program_shell.h"

namespace permap {

// The matrix listing of variable positions 1..columns for objects 1..rows,
// each row labelled with its object's name, in bands of seven columns.
// Values are written in the fixed or the scientific format, 9 wide.
std::vector<std::string> matrix_listing_lines(const DataMatrix& working, int columns, int rows);

// The one-character label of object j: the character with code 64 + j.
std::string one_character_label(int object);

// The legend of one-character labels for objects 1..n, seven to a line,
// after its leading line holding one blank.
std::vector<std::string> legend_lines(const std::vector<std::string>& object_names,
                                      int object_count);

// The part of the coordinate report before the map: blank lines, heading,
// the two header lines, the rule and one row per table entry (1-based).
std::vector<std::string> coordinate_table_lines(const ThreeDAxisNames& names,
                                                const std::vector<MapObject>& table);

// The reports. Each starts with a switch of the report channel and leaves
// it open on the route device with the switch at 1.
void original_matrix_report(toolkit::ProgramShell& shell, RunState& state);
// Also replaces the object names by their one-character labels when the
// data set has 25 or more objects, and clears the screen.
void vectors_report(toolkit::ProgramShell& shell, RunState& state);
// Clears the screen, then writes the table and the map on both passes,
// waiting for a key between them.
void coordinate_report(toolkit::ProgramShell& shell, RunState& state);
// The coordinate report from its map on ("TITLE IS: "), on whatever the
// channel is open to: where the help key restarts the three-dimensional stage.
void resume_three_d_output(toolkit::ProgramShell& shell, RunState& state);

}  // namespace permap
