// The look for a display before SDL starts, at the driver SDL started and at the window it opened.
#include "platform/display_check.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <libtcod.hpp>
#include <vector>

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
  return std::string("the X display ") + name + " could not be reached";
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
  const std::string display = "the Wayland display " + name + " could not be reached";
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
      return "SDL's " + driver + " video driver could not open";
    default:
      return "SDL has no video driver named \"" + driver + "\"";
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

}  // namespace

bool x_display_answers(const std::string& name) {
  Display* display = XOpenDisplay(name.c_str());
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
  if (fd < 0) return false;
  const bool answered = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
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

std::string display_unreachable(const Environment& environment, const Display_reach& reach) {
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
    return "SDL_VIDEODRIVER=" + asked + ": " + joined(problems, "; ") + DISPLAY_REMEDY;
  }
  // SDL's order: the X display, then the Wayland display.
  if (named("DISPLAY")) {
    const std::string problem = x_problem(environment, reach);
    if (problem.empty()) return "";
    problems.push_back(problem);
  }
  bool looked_for = false;
  const std::string wayland = wayland_problem(environment, reach, &looked_for);
  if (wayland.empty()) return "";
  if (looked_for) problems.push_back(wayland);
  const std::string none = "no display was found to open the window on";
  if (problems.empty()) return none + DISPLAY_REMEDY;
  // Only the default Wayland display was looked for: nothing in the environment names a display.
  if (!named("DISPLAY") && !named("WAYLAND_DISPLAY"))
    return none + ": DISPLAY names no X display, and " + wayland + DISPLAY_REMEDY;
  return joined(problems, ", and ") + DISPLAY_REMEDY;
}

std::string display_unreachable() {
  return display_unreachable([](const char* variable) { return std::getenv(variable); },
                             Display_reach{x_display_answers, wayland_display_answers, sdl_driver_opens});
}

std::string video_problem() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return std::string("no display was found to open the window on") + DISPLAY_REMEDY;
  // A driver that shows nothing is what SDL fell back to, unless SDL_VIDEODRIVER asked for it.
  if (shows_nothing(driver) && !asked_for(driver))
    return std::string("no display was found: SDL fell back to its ") + driver +
           " driver, which shows nothing" + DISPLAY_REMEDY;
  return "";
}

std::string window_problem() {
  if (TCOD_sys_get_sdl_window()) return "";
  return std::string("no display was found to open the window on") + DISPLAY_REMEDY;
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
