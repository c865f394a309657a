#include "batch/advise.h"

#include <optional>
#include <string>

#include "platform/failure_text.h"
#include "platform/files.h"
#include "platform/package.h"
#include "varlenex/consultation.h"
#include "varlenex/engine.h"
#include "varlenex/explanation.h"
#include "varlenex/fatal_error.h"
#include "varlenex/knowledge_base.h"

namespace batch {

namespace {

// Past the last answer.
struct NoAnswer {};

// Answers the questions in the order they come, writing each with its
// answer as the consultation window shows it.
class ScriptedConsultant : public varlenex::Consultant {
 public:
  ScriptedConsultant(const varlenex::KnowledgeBase& knowledge_base,
                     const std::vector<std::string>& answers, std::string& text)
      : knowledge_base_(knowledge_base), answers_(answers), text_(text) {}

  bool ask_question(const varlenex::History& history, int16_t rule, int16_t /*condition*/,
                    const std::string& question) override {
    why_ = varlenex::why_text(knowledge_base_, rule, history);
    text_ += "Is it true that " + question + "? ";
    if (next_ == answers_.size()) {
      text_ += "\n";
      throw NoAnswer{};
    }
    const bool yes = answers_[next_++] == "yes";
    text_ += yes ? "yes\n" : "no\n";
    return yes;
  }
  void recommend(const std::string& category) override {
    text_ += "\nI think you may want to run: " + category + "\n";
  }
  void check_point() override {}

  size_t answers_taken() const { return next_; }
  // Why the last question was asked, as the WHY window shows it.
  const std::optional<std::string>& why() const { return why_; }

 private:
  const varlenex::KnowledgeBase& knowledge_base_;
  const std::vector<std::string>& answers_;
  std::string& text_;
  size_t next_ = 0;
  std::optional<std::string> why_;
};

std::string explanation(const std::optional<std::string>& why) {
  if (!why) return "";
  std::string text = "\nWhy the last question was asked:\n" + *why;
  if (text.back() != '\n') text += "\n";
  return text;
}

}  // namespace

Outcome advise(const Options& options) {
  std::string kb_path = options.kb;
  if (!kb_path.empty() && kb_path[0] != '/') kb_path = platform::current_directory() + "/" + kb_path;
  if (kb_path.empty()) {
    std::string before = platform::current_directory();
    if (!options.folder.empty()) platform::enter_directory(options.folder);
    const auto found = platform::find_package_file(varlenex::kKnowledgeBaseFile);
    if (found) kb_path = (*found)[0] == '/' ? *found : platform::current_directory() + "/" + *found;
    platform::enter_directory(before);
    if (!found)
      return {1, "",
              "varlen batch: no knowledge base " + varlenex::kKnowledgeBaseFile +
                  " here or in the package; --kb names one\n"};
  }
  std::string file;
  try {
    file = platform::read_text_file_at(kb_path);
  } catch (const platform::Failure& failure) {
    return {1, "",
            "varlen batch: cannot read " + kb_path + ": " +
                platform::failure_words(failure.code()) + "\n"};
  }
  varlenex::KnowledgeBase knowledge_base;
  const varlenex::LoadOutcome loaded = varlenex::add_facts(file, knowledge_base);
  if (!loaded.complete) {
    return {1, "",
            "varlen batch: " + kb_path +
                (loaded.bad_line > 0 ? ": line " + std::to_string(loaded.bad_line) + ": " +
                                           loaded.error
                                     : std::string(": no facts")) +
                "\n"};
  }

  Outcome outcome;
  ScriptedConsultant consultant(knowledge_base, options.answers, outcome.output);
  varlenex::Engine engine(knowledge_base, consultant);
  try {
    if (!engine.descend({}, varlenex::kRootCategory))
      outcome.output += "\n" + varlenex::kSorryText + "\n";
  } catch (const NoAnswer&) {
    outcome.status = 3;
    outcome.error = "varlen batch: no answer for this question (" +
                    std::to_string(options.answers.size()) + " given)\n";
    return outcome;
  } catch (const varlenex::FatalError& fatal) {
    outcome.status = 1;
    outcome.error =
        "varlen batch: FATAL ERROR " + std::to_string(fatal.number) + ": " + fatal.text + "\n";
    return outcome;
  }
  outcome.output += explanation(consultant.why());
  if (consultant.answers_taken() < options.answers.size()) {
    outcome.status = 1;
    outcome.error = "varlen batch: the consultation ended after " +
                    std::to_string(consultant.answers_taken()) + " of the " +
                    std::to_string(options.answers.size()) + " answers given\n";
  }
  return outcome;
}

}  // namespace batch
