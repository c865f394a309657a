#pragma once
// Saved maps: the store that keeps every high-resolution map in the folder
// VARLEN_SAVE_MAPS names, numbered permap-001, permap-002, ..., one file a
// map in the format an encoder gives. A new format is one encoder (a
// framebuffer to the file's bytes) and one call of save_map with it.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics.h"

namespace platform {

struct SavedMap {
  bool saved = false;
  std::string path;    // the file written (the first, when there are several)
  std::string notice;  // one screen line (at most 79 characters) when not saved
  std::vector<std::string> paths;  // every file written, in the order of the formats
};

inline constexpr const char* kSaveMapsVariable = "VARLEN_SAVE_MAPS";

// The folder VARLEN_SAVE_MAPS names; nothing when it is unset or empty.
std::optional<std::string> save_maps_folder();

// A file format for maps: its extension (".png") and its encoder, a pure
// function from the picture to the file's bytes (empty for a text-mode
// framebuffer; a platform::Failure when it cannot encode).
struct MapFormat {
  std::string_view extension;
  std::string (*encode)(const Framebuffer& picture);
};

// The name of map `number` (1 to 99999): "permap-001.png", ...,
// "permap-1000.png"; and the number of a name of that form, with any
// extension of letters and digits, or nothing for any other name.
std::string saved_map_name(int number, std::string_view extension);
std::optional<int> saved_map_number(std::string_view name);

// Encodes the picture and writes it to the first free number of its format
// in `folder`, through a temporary that is given the name only when it is
// whole and only where nothing has that name: a file is never replaced.
// A text-mode picture is not saved. What went wrong is the notice.
SavedMap save_map(const Framebuffer& picture, const std::string& folder, const MapFormat& format);

// The picture in each of `formats`, all under one number: the first that
// no file of any of these formats has ("permap-003.svg" alone keeps 3 from
// the PNG too). Each file is written whole under a temporary and named
// only where nothing has that name, so no file is ever replaced. `saved`
// when at least one is written; the notice says what went wrong as
// save_map's does, naming the format ("Map not saved as SVG: ...") when
// the others were saved.
SavedMap save_maps(const Framebuffer& picture, const std::string& folder,
                   std::span<const MapFormat> formats);

// The saved maps in `folder`, of every format: the numbers of the regular
// files whose names saved_map_number takes, each number once (a map saved
// as PNG and SVG is one map). Other files there do not count. -1 when
// `folder` cannot be read.
long count_saved_maps(const std::string& folder);

}  // namespace platform
