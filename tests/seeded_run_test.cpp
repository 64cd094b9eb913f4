// A seeded run of main-loop passes, pinned by digests: its trace bytes, every console cell by cell,
// the map, the actors and the generator's next draws must stay what they were when recorded.
#include <SDL.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "display/mouse_look.h"
#include "platform/platform.h"
#include "play/main9.h"
#include "play/main_loop.h"
#include "tests/support/test_support.h"
#include "world/level_generator.h"

namespace {

// FNV-1a, fed with 64-bit words.
class Digest {
 public:
  void add(uint64_t v) {
    for (int i = 0; i < 8; ++i) {
      hash_ ^= (v >> (8 * i)) & 0xff;
      hash_ *= 1099511628211ull;
    }
  }
  void add(const TCODColor& c) { add((uint64_t{c.r} << 16) | (uint64_t{c.g} << 8) | c.b); }
  void add(const std::string& s) {
    add(s.size());
    for (unsigned char ch : s) add(ch);
  }
  std::string hex() const {
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, hash_);
    return text;
  }

 private:
  uint64_t hash_ = 14695981039346656037ull;
};

void add_ints(Digest& d, std::initializer_list<int> values) {
  for (int v : values) d.add(static_cast<uint64_t>(static_cast<int64_t>(v)));
}

// The root's frame-rate line shows a measured rate: its cells, in any alignment and with up to five
// digits, are left out. (The root's cells are read through the console calls.)
bool frame_rate_cell(TCODConsole* c, int x, int y) {
  return c == TCODConsole::root && y == 0 && x >= 90 && x <= 110;
}

// Glyph, foreground and background of every cell; of an off-screen console, every byte of its cells
// (the colours' opacity too).
void add_console(Digest& d, TCODConsole* c) {
  if (const TCOD_Console* tiles = c->get_data()) {
    for (const TCOD_ConsoleTile& t : *tiles) {
      d.add(static_cast<uint64_t>(t.ch));
      for (const TCOD_ColorRGBA& rgba : {t.fg, t.bg})
        d.add((uint64_t{rgba.r} << 24) | (uint64_t{rgba.g} << 16) | (uint64_t{rgba.b} << 8) | rgba.a);
    }
    return;
  }
  for (int y = 0; y < c->getHeight(); ++y) {
    for (int x = 0; x < c->getWidth(); ++x) {
      if (frame_rate_cell(c, x, y)) continue;
      d.add(static_cast<uint64_t>(c->getChar(x, y)));
      d.add(c->getCharForeground(x, y));
      d.add(c->getCharBackground(x, y));
    }
  }
}

// The tiles, every monster and player field that play changes, and the view and play flags.
void add_world(Digest& d) {
  for (const Tile& t : map_array) add_ints(d, {t.blocked, t.block_sight, t.explored, t.blood_level});
  for (const Object_monster& m : monvector) {
    add_ints(d, {m.x, m.y, m.glyph, m.alive, m.blocks, m.alerted, m.target_x, m.target_y, m.stuck,
                 m.alert_timer, m.recovering, m.move_points, m.in_combat, m.fighter.hp, m.initiative,
                 m.initiative_total, m.blood_carried});
    d.add(m.color);
    d.add(m.bg_color);
  }
  add_ints(d, {player.x, player.y, player.glyph, player.fighter.hp, player.move_points, player.blood_carried,
               player.initiative, player.initiative_total});
  d.add(player.bg_color);
  add_ints(d, {bigg, bigg2, bigg3, stance_pos, revealdungeon, debug, fov_recompute, off_xx, off_yy,
               game_state, alreadydead, killall, init, m_x, m_y});
}

TCOD_keycode_t arrow(char c) {
  switch (c) {
    case 'U':
      return TCODK_UP;
    case 'D':
      return TCODK_DOWN;
    case 'L':
      return TCODK_LEFT;
    default:
      return TCODK_RIGHT;
  }
}

// What the run has met, so that it is known to cover what it is there for. Index 0: ASCII view, 1: tiles.
struct Coverage {
  int passes = 0;
  int hunters_near_calm = 0;  // hunting monsters with a calm one within 8 cells in x and y, before a phase
  int hunters_far_from_calm = 0;  // hunting monsters with none
  int alarms = 0;                 // calm monsters alerted in a pass without a combat turn
  int alarmed_remains = 0;
  int combat_prompts = 0;
  int digs[2] = {0, 0};
  int passes_past_right = 0;  // tile view, the window reaching past con's right edge
  int passes_past_bottom = 0;
  int passes_at_origin = 0;
  int revealed[2] = {0, 0};
  int minimap[2] = {0, 0};
  int tiny_map[2] = {0, 0};
  int debug_view[2] = {0, 0};
  int dead[2] = {0, 0};
  int levels = 0;
};

// Drives the passes from a script of one character a pass:
//   U D L R   an arrow        v d r   that letter        .   no key
//   pX        the dig prompt, answered with arrow X
//   1 2       a click on that widget entry, no key
//   3 4       from now on, the pointer on that widget entry; 0: the pointer back on a map cell (no pass)
// Combat prompts are answered with Space; the second prompt of a turn also queues slot_keys.
class Seeded_run : public Game_fixture {
 protected:
  void SetUp() override {
    Game_fixture::SetUp();
    monvector.reserve(128);
    wait_idle_hook = [this]() { on_wait(); };
    key_held_hook = [this](TCOD_keycode_t k) { return k == dig_direction; };
    point_at(40, 30);
  }

  // The pointer, read on every frame. A player's slot left without keys polls for ever: a thousand
  // frames in one pass end the program, which fails the run.
  void point_at(int cx, int cy, bool lbutton = false) {
    set_mouse(cx, cy, lbutton);
    std::function<TCOD_mouse_t()> pointer = mouse_hook;
    mouse_hook = [this, pointer]() {
      if (++frames_in_pass == 1000) push_letter('q');
      return pointer();
    };
  }

  // Every blocking wait: its screen goes into the digest, then its key.
  void on_wait() {
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYDOWN) > 0) return;  // not taken yet
    add_console(screens, TCODConsole::root);
    if (dig_pending) {
      dig_pending = false;
      ++seen.digs[bigg != VIEW_ASCII];
      push_key(dig_direction);
      return;
    }
    ++seen.combat_prompts;
    std::string prompt = row_text(TCODConsole::root, 0, 86, win_x);
    push_key(TCODK_SPACE);
    if (prompt.find("START COMBAT TURN") != std::string::npos) {
      for (char c : slot_keys) push_key(arrow(c));
      slot_keys.clear();
    }
  }

  void note_hunters() {
    for (const Object_monster& m : monvector) {
      if (!m.alive || m.alerted != 1 || m.recovering) continue;
      bool near = false;
      for (const Object_monster& n : monvector)
        near |= n.alerted == 0 && std::abs(n.x - m.x) <= MON_RADIUS && std::abs(n.y - m.y) <= MON_RADIUS;
      ++(near ? seen.hunters_near_calm : seen.hunters_far_from_calm);
    }
  }

  void note_pass(const std::vector<int>& alerted_before, int combat_prompts_before) {
    ++seen.passes;
    const bool tiles = bigg != VIEW_ASCII;
    if (tiles) {
      seen.passes_past_right += off_xx + 110 > con->getWidth();
      seen.passes_past_bottom += off_yy + 70 > con->getHeight();
      seen.passes_at_origin += off_xx == 0 && off_yy == 0;
    }
    seen.revealed[tiles] += revealdungeon;
    seen.minimap[tiles] += bigg2 != 0;
    seen.tiny_map[tiles] += bigg3 != 0;
    seen.debug_view[tiles] += debug;
    seen.dead[tiles] += alreadydead;
    if (alerted_before.size() != monvector.size() || seen.combat_prompts != combat_prompts_before) return;
    for (size_t i = 0; i < monvector.size(); ++i) {
      if (alerted_before[i] == 0 && monvector[i].alerted == 1) {
        ++seen.alarms;
        seen.alarmed_remains += !monvector[i].alive;
      }
    }
  }

  void run(const std::string& script) {
    for (size_t i = 0; i < script.size(); ++i) {
      const char c = script[i];
      if (c == '3' || c == '4' || c == '0') {
        if (c == '0')
          point_at(40, 30);
        else
          point_at(c == '3' ? WIDGET_MINIMAP : WIDGET_TINYMAP, 0);
        continue;
      }
      drain_events();
      frames_in_pass = 0;
      const bool click = c == '1' || c == '2';
      if (click) point_at(c == '1' ? WIDGET_ASCII : WIDGET_TILES, 0, true);
      const bool is_arrow = std::string("UDLR").find(c) != std::string::npos;
      if (c == 'p') {
        dig_pending = true;
        dig_direction = arrow(script[++i]);
        push_letter('p');
      } else if (is_arrow) {
        push_key(arrow(c));
      } else if (c == 'v' || c == 'd' || c == 'r') {
        push_letter(c);
      }
      if (c == 'p' || is_arrow) note_hunters();  // keys that spend a turn
      std::vector<int> alerted_before;
      for (const Object_monster& m : monvector) alerted_before.push_back(m.alerted);
      const int prompts_before = seen.combat_prompts;
      const int level_before = init;
      ASSERT_TRUE(main_loop_pass()) << "the program ended at script position " << i << " of " << script;
      seen.levels += init != level_before;
      if (click) point_at(40, 30);
      note_pass(alerted_before, prompts_before);
      add_console(screens, TCODConsole::root);
      for (TCODConsole* k : {con, con_mini, con_tini}) add_console(screens, k);
      add_world(world);
    }
  }

  // Takes out the monsters within r cells of (x, y) in both x and y.
  void clear_monsters_near(int x, int y, int r) {
    std::vector<Object_monster> kept;
    for (const Object_monster& m : monvector)
      if (std::abs(m.x - x) > r || std::abs(m.y - y) > r) kept.push_back(m);
    monvector = kept;
    killall = static_cast<int>(monvector.size());
  }

  Object_monster& monster_at(int x, int y) {
    for (Object_monster& m : monvector)
      if (m.x == x && m.y == y) return m;
    ADD_FAILURE() << "no monster at " << x << ", " << y;
    return monvector.front();
  }

  // The generator's next 32 draws, taken from a copy of it.
  static void add_next_draws(Digest& d) {
    TCODRandom* copy = TCODRandom::getInstance()->save();
    for (int i = 0; i < 32; ++i) add_ints(d, {copy->getInt(0, 1 << 30)});
    delete copy;
  }

  Digest screens;
  Digest world;
  Digest draws;
  Coverage seen;
  int frames_in_pass = 0;
  bool dig_pending = false;
  TCOD_keycode_t dig_direction = TCODK_NONE;
  std::string slot_keys;
};

#define RUN(script) ASSERT_NO_FATAL_FAILURE(run(script))

// Guards against any change to what the game shows, traces or draws over a run through both views, the
// overlays, the reveal and debug views, digs, alarms, a fight with a kill, a death and a regeneration.
TEST_F(Seeded_run, TraceConsolesAndDrawsAsRecorded) {
  Stdout_capture out;
  seed_generator(7);
  make_map(player);  // the first level: the player at (79, 56), near the bottom-right corner
  refill_fov();
  // The room west of the player's and the top-left room are emptied, so that only the planned fight
  // happens. A few monsters hunt for a while and alarm the calm ones near them; one lies dead beside
  // a hunter.
  clear_monsters_near(67, 60, 5);
  clear_monsters_near(28, 10, 12);
  for (Object_monster& m : monvector) m.alert_timer = 80;
  for (auto [x, y, timer] : {std::tuple{95, 2, 120}, {81, 20, 100}, {43, 21, 140}}) {
    monster_at(x, y).alerted = 1;
    monster_at(x, y).alert_timer = timer;
  }
  Object_monster& remains = monster_at(83, 20);
  remains.alive = false;
  remains.blocks = false;
  remains.glyph = '%';
  remains.color = monsterdead;
  killall -= 1;

  // ASCII view: the room and the corridor west, the debug view, both overlays, a dig, the reveal view.
  RUN("...RRRRDDDDLLLLUUUULLLLLLLLLLLUURRRRRRRRRRRR");
  RUN("dRRRDDd3RRL.4LLR.0pURRRvLL.");
  RUN("LLLLLLLLLLLLLRRRRRRRRRRRRRLLLLLLLLLLLLLRRRRRRRRRRRRR");
  // Tile view, revealed at first; into the corridor east of the room, where the window reaches past
  // con's right and bottom edges; a dig there, far from the top-left that the dig prompt shows.
  RUN("2..vRRRRDDDDDRRR.pR.RDD");
  RUN("dLLd3RR4LL0LLLUUUU");
  RUN("UULLLLLLLLLLLLLRRRRRRRRRRRRRLLLLLLLLLLLLLRRRRRRRRRRRRRDD");
  // Back in the ASCII view, whose dig prompt shows con's top-left too.
  RUN("1.pL..UU2.");

  // The top-left room in the tile view, the window at con's origin: an orc beside the player, killed in
  // one combat turn; then through its blood.
  player.x = 22;
  player.y = 8;
  add_monster(23, 8);
  killall += 1;
  slot_keys = "RR";
  RUN("..RRRLL");
  RUN("1RRR2DD");

  // The player dies: passes while dead in both views, then the revive with a new level, generated
  // from a seed of its own so that its layout does not hang on the draws before it.
  player.fighter.hp = 0;
  RUN("R..1.v.2d.v.d.");
  add_next_draws(draws);
  seed_generator(1234);
  RUN("r");
  ASSERT_EQ(init, 2);
  ASSERT_EQ(player.x, 24);  // the new level's first room, at the top-left
  ASSERT_EQ(player.y, 3);
  clear_monsters_near(44, 3, 20);
  for (Object_monster& m : monvector) m.alert_timer = 60;
  for (size_t i = 0; i < monvector.size(); i += 4) monvector[i].alerted = 1;
  // East along the corridor in the tile view, a dig, back west; the same in the ASCII view.
  RUN("..RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRpU.UDLLLLLLLLLLLLLLLLLLLLLLLLLLLL");
  RUN("1RRRRRRRRRRRRRRRRRRRR4LLLLL3dLLLLLLLLLLd0RRRRRRpD.RRRRR..");

  for (TCODConsole* c : {TCODConsole::root, con, con_mini, con_tini, mesg, load, widget_1, panel, r_panel})
    add_console(screens, c);
  Digest trace;
  trace.add(out.text());
  add_next_draws(draws);

  EXPECT_EQ(trace.hex(), "ea4ec7557c7d0443") << "trace bytes";
  EXPECT_EQ(screens.hex(), "5a7287f7519b20df") << "consoles";
  EXPECT_EQ(world.hex(), "c6273160280a1da6") << "map, actors and flags";
  EXPECT_EQ(draws.hex(), "e570198e0c93c8d0") << "the generator's next draws";

  // What the run is there to cover.
  EXPECT_GE(seen.passes, 200);
  EXPECT_GT(seen.hunters_near_calm, 0);
  EXPECT_GT(seen.hunters_far_from_calm, 0);
  EXPECT_GT(seen.alarms, 0);
  EXPECT_GT(seen.alarmed_remains, 0);
  EXPECT_EQ(seen.combat_prompts, 3) << "one combat turn and the check after it";
  EXPECT_EQ(seen.levels, 1);
  for (int view : {0, 1}) {
    SCOPED_TRACE(view == 0 ? "ASCII view" : "tile view");
    EXPECT_GT(seen.digs[view], 0);
    EXPECT_GT(seen.revealed[view], 0);
    EXPECT_GT(seen.minimap[view], 0);
    EXPECT_GT(seen.tiny_map[view], 0);
    EXPECT_GT(seen.debug_view[view], 0);
    EXPECT_GT(seen.dead[view], 0);
  }
  EXPECT_GT(seen.passes_past_right, 0);
  EXPECT_GT(seen.passes_past_bottom, 0);
  EXPECT_GT(seen.passes_at_origin, 0);
}

}  // namespace
