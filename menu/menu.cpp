#include "menu/menu.h"

#include <algorithm>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "menu/command_line.h"
#include "menu/import.h"
#include "menu/jobs.h"
#include "menu/sample_copy.h"
#include "package/export_file.h"
#include "package/names.h"
#include "platform/cp437.h"
#include "platform/failure.h"
#include "platform/failure_text.h"
#include "platform/files.h"
#include "platform/hand_over_lock.h"
#include "platform/keys.h"
#include "platform/line_editor.h"
#include "platform/package.h"
#include "platform/saved_maps.h"
#include "platform/scroll_list.h"
#include "textview/screen_viewer.h"
#include "toolkit/help_context.h"
#include "toolkit/program_shell.h"
#include "toolkit/screen_kit.h"

namespace menu {

namespace {

namespace scan = platform::scan;
namespace keycode = platform::keycode;

constexpr int kBoxTop = 7, kBoxBottom = 18;
constexpr int kListRows = kBoxBottom - kBoxTop - 1;
constexpr int kJobsLeft = 3, kJobsRight = 34;
constexpr int kDataLeft = 37, kDataRight = 78;
constexpr int kMessageRow = 19, kMessageRows = 4;
constexpr int kPromptRow = 23;
// Row 24, not 25: the common 80 x 24 window shows rows 1-24 of the menu.
constexpr int kKeyRow = 24;
// How often a busy folder is looked at again.
constexpr int kBusyLookMs = 50;
constexpr char kTitle[] = " VARLEN-STAT   PACKAGE MENU ";
constexpr char kKeys[] = " Enter:Choose   Esc:Back   F1:Help   F10:Quit";
constexpr char kAnswerKeys[] = " Right:YES or NO   Enter:Take the answer";
constexpr std::string_view kJobsCaption = " JOBS ";
constexpr std::string_view kQuitQuestion = "Quit the menu?  Enter or Y: quit   Esc or N: stay";

constexpr char kHelpTitle[] = "VARLEN MENU HELP";

// These labels are also the keys by which run() tells what was chosen. They are tested before
// find_job, so a job label equal to one of them, or beginning with ROUTE, would not start its job.
const std::string kReadRoute = "READ THE REPORT";
const std::string kImport = "IMPORT A CSV FILE";
const std::string kRoute = "ROUTE";
const std::string kQuitItem = "QUIT";
const std::string kCopySamples = "COPY THE SAMPLES HERE";

struct DataSet {
  std::string name;   // without extension, as the hand-over carries it
  std::string shown;  // as the list shows it
};

// kBack returns to the top list, while kQuit is passed up through the submenus to run(), which
// ends the menu. In the top list itself both end it.
enum class Outcome { kChosen, kBack, kQuit };

struct Choice {
  Outcome outcome;
  // The highlighted position, filled in by choose() for kBack and kQuit too; callers use it after
  // kChosen.
  int index = 0;
};

// Changes the ASCII letters a to z and leaves other bytes alone, whatever the locale. Its main use
// is comparing file names without regard to case.
std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return text;
}

// Cuts at the last dot, so "A.B.DPM" gives "A.B"; a name without a dot comes back unchanged.
std::string without_extension(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::vector<DataSet> matrices() {
  std::vector<DataSet> found;
  for (const auto& file : platform::list_files("*.DPM")) {
    if (upper(file) == upper(kExportFile)) continue;
    const std::string name = without_extension(file);
    if (can_hand_over(name)) found.push_back({name, platform::cp437::screen_text(file)});
  }
  return found;
}

std::vector<DataSet> data_sets() {
  std::vector<DataSet> found;
  for (const auto& file : platform::list_files("*.HDG")) {
    const std::string name = without_extension(file);
    if (!can_hand_over(name) || platform::list_files(name + ".DAT").empty() ||
        platform::list_files(name + ".ELS").empty())
      continue;
    found.push_back({name, platform::cp437::screen_text(name) + "  (.HDG .DAT .ELS)"});
  }
  return found;
}

// The menu's run on the program shell: its start, then its loop as the
// shell's stages. The menu is MAIN: quitting ends the run, and a failure
// that gets past a command shows on the trap's screen and the key brings
// the menu back.
class Menu {
 public:
  explicit Menu(toolkit::ProgramShell& shell)
      : platform_(shell.platform()), screen_(shell.screen()) {}

  void start() {
    platform::release_hand_over_lock();  // a menu reads no hand-over
    route_ = starting_route();
    come_back_from_run();
  }

  // Until the user quits.
  void choose_until_quit() {
    for (;;) {
      draw_page();
      const std::vector<std::string> items = top_items();
      const Choice choice = choose(items, kJobsLeft, kJobsRight, current_job_, kJobsCaption);
      current_job_ = choice.index;
      if (choice.outcome == Outcome::kQuit) return;  // F10
      if (choice.outcome == Outcome::kBack) {
        if (quit_confirmed()) return;  // Esc at the top, and the user says so
        continue;
      }
      const std::string& item = items[static_cast<size_t>(current_job_)];
      if (item == kQuitItem) return;
      // A command that fails is given up, said in the error colours; the
      // menu stays.
      try {
        if (act_on(item) == Outcome::kQuit) return;
      } catch (const std::bad_alloc&) {
        say({"Not enough memory for " + item + "."}, 1);
      } catch (const platform::Failure& failure) {
        say({item + " failed: " + platform::failure_words(failure.code()) + "."}, 1);
      }
    }
  }

 private:
  Outcome act_on(const std::string& item) {
    if (item == kCopySamples) {
      copy_samples();
    } else if (item == kReadRoute) {
      read_route_file();
    } else if (item == kImport) {
      return import_csv();
    } else if (item.starts_with(kRoute)) {
      return change_route();
    } else if (const Job* job = find_job(item)) {
      return start_job(*job);
    }
    return Outcome::kBack;
  }

  // --- the page -----------------------------------------------------------

  std::vector<std::string> top_items() const {
    // The jobs come first, so the item after them, READ THE REPORT, has the index jobs().size().
    // come_back_from_run() relies on this to highlight it; an item put in between would break
    // that.
    std::vector<std::string> items;
    for (const Job& job : jobs()) items.emplace_back(job.label);
    items.push_back(kReadRoute);
    items.push_back(kImport);
    // The item carries the current route, as in "ROUTE: REPORT.TXT", which is why run() tests its
    // beginning and not the whole text.
    items.push_back(kRoute + ": " + route_);
    // Offered while the folder holds nothing to work on and there are samples to copy. It stands
    // near the end, so its coming and going shifts QUIT alone.
    if (matrices().empty() && data_sets().empty() && !samples().empty())
      items.push_back(kCopySamples);
    items.push_back(kQuitItem);
    return items;
  }

  void draw_page() {
    screen_.normal_page();
    screen_.clear();
    toolkit::draw_box(screen_, 1, 3, 1, 79);
    screen_.locate(2, (80 - static_cast<int>(std::string(kTitle).size())) / 2);
    toolkit::reverse_message(screen_, kTitle);
    std::string folder = platform::cp437::screen_text(platform::current_directory());
    if (folder.size() > 68) folder = "..." + folder.substr(folder.size() - 65);
    put(4, 3, "Folder: " + folder);
    put(5, 3, "Route:  " + route_description());
    draw_list_box(kJobsLeft, kJobsRight, kJobsCaption);
    draw_items(top_items(), kJobsLeft, kJobsRight, current_job_, 0);
    draw_data_overview();
    show_messages();
    put_key_line(kKeys);
  }

  std::string route_description() const {
    if (route_ == kPrinterRoute) return "LPT1: (the printer)";
    return route_ + " (reports are added at its end)";
  }

  void put(int row, int col, std::string_view text) {
    screen_.locate(row, col);
    // Cuts the text so that it ends in column 79 at the latest: from column 3, at most 77
    // characters. `col` must not exceed 80, or the difference turns negative and the cast makes it
    // a huge length.
    screen_.print(text.substr(0, static_cast<size_t>(80 - col)));
  }

  void put_key_line(std::string_view text) {
    std::string line(text);
    // Padding to 79 characters carries the message colour across the whole row, not just behind
    // the words.
    line.resize(79, ' ');
    screen_.color(colours().message);
    put(kKeyRow, 1, line);
    screen_.normal_colors();
  }

  // Where the report of the last run from here starts in the route file:
  // the line after those the file had before the run. Without a run since
  // the menu started, or with another route since, the file's first line.
  long newest_report_line() const {
    return newest_report_ && newest_report_->route == route_ ? newest_report_->first_line : 1;
  }

  void draw_list_box(int left, int right, std::string_view caption) {
    screen_.normal_colors();
    toolkit::draw_box(screen_, kBoxTop, kBoxBottom, left, right);
    // The caption is written over the top border, so it has to come after the box.
    put(kBoxTop, left + 2, caption);
  }

  void draw_data_overview() {
    draw_list_box(kDataLeft, kDataRight, " DATA SETS HERE ");
    std::vector<std::string> lines;
    auto padded = [](std::string name) {
      name.resize(std::max<size_t>(name.size() + 1, 15), ' ');
      return name;
    };
    for (const auto& m : matrices()) lines.push_back(padded(m.shown) + "matrix for permap");
    for (const auto& d : data_sets())
      lines.push_back(padded(platform::cp437::screen_text(d.name)) + "data set for statplot");
    if (lines.empty()) {
      lines = {"None. Choose IMPORT A CSV FILE,", "or start in a folder with .DPM",
               "or .HDG/.DAT/.ELS files."};
      if (!samples().empty()) lines.push_back("Or choose COPY THE SAMPLES HERE.");
    }
    for (int r = 0; r < kListRows && r < static_cast<int>(lines.size()); ++r) {
      put(kBoxTop + 1 + r, kDataLeft + 2,
          lines[static_cast<size_t>(r)].substr(0, kDataRight - kDataLeft - 3));
    }
    if (static_cast<int>(lines.size()) > kListRows) put(kBoxBottom, kDataRight - 12, " and more ");
  }

  void show_messages() {
    for (int r = 0; r < kMessageRows; ++r) {
      std::string line =
          r < static_cast<int>(messages_.size()) ? messages_[static_cast<size_t>(r)] : "";
      line.resize(77, ' ');
      screen_.color(r < error_rows_ ? colours().error : colours().normal);
      put(kMessageRow + r, 2, line);
    }
    screen_.normal_colors();
  }

  // Lines longer than the message rows are wrapped at their blanks; the
  // first `error_lines` are shown in the error colour.
  void say(const std::vector<std::string>& lines, size_t error_lines = 0) {
    constexpr size_t kWidth = 77;
    messages_.clear();
    error_rows_ = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      std::string rest = platform::cp437::screen_text(lines[i]);  // names and folders as typed
      while (rest.size() > kWidth) {
        size_t cut = rest.rfind(' ', kWidth);
        if (cut == std::string::npos || cut == 0) cut = kWidth;
        messages_.push_back(rest.substr(0, cut));
        rest = rest.substr(cut + (rest[cut] == ' ' ? 1 : 0));
      }
      messages_.push_back(rest);
      if (i < error_lines) error_rows_ = static_cast<int>(messages_.size());
    }
    show_messages();
  }

  // --- the list -----------------------------------------------------------

  // The list's rows from `top`, the `current` item highlighted.
  void draw_items(const std::vector<std::string>& items, int left, int right, int current,
                  int top) {
    // For the jobs list this is 34 - 3 - 3 = 28 columns, 5 to 32. The resize below cuts longer
    // items and pads shorter ones, and rows past the last item are blanked so that nothing of an
    // earlier list remains.
    const int width = right - left - 3;
    const int count = static_cast<int>(items.size());
    for (int r = 0; r < kListRows; ++r) {
      const int index = top + r;
      std::string text = index < count ? " " + items[static_cast<size_t>(index)] : "";
      text.resize(static_cast<size_t>(width), ' ');
      screen_.color(index == current ? colours().highlight : colours().item);
      put(kBoxTop + 1 + r, left + 2, text);
    }
    screen_.normal_colors();
  }

  // A list inside the box between columns `left` and `right`, under
  // `caption`: Up, Down, Home, End, PgUp, PgDn move; Enter chooses; Esc
  // goes back; F10 quits; F1 shows the help and comes back to the list.
  Choice choose(const std::vector<std::string>& items, int left, int right, int current,
                std::string_view caption) {
    platform::ScrollList list(static_cast<int>(items.size()), kListRows);
    list.go_to(current);
    for (;;) {
      draw_items(items, left, right, list.current(), list.top());
      screen_.locate(kBoxTop + 1 + list.window_row(), left + 2);
      const platform::Key key = platform_.wait_key();
      if (key.ch == keycode::kEnter) return {Outcome::kChosen, list.current()};
      if (key.ch == keycode::kEsc) return {Outcome::kBack, list.current()};
      if (!key.is_extended()) continue;
      switch (key.scan) {
        case scan::kUp: list.up(); break;
        case scan::kDown: list.down(); break;
        case scan::kHome: list.first(); break;
        case scan::kEnd: list.last(); break;
        case scan::kPgUp: list.page_up(); break;
        case scan::kPgDn: list.page_down(); break;
        case scan::kF10: return {Outcome::kQuit, list.current()};
        case scan::kF1:
          textview::view_text_full_screen(platform_, kHelpTitle, kMenuHelp, screen_.look());
          draw_page();
          if (left != kJobsLeft) draw_list_box(left, right, caption);
          break;
        default: break;
      }
    }
  }

  // Esc at the top asks first, on the prompt row: Enter, Y or F10 quit;
  // Esc or N stays.
  bool quit_confirmed() {
    std::string line(kQuitQuestion);
    line.resize(78, ' ');
    screen_.color(colours().message);
    put(kPromptRow, 2, line);
    screen_.normal_colors();
    screen_.locate(kPromptRow, 2 + static_cast<int>(kQuitQuestion.find('?')) + 1);
    for (;;) {
      const platform::Key key = platform_.wait_key();
      const bool quit = key.ch == keycode::kEnter || key.ch == 'y' || key.ch == 'Y' ||
                        key == platform::Key::extended(scan::kF10);
      const bool stay = key.ch == keycode::kEsc || key.ch == 'n' || key.ch == 'N';
      if (!quit && !stay) continue;
      clear_prompt();
      return quit;
    }
  }

  // A line typed on the prompt row after `prompt`; Esc gives nothing. A
  // suggestion shows in the item colours until the first key: a character
  // typed replaces it, Backspace, Del or a move keeps it for editing.
  std::optional<std::string> ask(const std::string& prompt, const std::string& suggestion = "") {
    show_messages();
    platform::LineEditor line(platform::LineKeys::editing_field(76 - prompt.size()), suggestion);
    const auto typed = platform::edit_line(
        line,
        [&](const platform::LineEditor& l) {
          std::string shown = prompt + l.text();
          shown.resize(78, ' ');
          screen_.color(colours().message);
          put(kPromptRow, 2, shown);
          if (l.untouched()) {
            screen_.color(colours().item);
            put(kPromptRow, 2 + static_cast<int>(prompt.size()), l.text());
          }
          screen_.normal_colors();
          screen_.locate(kPromptRow,
                         std::min(2 + static_cast<int>(prompt.size() + l.cursor()), 79));
        },
        [&] { return platform_.wait_key(); });
    clear_prompt();
    return typed;
  }

  void clear_prompt() {
    screen_.normal_colors();
    put(kPromptRow, 2, std::string(78, ' '));
  }

  // --- the jobs -----------------------------------------------------------

  Outcome start_job(const Job& job) {
    if (job.data == DataKind::kNone) {
      hand_over_to(job, "");
      return Outcome::kBack;
    }
    const std::vector<DataSet> sets = job.data == DataKind::kMatrix ? matrices() : data_sets();
    if (sets.empty()) {
      say({job.data == DataKind::kMatrix
               ? "No .DPM matrix in this folder for permap."
               : "No data set (.HDG with its .DAT and .ELS) in this folder for statplot.",
           "Choose IMPORT A CSV FILE to make one from your data."});
      return Outcome::kBack;
    }
    std::vector<std::string> names;
    for (const auto& s : sets) names.push_back(s.shown);
    constexpr std::string_view kCaption = " CHOOSE THE DATA SET ";
    draw_list_box(kDataLeft, kDataRight, kCaption);
    say({std::string(job.label) + ": choose the data set and press Enter; Esc goes back."});
    const Choice choice = choose(names, kDataLeft, kDataRight, 0, kCaption);
    if (choice.outcome != Outcome::kChosen) return choice.outcome;
    hand_over_to(job, sets[static_cast<size_t>(choice.index)].name);
    return Outcome::kBack;
  }

  // Holds the folder's hand-over for this menu: at once, or after waiting
  // for the program another menu here has started to read its own. False
  // when the user gives up the wait with Esc.
  bool hold_the_hand_over(platform::HandOverLock& lock) {
    if (lock.try_take()) return true;
    say({std::string("The folder is busy: another menu here is starting a program. Waiting "
                     "until it has read its ") +
             kHandOverFile + "; Esc goes back."});
    for (;;) {
      const auto key = platform_.wait_key_for(kBusyLookMs);
      if (key && key->ch == keycode::kEsc) {
        say({std::string("No job started: the folder stayed busy.")});
        return false;
      }
      if (lock.try_take()) return true;
    }
  }

  // Writes the hand-over file and starts the job's program in the menu's
  // place. Returns only when the hand-over file cannot be written, or the
  // user did not wait for a busy folder.
  void hand_over_to(const Job& job, const std::string& name) {
    platform::HandOverLock lock;
    if (job.hand_over != HandOverLayout::kNone && !hold_the_hand_over(lock)) return;
    RunRecord record;
    record.job = job.label;
    record.data_set = name;
    record.route = route_;
    record.route_lines = route_lines();
    record.export_stamp = platform::file_modified_ns(kExportFile);
    if (auto folder = platform::save_maps_folder())
      record.saved_maps = platform::count_saved_maps(*folder);
    record.started = platform::clock_now_ns();
    if (job.hand_over != HandOverLayout::kNone) {
      try {
        platform::replace_file(kHandOverFile, hand_over_text(job, name, route_));
      } catch (const platform::Failure& failure) {
        say({std::string("Cannot write ") + kHandOverFile + " in " + platform::current_directory() +
             ": " + platform::failure_words(failure.code()) + "."},
            1);
        return;
      }
    }
    platform::set_environment_value(kRunRecordVariable, encode_run_record(record));
    platform::put_program_directory_on_path();
    lock.pass_on();
    const std::string program = platform::package_program(job.program).value_or(job.program);
    if (job.comeback == Comeback::kAsChild) {
      platform_.hand_off_and_come_back(program,
                                       platform::package_program("varlen").value_or(package::kMainProgram));
    }
    platform_.hand_off(program);
  }

  long route_lines() const {
    if (route_ == kPrinterRoute || !platform::file_exists(route_)) return -1;
    try {
      return platform::count_file_lines(route_);
    } catch (const platform::Failure&) {
      return -1;
    }
  }

  void come_back_from_run() {
    // Taken first, so that the jobs started from here do not inherit it.
    const auto ended = toolkit::take_how_the_run_ended();
    const auto text = platform::environment_value(kRunRecordVariable);
    if (!text) return;
    platform::remove_environment_value(kRunRecordVariable);
    const auto record = decode_run_record(*text);
    if (!record) return;
    // This menu's route, whatever another menu here has handed over since.
    if (route_problem(record->route).empty()) route_ = record->route;
    AfterRun after;
    after.route_lines = record->route == kPrinterRoute ? -1 : route_lines();
    if (record->route != route_) {
      const std::string now = route_;
      route_ = record->route;
      after.route_lines = route_lines();
      route_ = now;
    }
    const long long stamp = platform::file_modified_ns(kExportFile);
    if (stamp != 0 && stamp != record->export_stamp) {
      after.export_written = true;
      try {
        const package::MatrixData exported = package::read_export(platform::read_text_file(kExportFile));
        after.export_objects = static_cast<int>(exported.objects.size());
        after.export_variables = static_cast<int>(exported.variables.size());
      } catch (const platform::Failure&) {
      }
    }
    if (auto folder = platform::save_maps_folder()) {
      after.saved_maps = platform::count_saved_maps(*folder);
      after.saved_maps_folder = *folder;
    }
    for (const auto& file : platform::files_changed_since(".", record->started)) {
      const std::string u = upper(file);
      if (u == upper(kHandOverFile) || u == upper(record->route) || u == upper(kExportFile))
        continue;
      if (!file.empty() && file[0] == '.') continue;
      after.other_files.push_back(file);
    }
    after.failure = ended;
    say(run_report(*record, after), after.failure ? 1 : 0);
    // What the run wrote is what the user will want next.
    if (after.route_lines > std::max(record->route_lines, 0L)) {
      current_job_ = static_cast<int>(jobs().size());  // READ THE REPORT
      newest_report_ = NewestReport{record->route, std::max(record->route_lines, 0L) + 1};
    }
  }

  std::string starting_route() const {
    if (!platform::file_exists(kHandOverFile)) return kDefaultRoute;
    try {
      const auto route = route_of_hand_over(platform::read_text_file(kHandOverFile));
      // The route comes from a file, so it must pass the same check as a typed one; otherwise, or
      // if reading fails, the default is taken.
      if (route && route_problem(*route).empty()) return *route;
    } catch (const platform::Failure&) {
    }
    return kDefaultRoute;
  }

  // --- the samples --------------------------------------------------------

  static std::string samples_folder() { return platform::package_share_directory() + "/samples"; }
  static std::vector<std::string> samples() { return platform::files_in(samples_folder()); }

  // Copies in the samples whose names are free here; a data set's three
  // files together (sample_copy.h). Nothing here is replaced.
  void copy_samples() {
    const SampleCopyPlan plan =
        plan_sample_copy(samples(), [](const std::string& name) { return platform::file_exists(name); });
    size_t copied = 0;
    for (const auto& group : plan.groups) {
      try {
        std::vector<std::string> bytes;
        for (const auto& name : group)
          bytes.push_back(platform::read_file_at(samples_folder() + "/" + name));
        std::vector<platform::FileToWrite> files;
        for (size_t i = 0; i < group.size(); ++i) files.push_back({group[i], bytes[i]});
        platform::replace_files(files);
        copied += group.size();
      } catch (const platform::Failure& failure) {
        say({"Cannot copy " + group.front() + " here: " + platform::failure_words(failure.code()) +
                 ".",
             std::to_string(copied) + " sample files were copied before it."},
            1);
        return;
      }
    }
    std::vector<std::string> lines = {std::to_string(copied) + " sample files copied from " +
                                      samples_folder() + "."};
    if (!plan.left_out.empty()) {
      std::string names;
      for (const auto& name : plan.left_out) names += " " + name;
      lines.push_back("Kept the files already here; not copied:" + names);
    }
    if (copied > 0)
      lines.push_back("CARS and CITIES are matrices for the maps; NILE, LONGLEY and GARDEN data sets.");
    say(lines);
  }

  // --- the route ----------------------------------------------------------

  void read_route_file() {
    if (route_ == kPrinterRoute) {
      say({"The route is the printer (LPT1:): there is no report file to read.",
           "Choose ROUTE to send reports to a file."});
      return;
    }
    if (!platform::file_exists(route_)) {
      say({route_ + ": no such file in " + platform::current_directory() + " yet.",
           "A map or report run with this route writes it."});
      return;
    }
    try {
      textview::FullScreenOptions options;
      options.first_line = newest_report_line();
      options.help_title = kHelpTitle;
      options.help_text = kMenuHelp;
      textview::view_file_full_screen(platform_, route_, route_, screen_.look(), options);
    } catch (const platform::Failure& failure) {
      say({"Cannot read " + route_ + ": " + platform::failure_words(failure.code()) + "."}, 1);
    } catch (const std::bad_alloc&) {
      say({"Cannot show " + route_ + ": there is not enough memory for a file this large."}, 1);
    }
  }

  Outcome change_route() {
    const std::vector<std::string> choices = {std::string(kDefaultRoute), "LPT1:  (the printer)",
                                              "ANOTHER FILE ..."};
    constexpr std::string_view kCaption = " ROUTE OF THE REPORTS ";
    draw_list_box(kDataLeft, kDataRight, kCaption);
    say({"Where the programs' reports go after the screen. Enter chooses, Esc goes back."});
    const Choice choice = choose(choices, kDataLeft, kDataRight, 0, kCaption);
    if (choice.outcome != Outcome::kChosen) return choice.outcome;
    if (choice.index == 0) route_ = kDefaultRoute;
    if (choice.index == 1) route_ = kPrinterRoute;
    if (choice.index == 2) {
      // The field holds the page's characters: the route as the screen shows
      // it, offered only when the screen shows it as it is named.
      const std::string offered =
          route_ != kPrinterRoute && platform::cp437::shows_as_typed(route_)
              ? platform::cp437::screen_text(route_)
              : "";
      const auto typed = ask("Report file name: ", offered);
      if (!typed) return Outcome::kBack;
      const std::string route = !offered.empty() && *typed == offered ? route_ : typed_path(*typed);
      const std::string problem = route_problem(route);
      if (!problem.empty()) {
        say({"Route not changed: " + problem + "."});
        return Outcome::kBack;
      }
      route_ = route;
    }
    say({"Reports now go to " + route_description() + "."});
    return Outcome::kBack;
  }

  // --- import -------------------------------------------------------------

  // How a CSV file writes its cells, for a file the first line misleads.
  struct CellsChoice {
    const char* label;
    std::vector<std::string> options;  // for varlen import
  };
  static const std::vector<CellsChoice>& cells_choices() {
    static const std::vector<CellsChoice> choices = {
        {"AS THE FILE SHOWS", {}},
        {"COMMAS, DECIMAL POINT", {"--delimiter", "comma", "--decimal", "point"}},
        {"SEMICOLONS, DECIMAL COMMA", {"--delimiter", "semicolon", "--decimal", "comma"}},
        {"SEMICOLONS, DECIMAL POINT", {"--delimiter", "semicolon", "--decimal", "point"}},
        {"TABS, DECIMAL POINT", {"--delimiter", "tab", "--decimal", "point"}},
        {"TABS, DECIMAL COMMA", {"--delimiter", "tab", "--decimal", "comma"}},
    };
    return choices;
  }

  // The files an import to `name` would replace, as they are named here.
  static std::vector<std::string> files_replaced(bool matrix, const std::string& name) {
    std::vector<std::string> here;
    for (const char* ext : matrix ? std::vector<const char*>{".DPM"}
                                  : std::vector<const char*>{".HDG", ".DAT", ".ELS"}) {
      if (platform::file_exists(name + ext)) here.push_back(platform::find_file(name + ext));
    }
    return here;
  }

  // The question in the message rows, the YES/NO toggle on the prompt row
  // standing on NO (YES replaces the user's files); true for YES.
  bool confirm(const std::vector<std::string>& question) {
    say(question);
    clear_prompt();
    put_key_line(kAnswerKeys);  // the list's keys do nothing here
    const bool yes = toolkit::yes_no_toggle(screen_, kPromptRow, 2, toolkit::ToggleRendering::kColour,
                                            toolkit::ToggleStart::kNo);
    clear_prompt();
    put_key_line(kKeys);
    return yes;
  }

  Outcome import_csv() {
    say({"Bring a CSV file in: its name (with a folder if it is elsewhere); Esc goes back."});
    const auto file = ask("CSV file: ");
    if (!file || file->empty()) return Outcome::kBack;
    // Said at once, before the kind and the name are asked for.
    if (!platform::path_exists(typed_path(*file))) {
      say({"Nothing imported: there is no file " + typed_path(*file) + " (from " +
           platform::current_directory() + ")."});
      return Outcome::kBack;
    }
    size_t cells = 0;
    int current = 0;
    bool matrix = true;
    for (;;) {
      const std::vector<std::string> kinds = {
          "MATRIX for permap (.DPM)", "DATA SET for statplot (HDG/DAT/ELS)",
          std::string("CELLS: ") + cells_choices()[cells].label};
      constexpr std::string_view kKindCaption = " MAKE IT A ";
      draw_list_box(kDataLeft, kDataRight, kKindCaption);
      say({"Matrix: first row the variable names, then one object a row, all numbers.",
           "Data set: first row the field names, then one record a row.",
           "CELLS: the delimiter and decimal mark, when the file's first line misleads."});
      const Choice kind = choose(kinds, kDataLeft, kDataRight, current, kKindCaption);
      if (kind.outcome != Outcome::kChosen) return kind.outcome;
      if (kind.index < 2) {
        matrix = kind.index == 0;
        break;
      }
      std::vector<std::string> labels;
      for (const auto& c : cells_choices()) labels.emplace_back(c.label);
      constexpr std::string_view kCellsCaption = " CELLS ";
      draw_list_box(kDataLeft, kDataRight, kCellsCaption);
      say({"How the file writes its cells. AS THE FILE SHOWS takes the first line's",
           "delimiter, and a decimal comma with semicolons."});
      const Choice chosen =
          choose(labels, kDataLeft, kDataRight, static_cast<int>(cells), kCellsCaption);
      if (chosen.outcome == Outcome::kQuit) return Outcome::kQuit;
      if (chosen.outcome == Outcome::kChosen) cells = static_cast<size_t>(chosen.index);
      current = 2;
    }
    const auto name = ask("Name (the extension is added): ", offered_data_set_name(*file));
    if (!name || name->empty()) return Outcome::kBack;
    std::vector<std::string> args = {"import", matrix ? "--matrix" : "--dataset", typed_path(*file),
                                     *name};
    const auto& options = cells_choices()[cells].options;
    args.insert(args.end(), options.begin(), options.end());
    bool valid_name = true;
    try {
      check_data_set_name(*name);
    } catch (const ImportError&) {
      valid_name = false;  // the import says why
    }
    if (const auto here = valid_name ? files_replaced(matrix, *name) : std::vector<std::string>();
        !here.empty()) {
      std::string listed = here[0];
      for (size_t i = 1; i < here.size(); ++i)
        listed += (i + 1 == here.size() ? " and " : ", ") + here[i];
      const bool one = here.size() == 1;
      if (!confirm({listed + (one ? " is" : " are") + " here already.",
                    std::string("Replace ") + (one ? "it" : "them") +
                        " with the import? Right switches, Enter takes the answer."})) {
        say({"Nothing imported: " + listed + (one ? " is" : " are") + " kept as before."});
        return Outcome::kBack;
      }
      args.push_back("--force");
    }
    const auto result = run_command(args);
    std::string text = result ? (result->status == 0 ? result->output : result->error) : "";
    if (text.starts_with("varlen: ")) text = text.substr(8);
    std::vector<std::string> lines;
    for (const auto line : platform::split_lines(text)) lines.emplace_back(line);
    if (lines.size() > static_cast<size_t>(kMessageRows)) {
      const size_t more = lines.size() - (kMessageRows - 1);
      lines.resize(kMessageRows - 1);
      lines.push_back("... and " + std::to_string(more) +
                      " more fields with missing or text cells.");
    }
    say(lines);
    return Outcome::kBack;
  }

  // Keys come in as the page's characters (an ë typed is the page's ë); the
  // folder's names are UTF-8.
  static std::string typed_path(const std::string& typed) {
    return platform::cp437::to_utf8(typed);
  }

  const toolkit::Palette& colours() const { return screen_.look().colours; }

  platform::Platform& platform_;
  toolkit::Screen& screen_;
  std::string route_;
  std::vector<std::string> messages_;
  int error_rows_ = 0;   // the first message rows, in the error colour
  int current_job_ = 0;  // the highlighted item of the top list
  struct NewestReport {
    std::string route;
    long first_line;  // 1-based
  };
  std::optional<NewestReport> newest_report_;  // of the last run from here
};

}  // namespace

int run(platform::Platform& platform) {
  toolkit::ProgramShell shell(platform, toolkit::Look::menu());
  Menu menu(shell);
  shell.run_as_main({
      {toolkit::HelpContext::kNone, [&] { menu.start(); }},
      {toolkit::HelpContext::kNone, [&] { menu.choose_until_quit(); }},
  });
  return 0;
}

}  // namespace menu
