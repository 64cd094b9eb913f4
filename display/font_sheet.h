// The font sheet the game draws every glyph from: its file, its layout of equal cells, and the
// checks start-up makes of it before libtcod loads it.
#pragma once

#include <string>

// The sheet, in the folder the game runs from.
constexpr const char* FONT_SHEET = "terminal.png";
// Its layout: 16 columns by 256 rows of equal cells, laid out by columns, of whatever size the
// font draws.
constexpr int SHEET_COLUMNS = 16;
constexpr int SHEET_ROWS = 256;
// The cell size of the sheet the game is built with; a window of such cells fits any display.
constexpr int DEFAULT_CELL = 8;

// What is wrong with the font sheet at path, as words for the player ("the font sheet ... is
// missing ...; what to do"); empty when it opens as a PNG in the layout above, whose cell size
// in pixels then goes to cell_width and cell_height when given.
std::string font_sheet_problem(const std::string& path, int* cell_width = nullptr,
                               int* cell_height = nullptr);

// Hands the sheet at path to libtcod, in the layout above, for the window to draw with.
void use_font_sheet(const char* path);

// The words for the player when a sheet of cells larger than DEFAULT_CELL on either side makes the
// game's window larger than the display of display_width x display_height pixels; else empty.
std::string window_too_large(int cell_width, int cell_height, int display_width, int display_height);
