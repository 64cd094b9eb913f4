// Whether the window can open on a display: looked at before SDL starts, so that a display
// nobody serves gives the player one line of the game's own, and after the window opened.
#pragma once

#include <functional>
#include <string>

// How each kind of display is tried: x opens a connection to the X display named (DISPLAY's
// value), wayland connects to a compositor's socket path, sdl starts SDL's video driver named
// and gives 1 when it opens, 0 when it can't, -1 when SDL has no driver of that name.
struct Display_reach {
  std::function<bool(const std::string&)> x;
  std::function<bool(const std::string&)> wayland;
  std::function<int(const std::string&)> sdl;
};

// The environment as display_unreachable reads it: a variable's value, or null when unset.
using Environment = std::function<const char*(const char*)>;

// Empty when the window can open: a driver that SDL_VIDEODRIVER names opens, or (with none
// named) the X display of DISPLAY or the Wayland display of WAYLAND_DISPLAY answers. Else what
// is wrong, naming the display, and what to do, as a line for the player.
std::string display_unreachable(const Environment& environment, const Display_reach& reach);

// The same for this process's environment, trying the displays for real.
std::string display_unreachable();

// After the root console was opened: empty when its window is on a display (or on the driver
// that SDL_VIDEODRIVER asks for), else what is wrong and what to do, for the player.
std::string display_problem();

// The usable size in pixels of the display a window opens on (SDL's first), found by starting
// SDL's video and stopping it again; false when SDL can't tell.
bool display_usable_size(int* width, int* height);
