// The message box: its text's set-up on mesg and its place on con.
#include "display/message_box.h"

#include <string>

#include "play/main9.h"
#include "tests/support/test_support.h"

using Message_box = Game_fixture;

// Guards against a box that inherits what mesg was left with: each box sets its own alignment and
// colours, so "Hit!" after the dig prompt's white text is yellow, and a centred mesg prints at (1, 1).
TEST_F(Message_box, EachBoxSetsItsOwnTextAndPlace) {
  struct Case {
    const char* name;
    bool hit_box;
    int player_y;
    const char* text;
    TCODColor fg;
    int box_x, box_y;
  } cases[] = {
      {"Hit!, player on row 62", true, 62, "Hit!", TCODColor::yellow, 1, 66},
      {"Hit!, player on row 63", true, 63, "Hit!", TCODColor::yellow, 73, 1},
      {"dig prompt, player on row 69", false, 69, "Give a direction to dig dungeon", TCODColor::white, 73, 1},
      {"dig prompt, player on row 0", false, 0, "Give a direction to dig dungeon", TCODColor::white, 1, 66},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_globals();
    mesg->setAlignment(TCOD_CENTER);
    mesg->setDefaultForeground(TCODColor::red);
    mesg->setDefaultBackground(TCODColor::blue);
    player.y = c.player_y;
    if (c.hit_box) {
      show_hit_box(player);
    } else {
      show_mesg_box(player, c.text, c.fg);
    }
    const int length = static_cast<int>(std::string(c.text).size());
    EXPECT_EQ(row_text(con, c.box_x + 1, c.box_y + 1, length), c.text);
    EXPECT_EQ(fg_at(con, c.box_x + 1, c.box_y + 1), c.fg);
    EXPECT_EQ(bg_at(con, c.box_x + 1, c.box_y + 1), TCODColor::black);
    EXPECT_EQ(mesg->getAlignment(), TCOD_LEFT);
  }
}
