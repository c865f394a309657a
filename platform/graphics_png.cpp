#include "platform/graphics_png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <new>
#include <vector>

#include "platform/failure.h"

namespace platform {

namespace {

// What libpng's callbacks share with the encoder. Kept free of objects with
// destructors in the frames libpng leaves by longjmp.
struct PngOutput {
  std::string* bytes = nullptr;
  char message[160] = "";
};

void on_png_error(png_structp png, png_const_charp message) {
  auto* output = static_cast<PngOutput*>(png_get_error_ptr(png));
  std::snprintf(output->message, sizeof output->message, "%s", message);
  png_longjmp(png, 1);
}

void on_png_warning(png_structp, png_const_charp) {}

// True when the bytes were added; false when memory ran out (libpng is then
// told so outside any C++ frame that would need unwinding).
bool append(std::string& bytes, const png_bytep data, size_t length) noexcept {
  try {
    bytes.append(reinterpret_cast<const char*>(data), length);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

void on_png_write(png_structp png, png_bytep data, size_t length) {
  auto* output = static_cast<PngOutput*>(png_get_io_ptr(png));
  if (!append(*output->bytes, data, length)) png_error(png, "out of memory");
}

void on_png_flush(png_structp) {}

// Writes packed 4-bit rows into `output`.
bool write_png(PngOutput* output, int width, int height, png_bytepp rows) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, output, on_png_error, on_png_warning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, output, on_png_write, on_png_flush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 4,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  for (int i = 0; i < 16; ++i) {
    palette[i].red = static_cast<png_byte>(kEgaPalette[i] >> 16);
    palette[i].green = static_cast<png_byte>(kEgaPalette[i] >> 8);
    palette[i].blue = static_cast<png_byte>(kEgaPalette[i]);
  }
  png_set_PLTE(png, info, palette, 16);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

int saved_height(int width) {
  return width * 3 / 4;
}

int saved_source_row(int y, int framebuffer_height, int output_height) {
  return static_cast<int>(static_cast<long>(y) * framebuffer_height / output_height);
}

std::string encode_map_png(const Framebuffer& fb) {
  if (!fb.is_graphics() || fb.width <= 0 || fb.height <= 0 ||
      fb.pixels.size() != static_cast<size_t>(fb.width) * static_cast<size_t>(fb.height))
    return {};
  const int height = saved_height(fb.width);
  const size_t row_bytes = static_cast<size_t>(fb.width + 1) / 2;
  std::vector<png_byte> packed(row_bytes * height, 0);
  std::vector<png_bytep> rows(height);
  for (int y = 0; y < height; ++y) {
    png_bytep row = packed.data() + row_bytes * y;
    rows[y] = row;
    const int source = saved_source_row(y, fb.height, height);
    for (int x = 0; x < fb.width; ++x) {
      const png_byte colour = fb.at(x, source) & 0x0F;
      row[x / 2] |= static_cast<png_byte>(x % 2 == 0 ? colour << 4 : colour);
    }
  }
  std::string bytes;
  PngOutput output;
  output.bytes = &bytes;
  if (!write_png(&output, fb.width, height, rows.data()))
    throw Failure(kOutOfMemory, std::source_location::current(),
                  output.message[0] != '\0' ? output.message : "PNG failure");
  return bytes;
}

std::string encode_colours_png(const std::vector<uint8_t>& colours, int width, int height) {
  if (width <= 0 || height <= 0 ||
      colours.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
    return {};
  const size_t row_bytes = static_cast<size_t>(width + 1) / 2;
  std::vector<png_byte> packed(row_bytes * height, 0);
  std::vector<png_bytep> rows(height);
  for (int y = 0; y < height; ++y) {
    png_bytep row = packed.data() + row_bytes * y;
    rows[y] = row;
    const uint8_t* source = colours.data() + static_cast<size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      const png_byte colour = source[x] & 0x0F;
      row[x / 2] |= static_cast<png_byte>(x % 2 == 0 ? colour << 4 : colour);
    }
  }
  std::string bytes;
  PngOutput output;
  output.bytes = &bytes;
  if (!write_png(&output, width, height, rows.data()))
    throw Failure(kOutOfMemory, std::source_location::current(),
                  output.message[0] != '\0' ? output.message : "PNG failure");
  return bytes;
}

SavedMap save_map_png(const Framebuffer& framebuffer, const std::string& folder) {
  return save_map(framebuffer, folder, kPngMaps);
}

}  // namespace platform
