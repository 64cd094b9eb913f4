// The font sheet's checks: the file, its PNG signature, its size in pixels and the window its
// cells make.
#include "display/font_sheet.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <libtcod.hpp>

#include "play/main9.h"

namespace {

const char* const FONT_REMEDY = "; `bash scripts/play.sh` builds it and starts the game in the build folder";

}  // namespace

std::string font_sheet_problem(const std::string& path, int* cell_width, int* cell_height) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  const std::string sheet = "the font sheet " + path;
  if (!fs::exists(status))
    return sheet + " is missing from " + fs::current_path(error).string() + FONT_REMEDY;
  if (!fs::is_regular_file(status)) return sheet + " is not a file" + FONT_REMEDY;
  errno = 0;
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    const std::string reason = errno != 0 ? std::strerror(errno) : "it cannot be opened";
    return sheet + " cannot be read (" + reason + ")" + FONT_REMEDY;
  }
  char signature[8] = {};
  file.read(signature, sizeof signature);
  if (file.gcount() == 0) return sheet + " is empty" + FONT_REMEDY;
  if (file.gcount() < 8 || std::memcmp(signature, "\x89PNG\r\n\x1a\n", sizeof signature) != 0)
    return sheet + " is not a PNG image" + FONT_REMEDY;
  TCOD_Image* image = TCOD_image_load(path.c_str());
  if (!image) return sheet + " is truncated or damaged" + FONT_REMEDY;
  int width = 0;
  int height = 0;
  TCOD_image_get_size(image, &width, &height);
  TCOD_image_delete(image);
  if (width <= 0 || height <= 0 || width % SHEET_COLUMNS != 0 || height % SHEET_ROWS != 0) {
    return sheet + " is " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels; it must hold " + std::to_string(SHEET_COLUMNS) + " x " + std::to_string(SHEET_ROWS) +
           " equal cells, a width divisible by " + std::to_string(SHEET_COLUMNS) + " and a height by " +
           std::to_string(SHEET_ROWS) + " (128 x 2048 for 8-pixel cells)" + FONT_REMEDY;
  }
  if (cell_width) *cell_width = width / SHEET_COLUMNS;
  if (cell_height) *cell_height = height / SHEET_ROWS;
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
