// The message log (records, trim to the newest 12, drawing on panel) and the
// two status bars of the combat panel.
#pragma once

#include <libtcod.hpp>

// One log entry: text with colour-control bytes 1..5 and 8, and the colours of controls 1..5.
struct msg_log {
  char text[50];
  TCODColor color1;
  TCODColor color2;
  TCODColor color3;
  TCODColor color4;
  TCODColor color5;

  msg_log();  // colours black; text left unset

  // Formats text like printf, cut to 49 characters so it never runs past text.
  void format(const char* fmt, ...);
};

// Draws msg_log_list on panel and trims it to its newest 12 records.
void Message_Log();

// A bar of background colour with a centred "label: value/maximum" caption, on panel.
void render_bar(int x, int y, int total_width, const char* label, int value, int maximum, TCODColor bar_color,
                TCODColor back_color);

// A bar of GLYPH_BAR glyphs with a "label[value/maximum]" caption after it, on panel.
void render_bar_s2(int x, int y, int total_width, const char* label, int value, int maximum,
                   TCODColor bar_color, TCODColor back_color, TCODColor text_color);
