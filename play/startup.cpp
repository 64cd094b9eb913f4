// Start-up and the run of the program from the title menu to the end of play.
#include "play/startup.h"

#include <cerrno>
#include <exception>
#include <new>
#include <string>

#include "chargen/creation_screen.h"
#include "chargen/title_menu.h"
#include "display/font_sheet.h"
#include "display/glyphs.h"
#include "platform/display_check.h"
#include "platform/one_line.h"
#include "platform/platform.h"
#include "platform/shortage.h"
#include "platform/trace.h"
#include "play/main9.h"
#include "play/main_loop.h"
#include "world/level_generator.h"

namespace {

std::string cannot_start(const std::string& what) { return "kyr: cannot start: " + what; }

// The line of an error that ended the game, before its start-up was done or after: what it says,
// in one line, after the shortage of memory or descriptors that most likely caused it.
std::string failure_line(bool started, const std::exception& error, int error_number) {
  const bool memory = dynamic_cast<const std::bad_alloc*>(&error) != nullptr;
  const std::string shortage = shortage_after_failure(memory ? ENOMEM : error_number);
  const std::string what = (shortage.empty() ? "" : shortage + ": ") + message_line(error.what());
  if (!started) return cannot_start(what);
  return "kyr: the game stopped: " + what;
}

}  // namespace

void start_up() {
  int cell_width = 0;
  int cell_height = 0;
  std::string problem = font_sheet_problem(FONT_SHEET, &cell_width, &cell_height);
  if (!problem.empty()) throw Start_up_failed{cannot_start(problem)};
  use_font_sheet(FONT_SHEET);
  TCODSystem::setFps(LIMIT_FPS);
  make_map(player);
  fill_fov_map(fov_map);
  fill_fov_map(fov_map_mons);
  // Found out before SDL starts: its probing of every driver would write lines of its own.
  std::string driver;
  problem = display_unreachable(&driver);
  if (!problem.empty()) throw Start_up_failed{cannot_start(problem)};
  // A quit signal during the steps above ends the program before SDL starts.
  end_if_quit_requested();
  // SDL's video starts once, on the display found, and the window opens on it: its size is that
  // of the display the window opens on, and the X server never finds the game without a client.
  errno = 0;
  start_video(driver);
  problem = video_problem(errno);
  if (!problem.empty()) throw Start_up_failed{cannot_start(problem)};
  // A sheet of larger cells can make a window that runs off the display.
  int display_width = 0;
  int display_height = 0;
  if (display_usable_size(&display_width, &display_height)) {
    problem = window_too_large(cell_width, cell_height, display_width, display_height);
    if (!problem.empty()) throw Start_up_failed{cannot_start(problem)};
  }
  end_if_quit_requested();
  errno = 0;
  std::string why;
  try {
    open_root_console(win_x, win_y, "Kyr");
  } catch (const std::exception& failed) {
    // libtcod could not open the window: window_problem says so.
    why = failed.what();
  }
  problem = window_problem(errno, why);
  if (!problem.empty()) throw Start_up_failed{cannot_start(problem)};
  // The window's own connections hold the display from here on.
  release_display_hold();
  set_start_of_play();
  install_glyphs();
}

int kyr_main() {
  guard_process();
  start_trace({quit_requested, quit_signal_received, quit_signal_fd});
  bool started = false;
  try {
    start_up();
    started = true;
    Title_choice choice = title_loop();
    if (choice == Title_choice::generate && creation_loop()) run_main_loop();
    if (choice == Title_choice::skip) run_main_loop();
  } catch (const Quit_request&) {
    // A close during a wait or a pause ends the program like a close in the main loop.
  } catch (const Start_up_failed& failed) {
    add_error_line(failed.message);
  } catch (const std::exception& error) {
    // Whatever else went wrong (libtcod's or SDL's own failures, memory that ran out) ends the game
    // with its one line.
    add_error_line(failure_line(started, error, errno));
  }
  // The window goes at once; the rest of the trace may wait for its reader. The error lines come
  // last, after the trace, so that they are not lost above it.
  close_root_console();
  finish_trace();
  finish_error_lines();
  return way_out_status();
}
