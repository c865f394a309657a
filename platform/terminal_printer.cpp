#include "platform/terminal_printer.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/terminal_launcher.h"

namespace platform {

namespace {

// Writes everything; false with errno set when a write fails.
bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

void TerminalPrinter::open(std::source_location where) {
  const char* file = std::getenv("VARLEN_LPT1");
  file_ = file != nullptr ? file : "";
  spooler_.clear();
  if (file_.empty()) {
    auto spooler = find_executable({"lp", "lpr"}, false, false);
    if (!spooler) throw Failure(kDeviceTimeout, where);
    spooler_ = *spooler;
  }
  job_.clear();
  open_ = true;
}

void TerminalPrinter::write(std::string_view bytes, std::source_location where) {
  if (!open_) throw Failure(kBadFileNumber, where);
  job_.append(bytes);
}

void TerminalPrinter::close(std::source_location where) {
  if (!open_) return;
  open_ = false;
  if (job_.empty()) return;  // nothing to print: no empty page
  if (!file_.empty()) {
    append_to_file(where);
  } else {
    spool(where);
  }
  job_.clear();
}

void TerminalPrinter::append_to_file(std::source_location where) const {
  // A job that fails part way leaves its whole lines, as a route file does.
  OutputFile file = OutputFile::at_path(file_, OutputFile::Mode::kAppend, where);
  file.write(job_, where);
  file.close();
}

// The spooler reads the job on its standard input. It is started directly,
// without a shell, and what it says on its own output is dropped so that it
// does not land on the program's screen.
void TerminalPrinter::spool(std::source_location where) const {
  int job_pipe[2];
  if (::pipe2(job_pipe, O_CLOEXEC) != 0) throw Failure(kDeviceIoError, where);
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(job_pipe[0]);
    ::close(job_pipe[1]);
    throw Failure(kDeviceIoError, where);
  }
  if (child == 0) {
    ::dup2(job_pipe[0], STDIN_FILENO);
    const int quiet = ::open("/dev/null", O_WRONLY);
    if (quiet >= 0) {
      ::dup2(quiet, STDOUT_FILENO);
      ::dup2(quiet, STDERR_FILENO);
    }
    std::string name = spooler_.substr(spooler_.rfind('/') + 1);
    char* argv[] = {name.data(), nullptr};
    ::execv(spooler_.c_str(), argv);
    ::_exit(127);
  }
  ::close(job_pipe[0]);
  // A spooler that quits early must give an error code, not SIGPIPE.
  struct sigaction ignore {
  }, previous{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, &previous);
  const bool written = write_all(job_pipe[1], job_);
  ::close(job_pipe[1]);
  ::sigaction(SIGPIPE, &previous, nullptr);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) throw Failure(kDeviceIoError, where);
  }
  if (!written || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw Failure(kDeviceIoError, where);
}

}  // namespace platform
