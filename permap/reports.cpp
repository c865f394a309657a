#include "permap/reports.h"

#include <algorithm>

#include "permap/coordinates.h"
#include "permap/map_plot.h"
#include "toolkit/number_text.h"
#include "toolkit/report_channel.h"

namespace permap {

namespace {

constexpr int kBandWidth = 7;
constexpr int kLegendThreshold = 25;  // from this many objects the map shows one-character labels
constexpr int kLegendEntriesPerLine = 7;
constexpr int kTableWidth = 76;
constexpr std::string_view kTableRule =
    "-------------:--------:------------:------------:-----------";

std::string table_row_template() {
  std::string row(kTableWidth, ' ');
  // These columns line up with the colons in kTableRule; moving one means changing both, and the
  // header and row positions with them.
  for (int column : {14, 23, 36, 49}) row[column - 1] = ':';
  return row;
}

// A non-negative integer with one blank in front.
std::string with_leading_blank(int v) {
  return " " + std::to_string(v);
}

}  // namespace

// Sixteen columns would come out as bands 1-7, 8-14 and 15-16, each with its own header. Zero
// columns give no lines at all, while zero rows still give the headers.
std::vector<std::string> matrix_listing_lines(const DataMatrix& working, int columns, int rows) {
  std::vector<std::string> lines;
  for (int first = 1; first <= columns; first += kBandWidth) {
    const int last = std::min(first + kBandWidth - 1, columns);
    std::string header(11, ' ');
    // Three blanks after a six-character name fill the nine positions of a value, which keeps the
    // names in step with the columns below. The last name goes without them.
    for (int c = first; c < last; ++c) header += working.variable_names[c] + "   ";
    lines.push_back(header + working.variable_names[last]);
    lines.push_back(" ");
    for (int r = 1; r <= rows; ++r) {
      std::string line = working.object_names[r] + "  ";
      for (int c = first; c <= last; ++c) line += toolkit::masked_value(working.at(r, c));
      lines.push_back(line + " ");
    }
    lines.push_back(" ");
    lines.push_back(" ");
  }
  return lines;
}

// Object 1 gives A and object 26 gives Z; from 27 on the characters after Z follow, beginning with
// the opening square bracket.
std::string one_character_label(int object) {
  return std::string(1, static_cast<char>(64 + object));
}

std::vector<std::string> legend_lines(const std::vector<std::string>& object_names,
                                      int object_count) {
  std::vector<std::string> lines{" "};
  std::string line;
  for (int j = 1; j <= object_count; ++j) {
    // The line is closed before objects 8, 15, 22 and so on, not after 7, so a count that is a
    // multiple of seven leaves no empty line at the end. With 25 objects there are lines of 7, 7,
    // 7 and 4 entries.
    if (j > 1 && (j - 1) % kLegendEntriesPerLine == 0) {
      lines.push_back(line + " ");
      line.clear();
    }
    line += object_names[j] + "=" + one_character_label(j) + "  ";
  }
  lines.push_back(line + " ");
  return lines;
}

std::vector<std::string> coordinate_table_lines(const ThreeDAxisNames& names,
                                                const std::vector<MapObject>& table) {
  std::vector<std::string> lines{" ", " ",
                                 "TRANSFORMED CO-ORDINATES OF OBJECTS ON VARIABLES [MEAN=5]", " "};
  std::string first_header = table_row_template();
  overlay(first_header, 16, "ITEM", 4);
  overlay(first_header, 27, names.x, 6);
  overlay(first_header, 40, names.y, 6);
  overlay(first_header, 53, names.z, 6);
  lines.push_back(first_header);

  std::string second_header = table_row_template();
  overlay(second_header, 1, "ITEM", 4);
  overlay(second_header, 16, "CODE #", 6);
  overlay(second_header, 29, "X", 1);
  overlay(second_header, 42, "Y", 1);
  overlay(second_header, 55, "Z", 1);
  lines.push_back(second_header);

  lines.emplace_back(kTableRule);
  lines.push_back(table_row_template());
  for (int i = 1; i < static_cast<int>(table.size()); ++i) {
    const MapObject& entry = table[i];
    std::string row = table_row_template();
    overlay(row, 1, entry.label, 6);
    // The code is the entry's position in the table, which is the drawing order, and need not be
    // the object's number in the data matrix.
    const std::string code = with_leading_blank(i);
    overlay(row, 17, code, static_cast<int>(code.size()));
    overlay(row, 28, with_leading_blank(entry.x), 2);
    overlay(row, 41, with_leading_blank(entry.y), 2);
    overlay(row, 54, with_leading_blank(entry.z), 2);
    lines.push_back(row);
  }
  lines.emplace_back(kTableRule);
  lines.push_back(" ");
  lines.push_back(" ");
  return lines;
}

namespace {

void write_lines(toolkit::ProgramShell& shell, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) shell.channel().write_line(line);
}

// "<heading> <data title> [<data file name>]" and a line holding one blank.
void write_report_heading(toolkit::ProgramShell& shell, const RunState& s,
                          std::string_view heading) {
  // No separator is added after the heading, so the text passed in must end with a blank.
  shell.channel().write_line(std::string(heading) + s.data_title + " [" + s.data_set_name + "]");
  shell.channel().write_line(" ");
}

// Positions 1, 2 and 3 are X, Y and Z here, unlike the two-dimensional path, where position 1
// holds Y and position 2 holds X.
ThreeDAxisNames three_d_axis_names(const RunState& s) {
  return {s.working.variable_names[1], s.working.variable_names[2], s.working.variable_names[3]};
}

void write_coordinate_table(toolkit::ProgramShell& shell, const RunState& s) {
  write_lines(shell, coordinate_table_lines(three_d_axis_names(s), s.map_objects));
}

}  // namespace

void original_matrix_report(toolkit::ProgramShell& shell, RunState& s) {
  do {
    // The switch belongs inside the loop: it sets where this pass writes, and screen_pass() below
    // then tells whether the body must run once more for the route.
    shell.switch_report_channel(s.route_device);
    write_report_heading(shell, s, "ORIGINAL MATRIX FOR ");
    write_lines(shell, matrix_listing_lines(s.working, 3, s.object_count));
  } while (shell.report_switch().screen_pass());
}

// The working coordinates must be built beforehand, since the four listed columns include Norm-Y
// and Norm-X.
void vectors_report(toolkit::ProgramShell& shell, RunState& s) {
  const bool with_legend = s.object_count >= kLegendThreshold;
  do {
    shell.switch_report_channel(s.route_device);
    write_report_heading(shell, s, "ORIGINAL & UNIT LENGTH VECTORS FOR ");
    write_lines(shell, matrix_listing_lines(s.working, 4, s.object_count));
    if (with_legend) write_lines(shell, legend_lines(s.working.object_names, s.object_count));
  } while (shell.report_switch().screen_pass());
  // The names are replaced after both passes; done inside the loop, the second listing would lose
  // its names and its legend would read A=A. The full names are then gone from the working matrix.
  if (with_legend)
    for (int j = 1; j <= s.object_count; ++j) s.working.object_names[j] = one_character_label(j);
  shell.screen().clear();
}

// Writes just the first pass's table itself; the map, the wait and the whole second pass follow in
// resume_three_d_output. The map objects must already be computed.
void coordinate_report(toolkit::ProgramShell& shell, RunState& s) {
  shell.screen().clear();
  shell.switch_report_channel(s.route_device);
  write_coordinate_table(shell, s);
  resume_three_d_output(shell, s);
}

void resume_three_d_output(toolkit::ProgramShell& shell, RunState& s) {
  for (;;) {
    write_lines(shell, three_d_map_lines(s.data_title, three_d_axis_names(s), s.map_objects));
    if (shell.report_switch().state() == 1) {
      // The route file is free for another program's report at once, not
      // only at the end of the run; a printer job still goes at the end.
      if (toolkit::route_is_file(s.route_device)) shell.channel().close();
      return;
    }
    shell.screen().locate(24, 5);
    shell.screen().print("PRESS ANY KEY TO ROUTE TO " + s.route_device);
    toolkit::wait_any_key(shell.screen());
    shell.switch_report_channel(s.route_device);
    write_coordinate_table(shell, s);
  }
}

}  // namespace permap
