#include "statplot/tests/flow_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/cp437.h"
#include "statplot/statplot.h"

namespace statplot_test {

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
  screens_at_open.push_back(testkit::rows_of(*screen));
  HeadlessPrinter::open(where);
}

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
    std::snprintf(text, sizeof text, ",%.9g", static_cast<double>(numbers[k]));
    line += text;
  }
  return line;
}

namespace {

void write_bytes(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary);
  out << bytes;
}

}  // namespace

void write_data_set(const std::string& name, const std::vector<TestField>& fields,
                    const std::vector<std::vector<std::string>>& records, int record_count,
                    int slack) {
  int record_length = slack;
  for (const auto& f : fields) record_length += f.width;
  std::string heading =
      std::to_string(static_cast<int>(fields.size()) - 1) + "\r\n" +
      std::to_string(record_count < 0 ? static_cast<int>(records.size()) : record_count) +
      "\r\n0\r\n0\r\n" + std::to_string(record_length) + "\r\n";
  for (const auto& f : fields) heading += f.heading + "\r\n" + std::to_string(f.width) + "\r\n";
  write_bytes(name + ".HDG", heading);

  std::string data;
  for (const auto& record : records) {
    std::string bytes;
    for (size_t i = 0; i < fields.size(); ++i) {
      std::string text = i < record.size() ? record[i] : "";
      text.resize(static_cast<size_t>(fields[i].width), ' ');
      bytes += text;
    }
    bytes.resize(static_cast<size_t>(record_length), ' ');
    if (slack >= 2) bytes.replace(bytes.size() - 2, 2, "\r\n");
    data += bytes;
  }
  write_bytes(name + ".DAT", data);

  std::string statistics =
      "FIELD,N,MISSING,SUM,SUMSQ,MEDIAN,MAX,MIN,RANGE,VAR,MEAN,SEM,SD,KURT,SKEW,CV\r\n";
  for (const auto& f : fields) statistics += f.statistics + "\r\n";
  write_bytes(name + ".ELS", statistics);
}

void write_hand_over(const std::string& title, const std::string& route,
                     const std::string& data_set, const std::string& statistics) {
  write_bytes("PASALONG.FNM", "MAIN\r\n" + data_set + "\r\n" + statistics + "\r\n\"" + title +
                                  "\"\r\n" + route + "\r\n");
}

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
