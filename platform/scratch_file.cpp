#include "platform/scratch_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace platform {

ScratchFile::ScratchFile(const std::string& name, Where where) {
  std::string path = "." + name + ".XXXXXX";
  SignalsHeld held;  // a signal ends the program before the file or after it is listed
  const int fd = ::mkostemp(path.data(), O_CLOEXEC);
  if (fd < 0) throw Failure(error_code_for_errno(errno), where);
  ::close(fd);
  name_ = std::move(path);
  listed_ = std::make_unique<TemporaryBeingWritten>(name_);
}

ScratchFile::~ScratchFile() {
  SignalsHeld held;
  ::unlink(name_.c_str());
  listed_.reset();
}

bool write_standard_output(std::string_view bytes) {
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size())
    return false;
  return std::fflush(stdout) == 0;
}

}  // namespace platform
