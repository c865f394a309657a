// How long a consultation and a load take as the knowledge base grows.
//
// A two-way tree of `depth` levels (two rules from each level to the next,
// one question at the bottom answered no) has 2^depth paths; the engine
// should walk it in time linear in its rules, the same time a level however
// deep the tree. The load reads a knowledge base of about 5 MB and one of
// about 50 MB. Every base is written to VARLEN.DBA in a fresh folder and
// read by the program's own load (read_knowledge_base, a block at a time),
// as the advisor's LOAD reads it; the load is timed, the writing is not.
// The rule numbers stop at 32767, so past 16,383 levels they repeat: the
// engine follows categories, not numbers, and the walk is the same.
//
//   varlenex_bench [depth ...]   (default 10 100 1000 10000 100000)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "varlenex/engine.h"
#include "varlenex/knowledge_base.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string level(int k) {
  return k == 0 ? varlenex::kRootCategory : "Level " + std::to_string(k);
}

// Two rules from each level to the next, then one rule that needs
// condition 1: every path ends at the same question.
// Rule numbers repeat past the largest one.
std::string rule_number(int n) {
  return std::to_string(n <= 32767 ? n : n % 32000 + 1);
}

std::string two_way_tree(int depth) {
  std::string text;
  for (int k = 0; k < depth; ++k) {
    for (int twin = 1; twin <= 2; ++twin) {
      text += "rule(" + rule_number(2 * k + twin) + ",\"" + level(k) + "\",\"" + level(k + 1) +
              "\",[])\r\n";
    }
  }
  text += "rule(" + rule_number(2 * depth + 1) + ",\"" + level(depth) + "\",\"Answer\",[1])\r\n";
  text += "cond(1,\"the bottom question holds\")\r\n";
  return text;
}

// Rules and conditions in turn, each line near the longest allowed, up to
// `bytes` in all.
std::string large_knowledge_base(size_t bytes) {
  std::string text;
  const std::string padding(80, 'x');
  for (int n = 1; text.size() < bytes; ++n) {
    const int16_t number = static_cast<int16_t>(n % 32000 + 1);
    text += "rule(" + std::to_string(number) + ",\"Category " + std::to_string(n % 500) +
            "\",\"Category " + std::to_string(n % 500 + 1) + "\",[1,2,3,4,5])\r\n";
    text += "cond(" + std::to_string(number) + ",\"" + padding + "\")\r\n";
  }
  return text;
}

class AnswersNo : public varlenex::Consultant {
 public:
  bool ask_question(const varlenex::History&, int16_t, int16_t, const std::string&) override {
    ++questions;
    return false;
  }
  void recommend(const std::string&) override { ++recommendations; }
  void check_point() override {}
  int questions = 0;
  int recommendations = 0;
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> depths;
  for (int i = 1; i < argc; ++i) depths.push_back(std::atoi(argv[i]));
  if (depths.empty()) depths = {10, 100, 1000, 10000, 100000};

  const bench::FreshFolder folder;
  std::printf("Consultation of a two-way tree answered no\n");
  std::printf("%8s %8s %10s %12s %14s %12s\n", "depth", "rules", "questions", "seconds",
              "us per level", "load s");
  for (const int depth : depths) {
    bench::write_file(varlenex::kKnowledgeBaseFile, two_way_tree(depth));
    varlenex::KnowledgeBase kb;
    const auto load_start = Clock::now();
    if (!varlenex::read_knowledge_base(kb)) {
      std::printf("%8d: the load failed (unexpected)\n", depth);
      return 1;
    }
    const double load = seconds_since(load_start);
    AnswersNo user;
    varlenex::Engine engine(kb, user);
    const auto start = Clock::now();
    const bool recommended = engine.descend({}, varlenex::kRootCategory);
    const double took = seconds_since(start);
    std::printf("%8d %8zu %10d %12.6f %14.3f %12.6f%s\n", depth, kb.rule_count(), user.questions,
                took, took * 1e6 / depth, load, recommended ? "  (recommended: unexpected)" : "");
  }

  std::printf("\nLoading a large knowledge base from VARLEN.DBA\n");
  std::printf("%8s %8s %12s\n", "MB", "facts", "seconds");
  for (const size_t megabytes : {size_t{5}, size_t{50}}) {
    const std::string text = large_knowledge_base(megabytes << 20);
    bench::write_file(varlenex::kKnowledgeBaseFile, text);
    varlenex::KnowledgeBase kb;
    const auto start = Clock::now();
    const bool complete = varlenex::read_knowledge_base(kb);
    const double took = seconds_since(start);
    std::printf("%8.2f %8zu %12.6f%s\n", static_cast<double>(text.size()) / (1 << 20),
                kb.rule_count() + kb.condition_count(), took,
                complete ? "" : "  (load failed: unexpected)");
  }
  return 0;
}
