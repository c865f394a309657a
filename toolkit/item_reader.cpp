#include "toolkit/item_reader.h"

#include "platform/failure.h"
#include "toolkit/checked_math.h"
#include "toolkit/number_text.h"

namespace toolkit {
namespace {

constexpr char kEndOfFile = 26;

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}
bool is_line_char(char c) {
  return c == '\r' || c == '\n';
}

}  // namespace

ItemReader::ItemReader(std::string bytes) : bytes_(std::move(bytes)) {
  // Cutting here lets every later end test compare with the length alone.
  if (const auto eof = bytes_.find(kEndOfFile); eof != std::string::npos) bytes_.resize(eof);
}

bool ItemReader::at_end() const {
  return pos_ >= bytes_.size();
}

// Does nothing at any other character, so callers may use it without looking first.
void ItemReader::consume_line_end() {
  if (at_end()) return;
  if (bytes_[pos_] == '\r') {
    ++pos_;
    if (!at_end() && bytes_[pos_] == '\n') ++pos_;
  } else if (bytes_[pos_] == '\n') {
    ++pos_;
  }
}

void ItemReader::require_more(std::source_location where) const {
  if (at_end()) throw platform::Failure(platform::kInputPastEnd, where);
}

std::string ItemReader::text_item(std::source_location where) {
  // Tested before blanks are skipped, so blanks alone at the end give an empty item, not a
  // failure.
  require_more(where);
  while (!at_end() && bytes_[pos_] == ' ') ++pos_;
  std::string item;
  if (!at_end() && bytes_[pos_] == '"') {
    ++pos_;
    while (!at_end() && bytes_[pos_] != '"') {
      // Leaves the position inside the quotes, so the next read takes the rest as an unquoted
      // item.
      if (item.size() == kMaxItem) return item;
      item += bytes_[pos_++];
    }
    // A missing closing quote makes the item run on to the end of the input or the size limit.
    if (!at_end()) ++pos_;
    while (!at_end() && is_blank(bytes_[pos_])) ++pos_;
  } else {
    while (!at_end() && bytes_[pos_] != ',' && !is_line_char(bytes_[pos_])) {
      if (item.size() == kMaxItem) return item;
      item += bytes_[pos_++];
    }
  }
  // Other text right after a closing quote is not skipped: "ab"cd,5 gives ab, then cd, then 5.
  if (!at_end() && bytes_[pos_] == ',')
    ++pos_;
  else
    consume_line_end();
  return item;
}

float ItemReader::number_item(std::source_location where) {
  while (!at_end() && (is_blank(bytes_[pos_]) || is_line_char(bytes_[pos_]))) ++pos_;
  // Tested after the skipping, so trailing blanks and line ends fail here, unlike in text_item.
  require_more(where);
  const std::size_t start = pos_;
  while (!at_end() && bytes_[pos_] != ',' && !is_blank(bytes_[pos_]) && !is_line_char(bytes_[pos_]))
    ++pos_;
  const std::string_view text(bytes_.data() + start, pos_ - start);
  // A blank ends the number, but the comma or line end after it is still
  // the delimiter: "1 , 2" holds two items, not an empty one between.
  while (!at_end() && is_blank(bytes_[pos_])) ++pos_;
  if (!at_end() && bytes_[pos_] == ',')
    ++pos_;
  else
    consume_line_end();
  // The position is already past the delimiter, so if the conversion fails, the next read starts
  // at the following item.
  return parse_number(text, where);
}

int16_t ItemReader::count_item(std::source_location where) {
  return to_int16(number_item(where), where);
}

std::string ItemReader::whole_line(std::source_location where) {
  require_more(where);
  std::string line;
  while (!at_end() && !is_line_char(bytes_[pos_])) {
    // The line end is tested first, so exactly 255 characters still consume it; a line of 300
    // gives 255, then 45.
    if (line.size() == kMaxItem) return line;
    line += bytes_[pos_++];
  }
  consume_line_end();
  return line;
}

}  // namespace toolkit
