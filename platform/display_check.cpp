// The look for a display before SDL starts, and at the window SDL opened.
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

// Empty when a Wayland compositor answers, else why not.
std::string wayland_problem(const Environment& environment, const Display_reach& reach) {
  // A compositor that started the game hands its connection over in WAYLAND_SOCKET.
  const char* socket = environment("WAYLAND_SOCKET");
  if (socket && *socket) return "";
  const char* set = environment("WAYLAND_DISPLAY");
  const std::string name = set && *set ? set : "wayland-0";
  const std::string display = "the Wayland display " + name + " could not be reached";
  std::string path = name;
  if (name[0] != '/') {
    const char* runtime = environment("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return display + " (XDG_RUNTIME_DIR is not set)";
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

std::string joined(const std::vector<std::string>& parts, const char* between) {
  std::string all;
  for (const std::string& part : parts) all += (all.empty() ? "" : between) + part;
  return all;
}

bool x_answers(const std::string& name) {
  Display* display = XOpenDisplay(name.c_str());
  if (!display) return false;
  XCloseDisplay(display);
  return true;
}

bool wayland_answers(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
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

}  // namespace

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
  if (!named("DISPLAY") && !named("WAYLAND_DISPLAY") && !named("WAYLAND_SOCKET"))
    return std::string("no display was found to open the window on") + DISPLAY_REMEDY;
  if (named("DISPLAY")) problems.push_back(x_problem(environment, reach));
  if (named("WAYLAND_DISPLAY") || named("WAYLAND_SOCKET"))
    problems.push_back(wayland_problem(environment, reach));
  if (std::any_of(problems.begin(), problems.end(), [](const std::string& p) { return p.empty(); }))
    return "";
  return joined(problems, ", and ") + DISPLAY_REMEDY;
}

std::string display_unreachable() {
  return display_unreachable([](const char* variable) { return std::getenv(variable); },
                             Display_reach{x_answers, wayland_answers, sdl_driver_opens});
}

std::string display_problem() {
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string remedy = DISPLAY_REMEDY;
  if (!TCOD_sys_get_sdl_window() || !driver) return "no display was found to open the window on" + remedy;
  // A driver that shows nothing is what SDL fell back to, unless SDL_VIDEODRIVER asked for it.
  if (shows_nothing(driver)) {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    for (const std::string& name : names_of(asked ? asked : ""))
      if (same_name(name, driver)) return "";
    return std::string("no display was found: the window opened on SDL's ") + driver +
           " driver, which shows nothing" + remedy;
  }
  return "";
}

bool display_usable_size(int* width, int* height) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  SDL_Rect bounds{};
  const bool known = SDL_GetDisplayUsableBounds(0, &bounds) == 0;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (!known) return false;
  *width = bounds.w;
  *height = bounds.h;
  return true;
}
