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

}  // namespace platform
