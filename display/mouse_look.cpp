// Mouse look and the view-mode hotspots: the widget on root row 0 sets the view flags,
// and one line names what lies under the pointer.
#include "display/mouse_look.h"

#include <vector>

#include "display/glyphs.h"
#include "platform/mouse_presses.h"
#include "platform/platform.h"
#include "play/main9.h"

namespace {

// The left button down on the widget's "1" or "2" picks that view.
void pick_view(int cx, int cy) {
  if (cy != 0) return;
  if (cx == WIDGET_ASCII) {
    stance_pos = 1;
    bigg = VIEW_ASCII;
  }
  if (cx == WIDGET_TILES) {
    stance_pos = 2;
    bigg = VIEW_TILES;
  }
}

// Each left-button press since the last look picks the view where it was made, however soon it
// was released and wherever; then the button held, where this frame sees it. The presses come
// first: they are older than the state. Hovering shows an overlay while the pointer stays there.
void apply_hotspots(const TCOD_mouse_t& mouse, const std::vector<Mouse_press>& presses) {
  for (const Mouse_press& press : presses) pick_view(press.cx, press.cy);
  if (mouse.lbutton) pick_view(mouse.cx, mouse.cy);
  const bool row0 = mouse.cy == 0;
  bigg2 = (row0 && mouse.cx == WIDGET_MINIMAP) ? 1 : 0;
  bigg3 = (row0 && mouse.cx == WIDGET_TINYMAP) ? 1 : 0;
}

// Prints one look line in white, left-aligned; a name between controls 1 and 8 is in its colour.
template <typename... Args>
void print_line(TCODConsole* out, int x, int y, const char* fmt, Args... args) {
  out->setDefaultForeground(TCODColor::white);
  out->setAlignment(TCOD_LEFT);
  out->print(x, y, fmt, args...);
  out->setDefaultBackground(TCODColor::black);
}

// Prints one line per monster on (cx, cy) in view whose alive flag is as asked; says whether any.
bool look_at_monsters(TCODConsole* out, int x, int y, int cx, int cy, bool alive) {
  bool found = false;
  for (const Object_monster& m : monvector) {
    if (m.alive != alive || m.x != cx || m.y != cy || !fov_map->isInFov(cx, cy)) continue;
    TCODConsole::setColorControl(TCOD_COLCTRL_1, m.color, TCODColor::black);
    print_line(out, x, y, alive ? "Mouse on [%c%s%c] at [%d.%d]" : "Mouse on [dead %c%s%c] at [%d.%d]",
               TCOD_COLCTRL_1, m.name, TCOD_COLCTRL_STOP, cx, cy);
    found = true;
  }
  return found;
}

void look_ascii(TCODConsole* out, int x, int y, int cx, int cy) {
  if (player.x == cx && player.y == cy) {
    print_line(out, x, y, "Mouse on [Player] at [%d.%d]", cx, cy);
    return;
  }
  if (look_at_monsters(out, x, y, cx, cy, true)) return;
  if (look_at_monsters(out, x, y, cx, cy, false)) return;
  print_line(out, x, y, "Mouse on [Nothing] at [%d.%d]", cx, cy);
}

// The name of the tile whose quarter code is drawn on a root cell, or null.
const char* tile_name(int code) {
  if (code < TILE_TL_BASE || code > TILE_BR_BASE + 99) return nullptr;
  switch ((code - TILE_TL_BASE) % 100) {
    case TILE_PLAYER:
      return "Player";
    case TILE_FLOOR:
      return "Floor";
    case TILE_TROLL:
      return "Troll";
    case TILE_ORC:
      return "Orc";
    case TILE_REMAINS:
      return "Remains";
    default:
      return nullptr;
  }
}

void look_tiles(TCODConsole* out, int x, int y, int cx, int cy) {
  TCODConsole* root = TCODConsole::root;
  out->setDefaultForeground(TCODColor::white);
  out->setAlignment(TCOD_LEFT);
  const bool on_root = cx >= 0 && cy >= 0 && cx < root->getWidth() && cy < root->getHeight();
  const char* name = on_root ? tile_name(root->getChar(cx, cy)) : nullptr;
  if (name) out->print(x, y, "Mouse on [%s] at [%d.%d]", name, cx, cy);
  out->setDefaultBackground(TCODColor::black);
}

void mouse_look(TCODConsole* out, int x, int y) {
  mousez = mouse_status();
  const int cx = mousez.cx;
  const int cy = mousez.cy;
  apply_hotspots(mousez, take_left_presses());
  if (bigg == VIEW_ASCII)
    look_ascii(out, x, y, cx, cy);
  else
    look_tiles(out, x, y, cx, cy);
}

}  // namespace

void I_am_moused() { mouse_look(panel, 1, 5); }
void I_am_moused2() { mouse_look(TCODConsole::root, 1, 86); }
