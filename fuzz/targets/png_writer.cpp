#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "fuzz/targets.h"
#include "platform/failure.h"
#include "platform/graphics_png.h"
#include "platform/headless.h"

namespace fuzz {
namespace {

// A PNG file as libpng reads it: one byte a pixel.
struct ReadBack {
  bool ok = false;
  int width = 0, height = 0, bit_depth = 0, colour_type = 0, interlace = 0;
  std::vector<png_color> palette;
  std::vector<std::vector<uint8_t>> rows;
};

struct Source {
  std::string bytes;
  size_t at = 0;
};

void read_from(png_structp png, png_bytep out, png_size_t length) {
  auto* source = static_cast<Source*>(png_get_io_ptr(png));
  if (source->bytes.size() - source->at < length) png_error(png, "past the end");
  std::memcpy(out, source->bytes.data() + source->at, length);
  source->at += length;
}

void no_warning(png_structp, png_const_charp) {}

// Kept free of objects with destructors between setjmp and longjmp.
bool read_rows(Source* source, ReadBack* out) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, no_warning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, source, read_from);
  png_read_info(png, info);
  out->width = static_cast<int>(png_get_image_width(png, info));
  out->height = static_cast<int>(png_get_image_height(png, info));
  out->bit_depth = png_get_bit_depth(png, info);
  out->colour_type = png_get_color_type(png, info);
  out->interlace = png_get_interlace_type(png, info);
  png_colorp palette = nullptr;
  int count = 0;
  if (png_get_PLTE(png, info, &palette, &count)) out->palette.assign(palette, palette + count);
  png_set_packing(png);  // one byte a pixel, the index unchanged
  png_read_update_info(png, info);
  out->rows.resize(static_cast<size_t>(out->height));
  for (auto& row : out->rows) {
    row.resize(png_get_rowbytes(png, info));
    png_read_row(png, row.data(), nullptr);
  }
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

ReadBack read_png(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  Source source{std::string(std::istreambuf_iterator<char>(file), {})};
  ReadBack out;
  out.ok = read_rows(&source, &out);
  return out;
}

std::set<std::string> names_in(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

uint16_t word(const std::string& bytes, size_t& at) {
  uint16_t value = 0;
  for (int i = 0; i < 2; ++i) {
    value = static_cast<uint16_t>(value << 8 |
                                  (at < bytes.size() ? static_cast<uint8_t>(bytes[at]) : 0));
    ++at;
  }
  return value;
}

// Draws the program in `ops` with the primitives, eight bytes an operation:
// what, two points (16-bit), a colour and a dash pattern, or text cells.
void draw(platform::Headless& machine, const std::string& ops) {
  auto& graphics = machine.platform.graphics();
  auto& screen = machine.platform.screen();
  for (size_t at = 0; at + 1 < ops.size() && at < 8 * 200;) {
    const auto what = static_cast<uint8_t>(ops[at++]);
    const int x1 = static_cast<int16_t>(word(ops, at)), y1 = static_cast<int16_t>(word(ops, at));
    const int x2 = static_cast<int16_t>(word(ops, at)) % 2048;
    const auto colour = static_cast<uint8_t>(at < ops.size() ? ops[at] : 0);
    ++at;
    try {
      switch (what % 5) {
        case 0: graphics.set_pixel(x1, y1, colour & 0x0F); break;
        case 1: graphics.line(x1 % 2048, y1 % 2048, x2, x2 / 3, colour & 0x0F); break;
        case 2:
          graphics.line(x1 % 2048, y1 % 2048, x2, -x2, colour & 0x0F, platform::LineShape::kBox,
                        static_cast<uint16_t>(x1 * 31 + y1));
          break;
        case 3: graphics.circle(x1 % 1024, y1 % 1024, std::abs(x2) % 512, colour & 0x0F); break;
        case 4:
          screen.set_cell(std::abs(y1) % 25, std::abs(x1) % 80,
                          platform::Cell{static_cast<uint8_t>(x2), colour});
          break;
      }
    } catch (const platform::Failure&) {
    }
  }
}

}  // namespace

// Input: the mode (0 text, 1 CGA, 2 Hercules, 3 EGA/VGA) and which of the
// file numbers 1 to 8 are taken already (a bit each), then the drawing.
int png_writer(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static const platform::DisplayMode kModes[] = {
      platform::DisplayMode::kText, platform::DisplayMode::kCga, platform::DisplayMode::kHercules,
      platform::DisplayMode::kEgaVga};
  const platform::DisplayMode mode = kModes[data[0] % 4];
  const uint8_t taken = data[1];
  fresh_scratch_folder();
  std::filesystem::create_directory("maps");
  for (int n = 1; n <= 8; ++n) {
    if (taken & (1 << (n - 1))) write_file("maps/permap-00" + std::to_string(n) + ".png", "taken");
  }
  const std::set<std::string> before = names_in("maps");

  platform::Headless machine;
  machine.platform.graphics().set_mode(mode);
  draw(machine, std::string(reinterpret_cast<const char*>(data) + 2, size - 2));
  const platform::Framebuffer& fb = machine.platform.graphics().framebuffer();
  const platform::SavedMap saved = platform::save_map_png(fb, "maps");

  std::set<std::string> after = names_in("maps");
  if (!fb.is_graphics()) {
    if (saved.saved || saved.notice.empty() || saved.notice.size() > 79 || after != before)
      broken("a text mode was saved, or said nothing");
    return 0;
  }
  int first_free = 1;
  while (first_free <= 8 && (taken & (1 << (first_free - 1)))) ++first_free;
  char name[32];
  std::snprintf(name, sizeof name, "permap-%03d.png", first_free);
  if (!saved.saved || saved.path != std::string("maps/") + name)
    broken("not saved as the first free number");
  after.erase(name);
  if (after != before) broken("other files changed, or a temporary was left");

  // The round trip: libpng reads back the palette, the size and every pixel.
  const ReadBack png = read_png(saved.path);
  if (!png.ok) broken("libpng cannot read the saved map");
  const int height = platform::saved_height(fb.width);
  if (png.width != fb.width || png.height != height || png.bit_depth != 4 ||
      png.colour_type != PNG_COLOR_TYPE_PALETTE || png.interlace != PNG_INTERLACE_NONE)
    broken("the saved map has another form");
  if (png.palette.size() != 16) broken("the palette is not the 16 EGA colours");
  for (size_t i = 0; i < 16; ++i) {
    const uint32_t rgb = static_cast<uint32_t>(png.palette[i].red) << 16 |
                         static_cast<uint32_t>(png.palette[i].green) << 8 | png.palette[i].blue;
    if (rgb != platform::kEgaPalette[i]) broken("a palette colour changed");
  }
  for (int y = 0; y < height; ++y) {
    const int source = platform::saved_source_row(y, fb.height, height);
    if (source < 0 || source >= fb.height) broken("an output row from outside the picture");
    for (int x = 0; x < fb.width; ++x) {
      if (png.rows[static_cast<size_t>(y)][static_cast<size_t>(x)] != (fb.at(x, source) & 0x0F))
        broken("a pixel changed");
    }
  }
  return 0;
}

}  // namespace fuzz
