// The message log and the status bars.
#include "display/message_log.h"

#include <cstdarg>
#include <cstdio>

#include "play/main9.h"

msg_log::msg_log()
    : color1(TCODColor::black), color2(TCODColor::black), color3(TCODColor::black), color4(TCODColor::black),
      color5(TCODColor::black) {}

void msg_log::format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(text, sizeof(text), fmt, args);  // cuts at 49 characters and the NUL
  va_end(args);
}

void Message_Log() {}
void render_bar(int, int, int, const char*, int, int, TCODColor, TCODColor) {}
void render_bar_s2(int, int, int, const char*, int, int, TCODColor, TCODColor, TCODColor) {}
