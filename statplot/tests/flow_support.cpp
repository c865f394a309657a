#include "statplot/tests/flow_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "package/hand_over.h"
#include "package/names.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "statplot/data_set_writer.h"
#include "statplot/statplot.h"

namespace statplot_test {

// A timeout of 0 is a poll. The hook runs before the F1 test, so it may ask for F1 at this poll or
// a later one. That F1 bypasses the key script and is not added to screens_at_keys.
std::optional<platform::Key> WatchingConsole::read_key(int timeout_ms) {
  if (timeout_ms == 0) {
    ++polls;
    if (on_poll) on_poll(polls);
    if (polls == f1_at_poll) {
      screen_at_f1 = testkit::rows_of(*screen);
      return platform::Key::extended(platform::scan::kF1);
    }
  }
  auto key = HeadlessConsole::read_key(timeout_ms);
  if (key) screens_at_keys.push_back(testkit::rows_of(*screen));
  return key;
}

void WatchingPrinter::open(std::source_location where) {
  // Copied before the base class opens, so the picture is kept even if opening throws.
  screens_at_open.push_back(testkit::rows_of(*screen));
  HeadlessPrinter::open(where);
}

// The platform is built after the console and printer it refers to, so their screen pointers can
// be set only here.
Machine::Machine() {
  console.screen = &platform.screen();
  printer.screen = &platform.screen();
}

std::string Machine::run() {
  try {
    statplot::run(platform);
  } catch (const platform::ProgramEnded& ended) {
    return ended.next_program;
  }
  return "";
}

std::vector<std::string> without_step_number(std::vector<std::string> rows) {
  for (std::string& row : rows) {
    const std::string label = "ERROR LINE IS  ";
    const size_t at = row.find(label);
    if (at == std::string::npos) continue;
    const size_t digits = at + label.size();
    size_t end = digits;
    while (end < row.size() && std::isdigit(static_cast<unsigned char>(row[end]))) ++end;
    if (end > digits) row.replace(digits, end - digits, "#");
  }
  return rows;
}

std::string statistics_line(const std::string& name, float maximum, float minimum, float range,
                            float mean, float standard_deviation, float skew) {
  float numbers[16] = {};
  numbers[6] = maximum;
  numbers[7] = minimum;
  numbers[8] = range;
  numbers[10] = mean;
  numbers[12] = standard_deviation;
  numbers[14] = skew;
  std::string line = name;
  for (int k = 1; k <= 15; ++k) {
    char text[32];
    // Nine significant digits bring a float back unchanged when it is read.
    std::snprintf(text, sizeof text, ",%.9g", static_cast<double>(numbers[k]));
    line += text;
  }
  return line;
}

void write_data_set(const std::string& name, const std::vector<TestField>& fields,
                    const std::vector<std::vector<std::string>>& records, int record_count,
                    int slack) {
  statplot::DataSetLayout layout;
  for (const auto& f : fields) layout.fields.push_back({f.heading, f.width, f.statistics});
  layout.records = records;
  // Left unset for a negative count, so that the writer announces the records there are.
  if (record_count >= 0) layout.announced_records = record_count;
  layout.slack = slack;
  statplot::write_data_set(name, statplot::data_set_files(layout));
}

void write_hand_over(const std::string& title, const std::string& route,
                     const std::string& data_set, const std::string& statistics) {
  platform::replace_file(package::kHandOverFile,
                         package::hand_over_text({"MAIN", data_set, statistics, title, route}));
}

// A missing file reads as empty; exists tells the two apart.
std::string read_file(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool exists(const std::string& name) {
  struct stat st {};
  return ::stat(name.c_str(), &st) == 0;
}

}  // namespace statplot_test
