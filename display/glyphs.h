// Glyph codes of the font sheet and the start-up bindings of the game's own codes.
#pragma once

// Code page 437 glyphs the game draws.
constexpr int GLYPH_VLINE = 179;
constexpr int GLYPH_HLINE = 196;
constexpr int GLYPH_CORNER_NW = 218;
constexpr int GLYPH_CORNER_NE = 191;
constexpr int GLYPH_CORNER_SW = 192;
constexpr int GLYPH_CORNER_SE = 217;
constexpr int GLYPH_BAR = 205;
constexpr int GLYPH_SPINNER_CORE = 224;

// Tiles of the tile view: four quarter codes, base + tile number.
constexpr int TILE_TL_BASE = 500;
constexpr int TILE_TR_BASE = 600;
constexpr int TILE_BL_BASE = 700;
constexpr int TILE_BR_BASE = 800;
constexpr int TILE_FLOOR = 1;
constexpr int TILE_PLAYER = 2;
constexpr int TILE_WALL = 3;
constexpr int TILE_TROLL = 4;
constexpr int TILE_ORC = 5;
constexpr int TILE_REMAINS = 6;
constexpr int TILE_WALL_FACE = 7;

// Wall shapes of the ASCII view.
constexpr int WALL_OPEN_SOUTH = 666;
constexpr int WALL_OPEN_WEST = 667;
constexpr int WALL_OPEN_BOTH = 668;
constexpr int WALL_OPEN_CORNER = 669;

// Quarter blocks of the tiny map: 400 + mask of wall quarters.
constexpr int TINY_BLOCK_BASE = 400;

// Makes codes 0..4095 draw the sheet's column layout (code c at cell (c / 256, c % 256)):
// libtcod 1.18 lays a 16 x 256 column sheet out as if columns were 16 cells tall.
void restore_column_layout();

// Binds the 28 tile codes to their sheet cells.
void map_16x16_tile();

// The whole start-up binding: column layout, wall shapes, tiles, tiny-map blocks.
void install_glyphs();
