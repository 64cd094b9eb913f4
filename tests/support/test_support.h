// Test harness: a fixture that resets the game's globals, a known generator state,
// standard-output capture, console read-back and injected key and mouse events.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <libtcod.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "world/actors.h"

// A copy of the player taken at the top of main, before any test changes it.
extern Object_player* player_at_static_init;

// Puts libtcod's default generator into the state of a fresh generator with this seed.
void seed_generator(uint32_t seed);

// The folder of the game's font sheet, where the game runs from.
std::string game_folder();

// Resets every global to its value right after start-up, with an all-wall map,
// no monsters, an empty log, clean consoles, no input hooks, no mouse presses noted and instant
// pauses.
void reset_globals();

// Turns the rectangle (x1, y1)..(x2, y2), both corners included, into floor.
void carve(int x1, int y1, int x2, int y2);

// Refills both field-of-view maps from the tiles.
void refill_fov();

// Computes the player's field of view from where it stands, as the renderer does.
void compute_player_view();

// Carves the room, refills both view maps and puts the player at (px, py) with its view computed.
void place_player_in_room(int x1, int y1, int x2, int y2, int px, int py);

// Adds a living orc or troll at (x, y) as the level generator spawns it; returns its index.
int add_monster(int x, int y, bool troll_kind = false);

// Captures std::cout while alive.
class Stdout_capture {
 public:
  Stdout_capture();
  ~Stdout_capture();
  std::string text() const;
  std::vector<std::string> lines() const;  // whole lines, without their line ends

 private:
  std::ostringstream buffer_;
  std::streambuf* old_;
};

// One console row as text: codes 0..255 as bytes, other codes as '?'.
std::string row_text(TCODConsole* console, int x, int y, int width);
// The glyph codes of one console row.
std::vector<int> row_codes(TCODConsole* console, int x, int y, int width);
// Cell colours.
TCODColor fg_at(TCODConsole* console, int x, int y);
TCODColor bg_at(TCODConsole* console, int x, int y);

// Injected events (SDL events, as a real key or mouse would send them). repeat marks the press
// as one of the key's auto-repeats, as SDL marks the presses of a held key after the first.
void push_key(TCOD_keycode_t vk, bool repeat = false);  // arrows, Enter, Space, Escape...
void push_letter(char c, bool with_text = true,
                 bool repeat = false);  // a letter key: press, then its TEXT event
void push_quit();                       // a quit request, as SDL sends it for a closed window or SIGTERM
void drain_events();                    // drops every pending event

// Injected mouse events, the pointer on the middle pixel of root cell (cx, cy): moved there, or a
// button (1 left, 3 right) pressed or released there. libtcod reads the pixels as cells only once
// the root has been flushed.
void push_mouse_motion(int cx, int cy);
void push_mouse_button(int cx, int cy, bool down, int button = 1);

// The fixture makes every sleep_ms instant (it still ends on a close or quit request). While alive,
// a Pause_recorder records the milliseconds asked for in place of the sleeps, and Real_pauses lets
// sleep_ms sleep for real; each puts back the pauses it found.
class Pause_recorder {
 public:
  Pause_recorder();
  ~Pause_recorder();
  const std::vector<int>& asked() const { return asked_; }

 private:
  std::vector<int> asked_;
  std::function<void(int)> before_;
};

class Real_pauses {
 public:
  Real_pauses();
  ~Real_pauses();

 private:
  std::function<void(int)> before_;
};

// Scripted mouse state for the mouse look (cell cx, cy; left button held or not).
void set_mouse(int cx, int cy, bool lbutton);

// A fixture that resets the globals before and after every test; after it, it checks that con holds
// what the renderer remembers of it (map_surface_as_remembered).
class Game_fixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

std::ostream& operator<<(std::ostream& os, const TCODColor& c);

// A parameterised case's name from its description: each run of characters other than ASCII letters
// and digits becomes one '_', with none at either end ("wall in view, blood" gives wall_in_view_blood).
std::string case_name(const std::string& description);

// Names every case of an INSTANTIATE_TEST_SUITE_P after its table row's `name`. GoogleTest stops at
// start-up on two cases of one suite with the same name.
struct Row_name {
  template <class Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
    return case_name(info.param.name);
  }
};

namespace row_printing {
// Prints a table row as its `name`, so that GoogleTest's lines about a case (its FAILED line
// among them) show the name, not the row's bytes. GoogleTest finds it beside the row's type: a
// test file brings it in with `using row_printing::operator<<;` in the namespace of its rows.
template <class Row>
auto operator<<(std::ostream& os, const Row& row) -> decltype(static_cast<const char*>(row.name), os) {
  return os << row.name;
}
}  // namespace row_printing
