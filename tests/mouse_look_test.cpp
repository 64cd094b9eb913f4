// Mouse look: the widget's hotspots and the line naming what lies under the pointer, in both views;
// the widget's clicks from real SDL events, however short.
#include "display/mouse_look.h"

#include <string>
#include <vector>

#include "display/glyphs.h"
#include "platform/mouse_presses.h"
#include "platform/platform.h"
#include "play/main9.h"
#include "play/main_loop.h"
#include "tests/support/test_support.h"

namespace {

// A lit room around the player at (30, 20); its field of view is computed as render_all would.
class Mouse_look : public Game_fixture {
 protected:
  void SetUp() override {
    Game_fixture::SetUp();
    carve(20, 10, 45, 30);
    carve(60, 20, 65, 25);  // a second room, walled off from the first
    refill_fov();
    player.x = 30;
    player.y = 20;
    compute_player_view();
  }

  int kill(int index) {
    monvector[index].alive = false;
    monvector[index].color = monsterdead;
    return index;
  }

  std::string root_line() { return row_text(TCODConsole::root, 1, 86, 40); }
};

std::string padded(const std::string& s) { return s + std::string(40 - s.size(), ' '); }

struct Ascii_case {
  const char* name;
  int cx, cy;
  const char* line;
};

// Each look-up of the ASCII view: the player wins over remains, living monsters over remains,
// and nothing out of view is named.
TEST_F(Mouse_look, AsciiViewNamesWhatIsUnderThePointer) {
  add_monster(35, 20);        // orc in view
  add_monster(38, 22, true);  // troll in view
  kill(add_monster(30, 20));  // remains under the player
  kill(add_monster(33, 24));  // remains in view
  add_monster(33, 24);        // ... and a living orc on them, listed after them
  kill(add_monster(25, 15, true));
  add_monster(62, 22);        // orc in the other room, out of view
  kill(add_monster(63, 23));  // remains out of view
  const Ascii_case cases[] = {
      {"player on remains", 30, 20, "Mouse on [Player] at [30.20]"},
      {"orc in view", 35, 20, "Mouse on [\x01Orc\x08] at [35.20]"},
      {"troll in view", 38, 22, "Mouse on [\x01Troll\x08] at [38.22]"},
      {"living orc on remains", 33, 24, "Mouse on [\x01Orc\x08] at [33.24]"},
      {"remains in view", 25, 15, "Mouse on [dead \x01Troll\x08] at [25.15]"},
      {"orc out of view", 62, 22, "Mouse on [Nothing] at [62.22]"},
      {"remains out of view", 63, 23, "Mouse on [Nothing] at [63.23]"},
      {"bare floor", 36, 21, "Mouse on [Nothing] at [36.21]"},
      {"below the map", 5, 80, "Mouse on [Nothing] at [5.80]"},
      {"initiative list", 120, 6, "Mouse on [Nothing] at [120.6]"},
  };
  debug = true;  // the debug view draws monsters out of view; the look still ignores them
  for (const Ascii_case& c : cases) {
    SCOPED_TRACE(c.name);
    TCODConsole::root->clear();
    set_mouse(c.cx, c.cy, false);
    I_am_moused2();
    std::string shown;
    for (const char* p = c.line; *p; ++p)
      if (*p != '\x01' && *p != '\x08') shown += *p;
    EXPECT_EQ(root_line(), padded(shown));
  }
}

// A name is drawn in its monster's colour and the rest of the line in white.
TEST_F(Mouse_look, NameInTheMonsterColourOnTheRightConsole) {
  add_monster(35, 20);
  kill(add_monster(25, 15));
  set_mouse(35, 20, false);
  I_am_moused2();
  EXPECT_EQ(fg_at(TCODConsole::root, 1, 86), TCODColor::white);
  for (int x = 11; x < 14; ++x) EXPECT_EQ(fg_at(TCODConsole::root, x, 86), orc);
  EXPECT_EQ(fg_at(TCODConsole::root, 14, 86), TCODColor::white);  // ']'

  // The combat-mode line goes to panel at (1, 5) and leaves the root alone.
  TCODConsole::root->clear();
  set_mouse(25, 15, false);
  I_am_moused();
  EXPECT_EQ(row_text(panel, 1, 5, 30), "Mouse on [dead Orc] at [25.15]");
  for (int x = 16; x < 19; ++x) EXPECT_EQ(fg_at(panel, x, 5), monsterdead);
  EXPECT_EQ(row_text(TCODConsole::root, 1, 86, 30), std::string(30, ' '));
}

// Several remains on one cell: each line overwrites the one before, the last in list order on top.
TEST_F(Mouse_look, StackedRemainsPrintEachOverTheOther) {
  kill(add_monster(25, 15, true));
  kill(add_monster(25, 15));
  set_mouse(25, 15, false);
  I_am_moused2();
  EXPECT_EQ(root_line(), padded("Mouse on [dead Orc] at [25.15]5]"));
}

struct Tile_case {
  int code;
  const char* line;  // null: no line at all
};

// The tile view names what the root cell shows, by any quarter of its tile; walls and other
// glyphs give no line.
TEST_F(Mouse_look, TileViewNamesTheGlyphOnTheRootCell) {
  const Tile_case cases[] = {
      {TILE_TL_BASE + TILE_PLAYER, "Player"},
      {TILE_TR_BASE + TILE_PLAYER, "Player"},
      {TILE_BL_BASE + TILE_PLAYER, "Player"},
      {TILE_BR_BASE + TILE_PLAYER, "Player"},
      {TILE_TL_BASE + TILE_FLOOR, "Floor"},
      {TILE_BR_BASE + TILE_FLOOR, "Floor"},
      {TILE_TR_BASE + TILE_TROLL, "Troll"},
      {TILE_BL_BASE + TILE_ORC, "Orc"},
      {TILE_BR_BASE + TILE_REMAINS, "Remains"},
      {TILE_TL_BASE + TILE_WALL, nullptr},
      {TILE_BR_BASE + TILE_WALL_FACE, nullptr},
      {'@', nullptr},
      {'1', nullptr},
      {WALL_OPEN_BOTH, nullptr},
      {TINY_BLOCK_BASE + 5, nullptr},
  };
  bigg = VIEW_TILES;
  stance_pos = 2;
  for (const Tile_case& c : cases) {
    SCOPED_TRACE(c.code);
    TCODConsole::root->clear();
    TCODConsole::root->putChar(57, 33, c.code);
    set_mouse(57, 33, false);
    I_am_moused2();
    EXPECT_EQ(root_line(), padded(c.line ? std::string("Mouse on [") + c.line + "] at [57.33]" : ""));
  }
}

// The tile view follows the glyph, not the field of view or the monsters.
TEST_F(Mouse_look, TileViewIgnoresTheMap) {
  bigg = VIEW_TILES;
  TCODConsole::root->putChar(100, 60, TILE_TR_BASE + TILE_ORC);  // nothing stands at map (100, 60)
  set_mouse(100, 60, false);
  I_am_moused();
  EXPECT_EQ(row_text(panel, 1, 5, 28), "Mouse on [Orc] at [100.60]  ");
}

// Every path leaves the line's console white, left-aligned and on a black default background:
// the message log printed after the combat line relies on the alignment.
TEST_F(Mouse_look, LeavesTheConsoleLeftAligned) {
  for (int view : {VIEW_ASCII, VIEW_TILES}) {
    SCOPED_TRACE(view);
    bigg = view;
    panel->setAlignment(TCOD_RIGHT);
    panel->setDefaultForeground(TCODColor::red);
    panel->setDefaultBackground(TCODColor::blue);
    set_mouse(60, 40, false);  // a wall: no line in the tile view
    I_am_moused();
    EXPECT_EQ(panel->getAlignment(), TCOD_LEFT);
    EXPECT_EQ(panel->getDefaultForeground(), TCODColor::white);
    EXPECT_EQ(panel->getDefaultBackground(), TCODColor::black);
  }
}

struct Hotspot_case {
  const char* name;
  int cx, cy;
  bool lbutton;
  int bigg, stance_pos, bigg2, bigg3;  // expected after the call, starting from the given view
};

// The widget: clicks on (0, 0) and (1, 0) choose the view and it stays; hovering (2, 0) and
// (3, 0) shows an overlay only while the pointer is there. From the tile view the cases guard
// against "1" switching back to ASCII on a mere hover or on a click off row 0.
TEST_F(Mouse_look, WidgetHotspots) {
  const std::vector<Hotspot_case> from_ascii = {
      {"click tiles", 1, 0, true, VIEW_TILES, 2, 0, 0},
      {"hover tiles", 1, 0, false, VIEW_ASCII, 1, 0, 0},
      {"click below the widget", 1, 1, true, VIEW_ASCII, 1, 0, 0},
      {"hover minimap", 2, 0, false, VIEW_ASCII, 1, 1, 0},
      {"click minimap", 2, 0, true, VIEW_ASCII, 1, 1, 0},
      {"hover tiny map", 3, 0, false, VIEW_ASCII, 1, 0, 1},
      {"click past the widget", 4, 0, true, VIEW_ASCII, 1, 0, 0},
  };
  const std::vector<Hotspot_case> from_tiles = {
      {"hover ascii", 0, 0, false, VIEW_TILES, 2, 0, 0},
      {"click ascii", 0, 0, true, VIEW_ASCII, 1, 0, 0},
      {"click below ascii", 0, 1, true, VIEW_TILES, 2, 0, 0},
      {"click tiles again", 1, 0, true, VIEW_TILES, 2, 0, 0},
      {"hover minimap", 2, 0, false, VIEW_TILES, 2, 1, 0},
      {"click tiny map", 3, 0, true, VIEW_TILES, 2, 0, 1},
  };
  struct Start {
    const char* name;
    int view, stance_pos;
    const std::vector<Hotspot_case>& cases;
  } starts[] = {{"from ascii", VIEW_ASCII, 1, from_ascii}, {"from tiles", VIEW_TILES, 2, from_tiles}};
  for (const Start& start : starts) {
    for (const Hotspot_case& c : start.cases) {
      SCOPED_TRACE(testing::Message() << start.name << ": " << c.name);
      reset_globals();
      bigg = start.view;
      stance_pos = start.stance_pos;
      bigg2 = bigg3 = 1;  // left over from the call before
      set_mouse(c.cx, c.cy, c.lbutton);
      I_am_moused2();
      EXPECT_EQ(bigg, c.bigg);
      EXPECT_EQ(stance_pos, c.stance_pos);
      EXPECT_EQ(bigg2, c.bigg2);
      EXPECT_EQ(bigg3, c.bigg3);
      EXPECT_EQ(mousez.cx, c.cx);
      EXPECT_EQ(mousez.cy, c.cy);
    }
  }
}

// A click on (1, 0) switches at once: the same call looks up as a tile view, finds the widget's
// label and prints nothing; the view stays after the release until (0, 0) is clicked.
TEST_F(Mouse_look, ClickSwitchesViewsInBothModes) {
  TCODConsole::root->putChar(1, 0, '2');
  set_mouse(1, 0, true);
  I_am_moused();
  EXPECT_EQ(bigg, VIEW_TILES);
  EXPECT_EQ(stance_pos, 2);
  EXPECT_EQ(row_text(panel, 1, 5, 30), std::string(30, ' '));

  set_mouse(30, 20, false);
  I_am_moused2();
  EXPECT_EQ(bigg, VIEW_TILES);

  set_mouse(0, 0, true);
  I_am_moused2();
  EXPECT_EQ(bigg, VIEW_ASCII);
  EXPECT_EQ(stance_pos, 1);
  EXPECT_EQ(root_line(), padded("Mouse on [Nothing] at [0.0]"));
}

// One mouse or key event as SDL queues it: the pointer moved onto a cell, a button pressed or
// released on one (left unless said), an arrow key typed.
struct Input {
  enum Kind { move, press, release, key } kind;
  int cx = 0;
  int cy = 0;
  int button = 1;
};
Input move_to(int cx, int cy) { return {Input::move, cx, cy}; }
Input press_on(int cx, int cy, int button = 1) { return {Input::press, cx, cy, button}; }
Input release_on(int cx, int cy, int button = 1) { return {Input::release, cx, cy, button}; }
const Input arrow_key{Input::key};

// A click as a mouse sends it: the pointer onto the cell, the left button down and up.
std::vector<Input> click_on(int cx, int cy) {
  return {move_to(cx, cy), press_on(cx, cy), release_on(cx, cy)};
}

std::vector<Input> operator+(std::vector<Input> a, const std::vector<Input>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

void push(const Input& in) {
  switch (in.kind) {
    case Input::move:
      return push_mouse_motion(in.cx, in.cy);
    case Input::press:
    case Input::release:
      return push_mouse_button(in.cx, in.cy, in.kind == Input::press, in.button);
    case Input::key:
      return push_key(TCODK_UP);
  }
}

// The widget fed with real SDL events, libtcod's own mouse state behind it: no mouse hook.
class Widget_clicks : public Mouse_look {
 protected:
  void SetUp() override {
    Mouse_look::SetUp();
    buttons_up();
  }

  // Both buttons up in libtcod's state, the pointer on the map, no press noted. libtcod turns a
  // pointer's pixels into cells by the frame last shown: until a flush, every pixel is cell (0, 0).
  void buttons_up() {
    TCODConsole::flush();
    push_mouse_motion(40, 30);
    push_mouse_button(40, 30, false, 1);
    push_mouse_button(40, 30, false, 3);
    drain_events();
    note_left_presses();
  }

  // One frame of play: the events reach SDL's queue, the frame's poll takes what it takes (up to
  // a key), and the next frame's mouse look reads the mouse.
  int frame(const std::vector<Input>& inputs) {
    for (const Input& in : inputs) push(in);
    TCOD_key_t key{};
    TCOD_mouse_t mouse{};
    poll_event(&key, &mouse);
    I_am_moused2();
    EXPECT_EQ(stance_pos, bigg == VIEW_ASCII ? 1 : 2);
    return bigg;
  }
};

struct Click_case {
  const char* name;
  int view;                                                // at the start
  std::vector<std::pair<std::vector<Input>, int>> frames;  // each frame's events, the view after it
};

constexpr int A = VIEW_ASCII;
constexpr int T = VIEW_TILES;

// A click on "1" or "2" whose press and release both come between two frames is lost: the frame
// sees the button up. The press picks the view wherever it is released, a press off the widget
// picks nothing, and a held button acts as on every frame that sees it.
TEST_F(Widget_clicks, EveryPressOnOneOrTwoPicksItsView) {
  const Click_case cases[] = {
      {"a click on 2 within a frame", A, {{click_on(1, 0), T}}},
      {"a click on 1 within a frame", T, {{click_on(0, 0), A}}},
      {"pressed on 1, released on 2",
       T,
       {{{move_to(0, 0), press_on(0, 0), move_to(1, 0), release_on(1, 0)}, A}}},
      {"pressed on the map, released on 2",
       A,
       {{{move_to(40, 30), press_on(40, 30), move_to(1, 0), release_on(1, 0)}, A}}},
      {"clicks on 1 then 2 within a frame: the last one picks", A, {{click_on(0, 0) + click_on(1, 0), T}}},
      {"a click on 3 and one below 2", A, {{click_on(2, 0) + click_on(1, 1), A}}},
      {"a right click on 2", A, {{{move_to(1, 0), press_on(1, 0, 3), release_on(1, 0, 3)}, A}}},
      {"held on 2 over frames, released",
       A,
       {{{move_to(1, 0), press_on(1, 0)}, T}, {{}, T}, {{release_on(1, 0)}, T}}},
      {"held from the map onto 1",
       T,
       {{{move_to(40, 30), press_on(40, 30)}, T}, {{move_to(0, 0)}, A}, {{release_on(0, 0)}, A}}},
      // The poll stops at the key: the frame still sees the button held on 2; the click on 1 acts
      // in the frame whose poll takes it.
      {"held on 2, then a click on 1 queued behind a key",
       A,
       {{{move_to(1, 0), press_on(1, 0)}, T},
        {std::vector<Input>{arrow_key, release_on(1, 0)} + click_on(0, 0), T},
        {{}, A}}},
      // A press still queued behind the key holds back none taken before it.
      {"a click on 2, a key, a right press",
       A,
       {{click_on(1, 0) + std::vector<Input>{arrow_key, press_on(40, 30, 3)}, T}}},
  };
  for (const Click_case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_globals();
    buttons_up();
    bigg = c.view;
    stance_pos = c.view == A ? 1 : 2;
    for (size_t i = 0; i < c.frames.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "frame " << i + 1);
      EXPECT_EQ(frame(c.frames[i].first), c.frames[i].second);
    }
  }
}

// A click made on the menus acts in play's first frame.
TEST_F(Widget_clicks, ClicksBeforePlayDoNotAct) {
  for (const Input& in : click_on(1, 0)) push(in);
  TCOD_key_t key{};
  TCOD_mouse_t mouse{};
  poll_event(&key, &mouse);  // the title menu's last poll
  push_letter('q');
  run_main_loop();
  EXPECT_EQ(bigg, VIEW_ASCII);
  EXPECT_EQ(stance_pos, 1);
}

}  // namespace
