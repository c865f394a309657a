#include "toolkit/report_channel.h"

#include "platform/cp437.h"
#include "toolkit/error_trap.h"

namespace toolkit {

ReportChannel::~ReportChannel() {
  // A job or file still open at the end of the run is closed without a
  // failure escaping a destructor.
  try {
    close();
  } catch (...) {
  }
}

void ReportChannel::open_screen(Where) {
  close();
  kind_ = Kind::kScreen;
}

void ReportChannel::open_printer(Where where) {
  close(where);
  screen_.platform().printer().open(where);
  kind_ = Kind::kPrinter;
}

void ReportChannel::open_append(const std::string& file, Where where) {
  close(where);
  file_ = std::make_unique<platform::OutputFile>(file, platform::OutputFile::Mode::kAppend, where);
  kind_ = Kind::kFile;
}

void ReportChannel::open_route(const std::string& route_device, Where where) {
  if (route_is_file(route_device)) {
    open_append(route_device, where);
  } else {
    open_printer(where);
  }
}

// The kind is cleared before the printer closes, so if that throws, a later close, such as the
// destructor's, doesn't try the job again.
void ReportChannel::close(Where where) {
  const Kind was = kind_;
  kind_ = Kind::kClosed;
  file_.reset();
  if (was == Kind::kPrinter) screen_.platform().printer().close(where);
}

void ReportChannel::write(std::string_view text, Where where) {
  screen_.platform().check_point(where);
  switch (kind_) {
    case Kind::kClosed: throw platform::Failure(platform::kBadFileNumber, where);
    // Report lines are ASCII apart from the data's names, titles and
    // headings: the screen shows those in its glyphs, the route keeps
    // their bytes.
    case Kind::kScreen: screen_.print(platform::cp437::screen_text(text), where); return;
    case Kind::kFile: file_->write(text, where); return;
    case Kind::kPrinter:
      // Out of paper shows the trap's message and tries the same write again.
      trap_.run([&] { screen_.platform().printer().write(text, where); });
      return;
  }
}

void ReportChannel::write_line(std::string_view text, Where where) {
  // Text and line end go out in one write, so a printer retry repeats both.
  std::string line(text);
  line += "\r\n";
  write(line, where);
}

bool close_at_end_of_run(ReportChannel& channel, ErrorTrap& trap) {
  try {
    channel.close();
    return false;
  } catch (const platform::Failure& failure) {
    trap.handle(failure);
    return true;
  }
}

void switch_report_channel(ReportSwitch& report_switch, ReportChannel& channel,
                           const std::string& route_device, Where where) {
  // Starting from 1, the passes go -1 (screen), 1 (route), -1 and so on.
  report_switch.flip();
  // Closed here because open_screen ignores its place: a failing printer job is then reported at
  // the caller's.
  channel.close(where);
  if (report_switch.state() == 1) {
    channel.open_route(route_device, where);
  } else {
    channel.open_screen(where);
  }
}

}  // namespace toolkit
