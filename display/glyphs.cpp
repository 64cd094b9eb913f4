// Start-up bindings of the game's own glyph codes.
#include "display/glyphs.h"

#include <libtcod.hpp>

#include "display/font_sheet.h"

namespace {
// Sheet cell (column, row) of a tile's top-left quarter; the other quarters are right of and below it.
struct Tile_cell {
  int tile;
  int column;
  int row;
};
constexpr Tile_cell TILE_CELLS[] = {
    {TILE_FLOOR, 14, 16}, {TILE_PLAYER, 10, 16},  {TILE_WALL, 12, 16},      {TILE_TROLL, 10, 18},
    {TILE_ORC, 10, 20},   {TILE_REMAINS, 10, 22}, {TILE_WALL_FACE, 14, 18},
};

// Wall shapes of the ASCII view draw cells of column 0.
struct Wall_cell {
  int code;
  int row;
};
constexpr Wall_cell WALL_CELLS[] = {
    {WALL_OPEN_SOUTH, 223}, {WALL_OPEN_WEST, 231}, {WALL_OPEN_BOTH, 227}, {WALL_OPEN_CORNER, 232}};

// The tiny map's blocks 400..415 sit in column 2 from row 16 down.
constexpr int TINY_BLOCK_COLUMN = 2;
constexpr int TINY_BLOCK_ROW = 16;
constexpr int TINY_BLOCK_COUNT = 16;
}  // namespace

void restore_column_layout() {
  for (int i = 0; i < SHEET_COLUMNS * SHEET_ROWS; ++i)
    TCODConsole::mapAsciiCodeToFont(i, i / SHEET_ROWS, i % SHEET_ROWS);
}

void map_16x16_tile() {
  for (const Tile_cell& t : TILE_CELLS) {
    TCODConsole::mapAsciiCodeToFont(TILE_TL_BASE + t.tile, t.column, t.row);
    TCODConsole::mapAsciiCodeToFont(TILE_TR_BASE + t.tile, t.column + 1, t.row);
    TCODConsole::mapAsciiCodeToFont(TILE_BL_BASE + t.tile, t.column, t.row + 1);
    TCODConsole::mapAsciiCodeToFont(TILE_BR_BASE + t.tile, t.column + 1, t.row + 1);
  }
}

void install_glyphs() {
  restore_column_layout();
  for (const Wall_cell& w : WALL_CELLS) TCODConsole::mapAsciiCodeToFont(w.code, 0, w.row);
  map_16x16_tile();
  for (int m = 0; m < TINY_BLOCK_COUNT; ++m)
    TCODConsole::mapAsciiCodeToFont(TINY_BLOCK_BASE + m, TINY_BLOCK_COLUMN, TINY_BLOCK_ROW + m);
}
