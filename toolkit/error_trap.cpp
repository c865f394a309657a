#include "toolkit/error_trap.h"

#include <string_view>

#include "platform/failure_text.h"
#include "toolkit/number_text.h"

namespace toolkit {

int16_t step_number(const std::source_location& where) {
  return static_cast<int16_t>(where.line() % 32768);
}

int32_t code_address(const std::source_location& where) {
  // A stable number for the function: FNV-1a over its name, folded to 16 bits.
  uint32_t hash = 2166136261u;
  for (const char* p = where.function_name(); p && *p; ++p) {
    hash ^= static_cast<uint8_t>(*p);
    hash *= 16777619u;
  }
  return static_cast<int32_t>((hash ^ (hash >> 16)) & 0xFFFF);
}

namespace {

enum class Group { kOutOfMemory, kPrinter, kComputation, kDisk };

Group group_of(int code) {
  if (code == platform::kOutOfMemory) return Group::kOutOfMemory;
  if (code == platform::kOutOfPaper) return Group::kPrinter;
  return code < platform::kOutOfPaper ? Group::kComputation : Group::kDisk;
}

// Marks the trap busy; a failure inside it becomes TrapFailed.
class Busy {
 public:
  explicit Busy(bool& flag) : flag_(flag) {
    if (flag_) throw TrapFailed("a failure occurred while the error trap was running");
    flag_ = true;
  }
  ~Busy() { flag_ = false; }

 private:
  bool& flag_;
};

}  // namespace

void ErrorTrap::show_first_line(const platform::Failure& failure) {
  const TrapLook& look = screen_.look().trap;
  const auto& where = failure.where();
  // The trap's output goes to the screen only. The screen is cleared before
  // the colours change, so only the message lines and the border are red.
  if (look.text_mode_first) screen_.platform().graphics().set_mode(platform::DisplayMode::kText);
  screen_.clear();
  screen_.page_color(screen_.look().colours.error);
  screen_.locate(look.row, look.column);
  screen_.platform().beep();
  screen_.print(look.first_line);
  screen_.print(standard_number_text(step_number(where)));
  screen_.end_line();
  screen_.locate(look.row + 1, look.column);
  if (!look.address_line.empty()) {
    screen_.print(look.address_line);
    screen_.print(standard_number_text(static_cast<float>(code_address(where))));
    screen_.end_line();
  }
}

namespace {

std::string cause_of(const platform::Failure& failure) {
  return failure.detail().empty() ? platform::failure_words(failure.code()) : failure.detail();
}

std::string without_trailing_blanks(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace

void ErrorTrap::show_cause(const platform::Failure& failure) {
  constexpr size_t kWidth = 78;
  std::string cause = cause_of(failure);
  if (cause.size() > kWidth) cause = "..." + cause.substr(cause.size() - (kWidth - 3));
  // The cursor goes back under the message, where the run goes on writing.
  const int row = screen_.row(), column = screen_.col();
  screen_.locate(screen_.look().trap.cause_row, 1 + static_cast<int>((80 - cause.size()) / 2));
  screen_.print(cause);
  screen_.locate(row, column);
}

ErrorTrap::Action ErrorTrap::handle(const platform::Failure& failure) {
  if (probe_phase_) {
    probe_failed = 1;
    return Action::kNext;
  }
  Busy busy(in_trap_);
  try {
    // F1 is not looked at while the trap shows its screen.
    const bool f1_was_armed = screen_.platform().f1_armed();
    screen_.platform().arm_f1(false);
    show_first_line(failure);
    const TrapLook& texts = screen_.look().trap;
    const int code = failure.code();
    screen_.locate(texts.row + 2, texts.column);
    Action action = Action::kAbandon;
    std::string message;
    switch (group_of(code)) {
      case Group::kOutOfMemory:
        message = std::string(texts.out_of_memory) + standard_number_text(static_cast<float>(code));
        break;
      case Group::kPrinter:
        message = texts.printer;
        action = Action::kRetry;
        break;
      case Group::kComputation:
        message = std::string(texts.computation) + standard_number_text(static_cast<float>(code));
        break;
      case Group::kDisk:
        message = std::string(texts.disk) + standard_number_text(static_cast<float>(code));
        break;
    }
    screen_.print(message);
    screen_.end_line();
    show_cause(failure);
    if (action == Action::kAbandon)
      abandoned_ = RunEnd{code, without_trailing_blanks(message), cause_of(failure)};
    screen_.platform().arm_f1(f1_was_armed);
    return action;
  } catch (const platform::Failure& inner) {
    throw TrapFailed(std::string("the error trap failed while reporting error ") +
                     std::to_string(failure.code()) + ": error " + std::to_string(inner.code()));
  }
}

}  // namespace toolkit
