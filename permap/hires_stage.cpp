#include "permap/hires_stage.h"

#include <optional>
#include <string>
#include <vector>

#include "permap/hires_layout.h"
#include "permap/selection.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/map_formats.h"
#include "toolkit/checked_math.h"
#include "toolkit/number_text.h"

namespace permap {

using platform::DisplayMode;
using toolkit::to_single;

namespace {

constexpr uint16_t kDashes = 0xF0F0;  // four pixels on, four off
constexpr int kPromptRow = 24;
// The prompt's cells on its row: the question from column 2, the toggle's
// 13 characters from column 16.
constexpr int kPromptColumn = 2;
constexpr int kToggleColumn = 16;
constexpr int kPromptEnd = kToggleColumn + 12;
constexpr int kNoticeRow = 25;

// The probe phase lasts from the adapter probe to the "Show labels? "
// question; it also ends when the help key or the trap unwinds the map, so
// that nothing after it is absorbed by mistake.
class ProbePhase {
 public:
  explicit ProbePhase(toolkit::ErrorTrap& trap) : trap_(trap) { trap_.set_probe_phase(true); }
  ~ProbePhase() { end(); }
  ProbePhase(const ProbePhase&) = delete;
  ProbePhase& operator=(const ProbePhase&) = delete;
  void end() { trap_.set_probe_phase(false); }

 private:
  toolkit::ErrorTrap& trap_;
};

// One map of the stage from its variable choice to "Go again?   ".
class HiresMap {
 public:
  HiresMap(toolkit::ProgramShell& shell, RunState& state)
      : shell_(shell),
        state_(state),
        hires_(state.hires),
        screen_(shell.screen()),
        graphics_(shell.platform().graphics()) {}

  // Returns the answer to "Go again?   ".
  bool two_dimensional();
  bool three_dimensional();
  // The map for the variables in the slots, without the questions.
  void draw(bool two_d);
  void print_labels();

 private:
  DisplayRecord& display() { return hires_.display; }
  bool cga() const { return hires_.display.mode == DisplayMode::kCga; }
  bool ega() const { return hires_.display.mode == DisplayMode::kEgaVga; }
  ScreenSize size() const { return {hires_.display.width, hires_.display.height}; }
  int current_foreground() const { return shell_.platform().screen().attribute() & 0x0F; }

  // Every step of a map runs under the trap: inside the probe phase a
  // failing step is left out and the map goes on.
  template <class Step>
  void step(Step&& f) {
    shell_.trap().run(std::forward<Step>(f));
  }
  bool monochrome() const { return hires_.display.mode == DisplayMode::kHercules || cga(); }
  // A monochrome mode draws everything lit in colour 7, so that its picture
  // is the same whatever colour numbers the map asks for.
  int shown(int colour) const { return monochrome() && colour != 0 ? 7 : colour; }
  const toolkit::HiresColours& colours() const { return screen_.look().hires; }
  // A colour of the display record on the stage's black.
  toolkit::Colours on_black(int colour) const { return {colour, colours().plain.background}; }
  // The CGA mode takes no colour changes.
  void colours_unless_cga(toolkit::Colours c) {
    if (!cga()) step([&] { screen_.color(shown(c.foreground), shown(c.background)); });
  }
  void colours_if_ega(toolkit::Colours c) {
    if (ega()) step([&] { screen_.color(c); });
  }
  // The map's texts are ASCII apart from the data's title and names, which
  // show in the screen's glyphs.
  void text_at(int row, int col, const std::string& text) {
    step([&] {
      screen_.locate(row, col);
      screen_.print(platform::cp437::screen_text(text));
    });
  }
  // A title: a screen-only text, cut where the row ends rather than
  // going on at the start of the next.
  void text_to_edge(int row, int col, const std::string& text) {
    text_at(row, col, text.substr(0, static_cast<size_t>(80 - col + 1)));
  }
  // The first six characters of `name`, one a row downwards from `top`.
  void text_down(int top, int col, const std::string& name) {
    const std::string shown = platform::cp437::screen_text(name);
    for (size_t i = 0; i < 6 && i < shown.size(); ++i)
      text_at(top + static_cast<int>(i), col, shown.substr(i, 1));
  }
  void line(const Segment& l, int colour, uint16_t pattern = 0xFFFF) {
    step([&] {
      graphics_.line(l.x1, l.y1, l.x2, l.y2, shown(colour), platform::LineShape::kLine, pattern);
    });
  }
  void outline(int x1, int y1, int x2, int y2, int colour) {
    step([&] { graphics_.line(x1, y1, x2, y2, shown(colour), platform::LineShape::kBox); });
  }
  void circle(int x, int y, int radius, int colour) {
    step([&] { graphics_.circle(x, y, radius, shown(colour)); });
  }
  void pixel(int x, int y, int colour) {
    step([&] { graphics_.set_pixel(x, y, shown(colour)); });
  }
  // A normalised coordinate stored by a step: when the step fails (a span
  // of 0) the variable keeps what it held, as a skipped assignment does.
  void normalise_into(float& target, float value, float min, float span) {
    step([&] { target = normalised(value, min, span); });
  }

  struct Ranges {
    ValueRange y, x, z;
  };
  // Before the probe phase: a failure here goes to the trap.
  Ranges two_d_ranges() const;
  Ranges three_d_ranges() const;
  // Inside the probe phase.
  void draw_two_d(const Ranges& ranges);
  void draw_three_d(const Ranges& ranges);

  void choose_variables(const char* title, int count);
  std::vector<std::string> backup_variable_names() const;
  void probe();
  bool ask_and_label();
  void save_map(const platform::Framebuffer& before_prompt);

  toolkit::ProgramShell& shell_;
  RunState& state_;
  HiresState& hires_;
  toolkit::Screen& screen_;
  platform::Graphics& graphics_;
};

std::vector<std::string> HiresMap::backup_variable_names() const {
  const auto& names = state_.backup.variable_names;
  return platform::cp437::screen_texts(
      {names.begin() + 1, names.begin() + 1 + state_.variable_count});
}

// Marked variables overwrite slots 1.. in list order; a slot past the
// marks keeps the variable chosen earlier in the run.
void HiresMap::choose_variables(const char* title, int count) {
  const auto marks = toolkit::pick_list(screen_, std::string(title) + state_.selection_hint,
                                        backup_variable_names())
                         .marks;
  take_marks(marks, count, state_.variable_choice);
}

void HiresMap::probe() {
  // The drawing calls are kept as they are made only when the map will be
  // saved, as an SVG drawing beside its PNG.
  graphics_.record_drawing(platform::save_maps_folder().has_value());
  // A mode starts in its plain colours, whatever the pick list left; set
  // while still in text mode, where colour changes are always taken.
  step([&] { screen_.color(colours().plain); });
  for (DisplayMode mode : {DisplayMode::kEgaVga, DisplayMode::kHercules, DisplayMode::kCga}) {
    shell_.trap().probe_failed = 0;
    step([&] { graphics_.set_mode(mode); });
    if (shell_.trap().probe_failed == 0) {
      display() = display_record(mode);
      step([&] { graphics_.set_mode(mode); });
      return;
    }
  }
  shell_.trap().probe_failed = 0;
  step([&] { graphics_.set_mode(DisplayMode::kText); });
  display().mode = DisplayMode::kText;
  step([&] { screen_.color(colours().plain); });
  step([&] { screen_.clear(); });
  const char* notice[] = {"Your computer either does not have",
                          "Hi-Res, or the Hi-Res graphics mode of",
                          "your computer is not supported", "by this software. PRESS ANY KEY!"};
  for (int i = 0; i < 4; ++i) text_at(12 + i, 30, notice[i]);
  step([&] { toolkit::wait_any_key(screen_); });
  // The text-only map is written over a clean screen, not over the notice.
  step([&] { screen_.clear(); });
}

bool HiresMap::two_dimensional() {
  choose_variables("Select 2 VARIABLES.", 2);
  const Ranges ranges = two_d_ranges();
  ProbePhase phase(shell_.trap());
  draw_two_d(ranges);
  return ask_and_label();
}

bool HiresMap::three_dimensional() {
  choose_variables("Select 3 VARIABLES.", 3);
  const Ranges ranges = three_d_ranges();
  ProbePhase phase(shell_.trap());
  draw_three_d(ranges);
  return ask_and_label();
}

void HiresMap::draw(bool two_d) {
  const Ranges ranges = two_d ? two_d_ranges() : three_d_ranges();
  ProbePhase phase(shell_.trap());
  if (two_d) {
    draw_two_d(ranges);
  } else {
    draw_three_d(ranges);
  }
}

HiresMap::Ranges HiresMap::two_d_ranges() const {
  const int n = state_.copied_object_count;
  const DataMatrix& data = state_.backup;
  Ranges r;
  r.y = widened(value_range(data, state_.variable_choice[1], n));
  r.x = widened(value_range(data, state_.variable_choice[2], n));
  return r;
}

HiresMap::Ranges HiresMap::three_d_ranges() const {
  const int n = state_.copied_object_count;
  const DataMatrix& data = state_.backup;
  Ranges r;
  r.x = value_range(data, state_.variable_choice[2], n);
  r.y = value_range(data, state_.variable_choice[1], n);
  r.z = value_range(data, state_.variable_choice[3], n);
  return r;
}

void HiresMap::draw_two_d(const Ranges& ranges) {
  const int y_variable = state_.variable_choice[1], x_variable = state_.variable_choice[2];
  const int n = state_.copied_object_count;
  const DataMatrix& data = state_.backup;
  const ValueRange& y_range = ranges.y;
  const ValueRange& x_range = ranges.x;

  probe();

  colours_unless_cga(colours().two_d_axes);
  float x_step = 0, y_step = 0;
  step([&] { x_step = to_single((double{x_range.max} - x_range.min) / 4); });
  step([&] { y_step = to_single((double{y_range.max} - y_range.min) / 4); });
  text_to_edge(1, 30, state_.data_title);
  for (int k = 0; k <= 4; ++k) {
    step([&] {
      const float x = to_single(x_range.min + k * double{x_step});
      screen_.locate(23, 3 + 16 * k);
      screen_.print(toolkit::format_mask("####.##", x));
    });
    step([&] {
      const float y = to_single(y_range.max - k * double{y_step});
      screen_.locate(2 + 5 * k, 74);
      screen_.print(toolkit::format_mask("####.##", y));
    });
  }
  text_at(24, 37, data.variable_names[x_variable]);
  text_down(10, 1, data.variable_names[y_variable]);

  const TwoDFrame frame = two_d_frame(size());
  outline(frame.left, frame.top, frame.right, frame.bottom, display().frame_colour);
  for (size_t k = 0; k < 3; ++k) {
    line(frame.grid_verticals[k], current_foreground(), kDashes);
    line(frame.grid_horizontals[k], current_foreground(), kDashes);
  }
  line(frame.cross_vertical, display().frame_colour);
  line(frame.cross_horizontal, display().frame_colour);

  float yn = 0, xn = 0;
  for (int i = 1; i <= n; ++i) {
    step([&] {
      yn = to_single(1.0 - normalised(data.at(i, y_variable), y_range.min, y_range.span()));
    });
    normalise_into(xn, data.at(i, x_variable), x_range.min, x_range.span());
    yn = clamp_to_plot(yn);
    xn = clamp_to_plot(xn);
    const TwoDPlacement p = place_two_d(size(), yn, xn);
    hires_.label_row[static_cast<size_t>(i)] = p.label_row;
    hires_.label_column[static_cast<size_t>(i)] = p.label_column;
    circle(p.x, p.y, 3, display().point_colour);
    pixel(p.x, p.y, display().point_colour);
    circle(p.x, p.y, 5, colours().ring);
  }
}

void HiresMap::draw_three_d(const Ranges& ranges) {
  const int y_variable = state_.variable_choice[1], x_variable = state_.variable_choice[2],
            z_variable = state_.variable_choice[3];
  const int n = state_.copied_object_count;
  const DataMatrix& data = state_.backup;
  const ValueRange& x_range = ranges.x;
  const ValueRange& y_range = ranges.y;
  const ValueRange& z_range = ranges.z;

  probe();
  step([&] { screen_.clear(); });
  const ThreeDBox box = three_d_box(size());

  outline(box.d, box.e, box.f, box.g, display().frame_colour);
  for (const Segment& edge : box_edges(box)) line(edge, display().frame_colour);
  colours_unless_cga(colours().plain);
  for (const Segment& mid : box_mid_lines(box)) line(mid, current_foreground(), kDashes);

  colours_unless_cga(colours().three_d_axes);
  text_to_edge(1, 42, state_.data_title);
  text_at(23, 22, "X= " + data.variable_names[x_variable]);
  text_at(19, 65, "Y= " + data.variable_names[y_variable]);
  text_at(9, 74, "Z= ");
  text_down(6, 78, data.variable_names[z_variable]);
  using toolkit::standard_number_text;
  text_at(23, 5, standard_number_text(x_range.min));
  text_at(23, 45, standard_number_text(x_range.max));
  text_at(22, 52, standard_number_text(y_range.min));
  text_at(16, 72, standard_number_text(y_range.max));
  text_at(15, 73, standard_number_text(z_range.min));
  text_at(2, 73, standard_number_text(z_range.max));

  colours_unless_cga(colours().plain);
  float xn = 0, yn = 0, zn = 0;
  for (int i = 1; i <= n; ++i) {
    normalise_into(xn, data.at(i, x_variable), x_range.min, x_range.span());
    normalise_into(yn, data.at(i, y_variable), y_range.min, y_range.span());
    normalise_into(zn, data.at(i, z_variable), z_range.min, z_range.span());
    xn = clamp_to_plot(xn);
    yn = clamp_to_plot(yn);
    zn = clamp_to_plot(zn);
    ThreeDPlacement p;
    step([&] { p = place_three_d(size(), xn, yn, zn); });
    hires_.label_row[static_cast<size_t>(i)] = p.label_row;
    hires_.label_column[static_cast<size_t>(i)] = p.label_column;
    circle(p.x, p.floor_y, 3, colours().foot);
    line({p.x, p.floor_y, p.x, p.point_y + 5}, colours().stem);
    colours_unless_cga(on_black(display().point_colour));
    circle(p.x, p.point_y, 3, display().point_colour);
    pixel(p.x, p.point_y, display().point_colour);
    colours_unless_cga(colours().plain);
    circle(p.x, p.point_y, 5, colours().ring);
  }
}

void HiresMap::print_labels() {
  if (ega()) screen_.color(on_black(display().label_colour));
  for (int i = 1; i <= state_.copied_object_count; ++i) {
    screen_.locate(hires_.label_row[static_cast<size_t>(i)],
                   hires_.label_column[static_cast<size_t>(i)]);
    screen_.print(platform::cp437::screen_text(state_.backup.object_names[i]));
  }
  if (!cga()) screen_.color(colours().plain);
}

bool HiresMap::ask_and_label() {
  shell_.set_help_context(toolkit::HelpContext::kHiresPicture);
  const toolkit::ToggleRendering look = toggle_rendering(shell_.help_context());
  // The map as it is before the prompt covers the cells of its row.
  const platform::Framebuffer before_prompt = graphics_.framebuffer();
  colours_if_ega(on_black(display().prompt_colour));
  text_at(kPromptRow, kPromptColumn, "Show labels? ");
  // From the answer on, failures go to the trap as anywhere else.
  shell_.trap().set_probe_phase(false);
  const bool labels = toolkit::yes_no_toggle(screen_, kPromptRow, kToggleColumn, look);
  if (!cga()) screen_.color(colours().plain);
  if (labels) print_labels();
  save_map(before_prompt);
  if (ega()) screen_.color(on_black(display().prompt_colour));
  screen_.locate(kPromptRow, kPromptColumn);
  screen_.print("Go again?   ");
  const bool again = toolkit::yes_no_toggle(screen_, kPromptRow, kToggleColumn, look);
  if (!cga()) screen_.color(colours().plain);
  return again;
}

// With VARLEN_SAVE_MAPS set, every pixel map is kept as a picture too, a
// PNG and an SVG drawing of one number: the map and its labels, its
// prompt's cells as they were before the prompt. A map that cannot be
// saved says so on the bottom line, and the run goes on.
void HiresMap::save_map(const platform::Framebuffer& before_prompt) {
  if (!graphics_.framebuffer().is_graphics()) return;
  const std::optional<std::string> folder = platform::save_maps_folder();
  if (!folder) return;
  const platform::SavedMap saved = platform::save_map_in_every_format(
      platform::with_cells_of(graphics_.framebuffer(), before_prompt, kPromptRow - 1,
                              kPromptColumn - 1, kPromptEnd - 1),
      *folder);
  if (saved.notice.empty()) return;
  screen_.locate(kNoticeRow, 1);
  screen_.print(saved.notice);
}

// The map-kind screen; returns true for the two-dimensional map.
bool choose_map_kind(toolkit::ProgramShell& shell, RunState& state) {
  auto& screen = shell.screen();
  const toolkit::HiresColours& colours = screen.look().hires;
  shell.set_help_context(toolkit::HelpContext::kHiresScreens);
  select_text_mode(shell);
  screen.color(colours.plain);
  screen.clear();
  screen.color(colours.box);
  toolkit::draw_box(screen, 7, 14, 12, 68);
  screen.color(colours.mode);
  screen.locate(9, 30);
  screen.print("System is operating in ");
  screen.locate(10, 20);
  screen.print(state.hires.display.description + " mode.");
  screen.end_line();
  screen.color(colours.map_kinds);
  screen.locate(11, 45);
  screen.print("  2-D   3-D");
  screen.color(colours.question);
  screen.locate(12, 20);
  screen.print("What kind of map? ");
  screen.color(colours.plain);
  const bool two_d =
      toolkit::yes_no_toggle(screen, 12, 45, toggle_rendering(shell.help_context()));
  screen.color(colours.plain);
  return two_d;
}

// Returns true when the user takes the offer.
bool offer(toolkit::ProgramShell& shell, RunState& state) {
  auto& screen = shell.screen();
  const toolkit::HiresColours& colours = screen.look().hires;
  shell.set_help_context(toolkit::HelpContext::kHiresScreens);
  reset_colours(state.hires.display);
  screen.color(colours.box);
  screen.clear();
  toolkit::draw_box(screen, 11, 15, 10, 70);
  screen.color(colours.offer);
  screen.locate(12, 18);
  screen.print("Want High Resolution Graphics? ");
  screen.locate(13, 16);
  screen.print("NOTE: Requires CGA,EGA,VGA or Hercules board.");
  screen.locate(14, 16);
  screen.print("Display will NOT be unit length or mean centered.");
  const bool yes =
      toolkit::yes_no_toggle(screen, 12, 50, toggle_rendering(shell.help_context()));
  screen.color(colours.plain);
  return yes;
}

}  // namespace

toolkit::ToggleRendering toggle_rendering(toolkit::HelpContext help_context) {
  return help_context == toolkit::HelpContext::kHiresPicture ? toolkit::ToggleRendering::kMonochrome
                                                             : toolkit::ToggleRendering::kColour;
}

void draw_hires_map(toolkit::ProgramShell& shell, RunState& state, bool two_dimensional,
                    bool labels) {
  HiresMap map(shell, state);
  map.draw(two_dimensional);
  if (labels) map.print_labels();
}

void select_text_mode(toolkit::ProgramShell& shell) {
  shell.platform().graphics().set_mode(DisplayMode::kText);
}

void run_hires_stage(toolkit::ProgramShell& shell, RunState& state) {
  if (!offer(shell, state)) return;
  // The first map of the stage is always two-dimensional.
  if (!HiresMap(shell, state).two_dimensional()) return;
  run_hires_from_map_kind(shell, state);
}

void run_hires_from_map_kind(toolkit::ProgramShell& shell, RunState& state) {
  for (;;) {
    const bool two_d = choose_map_kind(shell, state);
    HiresMap map(shell, state);
    if (!(two_d ? map.two_dimensional() : map.three_dimensional())) return;
  }
}

}  // namespace permap
