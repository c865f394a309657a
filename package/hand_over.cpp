#include "package/hand_over.h"

namespace package {

namespace {

// The reader skips the blanks before an item and ends a bare item at a
// comma, so an item with either is quoted to come back as it was.
std::string item(const std::string& text) {
  const bool quoted = text.find(',') != std::string::npos || text.starts_with(' ');
  return quoted ? "\"" + text + "\"" : text;
}

}  // namespace

std::string hand_over_text(const HandOver& record) {
  std::string text;
  for (const std::string* i :
       {&record.program, &record.data_set, &record.subject, &record.title, &record.route}) {
    text += item(*i) + "\r\n";
  }
  return text;
}

}  // namespace package
