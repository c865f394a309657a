// The graph program's one flow: start-up, dispatch on the title, the
// screens in their order, the record pass, the two output passes and the
// return to MAIN.
#include <optional>
#include <string>

#include "platform/files.h"
#include "statplot/box_plot.h"
#include "statplot/data_set.h"
#include "statplot/histogram.h"
#include "statplot/scatter.h"
#include "statplot/statplot.h"
#include "statplot/stem_leaf.h"
#include "toolkit/error_trap.h"
#include "toolkit/number_text.h"
#include "toolkit/report_channel.h"
#include "toolkit/screen_kit.h"

namespace statplot {

namespace {

constexpr char kTwoFieldTitle[] = "SCATTERPLOT";
constexpr char kYFieldPrompt[] = "Locate Row[Y] field by pressing DOWN ARROW. ENTER to select.";
constexpr char kXFieldPrompt[] = "Locate Column[X] field by pressing DOWN ARROW. ENTER to select.";
constexpr char kReturnPrompt[] = " Press any key to return to MAIN ";

struct RangePrompt {
  int row;
  const char* text;
  float AxisLimits::*limit;
};
constexpr RangePrompt kRangePrompts[] = {
    {13, "ENTER MAXIMUM FOR [Y] AXIS: ", &AxisLimits::y_max},
    {14, "ENTER MINIMUM FOR [Y] AXIS: ", &AxisLimits::y_min},
    {15, "ENTER MAXIMUM FOR [X] AXIS: ", &AxisLimits::x_max},
    {16, "ENTER MINIMUM FOR [X] AXIS: ", &AxisLimits::x_min},
};

// Everything of one run, alive from start-up to the hand-off.
struct RunState {
  HandOver hand_over;
  FieldList fields;
  int16_t y_field = 0;
  int16_t x_field = 0;
  ChosenStatistics statistics;
  toolkit::ReportSwitch report_switch{1};

  // The two-field report.
  bool default_ranges = true;
  Scatter scatter;

  // The one-field report.
  Tally tally;
  float largest_count = 0;
  Quartiles quartiles;
};

class GraphProgram {
 public:
  explicit GraphProgram(platform::Platform& platform)
      : platform_(platform),
        screen_(platform, toolkit::Program::kStatplot),
        trap_(screen_),
        channel_(screen_, trap_) {}

  [[noreturn]] void run() {
    start_up();
    bool trap_message_shown = false;
    try {
      read_hand_over_and_heading();
      if (state_.hand_over.title == kTwoFieldTitle) {
        two_field_report();
      } else {
        one_field_report();
      }
    } catch (const platform::F1Pressed&) {
    } catch (const toolkit::Abandoned&) {
      trap_message_shown = true;
    } catch (const platform::Failure& failure) {
      trap_.handle(failure);
      trap_message_shown = true;
    }
    return_to_main(trap_message_shown);
  }

 private:
  void normal_page() { screen_.color(7, 1, 1); }

  void start_up() {
    // The function-key legend line (row 25) is never written: it stays off.
    normal_page();
    screen_.clear();
    state_.report_switch = toolkit::ReportSwitch(1);
    platform_.arm_f1(true);
  }

  void read_hand_over_and_heading() {
    state_.hand_over = read_hand_over(platform::read_text_file("PASALONG.FNM"));
    state_.fields = read_heading(platform::read_text_file(state_.hand_over.data_set_name + ".HDG"));
    state_.tally.values = make_value_list(state_.fields.record_count);
  }

  void two_field_report() {
    range_dialog();
    state_.y_field = choose_field(kYFieldPrompt);
    state_.x_field = choose_field(kXFieldPrompt);
    read_statistics(state_.x_field);
    Scatter& plot = state_.scatter;
    if (state_.default_ranges) {
      const ChosenStatistics& s = state_.statistics;
      plot.limits = {s.y.maximum(), s.y.minimum(), s.x.maximum(), s.x.minimum()};
    }
    const ScatterNames names{state_.hand_over.data_set_name, state_.statistics.y.name,
                             state_.statistics.x.name};
    plot.sums = {};
    plot.grid = {};
    plot.scales = axis_scales(plot.limits);
    record_pass([&](const RecordLayout& layout, std::string_view record) {
      const std::string_view y_word = first_word(layout.field(record, state_.y_field));
      if (!is_usable(y_word)) return;
      const std::string_view x_word = first_word(layout.field(record, state_.x_field));
      if (!is_usable(x_word)) return;
      pair_step(plot, usable_value(y_word), usable_value(x_word));
    });
    screen_.clear();
    output_passes([&] {
      scatter_report(plot, names, [&](const std::string& line) { channel_.write_line(line); });
    });
  }

  void one_field_report() {
    state_.y_field = choose_field(kYFieldPrompt);
    read_statistics(std::nullopt);
    const FieldStatistics& y = state_.statistics.y;
    Tally& tally = state_.tally;
    tally.classes = build_class_table(y.mean(), y.standard_deviation());
    tally.n = 0;
    tally.below = tally.above = 0;
    record_pass([&](const RecordLayout& layout, std::string_view record) {
      const std::string_view word = first_word(layout.field(record, state_.y_field));
      if (is_usable(word)) value_step(tally, usable_value(word));
    });
    shell_sort(tally.values, tally.n);
    state_.largest_count = compute_percentages(tally.classes, tally.n);
    state_.quartiles = quartiles(tally.values, tally.n);
    screen_.clear();
    output_passes([&] { write_one_field_report(); });
  }

  // The range dialog before the field choices: YES keeps the default ranges,
  // NO asks for the four limits.
  void range_dialog() {
    screen_.clear();
    screen_.locate(8, 23);
    toolkit::reverse_message(screen_, "*** " + state_.hand_over.title + " ZQ 06-23-88 ***");
    toolkit::draw_box(screen_, 10, 18, 2, 78);
    screen_.locate(12, 10);
    screen_.print("DO YOU WANT DEFAULT RANGES ? ");
    state_.default_ranges = toolkit::yes_no_toggle(screen_, 12, 50) == 1;
    if (state_.default_ranges) return;
    for (const RangePrompt& prompt : kRangePrompts) {
      screen_.locate(prompt.row, 10);
      screen_.print(prompt.text);
      state_.scatter.limits.*prompt.limit =
          toolkit::parse_number(toolkit::input_field(screen_, 10));
    }
  }

  int16_t choose_field(const char* prompt) {
    return static_cast<int16_t>(toolkit::pick_list_choice(screen_, prompt, state_.fields.headings) -
                                1);
  }

  void read_statistics(std::optional<int16_t> x_field) {
    state_.statistics =
        read_field_statistics(platform::read_text_file(state_.hand_over.statistics_base + ".ELS"),
                              state_.fields.last_field, state_.y_field, x_field);
  }

  // Reads records 1 .. NREC with the progress screen; `step` gets each
  // record's bytes. The counter runs for every record, used or skipped.
  template <class PerRecord>
  void record_pass(PerRecord&& step) {
    normal_page();
    screen_.clear();
    toolkit::draw_reading_screen(screen_, "*** " + state_.hand_over.title + " ZQ 11-23-87 ***", 66,
                                 "READING AND PROCESSING RECORD #:");
    const FieldList& fields = state_.fields;
    platform::RecordFile file(state_.hand_over.data_set_name + ".DAT", fields.record_length);
    const RecordLayout layout = lay_out_fields(fields);
    std::string record;
    for (int r = 1; r <= fields.record_count; ++r) {
      platform_.check_point();
      file.read(r, record);
      step(layout, record);
      screen_.locate(12, 54);
      screen_.print(toolkit::standard_number_text(static_cast<float>(r)));
    }
  }

  // Two passes from a switch of +1: the screen first, then the route device.
  template <class Report>
  void output_passes(Report&& write_report) {
    do {
      toolkit::switch_report_channel(state_.report_switch, channel_, state_.hand_over.route_device);
      write_report();
    } while (state_.report_switch.screen_pass());
    channel_.close();
  }

  void write_one_field_report() {
    const Tally& tally = state_.tally;
    const FieldStatistics& y = state_.statistics.y;
    HistogramReport report;
    report.field_name = y.name;
    report.data_set_name = state_.hand_over.data_set_name;
    report.summary = {y.maximum(), y.minimum(), y.range(), y.mean(), y.standard_deviation(),
                      y.skew()};
    report.tally = &tally;
    report.largest = state_.largest_count;
    report.quartiles = state_.quartiles;
    for (const std::string& line : histogram_lines(report)) channel_.write_line(line);

    for (const std::string& line : box_plot_heading()) channel_.write_line(line);
    const auto refuse_box_plot = [&] {
      screen_.clear();
      channel_.write_line(kBoxPlotRefusal);
    };
    if (box_plot_refused_outright(state_.quartiles)) {
      refuse_box_plot();
    } else {
      trap_.run_routed([&] { draw_box_plot(y); }, refuse_box_plot);
    }

    trap_.run_routed(
        [&] {
          stem_and_leaf(tally.values, tally.n,
                        [&](const std::string& line) { channel_.write_line(line); });
        },
        [&] {
          screen_.clear();
          channel_.write_line(kStemLeafRefusal);
        });
  }

  // Each line is written as soon as it is made: a failure in the middle line
  // leaves the first box line standing above the refusal.
  void draw_box_plot(const FieldStatistics& y) {
    const BoxPositions positions = box_positions(state_.quartiles, y.minimum(), y.range());
    const std::string indent(9, ' ');
    const std::string box = box_line(positions);
    channel_.write_line(indent + box);
    channel_.write_line(indent + middle_line(positions));
    channel_.write_line(indent + box);
  }

  // Entered at its first step normally, at the prompt when the error trap's
  // message is to stay above it.
  [[noreturn]] void return_to_main(bool trap_message_shown) {
    if (toolkit::close_at_end_of_run(channel_, trap_)) trap_message_shown = true;
    // The prompt takes any key, F1 included.
    platform_.arm_f1(false);
    if (!trap_message_shown) {
      normal_page();
      screen_.clear();
    }
    screen_.locate(14, 28);
    toolkit::reverse_message(screen_, kReturnPrompt);
    toolkit::wait_any_key(screen_);
    normal_page();
    platform_.hand_off("MAIN.EXE");
  }

  platform::Platform& platform_;
  toolkit::Screen screen_;
  toolkit::ErrorTrap trap_;
  toolkit::ReportChannel channel_;
  RunState state_;
};

}  // namespace

int run(platform::Platform& platform) {
  GraphProgram program(platform);
  program.run();
}

}  // namespace statplot
