#include "package/hand_over.h"

namespace package {

namespace {

std::string item(const std::string& text) {
  return text.find(',') != std::string::npos ? "\"" + text + "\"" : text;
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
