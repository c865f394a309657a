/*
 * Keeps a keyboard, display and printer in memory so that a test can script them and look at the
 * result. Keys are queued in script_ and read_key takes them from the front, throwing when a wait
 * finds the queue empty. Printer bytes gather in job_ between open and close, and a successful
 * close moves them to printed_. Headless reads text and attributes back from the platform's
 * screen.
 */
#include "platform/headless.h"

#include "platform/failure.h"
#include "platform/files.h"

namespace platform {

std::vector<ScriptedKey> keys(std::initializer_list<std::string_view> names) {
  std::vector<ScriptedKey> script;
  for (std::string_view name : names) {
    if (auto key = key_from_name(name)) {
      script.push_back({*key, 0});
      continue;
    }
    for (char c : name) script.push_back({Key::character(static_cast<uint8_t>(c)), 0});
  }
  return script;
}

ScriptedKey key_after_polls(std::string_view name, int polls) {
  auto key = key_from_name(name);
  if (!key) throw std::invalid_argument("unknown key name");
  return {*key, polls};
}

void HeadlessConsole::push(const std::vector<ScriptedKey>& script) {
  script_.insert(script_.end(), script.begin(), script.end());
}

std::optional<Key> HeadlessConsole::read_key(int timeout_ms) {
  if (script_.empty()) {
    if (timeout_ms == 0) return std::nullopt;
    throw ScriptExhausted();
  }
  // The count of the front key alone runs down; keys behind it wait their turn. With after_polls
  // 2, two polls return nothing and the third returns the key.
  if (timeout_ms == 0 && script_.front().after_polls > 0) {
    --script_.front().after_polls;
    return std::nullopt;
  }
  Key key = script_.front().key;
  script_.pop_front();
  return key;
}

void HeadlessConsole::set_display(std::string_view name) {
  const std::string text(name);
  const auto forced = display::parse_forced(text.c_str());
  if (forced == display::Forced::kNotForced)
    throw std::invalid_argument("unknown display name " + text);
  display_ = forced;
}

bool HeadlessConsole::can_show(DisplayMode mode) {
  // A display the tests name needs no pixel protocol to show what it is told.
  return display::shows(mode, display_, display::Capability{});
}

void HeadlessConsole::keep_shown_graphics() {
  const Framebuffer* picture = graphics_to_show();
  if (picture == nullptr) {
    shown_.reset();
    return;
  }
  // An unchanged revision skips the copy and the count. After a reset, the same picture counts
  // again.
  if (shown_ && shown_->revision == picture->revision) return;
  shown_ = *picture;
  ++graphics_presents_;
}

void HeadlessPrinter::open(std::source_location where) {
  if (open_failure_ != 0) throw Failure(open_failure_, where);
  open_ = true;
  job_.clear();
}

void HeadlessPrinter::write(std::string_view bytes, std::source_location where) {
  if (!open_) throw Failure(kBadFileNumber, where);
  // A refused write adds nothing to job_ and leaves the job open, so the caller can write the same
  // bytes again.
  if (out_of_paper_ > 0) {
    --out_of_paper_;
    ++out_of_paper_reports_;
    throw Failure(kOutOfPaper, where);
  }
  job_.append(bytes);
}

void HeadlessPrinter::close(std::source_location where) {
  if (!open_) return;
  // Cleared before the possible throw, so that a second close does nothing.
  open_ = false;
  if (++closes_ == failing_job_) {
    job_.clear();
    throw Failure(failing_job_code_, where);
  }
  printed_ += job_;
  job_.clear();
  ++jobs_;
}

std::vector<std::string> Headless::rows() const {
  std::vector<std::string> result;
  for (int r = 0; r < TextScreen::kRows; ++r) result.push_back(row(r));
  return result;
}

std::string Headless::row(int index) const {
  auto& screen = platform.screen();
  std::string text = screen.row_text(index);
  // For a blank row the search gives npos, npos + 1 wraps to 0, and the whole text is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

uint8_t Headless::attribute_at(int row, int col) const {
  return platform.screen().cell(row, col).attr;
}

std::optional<std::string> RecordingLauncher::locate(const std::string& program) {
  if (!file_exists(program)) return std::nullopt;
  return find_file(program);
}

}  // namespace platform
