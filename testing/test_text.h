#pragma once
// Small helpers shared by the tests of every program.
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/failure.h"

namespace testkit {

// Expectations write '·' for a blank so that leading and trailing blanks show.
inline std::string blanks(std::string_view text) {
  static constexpr std::string_view kDot = "\xC2\xB7";
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    if (text.substr(i, kDot.size()) == kDot) {
      out += ' ';
      i += kDot.size();
    } else {
      out += text[i++];
    }
  }
  return out;
}

// Lines joined with CR LF, each ended by it: the line ends of our files.
inline std::string crlf(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

// The code of the platform::Failure that `f` throws, or -1 when it returns.
template <typename F>
int failure_code(F&& f) {
  try {
    f();
  } catch (const platform::Failure& failure) {
    return failure.code();
  }
  return -1;
}

}  // namespace testkit

namespace testkit {
using testkit::blanks;
using testkit::crlf;
using testkit::failure_code;
}  // namespace testkit
