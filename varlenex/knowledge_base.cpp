#include "varlenex/knowledge_base.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text_file.h"
#include "toolkit/checked_math.h"

namespace varlenex {

namespace {

constexpr int kLargestNumber = 32767;

// Why a line cannot be read; caught by parse_fact.
struct BadLine {
  std::string why;
};

enum class FieldType { kNumber, kText, kList };

struct KindTemplate {
  std::string_view name;
  std::vector<FieldType> fields;
};

const std::array<KindTemplate, 7>& kind_templates() {
  using enum FieldType;
  // make_fact picks fields by position, so the order and types here must match its indices. A
  // mismatch makes std::get throw std::bad_variant_access, which parse_fact does not catch.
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

enum class Kind { kRule, kCond, kYes, kNo, kDataFile, kFact, kTopic };

// One line's fields, in buffers kept from line to line.
struct Fields {
  Kind kind = Kind::kRule;
  int16_t number = 0;
  std::string texts[2];
  std::vector<int16_t> list;
};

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
    while (pos_ < line_.size() && line_[pos_] >= '0' && line_[pos_] <= '9') {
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
  void text(std::string& result) {
    expect('"', "a double quote");
    result.clear();
    // The run up to the closing quote or the first backslash at once.
    const char* from = line_.data() + pos_;
    const size_t left = line_.size() - pos_;
    if (const void* quote = std::memchr(from, '"', left); quote != nullptr) {
      const auto length = static_cast<size_t>(static_cast<const char*>(quote) - from);
      if (std::memchr(from, '\\', length) == nullptr) {
        result.assign(from, length);
        pos_ += length + 1;
        return;
      }
    }
    while (pos_ < line_.size()) {
      const char c = line_[pos_++];
      if (c == '"') return;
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

  void list(std::vector<int16_t>& numbers) {
    expect('[', "[");
    numbers.clear();
    if (take(']')) return;
    for (;;) {
      numbers.push_back(number());
      if (take(']')) return;
      expect(',', "a comma or ]");
    }
  }

 private:
  std::string_view line_;
  size_t pos_;
};

// Reads `line` into `fields`; throws BadLine when it cannot be read.
void read_fields(std::string_view line, Fields& fields) {
  if (line.size() > kLongestLine) throw BadLine{"line longer than 127 characters"};
  const size_t open = line.find('(');
  if (open == std::string_view::npos) throw BadLine{"no ( after the kind name"};
  const std::string_view kind = line.substr(0, open);
  const auto& templates = kind_templates();
  const auto found = std::find_if(templates.begin(), templates.end(),
                                  [kind](const KindTemplate& t) { return t.name == kind; });
  if (found == templates.end()) throw BadLine{"unknown kind \"" + std::string(kind) + "\""};
  fields.kind = static_cast<Kind>(found - templates.begin());
  FieldReader reader(line, open + 1);
  size_t texts = 0;
  for (size_t i = 0; i < found->fields.size(); ++i) {
    if (i > 0) reader.expect(',', "a comma");
    switch (found->fields[i]) {
      case FieldType::kNumber: fields.number = reader.number(); break;
      case FieldType::kText: reader.text(fields.texts[texts++]); break;
      case FieldType::kList: reader.list(fields.list); break;
    }
  }
  reader.expect(')', ")");
}

Fact make_fact(Fields& f) {
  switch (f.kind) {
    case Kind::kRule: return Rule{f.number, f.texts[0], f.texts[1], f.list};
    case Kind::kCond: return Condition{f.number, f.texts[0]};
    case Kind::kYes: return YesAnswer{f.number};
    case Kind::kNo: return NoAnswer{f.number};
    case Kind::kDataFile: return DataFile{f.texts[0]};
    case Kind::kFact: return CategoryFact{f.number, f.texts[0], f.texts[1]};
    case Kind::kTopic: break;
  }
  return Topic{f.texts[0]};
}

// Adds a line's fields to the base, the rules and conditions without a
// fact made in between.
void add_fields(Fields& f, KnowledgeBase& knowledge_base) {
  switch (f.kind) {
    case Kind::kRule: knowledge_base.add_rule(f.number, f.texts[0], f.texts[1], f.list); return;
    case Kind::kCond: knowledge_base.add_condition(f.number, f.texts[0]); return;
    default: knowledge_base.add(make_fact(f)); return;
  }
}

bool is_word_character(char c) {
  // The cast is needed because isalnum is undefined for negative char values other than EOF.
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

uint32_t hash_of(std::string_view text) {
  return static_cast<uint32_t>(std::hash<std::string_view>{}(text));
}

size_t answer_bit(int16_t number) {
  return static_cast<size_t>(static_cast<int>(number) + 32768);
}

}  // namespace

ParsedLine parse_fact(std::string_view line) {
  try {
    Fields fields;
    read_fields(line, fields);
    return {make_fact(fields), {}};
  } catch (const BadLine& bad) {
    return {std::nullopt, bad.why};
  }
}

// "not paired" gives "paired", while "nothing" is a longer word and "not" alone has no separator,
// so neither counts as negated. Only one separator is dropped: after two blanks the second stays
// in the result, and the engine looks that result up by exact text.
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
        // Each branch is compiled only for its own kind, since the structs have different members.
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

size_t KnowledgeBase::slot_of(std::string_view text, uint32_t hash) const {
  const size_t mask = name_slots_.size() - 1;
  for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const uint64_t held = name_slots_[slot];
    if (held == kEmptySlot) return slot;
    if (static_cast<uint32_t>(held >> 32) == hash && names_[static_cast<uint32_t>(held)].text == text)
      return slot;
  }
}

uint32_t KnowledgeBase::name_of(std::string_view text) {
  const uint32_t hash = hash_of(text);
  if (!name_slots_.empty()) {
    if (const uint64_t found = name_slots_[slot_of(text, hash)]; found != kEmptySlot)
      return static_cast<uint32_t>(found);
  }
  const std::string_view kept = keep_text(text);
  const auto index = static_cast<uint32_t>(names_.size());
  names_.push_back(Name{kept, hash});
  if (4 * names_.size() > 3 * name_slots_.size()) {
    // Twice the slots, every name in its place again.
    name_slots_.assign(std::max<size_t>(1024, 2 * name_slots_.size()), kEmptySlot);
    for (uint32_t name = 0; name < names_.size(); ++name) {
      const Name& n = names_[name];
      name_slots_[slot_of(n.text, n.hash)] = (uint64_t{n.hash} << 32) | name;
    }
  } else {
    name_slots_[slot_of(text, hash)] = (uint64_t{hash} << 32) | index;
  }
  return index;
}

std::string_view KnowledgeBase::keep_text(std::string_view text) {
  constexpr size_t kTextBlock = size_t{1} << 16;
  char* kept = nullptr;
  if (text.empty()) {
    // Nothing to keep.
  } else if (text.size() > kTextBlock / 4) {
    // A long text (added, never read from a line) gets a block of its own.
    text_.blocks.push_back(std::make_shared_for_overwrite<char[]>(text.size()));
    text_.left = 0;
    kept = text_.blocks.back().get();
  } else {
    if (text_.left < text.size()) {
      text_.blocks.push_back(std::make_shared_for_overwrite<char[]>(kTextBlock));
      text_.left = kTextBlock;
    }
    kept = text_.blocks.back().get() + (kTextBlock - text_.left);
    text_.left -= text.size();
  }
  std::copy(text.begin(), text.end(), kept);
  return std::string_view(kept, text.size());
}

const KnowledgeBase::Name* KnowledgeBase::find_name(std::string_view text) const {
  if (name_slots_.empty()) return nullptr;
  const uint64_t found = name_slots_[slot_of(text, hash_of(text))];
  return found == kEmptySlot ? nullptr : &names_[static_cast<uint32_t>(found)];
}

void KnowledgeBase::add_rule(int16_t number, std::string_view category,
                             std::string_view subcategory, const std::vector<int16_t>& conditions) {
  const auto index = static_cast<uint32_t>(rules_.size());
  RuleEntry entry{number, static_cast<uint16_t>(conditions.size()), name_of(category),
                  name_of(subcategory), static_cast<uint32_t>(rule_conditions_.size())};
  for (const int16_t condition : conditions) rule_conditions_.push_back(condition);
  Name& name = names_[entry.category];
  if (name.last_rule == kNone) {
    name.first_rule = index;
  } else {
    rules_[name.last_rule].next_in_category = index;
  }
  name.last_rule = index;
  rules_.push_back(entry);
  if (first_rule_by_number_.empty()) first_rule_by_number_.assign(65536, kNone);
  uint32_t& first = first_rule_by_number_[answer_bit(number)];
  if (first == kNone) first = index;
}

void KnowledgeBase::add_condition(int16_t number, std::string_view text) {
  const auto index = static_cast<uint32_t>(conditions_.size());
  conditions_.push_back(ConditionEntry{number, keep_text(text)});
  text_slots_.clear();  // the texts' table is made again when next asked for
  if (conditions_by_number_.empty()) conditions_by_number_.assign(65536, Chain{});
  Chain& by_number = conditions_by_number_[answer_bit(number)];
  if (by_number.last == kNone) {
    by_number.first = index;
  } else {
    conditions_[by_number.last].next_with_number = index;
  }
  by_number.last = index;
}

void KnowledgeBase::index_condition_texts() const {
  size_t slots = 1024;
  while (3 * slots < 4 * conditions_.size()) slots *= 2;
  text_slots_.assign(slots, kEmptySlot);
  next_with_text_.assign(conditions_.size(), kNone);
  // From the last to the first, each put in front: every chain in file order.
  for (size_t i = conditions_.size(); i-- > 0;) {
    const std::string_view text = conditions_[i].text;
    const uint32_t hash = hash_of(text);
    uint64_t& slot = text_slots_[condition_slot_of(text, hash)];
    if (slot != kEmptySlot) next_with_text_[i] = static_cast<uint32_t>(slot);
    slot = (uint64_t{hash} << 32) | i;
  }
}

size_t KnowledgeBase::condition_slot_of(std::string_view text, uint32_t hash) const {
  const size_t mask = text_slots_.size() - 1;
  for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const uint64_t held = text_slots_[slot];
    if (held == kEmptySlot) return slot;
    if (static_cast<uint32_t>(held >> 32) == hash &&
        conditions_[static_cast<uint32_t>(held)].text == text)
      return slot;
  }
}

Rule KnowledgeBase::rule_at(uint32_t index) const {
  const RuleEntry& entry = rules_[index];
  Rule rule{entry.number, std::string(names_[entry.category].text),
            std::string(names_[entry.subcategory].text), {}};
  rule.conditions.reserve(entry.condition_count);
  for (uint32_t k = 0; k < entry.condition_count; ++k)
    rule.conditions.push_back(rule_conditions_[entry.conditions_at + k]);
  return rule;
}

std::vector<Rule> KnowledgeBase::rules() const {
  std::vector<Rule> all;
  all.reserve(rules_.size());
  for (uint32_t i = 0; i < rules_.size(); ++i) all.push_back(rule_at(i));
  return all;
}

std::vector<Condition> KnowledgeBase::conditions() const {
  std::vector<Condition> all;
  all.reserve(conditions_.size());
  for (size_t i = 0; i < conditions_.size(); ++i)
    all.push_back(Condition{conditions_[i].number, std::string(conditions_[i].text)});
  return all;
}

void KnowledgeBase::add(Fact fact) {
  std::visit(
      [this](auto&& f) {
        using T = std::decay_t<decltype(f)>;
        if constexpr (std::is_same_v<T, Rule>) {
          add_rule(f.number, f.category, f.subcategory, f.conditions);
        } else if constexpr (std::is_same_v<T, Condition>) {
          add_condition(f.number, f.text);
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
  const Name* name = find_name(category);
  if (name == nullptr) return found;
  for (uint32_t i = name->first_rule; i != kNone; i = rules_[i].next_in_category)
    found.push_back(rule_at(i));
  return found;
}

std::optional<Rule> KnowledgeBase::first_rule(int16_t number) const {
  if (first_rule_by_number_.empty() || first_rule_by_number_[answer_bit(number)] == kNone)
    return std::nullopt;
  return rule_at(first_rule_by_number_[answer_bit(number)]);
}

std::vector<std::string> KnowledgeBase::condition_texts(int16_t number) const {
  std::vector<std::string> texts;
  if (conditions_by_number_.empty()) return texts;
  const Chain& chain = conditions_by_number_[answer_bit(number)];
  for (uint32_t i = chain.first; i != kNone; i = conditions_[i].next_with_number)
    texts.emplace_back(conditions_[i].text);
  return texts;
}

std::vector<int16_t> KnowledgeBase::conditions_with_text(std::string_view text) const {
  std::vector<int16_t> numbers;
  if (conditions_.size() == 0) return numbers;
  if (text_slots_.empty()) index_condition_texts();
  const uint64_t first = text_slots_[condition_slot_of(text, hash_of(text))];
  if (first == kEmptySlot) return numbers;
  for (uint32_t i = static_cast<uint32_t>(first); i != kNone; i = next_with_text_[i])
    numbers.push_back(conditions_[i].number);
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

namespace {

// Adds the facts of one line after another; the outcome once the lines end.
class Loader {
 public:
  explicit Loader(KnowledgeBase& knowledge_base) : knowledge_base_(knowledge_base) {}

  // False at a line that cannot be read.
  bool line(std::string_view line) {
    ++lines_;
    try {
      read_fields(line, fields_);
    } catch (const BadLine& bad) {
      outcome_ = {false, lines_, bad.why};
      return false;
    }
    add_fields(fields_, knowledge_base_);
    return true;
  }

  LoadOutcome outcome() const {
    if (!outcome_.error.empty()) return outcome_;
    if (lines_ == 0) return {false, 0, "empty file"};
    return {true, 0, {}};
  }

 private:
  KnowledgeBase& knowledge_base_;
  Fields fields_;
  int lines_ = 0;
  LoadOutcome outcome_;
};

}  // namespace

LoadOutcome add_facts(std::string_view file_text, KnowledgeBase& knowledge_base) {
  Loader loader(knowledge_base);
  size_t start = 0;
  while (start < file_text.size()) {
    size_t end = start;
    while (end < file_text.size() && file_text[end] != '\r' && file_text[end] != '\n') ++end;
    if (!loader.line(file_text.substr(start, end - start))) break;
    if (end == file_text.size()) break;
    const bool cr_lf =
        file_text[end] == '\r' && end + 1 < file_text.size() && file_text[end + 1] == '\n';
    start = end + (cr_lf ? 2 : 1);
  }
  return loader.outcome();
}

bool read_knowledge_base(KnowledgeBase& knowledge_base) {
  knowledge_base.clear();
  Loader loader(knowledge_base);
  try {
    platform::for_each_line(kKnowledgeBaseFile,
                            [&](std::string_view line) { return loader.line(line); });
  } catch (const platform::Failure&) {
    knowledge_base.clear();
    return false;
  }
  return loader.outcome().complete;
}

}  // namespace varlenex
