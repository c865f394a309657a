#pragma once
// A scratch file for a run inside this process (`varlen batch`): a new,
// empty, hidden file in the current directory (".NAME.XXXXXX"), which a
// program can open by its plain name; listed as a temporary while it is
// there (a signal that ends the program removes it) and removed with the
// object.
#include <memory>
#include <string>
#include <string_view>

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/temporaries.h"

namespace platform {

class ScratchFile {
 public:
  // Fails with the code of the reason (a folder that cannot be written).
  explicit ScratchFile(const std::string& name, Where where = Where::current());
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  // Its plain name in the current directory.
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  std::unique_ptr<TemporaryBeingWritten> listed_;
};

// Writes `bytes` to the standard output and flushes it; false when that
// failed (a closed pipe, a full disk), so that the caller never reports a
// lost report as written.
bool write_standard_output(std::string_view bytes);

}  // namespace platform
