#include "vizo/vizo.h"

#include <optional>
#include <vector>

#include "package/export_file.h"
#include "package/matrix_csv.h"
#include "package/names.h"
#include "platform/cp437.h"
#include "platform/failure.h"
#include "platform/failure_text.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/package.h"
#include "textview/screen_viewer.h"
#include "toolkit/run_end.h"
#include "toolkit/screen_kit.h"
#include "vizo/user_guide.h"

namespace vizo {

const std::string kHelp = platform::help_text(user_guide());

Matrix matrix_from_file_text(const std::string& bytes) {
  package::MatrixData read = package::read_export(bytes);
  return {std::move(read.title), std::move(read.objects), std::move(read.variables),
          std::move(read.values)};
}

std::string report_text(const Matrix& matrix) {
  std::string text = "EXPORTED FROM PERMAP: " + matrix.title + "\r\n";
  text += std::to_string(matrix.objects.size()) + " objects, " +
          std::to_string(matrix.variables.size()) + " variables\r\n\r\n";
  for (const auto& line : table_lines(matrix)) text += line + "\r\n";
  text += "\r\n";
  for (const auto& line : profile_lines(matrix)) text += line + "\r\n";
  return text;
}

namespace {

class Viewer {
 public:
  explicit Viewer(platform::Platform& platform)
      : platform_(platform), screen_(platform, toolkit::Look::menu()) {}

  [[noreturn]] void run() {
    std::string bytes;
    std::vector<std::string> said;
    try {
      bytes = platform::read_text_file(kExportFile);
      const Matrix matrix = matrix_from_file_text(bytes);
      // The names stay as the export has them; the screen shows them in its glyphs.
      textview::FullScreenOptions options;
      options.help_title = kHelpTitle;
      options.help_text = kHelp;
      textview::view_text_full_screen(platform_, std::string("VIZO  ") + kExportFile,
                                      platform::cp437::screen_lines(report_text(matrix)),
                                      screen_.look(), options);
      said = offer_csv_with_help(bytes);
    } catch (const platform::Failure& failure) {
      said = {std::string(kExportFile) + ": " + platform::failure_words(failure.code()) + " in " +
              platform::current_directory()};
      failed_ = toolkit::RunEnd{failure.code(), std::string("VIZO could not read ") + kExportFile,
                                platform::failure_words(failure.code())};
    }
    return_to_main(said);
  }

 private:
  static constexpr const char* kHelpTitle = "VIZO HELP";

  // F1 at a question shows the help, and the questions start again.
  std::vector<std::string> offer_csv_with_help(const std::string& bytes) {
    // F1 is an event while the questions run, and a key again after them.
    struct F1Armed {
      platform::Platform& platform;
      explicit F1Armed(platform::Platform& p) : platform(p) { platform.arm_f1(true); }
      ~F1Armed() { platform.arm_f1(false); }
    };
    for (;;) {
      try {
        const F1Armed armed(platform_);
        return offer_csv(bytes);
      } catch (const platform::F1Pressed&) {
        textview::view_text_full_screen(platform_, kHelpTitle, kHelp, screen_.look());
      }
    }
  }

  std::vector<std::string> offer_csv(const std::string& bytes) {
    screen_.normal_page();
    screen_.clear();
    screen_.locate(8, 10);
    screen_.print("Save the exported matrix as a CSV file (for a spreadsheet or R)? ");
    if (toolkit::yes_no_toggle(screen_, 10, 10) == 0) return {};
    screen_.locate(12, 10);
    screen_.print("File name (Enter for " + std::string(kDefaultCsv) + "): ");
    std::string typed = toolkit::input_field(screen_, 20);
    if (typed.empty()) typed = kDefaultCsv;
    // Keys come in as the page's characters; the folder's names are UTF-8.
    const std::string name = platform::cp437::to_utf8(typed);
    if (package::is_export_file(name)) return {"Not saved: " + name + " is the export itself."};
    if (platform::file_exists(name)) {
      screen_.locate(14, 10);
      screen_.print(platform::cp437::screen_text(platform::find_file(name)) +
                    " is here already. Replace it? ");
      if (toolkit::yes_no_toggle(screen_, 16, 10) == 0)
        return {"Not saved: " + platform::find_file(name) + " kept as it was."};
    }
    try {
      platform::replace_file(name, package::csv_from_matrix(bytes, package::MatrixFile::kExport));
      return {name + " saved in " + platform::current_directory() + "."};
    } catch (const platform::Failure& failure) {
      failed_ = toolkit::RunEnd{failure.code(), "VIZO could not save " + name,
                                platform::failure_words(failure.code())};
      return {"Cannot save " + name + ": " + platform::failure_words(failure.code()) + "."};
    } catch (const package::DataError& error) {
      failed_ = toolkit::RunEnd{0, "VIZO could not save " + name, error.what()};
      return {"Cannot save " + name + ": " + error.what() + "."};
    }
  }

  [[noreturn]] void return_to_main(const std::vector<std::string>& said) {
    screen_.normal_page();
    screen_.clear();
    int row = 10;
    for (const auto& line : said) {
      screen_.locate(row++, 10);
      screen_.print(platform::cp437::screen_text(line).substr(0, 70));
    }
    screen_.locate(14, 28);
    screen_.color(screen_.look().colours.prompt);
    screen_.print(" Press any key to return to MAIN ");
    screen_.normal_colors();
    toolkit::wait_any_key(screen_);
    platform::put_program_directory_on_path();
    toolkit::tell_how_the_run_ended(failed_);
    platform_.hand_off(package::kMainProgram);
  }

  platform::Platform& platform_;
  toolkit::Screen screen_;
  std::optional<toolkit::RunEnd> failed_;  // what the menu is told the run failed on
};

}  // namespace

int run(platform::Platform& platform) {
  Viewer(platform).run();
}

}  // namespace vizo
