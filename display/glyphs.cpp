// Start-up bindings of the game's own glyph codes.
#include "display/glyphs.h"

#include <libtcod.hpp>

void restore_column_layout() {
  for (int i = 0; i < 4096; ++i) TCODConsole::mapAsciiCodeToFont(i, i / 256, i % 256);
}
void map_16x16_tile() {}
void install_glyphs() { restore_column_layout(); }
