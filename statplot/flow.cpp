// The graph program's one flow, as the stages of its shell: start-up, then
// the two-field or the one-field report with their screens in order, the
// record pass and the two output passes. The shell ends the run with the
// return to MAIN.
#include <algorithm>
#include <charconv>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "package/names.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/hand_over_lock.h"
#include "statplot/box_plot.h"
#include "statplot/data_set.h"
#include "statplot/histogram.h"
#include "statplot/scatter.h"
#include "statplot/statplot.h"
#include "statplot/stem_leaf.h"
#include "toolkit/checked_math.h"
#include "toolkit/number_text.h"
#include "toolkit/program_shell.h"
#include "toolkit/screen_kit.h"

namespace statplot {

namespace {

constexpr char kYFieldPrompt[] = "Locate Row[Y] field by pressing DOWN ARROW. ENTER to select.";
constexpr char kXFieldPrompt[] = "Locate Column[X] field by pressing DOWN ARROW. ENTER to select.";

// One question of the range dialog, tying its screen row to the limit that receives the answer.
struct RangePrompt {
  int row;
  const char* text;
  const char* purpose;  // names the limit on the error screen
  float AxisLimits::*limit;
};
constexpr RangePrompt kRangePrompts[] = {
    {13, "ENTER MAXIMUM FOR [Y] AXIS: ", "the maximum of the Y axis", &AxisLimits::y_max},
    {14, "ENTER MINIMUM FOR [Y] AXIS: ", "the minimum of the Y axis", &AxisLimits::y_min},
    {15, "ENTER MAXIMUM FOR [X] AXIS: ", "the maximum of the X axis", &AxisLimits::x_max},
    {16, "ENTER MINIMUM FOR [X] AXIS: ", "the minimum of the X axis", &AxisLimits::x_min},
};

// Everything of one run, alive from start-up to the hand-off.
struct RunState {
  HandOver hand_over;
  FieldList fields;
  int16_t y_field = 0;
  int16_t x_field = 0;
  ChosenStatistics statistics;

  // The two-field report.
  bool default_ranges = true;
  Scatter scatter;

  // The one-field report.
  Tally tally;
  float largest_count = 0;
  Quartiles quartiles;
  // Its histogram and stem-and-leaf lines, made in the first output pass and
  // written again in the second: the same lines, and the stem-and-leaf's
  // failure after the same lines.
  struct Made {
    std::vector<std::string> histogram;
    std::vector<std::string> stem_leaf;
    std::exception_ptr stem_leaf_failure;
  };
  std::optional<Made> made;
};

// A set whose record or statistics file is not the heading's (replaced only
// in part) is refused before any choice; a missing one is left to its read.
void check_files_agree(const RunState& state) {
  const std::string heading = state.hand_over.data_set_name + ".HDG";
  const std::string records = state.hand_over.data_set_name + ".DAT";
  const std::string statistics = state.hand_over.statistics_base + ".ELS";
  check_record_file_size(state.fields, platform::file_size(records), records, heading);
  if (platform::file_exists(statistics))
    check_statistics_fields(platform::read_text_file(statistics), state.fields, statistics,
                            heading);
}

void start_up(toolkit::ProgramShell& shell, RunState& state) {
  // The function-key legend line (row 25) is never written: it stays off.
  shell.screen().normal_page();
  shell.screen().clear();
  state.hand_over = read_hand_over(platform::read_hand_over_file(package::kHandOverFile));
  state.fields = read_heading(platform::read_text_file(state.hand_over.data_set_name + ".HDG"));
  state.tally.values = make_value_list(state.fields.record_count);
  check_files_agree(state);
}

// The title of the hand-over as the banners show it.
std::string shown_title(const RunState& state) {
  return platform::cp437::screen_text(state.hand_over.title);
}

int16_t choose_field(toolkit::ProgramShell& shell, const RunState& state, const char* prompt) {
  const std::vector<std::string> items = platform::cp437::screen_texts(state.fields.headings);
  return static_cast<int16_t>(toolkit::pick_list(shell.screen(), prompt, items).current - 1);
}

// Needs y_field chosen beforehand; without an x_field only the Y statistics are filled.
void read_statistics(RunState& state, std::optional<int16_t> x_field) {
  state.statistics =
      read_field_statistics(platform::read_text_file(state.hand_over.statistics_base + ".ELS"),
                            state.fields.last_field, state.y_field, x_field);
}

// Reads records 1 .. NREC with the progress screen; `step` gets each
// record's bytes. The counter runs for every record, used or skipped.
template <class PerRecord>
void record_pass(toolkit::ProgramShell& shell, const RunState& state, PerRecord&& step) {
  toolkit::Screen& screen = shell.screen();
  screen.normal_page();
  screen.clear();
  toolkit::draw_reading_screen(screen, "*** " + shown_title(state) + " ZQ 11-23-87 ***", 66,
                               "READING AND PROCESSING RECORD #:");
  const FieldList& fields = state.fields;
  platform::RecordFile file(state.hand_over.data_set_name + ".DAT", fields.record_length);
  const RecordLayout layout = lay_out_fields(fields);
  // The counter as standard_number_text writes a whole number, made in
  // place. It is written on the screen only when the display is to show
  // it, and at the end; it only grows, so only the characters that changed
  // since it was last written are written again: the screen and the cursor
  // end as if the whole number had been written at every record.
  platform::Platform& machine = shell.platform();
  char counter[16] = " ";
  char shown[16] = {};
  size_t shown_length = 0;
  int written = 0;
  const auto write_counter = [&](int r) {
    char* end = std::to_chars(counter + 1, counter + sizeof counter - 1, r).ptr;
    *end++ = ' ';
    const auto length = static_cast<size_t>(end - counter);
    size_t same = 0;
    while (same < shown_length && counter[same] == shown[same]) ++same;
    if (same == length) same = 0;  // nothing changed: written again whole
    screen.locate(12, 54 + static_cast<int>(same));
    machine.screen().print(std::string_view(counter + same, length - same));
    std::copy(counter, end, shown);
    shown_length = length;
    written = r;
  };
  for (int r = 1; r <= fields.record_count; ++r) {
    machine.check_point();
    step(layout, file.view(r));
    machine.check_point_showing([&] { write_counter(r); });
  }
  if (written != fields.record_count) write_counter(fields.record_count);
}

// The causes that a user's data makes evident, given to a computation
// failure that has none. The failure keeps its code and its step, so the
// error screen is the same but for its cause line.

// A field's name as the heading file gives it, without trailing blanks.
std::string field_name(const RunState& state, int16_t field) {
  std::string name = state.fields.headings[static_cast<size_t>(field)];
  name.erase(name.find_last_not_of(' ') + 1);
  return name;
}

// "NAME.DAT holds no records" when the record file is empty (or missing),
// else empty.
std::string no_records_cause(const RunState& state) {
  const std::string records = state.hand_over.data_set_name + ".DAT";
  if (state.fields.record_count > 0 && platform::file_size(records) > 0) return "";
  return records + " holds no records";
}

// How many records hold a number in `field`, read again only to name the
// cause of a failure. A field of no width holds none.
int records_with_numbers(const RunState& state, int16_t field) {
  platform::RecordFile file(state.hand_over.data_set_name + ".DAT", state.fields.record_length);
  const RecordLayout layout = lay_out_fields(state.fields);
  int count = 0;
  for (int r = 1; r <= state.fields.record_count; ++r) {
    const std::string_view word = first_word(layout.field(file.view(r), field));
    if (!word.empty() && is_usable(word)) ++count;
  }
  return count;
}

// The scatterplot's statistics divide by the number of pairs, and by it
// less one: none or one pair names its cause.
std::string pairs_cause(const RunState& state) {
  const int16_t pairs = state.scatter.sums.n;
  const std::string y = field_name(state, state.y_field);
  const std::string x = field_name(state, state.x_field);
  if (pairs == 1) return "only one record holds numbers in both " + y + " and " + x;
  if (pairs != 0) return "";
  if (std::string cause = no_records_cause(state); !cause.empty()) return cause;
  if (records_with_numbers(state, state.y_field) == 0) return "field " + y + " holds no numbers";
  if (records_with_numbers(state, state.x_field) == 0) return "field " + x + " holds no numbers";
  return "no record holds numbers in both " + y + " and " + x;
}

// The grid divides by each axis's range.
std::string range_cause(const RunState& state) {
  const AxisScales& scales = state.scatter.scales;
  const AxisLimits& limits = state.scatter.limits;
  const auto no_range = [](const char* axis, float both) {
    std::string number = toolkit::standard_number_text(both);
    number.erase(number.find_last_not_of(' ') + 1);
    number.erase(0, number.find_first_not_of(' '));
    return std::string("the ") + axis + " axis has no range: its maximum and minimum are both " +
           number;
  };
  if (scales.y_range == 0) return no_range("Y", limits.y_max);
  if (scales.x_range == 0) return no_range("X", limits.x_max);
  return "";
}

// Two passes, the screen first, then the route device.
template <class Report>
void output_passes(toolkit::ProgramShell& shell, const RunState& state, Report&& write_report) {
  // write_report runs once per pass, so it must build its lines from finished results and leave
  // them unchanged. The channel is switched before each pass, and screen_pass is asked only once
  // the report is written.
  do {
    shell.switch_report_channel(state.hand_over.route_device);
    write_report();
  } while (shell.report_switch().screen_pass());
  shell.channel().close();
}

// The range dialog before the field choices: YES keeps the default ranges,
// NO asks for the four limits.
void range_dialog(toolkit::ProgramShell& shell, RunState& state) {
  toolkit::Screen& screen = shell.screen();
  screen.clear();
  screen.locate(8, 23);
  toolkit::reverse_message(screen, "*** " + shown_title(state) + " ZQ 06-23-88 ***");
  toolkit::draw_box(screen, 10, 18, 2, 78);
  screen.locate(12, 10);
  screen.print("DO YOU WANT DEFAULT RANGES ? ");
  state.default_ranges = toolkit::yes_no_toggle(screen, 12, 50);
  if (state.default_ranges) return;
  for (const RangePrompt& prompt : kRangePrompts) {
    screen.locate(prompt.row, 10);
    screen.print(prompt.text);
    state.scatter.limits.*prompt.limit =
        toolkit::parse_number(toolkit::input_field(screen, 10), prompt.purpose);
  }
}

void two_field_report(toolkit::ProgramShell& shell, RunState& state) {
  range_dialog(shell, state);
  state.y_field = choose_field(shell, state, kYFieldPrompt);
  state.x_field = choose_field(shell, state, kXFieldPrompt);
  read_statistics(state, state.x_field);
  Scatter& plot = state.scatter;
  if (state.default_ranges) {
    const ChosenStatistics& s = state.statistics;
    plot.limits = {s.y.maximum(), s.y.minimum(), s.x.maximum(), s.x.minimum()};
  }
  const ScatterNames names{state.hand_over.data_set_name, state.statistics.y.name,
                           state.statistics.x.name};
  plot.sums = {};
  plot.grid = {};
  plot.scales = axis_scales(plot.limits);
  try {
    record_pass(shell, state, [&](const RecordLayout& layout, std::string_view record) {
      const std::string_view y_word = first_word(layout.field(record, state.y_field));
      if (!is_usable(y_word)) return;
      const std::string_view x_word = first_word(layout.field(record, state.x_field));
      if (!is_usable(x_word)) return;
      pair_step(plot, usable_value(y_word), usable_value(x_word));
    });
  } catch (const platform::Failure& failure) {
    toolkit::rethrow_naming_the_cause(failure, [&] { return range_cause(state); });
  }
  shell.screen().clear();
  try {
    output_passes(shell, state, [&] {
      scatter_report(plot, names, [&](const std::string& line) { shell.channel().write_line(line); });
    });
  } catch (const platform::Failure& failure) {
    toolkit::rethrow_naming_the_cause(failure, [&] { return pairs_cause(state); });
  }
}

// Each line is written as soon as it is made: a failure in the middle line
// leaves the first box line standing above the refusal.
void draw_box_plot(toolkit::ProgramShell& shell, const RunState& state, const FieldStatistics& y) {
  const BoxPositions positions = box_positions(state.quartiles, y.minimum(), y.range());
  const std::string indent(9, ' ');
  // Made before anything is written, and used for both the top and the bottom of the box.
  const std::string box = box_line(positions);
  shell.channel().write_line(indent + box);
  shell.channel().write_line(indent + middle_line(positions));
  shell.channel().write_line(indent + box);
}

// The lines of the report that depend on every value, made once.
RunState::Made make_one_field_lines(const RunState& state) {
  const Tally& tally = state.tally;
  const FieldStatistics& y = state.statistics.y;
  HistogramReport report;
  report.field_name = y.name;
  report.data_set_name = state.hand_over.data_set_name;
  report.summary = {y.maximum(), y.minimum(), y.range(), y.mean(), y.standard_deviation(),
                    y.skew()};
  report.tally = &tally;
  report.largest = state.largest_count;
  report.quartiles = state.quartiles;
  RunState::Made made;
  made.histogram = histogram_lines(report);
  try {
    stem_and_leaf(tally.values, tally.n,
                  [&](const std::string& line) { made.stem_leaf.push_back(line); });
  } catch (...) {
    made.stem_leaf_failure = std::current_exception();
  }
  return made;
}

void write_one_field_report(toolkit::ProgramShell& shell, RunState& state) {
  toolkit::ReportChannel& channel = shell.channel();
  const FieldStatistics& y = state.statistics.y;
  if (!state.made) state.made = make_one_field_lines(state);
  const RunState::Made& made = *state.made;
  for (const std::string& line : made.histogram) channel.write_line(line);

  for (const std::string& line : box_plot_heading()) channel.write_line(line);
  const auto refuse_box_plot = [&] {
    shell.screen().clear();
    channel.write_line(kBoxPlotRefusal);
  };
  if (box_plot_refused_outright(state.quartiles)) {
    refuse_box_plot();
  } else {
    shell.trap().run_routed([&] { draw_box_plot(shell, state, y); }, refuse_box_plot);
  }

  shell.trap().run_routed(
      [&] {
        for (const std::string& line : made.stem_leaf) channel.write_line(line);
        if (made.stem_leaf_failure) std::rethrow_exception(made.stem_leaf_failure);
      },
      [&] {
        shell.screen().clear();
        channel.write_line(kStemLeafRefusal);
      });
}

void one_field_report(toolkit::ProgramShell& shell, RunState& state) {
  state.y_field = choose_field(shell, state, kYFieldPrompt);
  read_statistics(state, std::nullopt);
  const FieldStatistics& y = state.statistics.y;
  Tally& tally = state.tally;
  tally.classes = build_class_table(y.mean(), y.standard_deviation());
  tally.n = 0;
  tally.below = tally.above = 0;
  const ClassLookup lookup(tally.classes);
  record_pass(shell, state, [&](const RecordLayout& layout, std::string_view record) {
    const std::string_view word = first_word(layout.field(record, state.y_field));
    if (is_usable(word)) value_step(tally, usable_value(word), lookup);
  });
  sort_values(tally.values, tally.n);
  state.made.reset();
  try {
    state.largest_count = compute_percentages(tally.classes, tally.n);
  } catch (const platform::Failure& failure) {
    toolkit::rethrow_naming_the_cause(failure, [&] {
      if (tally.n != 0) return std::string();
      const std::string cause = no_records_cause(state);
      return cause.empty() ? "field " + field_name(state, state.y_field) + " holds no numbers"
                           : cause;
    });
  }
  state.quartiles = quartiles(tally.values, tally.n);
  shell.screen().clear();
  output_passes(shell, state, [&] { write_one_field_report(shell, state); });
}

}  // namespace

int run(platform::Platform& platform) {
  // F1 abandons whatever is in progress for the return-to-MAIN screen.
  toolkit::ProgramShell shell(platform, toolkit::Look::statplot(),
                              [] { return toolkit::AfterHelp::kReturnToMain; });
  RunState state;
  const auto two_field = [&state] { return state.hand_over.title == package::kScatterplotTitle; };
  using toolkit::HelpContext;
  shell.run({
      {HelpContext::kNone, [&] { start_up(shell, state); }},
      {HelpContext::kNone, [&] { two_field_report(shell, state); }, {}, two_field},
      {HelpContext::kNone,
       [&] { one_field_report(shell, state); },
       {},
       [&] { return !two_field(); }},
  });
}

}  // namespace statplot
