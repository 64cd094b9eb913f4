// The font sheet's checks: the file, its PNG header (signature, size in pixels, layout), the
// whole image, and the window its cells make.
#include "display/font_sheet.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <libtcod.hpp>

#include "platform/one_line.h"
#include "platform/shortage.h"
#include "play/main9.h"

namespace {

const char* const FONT_REMEDY = "; `bash scripts/play.sh` builds it and starts the game in the build folder";

// The bytes that open every PNG, and the header chunk that must follow them: its length, its
// name, then the width and height, each four bytes, most significant first.
constexpr unsigned char PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr size_t HEADER_SIZE = 24;
// A cell larger than this makes a window larger than any display.
constexpr int MOST_CELL = 64;

uint32_t big_endian(const unsigned char* bytes) {
  return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

// The most bytes a PNG of width x height pixels takes, stored without compression at the deepest
// colour (8 bytes a pixel and a filter byte a row, doubled), with room for any text, profile
// and chunk headers it carries besides.
uint64_t most_bytes(uint64_t width, uint64_t height) { return 2 * height * (1 + width * 8) + (16u << 20); }

// Reads up to size bytes from fd; how many it read.
size_t read_up_to(int fd, unsigned char* bytes, size_t size) {
  size_t got = 0;
  while (got < size) {
    const ssize_t n = read(fd, bytes + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  return got;
}

std::string pixels(uint64_t width, uint64_t height) {
  return std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

// What is wrong with the sheet at path, as far as its file and its header tell; its size in pixels
// goes to width and height.
std::string header_problem(const std::string& path, uint64_t* width, uint64_t* height) {
  const std::string sheet = "the font sheet " + one_line(path);
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) {
      std::error_code unknown;
      return sheet + " is missing from " + one_line(std::filesystem::current_path(unknown).string()) +
             FONT_REMEDY;
    }
    const std::string shortage = resource_shortage(error);
    if (!shortage.empty()) return shortage + ": " + sheet + " could not be opened";
    return sheet + " cannot be read (" + std::strerror(error) + ")" + FONT_REMEDY;
  }
  struct stat file {};
  unsigned char header[HEADER_SIZE] = {};
  const bool regular = fstat(fd, &file) == 0 && S_ISREG(file.st_mode);
  errno = 0;
  const size_t got = regular ? read_up_to(fd, header, sizeof header) : 0;
  const int read_error = errno;
  close(fd);
  if (!regular) return sheet + " is not a file" + FONT_REMEDY;
  if (read_error != 0 && got < sizeof header)
    return sheet + " cannot be read (" + std::strerror(read_error) + ")" + FONT_REMEDY;
  if (got == 0) return sheet + " is empty" + FONT_REMEDY;
  if (got < sizeof PNG_SIGNATURE || std::memcmp(header, PNG_SIGNATURE, sizeof PNG_SIGNATURE) != 0)
    return sheet + " is not a PNG image" + FONT_REMEDY;
  if (got < sizeof header || big_endian(header + 8) != 13 || std::memcmp(header + 12, "IHDR", 4) != 0)
    return sheet + " is truncated or damaged" + FONT_REMEDY;
  *width = big_endian(header + 16);
  *height = big_endian(header + 20);
  if (*width == 0 || *height == 0 || *width % SHEET_COLUMNS != 0 || *height % SHEET_ROWS != 0) {
    return sheet + " is " + pixels(*width, *height) + "; it must hold " + std::to_string(SHEET_COLUMNS) +
           " x " + std::to_string(SHEET_ROWS) + " equal cells, a width divisible by " +
           std::to_string(SHEET_COLUMNS) + " and a height by " + std::to_string(SHEET_ROWS) +
           " (128 x 2048 for 8-pixel cells)" + FONT_REMEDY;
  }
  if (*width / SHEET_COLUMNS > MOST_CELL || *height / SHEET_ROWS > MOST_CELL) {
    return sheet + " is " + pixels(*width, *height) + ", cells of " +
           pixels(*width / SHEET_COLUMNS, *height / SHEET_ROWS) + "; its cells may be at most " +
           std::to_string(MOST_CELL) + " x " + std::to_string(MOST_CELL) + " pixels" + FONT_REMEDY;
  }
  const uint64_t bytes = static_cast<uint64_t>(file.st_size);
  if (bytes > most_bytes(*width, *height)) {
    return sheet + " is " + std::to_string(bytes) + " bytes, more than any PNG of " +
           pixels(*width, *height) + " takes: it is damaged" + FONT_REMEDY;
  }
  return "";
}

}  // namespace

std::string font_sheet_problem(const std::string& path, int* cell_width, int* cell_height) {
  uint64_t width = 0;
  uint64_t height = 0;
  std::string problem = header_problem(path, &width, &height);
  if (!problem.empty()) return problem;
  // The header is sound: the whole image, as libtcod reads it.
  errno = 0;
  TCOD_Image* image = TCOD_image_load(path.c_str());
  if (!image) {
    const std::string shortage = shortage_after_failure(errno);
    if (!shortage.empty()) return shortage + ": the font sheet " + one_line(path) + " could not be loaded";
    return "the font sheet " + one_line(path) + " is truncated or damaged" + FONT_REMEDY;
  }
  int loaded_width = 0;
  int loaded_height = 0;
  TCOD_image_get_size(image, &loaded_width, &loaded_height);
  TCOD_image_delete(image);
  if (static_cast<uint64_t>(loaded_width) != width || static_cast<uint64_t>(loaded_height) != height)
    return "the font sheet " + one_line(path) + " is truncated or damaged" + FONT_REMEDY;
  if (cell_width) *cell_width = static_cast<int>(width) / SHEET_COLUMNS;
  if (cell_height) *cell_height = static_cast<int>(height) / SHEET_ROWS;
  return "";
}

void use_font_sheet(const char* path) {
  TCODConsole::setCustomFont(path, TCOD_FONT_LAYOUT_ASCII_INCOL, SHEET_COLUMNS, SHEET_ROWS);
}

std::string window_too_large(int cell_width, int cell_height, int display_width, int display_height) {
  if (cell_width <= DEFAULT_CELL && cell_height <= DEFAULT_CELL) return "";
  const int width = win_x * cell_width;
  const int height = win_y * cell_height;
  if (width <= display_width && height <= display_height) return "";
  auto size = [](int w, int h) { return std::to_string(w) + " x " + std::to_string(h); };
  return "the font sheet " + std::string(FONT_SHEET) + " has " + size(cell_width, cell_height) +
         " pixel cells, which make a window of " + size(width, height) + " pixels, larger than the " +
         size(display_width, display_height) +
         " pixels of the display it opens on; use a sheet of smaller cells, such as the 8-pixel one"
         " that `bash scripts/play.sh` builds";
}
