// The look for a display before SDL starts, at the driver SDL started and at the window it opened.
#include "platform/display_check.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <libtcod.hpp>
#include <thread>
#include <vector>

#include "platform/one_line.h"
#include "platform/shortage.h"

namespace {

const char* const DISPLAY_REMEDY = "; run the game in a desktop session, where DISPLAY names the X display";

// The names of a comma-separated list, as SDL reads SDL_VIDEODRIVER.
std::vector<std::string> names_of(const std::string& list) {
  std::vector<std::string> names;
  for (size_t start = 0; start <= list.size();) {
    const size_t end = std::min(list.find(',', start), list.size());
    names.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

bool same_name(const std::string& a, const char* b) { return SDL_strcasecmp(a.c_str(), b) == 0; }

// SDL's drivers that open anywhere and show nothing: SDL falls back to them when it finds no
// display, and the tests ask for them by name.
bool shows_nothing(const std::string& driver) {
  for (const char* hidden : {"offscreen", "dummy", "evdev"})
    if (same_name(driver, hidden)) return true;
  return false;
}

// Empty when the X display answers, else why not.
std::string x_problem(const Environment& environment, const Display_reach& reach) {
  const char* name = environment("DISPLAY");
  if (!name || !*name) return "DISPLAY names no X display";
  if (reach.x(name)) return "";
  return "the X display " + one_line(name) + " could not be reached";
}

// Empty when a Wayland compositor answers, else why not. looked_for, when given, tells whether one
// was looked for: the default display (WAYLAND_DISPLAY not set) can only be in XDG_RUNTIME_DIR.
std::string wayland_problem(const Environment& environment, const Display_reach& reach,
                            bool* looked_for = nullptr) {
  if (looked_for) *looked_for = true;
  // A compositor that started the game hands its connection over in WAYLAND_SOCKET.
  const char* socket = environment("WAYLAND_SOCKET");
  if (socket && *socket) return "";
  const char* set = environment("WAYLAND_DISPLAY");
  const std::string name = set && *set ? set : "wayland-0";
  const std::string display = "the Wayland display " + one_line(name) + " could not be reached";
  std::string path = name;
  if (name[0] != '/') {
    const char* runtime = environment("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) {
      if (looked_for) *looked_for = set && *set;
      return display + " (XDG_RUNTIME_DIR is not set)";
    }
    path = std::string(runtime) + "/" + name;
  }
  return reach.wayland(path) ? "" : display;
}

// Empty when the driver SDL_VIDEODRIVER names can open, else why not.
std::string driver_problem(const std::string& driver, const Environment& environment,
                           const Display_reach& reach) {
  if (same_name(driver, "x11")) return x_problem(environment, reach);
  if (same_name(driver, "wayland")) return wayland_problem(environment, reach);
  if (shows_nothing(driver)) return "";
  switch (reach.sdl(driver)) {
    case 1:
      return "";
    case 0:
      return "SDL's " + one_line(driver) + " video driver could not open";
    default:
      return "SDL has no video driver named \"" + one_line(driver) + "\"";
  }
}

// Whether SDL_VIDEODRIVER names the driver.
bool asked_for(const char* driver) {
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  for (const std::string& name : names_of(asked ? asked : ""))
    if (same_name(name, driver)) return true;
  return false;
}

std::string joined(const std::vector<std::string>& parts, const char* between) {
  std::string all;
  for (const std::string& part : parts) all += (all.empty() ? "" : between) + part;
  return all;
}

// The connection of the X display that answered, held until the window is up.
Display* held_display = nullptr;
// The error a real probe last failed with, for a shortage to be named by.
int probe_error = 0;

// A server that resets when its last client leaves refuses connections for the moment of its
// reset: another client that left just then (a panel's poll, a clipboard tool) makes the game's
// first connection fail. A local display whose socket is there is tried again this often.
constexpr int RESET_TRIES = 4;
constexpr auto RESET_PAUSE = std::chrono::milliseconds(50);

// Whether the X display named is local (":N" or "unix:N") with its server's socket in place.
bool local_server_listens(const std::string& name) {
  const size_t colon = name.find(':');
  if (colon == std::string::npos || (colon != 0 && name.compare(0, colon, "unix") != 0)) return false;
  const std::string number = name.substr(colon + 1, name.find('.', colon) - colon - 1);
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return false;
  struct stat socket_file {};
  return stat(("/tmp/.X11-unix/X" + number).c_str(), &socket_file) == 0 && S_ISSOCK(socket_file.st_mode);
}

// What is wrong with the environment's display, without what to do; found gets the driver of the
// display that answered ("x11" or "wayland"), or stays as it is when SDL_VIDEODRIVER names one.
std::string unreachable(const Environment& environment, const Display_reach& reach, std::string* found) {
  auto named = [&](const char* variable) {
    const char* value = environment(variable);
    return value && *value;
  };
  std::vector<std::string> problems;
  if (named("SDL_VIDEODRIVER")) {
    const std::string asked = environment("SDL_VIDEODRIVER");
    for (const std::string& driver : names_of(asked)) {
      const std::string problem = driver_problem(driver, environment, reach);
      if (problem.empty()) return "";
      problems.push_back(problem);
    }
    return "SDL_VIDEODRIVER=" + one_line(asked) + ": " + joined(problems, "; ");
  }
  // SDL's order: the X display, then the Wayland display.
  if (named("DISPLAY")) {
    const std::string problem = x_problem(environment, reach);
    if (problem.empty()) {
      if (found) *found = "x11";
      return "";
    }
    problems.push_back(problem);
  }
  bool looked_for = false;
  const std::string wayland = wayland_problem(environment, reach, &looked_for);
  if (wayland.empty()) {
    if (found) *found = "wayland";
    return "";
  }
  if (looked_for) problems.push_back(wayland);
  const std::string none = "no display was found to open the window on";
  if (problems.empty()) return none;
  // Only the default Wayland display was looked for: nothing in the environment names a display.
  if (!named("DISPLAY") && !named("WAYLAND_DISPLAY"))
    return none + ": DISPLAY names no X display, and " + wayland;
  return joined(problems, ", and ");
}

}  // namespace

bool x_display_answers(const std::string& name) {
  Display* display = nullptr;
  for (int tries = 0; !display && tries < RESET_TRIES; ++tries) {
    if (tries > 0) {
      if (!local_server_listens(name)) break;
      std::this_thread::sleep_for(RESET_PAUSE);
    }
    errno = 0;
    display = XOpenDisplay(name.c_str());
    probe_error = display ? 0 : errno;
  }
  if (!display) return false;
  if (held_display)
    XCloseDisplay(display);
  else
    held_display = display;
  return true;
}

void release_display_hold() {
  if (held_display) XCloseDisplay(held_display);
  held_display = nullptr;
}

bool wayland_display_answers(const std::string& socket_path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path and its terminating zero must fit, as libwayland requires.
  if (socket_path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, socket_path.c_str(), socket_path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    probe_error = errno;
    return false;
  }
  const bool answered = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  probe_error = answered ? 0 : errno;
  close(fd);
  return answered;
}

int sdl_driver_opens(const std::string& driver) {
  const char* known = nullptr;
  for (int i = 0; i < SDL_GetNumVideoDrivers() && !known; ++i)
    if (same_name(driver, SDL_GetVideoDriver(i))) known = SDL_GetVideoDriver(i);
  if (!known) return -1;
  const bool opened = SDL_VideoInit(known) == 0;
  if (opened) SDL_VideoQuit();
  return opened ? 1 : 0;
}

std::string display_unreachable(const Environment& environment, const Display_reach& reach,
                                std::string* found) {
  const std::string problem = unreachable(environment, reach, found);
  return problem.empty() ? "" : problem + DISPLAY_REMEDY;
}

std::string display_unreachable(std::string* found) {
  probe_error = 0;
  const std::string problem =
      unreachable([](const char* variable) { return std::getenv(variable); },
                  Display_reach{x_display_answers, wayland_display_answers, sdl_driver_opens}, found);
  if (problem.empty()) return "";
  // A display that answers nobody for want of descriptors or memory is not the display's fault.
  const std::string shortage = resource_shortage(probe_error);
  return shortage.empty() ? problem + DISPLAY_REMEDY : shortage + ": " + problem;
}

std::string video_problem(int error) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) {
    const std::string shortage = shortage_after_failure(error);
    if (!shortage.empty()) return shortage + ": SDL's video could not start";
    return std::string("no display was found to open the window on") + DISPLAY_REMEDY;
  }
  // A driver that shows nothing is what SDL fell back to, unless SDL_VIDEODRIVER asked for it.
  if (shows_nothing(driver) && !asked_for(driver))
    return std::string("no display was found: SDL fell back to its ") + driver +
           " driver, which shows nothing" + DISPLAY_REMEDY;
  return "";
}

std::string window_problem(int error, const std::string& why) {
  if (TCOD_sys_get_sdl_window()) return "";
  const std::string shortage = shortage_after_failure(error);
  const std::string failed =
      "the window could not open" + (why.empty() ? "" : " (" + message_line(why) + ")");
  if (!shortage.empty()) return shortage + ": " + failed;
  return failed + DISPLAY_REMEDY;
}

bool display_usable_size(int* width, int* height) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || shows_nothing(driver)) return false;
  SDL_Rect bounds{};
  // The display a window opens on when no place is asked for: SDL's first.
  if (SDL_GetDisplayUsableBounds(0, &bounds) != 0) return false;
  *width = bounds.w;
  *height = bounds.h;
  return true;
}
