#pragma once
// The one reader of the hand-over record PASALONG.FNM (package/hand_over.h):
// its five items read one after the other with the toolkit's free-format
// item reader (toolkit/item_reader.h), by its rules.
#include <source_location>
#include <string>

#include "package/hand_over.h"

namespace package {

// The record in `bytes`. Fails with code 62 at `where` when the file ends
// before the fifth item; what follows the fifth item is not read.
HandOver read_hand_over(std::string bytes,
                        std::source_location where = std::source_location::current());

}  // namespace package
