#include "platform/program_guide.h"

#include <algorithm>

namespace platform {

namespace {

constexpr size_t kWidth = 78;

// "  name" padded to `column`, then the meaning; a name that reaches the
// column puts the meaning on a line of its own.
std::string table_row(std::string_view indent, std::string_view name, std::string_view meaning,
                      size_t column) {
  std::string head = std::string(indent) + std::string(name);
  const std::string rest(column, ' ');
  if (head.size() + 2 > column) return head + "\n" + wrapped(meaning, rest, rest, kWidth);
  head.resize(column, ' ');
  return wrapped(meaning, head, rest, kWidth);
}

}  // namespace

std::string heading(std::string_view where) {
  std::string text(where);
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

std::string wrapped(std::string_view text, std::string_view first, std::string_view rest,
                    size_t width) {
  std::string out;
  std::string line(first);
  bool line_has_word = false;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = std::min(text.find(' ', at), text.size());
    const std::string_view word = text.substr(at, end - at);
    at = end + 1;
    if (word.empty()) continue;
    if (line_has_word && line.size() + 1 + word.size() > width) {
      out += line + "\n";
      line = rest;
      line_has_word = false;
    }
    if (line_has_word) line += ' ';
    line += word;
    line_has_word = true;
  }
  return out + line + "\n";
}

std::vector<KeyHelp> joined(std::initializer_list<std::vector<KeyHelp>> lists) {
  std::vector<KeyHelp> rows;
  for (const auto& list : lists) rows.insert(rows.end(), list.begin(), list.end());
  return rows;
}

std::string help_text(const ProgramGuide& guide) {
  std::string text(guide.introduction);
  text += "\nKeys:\n";
  std::string_view where;
  for (size_t i = 0; i < guide.keys.size(); ++i) {
    const KeyHelp& key = guide.keys[i];
    if (i == 0 || key.where != where) text += "  " + heading(key.where) + ":\n";
    where = key.where;
    text += table_row("    ", key.keys, key.does, 18);
  }
  text += "\n";
  text += guide.files;
  text += "\nEnvironment:\n";
  for (const VariableHelp& variable : guide.environment)
    text += table_row("  ", variable.name, variable.does, 20);
  text += "\n";
  text += guide.exit_status;
  return text;
}

}  // namespace platform
