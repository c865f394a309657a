#include "toolkit/run_end.h"

#include <charconv>
#include <string_view>

#include "platform/package.h"

namespace toolkit {

namespace {

std::string one_line(std::string text) {
  for (char& c : text) {
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  }
  return text;
}

}  // namespace

std::string encode_run_end(const RunEnd& end) {
  return std::to_string(end.code) + "\t" + one_line(end.words) + "\t" + one_line(end.cause);
}

std::optional<RunEnd> decode_run_end(const std::string& text) {
  const size_t first = text.find('\t');
  if (first == std::string::npos) return std::nullopt;
  const size_t second = text.find('\t', first + 1);
  if (second == std::string::npos || text.find('\t', second + 1) != std::string::npos)
    return std::nullopt;
  RunEnd end;
  const char* begin = text.data();
  const auto [stop, error] = std::from_chars(begin, begin + first, end.code);
  if (error != std::errc() || stop != begin + first) return std::nullopt;
  end.words = text.substr(first + 1, second - first - 1);
  end.cause = text.substr(second + 1);
  if (end.words.empty()) return std::nullopt;
  return end;
}

void tell_how_the_run_ended(const std::optional<RunEnd>& failure) {
  if (failure) {
    platform::set_environment_value(kRunEndVariable, encode_run_end(*failure));
  } else {
    platform::remove_environment_value(kRunEndVariable);
  }
}

std::optional<RunEnd> take_how_the_run_ended() {
  const auto text = platform::environment_value(kRunEndVariable);
  if (!text) return std::nullopt;
  platform::remove_environment_value(kRunEndVariable);
  return decode_run_end(*text);
}

}  // namespace toolkit
