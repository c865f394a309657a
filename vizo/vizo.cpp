#include "vizo/vizo.h"

#include <cstddef>
#include <optional>
#include <string>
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
#include "toolkit/help_context.h"
#include "toolkit/program_shell.h"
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

constexpr const char* kHelpTitle = "VIZO HELP";

// One run: the export shown, then the questions of the CSV file; what they
// come to is the shell's closing lines above the return prompt.
class Viewer {
 public:
  explicit Viewer(toolkit::ProgramShell& shell) : shell_(shell), screen_(shell.screen()) {}

  // The view, with F1 its own key: the help and back to the same place.
  void show_export() {
    shell_.platform().arm_f1(false);
    try {
      bytes_ = platform::read_text_file(kExportFile);
      const Matrix matrix = matrix_from_file_text(bytes_);
      // The names stay as the export has them; the screen shows them in its glyphs.
      textview::FullScreenOptions options;
      options.help_title = kHelpTitle;
      options.help_text = kHelp;
      textview::view_text_full_screen(shell_.platform(), std::string("VIZO  ") + kExportFile,
                                      platform::cp437::screen_lines(report_text(matrix)),
                                      screen_.look(), options);
      read_ = true;
    } catch (const platform::Failure& failure) {
      close({{std::string(kExportFile) + ": " + platform::failure_words(failure.code()) + " in " +
              platform::current_directory()},
             toolkit::RunEnd{failure.code(), std::string("VIZO could not read ") + kExportFile,
                             platform::failure_words(failure.code())}});
    }
  }
  bool export_read() const { return read_; }

  // F1 is the shell's event while the questions run: the help, and the
  // questions start again.
  void ask_about_csv() {
    shell_.platform().arm_f1(true);
    close(offer_csv());
  }

 private:
  // What the run comes to: the lines said at its end, and the failure the
  // menu is told, if it met one.
  struct Outcome {
    std::vector<std::string> lines;
    std::optional<toolkit::RunEnd> failed = std::nullopt;
  };

  Outcome offer_csv() {
    screen_.normal_page();
    screen_.clear();
    screen_.locate(8, 10);
    screen_.print("Save the exported matrix as a CSV file (for a spreadsheet or R)? ");
    if (!toolkit::yes_no_toggle(screen_, 10, 10)) return {};
    screen_.locate(12, 10);
    screen_.print("File name (Enter for " + std::string(kDefaultCsv) + "): ");
    std::string typed = toolkit::input_field(screen_, 20);
    if (typed.empty()) typed = kDefaultCsv;
    // Keys come in as the page's characters; the folder's names are UTF-8.
    const std::string name = platform::cp437::to_utf8(typed);
    if (package::is_export_file(name)) return {{"Not saved: " + name + " is the export itself."}};
    if (platform::file_exists(name)) {
      screen_.locate(14, 10);
      screen_.print(platform::cp437::screen_text(platform::find_file(name)) +
                    " is here already. Replace it? ");
      if (!toolkit::yes_no_toggle(screen_, 16, 10, toolkit::ToggleRendering::kColour,
                                  toolkit::ToggleStart::kNo))
        return {{"Not saved: " + platform::find_file(name) + " kept as it was."}};
    }
    try {
      platform::replace_file(name, package::csv_from_matrix(bytes_, package::MatrixFile::kExport));
      return {{name + " saved in " + platform::current_directory() + "."}};
    } catch (const platform::Failure& failure) {
      return {{"Cannot save " + name + ": " + platform::failure_words(failure.code()) + "."},
              toolkit::RunEnd{failure.code(), "VIZO could not save " + name,
                              platform::failure_words(failure.code())}};
    } catch (const package::DataError& error) {
      return {{"Cannot save " + name + ": " + error.what() + "."},
              toolkit::RunEnd{0, "VIZO could not save " + name, error.what()}};
    }
  }

  // The lines above the return prompt, in the page's glyphs; a failure's
  // in the error colours, and told to the menu.
  void close(const Outcome& outcome) {
    std::vector<std::string> shown;
    for (const auto& line : outcome.lines) shown.push_back(platform::cp437::screen_text(line));
    const std::size_t error_lines = outcome.failed ? shown.size() : 0;
    shell_.close_with({.lines = std::move(shown), .error_lines = error_lines}, outcome.failed);
  }

  toolkit::ProgramShell& shell_;
  toolkit::Screen& screen_;
  std::string bytes_;
  bool read_ = false;
};

}  // namespace

int run(platform::Platform& platform) {
  // F1 at the questions: the help, in a viewer whose F1 is an ordinary
  // key, and the questions again.
  toolkit::ProgramShell shell(platform, toolkit::Look::menu(), [&platform] {
    platform.arm_f1(false);
    textview::view_text_full_screen(platform, kHelpTitle, kHelp, toolkit::Look::menu());
    return toolkit::AfterHelp::kResumeStage;
  });
  Viewer run(shell);
  // MAIN.EXE is looked for beside vizo too.
  platform::put_program_directory_on_path();
  shell.run({
      {toolkit::HelpContext::kNone, [&] { run.show_export(); }},
      {toolkit::HelpContext::kSaveQuestions,
       [&] { run.ask_about_csv(); },
       {},
       [&] { return run.export_read(); }},
  });
}

}  // namespace vizo
