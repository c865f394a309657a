#include "platform/saved_maps.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <set>
#include <vector>

#include "platform/failure.h"
#include "platform/files.h"

namespace platform {

namespace {

constexpr std::string_view kStem = "permap-";
constexpr int kMaxNumber = 99999;

std::string notice_of(const std::string& folder, const std::string& reason,
                      const std::string& head = "Map not saved") {
  // The reason first, so that a long folder name cannot push it off the line.
  std::string notice = head + ": " + reason + " - " + folder;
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

// What one format's encoder gave: the bytes, or why there are none.
struct Encoded {
  std::string_view extension;
  std::string bytes;
  std::string reason;
};

Encoded encode(const Framebuffer& picture, const MapFormat& format) {
  Encoded e{format.extension, {}, {}};
  try {
    e.bytes = format.encode(picture);
  } catch (const Failure& failure) {
    e.reason = failure.detail().empty() ? "cannot encode" : failure.detail();
  } catch (const std::bad_alloc&) {
    e.reason = std::strerror(ENOMEM);
  }
  if (e.reason.empty() && e.bytes.empty()) e.reason = "no graphics mode is set";
  return e;
}

// ".svg" as "SVG", for a notice.
std::string format_name(std::string_view extension) {
  std::string name(extension.substr(extension.starts_with('.') ? 1 : 0));
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

// Something has this name: a file, a folder, a link (even one to nothing).
bool name_in_use(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// A name the store has just given one of its files.
struct Named {
  std::string path;
  dev_t device = 0;
  ino_t inode = 0;
};

Named named(const std::string& path) {
  Named n{path, 0, 0};
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) {
    n.device = st.st_dev;
    n.inode = st.st_ino;
  }
  return n;
}

// Takes the name back from the store's own file, and only from it.
void give_back(const Named& n) {
  struct stat st {};
  if (n.inode != 0 && ::lstat(n.path.c_str(), &st) == 0 && st.st_dev == n.device &&
      st.st_ino == n.inode && S_ISREG(st.st_mode))
    ::unlink(n.path.c_str());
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

SavedMap save_maps(const Framebuffer& picture, const std::string& folder,
                   std::span<const MapFormat> formats) {
  if (!picture.is_graphics() || picture.width <= 0 || formats.empty())
    return not_saved(folder, "no graphics mode is set");
  std::vector<Encoded> encoded;
  std::vector<Encoded> failed;
  for (const MapFormat& format : formats) {
    Encoded e = encode(picture, format);
    (e.reason.empty() ? encoded : failed).push_back(std::move(e));
  }
  if (encoded.empty()) return not_saved(folder, failed.front().reason);

  SavedMap result;
  auto finish = [&] {
    result.saved = !result.paths.empty();
    if (result.saved) result.path = result.paths.front();
    if (!failed.empty()) {
      const Encoded& first = failed.front();
      result.notice = result.saved ? notice_of(folder, first.reason,
                                               "Map not saved as " + format_name(first.extension))
                                   : notice_of(folder, first.reason);
    }
    return result;
  };

  int number = 1;
  while (number <= kMaxNumber) {
    // Every file is written whole before any is named.
    std::vector<std::unique_ptr<NewFile>> files;
    for (size_t i = 0; i < encoded.size();) {
      auto file = std::make_unique<NewFile>(folder, "permap" + std::string(encoded[i].extension),
                                            encoded[i].bytes);
      if (file->error() != 0) {
        encoded[i].reason = std::strerror(file->error());
        failed.push_back(std::move(encoded[i]));
        encoded.erase(encoded.begin() + static_cast<long>(i));
        continue;
      }
      files.push_back(std::move(file));
      ++i;
    }
    if (encoded.empty()) return finish();
    for (; number <= kMaxNumber; ++number) {
      // A number any of the formats has is no one's to take, the failed
      // ones' too.
      bool in_use = false;
      for (const MapFormat& format : formats)
        in_use = in_use || name_in_use(folder + "/" + saved_map_name(number, format.extension));
      if (in_use) continue;
      std::vector<Named> taken;
      int error = 0;
      size_t i = 0;
      for (; i < files.size(); ++i) {
        const std::string name = saved_map_name(number, encoded[i].extension);
        error = files[i]->take_name(name);
        if (error != 0) break;
        taken.push_back(named(folder + "/" + name));
      }
      if (error == 0) {
        for (const Named& n : taken) result.paths.push_back(n.path);
        return finish();
      }
      if (error == EEXIST) {
        // Another program took one of the names since it was looked at:
        // the names taken go back, and the next number is tried with
        // files written afresh.
        for (const Named& n : taken) give_back(n);
        ++number;
        break;
      }
      // The folder will not take the file: what is named stays, the rest
      // is said.
      for (const Named& n : taken) result.paths.push_back(n.path);
      for (; i < encoded.size(); ++i) {
        encoded[i].reason = std::strerror(error);
        failed.insert(failed.begin(), std::move(encoded[i]));
      }
      return finish();
    }
  }
  for (Encoded& e : encoded) {
    e.reason = "no free file number";
    failed.insert(failed.begin(), std::move(e));
  }
  return finish();
}

long count_saved_maps(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return -1;
  std::set<int> numbers;
  while (const dirent* entry = ::readdir(dir)) {
    const std::optional<int> number = saved_map_number(entry->d_name);
    if (!number) continue;
    struct stat st {};
    if (::stat((folder + "/" + entry->d_name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
      numbers.insert(*number);
  }
  ::closedir(dir);
  return static_cast<long>(numbers.size());
}

}  // namespace platform
