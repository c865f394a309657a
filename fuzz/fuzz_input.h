#pragma once
// What every fuzz target shares: the input cut into parts, keys from bytes,
// and a scratch folder as the current directory for the programs' files.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless.h"

namespace fuzz {

// The parts of an input are separated by a line holding only "~~~"
// ("\n~~~\n"). Always returns `count` parts; missing ones are empty, and
// the last part keeps any further separators.
std::vector<std::string> split_parts(const uint8_t* data, size_t size, size_t count);

// One key per byte: printable ASCII types itself, '\n' and '\r' are Enter,
// every other byte is one of the control and extended keys the programs
// read (Esc, the cursor and page keys, F1 to F10, Shift-F10, Backspace,
// Tab, ...). At most `limit` keys, so a run stays short.
std::vector<platform::ScriptedKey> keys_from_bytes(std::string_view bytes, size_t limit = 2000);

// The same bytes with '/' and NUL taken out, so that names read from a
// fuzzed hand-over file stay inside the scratch folder.
std::string inside_scratch_folder(std::string bytes);

// Makes the process's private scratch folder the current directory (once)
// and empties it, so every input starts from the same files.
void fresh_scratch_folder();

void write_file(const std::string& name, std::string_view bytes);

// Ends the input with a message on stderr and abort(), which both libFuzzer
// and the replay report as a failure with the input that caused it.
[[noreturn]] void broken(const char* what);

}  // namespace fuzz
