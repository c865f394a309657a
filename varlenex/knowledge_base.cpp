#include "varlenex/knowledge_base.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/failure.h"
#include "platform/files.h"
#include "toolkit/checked_math.h"

namespace varlenex {

namespace {

constexpr int kLargestNumber = 32767;

// Why a line cannot be read; caught by parse_fact.
struct BadLine {
  std::string why;
};

enum class FieldType { kNumber, kText, kList };
using FieldValue = std::variant<int16_t, std::string, std::vector<int16_t>>;

struct KindTemplate {
  std::string_view name;
  std::vector<FieldType> fields;
};

const std::array<KindTemplate, 7>& kind_templates() {
  using enum FieldType;
  static const std::array<KindTemplate, 7> kTemplates{{
      {"rule", {kNumber, kText, kText, kList}},
      {"cond", {kNumber, kText}},
      {"yes", {kNumber}},
      {"no", {kNumber}},
      {"data_file", {kText}},
      {"fact", {kNumber, kText, kText}},
      {"topic", {kText}},
  }};
  return kTemplates;
}

class FieldReader {
 public:
  explicit FieldReader(std::string_view line, size_t start) : line_(line), pos_(start) {}

  bool take(char c) {
    if (pos_ < line_.size() && line_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }

  void expect(char c, const char* what) {
    if (!take(c))
      throw BadLine{std::string("expected ") + what + " at column " + std::to_string(pos_ + 1)};
  }

  // Blanks may stand in front of a number, and only there. The file's
  // numbers stop at 32767 on both sides, one short of the 16-bit range.
  int16_t number() {
    while (take(' ')) {
    }
    const bool negative = take('-');
    int value = 0;
    size_t digits = 0;
    while (pos_ < line_.size() && std::isdigit(static_cast<unsigned char>(line_[pos_]))) {
      value = value * 10 + (line_[pos_] - '0');
      if (value > kLargestNumber) throw BadLine{"number outside -32767 to 32767"};
      ++pos_;
      ++digits;
    }
    if (digits == 0) throw BadLine{"malformed number at column " + std::to_string(pos_ + 1)};
    return toolkit::to_int16(negative ? -value : value);
  }

  // The opening quote comes at once; \n, \\ and \" are the escapes, and a
  // backslash before anything else is itself.
  std::string text() {
    expect('"', "a double quote");
    std::string result;
    while (pos_ < line_.size()) {
      const char c = line_[pos_++];
      if (c == '"') return result;
      if (c == '\\' && pos_ < line_.size()) {
        const char next = line_[pos_];
        if (next == 'n' || next == '\\' || next == '"') {
          result += next == 'n' ? '\n' : next;
          ++pos_;
          continue;
        }
      }
      result += c;
    }
    throw BadLine{"text without its closing quote"};
  }

  std::vector<int16_t> list() {
    expect('[', "[");
    std::vector<int16_t> numbers;
    if (take(']')) return numbers;
    for (;;) {
      numbers.push_back(number());
      if (take(']')) return numbers;
      expect(',', "a comma or ]");
    }
  }

  FieldValue field(FieldType type) {
    switch (type) {
      case FieldType::kNumber: return number();
      case FieldType::kText: return text();
      case FieldType::kList: return list();
    }
    return {};
  }

 private:
  std::string_view line_;
  size_t pos_;
};

Fact make_fact(std::string_view kind, std::vector<FieldValue>& f) {
  auto num = [&f](size_t i) { return std::get<int16_t>(f[i]); };
  auto txt = [&f](size_t i) { return std::move(std::get<std::string>(f[i])); };
  if (kind == "rule")
    return Rule{num(0), txt(1), txt(2), std::move(std::get<std::vector<int16_t>>(f[3]))};
  if (kind == "cond") return Condition{num(0), txt(1)};
  if (kind == "yes") return YesAnswer{num(0)};
  if (kind == "no") return NoAnswer{num(0)};
  if (kind == "data_file") return DataFile{txt(0)};
  if (kind == "fact") return CategoryFact{num(0), txt(1), txt(2)};
  return Topic{txt(0)};
}

bool is_word_character(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

size_t answer_bit(int16_t number) {
  return static_cast<size_t>(static_cast<int>(number) + 32768);
}

}  // namespace

ParsedLine parse_fact(std::string_view line) {
  try {
    if (line.size() > kLongestLine) throw BadLine{"line longer than 127 characters"};
    const size_t open = line.find('(');
    if (open == std::string_view::npos) throw BadLine{"no ( after the kind name"};
    const std::string_view kind = line.substr(0, open);
    const auto& templates = kind_templates();
    const auto found = std::find_if(templates.begin(), templates.end(),
                                    [kind](const KindTemplate& t) { return t.name == kind; });
    if (found == templates.end()) throw BadLine{"unknown kind \"" + std::string(kind) + "\""};
    FieldReader reader(line, open + 1);
    std::vector<FieldValue> values;
    for (size_t i = 0; i < found->fields.size(); ++i) {
      if (i > 0) reader.expect(',', "a comma");
      values.push_back(reader.field(found->fields[i]));
    }
    reader.expect(')', ")");
    return {make_fact(kind, values), {}};
  } catch (const BadLine& bad) {
    return {std::nullopt, bad.why};
  }
}

std::optional<std::string_view> negated_text(std::string_view text) {
  size_t start = 0;
  while (start < text.size() && (text[start] == ' ' || text[start] == '\t' || text[start] == '\n'))
    ++start;
  size_t end = start;
  while (end < text.size() && is_word_character(text[end])) ++end;
  if (text.substr(start, end - start) != "not" || end >= text.size()) return std::nullopt;
  return text.substr(end + 1);
}

std::ostream& operator<<(std::ostream& out, const Fact& fact) {
  auto list = [&out](const std::vector<int16_t>& numbers) {
    out << '[';
    for (size_t i = 0; i < numbers.size(); ++i) out << (i ? "," : "") << numbers[i];
    out << ']';
  };
  std::visit(
      [&](const auto& f) {
        using T = std::decay_t<decltype(f)>;
        if constexpr (std::is_same_v<T, Rule>) {
          out << "rule(" << f.number << ",\"" << f.category << "\",\"" << f.subcategory << "\",";
          list(f.conditions);
          out << ')';
        } else if constexpr (std::is_same_v<T, Condition>) {
          out << "cond(" << f.number << ",\"" << f.text << "\")";
        } else if constexpr (std::is_same_v<T, YesAnswer>) {
          out << "yes(" << f.number << ')';
        } else if constexpr (std::is_same_v<T, NoAnswer>) {
          out << "no(" << f.number << ')';
        } else if constexpr (std::is_same_v<T, DataFile>) {
          out << "data_file(\"" << f.text << "\")";
        } else if constexpr (std::is_same_v<T, CategoryFact>) {
          out << "fact(" << f.number << ",\"" << f.category << "\",\"" << f.other_category << "\")";
        } else {
          out << "topic(\"" << f.text << "\")";
        }
      },
      fact);
  return out;
}

void KnowledgeBase::clear() {
  *this = KnowledgeBase{};
}

void KnowledgeBase::add(Fact fact) {
  std::visit(
      [this](auto&& f) {
        using T = std::decay_t<decltype(f)>;
        if constexpr (std::is_same_v<T, Rule>) {
          rules_by_category_[f.category].push_back(rules_.size());
          rules_.push_back(std::move(f));
        } else if constexpr (std::is_same_v<T, Condition>) {
          conditions_by_number_[f.number].push_back(conditions_.size());
          conditions_by_text_[f.text].push_back(conditions_.size());
          conditions_.push_back(std::move(f));
        } else if constexpr (std::is_same_v<T, YesAnswer>) {
          answered_yes_.set(answer_bit(f.number));
          yes_.push_back(f);
        } else if constexpr (std::is_same_v<T, NoAnswer>) {
          answered_no_.set(answer_bit(f.number));
          no_.push_back(f);
        } else if constexpr (std::is_same_v<T, DataFile>)
          data_files_.push_back(std::move(f));
        else if constexpr (std::is_same_v<T, CategoryFact>)
          category_facts_.push_back(std::move(f));
        else
          topics_.push_back(std::move(f));
      },
      std::move(fact));
}

std::vector<Rule> KnowledgeBase::rules_of(std::string_view category) const {
  std::vector<Rule> found;
  const auto indexed = rules_by_category_.find(std::string(category));
  if (indexed == rules_by_category_.end()) return found;
  for (const size_t position : indexed->second) found.push_back(rules_[position]);
  return found;
}

std::optional<Rule> KnowledgeBase::first_rule(int16_t number) const {
  for (const auto& rule : rules_) {
    if (rule.number == number) return rule;
  }
  return std::nullopt;
}

std::vector<std::string> KnowledgeBase::condition_texts(int16_t number) const {
  std::vector<std::string> texts;
  const auto indexed = conditions_by_number_.find(number);
  if (indexed == conditions_by_number_.end()) return texts;
  for (const size_t position : indexed->second) texts.push_back(conditions_[position].text);
  return texts;
}

std::vector<int16_t> KnowledgeBase::conditions_with_text(std::string_view text) const {
  std::vector<int16_t> numbers;
  const auto indexed = conditions_by_text_.find(std::string(text));
  if (indexed == conditions_by_text_.end()) return numbers;
  for (const size_t position : indexed->second) numbers.push_back(conditions_[position].number);
  return numbers;
}

bool KnowledgeBase::has_yes(int16_t number) const {
  return answered_yes_.test(answer_bit(number));
}
bool KnowledgeBase::has_no(int16_t number) const {
  return answered_no_.test(answer_bit(number));
}

void KnowledgeBase::clear_answers() {
  yes_.clear();
  no_.clear();
  answered_yes_.reset();
  answered_no_.reset();
}

LoadOutcome add_facts(std::string_view file_text, KnowledgeBase& knowledge_base) {
  const auto lines = platform::split_lines(file_text);
  for (size_t i = 0; i < lines.size(); ++i) {
    ParsedLine parsed = parse_fact(lines[i]);
    if (!parsed.fact) return {false, static_cast<int>(i + 1), parsed.error};
    knowledge_base.add(std::move(*parsed.fact));
  }
  if (lines.empty()) return {false, 0, "empty file"};
  return {true, 0, {}};
}

bool read_knowledge_base(KnowledgeBase& knowledge_base) {
  knowledge_base.clear();
  std::string text;
  try {
    text = platform::read_text_file(kKnowledgeBaseFile);
  } catch (const platform::Failure&) {
    return false;
  }
  return add_facts(text, knowledge_base).complete;
}

}  // namespace varlenex
