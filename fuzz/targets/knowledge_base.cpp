#include "varlenex/knowledge_base.h"

#include <algorithm>
#include <map>
#include <utility>

#include "fuzz/fuzz_input.h"
#include "fuzz/targets.h"
#include "varlenex/advisor.h"
#include "varlenex/engine.h"
#include "varlenex/windows.h"

namespace fuzz {
namespace {

// Answers from the bits of `answers` (no once they run out) and checks that
// a condition's text is put to the user no more often than the knowledge
// base holds it (a line given twice is asked twice).
class BitConsultant : public varlenex::Consultant {
 public:
  BitConsultant(std::string_view answers, const varlenex::KnowledgeBase& kb)
      : answers_(answers), kb_(kb) {}
  bool ask_question(const varlenex::History&, int16_t, int16_t condition,
                    const std::string& text) override {
    const std::vector<std::string> texts = kb_.condition_texts(condition);
    if (++asked_[{condition, text}] > std::count(texts.begin(), texts.end(), text))
      broken("a condition was asked again");
    const size_t bit = questions_++;
    if (bit / 8 >= answers_.size()) return false;
    return (static_cast<uint8_t>(answers_[bit / 8]) >> (bit % 8)) & 1;
  }
  void recommend(const std::string&) override { ++recommendations; }
  void check_point() override {}
  int recommendations = 0;

 private:
  std::string_view answers_;
  const varlenex::KnowledgeBase& kb_;
  std::map<std::pair<int16_t, std::string>, int> asked_;
  size_t questions_ = 0;
};

}  // namespace

// Input: VARLEN.DBA, the answers of the engine's consultation as bits, and
// the keys of an advisor run on the same file.
int knowledge_base(const uint8_t* data, size_t size) {
  const std::vector<std::string> parts = split_parts(data, size, 3);

  varlenex::KnowledgeBase kb;
  const varlenex::LoadOutcome outcome = varlenex::add_facts(parts[0], kb);
  if (outcome.complete && (outcome.bad_line != 0 || parts[0].empty()))
    broken("a load with a bad line called complete");
  BitConsultant consultant(parts[1], kb);
  varlenex::Engine engine(kb, consultant);
  try {
    const bool found = engine.descend({}, varlenex::kRootCategory);
    if (found != (consultant.recommendations > 0)) broken("success without a recommendation");
  } catch (const varlenex::FatalError&) {
  }

  fresh_scratch_folder();
  write_file(varlenex::kKnowledgeBaseFile, parts[0]);
  platform::Headless machine;
  machine.console.push(keys_from_bytes(parts[2]));
  try {
    varlenex::run(machine.platform);
  } catch (const platform::ScriptExhausted&) {
  }
  return 0;
}

}  // namespace fuzz
