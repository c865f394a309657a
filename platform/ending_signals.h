#pragma once
// The signals whose default action ends a program, sorted by what the
// programs do with them. The full-screen console and the commands without
// it (`varlen import`, `export-csv`, `batch`) take them from here, so a
// signal that one of them ends on cleanly is not left to end the other.
#include <csignal>

namespace platform {

// Requests to end: the program ends with 128 + the signal's number, its
// files whole and its temporaries removed.
inline constexpr int kEndRequestSignals[] = {SIGHUP, SIGTERM, SIGINT, SIGQUIT};
// Requests too, but one that the program was started with ignored stays
// ignored; the real-time signals (SIGRTMIN to SIGRTMAX) are of this kind.
inline constexpr int kOtherEndRequestSignals[] = {SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,
                                                  SIGPIPE, SIGIO,   SIGPWR,  SIGSTKFLT};
// Faults, and a CPU limit (which a SIGKILL would otherwise follow): the
// files are mended at once and the signal then ends the program as it
// would have.
inline constexpr int kFaultSignals[] = {SIGSEGV, SIGABRT, SIGBUS,  SIGFPE,
                                        SIGILL,  SIGSYS,  SIGTRAP, SIGXCPU};

}  // namespace platform
