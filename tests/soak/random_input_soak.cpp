// A random-input soak: from known generator states, the title menu, the creation screen and
// thousands of main-loop passes are played with random keys and mouse positions (out of the
// window included), and the game's invariants are checked after every pass and every frame.
// The pauses are taken out and the blocking waits answered through the harness's seams.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "chargen/creation_screen.h"
#include "chargen/title_menu.h"
#include "display/message_log.h"
#include "display/renderer.h"
#include "platform/platform.h"
#include "play/commands.h"
#include "play/main9.h"
#include "play/main_loop.h"
#include "tests/support/test_support.h"

namespace {

// Passes per generator state; KYR_SOAK_PASSES in the environment sets the main-loop passes for
// a longer soak by hand.
constexpr int MENU_PASSES = 500;
constexpr int PLAY_PASSES = 2500;
constexpr int FRAME_LIMIT = 20000;  // frames of one main-loop pass before it counts as stuck

int play_passes() {
  const char* value = std::getenv("KYR_SOAK_PASSES");
  return value ? std::atoi(value) : PLAY_PASSES;
}

// A broken invariant or a stuck pass, thrown out of the game's code from a seam.
struct Soak_break {
  std::string what;
};

struct Arrow {
  TCOD_keycode_t vk;
  int dx, dy;
};
const Arrow ARROWS[4] = {{TCODK_UP, 0, -1}, {TCODK_DOWN, 0, 1}, {TCODK_LEFT, -1, 0}, {TCODK_RIGHT, 1, 0}};

// One key of the soak: nothing, an arrow, or a letter, Space or Enter.
struct Key {
  enum Kind { none, arrow, letter, space, enter } kind = none;
  int arrow_index = 0;
  char c = 0;  // the letter
};

// The soak's own input stream, apart from the game's generator so that both replay from the seed.
// It follows plans of a few hundred keys: random keys; a straight tunnel ('p' and an arrow, then
// the arrow) towards the map's edge and on past it; or a hunt for the nearest living monster,
// digging where a wall is in the way.
class Input {
 public:
  explicit Input(uint32_t seed) : rng_(seed * 2654435761u + 1) {}

  int roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  Key next_play_key() {
    if (plan_keys_ == 0) {
      int r = roll(10);
      plan_ = r < 5 ? wander : r < 7 ? tunnel : hunt;
      plan_keys_ = 30 + roll(220);
      plan_arrow_ = roll(4);
    }
    --plan_keys_;
    if (plan_ == tunnel) return plan_keys_ % 2 == 0 ? letter('p') : arrow(plan_arrow_);
    if (plan_ == hunt && aim_at_nearest_monster()) {
      const Arrow& a = ARROWS[plan_arrow_];
      if (tile_at(player.x + a.dx, player.y + a.dy).blocked && roll(2) == 0) return letter('p');
      return arrow(plan_arrow_);
    }
    int r = roll(100);
    if (r < 20) return Key{};
    if (r < 60) return arrow(roll(4));
    if (r < 68) return letter('p');
    if (r < 70) return letter('r');
    if (r < 73) return letter('v');
    if (r < 76) return letter('d');
    if (r < 84) return letter('x');
    if (r < 90) return Key{Key::space};
    if (r < 96) return Key{Key::enter};
    return letter('a');
  }

  // A key for a blocking wait (any key ends it); the plan's keys are kept for the passes.
  Key next_wait_key() {
    int r = roll(4);
    if (r == 0) return arrow(roll(4));
    if (r == 1) return letter('x');
    return Key{Key::space};
  }

  Key next_menu_key() {
    int r = roll(10);
    if (r < 2) return Key{};
    if (r < 6) return arrow(roll(4));
    if (r < 8) return Key{Key::enter};
    if (r < 9) return Key{Key::space};
    return letter('q');
  }

  // The arrow the dig prompt finds held, or none: the plan's direction when it has one.
  int held_arrow() { return plan_ == wander ? roll(5) - 1 : plan_arrow_; }

  // Anywhere over the window and beyond its edges, or on the widget's cells, with or without the button.
  TCOD_mouse_t mouse() {
    TCOD_mouse_t m{};
    if (roll(5) == 0) {
      m.cx = roll(5);
      m.cy = roll(4) == 0 ? 1 : 0;
    } else {
      m.cx = roll(win_x + 16) - 8;
      m.cy = roll(win_y + 16) - 8;
    }
    m.x = m.cx * 8;
    m.y = m.cy * 8;
    m.lbutton = roll(3) == 0;
    return m;
  }

 private:
  enum Plan { wander, tunnel, hunt };

  static Key arrow(int index) { return Key{Key::arrow, index}; }
  static Key letter(char c) { return Key{Key::letter, 0, c}; }

  // Points the plan's arrow at the nearest living monster along the longer distance; false when
  // there is none.
  bool aim_at_nearest_monster() {
    const Object_monster* nearest = nullptr;
    int best = 0;
    for (const Object_monster& m : monvector) {
      int d = std::abs(m.x - player.x) + std::abs(m.y - player.y);
      if (m.alive && (!nearest || d < best)) {
        nearest = &m;
        best = d;
      }
    }
    if (!nearest) return false;
    int dx = nearest->x - player.x;
    int dy = nearest->y - player.y;
    if (std::abs(dx) >= std::abs(dy)) {
      plan_arrow_ = dx < 0 ? 2 : 3;
    } else {
      plan_arrow_ = dy < 0 ? 0 : 1;
    }
    return true;
  }

  std::mt19937 rng_;
  Plan plan_ = wander;
  int plan_keys_ = 0;
  int plan_arrow_ = 0;
};

// Drops what is left of the last key and presses this one.
void press(const Key& key) {
  drain_events();
  switch (key.kind) {
    case Key::none:
      break;
    case Key::arrow:
      push_key(ARROWS[key.arrow_index].vk);
      break;
    case Key::letter:
      push_letter(key.c);
      break;
    case Key::space:
      push_key(TCODK_SPACE);
      break;
    case Key::enter:
      push_key(TCODK_ENTER);
      break;
  }
}

bool on_edge(int x, int y) { return x == 0 || y == 0 || x == MAP_WIDTH - 1 || y == MAP_HEIGHT - 1; }

// The first broken invariant of play, or an empty text.
std::string broken_play_invariant() {
  std::ostringstream out;
  if (!in_map(player.x, player.y)) {
    out << "the player is off the map at (" << player.x << ", " << player.y << ")";
  } else if (tile_at(player.x, player.y).blocked) {
    out << "the player stands on a wall at (" << player.x << ", " << player.y << ")";
  } else if (player.fighter.hp > player.fighter.max_hp) {
    out << "hp " << player.fighter.hp << " is above max_hp " << player.fighter.max_hp;
  } else if (myvector.size() != 1 || myvector[0] != &player) {
    out << "myvector does not hold the player alone";
  } else if (alreadydead != 0 && game_state != dead) {
    out << "alreadydead is set while game_state is " << game_state;
  }
  if (!out.str().empty()) return out.str();

  int living = 0;
  std::set<std::pair<int, int>> cells;
  for (size_t i = 0; i < monvector.size(); ++i) {
    const Object_monster& m = monvector[i];
    if (!in_map(m.x, m.y)) {
      out << "monster " << i << " is outside the map at (" << m.x << ", " << m.y << ")";
    } else if (m.alive && tile_at(m.x, m.y).blocked) {
      out << "living monster " << i << " stands on a wall at (" << m.x << ", " << m.y << ")";
    } else if (m.alive && !cells.insert({m.x, m.y}).second) {
      out << "two living monsters share (" << m.x << ", " << m.y << ")";
    }
    if (!out.str().empty()) return out.str();
    living += m.alive;
  }
  if (killall != living) out << "killall is " << killall << " with " << living << " living monsters";
  return out.str();
}

// The consoles a frame draws, compared cell by cell.
struct Drawn_console {
  const char* name;
  TCODConsole* console;
};
std::vector<Drawn_console> drawn_consoles() {
  return {{"con", con}, {"con_mini", con_mini}, {"con_tini", con_tini}, {"root", TCODConsole::root}};
}

// Every cell of a console: all its bytes, or for the root, whose cells are read through the console
// calls, the glyph and both colours.
std::vector<TCOD_ConsoleTile> cells_of(TCODConsole* c) {
  if (const TCOD_Console* data = c->get_data()) return {data->begin(), data->end()};
  std::vector<TCOD_ConsoleTile> cells;
  for (int y = 0; y < c->getHeight(); ++y) {
    for (int x = 0; x < c->getWidth(); ++x) {
      const TCODColor fg = c->getCharForeground(x, y);
      const TCODColor bg = c->getCharBackground(x, y);
      cells.push_back({c->getChar(x, y), {fg.r, fg.g, fg.b, 255}, {bg.r, bg.g, bg.b, 255}});
    }
  }
  return cells;
}

// Clears the root and draws a frame with a recompute; returns the cells of drawn_consoles().
std::vector<std::vector<TCOD_ConsoleTile>> draw_frame_after_clear() {
  TCODConsole::root->clear();
  fov_recompute = true;
  render_all();
  std::vector<std::vector<TCOD_ConsoleTile>> frame;
  for (const Drawn_console& d : drawn_consoles()) frame.push_back(cells_of(d.console));
  return frame;
}

// The frame the next pass draws, with of con what clear_map_surface finds to clear cleared.
std::vector<std::vector<TCOD_ConsoleTile>> draw_next_frame() {
  clear_map_surface();
  return draw_frame_after_clear();
}

// The same frame drawn plainly: onto a console of con's size cleared whole in con's colours, as
// con->clear() clears, in place of con. con itself and what the renderer remembers of it are left as
// the next pass's frame left them.
std::vector<std::vector<TCOD_ConsoleTile>> draw_plain_frame() {
  static TCODConsole plain_con(con->getWidth(), con->getHeight());
  plain_con.setDefaultForeground(con->getDefaultForeground());
  plain_con.setDefaultBackground(con->getDefaultBackground());
  plain_con.clear();
  TCODConsole* const real_con = con;
  con = &plain_con;
  auto frame = draw_frame_after_clear();
  con = real_con;
  return frame;
}

// The first cell where the next pass's frame differs from the same frame drawn plainly, or an empty
// text. While the player is dead a pass clears neither con nor the root, so nothing is drawn then.
std::string frame_differs_from_plain_redraw() {
  if (alreadydead != 0) return "";
  const auto next = draw_next_frame();
  const auto plain = draw_plain_frame();
  const std::vector<Drawn_console> consoles = drawn_consoles();
  for (size_t k = 0; k < consoles.size(); ++k) {
    const int w = consoles[k].console->getWidth();
    for (size_t i = 0; i < next[k].size(); ++i) {
      const TCOD_ConsoleTile& got = next[k][i];
      const TCOD_ConsoleTile& want = plain[k][i];
      if (std::memcmp(&got, &want, sizeof got) == 0) continue;
      std::ostringstream out;
      out << "the frame differs from a plain redraw on " << consoles[k].name << " (" << i % w << ", " << i / w
          << "), glyph " << got.ch << " for " << want.ch << ", in view " << bigg;
      return out.str();
    }
  }
  return "";
}

// What the soak reached, so that a soak that stops reaching the game shows.
struct Reached {
  int title_choices = 0, creation_binds = 0, creations_complete = 0;
  int passes = 0, frames = 0, combat_turns = 0, deaths = 0, revives = 0, levels = 0, digs = 0, kills = 0;
  int view_switches = 0, edge_pushes = 0;
};

std::ostream& operator<<(std::ostream& os, const Reached& r) {
  return os << r.title_choices << " title choices, " << r.creation_binds << " binds, " << r.creations_complete
            << " complete characters; " << r.passes << " passes, " << r.frames << " frames, "
            << r.combat_turns << " combat turns, " << r.deaths << " deaths, " << r.revives << " revives, "
            << r.levels << " levels, " << r.digs << " digs, " << r.kills << " kills, " << r.view_switches
            << " view switches, " << r.edge_pushes << " pushes past the map's edge";
}

size_t count_lines(const std::string& text, const std::string& prefix) {
  size_t n = 0;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) n += line.compare(0, prefix.size(), prefix) == 0;
  return n;
}

class Soak : public Game_fixture, public ::testing::WithParamInterface<uint32_t> {
 protected:
  void SetUp() override {
    Game_fixture::SetUp();
    sleep_hook = [](int) {};
  }

  // Where a break is reported: the generator state the run began from and how far it got.
  std::string where(const char* stage, int pass) const {
    std::ostringstream out;
    out << "seed_generator(" << GetParam() << "), " << stage << " pass " << pass;
    if (frame_ > 0) out << ", frame " << frame_;
    return out.str();
  }

  // The seams of play: every mouse read is a frame with a new pointer and key; a blocking wait
  // gets a key and the dig prompt a held arrow (or none, and it waits again).
  void install_play_seams(Input& input) {
    mouse_hook = [this, &input]() {
      next_frame();
      Key key = input.next_play_key();
      count_edge_push(key);
      press(key);
      return input.mouse();
    };
    wait_idle_hook = [this, &input]() {
      next_frame();
      if (row_text(TCODConsole::root, 0, 86, win_x).find("NEW COMBAT TURN") != std::string::npos)
        ++reached_.combat_turns;
      press(input.next_wait_key());
      held_ = input.held_arrow();
    };
    key_held_hook = [this](TCOD_keycode_t vk) { return held_ >= 0 && ARROWS[held_].vk == vk; };
  }

  void next_frame() {
    ++reached_.frames;
    if (++frame_ > FRAME_LIMIT) throw Soak_break{"the pass did not end"};
    std::string broken = broken_play_invariant();
    if (!broken.empty()) throw Soak_break{broken};
    observe();
  }

  // Counts what changed since the last look: levels, kills, deaths, view switches.
  void observe() {
    if (init != last_.init) {
      reached_.levels += init - last_.init;
    } else if (killall < last_.killall) {
      reached_.kills += last_.killall - killall;
    }
    reached_.deaths += last_.game_state == playing && game_state == dead;
    reached_.revives += last_.game_state == dead && game_state == playing;
    reached_.view_switches += bigg != last_.bigg;
    last_ = {init, killall, game_state, bigg};
  }

  void count_edge_push(const Key& key) {
    if (key.kind != Key::arrow) return;
    const Arrow& a = ARROWS[key.arrow_index];
    if (on_edge(player.x, player.y) && !in_map(player.x + a.dx, player.y + a.dy)) ++reached_.edge_pushes;
  }

  void play_title_menu(Input& input) {
    Title_state state;
    for (int pass = 1; pass <= MENU_PASSES; ++pass) {
      press(input.next_menu_key());
      if (!title_pass(state) || !state.running) {
        ++reached_.title_choices;
        state = Title_state{};
      }
      if (state.menu_pos < 1 || state.menu_pos > 3) {
        ADD_FAILURE() << where("title menu", pass) << ": menu_pos " << state.menu_pos;
        return;
      }
    }
  }

  void play_creation_screen(Input& input) {
    Creation_state state;
    for (int pass = 1; pass <= MENU_PASSES; ++pass) {
      press(input.next_menu_key());
      const int category_before = state.category_pos;
      const int phase_before = state.phase;
      if (!creation_pass(state) || !state.running) state = Creation_state{};
      reached_.creation_binds += state.category_pos > category_before;
      reached_.creations_complete += state.phase == phase_complete && phase_before != phase_complete;
      std::string broken = broken_creation_invariant(state);
      if (!broken.empty()) {
        ADD_FAILURE() << where("creation screen", pass) << ": " << broken;
        return;
      }
    }
  }

  static std::string broken_creation_invariant(const Creation_state& s) {
    std::ostringstream out;
    const int entries = s.phase == phase_complete ? 3 : 4;
    if (s.phase != phase_bind && (s.menu_pos < 1 || s.menu_pos > entries)) {
      out << "menu_pos " << s.menu_pos << " in phase " << s.phase;
    } else if (s.category_pos < 1 || s.category_pos > 7) {
      out << "category_pos " << s.category_pos;
    } else if (s.phase == phase_bind && static_cast<int>(tempnumbers.size()) != s.remaining) {
      out << tempnumbers.size() << " sets left to bind, " << s.remaining << " remaining";
    } else if (s.phase == phase_bind && (s.number_pos < 1 || s.number_pos > s.remaining)) {
      out << "number_pos " << s.number_pos << " of " << s.remaining;
    }
    if (!out.str().empty()) return out.str();
    int grand = 0;
    for (const tempnumst& set : tempnumbers) grand += set.total;
    if (tempnumbers.size() == 6 && grand > 255) return "rolled totals sum to " + std::to_string(grand);
    Statistics& st = player.stats;
    for (int c = 1; c <= 6; ++c) {
      int capacity = stat_field(st, 6 + 3 * c);
      int power = stat_field(st, 7 + 3 * c);
      int speed = stat_field(st, 8 + 3 * c);
      if (stat_field(st, 2 + c) != capacity + power + speed)
        return "category " + std::to_string(c) + " unsummed";
      if (power > capacity || speed > capacity) return "category " + std::to_string(c) + " above capacity";
    }
    if (st.mental != st.mnemonic + st.reasoning || st.physical != st.muscular + st.neural ||
        st.spiritual != st.metaphysical + st.psychic)
      return "traits unsummed";
    return "";
  }

  void play_main_loop(Input& input) {
    install_play_seams(input);
    {
      Stdout_capture out;
      regenerate_and_revive();  // the first level, as start-up leaves it
    }
    const int passes = play_passes();
    last_ = {init, killall, game_state, bigg};
    for (int pass = 1; pass <= passes; ++pass) {
      frame_ = 0;
      Stdout_capture out;
      try {
        if (!main_loop_pass_without_flush()) throw Soak_break{"the program ended without 'q'"};
        frame_ = 0;
        std::string broken = broken_play_invariant();
        if (broken.empty()) {
          // The log as the combat screen draws it: never more than 12 records right after.
          Message_Log();
          if (msg_log_list.size() > 12)
            broken = std::to_string(msg_log_list.size()) + " records after the draw";
        }
        if (broken.empty()) broken = frame_differs_from_plain_redraw();
        if (!broken.empty()) throw Soak_break{broken};
      } catch (const Soak_break& b) {
        ADD_FAILURE() << where("main-loop", pass) << ": " << b.what;
        return;
      }
      ++reached_.passes;
      observe();
      const std::string text = out.text();
      reached_.digs += static_cast<int>(count_lines(text, "Dig "));
    }
  }

  struct Seen {
    int init, killall, game_state, bigg;
  };
  Reached reached_;
  Seen last_{};
  int frame_ = 0;
  int held_ = -1;
};

// Guards against memory faults, undefined behaviour and broken invariants that a random sequence of
// keys and mouse positions reaches: combat turns, deaths and revives, digging through the map's
// edges, view switches and the menus.
TEST_P(Soak, RandomInput) {
  seed_generator(GetParam());
  Input input(GetParam());
  play_title_menu(input);
  play_creation_screen(input);
  play_main_loop(input);
  std::cerr << "seed " << GetParam() << ": " << reached_ << std::endl;
  if (HasFailure()) return;
  // A soak whose input stops reaching the game would pass without testing anything.
  const std::pair<const char*, int> counts[] = {{"title choices", reached_.title_choices},
                                                {"binds", reached_.creation_binds},
                                                {"complete characters", reached_.creations_complete},
                                                {"combat turns", reached_.combat_turns},
                                                {"deaths", reached_.deaths},
                                                {"revives", reached_.revives},
                                                {"levels", reached_.levels},
                                                {"digs", reached_.digs},
                                                {"kills", reached_.kills},
                                                {"view switches", reached_.view_switches},
                                                {"pushes past the map's edge", reached_.edge_pushes}};
  for (const auto& [name, count] : counts) EXPECT_GT(count, 0) << "no " << name;
}

// States whose runs reach every kind of event counted in Reached. A change to how the game plays
// changes the runs: then pick states anew (about three in four of the first sixty reach everything).
INSTANTIATE_TEST_SUITE_P(Seeds, Soak, ::testing::Values(2u, 4u, 9u, 11u, 13u, 24u, 26u, 30u),
                         ::testing::PrintToStringParamName());

}  // namespace
