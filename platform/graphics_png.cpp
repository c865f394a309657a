#include "platform/graphics_png.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/files.h"

namespace platform {

namespace {

constexpr int kMaxNumber = 99999;

struct PngFailure {
  char message[160] = "";
};

void on_png_error(png_structp png, png_const_charp message) {
  auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
  std::snprintf(failure->message, sizeof failure->message, "%s", message);
  png_longjmp(png, 1);
}

void on_png_warning(png_structp, png_const_charp) {}

// Writes packed 4-bit rows. Kept free of objects with destructors, as
// libpng leaves it by longjmp on failure.
bool write_png(FILE* file, int width, int height, png_bytepp rows, PngFailure* failure) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, failure, on_png_error, on_png_warning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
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

// Puts `temporary` at `final` unless something is there already.
int rename_without_replacing(const std::string& temporary, const std::string& final) {
  if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, final.c_str(), RENAME_NOREPLACE) == 0)
    return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without the flag: a hard link refuses an existing name.
  if (::link(temporary.c_str(), final.c_str()) != 0) return errno;
  ::unlink(temporary.c_str());
  return 0;
}

}  // namespace

std::optional<std::string> save_maps_folder() {
  const char* value = std::getenv("VARLEN_SAVE_MAPS");
  if (value == nullptr || value[0] == '\0') return std::nullopt;
  return std::string(value);
}

int saved_height(int width) {
  return width * 3 / 4;
}

int saved_source_row(int y, int framebuffer_height, int output_height) {
  return static_cast<int>(static_cast<long>(y) * framebuffer_height / output_height);
}

SavedMap save_map_png(const Framebuffer& fb, const std::string& folder) {
  SavedMap result;
  if (!fb.is_graphics() || fb.width <= 0) {
    result.notice = notice_of(folder, "no graphics mode is set");
    return result;
  }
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

  std::string temporary = folder + "/.permap-XXXXXX";
  const int fd = ::mkstemp(temporary.data());  // O_CREAT | O_EXCL
  if (fd < 0) {
    result.notice = notice_of(folder, std::strerror(errno));
    return result;
  }
  ::fchmod(fd, new_file_mode());  // mkstemp makes it private
  FILE* file = ::fdopen(fd, "wb");
  if (file == nullptr) {
    const int error = errno;
    ::close(fd);
    ::unlink(temporary.c_str());
    result.notice = notice_of(folder, std::strerror(error));
    return result;
  }
  PngFailure failure;
  const bool written = write_png(file, fb.width, height, rows.data(), &failure);
  const bool flushed = std::fflush(file) == 0 && ::fsync(fd) == 0;
  const int flush_error = errno;
  const bool closed = std::fclose(file) == 0;
  if (!written || !flushed || !closed) {
    ::unlink(temporary.c_str());
    result.notice = notice_of(
        folder, !written ? std::string(failure.message[0] ? failure.message : "PNG failure")
                         : std::strerror(flush_error));
    return result;
  }
  for (int number = 1; number <= kMaxNumber; ++number) {
    char name[32];
    std::snprintf(name, sizeof name, "/permap-%03d.png", number);
    const std::string final = folder + name;
    struct stat existing;
    if (::lstat(final.c_str(), &existing) == 0) continue;
    const int error = rename_without_replacing(temporary, final);
    if (error == EEXIST) continue;  // taken meanwhile
    if (error != 0) {
      ::unlink(temporary.c_str());
      result.notice = notice_of(folder, std::strerror(error));
      return result;
    }
    result.saved = true;
    result.path = final;
    return result;
  }
  ::unlink(temporary.c_str());
  result.notice = notice_of(folder, "no free file number");
  return result;
}

}  // namespace platform
