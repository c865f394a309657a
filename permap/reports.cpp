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
  for (int column : {14, 23, 36, 49}) row[column - 1] = ':';
  return row;
}

// A non-negative integer with one blank in front.
std::string with_leading_blank(int v) {
  return " " + std::to_string(v);
}

}  // namespace

std::vector<std::string> matrix_listing_lines(const DataMatrix& working, int columns, int rows) {
  std::vector<std::string> lines;
  for (int first = 1; first <= columns; first += kBandWidth) {
    const int last = std::min(first + kBandWidth - 1, columns);
    std::string header(11, ' ');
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

std::string one_character_label(int object) {
  return std::string(1, static_cast<char>(64 + object));
}

std::vector<std::string> legend_lines(const std::vector<std::string>& object_names,
                                      int object_count) {
  std::vector<std::string> lines{" "};
  std::string line;
  for (int j = 1; j <= object_count; ++j) {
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

void write_lines(Session& session, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) session.channel.write_line(line);
}

void switch_channel(Session& session) {
  toolkit::switch_report_channel(session.state.report_switch, session.channel,
                                 session.state.route_device);
}

// "<heading> <data title> [<data file name>]" and a line holding one blank.
void write_report_heading(Session& session, std::string_view heading) {
  const RunState& s = session.state;
  session.channel.write_line(std::string(heading) + s.data_title + " [" + s.data_set_name + "]");
  session.channel.write_line(" ");
}

ThreeDAxisNames three_d_axis_names(const RunState& s) {
  return {s.working.variable_names[1], s.working.variable_names[2], s.working.variable_names[3]};
}

void write_coordinate_table(Session& session) {
  write_lines(session,
              coordinate_table_lines(three_d_axis_names(session.state), session.state.map_objects));
}

}  // namespace

void original_matrix_report(Session& session) {
  RunState& s = session.state;
  do {
    switch_channel(session);
    write_report_heading(session, "ORIGINAL MATRIX FOR ");
    write_lines(session, matrix_listing_lines(s.working, 3, s.object_count));
  } while (s.report_switch.screen_pass());
}

void vectors_report(Session& session) {
  RunState& s = session.state;
  const bool with_legend = s.object_count >= kLegendThreshold;
  do {
    switch_channel(session);
    write_report_heading(session, "ORIGINAL & UNIT LENGTH VECTORS FOR ");
    write_lines(session, matrix_listing_lines(s.working, 4, s.object_count));
    if (with_legend) write_lines(session, legend_lines(s.working.object_names, s.object_count));
  } while (s.report_switch.screen_pass());
  if (with_legend)
    for (int j = 1; j <= s.object_count; ++j) s.working.object_names[j] = one_character_label(j);
  session.screen.clear();
}

void coordinate_report(Session& session) {
  session.screen.clear();
  switch_channel(session);
  write_coordinate_table(session);
  resume_three_d_output(session);
}

void resume_three_d_output(Session& session) {
  RunState& s = session.state;
  for (;;) {
    write_lines(session, three_d_map_lines(s.data_title, three_d_axis_names(s), s.map_objects));
    if (s.report_switch.state() == 1) return;
    session.screen.locate(24, 5);
    session.screen.print("PRESS ANY KEY TO ROUTE TO " + s.route_device);
    toolkit::wait_any_key(session.screen);
    switch_channel(session);
    write_coordinate_table(session);
  }
}

}  // namespace permap
