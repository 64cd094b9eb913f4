// Mouse look and the view-mode widget's hotspots on root row 0.
#pragma once

constexpr int WIDGET_ASCII = 0;    // root cell (0, 0): click selects the ASCII view
constexpr int WIDGET_TILES = 1;    // (1, 0): click selects the tile view
constexpr int WIDGET_MINIMAP = 2;  // (2, 0): hover shows the minimap
constexpr int WIDGET_TINYMAP = 3;  // (3, 0): hover shows the tiny map

// Combat mode: its line goes to panel at (1, 5).
void I_am_moused();

// Normal mode: its line goes to the root at (1, 86).
void I_am_moused2();
