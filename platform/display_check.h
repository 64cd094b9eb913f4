// Whether the window can open on a display: looked at before SDL starts, so that a display
// nobody serves gives the player one line of the game's own, then at the driver SDL started and
// at the window it opened. The connection to the X display that answered the first look is held
// until the window is up: an X server that resets when its last client leaves (Xvfb, a bare
// Xorg) must never find the game without one.
#pragma once

#include <functional>
#include <string>

// How each kind of display is tried: x opens a connection to the X display named (DISPLAY's
// value) and keeps it when it answers, wayland connects to a compositor's socket path, sdl starts
// SDL's video driver named and gives 1 when it opens, 0 when it can't, -1 when SDL has no driver
// of that name.
struct Display_reach {
  std::function<bool(const std::string&)> x;
  std::function<bool(const std::string&)> wayland;
  std::function<int(const std::string&)> sdl;
};

// The environment as display_unreachable reads it: a variable's value, or null when unset.
using Environment = std::function<const char*(const char*)>;

// Empty when the window can open: a driver that SDL_VIDEODRIVER names opens, or (with none named)
// one of the displays SDL tries, in SDL's order, answers: the X display of DISPLAY, then the
// Wayland display of WAYLAND_DISPLAY (wayland-0 when unset), whose SDL driver ("x11" or
// "wayland") then goes to found, when given. Else what is wrong, naming each display tried (the
// environment's names escaped and cut for one line), and what to do, as a line for the player.
std::string display_unreachable(const Environment& environment, const Display_reach& reach,
                                std::string* found = nullptr);

// The same for this process's environment, trying the displays for real; a probe that failed for
// want of descriptors or memory names that shortage instead.
std::string display_unreachable(std::string* found = nullptr);

// The real probes of display_unreachable(): an X display (the connection that answers is held
// until release_display_hold; a local server whose socket is there, tried again for the moment
// it may be resetting), a Wayland compositor's socket, a video driver SDL has.
bool x_display_answers(const std::string& name);
bool wayland_display_answers(const std::string& socket_path);
int sdl_driver_opens(const std::string& driver);

// Closes the X connection that the look before SDL started holds; nothing when none is held.
void release_display_hold();

// After SDL's video was started: empty when its driver shows a window (or is the one
// SDL_VIDEODRIVER asks for), else what is wrong and what to do, for the player; a video that did
// not start for want of descriptors or memory (error: the errno the start left) names that.
std::string video_problem(int error = 0);

// After the root console was opened: empty when it has a window, else what is wrong, for the
// player: why is libtcod's word, a shortage of descriptors or memory is named as such.
std::string window_problem(int error = 0, const std::string& why = "");

// The usable size in pixels (the display's bounds less its panels) of the display the window
// opens on, asked of the video driver SDL started; false when none is started or it shows nothing.
bool display_usable_size(int* width, int* height);
