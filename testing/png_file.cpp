#include "testing/png_file.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <fstream>
#include <iterator>

namespace testkit {

namespace {

// libpng reads from this.
struct PngSource {
  std::string bytes;
  size_t at = 0;
};

void read_from_source(png_structp png, png_bytep out, png_size_t length) {
  auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  if (source->bytes.size() - source->at < length) png_error(png, "past the end");
  std::memcpy(out, source->bytes.data() + source->at, length);
  source->at += length;
}

}  // namespace

PngFile read_png(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return decode_png(std::string(std::istreambuf_iterator<char>(file), {}));
}

PngFile decode_png(const std::string& bytes) {
  PngFile out;
  PngSource source{bytes};
  if (source.bytes.empty()) return out;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return PngFile{};
  }
  png_set_read_fn(png, &source, read_from_source);
  png_read_info(png, info);
  out.width = int(png_get_image_width(png, info));
  out.height = int(png_get_image_height(png, info));
  out.bit_depth = png_get_bit_depth(png, info);
  out.colour_type = png_get_color_type(png, info);
  png_colorp palette = nullptr;
  int count = 0;
  if (png_get_PLTE(png, info, &palette, &count)) {
    for (int i = 0; i < count; ++i)
      out.palette.push_back({palette[i].red, palette[i].green, palette[i].blue});
  }
  png_set_packing(png);  // one byte a pixel, the index unchanged
  png_read_update_info(png, info);
  out.rows.assign(out.height, std::vector<uint8_t>(png_get_rowbytes(png, info)));
  for (auto& row : out.rows) png_read_row(png, row.data(), nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return out;
}

}  // namespace testkit
