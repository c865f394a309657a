#pragma once
// A headless machine for whole statplot runs, watched: the screen when each
// key was handed over, an F1 pressed at a chosen poll, the screen when the
// printer was opened; and writers for the data set files of a test.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/platform.h"
#include "testing/key_script.h"
#include "testing/screen_picture.h"

namespace statplot_test {

class WatchingConsole : public platform::HeadlessConsole {
 public:
  std::optional<platform::Key> read_key(int timeout_ms) override;

  const platform::TextScreen* screen = nullptr;
  // At this non-blocking poll (counted from 1) the console hands over F1.
  int f1_at_poll = 0;
  std::function<void(int poll)> on_poll;

  std::vector<std::vector<std::string>> screens_at_keys;  // one per key handed over
  std::vector<std::string> screen_at_f1;
  int polls = 0;
};

class WatchingPrinter : public platform::HeadlessPrinter {
 public:
  void open(std::source_location where) override;

  const platform::TextScreen* screen = nullptr;
  std::vector<std::vector<std::string>> screens_at_open;
};

struct Machine {
  Machine();
  // Runs statplot until it hands off; the program it starts, or "" when it
  // ended some other way (the test has failed then).
  std::string run();
  std::vector<std::string> rows() const { return testkit::rows_of(platform.screen()); }
  // 1-based, as the program places things.
  uint8_t attribute(int row, int col) const {
    return platform.screen().cell(row - 1, col - 1).attr;
  }

  WatchingConsole console;
  WatchingPrinter printer;
  platform::RecordingLauncher launcher;
  platform::Platform platform{console, printer, launcher};
};

using testkit::at_waits;

// The step number of the error screen's first line replaced by "#".
std::vector<std::string> without_step_number(std::vector<std::string> rows);

// One field of a test data set: its heading, width and line of the
// statistics file.
struct TestField {
  std::string heading;
  int width;
  std::string statistics;
};

// "NAME" and the 15 numbers with 6, 7, 8, 10, 12 and 14 set.
std::string statistics_line(const std::string& name, float maximum, float minimum, float range,
                            float mean, float standard_deviation, float skew);

// NAME.HDG, NAME.DAT and NAME.ELS in the current directory. Records are the
// field texts, padded here to the widths; the record length is the widths'
// sum plus `slack`. `record_count` < 0 announces as many as there are.
void write_data_set(const std::string& name, const std::vector<TestField>& fields,
                    const std::vector<std::vector<std::string>>& records, int record_count = -1,
                    int slack = 2);

// PASALONG.FNM naming data set and statistics file "SAMPLE".
void write_hand_over(const std::string& title, const std::string& route = "REPORT.TXT",
                     const std::string& data_set = "SAMPLE",
                     const std::string& statistics = "SAMPLE");

std::string read_file(const std::string& name);
bool exists(const std::string& name);

}  // namespace statplot_test
