#include "platform/graphics_png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <new>
#include <optional>
#include <vector>

#include "platform/failure.h"
#include "platform/shared_library.h"

namespace platform {

namespace {

// libpng (and zlib under it) only for saved maps and pictures, loaded the
// first time one is made: a start-up without them does without linking
// either.
struct Png {
  decltype(&png_create_write_struct) create_write_struct = nullptr;
  decltype(&png_create_info_struct) create_info_struct = nullptr;
  decltype(&png_destroy_write_struct) destroy_write_struct = nullptr;
  decltype(&png_set_longjmp_fn) set_longjmp_fn = nullptr;
  decltype(&png_set_write_fn) set_write_fn = nullptr;
  decltype(&png_set_IHDR) set_IHDR = nullptr;
  decltype(&png_set_PLTE) set_PLTE = nullptr;
  decltype(&png_write_info) write_info = nullptr;
  decltype(&png_write_image) write_image = nullptr;
  decltype(&png_write_end) write_end = nullptr;
  decltype(&png_get_error_ptr) get_error_ptr = nullptr;
  decltype(&png_get_io_ptr) get_io_ptr = nullptr;
  decltype(&png_longjmp) longjmp_to = nullptr;
  decltype(&png_error) error = nullptr;
};

std::optional<Png> load_png_from(const char* library) {
  SharedLibrary lib(library);
  Png png;
  lib.bind(png.create_write_struct, "png_create_write_struct");
  lib.bind(png.create_info_struct, "png_create_info_struct");
  lib.bind(png.destroy_write_struct, "png_destroy_write_struct");
  lib.bind(png.set_longjmp_fn, "png_set_longjmp_fn");
  lib.bind(png.set_write_fn, "png_set_write_fn");
  lib.bind(png.set_IHDR, "png_set_IHDR");
  lib.bind(png.set_PLTE, "png_set_PLTE");
  lib.bind(png.write_info, "png_write_info");
  lib.bind(png.write_image, "png_write_image");
  lib.bind(png.write_end, "png_write_end");
  lib.bind(png.get_error_ptr, "png_get_error_ptr");
  lib.bind(png.get_io_ptr, "png_get_io_ptr");
  lib.bind(png.longjmp_to, "png_longjmp");
  lib.bind(png.error, "png_error");
  if (!lib.keep()) return std::nullopt;
  return png;
}

const Png* libpng() {
  static const std::optional<Png> loaded = load_png_from(VARLEN_PNG_LIBRARY);
  return loaded ? &*loaded : nullptr;
}

// What libpng's callbacks share with the encoder. Kept free of objects with
// destructors in the frames libpng leaves by longjmp.
struct PngOutput {
  std::string* bytes = nullptr;
  char message[160] = "";
};

void on_png_error(png_structp png, png_const_charp message) {
  auto* output = static_cast<PngOutput*>(libpng()->get_error_ptr(png));
  std::snprintf(output->message, sizeof output->message, "%s", message);
  libpng()->longjmp_to(png, 1);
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
  auto* output = static_cast<PngOutput*>(libpng()->get_io_ptr(png));
  if (!append(*output->bytes, data, length)) libpng()->error(png, "out of memory");
}

void on_png_flush(png_structp) {}

// Writes packed 4-bit rows into `output`.
// False, with the reason in output->message, when libpng cannot be loaded
// or cannot go on.
bool write_png(PngOutput* output, int width, int height, png_bytepp rows) {
  const Png* lib = libpng();
  if (lib == nullptr) {
    std::snprintf(output->message, sizeof output->message, "%s cannot be loaded",
                  VARLEN_PNG_LIBRARY);
    return false;
  }
  png_structp png =
      lib->create_write_struct(PNG_LIBPNG_VER_STRING, output, on_png_error, on_png_warning);
  if (png == nullptr) return false;
  png_infop info = lib->create_info_struct(png);
  if (info == nullptr || setjmp(*lib->set_longjmp_fn(png, longjmp, sizeof(jmp_buf)))) {
    lib->destroy_write_struct(&png, &info);
    return false;
  }
  lib->set_write_fn(png, output, on_png_write, on_png_flush);
  lib->set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 4,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  for (int i = 0; i < 16; ++i) {
    palette[i].red = static_cast<png_byte>(kEgaPalette[i] >> 16);
    palette[i].green = static_cast<png_byte>(kEgaPalette[i] >> 8);
    palette[i].blue = static_cast<png_byte>(kEgaPalette[i]);
  }
  lib->set_PLTE(png, info, palette, 16);
  lib->write_info(png, info);
  lib->write_image(png, rows);
  lib->write_end(png, info);
  lib->destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool can_load_png_encoder(const char* library) {
  return library == nullptr ? libpng() != nullptr : load_png_from(library).has_value();
}

int saved_height(int width) {
  return width * 3 / 4;
}

int saved_source_row(int y, int framebuffer_height, int output_height) {
  // Repeats rows to fill the taller picture. From 200 rows to 480, output rows 0-2 show row 0,
  // rows 3-4 show row 1, and row 479 shows row 199.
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
