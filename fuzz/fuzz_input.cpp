/*
 * Turns the raw bytes of a fuzz input into what a target feeds a program: separate parts, scripted
 * key presses and files on disk. The files live in one scratch folder per process, made and
 * entered on the first call of fresh_scratch_folder and emptied on every call. write_file takes
 * names relative to the current directory, so that call has to come before it. A check that fails
 * ends the process through broken.
 */
#include "fuzz/fuzz_input.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/keys.h"

namespace fuzz {

std::vector<std::string> split_parts(const uint8_t* data, size_t size, size_t count) {
  static constexpr std::string_view kSeparator = "\n~~~\n";
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> parts;
  // Stops one short of `count` and leaves the rest whole: with count 2, "a\n~~~\nb\n~~~\nc" gives
  // "a" and "b\n~~~\nc".
  while (parts.size() + 1 < count) {
    const size_t at = rest.find(kSeparator);
    if (at == std::string_view::npos) break;
    parts.emplace_back(rest.substr(0, at));
    rest.remove_prefix(at + kSeparator.size());
  }
  parts.emplace_back(rest);
  parts.resize(count);
  return parts;
}

std::vector<platform::ScriptedKey> keys_from_bytes(std::string_view bytes, size_t limit) {
  using platform::Key;
  namespace scan = platform::scan;
  namespace code = platform::keycode;
  // Indexed by the byte's low five bits, so 0x80 + i (and a control byte
  // with those bits) gives entry i; 27 is Esc either way.
  static constexpr std::array<Key, 32> kOtherKeys = {
      Key::character(code::kEsc),
      Key::extended(scan::kUp),
      Key::extended(scan::kDown),
      Key::extended(scan::kLeft),
      Key::extended(scan::kRight),
      Key::extended(scan::kPgUp),
      Key::extended(scan::kPgDn),
      Key::extended(scan::kHome),
      Key::extended(scan::kEnd),
      Key::extended(scan::kF1),
      Key::extended(scan::kF2),
      Key::extended(scan::kF3),
      Key::extended(scan::kF10),
      Key::extended(scan::kShiftF10),
      Key::character(code::kBackspace),
      Key::character(code::kTab),
      Key::extended(scan::kShiftTab),
      Key::extended(scan::kIns),
      Key::extended(scan::kDel),
      Key::character(code::kCtrlC),
      Key::extended(scan::kF1 + 3),
      Key::extended(scan::kF1 + 4),
      Key::character(code::kEnter),
      Key::character(0xE1),
      Key::extended(scan::kF1 + 5),
      Key::extended(scan::kF1 + 6),
      Key::extended(scan::kF1 + 7),
      Key::character(code::kEsc),
      Key::extended(scan::kF1 + 8),
      Key::character(0x7F),
      Key::character(0xB0),
      Key::extended(0x44 + 20),
  };
  std::vector<platform::ScriptedKey> script;
  for (const char c : bytes.substr(0, limit)) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      script.push_back({Key::character(byte)});
    } else if (byte == '\n' || byte == '\r') {
      script.push_back({Key::character(code::kEnter)});
    } else {
      // Control bytes go by the table, not by their ASCII meaning: 0x09 gives entry 9, F1, and
      // 0x7F gives entry 31.
      script.push_back({kOtherKeys[byte & 0x1F]});
    }
  }
  return script;
}

// Without a separator a name cannot lead into another folder: "../X" becomes the plain file name
// "..X".
std::string inside_scratch_folder(std::string bytes) {
  std::erase(bytes, '/');
  std::erase(bytes, '\0');
  return bytes;
}

namespace {

std::filesystem::path make_scratch_folder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "varlen-fuzz-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) broken("cannot make the scratch folder");
  // Static because atexit takes a plain function pointer, so the handler cannot capture the path.
  // It is constructed before the handler is registered and so destroyed after it has run.
  static std::filesystem::path made;
  made = pattern;
  // Runs at a normal exit only; abort() skips it, so a process ended by broken leaves its folder
  // behind.
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::current_path(made.parent_path(), ignored);
    std::filesystem::remove_all(made, ignored);
  });
  std::filesystem::current_path(pattern);
  return pattern;
}

}  // namespace

void fresh_scratch_folder() {
  static const std::filesystem::path folder = make_scratch_folder();
  // Removes the entries but keeps the folder itself, which is the current directory.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::filesystem::remove_all(entry.path());
  }
}

void write_file(const std::string& name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void broken(const char* what) {
  std::fprintf(stderr, "fuzz: %s\n", what);
  std::abort();
}

}  // namespace fuzz
