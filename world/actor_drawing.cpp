// Actors drawing themselves on the map console con, one glyph in the ASCII view or a 2 x 2 tile
// in the tile view, and the player's erase.
#include "display/glyphs.h"
#include "display/renderer.h"
#include "play/main9.h"

namespace {

bool tile_view() { return bigg != VIEW_ASCII; }

// Puts the four quarters of tile n at map cell (x, y) of con, in the order TL, TR, BL, BR, in con's
// default colours and with the background flag given. A tile may lie outside the ASCII view's map area.
void put_tile_in_defaults(int x, int y, int n, TCOD_bkgnd_flag_t flag) {
  mark_surround_written();
  con->putChar(2 * x, 2 * y, TILE_TL_BASE + n, flag);
  con->putChar(2 * x + 1, 2 * y, TILE_TR_BASE + n, flag);
  con->putChar(2 * x, 2 * y + 1, TILE_BL_BASE + n, flag);
  con->putChar(2 * x + 1, 2 * y + 1, TILE_BR_BASE + n, flag);
}

// The steps of draw around the glyph itself: colours, background sample, view test.
// tile_number 0 draws nothing in the tile view.
void draw_actor(int x, int y, char glyph, const TCODColor& color, TCODColor& bg_color, bool keep_bg,
                bool visible, int tile_number) {
  con->setDefaultForeground(color);
  if (!keep_bg) bg_color = tile_view() ? con->getCharBackground(2 * x, 2 * y) : con->getCharBackground(x, y);
  con->setDefaultBackground(bg_color);
  if (visible) {
    if (!tile_view()) {
      con->putChar(x, y, static_cast<unsigned char>(glyph), TCOD_BKGND_SET);
    } else if (tile_number != 0) {
      put_tile_in_defaults(x, y, tile_number, TCOD_BKGND_SET);
    }
  }
  con->setDefaultBackground(TCODColor::black);
}

// The tile of a monster's glyph, or 0 for a glyph that has none.
int monster_tile(char glyph) {
  switch (glyph) {
    case 'T':
      return TILE_TROLL;
    case 'o':
      return TILE_ORC;
    case '%':
      return TILE_REMAINS;
    default:
      return 0;
  }
}

}  // namespace

void Object_player::draw(bool keep_bg) {
  draw_actor(x, y, glyph, color, bg_color, keep_bg, fov_map->isInFov(x, y), TILE_PLAYER);
}

void Object_player::clear() {
  if (!fov_map->isInFov(x, y)) return;
  if (tile_view()) {
    put_tile_in_defaults(x, y, TILE_WALL, TCOD_BKGND_NONE);
  } else {
    con->putChar(x, y, ' ', TCOD_BKGND_NONE);
  }
}

void Object_monster::draw(bool keep_bg) {
  draw_actor(x, y, glyph, color, bg_color, keep_bg, debug || fov_map->isInFov(x, y), monster_tile(glyph));
}
