#pragma once
// The one report stream, file number 1: the screen "SCRN:", the printer
// "LPT1:", or a route file that reports are appended to.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "toolkit/screen_kit.h"

namespace toolkit {

class ErrorTrap;

class ReportChannel {
 public:
  // Writes to the printer go through the trap so that out of paper retries them.
  ReportChannel(Screen& screen, ErrorTrap& trap) : screen_(screen), trap_(trap) {}
  ~ReportChannel();

  void open_screen(Where where = Where::current());
  void open_printer(Where where = Where::current());
  void open_append(const std::string& file, Where where = Where::current());
  // "LPT1:" exactly is the printer; any other text is a file to append to.
  void open_route(const std::string& route_device, Where where = Where::current());
  // Closing a channel that is not open does nothing.
  void close(Where where = Where::current());

  // On the screen, UTF-8 data in `text` shows in the page's glyphs
  // (platform::cp437::screen_text); the printer and a file get the bytes.
  void write(std::string_view text, Where where = Where::current());
  void write_line(std::string_view text, Where where = Where::current());

  bool on_screen() const { return kind_ == Kind::kScreen; }

 private:
  enum class Kind { kClosed, kScreen, kPrinter, kFile };
  Screen& screen_;
  ErrorTrap& trap_;
  Kind kind_ = Kind::kClosed;
  std::unique_ptr<platform::OutputFile> file_;
};

// True when the route device is a file, i.e. anything but exactly "LPT1:".
inline bool route_is_file(std::string_view route_device) {
  return route_device != "LPT1:";
}

// The 16-bit switch between the screen pass (-1) and the route pass (1).
class ReportSwitch {
 public:
  explicit ReportSwitch(int16_t start = 0) : state_(start) {}
  int16_t flip() { return state_ = (state_ == -1 ? 1 : -1); }
  int16_t state() const { return state_; }
  bool screen_pass() const { return state_ == -1; }

 private:
  int16_t state_;
};

// Closes the channel at the end of a run. A printer job reaches its spooler
// only now, so this can still fail; the trap then shows that failure, and
// the result says so (its message is to stand above the return prompt).
bool close_at_end_of_run(ReportChannel& channel, ErrorTrap& trap);

// Flips the switch and reopens the channel: "SCRN:" for -1, the route device for 1.
void switch_report_channel(ReportSwitch& report_switch, ReportChannel& channel,
                           const std::string& route_device, Where where = Where::current());

}  // namespace toolkit
