// The global objects as static initialisation builds them.
#include "play/main9.h"
#include "tests/support/test_support.h"

TEST(Globals, PlayerAtStaticInitialisation) {
  const Object_player& p = *player_at_static_init;
  EXPECT_EQ(p.x, 64);
  EXPECT_EQ(p.y, 45);
  EXPECT_EQ(p.glyph, '@');
  EXPECT_EQ(p.color, TCODColor::white);
  EXPECT_EQ(p.bg_color, TCODColor::black);
  EXPECT_STREQ(p.name, "");
  EXPECT_EQ(p.spare_value, 5);
  EXPECT_EQ(p.blood_carried, 0);
  EXPECT_FALSE(p.blocks);
  EXPECT_EQ(p.move_points, 0);
  EXPECT_EQ(p.spd, 0);
  EXPECT_EQ(p.fighter.max_hp, 30);
  EXPECT_EQ(p.fighter.hp, 30);
  EXPECT_EQ(p.fighter.defense, 2);
  EXPECT_EQ(p.fighter.power, 5);
  EXPECT_EQ(p.fighter.spare_stat, 8);
  EXPECT_EQ(p.stats.mental, 0);
  EXPECT_EQ(p.stats.psychic_speed, 0);
}

TEST(Globals, ConsolesMapsAndColours) {
  struct Size {
    TCODConsole* console;
    int w, h;
  } sizes[] = {{con, 220, 140}, {con_mini, 112, 72}, {con_tini, 112, 72}, {mesg, 33, 3},
               {load, 128, 91}, {widget_1, 4, 1},    {panel, 128, 21},    {r_panel, 18, 70}};
  for (const Size& s : sizes) {
    EXPECT_EQ(s.console->getWidth(), s.w);
    EXPECT_EQ(s.console->getHeight(), s.h);
  }
  EXPECT_EQ(fov_map->getWidth(), 110);
  EXPECT_EQ(fov_map_mons->getHeight(), 70);
  EXPECT_EQ(color_dark_groundF, TCODColor::grey);
  EXPECT_EQ(monsterdead, TCODColor::darkGreen);
  EXPECT_EQ(color_light_ground, TCODColor(50, 50, 150));
  EXPECT_EQ(orc, TCODColor(0, 200, 0));
  EXPECT_EQ(troll, TCODColor(0, 255, 0));
  EXPECT_EQ(TCODConsole::root->getWidth(), win_x);
  EXPECT_EQ(TCODConsole::root->getHeight(), win_y);
}

TEST(Globals, TuningValues) {
  EXPECT_EQ(ROOM_MAX_SIZE, 10);
  EXPECT_EQ(ROOM_MIN_SIZE, 6);
  EXPECT_EQ(MAX_ROOMS, 30);
  EXPECT_EQ(MAX_ROOM_MONSTERS, 3);
  EXPECT_EQ(MAX_TOTAL_MONSTERS, 80);
  EXPECT_TRUE(FOV_LIGHT_WALLS);
  EXPECT_EQ(FOV_ALGO, 0);
  EXPECT_EQ(TORCH_RADIUS, 10);
  EXPECT_EQ(MON_RADIUS, 8);
  EXPECT_EQ(BAR_WIDTH, 20);
}
