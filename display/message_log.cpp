// The message log and the status bars of the combat panel.
#include "display/message_log.h"

#include <cstdarg>
#include <cstdio>

#include "display/glyphs.h"
#include "play/main9.h"

msg_log::msg_log()
    : color1(TCODColor::black),
      color2(TCODColor::black),
      color3(TCODColor::black),
      color4(TCODColor::black),
      color5(TCODColor::black) {}

void msg_log::format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(text, sizeof(text), fmt, args);  // cuts at 49 characters and the NUL
  va_end(args);
}

namespace {

constexpr int LOG_KEEP = 12;                  // records kept and shown
constexpr int LOG_COLUMN = 35;                // the records' first column
constexpr int LOG_MARKER_X = LOG_COLUMN - 1;  // ">" just left of the newest record
constexpr int LOG_NEWEST_ROW = 2;             // the newest record; the older ones from two rows below
// The frame: a top edge on row LOG_FRAME_TOP to column LOG_FRAME_RIGHT, a left edge in column
// LOG_FRAME_X down to row LOG_FRAME_BOTTOM, and the corner where they meet.
constexpr int LOG_FRAME_TOP = 0;
constexpr int LOG_FRAME_X = 32;
constexpr int LOG_FRAME_RIGHT = 52;
constexpr int LOG_FRAME_BOTTOM = 7;

void set_control(TCOD_colctrl_t control, const TCODColor& fg) {
  TCODConsole::setColorControl(control, fg, TCODColor::black);
}

// value / maximum * width in floating point, truncated; 0 for a maximum that is not above 0.
int filled_width(int value, int maximum, int total_width) {
  if (maximum <= 0) return 0;
  return static_cast<int>(static_cast<double>(value) / maximum * total_width);
}

}  // namespace

void Message_Log() {
  if (msg_log_list.empty()) return;
  panel->setDefaultForeground(TCODColor::white);
  panel->print(LOG_MARKER_X, LOG_NEWEST_ROW, ">");

  if (msg_log_list.size() > LOG_KEEP) msg_log_list.erase(msg_log_list.begin(), msg_log_list.end() - LOG_KEEP);

  int k = 0;
  for (auto it = msg_log_list.rbegin(); it != msg_log_list.rend(); ++it, ++k) {
    set_control(TCOD_COLCTRL_1, it->color1);
    set_control(TCOD_COLCTRL_2, it->color2);
    set_control(TCOD_COLCTRL_3, it->color3);
    set_control(TCOD_COLCTRL_4, it->color4);
    set_control(TCOD_COLCTRL_5, it->color5);
    panel->print(LOG_COLUMN, k == 0 ? LOG_NEWEST_ROW : LOG_NEWEST_ROW + 1 + k, "%s", it->text);
  }

  panel->setDefaultForeground(TCODColor::lighterGrey);
  panel->setDefaultBackground(TCODColor::black);
  for (int row = LOG_FRAME_TOP + 1; row <= LOG_FRAME_BOTTOM; ++row)
    panel->putChar(LOG_FRAME_X, row, GLYPH_VLINE, TCOD_BKGND_DEFAULT);
  for (int col = LOG_FRAME_X + 1; col <= LOG_FRAME_RIGHT; ++col)
    panel->putChar(col, LOG_FRAME_TOP, GLYPH_HLINE, TCOD_BKGND_DEFAULT);
  panel->putChar(LOG_FRAME_X, LOG_FRAME_TOP, GLYPH_CORNER_NW, TCOD_BKGND_DEFAULT);
}

void render_bar(int x, int y, int total_width, const char* label, int value, int maximum, TCODColor bar_color,
                TCODColor back_color) {
  int filled = filled_width(value, maximum, total_width);
  panel->setDefaultBackground(back_color);
  panel->rect(x, y, total_width, 1, false, TCOD_BKGND_SET);
  panel->setDefaultBackground(bar_color);
  if (filled > 0) panel->rect(x, y, filled, 1, false, TCOD_BKGND_SET);
  panel->setDefaultForeground(TCODColor::white);
  panel->setAlignment(TCOD_CENTER);
  panel->print((x + total_width) / 2, y, "%s: %d/%d", label, value, maximum);
  panel->setDefaultBackground(TCODColor::black);
}

void render_bar_s2(int x, int y, int total_width, const char* label, int value, int maximum,
                   TCODColor bar_color, TCODColor back_color, TCODColor text_color) {
  int filled = filled_width(value, maximum, total_width);
  panel->setDefaultForeground(back_color);
  for (int i = 0; i < total_width; ++i) panel->putChar(x + i, y, GLYPH_BAR, TCOD_BKGND_DEFAULT);
  panel->rect(x, y, total_width, 1, false, TCOD_BKGND_SET);
  panel->setDefaultForeground(bar_color);
  for (int i = 0; i < filled; ++i) panel->putChar(x + i, y, GLYPH_BAR, TCOD_BKGND_DEFAULT);
  panel->setDefaultForeground(TCODColor::white);
  panel->setAlignment(TCOD_LEFT);
  set_control(TCOD_COLCTRL_1, text_color);
  panel->print(x + total_width + 1, y, "%s[%c%d%c/%d]", label, TCOD_COLCTRL_1, value, TCOD_COLCTRL_STOP,
               maximum);
  panel->setDefaultBackground(TCODColor::black);
}
