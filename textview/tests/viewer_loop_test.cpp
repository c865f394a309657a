// The viewers' key tables and their one loop, over a frame that draws
// nothing and answers its prompts from the case.
#include "textview/viewer_loop.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "testing/table_cases.h"

namespace textview {
namespace {

using platform::Key;

Key key(std::string_view name) {
  return *platform::key_from_name(name);
}

std::string numbered_lines(int n) {
  std::string text;
  for (int i = 1; i <= n; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

// Keys from the case; each prompt takes the next answer; what the loop
// asked of the frame is kept in order.
class ScriptedFrame : public ViewerFrame {
 public:
  ScriptedFrame(std::vector<std::string> keys, std::deque<std::optional<std::string>> answers)
      : answers_(std::move(answers)) {
    for (const auto& name : keys) keys_.push_back(key(name));
  }

  void draw(TextView& view) override { view.set_size(10, 40); }
  Key next_key() override {
    if (keys_.empty()) throw std::runtime_error("the loop went on after the last key");
    const Key next = keys_.front();
    keys_.pop_front();
    return next;
  }
  std::optional<std::string> ask(std::string_view prompt, const std::string& start, Key ends,
                                 bool digits_only) override {
    calls.push_back(std::string(prompt) + "[" + start + "]" + (digits_only ? " digits" : "") +
                    " ends " + platform::key_name(ends));
    auto answer = answers_.front();
    answers_.pop_front();
    return answer;
  }
  void not_found(const std::string& text) override { calls.push_back("not found " + text); }
  void help() override { calls.push_back("help"); }
  void resize(TextView&) override { calls.push_back("resize"); }

  std::vector<std::string> calls;
  bool all_keys_taken() const { return keys_.empty(); }

 private:
  std::deque<Key> keys_;
  std::deque<std::optional<std::string>> answers_;
};

TEST(ViewerLoop, EachTableRunsItsKeysOverTheView) {
  struct Case {
    const char* what;
    bool full_screen;
    std::vector<std::string> keys;  // the last one leaves
    std::deque<std::optional<std::string>> answers;
    std::vector<std::string> calls;
    int line, column;
  };
  const Case cases[] = {
      {"Esc leaves", false, {"Esc"}, {}, {}, 0, 0},
      {"F10 leaves", true, {"F10"}, {}, {}, 0, 0},
      {"q leaves the full screen", true, {"Down", "q"}, {}, {}, 1, 0},
      {"q is no key of the document window", false, {"q", "Down", "Esc"}, {}, {}, 1, 0},
      {"the moves", false, {"Down", "Down", "PgDn", "Up", "End", "Left", "Esc"}, {}, {}, 11, 6},
      {"G and Ctrl-End to the end", true, {"G", "Esc"}, {}, {}, 29, 0},
      {"Ctrl-End", true, {"CtrlEnd", "Esc"}, {}, {}, 29, 0},
      {"g and Ctrl-Home to the start", true, {"G", "g", "Esc"}, {}, {}, 0, 0},
      {"Ctrl-Home", true, {"PgDn", "Right", "CtrlHome", "Esc"}, {}, {}, 0, 0},
      {"g is no key of the document window", false, {"G", "Esc"}, {}, {}, 0, 0},
      {"F2 goes to a line",
       false,
       {"F2", "Esc"},
       {"12"},
       {"F2: Go to line: [] digits ends F2"},
       11,
       0},
      {"F2 given up",
       true,
       {"F2", "Esc"},
       {std::nullopt},
       {"F2: Go to line: [] digits ends F2"},
       0,
       0},
      {"F2 with nothing typed",
       true,
       {"F2", "Esc"},
       {""},
       {"F2: Go to line: [] digits ends F2"},
       0,
       0},
      {"F3 searches and offers the text again",
       true,
       {"F3", "F3", "Esc"},
       {"line 2", "line 2"},
       {"F3: Search text, text: [] ends F3", "F3: Search text, text: [line 2] ends F3"},
       19,
       0},
      {"a search in any case on the full screen",
       true,
       {"F3", "Esc"},
       {"LINE 3"},
       {"F3: Search text, text: [] ends F3"},
       2,
       0},
      {"a search as typed in the document window",
       false,
       {"F3", "Esc"},
       {"LINE 3"},
       {"F3: Search text, text: [] ends F3", "not found LINE 3"},
       0,
       0},
      {"an empty search searches nothing",
       false,
       {"F3", "Esc"},
       {""},
       {"F3: Search text, text: [] ends F3"},
       0,
       0},
      {"F1 on the full screen", true, {"F1", "Esc"}, {}, {"help"}, 0, 0},
      {"F1 in the document window", false, {"F1", "Esc"}, {}, {}, 0, 0},
      {"Shift-F10 in the document window", false, {"ShiftF10", "Esc"}, {}, {"resize"}, 0, 0},
      {"Shift-F10 on the full screen", true, {"ShiftF10", "Esc"}, {}, {}, 0, 0},
  };
  testkit::for_each_case(
      cases, [](const Case& c) { return std::string(c.what); },
      [](const Case& c) {
        TextView view(numbered_lines(30));
        ScriptedFrame frame(c.keys, c.answers);
        run_viewer(view, c.full_screen ? ViewerKeys::full_screen() : ViewerKeys::document_window(),
                   frame);
        EXPECT_TRUE(frame.all_keys_taken());
        EXPECT_EQ(frame.calls, c.calls);
        EXPECT_EQ(view.cursor_line(), c.line);
        EXPECT_EQ(view.cursor_column(), c.column);
      });
}

}  // namespace
}  // namespace textview
