#pragma once
// One hand-over at a time in a folder. A menu takes the folder's hand-over
// lock before it writes PASALONG.FNM and keeps it through the exec of the
// job's program, which lets go of it once it has read the file: two menus
// in one folder then never run each other's job. The lock is an flock on
// .PASALONG.FNM.lock beside the hand-over; the open descriptor goes with
// the exec (VARLEN_HAND_OVER_LOCK names it), and the lock ends with the
// last process that holds it, so a crash never leaves the folder locked.
#include <optional>
#include <source_location>
#include <string>

namespace platform {

inline constexpr const char* kHandOverLockFile = ".PASALONG.FNM.lock";
inline constexpr const char* kHandOverLockVariable = "VARLEN_HAND_OVER_LOCK";

// The menu's side. Let go of at the end of its life unless passed on.
class HandOverLock {
 public:
  HandOverLock() = default;
  ~HandOverLock();
  HandOverLock(const HandOverLock&) = delete;
  HandOverLock& operator=(const HandOverLock&) = delete;

  // One try, without waiting, in the current directory. False while
  // another holds it (a program that has not read its hand-over yet).
  // True when this one holds it now, and also where no lock can be had at
  // all (no lock file can be made or locked there): the hand-over then
  // goes ahead unlocked, as it always did.
  bool try_take();
  bool held() const { return fd_ >= 0; }

  // Just before the exec: the lock stays with the program, which lets go
  // of it when it has read the hand-over, or by ending.
  void pass_on();

 private:
  int fd_ = -1;
};

// The program's side: the hand-over file's text as read_text_file gives
// it; a lock inherited from the menu is let go of whether the read worked
// or not.
std::string read_hand_over_file(const std::string& name,
                                std::source_location where = std::source_location::current());

// A run inside this process (`varlen batch`) is given its hand-over here:
// while a text is set, read_hand_over_file returns it in place of the
// file's, so that the folder's PASALONG.FNM is neither read nor replaced.
// std::nullopt goes back to the file.
void set_hand_over_text(std::optional<std::string> text);

// Lets go of a lock inherited from the menu; nothing when there is none.
void release_hand_over_lock();

// At a program's start: an inherited lock does not go on into a program
// this one starts in its turn (a hand-off before the hand-over was read).
void keep_hand_over_lock_from_exec();

}  // namespace platform
