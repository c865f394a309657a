#include "vizo/vizo.h"

#include <optional>
#include <vector>

#include "menu/import.h"
#include "menu/look.h"
#include "permap/data_matrix.h"
#include "permap/run_state.h"
#include "platform/failure.h"
#include "platform/failure_text.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/package.h"
#include "textview/screen_viewer.h"
#include "toolkit/run_end.h"
#include "toolkit/screen_kit.h"

namespace vizo {

Matrix matrix_from_file_text(const std::string& bytes) {
  permap::RunState state;
  permap::parse_data_matrix(state, bytes);
  Matrix matrix;
  matrix.title = state.data_title;
  for (int i = 1; i <= state.object_count; ++i) {
    matrix.objects.push_back(state.working.object_names[i]);
    std::vector<float> row;
    for (int j = 1; j <= state.variable_count; ++j) row.push_back(state.working.at(i, j));
    matrix.values.push_back(std::move(row));
  }
  for (int j = 1; j <= state.variable_count; ++j)
    matrix.variables.push_back(state.working.variable_names[j]);
  return matrix;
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
      : platform_(platform), screen_(platform, menu::menu_look()) {}

  [[noreturn]] void run() {
    std::string bytes;
    std::vector<std::string> said;
    try {
      bytes = platform::read_text_file(kExportFile);
      const Matrix matrix = matrix_from_file_text(bytes);
      textview::view_text_full_screen(platform_, std::string("VIZO  ") + kExportFile,
                                      report_text(matrix));
      said = offer_csv(bytes);
    } catch (const platform::Failure& failure) {
      said = {std::string(kExportFile) + ": " + platform::failure_words(failure.code()) + " in " +
              platform::current_directory()};
      failed_ = toolkit::RunEnd{failure.code(), std::string("VIZO could not read ") + kExportFile,
                                platform::failure_words(failure.code())};
    }
    return_to_main(said);
  }

 private:
  std::vector<std::string> offer_csv(const std::string& bytes) {
    screen_.normal_page();
    screen_.clear();
    screen_.locate(8, 10);
    screen_.print("Save the exported matrix as a CSV file (for a spreadsheet or R)? ");
    if (toolkit::yes_no_toggle(screen_, 10, 10) == 0) return {};
    screen_.locate(12, 10);
    screen_.print("File name (Enter for " + std::string(kDefaultCsv) + "): ");
    std::string name = toolkit::input_field(screen_, 20);
    if (name.empty()) name = kDefaultCsv;
    try {
      platform::replace_file(name, menu::csv_from_matrix(bytes));
      return {name + " saved in " + platform::current_directory() + "."};
    } catch (const platform::Failure& failure) {
      failed_ = toolkit::RunEnd{failure.code(), "VIZO could not save " + name,
                                platform::failure_words(failure.code())};
      return {"Cannot save " + name + ": " + platform::failure_words(failure.code()) + "."};
    } catch (const menu::ImportError& error) {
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
      screen_.print(line.substr(0, 70));
    }
    screen_.locate(14, 28);
    screen_.color(screen_.look().colours.prompt);
    screen_.print(" Press any key to return to MAIN ");
    screen_.normal_colors();
    toolkit::wait_any_key(screen_);
    platform::put_program_directory_on_path();
    toolkit::tell_how_the_run_ended(failed_);
    platform_.hand_off("MAIN.EXE");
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
