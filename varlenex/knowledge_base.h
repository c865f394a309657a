#pragma once
// The advisor's knowledge base: facts of seven kinds read from VARLEN.DBA,
// one per line, kept per kind in the order they were added. File order is
// the order in which a consultation tries rules and finds conditions.
#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace varlenex {

// Every consultation starts at this category.
inline const std::string kRootCategory = "Varlen-Stat (c)";
inline const std::string kKnowledgeBaseFile = "VARLEN.DBA";

// A case of `category` is of `subcategory` when every listed condition holds.
struct Rule {
  int16_t number = 0;
  std::string category;
  std::string subcategory;
  std::vector<int16_t> conditions;  // in the order they are tested
  bool operator==(const Rule&) const = default;
};

// A condition and the question text put to the user.
struct Condition {
  int16_t number = 0;
  std::string text;
  bool operator==(const Condition&) const = default;
};

struct YesAnswer {
  int16_t number = 0;
  bool operator==(const YesAnswer&) const = default;
};
struct NoAnswer {
  int16_t number = 0;
  bool operator==(const NoAnswer&) const = default;
};

// The three kinds below are accepted and kept, but the advisor does not use
// them.
struct DataFile {
  std::string text;
  bool operator==(const DataFile&) const = default;
};
struct CategoryFact {
  int16_t number = 0;
  std::string category;
  std::string other_category;
  bool operator==(const CategoryFact&) const = default;
};
struct Topic {
  std::string text;
  bool operator==(const Topic&) const = default;
};

using Fact = std::variant<Rule, Condition, YesAnswer, NoAnswer, DataFile, CategoryFact, Topic>;
std::ostream& operator<<(std::ostream& out, const Fact& fact);

// One line of VARLEN.DBA read as a fact, or why it cannot be read.
struct ParsedLine {
  std::optional<Fact> fact;
  std::string error;
};
constexpr size_t kLongestLine = 127;
ParsedLine parse_fact(std::string_view line);

// The rest of a negated condition text: the text's first word is exactly
// "not" and one separating character follows it. Empty for any other text.
std::optional<std::string_view> negated_text(std::string_view text);

class KnowledgeBase {
 public:
  void clear();
  void add(Fact fact);

  // Copies, so that a reload during a consultation leaves them valid.
  std::vector<Rule> rules_of(std::string_view category) const;
  std::optional<Rule> first_rule(int16_t number) const;
  std::vector<std::string> condition_texts(int16_t number) const;
  std::vector<int16_t> conditions_with_text(std::string_view text) const;

  bool has_yes(int16_t number) const;
  bool has_no(int16_t number) const;
  void add_yes(int16_t number) { add(YesAnswer{number}); }
  void add_no(int16_t number) { add(NoAnswer{number}); }
  void clear_answers();

  // The facts of each kind in file order, made from what is kept.
  std::vector<Rule> rules() const;
  std::vector<Condition> conditions() const;
  size_t rule_count() const { return rules_.size(); }
  size_t condition_count() const { return conditions_.size(); }
  const std::vector<YesAnswer>& yes_answers() const { return yes_; }
  const std::vector<NoAnswer>& no_answers() const { return no_; }

  // A rule or a condition given field by field, as the load reads it.
  void add_rule(int16_t number, std::string_view category, std::string_view subcategory,
                const std::vector<int16_t>& conditions);
  void add_condition(int16_t number, std::string_view text);

 private:
  static constexpr uint32_t kNone = UINT32_MAX;
  // Each category once, its text in blocks that never move, with the rules
  // of the category chained in file order.
  struct Name {
    std::string_view text;
    uint32_t hash = 0;
    uint32_t first_rule = kNone, last_rule = kNone;
  };
  struct RuleEntry {
    int16_t number;
    uint16_t condition_count;
    uint32_t category, subcategory;  // names
    uint32_t conditions_at;          // in rule_conditions_
    uint32_t next_in_category = kNone;
  };
  struct ConditionEntry {
    int16_t number;
    std::string_view text;  // in the text blocks
    uint32_t next_with_number = kNone;
  };
  struct Chain {
    uint32_t first = kNone, last = kNone;
  };
  // A table that grows a block at a time and never moves what it holds.
  template <class T>
  class Blocks {
   public:
    void push_back(const T& value) {
      if (blocks_.empty() || blocks_.back().size() == kBlock) blocks_.emplace_back().reserve(kBlock);
      blocks_.back().push_back(value);
      ++size_;
    }
    T& operator[](size_t i) { return blocks_[i / kBlock][i % kBlock]; }
    const T& operator[](size_t i) const { return blocks_[i / kBlock][i % kBlock]; }
    T& back() { return blocks_.back().back(); }
    size_t size() const { return size_; }

   private:
    static constexpr size_t kBlock = 4096;
    std::vector<std::vector<T>> blocks_;
    size_t size_ = 0;
  };
  // `text` copied into the text blocks.
  std::string_view keep_text(std::string_view text);
  uint32_t name_of(std::string_view text);
  // The conditions by text, made when first asked for (a load never needs
  // it): the slot of `text` in text_slots_.
  void index_condition_texts() const;
  size_t condition_slot_of(std::string_view text, uint32_t hash) const;
  // The slot of `text` in name_slots_: its name, or the empty slot it goes in.
  size_t slot_of(std::string_view text, uint32_t hash) const;
  const Name* find_name(std::string_view text) const;
  Rule rule_at(uint32_t index) const;

  // The blocks the names' texts are in. A copy of the base shares the
  // blocks written so far and writes new texts to blocks of its own.
  struct TextBlocks {
    TextBlocks() = default;
    TextBlocks(const TextBlocks& other) : blocks(other.blocks) {}
    TextBlocks& operator=(const TextBlocks& other) {
      blocks = other.blocks;
      left = 0;
      return *this;
    }
    std::vector<std::shared_ptr<char[]>> blocks;
    size_t left = 0;  // free at the end of the last block
  };
  TextBlocks text_;
  Blocks<Name> names_;
  // The names by their texts' hash, open addressing, never more than three
  // quarters full: empty, or a text's hash (high half) and its name.
  static constexpr uint64_t kEmptySlot = UINT64_MAX;
  std::vector<uint64_t> name_slots_;
  Blocks<RuleEntry> rules_;
  Blocks<int16_t> rule_conditions_;
  Blocks<ConditionEntry> conditions_;
  // Empty, or a hash (high half) and the first condition of that text;
  // the next condition of the same text.
  mutable std::vector<uint64_t> text_slots_;
  mutable std::vector<uint32_t> next_with_text_;
  std::vector<YesAnswer> yes_;
  std::vector<NoAnswer> no_;
  // Kept as the file has them; nothing reads them.
  std::vector<DataFile> data_files_;
  std::vector<CategoryFact> category_facts_;
  std::vector<Topic> topics_;
  // The first rule of each number, the conditions of each number, and the
  // numbers answered, so that a lookup costs the same however large the
  // base grows.
  // By number + 32768; empty until the first rule or condition.
  std::vector<uint32_t> first_rule_by_number_;
  std::vector<Chain> conditions_by_number_;
  std::bitset<65536> answered_yes_, answered_no_;  // by number + 32768
};

// Adds the facts of a whole file's text to `knowledge_base`, line by line,
// stopping at the first line that cannot be read. Complete when the end was
// reached after at least one fact; an empty text is not complete.
struct LoadOutcome {
  bool complete = false;
  int bad_line = 0;  // 1-based; 0 when no line failed
  std::string error;
};
LoadOutcome add_facts(std::string_view file_text, KnowledgeBase& knowledge_base);

// Empties `knowledge_base` and reads VARLEN.DBA into it, a block at a time
// (the file is never held whole). True when the whole file was read; a
// file that cannot be opened, is empty or holds a line that cannot be read
// gives false, keeping the facts before that line; a file that fails while
// it is read leaves the base empty.
bool read_knowledge_base(KnowledgeBase& knowledge_base);

}  // namespace varlenex
