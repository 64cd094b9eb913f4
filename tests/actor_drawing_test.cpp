// Actors drawing themselves on con in both views, with and without keeping their background,
// and the player's erase.
#include "display/glyphs.h"
#include "play/main9.h"
#include "tests/support/test_support.h"

class Actor_drawing : public Game_fixture {
 protected:
  void SetUp() override {
    Game_fixture::SetUp();
    place_player_in_room(5, 5, 15, 15, 10, 10);
  }
  // Codes of the 2 x 2 tile of map cell (x, y) on con, TL, TR, BL, BR.
  std::vector<int> tile_codes(int x, int y) {
    return {con->getChar(2 * x, 2 * y), con->getChar(2 * x + 1, 2 * y), con->getChar(2 * x, 2 * y + 1),
            con->getChar(2 * x + 1, 2 * y + 1)};
  }
  std::vector<int> tile_of(int n) {
    return {TILE_TL_BASE + n, TILE_TR_BASE + n, TILE_BL_BASE + n, TILE_BR_BASE + n};
  }
};

// Guards against a wrong tile for a glyph, or a tile drawn for a glyph that has none.
TEST_F(Actor_drawing, MonsterGlyphsInBothViews) {
  struct Case {
    char glyph;
    int tile;  // 0: nothing drawn in the tile view
  } cases[] = {{'T', TILE_TROLL}, {'o', TILE_ORC}, {'%', TILE_REMAINS}, {'-', 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "glyph " << c.glyph);
    con->clear();
    int i = add_monster(12, 10);
    monvector[i].glyph = c.glyph;
    bigg = VIEW_ASCII;
    monvector[i].draw(false);
    EXPECT_EQ(con->getChar(12, 10), c.glyph);
    EXPECT_EQ(fg_at(con, 12, 10), orc);
    bigg = VIEW_TILES;
    monvector[i].draw(false);
    EXPECT_EQ(tile_codes(12, 10), c.tile ? tile_of(c.tile) : std::vector<int>(4, ' '));
    if (c.tile) {
      EXPECT_EQ(fg_at(con, 25, 21), orc);
    }
    monvector.clear();
  }
}

// Guards against the player drawn with its glyph's tile, or drawn out of view.
TEST_F(Actor_drawing, PlayerAndFieldOfView) {
  bigg = VIEW_TILES;
  player.glyph = 'X';
  player.draw(false);
  EXPECT_EQ(tile_codes(10, 10), tile_of(TILE_PLAYER));

  // Out of view: nothing, unless a monster and debug is set.
  con->clear();
  int i = add_monster(10, 30);
  monvector[i].draw(false);
  EXPECT_EQ(tile_codes(10, 30), std::vector<int>(4, ' '));
  debug = true;
  monvector[i].draw(false);
  EXPECT_EQ(tile_codes(10, 30), tile_of(TILE_ORC));
  player.x = 10;
  player.y = 30;
  player.draw(false);
  EXPECT_EQ(tile_codes(10, 30), tile_of(TILE_ORC)) << "debug never shows the player out of view";
}

// Guards against sampling the wrong cell, or keep_bg true overwriting the stored background.
TEST_F(Actor_drawing, BackgroundSampledOrKept) {
  const TCODColor sample(1, 2, 3), other(40, 50, 60), stored(7, 8, 9);
  con->setCharBackground(20, 20, sample);  // top-left of map cell (10, 10) in the tile view
  con->setCharBackground(21, 21, other);
  con->setCharBackground(10, 10, other);
  bigg = VIEW_TILES;
  player.draw(false);
  EXPECT_EQ(player.bg_color, sample);
  for (auto [cx, cy] : {std::pair{20, 20}, {21, 20}, {20, 21}, {21, 21}})
    EXPECT_EQ(bg_at(con, cx, cy), sample);

  bigg = VIEW_ASCII;
  player.draw(false);
  EXPECT_EQ(player.bg_color, other);

  player.bg_color = stored;
  player.draw(true);
  EXPECT_EQ(player.bg_color, stored);
  EXPECT_EQ(bg_at(con, 10, 10), stored);
  EXPECT_EQ(con->getDefaultBackground(), TCODColor::black);
}

// Guards against the erase painting backgrounds or erasing out of view.
TEST_F(Actor_drawing, PlayerClearKeepsBackgrounds) {
  const TCODColor bg(90, 10, 10);
  for (int cy = 20; cy <= 21; ++cy)
    for (int cx = 20; cx <= 21; ++cx) con->putCharEx(cx, cy, 'a', TCODColor::white, bg);
  bigg = VIEW_TILES;
  player.clear();
  EXPECT_EQ(tile_codes(10, 10), tile_of(TILE_WALL));
  EXPECT_EQ(bg_at(con, 21, 21), bg);

  con->putCharEx(10, 10, '@', TCODColor::white, bg);
  bigg = VIEW_ASCII;
  player.clear();
  EXPECT_EQ(con->getChar(10, 10), ' ');
  EXPECT_EQ(bg_at(con, 10, 10), bg);

  con->putCharEx(10, 30, '@', TCODColor::white, bg);
  player.y = 30;  // out of view
  player.clear();
  EXPECT_EQ(con->getChar(10, 30), '@');
}
