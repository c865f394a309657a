#include "textview/viewer_loop.h"

#include <cstdlib>

namespace textview {

namespace {

namespace scan = platform::scan;
namespace keycode = platform::keycode;
using platform::Key;

// The keys every viewer has.
std::vector<ViewerBinding> common_bindings() {
  return {
      {Key::extended(scan::kUp), ViewerCommand::kLineUp},
      {Key::extended(scan::kDown), ViewerCommand::kLineDown},
      {Key::extended(scan::kLeft), ViewerCommand::kColumnLeft},
      {Key::extended(scan::kRight), ViewerCommand::kColumnRight},
      {Key::extended(scan::kHome), ViewerCommand::kLineStart},
      {Key::extended(scan::kEnd), ViewerCommand::kLineEnd},
      {Key::extended(scan::kPgUp), ViewerCommand::kPageUp},
      {Key::extended(scan::kPgDn), ViewerCommand::kPageDown},
      {Key::extended(scan::kF2), ViewerCommand::kGoToLine},
      {Key::extended(scan::kF3), ViewerCommand::kSearch},
      {Key::extended(scan::kF10), ViewerCommand::kLeave},
      {Key::character(keycode::kEsc), ViewerCommand::kLeave},
  };
}

void run_command(ViewerCommand command, TextView& view) {
  switch (command) {
    case ViewerCommand::kLineUp: view.line_up(); break;
    case ViewerCommand::kLineDown: view.line_down(); break;
    case ViewerCommand::kColumnLeft: view.column_left(); break;
    case ViewerCommand::kColumnRight: view.column_right(); break;
    case ViewerCommand::kLineStart: view.line_start(); break;
    case ViewerCommand::kLineEnd: view.line_end(); break;
    case ViewerCommand::kPageUp: view.page_up(); break;
    case ViewerCommand::kPageDown: view.page_down(); break;
    case ViewerCommand::kTextStart: view.text_start(); break;
    case ViewerCommand::kTextEnd: view.text_end(); break;
    default: break;
  }
}

}  // namespace

std::optional<ViewerCommand> ViewerKeys::command_of(Key key) const {
  for (const auto& binding : bindings) {
    if (binding.key == key) return binding.command;
  }
  return std::nullopt;
}

ViewerKeys ViewerKeys::document_window() {
  ViewerKeys keys{common_bindings(), TextView::Case::kAsTyped};
  keys.bindings.push_back({Key::extended(scan::kShiftF10), ViewerCommand::kResize});
  return keys;
}

ViewerKeys ViewerKeys::full_screen() {
  ViewerKeys keys{common_bindings(), TextView::Case::kAny};
  keys.bindings.insert(keys.bindings.end(),
                       {
                           {Key::character('g'), ViewerCommand::kTextStart},
                           {Key::extended(scan::kCtrlHome), ViewerCommand::kTextStart},
                           {Key::character('G'), ViewerCommand::kTextEnd},
                           {Key::extended(scan::kCtrlEnd), ViewerCommand::kTextEnd},
                           {Key::extended(scan::kF1), ViewerCommand::kHelp},
                           {Key::character('q'), ViewerCommand::kLeave},
                       });
  return keys;
}

void run_viewer(TextView& view, const ViewerKeys& keys, ViewerFrame& frame) {
  std::string search_text;
  for (;;) {
    frame.draw(view);
    const Key key = frame.next_key();
    view.clear_match();
    const std::optional<ViewerCommand> command = keys.command_of(key);
    if (!command) continue;
    switch (*command) {
      case ViewerCommand::kLeave: return;
      case ViewerCommand::kGoToLine: {
        const auto typed = frame.ask(kGotoPrompt, "", key, true);
        if (typed && !typed->empty()) view.go_to_line(std::strtol(typed->c_str(), nullptr, 10));
        break;
      }
      case ViewerCommand::kSearch: {
        const auto typed = frame.ask(kSearchPrompt, search_text, key, false);
        if (!typed) break;
        search_text = *typed;
        if (!search_text.empty() && !view.search(search_text, keys.search_case))
          frame.not_found(search_text);
        break;
      }
      case ViewerCommand::kHelp: frame.help(); break;
      case ViewerCommand::kResize: frame.resize(view); break;
      default: run_command(*command, view); break;
    }
  }
}

}  // namespace textview
