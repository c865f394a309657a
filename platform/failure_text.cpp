#include "platform/failure_text.h"

#include "platform/failure.h"

namespace platform {

std::string failure_words(int16_t code) {
  switch (code) {
    case kIllegalFunctionCall: return "a value the step cannot take";
    case kOverflow: return "a number too large";
    case kOutOfMemory: return "not enough memory";
    case kSubscriptOutOfRange: return "more entries than the table holds";
    case kDivisionByZero: return "division by zero";
    case kDeviceTimeout: return "no printer answers (no lp or lpr, and VARLEN_LPT1 not set)";
    case kOutOfPaper: return "the printer is out of paper";
    case 50: return "the fields do not fit in the record length";
    case kBadFileNumber: return "a file that is not open";
    case kFileNotFound: return "no such file";
    case kBadFileMode: return "a file opened the wrong way";
    case kDeviceIoError: return "the device or the printer job failed";
    case kDiskFull: return "the disk is full";
    case 63: return "the files of the data set do not agree";
    case kInputPastEnd: return "the file ends too early";
    case kBadFileName: return "a bad file name";
    case kPermissionDenied: return "permission denied";
    case kPathNotFound: return "no such folder";
    default: return "error " + std::to_string(code);
  }
}

std::string text_for_message(std::string_view text) {
  constexpr size_t kMostShown = 40;
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  size_t width = 0;
  int continuing = 0;  // bytes still to come of the UTF-8 character begun
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // The rest of a UTF-8 character is never cut off its start.
    if (continuing > 0 && byte >= 0x80 && byte < 0xC0) {
      shown += c;
      --continuing;
      continue;
    }
    if (width >= kMostShown) return shown + "...";
    continuing = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
    const size_t before = shown.size();
    if (c == '\t') {
      shown += "\\t";
    } else if (c == '\r') {
      shown += "\\r";
    } else if (c == '\n') {
      shown += "\\n";
    } else if (byte < 0x20 || byte == 0x7F) {
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 15];
    } else {
      shown += c;
    }
    width += shown.size() - before;
  }
  return shown;
}

std::string quoted_for_message(std::string_view text) {
  return "\"" + text_for_message(text) + "\"";
}

}  // namespace platform
