// The frame renderer: the map cells of con with the field of view, remembered cells and blood
// tint, the actors, the window copy to the root, the minimap and tiny-map overlays, the
// view-mode widget and the frame-rate line.
#include "display/renderer.h"

#include <algorithm>
#include <cassert>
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

// The four quarters of tile n at map cell (x, y) of con, glyph and both colours at once.
void put_tile_with_colours(int x, int y, int n, const TCODColor& fg, const TCODColor& bg) {
  con->putCharEx(2 * x, 2 * y, TILE_TL_BASE + n, fg, bg);
  con->putCharEx(2 * x + 1, 2 * y, TILE_TR_BASE + n, fg, bg);
  con->putCharEx(2 * x, 2 * y + 1, TILE_BL_BASE + n, fg, bg);
  con->putCharEx(2 * x + 1, 2 * y + 1, TILE_BR_BASE + n, fg, bg);
}

// Whether a recompute draws the map cell: in view, remembered, or the whole map revealed. A cell
// it does not draw keeps the blank that draw_map puts under the map first.
bool cell_drawn(const Tile& tile, bool in_view) { return in_view || tile.explored != 0 || revealdungeon; }

// One map cell during a recompute, over the blank already in place. A cell that shows something
// is written once with its final glyph and colours: those the blank, the lit or remembered
// drawing and the tint leave in turn.
void draw_cell(int x, int y, bool tiles, bool minimap) {
  Tile& tile = map_array[y * MAP_WIDTH + x];
  const bool in_view = in_view_box(x, y, player.x, player.y, TORCH_RADIUS) && fov_map->isInFov(x, y);
  if (!cell_drawn(tile, in_view)) return;  // the blank stays
  Look map_look;
  Look mini_look;

  if (in_view) {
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
    tile.explored = 1;
  } else if (tile.blocked) {
    map_look = {tiles ? TILE_WALL : '#', color_dark_wall, color_dark_wall};
    mini_look = {'#', color_dark_wall, color_dark_wall};
  } else {
    map_look = {tiles ? TILE_FLOOR : '.', color_dark_groundF, color_dark_ground};
    mini_look = {'.', color_dark_groundF, color_dark_ground};
  }

  if (tiles) {
    put_tile_with_colours(x, y, map_look.glyph, map_look.fg, map_look.bg);
  } else {
    con->putCharEx(x, y, map_look.glyph, map_look.fg, map_look.bg);
  }
  if (minimap) con_mini->putCharEx(x + 1, y + 1, mini_look.glyph, mini_look.fg, mini_look.bg);
}

// The blank of a map cell: black on black and opaque, as putCharEx leaves a cell.
TCOD_ConsoleTile blank_cell(int glyph) { return {glyph, {0, 0, 0, 255}, {0, 0, 0, 255}}; }

// Puts the blank of every map cell onto c, the map's top-left cell at (x, y): a space per cell in the
// ASCII view, the TILE_WALL quarters in the tile view. The cells are written directly, which leaves
// the very bytes putCharEx leaves, at a fraction of its cost.
void put_blanks(TCODConsole* c, int x, int y, bool tiles) {
  TCOD_Console& to = *c->get_data();
  const int scale = tiles ? 2 : 1;
  assert(x + scale * MAP_WIDTH <= to.w && y + scale * MAP_HEIGHT <= to.h);
  for (int row = 0; row < scale * MAP_HEIGHT; ++row) {
    TCOD_ConsoleTile* cell = &to[{x, y + row}];
    if (!tiles) {
      std::fill(cell, cell + MAP_WIDTH, blank_cell(' '));
      continue;
    }
    const TCOD_ConsoleTile left = blank_cell((row % 2 == 0 ? TILE_TL_BASE : TILE_BL_BASE) + TILE_WALL);
    const TCOD_ConsoleTile right = blank_cell((row % 2 == 0 ? TILE_TR_BASE : TILE_BR_BASE) + TILE_WALL);
    for (int i = 0; i < MAP_WIDTH; ++i) {
      cell[2 * i] = left;
      cell[2 * i + 1] = right;
    }
  }
}

void draw_map(bool tiles, bool minimap) {
  // Revealed, cell_drawn holds for every cell: each one is drawn over, and no blank is needed.
  if (!revealdungeon) {
    put_blanks(con, 0, 0, tiles);
    if (minimap) put_blanks(con_mini, 1, 1, false);
  }
  for (int y = 0; y < MAP_HEIGHT; ++y)
    for (int x = 0; x < MAP_WIDTH; ++x) draw_cell(x, y, tiles, minimap);
}

// A one-cell frame of lighterGrey line glyphs from (0, 0) to (right, bottom), each glyph put as
// a left-aligned one-character print would put it (the console's own background flag); the
// corners come last and cover the ends of the sides.
void draw_frame(TCODConsole* c, int right, int bottom) {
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

// Copies the map window to the root. In the tile view the window may reach past the right or
// bottom edge of con: only the part inside con is copied, and the rest is painted black.
void copy_window(bool tiles) {
  TCODConsole* root = TCODConsole::root;
  if (!tiles) {
    TCODConsole::blit(con, 0, 0, WINDOW_W, WINDOW_H, root, 0, 0, 1.0f, 1.0f);
    return;
  }
  int inside_w = std::min(WINDOW_W, con->getWidth() - off_xx);
  int inside_h = std::min(WINDOW_H, con->getHeight() - off_yy);
  if (inside_w > 0 && inside_h > 0) {
    TCODConsole::blit(con, off_xx, off_yy, inside_w, inside_h, root, 0, 0, 1.0f, 1.0f);
  }
  for (int y = 0; y < WINDOW_H; ++y) {
    for (int x = (y < inside_h ? std::max(inside_w, 0) : 0); x < WINDOW_W; ++x) {
      root->putCharEx(x, y, ' ', TCODColor::black, TCODColor::black);
    }
  }
}

void show_minimap() {
  draw_frame(con_mini, 111, 71);
  TCODConsole::blit(con_mini, 0, 0, con_mini->getWidth(), con_mini->getHeight(), TCODConsole::root, 0, 0,
                    1.0f, 1.0f);
}

// Block (c, r) shows map columns 2c, 2c + 1 and rows 2r + 1, 2r + 2; each wall sets its quarter.
void show_tiny_map() {
  draw_frame(con_tini, 56, 35);
  for (int r = 0; r < 34; ++r) {
    const Tile* upper = &map_array[(2 * r + 1) * MAP_WIDTH];
    const Tile* lower = &map_array[(2 * r + 2) * MAP_WIDTH];
    for (int c = 0; c < 55; ++c) {
      int m = (upper[2 * c].blocked ? 1 : 0) | (upper[2 * c + 1].blocked ? 2 : 0) |
              (lower[2 * c].blocked ? 4 : 0) | (lower[2 * c + 1].blocked ? 8 : 0);
      con_tini->putCharEx(c + 1, r + 1, TINY_BLOCK_BASE + m, TCODColor::black, color_light_ground);
    }
  }
  con_tini->putCharEx(player.x / 2 + 1, player.y / 2 + 1, TINY_BLOCK_BASE, TCODColor::black,
                      TCODColor::white);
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
    draw_map(tiles, bigg2 != 0);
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
  // The tile view's blank (or, revealed, its cells) covers all of con; the ASCII view's only the map area.
  if (bigg != VIEW_ASCII) return;
  // Around it, what con->clear() puts on every cell: a space in con's default colours, opaque.
  const TCODColor fg = con->getDefaultForeground();
  const TCODColor bg = con->getDefaultBackground();
  const TCOD_ConsoleTile space{' ', {fg.r, fg.g, fg.b, 255}, {bg.r, bg.g, bg.b, 255}};
  TCOD_Console& c = *con->get_data();
  for (int y = 0; y < c.h; ++y) {
    TCOD_ConsoleTile* row = &c[{0, y}];
    // Written only where it differs: in play these cells hardly ever change, and reading them costs
    // less than writing them back.
    for (TCOD_ConsoleTile* t = row + (y < MAP_HEIGHT ? MAP_WIDTH : 0); t < row + c.w; ++t)
      if (std::memcmp(t, &space, sizeof space) != 0) *t = space;
  }
}

void set_black() {
  for (int y = 0; y < MAP_HEIGHT; ++y)
    for (int x = 0; x < MAP_WIDTH; ++x) con->putCharEx(x, y, ' ', TCODColor::black, TCODColor::black);
}
