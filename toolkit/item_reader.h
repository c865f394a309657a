#pragma once
// Free-format items of the programs' text files (hand-over file, data
// matrix, heading and field statistics files), read one after the other
// from the file's bytes.
//
// Line ends are CR LF, a lone LF or a lone CR, each counting as one. Code 26
// ends the input. Every read fails with code 62 (input past end) at the
// caller's `where` when nothing at all is left to read.
#include <cstddef>
#include <cstdint>
#include <source_location>
#include <string>

namespace toolkit {

class ItemReader {
 public:
  // `bytes` is the whole file, code page 437.
  explicit ItemReader(std::string bytes);

  // Leading blanks are skipped. A quoted item runs to the next '"' (commas
  // and line ends inside are kept, the quotes are not); blanks and tabs
  // after it are skipped. Otherwise the item runs to the next comma or line
  // end, with its blanks kept; a line end met at once gives an empty item.
  // One comma or one line end after the item is consumed. At most 255
  // characters: the 256th starts the next item.
  std::string text_item(std::source_location where = std::source_location::current());

  // Skips blanks, tabs and line ends, then takes the text up to the next
  // comma, blank or line end and reads it as parse_number does. Blanks after
  // it are skipped and one comma or line end is consumed, so "1 2", "1,2",
  // "1 , 2" and "1\r\n2" are all two items; an empty item ("1,,2") reads 0.
  float number_item(std::source_location where = std::source_location::current());

  // A number item rounded to a 16-bit count; outside 16 bits fails with 6.
  int16_t count_item(std::source_location where = std::source_location::current());

  // Everything up to the line end, commas and blanks included, at most 255
  // characters; the line end is consumed. Longer lines leave their rest for
  // the next read.
  std::string whole_line(std::source_location where = std::source_location::current());

  // Nothing left to read, not even blanks or line ends.
  bool at_end() const;

 private:
  static constexpr std::size_t kMaxItem = 255;

  void consume_line_end();
  void require_more(std::source_location where) const;

  std::string bytes_;
  std::size_t pos_ = 0;
};

}  // namespace toolkit
