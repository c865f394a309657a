#include "platform/temporaries.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>

#include "platform/ending_signals.h"
#include "platform/files.h"

namespace platform {

namespace {

// What a signal handler reads: a slot's path is written whole before the
// slot is marked used, and the mark is taken off before the path changes.
constexpr int kSlots = 32;
constexpr size_t kLongestPath = 4096;
struct Slot {
  volatile std::sig_atomic_t used = 0;
  char path[kLongestPath] = {};
};
Slot g_slots[kSlots];

void on_ending_signal(int sig) {
  cut_open_files_to_whole_lines();
  remove_temporaries_being_written();
  ::_exit(128 + sig);
}

// SA_RESETHAND has put the default action back: the raised signal, taken
// when the handler returns, ends the process as it would have (a core dump
// where it makes one).
void on_fault_signal(int sig) {
  cut_open_files_to_whole_lines();
  remove_temporaries_being_written();
  std::raise(sig);
}

// `sig` to `action`, unless the caller's shell set it to be ignored (nohup):
// it then stays ignored.
void handle_unless_ignored(int sig, const struct sigaction& action) {
  struct sigaction previous {};
  if (::sigaction(sig, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) return;
  ::sigaction(sig, &action, nullptr);
}

}  // namespace

TemporaryBeingWritten::TemporaryBeingWritten(const std::string& path) {
  if (path.size() >= kLongestPath) return;
  for (int i = 0; i < kSlots; ++i) {
    if (g_slots[i].used) continue;
    std::memcpy(g_slots[i].path, path.c_str(), path.size() + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    g_slots[i].used = 1;
    slot_ = i;
    return;
  }
}

TemporaryBeingWritten::~TemporaryBeingWritten() {
  if (slot_ >= 0) g_slots[slot_].used = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

void remove_temporaries_being_written() noexcept {
  for (Slot& slot : g_slots) {
    if (!slot.used) continue;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    ::unlink(slot.path);
    slot.used = 0;
  }
}

SignalsHeld::SignalsHeld() {
  sigset_t all;
  sigfillset(&all);
  // Raised by a fault in this program itself: blocked, they would not end it.
  for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT, SIGXFSZ})
    sigdelset(&all, fault);
  ::sigprocmask(SIG_BLOCK, &all, &previous_);
}

SignalsHeld::~SignalsHeld() {
  ::sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

void end_on_signals_removing_temporaries() {
  struct sigaction ending {};
  ending.sa_handler = on_ending_signal;
  // One handler at a time: a second signal waits for the first one's exit.
  sigfillset(&ending.sa_mask);
  ending.sa_flags = 0;
  for (int sig : kEndRequestSignals) handle_unless_ignored(sig, ending);
  for (int sig : kOtherEndRequestSignals) handle_unless_ignored(sig, ending);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) handle_unless_ignored(sig, ending);
  struct sigaction fault {};
  fault.sa_handler = on_fault_signal;
  sigemptyset(&fault.sa_mask);
  fault.sa_flags = SA_RESETHAND;
  for (int sig : kFaultSignals) ::sigaction(sig, &fault, nullptr);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGXFSZ, &ignore, nullptr);
}

}  // namespace platform
