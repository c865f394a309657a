#pragma once
// The printer "LPT1:" on a real system: each job goes to the print spooler
// (lp, or lpr) when it is closed, or is appended to the file named by the
// environment variable VARLEN_LPT1.
#include <string>

#include "platform/console.h"

namespace platform {

class TerminalPrinter : public Printer {
 public:
  // 24 when there is neither VARLEN_LPT1 nor a spooler on PATH.
  void open(std::source_location where) override;
  void write(std::string_view bytes, std::source_location where) override;
  // 57 when the spooler fails; the file's own error code when appending fails.
  void close(std::source_location where) override;

 private:
  void append_to_file(std::source_location where) const;
  void spool(std::source_location where) const;

  bool open_ = false;
  std::string job_;
  std::string file_;     // VARLEN_LPT1, when set
  std::string spooler_;  // path of lp or lpr otherwise
};

}  // namespace platform
