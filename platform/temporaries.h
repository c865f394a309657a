#pragma once
// Files being written under a temporary name, in a list a signal handler
// can read: a program that a signal ends removes them first, so no
// half-written temporary (a hidden ".NAME.DAT.x1Y2z3" of megabytes) is left
// in the user's folder.
#include <csignal>
#include <string>

namespace platform {

// Lists `path`, a temporary this program has just made and is writing,
// until the object goes. It never removes the file itself: the writer
// renames it or unlinks it. A path longer than the list keeps, or one more
// than it holds, is not listed.
class TemporaryBeingWritten {
 public:
  explicit TemporaryBeingWritten(const std::string& path);
  ~TemporaryBeingWritten();
  TemporaryBeingWritten(const TemporaryBeingWritten&) = delete;
  TemporaryBeingWritten& operator=(const TemporaryBeingWritten&) = delete;

 private:
  int slot_ = -1;
};

// Unlinks every listed temporary. Async-signal-safe: for signal handlers
// and the ways out of a program that a signal takes.
void remove_temporaries_being_written() noexcept;

// Holds the signals that can end the program (all but the ones a fault
// raises) for the object's life: for making a temporary and listing it,
// and for the renames that must all happen, so a signal is taken only
// before or after them.
class SignalsHeld {
 public:
  SignalsHeld();
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

// For a program without the terminal console (`varlen import`): every
// signal whose default ends the program cuts the open output files back to
// their whole lines and removes the temporaries first
// (platform/ending_signals.h); a request to end then ends it with 128 + the
// signal's number, a fault by the signal itself. A request the caller set
// to be ignored stays ignored. SIGXFSZ is ignored, so a file size limit
// makes a write fail as a full disk does, and the failed write cleans up
// after itself.
void end_on_signals_removing_temporaries();

}  // namespace platform
