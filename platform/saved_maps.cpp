#include "platform/saved_maps.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/failure.h"
#include "platform/files.h"

namespace platform {

namespace {

constexpr std::string_view kStem = "permap-";
constexpr int kMaxNumber = 99999;

std::string notice_of(const std::string& folder, const std::string& reason) {
  // The reason first, so that a long folder name cannot push it off the line.
  std::string notice = "Map not saved: " + reason + " - " + folder;
  if (notice.size() > 79) notice.resize(79);
  // One screen line: no control characters from a folder name.
  for (char& c : notice) {
    if (static_cast<unsigned char>(c) < 32) c = '?';
  }
  return notice;
}

SavedMap not_saved(const std::string& folder, const std::string& reason) {
  SavedMap result;
  result.notice = notice_of(folder, reason);
  return result;
}

}  // namespace

std::optional<std::string> save_maps_folder() {
  const char* value = std::getenv(kSaveMapsVariable);
  if (value == nullptr || value[0] == '\0') return std::nullopt;
  return std::string(value);
}

std::string saved_map_name(int number, std::string_view extension) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%03d", number);
  return std::string(kStem) + digits + std::string(extension);
}

std::optional<int> saved_map_number(std::string_view name) {
  if (!name.starts_with(kStem)) return std::nullopt;
  name.remove_prefix(kStem.size());
  // The extension: a dot and letters or digits ("permap-001.png~" is a
  // copy an editor made, not a map).
  const size_t dot = name.find('.');
  if (dot == std::string_view::npos || dot + 1 == name.size()) return std::nullopt;
  for (const char c : name.substr(dot + 1)) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return std::nullopt;
  }
  const std::string_view digits = name.substr(0, dot);
  int number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (error != std::errc() || end != digits.data() + digits.size() || number < 1 ||
      number > kMaxNumber)
    return std::nullopt;
  // Only the names the store gives: "permap-01.png" or "permap-+1.png" is no map.
  if (saved_map_name(number, name.substr(dot)) != std::string(kStem) + std::string(name))
    return std::nullopt;
  return number;
}

SavedMap save_map(const Framebuffer& picture, const std::string& folder, const MapFormat& format) {
  if (!picture.is_graphics() || picture.width <= 0)
    return not_saved(folder, "no graphics mode is set");
  std::string bytes;
  try {
    bytes = format.encode(picture);
  } catch (const Failure& failure) {
    return not_saved(folder, failure.detail().empty() ? "cannot encode" : failure.detail());
  } catch (const std::bad_alloc&) {
    return not_saved(folder, std::strerror(ENOMEM));
  }
  if (bytes.empty()) return not_saved(folder, "no graphics mode is set");

  NewFile file(folder, "permap" + std::string(format.extension), bytes);
  if (file.error() != 0) return not_saved(folder, std::strerror(file.error()));
  for (int number = 1; number <= kMaxNumber; ++number) {
    const std::string name = saved_map_name(number, format.extension);
    const int error = file.take_name(name);
    if (error == EEXIST) continue;  // a map, or anything else, has that name
    if (error != 0) return not_saved(folder, std::strerror(error));
    SavedMap result;
    result.saved = true;
    result.path = folder + "/" + name;
    return result;
  }
  return not_saved(folder, "no free file number");
}

long count_saved_maps(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return -1;
  long count = 0;
  while (const dirent* entry = ::readdir(dir)) {
    if (!saved_map_number(entry->d_name)) continue;
    struct stat st {};
    if (::stat((folder + "/" + entry->d_name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) ++count;
  }
  ::closedir(dir);
  return count;
}

}  // namespace platform
