#pragma once
// Reading back a saved map's PNG file, so a test can compare its pixels with
// the framebuffer they came from.
#include <cstdint>
#include <string>
#include <vector>

namespace testkit {

// An indexed PNG as its header says and its pixels one byte each (the
// palette index as written). Empty (width 0) when the file is missing or
// is no PNG.
struct PngFile {
  int width = 0, height = 0, bit_depth = 0, colour_type = 0;
  struct Colour {
    uint8_t red = 0, green = 0, blue = 0;
  };
  std::vector<Colour> palette;
  std::vector<std::vector<uint8_t>> rows;
};

PngFile read_png(const std::string& path);
// The same from the bytes of a PNG (an image sent to a terminal).
PngFile decode_png(const std::string& bytes);

}  // namespace testkit
