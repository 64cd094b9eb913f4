// The frame renderer: the map cells of con with the field of view, remembered cells and blood
// tint, the actors, the window copy to the root, the minimap and tiny-map overlays, the
// view-mode widget and the frame-rate line.
#include "display/renderer.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "display/glyphs.h"
#include "play/main9.h"

namespace {

constexpr int WINDOW_W = 110;  // the map window on the root, in cells
constexpr int WINDOW_H = 70;

// What a cell of the map shows: a glyph (a tile number in the tile view) and its colours.
struct Look {
  int glyph;
  TCODColor fg;
  TCODColor bg;
};

// Glyph and colours of a wall in view in the ASCII view, from its west, south and south-west
// neighbours (off the map counts as a wall).
Look ascii_wall_shape(int x, int y) {
  bool w = wall_at(x - 1, y);
  bool s = wall_at(x, y + 1);
  bool sw = wall_at(x - 1, y + 1);
  if (!w && !s) return {WALL_OPEN_BOTH, color_light_wall, color_dark_wall};
  if (w && s && !sw) return {WALL_OPEN_CORNER, color_dark_wall, color_light_wall};
  if (w && !s) return {WALL_OPEN_SOUTH, color_light_wall, color_dark_wall};
  if (!w && s) return {WALL_OPEN_WEST, color_light_wall, color_dark_wall};
  return {'#', color_light_wall, color_light_wall};
}

const TCODColor& blood_tint(int amount) {
  if (amount > 3) return blood1;
  if (amount == 3) return blood2;
  if (amount == 2) return blood3;
  return blood4;
}

// A cell as putCharEx(glyph, fg, bg) writes it, both colours opaque.
TCOD_ConsoleTile cell_of(int glyph, const TCODColor& fg, const TCODColor& bg) {
  return {glyph, {fg.r, fg.g, fg.b, 255}, {bg.r, bg.g, bg.b, 255}};
}

// Writes a cell as putCharEx leaves it: the glyph and both colours, the background over the
// opacity the cell had.
inline void put(TCOD_ConsoleTile& cell, const TCOD_ConsoleTile& look) {
  const uint8_t alpha = cell.bg.a;
  cell = look;
  cell.bg.a = alpha;
}

// The cells of a look on con: one in the ASCII view, the four quarters TL, TR, BL, BR of the tile in
// the tile view.
struct Map_cells {
  TCOD_ConsoleTile quarter[4];
};

Map_cells map_cells(const Look& look, bool tiles) {
  if (!tiles) return {{cell_of(look.glyph, look.fg, look.bg)}};
  return {{cell_of(TILE_TL_BASE + look.glyph, look.fg, look.bg),
           cell_of(TILE_TR_BASE + look.glyph, look.fg, look.bg),
           cell_of(TILE_BL_BASE + look.glyph, look.fg, look.bg),
           cell_of(TILE_BR_BASE + look.glyph, look.fg, look.bg)}};
}

// Puts map cell x of a row of con: `upper` is its row of con, `lower` the next one (tile view).
inline void put_map_cell(TCOD_ConsoleTile* upper, TCOD_ConsoleTile* lower, int x, bool tiles,
                         const Map_cells& c) {
  if (!tiles) {
    put(upper[x], c.quarter[0]);
    return;
  }
  put(upper[2 * x], c.quarter[0]);
  put(upper[2 * x + 1], c.quarter[1]);
  put(lower[2 * x], c.quarter[2]);
  put(lower[2 * x + 1], c.quarter[3]);
}

// The look of a map cell in view, on con and on the minimap, with the tint over it.
void lit_looks(int x, int y, const Tile& tile, bool tiles, Look& map_look, Look& mini_look) {
  if (tile.blocked) {
    if (!tiles) {
      map_look = ascii_wall_shape(x, y);
    } else if (wall_at(x, y + 1)) {
      map_look = {TILE_WALL, color_light_wall, color_light_wall};
    } else {
      map_look = {TILE_WALL_FACE, color_light_wall, color_dark_wall};
    }
    mini_look = {'#', color_light_wall, color_light_wall};
  } else {
    map_look = {tiles ? TILE_FLOOR : '.', TCODColor::white, color_light_ground};
    mini_look = {'.', TCODColor::white, color_light_ground};
  }
  if (tile.blood_level > 0) {
    blood = blood_tint(tile.blood_level);
    map_look.bg = blood;
  }
}

// Whether the cells of con around the ASCII view's map area hold what clear_map_surface puts there,
// and in which colours. Every other writer of those cells marks them written; map_surface_as_remembered
// finds one that does not.
struct Surround {
  bool blank = false;
  TCODColor fg, bg;
};
Surround surround;

// Calls f(first, end) for the cells of each row of con that lie around the ASCII view's map area.
template <class F>
void for_each_surround_row(F f) {
  TCOD_Console& c = *con->get_data();
  for (int y = 0; y < c.h; ++y) {
    TCOD_ConsoleTile* row = &c[{0, y}];
    f(row + (y < MAP_HEIGHT ? MAP_WIDTH : 0), row + c.w);
  }
}

// Redraws every map cell of con (and of the minimap) with its final glyph and colours, each cell
// written once and directly: putCharEx would check and convert what is known here already. A cell
// in view is drawn lit and marked explored; one out of view, when explored or revealed, drawn as
// remembered, without blood; any other cell is blank.
template <bool tiles>
void draw_map(bool minimap) {
  TCOD_Console& map = *con->get_data();
  TCOD_Console& mini = *con_mini->get_data();
  const int scale = tiles ? 2 : 1;
  assert(scale * MAP_WIDTH <= map.w && scale * MAP_HEIGHT <= map.h);
  assert(MAP_WIDTH + 1 <= mini.w && MAP_HEIGHT + 1 <= mini.h);
  if (tiles) mark_surround_written();
  const TCODColor black = TCODColor::black;
  const Map_cells blank = map_cells({tiles ? TILE_WALL : ' ', black, black}, tiles);
  const Map_cells remembered_wall =
      map_cells({tiles ? TILE_WALL : '#', color_dark_wall, color_dark_wall}, tiles);
  const Map_cells remembered_floor =
      map_cells({tiles ? TILE_FLOOR : '.', color_dark_groundF, color_dark_ground}, tiles);
  const TCOD_ConsoleTile mini_blank = cell_of(' ', black, black);
  const TCOD_ConsoleTile mini_wall = cell_of('#', color_dark_wall, color_dark_wall);
  const TCOD_ConsoleTile mini_floor = cell_of('.', color_dark_groundF, color_dark_ground);
  const bool revealed = revealdungeon;
  for (int y = 0; y < MAP_HEIGHT; ++y) {
    Tile* tiles_row = &map_array[tile_index(0, y)];
    TCOD_ConsoleTile* upper = &map[{0, scale * y}];
    TCOD_ConsoleTile* lower = tiles ? &map[{0, 2 * y + 1}] : nullptr;
    TCOD_ConsoleTile* mini_row = &mini[{1, y + 1}];
    // Only the cells within the torch's reach of the player can be in view.
    const bool row_in_reach = std::abs(y - player.y) <= TORCH_RADIUS;
    const int reach_x0 = row_in_reach ? player.x - TORCH_RADIUS : MAP_WIDTH;
    const int reach_x1 = row_in_reach ? player.x + TORCH_RADIUS : -1;
    for (int x = 0; x < MAP_WIDTH; ++x) {
      Tile& tile = tiles_row[x];
      if (x >= reach_x0 && x <= reach_x1 && fov_map->isInFov(x, y)) {
        Look map_look;
        Look mini_look;
        lit_looks(x, y, tile, tiles, map_look, mini_look);
        tile.explored = 1;
        put_map_cell(upper, lower, x, tiles, map_cells(map_look, tiles));
        if (minimap) put(mini_row[x], cell_of(mini_look.glyph, mini_look.fg, mini_look.bg));
      } else if (tile.explored != 0 || revealed) {
        put_map_cell(upper, lower, x, tiles, tile.blocked ? remembered_wall : remembered_floor);
        if (minimap) put(mini_row[x], tile.blocked ? mini_wall : mini_floor);
      } else {
        put_map_cell(upper, lower, x, tiles, blank);
        if (minimap) put(mini_row[x], mini_blank);
      }
    }
  }
}

// A one-cell frame of lighterGrey line glyphs from (0, 0) to (right, bottom), each glyph put as
// a left-aligned one-character print would put it (the console's own background flag); the
// corners come last and cover the ends of the sides.
void draw_overlay_frame(TCODConsole* c, int right, int bottom) {
  c->setDefaultForeground(TCODColor::lighterGrey);
  c->setDefaultBackground(TCODColor::black);
  TCOD_bkgnd_flag_t flag = c->getBackgroundFlag();
  for (int i = 0; i < bottom; ++i) {
    c->putChar(0, i, GLYPH_VLINE, flag);
    c->putChar(right, i, GLYPH_VLINE, flag);
  }
  for (int i = 0; i < right; ++i) {
    c->putChar(i, 0, GLYPH_HLINE, flag);
    c->putChar(i, bottom, GLYPH_HLINE, flag);
  }
  c->putChar(0, 0, GLYPH_CORNER_NW, flag);
  c->putChar(right, 0, GLYPH_CORNER_NE, flag);
  c->putChar(0, bottom, GLYPH_CORNER_SW, flag);
  c->putChar(right, bottom, GLYPH_CORNER_SE, flag);
}

void draw_actors() {
  for (Object_monster& m : monvector)
    if (m.glyph == '%') m.draw(false);
  for (Object_monster& m : monvector)
    if (m.glyph != '%') m.draw(false);
  for (Object_player* p : myvector) p->draw(false);
}

// A window's worth of black spaces, opaque as putCharEx(' ', black, black) leaves them on the root,
// whose cells are all opaque.
TCODConsole& black_window() {
  static TCODConsole black(WINDOW_W, WINDOW_H);
  static const bool filled = [] {
    TCOD_Console& c = *black.get_data();
    std::fill(c.begin(), c.end(), cell_of(' ', TCODColor::black, TCODColor::black));
    return true;
  }();
  (void)filled;
  return black;
}

// Copies the map window to the root. In the tile view the window may reach past the right or
// bottom edge of con: only the part inside con is copied, and the rest is painted black, by a blit
// of black spaces (a putCharEx per cell costs about three times as much).
void copy_window(bool tiles) {
  TCODConsole* root = TCODConsole::root;
  if (!tiles) {
    TCODConsole::blit(con, 0, 0, WINDOW_W, WINDOW_H, root, 0, 0, 1.0f, 1.0f);
    return;
  }
  const int inside_w = std::clamp(con->getWidth() - off_xx, 0, WINDOW_W);
  const int inside_h = std::clamp(con->getHeight() - off_yy, 0, WINDOW_H);
  if (inside_w > 0 && inside_h > 0) {
    TCODConsole::blit(con, off_xx, off_yy, inside_w, inside_h, root, 0, 0, 1.0f, 1.0f);
  }
  TCODConsole* black = &black_window();
  if (inside_w < WINDOW_W && inside_h > 0) {
    TCODConsole::blit(black, 0, 0, WINDOW_W - inside_w, inside_h, root, inside_w, 0, 1.0f, 1.0f);
  }
  if (inside_h < WINDOW_H) {
    TCODConsole::blit(black, 0, 0, WINDOW_W, WINDOW_H - inside_h, root, 0, inside_h, 1.0f, 1.0f);
  }
}

void show_minimap() {
  draw_overlay_frame(con_mini, 111, 71);
  TCODConsole::blit(con_mini, 0, 0, con_mini->getWidth(), con_mini->getHeight(), TCODConsole::root, 0, 0,
                    1.0f, 1.0f);
}

// Block (c, r) shows map columns 2c, 2c + 1 and rows 2r + 1, 2r + 2; each wall sets its quarter.
void show_tiny_map() {
  draw_overlay_frame(con_tini, 56, 35);
  TCOD_Console& tiny = *con_tini->get_data();
  assert(56 < tiny.w && 35 < tiny.h);
  for (int r = 0; r < 34; ++r) {
    const Tile* upper = &map_array[tile_index(0, 2 * r + 1)];
    const Tile* lower = &map_array[tile_index(0, 2 * r + 2)];
    TCOD_ConsoleTile* blocks = &tiny[{1, r + 1}];
    for (int c = 0; c < 55; ++c) {
      int m = (upper[2 * c].blocked ? 1 : 0) | (upper[2 * c + 1].blocked ? 2 : 0) |
              (lower[2 * c].blocked ? 4 : 0) | (lower[2 * c + 1].blocked ? 8 : 0);
      put(blocks[c], cell_of(TINY_BLOCK_BASE + m, TCODColor::black, color_light_ground));
    }
  }
  put(tiny[{player.x / 2 + 1, player.y / 2 + 1}],
      cell_of(TINY_BLOCK_BASE, TCODColor::black, TCODColor::white));
  TCODConsole::blit(con_tini, 0, 0, con_tini->getWidth(), con_tini->getHeight(), TCODConsole::root, 0, 0,
                    1.0f, 1.0f);
}

// "1", "2" and "34" in colour controls 1 to 3; the entry of stance_pos on red.
void show_widget() {
  for (int k = 1; k <= 3; ++k) {
    TCODConsole::setColorControl(static_cast<TCOD_colctrl_t>(k), TCODColor::white,
                                 k == stance_pos ? TCODColor::red : TCODColor::black);
  }
  widget_1->setBackgroundFlag(TCOD_BKGND_SET);
  widget_1->print(0, 0, "%c1%c%c2%c%c34%c", TCOD_COLCTRL_1, TCOD_COLCTRL_STOP, TCOD_COLCTRL_2,
                  TCOD_COLCTRL_STOP, TCOD_COLCTRL_3, TCOD_COLCTRL_STOP);
  TCODConsole::blit(widget_1, 0, 0, widget_1->getWidth(), widget_1->getHeight(), TCODConsole::root, 0, 0,
                    1.0f, 1.0f);
}

}  // namespace

void render_all() {
  bool tiles = bigg != VIEW_ASCII;
  if (fov_recompute) {
    fov_map->computeFov(player.x, player.y, TORCH_RADIUS, FOV_LIGHT_WALLS,
                        static_cast<TCOD_fov_algorithm_t>(FOV_ALGO));
    if (tiles) {
      draw_map<true>(bigg2 != 0);
    } else {
      draw_map<false>(bigg2 != 0);
    }
    fov_recompute = false;
  }

  draw_actors();

  off_xx = std::max(2 * player.x - 55, 0);
  off_yy = std::max(2 * player.y - 35, 0);
  copy_window(tiles);

  if (bigg2 != 0) show_minimap();
  if (bigg3 != 0) show_tiny_map();
  show_widget();
  TCODConsole::root->print(100, 0, "FPS: %d", TCODSystem::getFps());
}

void clear_map_surface() {
  // The tile view's recompute covers all of con; the ASCII view's only the map area.
  if (bigg != VIEW_ASCII) return;
  // Around it, what con->clear() puts on every cell: a space in con's default colours, opaque.
  const TCODColor fg = con->getDefaultForeground();
  const TCODColor bg = con->getDefaultBackground();
  // In play these cells hardly ever change: once blank, they are left alone until a writer marks
  // them, for even reading them costs a frame's worth of cache misses after each frame's sleep.
  if (surround.blank && surround.fg == fg && surround.bg == bg) {
    assert(map_surface_as_remembered() && "a writer of con around the map area did not mark it written");
    return;
  }
  const TCOD_ConsoleTile space = cell_of(' ', fg, bg);
  for_each_surround_row(
      [&space](TCOD_ConsoleTile* first, TCOD_ConsoleTile* end) { std::fill(first, end, space); });
  surround = {true, fg, bg};
}

void mark_surround_written() { surround.blank = false; }

bool map_surface_as_remembered() {
  if (!surround.blank) return true;
  const TCOD_ConsoleTile space = cell_of(' ', surround.fg, surround.bg);
  bool same = true;
  for_each_surround_row([&space, &same](const TCOD_ConsoleTile* first, const TCOD_ConsoleTile* end) {
    same = same && std::all_of(first, end, [&space](const TCOD_ConsoleTile& cell) {
             return std::memcmp(&cell, &space, sizeof cell) == 0;
           });
  });
  return same;
}

void clear_con() {
  con->clear();
  mark_surround_written();
}

void set_black() {
  for (int y = 0; y < MAP_HEIGHT; ++y)
    for (int x = 0; x < MAP_WIDTH; ++x) con->putCharEx(x, y, ' ', TCODColor::black, TCODColor::black);
}
