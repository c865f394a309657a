#include "permap/help_key.h"

#include "package/names.h"
#include "permap/hires_stage.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/package.h"

namespace permap {

std::string help_document_name(toolkit::HelpContext help_context, const std::string& map_title) {
  if (help_context >= toolkit::HelpContext::kHiresScreens) return "hires.asc";
  return map_title == package::kThreeDMapTitle ? "3ddoc.asc" : "2ddoc.asc";
}

std::vector<std::string> document_lines(std::string_view text) {
  const std::vector<std::string_view> lines = platform::split_lines(text);
  return {lines.begin(), lines.end()};
}

std::vector<HelpPage> help_pages(const std::vector<std::string>& lines) {
  std::vector<HelpPage> pages(1);
  for (const std::string& line : lines) {
    pages.back().lines.push_back(line);
    // A full page is followed by its continue prompt even when nothing
    // else comes: the end-of-file prompt then stands on a screen of its own.
    if (static_cast<int>(pages.back().lines.size()) == kHelpPageLines) pages.emplace_back();
  }
  pages.back().last = true;
  return pages;
}

std::string read_help_document(const std::string& name, std::source_location where) {
  if (platform::file_exists(name)) return platform::read_text_file(name, where);
  if (auto installed = platform::find_package_file(name))
    return platform::read_text_file_at(*installed, where);
  throw platform::Failure(platform::kFileNotFound, where,
                          name + ": no such file in " + platform::current_directory() + " or " +
                              platform::package_share_directory());
}

void show_help(toolkit::ProgramShell& shell, const RunState& state) {
  auto& screen = shell.screen();
  // Page prompts take F1 as any other key. The trap comes back however the
  // handler ends, so that a missing document still leaves F1 working at the
  // return-to-MAIN prompt.
  struct RearmF1 {
    platform::Platform& p;
    ~RearmF1() { p.arm_f1(true); }
  } rearm{shell.platform()};
  shell.platform().arm_f1(false);
  select_text_mode(shell);
  const toolkit::HelpContext context = shell.help_context();
  const bool coloured = context < toolkit::HelpContext::kHiresScreens;
  const toolkit::HelpPageColours& colours = screen.look().help_page;
  const std::string text = read_help_document(help_document_name(context, state.map_title));
  if (coloured) screen.color(colours.text);
  screen.clear();
  for (const HelpPage& page : help_pages(document_lines(text))) {
    for (const std::string& line : page.lines) screen.print_line(line);
    screen.locate(24, 5);
    if (coloured) screen.color(colours.prompt);
    screen.print(page.last ? kEndOfFilePrompt : kContinuePrompt);
    if (coloured) {
      if (page.last) {
        screen.normal_colors();
      } else {
        screen.color(colours.text);
      }
    }
    toolkit::wait_any_key(screen);
    screen.clear();
  }
}

}  // namespace permap
