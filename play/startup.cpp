// Start-up and the run of the program from the title menu to the end of play.
#include "play/startup.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>

#include "chargen/creation_screen.h"
#include "chargen/title_menu.h"
#include "display/glyphs.h"
#include "platform/display_check.h"
#include "platform/platform.h"
#include "platform/trace.h"
#include "play/main9.h"
#include "play/main_loop.h"
#include "world/level_generator.h"

namespace {

constexpr const char* FONT_SHEET = "terminal.png";
// The sheet's layout: 16 columns by 256 rows of equal cells, of whatever size the font draws.
constexpr int SHEET_COLUMNS = 16;
constexpr int SHEET_ROWS = 256;
// The cell size of the sheet the game is built with; a window of such cells fits any display.
constexpr int DEFAULT_CELL = 8;

const char* const FONT_REMEDY = "; `bash scripts/play.sh` builds it and starts the game in the build folder";

std::string cannot_start(const std::string& what) { return "kyr: cannot start: " + what; }

}  // namespace

std::string font_sheet_problem(const std::string& path, int* cell_width, int* cell_height) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  const std::string sheet = "the font sheet " + path;
  if (!fs::exists(status))
    return cannot_start(sheet + " is missing from " + fs::current_path(error).string() + FONT_REMEDY);
  if (!fs::is_regular_file(status)) return cannot_start(sheet + " is not a file" + FONT_REMEDY);
  errno = 0;
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    const std::string reason = errno != 0 ? std::strerror(errno) : "it cannot be opened";
    return cannot_start(sheet + " cannot be read (" + reason + ")" + FONT_REMEDY);
  }
  char signature[8] = {};
  file.read(signature, sizeof signature);
  if (file.gcount() == 0) return cannot_start(sheet + " is empty" + FONT_REMEDY);
  if (file.gcount() < 8 || std::memcmp(signature, "\x89PNG\r\n\x1a\n", sizeof signature) != 0)
    return cannot_start(sheet + " is not a PNG image" + FONT_REMEDY);
  TCOD_Image* image = TCOD_image_load(path.c_str());
  if (!image) return cannot_start(sheet + " is truncated or damaged" + FONT_REMEDY);
  int width = 0;
  int height = 0;
  TCOD_image_get_size(image, &width, &height);
  TCOD_image_delete(image);
  if (width <= 0 || height <= 0 || width % SHEET_COLUMNS != 0 || height % SHEET_ROWS != 0) {
    return cannot_start(sheet + " is " + std::to_string(width) + " x " + std::to_string(height) +
                        " pixels; it must hold " + std::to_string(SHEET_COLUMNS) + " x " +
                        std::to_string(SHEET_ROWS) + " equal cells, a width divisible by " +
                        std::to_string(SHEET_COLUMNS) + " and a height by " + std::to_string(SHEET_ROWS) +
                        " (128 x 2048 for 8-pixel cells)" + FONT_REMEDY);
  }
  if (cell_width) *cell_width = width / SHEET_COLUMNS;
  if (cell_height) *cell_height = height / SHEET_ROWS;
  return "";
}

std::string window_too_large(int cell_width, int cell_height, int display_width, int display_height) {
  if (cell_width <= DEFAULT_CELL && cell_height <= DEFAULT_CELL) return "";
  const int width = win_x * cell_width;
  const int height = win_y * cell_height;
  if (width <= display_width && height <= display_height) return "";
  auto size = [](int w, int h) { return std::to_string(w) + " x " + std::to_string(h); };
  return cannot_start(
      "the font sheet " + std::string(FONT_SHEET) + " has " + size(cell_width, cell_height) +
      " pixel cells, which make a window of " + size(width, height) + " pixels, larger than the " +
      size(display_width, display_height) +
      " pixels of the display it opens on; use a sheet of smaller cells, such as the 8-pixel one"
      " that `bash scripts/play.sh` builds");
}

void start_up() {
  int cell_width = 0;
  int cell_height = 0;
  std::string problem = font_sheet_problem(FONT_SHEET, &cell_width, &cell_height);
  if (!problem.empty()) throw Start_up_failed{problem};
  TCODConsole::setCustomFont(FONT_SHEET, TCOD_FONT_LAYOUT_ASCII_INCOL, SHEET_COLUMNS, SHEET_ROWS);
  TCODSystem::setFps(LIMIT_FPS);
  make_map(player);
  fill_fov_map(fov_map);
  fill_fov_map(fov_map_mons);
  // Found out before SDL starts: its probing of every driver would write lines of its own.
  problem = display_unreachable();
  if (!problem.empty()) throw Start_up_failed{cannot_start(problem)};
  // A sheet of larger cells can make a window that runs off the display; asking SDL for the
  // display's size costs a start of its video, so the default sheet is not asked about.
  int display_width = 0;
  int display_height = 0;
  if ((cell_width > DEFAULT_CELL || cell_height > DEFAULT_CELL) &&
      display_usable_size(&display_width, &display_height)) {
    problem = window_too_large(cell_width, cell_height, display_width, display_height);
    if (!problem.empty()) throw Start_up_failed{problem};
  }
  // A quit signal during the steps above ends the program before the window opens.
  end_if_quit_requested();
  try {
    open_root_console(win_x, win_y, "Kyr");
  } catch (const std::exception&) {
    // libtcod found no video driver at all: display_problem says so.
  }
  problem = display_problem();
  if (!problem.empty()) throw Start_up_failed{cannot_start(problem)};
  set_start_of_play();
  install_glyphs();
}

int kyr_main() {
  guard_process();
  start_trace({quit_requested, quit_signal_received, quit_signal_fd});
  std::string failure;
  try {
    start_up();
    Title_choice choice = title_loop();
    if (choice == Title_choice::generate && creation_loop()) run_main_loop();
    if (choice == Title_choice::skip) run_main_loop();
  } catch (const Quit_request&) {
    // A close during a wait or a pause ends the program like a close in the main loop.
  } catch (const Start_up_failed& failed) {
    failure = failed.message;
  }
  // The window goes at once; the rest of the trace may wait for its reader.
  close_root_console();
  finish_trace();
  // The failure's line comes last, after the trace, so that it is not lost above it.
  if (!failure.empty()) finish_with_error_line(failure);
  return failure.empty() ? 0 : 1;
}
