// The message box mesg: its line of text and its place on con, clear of the player.
#include "display/message_box.h"

#include "play/main9.h"

namespace {

// The box's place on con: low on the map, or at the top for a player in the bottom rows.
constexpr int LOW_BOX_X = 1;
constexpr int LOW_BOX_Y = 66;
constexpr int HIGH_BOX_X = 73;
constexpr int HIGH_BOX_Y = 1;
constexpr int LAST_ROW_UNDER_LOW_BOX = 62;  // a player below this row would be covered

}  // namespace

void show_mesg_box(const Object_player& player, const char* text, const TCODColor& fg) {
  mesg->setAlignment(TCOD_LEFT);
  mesg->setDefaultForeground(fg);
  mesg->setDefaultBackground(TCODColor::black);
  mesg->print(1, 1, "%s", text);
  const bool high = player.y > LAST_ROW_UNDER_LOW_BOX;
  TCODConsole::blit(mesg, 0, 0, mesg->getWidth(), mesg->getHeight(), con, high ? HIGH_BOX_X : LOW_BOX_X,
                    high ? HIGH_BOX_Y : LOW_BOX_Y, 1.0f, 1.0f);
}

void show_hit_box(const Object_player& player) { show_mesg_box(player, "Hit!", TCODColor::yellow); }
