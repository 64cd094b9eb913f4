// Combat turns: the queue order, the prompts and their waits, the initiative rolls and log records,
// the monsters' and the player's slots, and each way out of the combat loop.
#include "play/combat.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "play/main9.h"
#include "tests/support/test_support.h"

namespace {

// Thrown by the scripted waits once their keys are used up, to leave the combat loop.
struct Script_done {};

// A behaviour that records its calls and spends a fixed cost per call; it can hit the player.
class Scripted_ai : public AI {
 public:
  struct Call {
    int index;     // in monvector
    int position;  // the monster's initiative during the call
    bool in_fov;
    bool marker_kept;  // whether the mark left on con by the call before is still there
  };
  std::vector<Call> calls;
  int cost = 100;
  int damage = 0;
  std::function<void(Object_monster&)> on_call;

  bool take_turn(Object_monster& m, Object_player& p, int, int, bool in_fov) override {
    calls.push_back(
        {static_cast<int>(&m - monvector.data()), m.initiative, in_fov, con->getChar(219, 139) == 'M'});
    con->putChar(219, 139, 'M', TCOD_BKGND_NONE);
    if (on_call) on_call(m);
    m.move_points = std::max(0, m.move_points - cost);
    if (damage > 0) {
      p.fighter.hp -= damage;
      return true;
    }
    return false;
  }
};

// Pushes one key or letter: U, D, L, R are the arrows, E is Enter, anything else a letter.
void push(char k) {
  const std::pair<char, TCOD_keycode_t> keys[] = {
      {'U', TCODK_UP}, {'D', TCODK_DOWN}, {'L', TCODK_LEFT}, {'R', TCODK_RIGHT}, {'E', TCODK_ENTER}};
  for (const auto& [name, vk] : keys)
    if (name == k) return push_key(vk);
  push_letter(k);
}

class Combat : public Game_fixture {
 protected:
  Scripted_ai ai;
  int waits = 0;                 // blocking waits met so far
  int keys_at_last_redraw = -1;  // key presses queued at the player's slot's last redraw (-1: since a wait)

  // A lit room with the player at (30, 20).
  void SetUp() override {
    Game_fixture::SetUp();
    carve(20, 10, 45, 30);
    carve(60, 20, 65, 25);  // out of view
    refill_fov();
    player.x = 30;
    player.y = 20;
    compute_fov();
  }

  void compute_fov() { compute_player_view(); }

  int monster(int x, int y, bool troll_kind = false, bool scripted = true) {
    int i = add_monster(x, y, troll_kind);
    if (scripted) monvector[i].ai = &ai;
    return i;
  }

  // Each blocking wait pushes its batch: the first key ends the wait, the others stay pending
  // for the player's slot. A wait past the last batch ends the test's run of the loop, and so
  // does the player's slot at its first poll without a key: the slot redraws (and runs the mouse
  // look) after every poll, and a poll that follows a redraw with no key queued finds none.
  void script(std::vector<std::string> batches) {
    wait_idle_hook = [this, batches]() {
      if (waits >= static_cast<int>(batches.size())) throw Script_done{};
      for (char k : batches[waits]) push(k);
      ++waits;
      keys_at_last_redraw = -1;
    };
    std::function<TCOD_mouse_t()> mouse = mouse_hook;
    mouse_hook = [this, mouse]() {
      if (keys_at_last_redraw == 0) throw Script_done{};
      keys_at_last_redraw = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYDOWN);
      return mouse ? mouse() : TCOD_mouse_t{};
    };
  }

  std::optional<Combat_outcome> run() {
    try {
      return combat_loop();
    } catch (const Script_done&) {
      return std::nullopt;
    }
  }
};

// The rolls a turn draws from a generator seeded like the game's, in draw order.
std::vector<int> rolls_of(uint32_t seed, int count) {
  TCODRandom r(seed);
  std::vector<int> out;
  for (int i = 0; i < count; ++i) out.push_back(r.getInt(1, INITIATIVE_DIE));
  return out;
}

int* ptr(int& v) { return &v; }

// A wrong tie-break (speed ignored, or reversed) puts the slower actor first.
TEST(Compare, HigherInitiativeThenHigherSpeed) {
  struct Case {
    int ia, sa, ib, sb;
    bool a_first;
  } cases[] = {
      {12, 4, 11, 8, true}, {11, 8, 12, 4, false}, {10, 6, 10, 4, true}, {10, 4, 10, 6, false},
      {10, 8, 10, 6, true}, {10, 6, 10, 6, false}, {-1, 4, -2, 9, true}, {-3, 4, 2, 4, false},
  };
  for (Case c : cases) {
    SCOPED_TRACE(testing::Message() << c.ia << "/" << c.sa << " vs " << c.ib << "/" << c.sb);
    EXPECT_EQ(compare(Monster{ptr(c.ia), ptr(c.sa)}, Monster{ptr(c.ib), ptr(c.sb)}), c.a_first);
  }
}

// Ties on initiative and speed must keep their order of entry in any queue length (an unstable
// sort scrambles them past 16 entries); the player, entered last, goes after its ties.
TEST_F(Combat, QueueOrderKeepsEntryOrderOnTies) {
  // 20 orcs and 3 trolls in view, so that every kind of tie occurs.
  for (int i = 0; i < 20; ++i) monster(25 + i % 10, 17 + i / 10);
  for (int i = 0; i < 3; ++i) monster(27 + 3 * i, 23, true);
  const int n = static_cast<int>(monvector.size());
  uint32_t seed = 0;
  std::vector<int> rolls;
  for (uint32_t s = 1; s < 200 && !seed; ++s) {
    rolls = rolls_of(s, n + 1);
    const int p = 6 + rolls[n];
    bool orc_ties_player = false, troll_ties_player = false;
    for (int i = 0; i < 20; ++i) orc_ties_player |= 4 + rolls[i] == p;
    for (int i = 20; i < n; ++i) troll_ties_player |= 8 + rolls[i] == p;
    if (orc_ties_player && troll_ties_player) seed = s;
  }
  ASSERT_NE(seed, 0u);
  seed_generator(seed);
  player.move_points = 0;  // the player's slot spends nothing
  script({"E", "E"});
  EXPECT_EQ(run(), std::nullopt);  // stopped at the next turn's first prompt

  // Expected: higher total first, then higher speed, then order of entry (player last).
  std::vector<int> order(n + 1);
  for (int i = 0; i <= n; ++i) order[i] = i;
  auto total = [&](int i) { return (i == n ? 6 : monvector[i].spd) + rolls[i]; };
  auto speed = [&](int i) { return i == n ? 6 : monvector[i].spd; };
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    if (total(a) != total(b)) return total(a) > total(b);
    if (speed(a) != speed(b)) return speed(a) > speed(b);
    return a < b;
  });
  std::vector<int> monsters_expected;
  for (int k = 0; k <= n; ++k) {
    if (order[k] == n)
      EXPECT_EQ(player.initiative, k + 1);
    else
      monsters_expected.push_back(order[k]);
  }
  std::vector<int> monsters_called;
  for (const Scripted_ai::Call& c : ai.calls) monsters_called.push_back(c.index);
  EXPECT_EQ(monsters_called, monsters_expected);
  for (size_t k = 0; k < ai.calls.size(); ++k) {
    const int pos = ai.calls[k].position;
    EXPECT_EQ(order[pos - 1], ai.calls[k].index);
  }
  for (int i = 0; i < n; ++i) EXPECT_EQ(monvector[i].initiative_total, total(i));
  EXPECT_EQ(player.initiative_total, 6 + rolls[n]);
}

// The rolls come from the generator in list order, engaged monsters only, the player last; each
// makes one yellow log record; the player's record with a roll of 10 is 49 characters, kept whole.
TEST_F(Combat, InitiativeRollsAndTheirLogRecords) {
  monster(35, 20, true);
  monster(62, 22);  // out of view: no roll
  monster(33, 22);
  uint32_t seed = 1;
  while (rolls_of(seed, 3)[2] != 10) ++seed;
  const std::vector<int> rolls = rolls_of(seed, 3);
  seed_generator(seed);
  player.move_points = 0;
  script({"E", "E"});
  run();

  ASSERT_GE(msg_log_list.size(), 3u);
  const std::string expected[] = {
      "Troll initiative: \x01"
      "1d10\x08(" +
          std::to_string(rolls[0]) + ") + SPD(8) Total: " + std::to_string(8 + rolls[0]) + ".",
      "Orc initiative: \x01"
      "1d10\x08(" +
          std::to_string(rolls[1]) + ") + SPD(4) Total: " + std::to_string(4 + rolls[1]) + ".",
      "Player initiative: \x01"
      "1d10\x08(10) + SPD(6) Total: 16.",
  };
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(std::string(msg_log_list[i].text), expected[i]);
    EXPECT_EQ(msg_log_list[i].color1, TCODColor::yellow);
    EXPECT_EQ(msg_log_list[i].color2, TCODColor::black);
  }
  EXPECT_EQ(std::strlen(msg_log_list[2].text), 49u);
  EXPECT_EQ(monvector[1].initiative, -1);
  EXPECT_FALSE(monvector[1].in_combat);
}

// Engagement makes a monster in view hunt the player, whatever its alert state was.
TEST_F(Combat, EngagementAlertsTheMonstersInView) {
  int seen = monster(35, 20);
  int away = monster(62, 22);
  int dead = monster(33, 22);
  monvector[dead].alive = false;
  Object_monster& m = monvector[seen];
  m.recovering = true;
  m.stuck = true;
  m.alert_timer = 7;
  player.move_points = 0;
  script({"E", "E"});
  run();
  EXPECT_TRUE(m.in_combat);
  EXPECT_EQ(m.target_x, 30);
  EXPECT_EQ(m.target_y, 20);
  EXPECT_EQ(m.alerted, 1);
  EXPECT_EQ(m.alert_timer, 400);
  EXPECT_FALSE(m.recovering);
  EXPECT_FALSE(m.stuck);
  for (int i : {away, dead}) {
    EXPECT_FALSE(monvector[i].in_combat);
    EXPECT_EQ(monvector[i].alerted, 0);
    EXPECT_EQ(monvector[i].alert_timer, 500);
  }
}

// With nobody to engage, the turn still shows its first prompt and waits, then lets the pass
// go on: no roll is drawn and nothing is logged.
TEST_F(Combat, NoMonsterInViewEndsCombatAfterTheFirstPrompt) {
  monster(62, 22);
  seed_generator(77);
  script({"E"});
  EXPECT_EQ(run(), Combat_outcome::continue_pass);
  EXPECT_EQ(waits, 1);
  EXPECT_EQ(row_text(TCODConsole::root, 49, 86, 30), "NEW COMBAT TURN, Press any key");
  EXPECT_TRUE(msg_log_list.empty());
  EXPECT_EQ(TCODRandom::getInstance()->getInt(1, 10), rolls_of(77, 1)[0]);
}

// A dead player starts no combat turn: no prompt, no wait.
TEST_F(Combat, NoTurnWhileThePlayerIsDead) {
  monster(35, 20);
  game_state = dead;
  alreadydead = 1;
  script({});
  EXPECT_EQ(run(), Combat_outcome::continue_pass);
  EXPECT_EQ(waits, 0);
  EXPECT_EQ(monvector[0].initiative, -1);
  EXPECT_TRUE(ai.calls.empty());
}

// The screen of the second prompt: the box on the root, the list and the legend on r_panel.
TEST_F(Combat, SecondPromptShowsTheListAndTheLegend) {
  monster(35, 20);
  monvector[0].spd = 40;  // the orc first
  player.move_points = 0;
  script({"E", ""});
  run();
  TCODConsole* root = TCODConsole::root;
  const std::string box_top = "\xDA" + std::string(34, '\xC4') + "\xBF";
  EXPECT_EQ(row_text(root, 46, 85, 36), box_top);
  EXPECT_EQ(row_text(root, 46, 86, 36), "\xB3 START COMBAT TURN, Press any key \xB3");
  EXPECT_EQ(row_text(root, 46, 87, 36), "\xC0" + std::string(34, '\xC4') + "\xD9");
  EXPECT_EQ(fg_at(root, 46, 86), TCODColor::black);

  const int orc_total = monvector[0].initiative_total;
  const int player_total = player.initiative_total;
  auto right = [](const std::string& s, int end) { return std::string(end + 1 - s.size(), ' ') + s; };
  EXPECT_EQ(row_text(r_panel, 0, 3, 18), right("Initiative list", 17));
  EXPECT_EQ(row_text(r_panel, 0, 5, 17), right("[" + std::to_string(orc_total) + "] Orc", 16));
  EXPECT_EQ(row_text(r_panel, 0, 6, 17), right("[" + std::to_string(player_total) + "] Player <", 16));
  EXPECT_EQ(fg_at(r_panel, 14, 5), TCODColor::yellow);      // the name
  EXPECT_EQ(fg_at(r_panel, 10, 5), TCODColor::lightAmber);  // the total
  const char* legend[] = {"AFAFA*A*", "DFD*DADA", "A*****A*", "DFDB**DA",
                          "A2A1****", "D*D*DB**", "A3A2A1**", "D*D*D*DB"};
  for (int r = 0; r < 8; ++r) EXPECT_EQ(row_text(r_panel, 9, 16 + r, 8), legend[r]) << r;
  EXPECT_EQ(fg_at(r_panel, 9, 16), TCODColor::lightYellow);
  EXPECT_EQ(bg_at(r_panel, 9, 16), TCODColor::darkestRed);
  EXPECT_EQ(fg_at(r_panel, 11, 18), TCODColor::lighterGreen);
  EXPECT_EQ(bg_at(r_panel, 11, 18), TCODColor::black);
  EXPECT_EQ(fg_at(r_panel, 15, 23), TCODColor::lighterGreen);
}

// The monsters' slots in queue order: the list marks the acting monster and greys out those
// that have acted; the banner; each slot spends all its points and refills by the monster's kind.
TEST_F(Combat, MonsterSlotsListBannerAndRefills) {
  int first = monster(35, 20);
  int last = monster(33, 22, true);
  monvector[first].spd = 40;  // before the player
  monvector[last].spd = -40;  // after the player
  monvector[first].move_points = 3;
  monvector[last].move_points = 2;
  player.move_points = 0;
  ai.cost = 1;
  std::vector<std::vector<std::string>> lists;
  std::vector<std::string> banners;
  ai.on_call = [&](Object_monster&) {
    std::vector<std::string> rows;
    for (int y = 5; y < 8; ++y) rows.push_back(row_text(TCODConsole::root, 110, y, 17));
    lists.push_back(rows);
    banners.push_back(row_text(TCODConsole::root, 58, 87, 12));
  };
  Stdout_capture out;
  script({"E", "E"});
  run();

  const std::string t1 = std::to_string(monvector[first].initiative_total);
  const std::string tp = std::to_string(player.initiative_total);
  const std::string t3 = std::to_string(monvector[last].initiative_total);
  auto right = [](const std::string& s) { return std::string(17 - s.size(), ' ') + s; };
  ASSERT_EQ(lists.size(), 5u);
  EXPECT_EQ(lists[0], (std::vector<std::string>{right("[" + t1 + "] Orc <"), right("[" + tp + "] Player"),
                                                right("[" + t3 + "] Troll")}));
  EXPECT_EQ(lists[3], (std::vector<std::string>{right("[" + t1 + "] Orc"), right("[" + tp + "] Player"),
                                                right("[" + t3 + "] Troll <")}));
  EXPECT_EQ(banners[0], std::string(12, ' '));  // the slot's first frame has no banner
  EXPECT_EQ(banners[1], "MONSTER TURN");
  EXPECT_EQ(banners[3], std::string(12, ' '));  // a new slot clears the root
  EXPECT_EQ(monvector[first].move_points, ORC_MOVE_POINTS);
  EXPECT_EQ(monvector[last].move_points, TROLL_MOVE_POINTS);
  EXPECT_EQ(player.move_points, PLAYER_MOVE_POINTS);

  const std::vector<std::string> trace = {
      "Monster position: 1",
      "monster doing something",
      "monster move: 3monster move: 2monster move: 1Monster position: 3",
      "monster doing something",
      "monster move: 2monster move: 1END COMBAT TURN",
      "",
  };
  EXPECT_EQ(out.lines(), trace);
  ASSERT_EQ(msg_log_list.size(), 4u);
  EXPECT_EQ(std::string(msg_log_list[3].text), "\x01TURN END\x08");
  EXPECT_EQ(msg_log_list[3].color1, TCODColor::magenta);
}

// The colours of the list in a monster's slot: done actors in darkRed, totals in lightAmber,
// names in yellow; the bars are not on screen.
TEST_F(Combat, MonsterSlotListColours) {
  int first = monster(35, 20);
  int last = monster(33, 22);
  monvector[first].spd = 40;
  monvector[last].spd = -40;
  player.move_points = 0;
  int checked = 0;
  ai.on_call = [&](Object_monster& m) {
    if (&m != &monvector[last]) return;
    TCODConsole* root = TCODConsole::root;
    EXPECT_EQ(fg_at(root, 126, 5), TCODColor::darkRed);  // "[t] Orc", acted
    EXPECT_EQ(fg_at(root, 126, 6), TCODColor::darkRed);  // "[p] Player", acted
    const std::string t = std::to_string(m.initiative_total);
    const int row_start = 126 - static_cast<int>(("[" + t + "] Orc <").size()) + 1;
    EXPECT_EQ(fg_at(root, row_start + 1, 7), TCODColor::lightAmber);              // the total
    EXPECT_EQ(fg_at(root, row_start + 3 + (int)t.size(), 7), TCODColor::yellow);  // "Orc"
    EXPECT_EQ(fg_at(root, 126, 7), TCODColor::white);                             // '<'
    EXPECT_EQ(row_text(root, 0, 73, 40), std::string(40, ' '));
    EXPECT_EQ(row_text(root, 122, 0, 6), "Mode-C");
    ++checked;
  };
  script({"E", "E"});
  run();
  EXPECT_EQ(checked, 1);
}

// The map is redrawn from a cleared con on the calls 3, 5, 7 ... of a slot, and only then;
// the field of view is taken once for the slot.
TEST_F(Combat, MonsterSlotRedrawRule) {
  monster(35, 20, true);
  player.move_points = 0;
  ai.cost = 1;
  script({"E", "E"});
  run();
  ASSERT_EQ(ai.calls.size(), 10u);
  const bool kept[] = {true, true, false, true, false, true, false, true, false};
  for (int c = 1; c < 10; ++c) EXPECT_EQ(ai.calls[c].marker_kept, kept[c - 1]) << "after call " << c;
  for (const Scripted_ai::Call& c : ai.calls) EXPECT_TRUE(c.in_fov);
}

// The player's death in a monster's slot drops the rest of the turn and restarts the pass;
// no later combat turn begins while the player is dead.
TEST_F(Combat, DeathInAMonsterSlot) {
  int killer = monster(35, 20, true);
  int other = monster(33, 22);
  monvector[killer].spd = 40;
  monvector[other].spd = -40;
  ai.damage = 30;
  Stdout_capture out;
  script({"E", "E"});
  EXPECT_EQ(run(), Combat_outcome::restart_pass);
  EXPECT_EQ(alreadydead, 1);
  ASSERT_EQ(ai.calls.size(), 1u);
  EXPECT_EQ(ai.calls[0].index, killer);
  EXPECT_EQ(game_state, dead);
  EXPECT_EQ(out.text().find("END COMBAT TURN"), std::string::npos);

  EXPECT_EQ(run(), Combat_outcome::continue_pass);
  EXPECT_EQ(waits, 2);
  EXPECT_EQ(ai.calls.size(), 1u);
}

// The exit code of a combat loop whose window is closed at the given wait: 0 when the wait
// ends the loop with Quit_request right there.
int close_at_wait(int closing_wait) {
  int waits = 0;
  wait_idle_hook = [&waits, closing_wait]() {
    if (waits++ < closing_wait) {
      push('E');
      return;
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  };
  try {
    combat_loop();
  } catch (const Quit_request&) {
    return waits == closing_wait + 1 ? 0 : 2;
  }
  return 1;
}

// Closing the window while a prompt waits must end the program (main returns 0), not hang.
// Run in a child process (a closed window stays closed for the rest of the process), which
// an alarm ends if the wait hangs.
TEST_F(Combat, ClosingTheWindowAtEitherPromptEndsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  monster(35, 20);
  EXPECT_EXIT(alarm(10); std::_Exit(close_at_wait(0)), testing::ExitedWithCode(0), "") << "first prompt";
  EXPECT_EXIT(alarm(10); std::_Exit(close_at_wait(1)), testing::ExitedWithCode(0), "") << "second prompt";
}

// The player's slot: steps cost a point each, also into a wall, and every poll redraws the
// combat screen: the list, the bars, the mouse look and the log on the panel, blitted at row 72.
TEST_F(Combat, PlayerSlotStepsAndScreen) {
  carve(20, 10, 45, 30);
  player.x = 21;
  compute_fov();
  int orc_index = monster(28, 20);
  monvector[orc_index].spd = -40;  // after the player
  set_mouse(28, 20, false);
  Stdout_capture out;
  script({"E", "ELLq"});
  EXPECT_EQ(run(), Combat_outcome::end_program);
  EXPECT_EQ(player.x, 20);  // the second step was into the wall
  EXPECT_EQ(player.y, 20);
  EXPECT_EQ(player.move_points, 6);
  EXPECT_TRUE(ai.calls.empty());
  const std::vector<std::string> lines = out.lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "player.x: 21 player.y: 20"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "player.x: 20 player.y: 20"), 1);

  // 'q' leaves without a redraw: the root holds the last screen of the slot.
  TCODConsole* root = TCODConsole::root;
  const std::string tp = std::to_string(player.initiative_total);
  const std::string to = std::to_string(monvector[orc_index].initiative_total);
  auto right = [](const std::string& s, int end) { return std::string(end + 1 - 100 - s.size(), ' ') + s; };
  EXPECT_EQ(row_text(root, 101, 0, 27), right("Mode-C", 127).substr(1));
  EXPECT_EQ(row_text(root, 100, 3, 28), right("Initiative list", 127));
  EXPECT_EQ(row_text(root, 100, 5, 27), right("[" + tp + "] Player <", 126));
  EXPECT_EQ(row_text(root, 100, 6, 27), right("[" + to + "] Orc", 126));
  EXPECT_EQ(fg_at(root, 126 - 9 - static_cast<int>(tp.size()), 5), TCODColor::lightAmber);
  EXPECT_EQ(fg_at(root, 126, 5), TCODColor::white);
  EXPECT_EQ(fg_at(root, 124, 6), TCODColor::yellow);

  EXPECT_EQ(row_text(root, 6, 73, 9), "HP: 30/30");
  EXPECT_EQ(bg_at(root, 1, 73), TCODColor::lightRed);
  EXPECT_EQ(row_text(root, 22, 74, 8), "Mov[6/8]");
  EXPECT_EQ(fg_at(root, 15, 74), TCODColor::lightPurple);
  EXPECT_EQ(fg_at(root, 16, 74), TCODColor::darkerPurple);
  EXPECT_EQ(row_text(root, 1, 77, 25), "Mouse on [Orc] at [28.20]");
  EXPECT_EQ(fg_at(root, 11, 77), orc);
  // The log: the newest record beside the marker, the player's roll; the orc's below row 3.
  const std::string player_line = std::string(msg_log_list.back().text);
  std::string shown;
  for (char c : player_line)
    if (c != '\x01' && c != '\x08') shown += c;
  EXPECT_EQ(row_text(root, 34, 74, 1 + static_cast<int>(shown.size())), ">" + shown);
  EXPECT_EQ(row_text(root, 35, 75, 10), std::string(10, ' '));
  EXPECT_EQ(row_text(root, 35, 76, 15), "Orc initiative:");
}

// Guards against an arrow held into the fight answering both prompts with its auto-repeats and
// spending the player's first steps before the initiative list is seen. Each turn of a prompt's wait brings
// more repeats; a fresh Enter answers each prompt, and the slot starts with its full points.
TEST_F(Combat, ArrowHeldIntoTheFightAnswersNeitherPrompt) {
  int orc_index = monster(28, 20);
  monvector[orc_index].spd = -40;  // after the player
  const std::vector<std::vector<bool>> batches = {
      {true}, {true, true}, {false},  // the first prompt: repeats, then a fresh press
      {true}, {true},       {false},  // the second prompt
  };
  wait_idle_hook = [this, batches]() {
    if (waits >= static_cast<int>(batches.size())) throw Script_done{};
    for (bool repeat : batches[waits]) {
      if (repeat)
        push_key(TCODK_LEFT, true);
      else
        push_key(TCODK_ENTER);
    }
    ++waits;
  };
  // The slot's first redraw ends the run at its mouse look, its bars drawn on the panel.
  std::string bar;
  mouse_hook = [&bar]() -> TCOD_mouse_t {
    bar = row_text(panel, 22, 2, 8);
    throw Script_done{};
  };
  EXPECT_EQ(run(), std::nullopt);
  EXPECT_EQ(waits, 6);
  EXPECT_EQ(player.x, 30);
  EXPECT_EQ(player.move_points, 8);
  EXPECT_EQ(bar, "Mov[8/8]");
}

// The player's line with a roll of 10 is shown whole on the panel.
TEST_F(Combat, LongestInitiativeLineIsShownWhole) {
  monster(35, 20);
  monvector[0].spd = -40;
  uint32_t seed = 1;
  while (rolls_of(seed, 2)[1] != 10) ++seed;
  seed_generator(seed);
  script({"E", "ELq"});
  run();
  EXPECT_EQ(row_text(TCODConsole::root, 35, 74, 48), "Player initiative: 1d10(10) + SPD(6) Total: 16. ");
}

namespace {
class EndCombatKeysRestartThePass : public Combat, public testing::WithParamInterface<char> {};
}  // namespace
INSTANTIATE_TEST_SUITE_P(Combat, EndCombatKeysRestartThePass, testing::Values('x', 'r'),
                         [](const testing::TestParamInfo<char>& info) { return std::string(1, info.param); });

// 'x' and 'r' drop the rest of the turn: no monster slot runs (after 'r' the old monsters are
// gone) and the pass restarts; with a monster still in view the next turn starts at once with
// new rolls and both prompts.
TEST_P(EndCombatKeysRestartThePass, Key) {
  const char key = GetParam();
  SCOPED_TRACE(key);
  monster(35, 20);
  monvector[0].spd = -40;
  Stdout_capture out;
  script({"E", std::string("E") + key, "E", ""});
  EXPECT_EQ(run(), Combat_outcome::restart_pass);
  EXPECT_EQ(out.text().find("Monster position"), std::string::npos);
  EXPECT_EQ(out.text().find("END COMBAT TURN"), std::string::npos);
  EXPECT_EQ(msg_log_list.size(), 2u);
  if (key == 'r') return;
  EXPECT_EQ(run(), std::nullopt);
  EXPECT_EQ(waits, 4);
  EXPECT_EQ(msg_log_list.size(), 4u);  // two more rolls
}

// Guards against an 'x' that leaves the player's points where the slot's steps brought them: the
// next turn's slot would begin short of the full points every combat turn starts with.
TEST_F(Combat, EndingTheSlotEarlyGivesTheNextTurnFullPoints) {
  monster(35, 20);
  monvector[0].spd = -40;
  script({"E", "ELLLx", "E", "Evq"});
  EXPECT_EQ(run(), Combat_outcome::restart_pass);
  EXPECT_EQ(player.move_points, PLAYER_MOVE_POINTS);
  EXPECT_EQ(player.x, 27);
  EXPECT_EQ(run(), Combat_outcome::end_program);
  EXPECT_EQ(row_text(TCODConsole::root, 22, 74, 8), "Mov[8/8]");
}

// Guards against a close during a monster's slot that goes unseen until the player's next poll,
// every monster ahead of the player spending all its points first, with a pause after each call.
// The exit code: 0 when the close ends the loop during the slot it came in.
int close_in_monster_slot(Scripted_ai& ai) {
  ai.cost = 1;
  ai.on_call = [&ai](Object_monster&) {
    if (ai.calls.size() == 2) push_quit();
  };
  try {
    combat_loop();
  } catch (const Quit_request&) {
    return ai.calls.size() == 2 ? 0 : 2;
  }
  return 1;
}

TEST_F(Combat, ClosingTheWindowInAMonsterSlotEndsTheProgramAtOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (int i : {monster(35, 20), monster(33, 22, true), monster(36, 21)}) monvector[i].spd = 40;
  script({"E", "E"});
  EXPECT_EXIT(alarm(20); std::_Exit(close_in_monster_slot(ai)), testing::ExitedWithCode(0), "");
}

// The look for a close during a monster's slot must leave a key typed meanwhile for the
// player's next poll.
TEST_F(Combat, KeyTypedInAMonsterSlotReachesThePlayersSlot) {
  monvector[monster(35, 20)].spd = 40;  // before the player
  ai.cost = 1;
  ai.on_call = [this](Object_monster&) {
    if (ai.calls.size() == 1) push('L');
  };
  script({"E", "E"});
  EXPECT_EQ(run(), std::nullopt);
  EXPECT_EQ(ai.calls.size(), static_cast<size_t>(ORC_MOVE_POINTS));
  EXPECT_EQ(player.x, 29);
  EXPECT_EQ(player.move_points, PLAYER_MOVE_POINTS - 1);
}

// Killing the last monster in view: the remaining slots run (the dead one's writes only its
// trace line), the turn ends, the next turn shows its first prompt and waits, then normal mode.
TEST_F(Combat, KillingTheLastMonsterEndsCombatAfterTheNextPrompt) {
  int orc_index = monster(31, 20);
  monvector[orc_index].spd = -40;
  Stdout_capture out;
  script({"E", "ERR", "E"});
  EXPECT_EQ(run(), Combat_outcome::continue_pass);
  EXPECT_EQ(waits, 3);
  EXPECT_FALSE(monvector[orc_index].alive);
  EXPECT_TRUE(ai.calls.empty());
  EXPECT_EQ(player.move_points, PLAYER_MOVE_POINTS);
  const std::vector<std::string> lines = out.lines();
  auto at = std::find(lines.begin(), lines.end(), "Monster position: 2");
  ASSERT_NE(at, lines.end());
  ASSERT_GE(lines.end() - at, 3);
  EXPECT_EQ(*(at + 1), "END COMBAT TURN");
  EXPECT_EQ(*(at + 2), "");
  EXPECT_EQ(std::string(msg_log_list.back().text), "\x01TURN END\x08");
  EXPECT_EQ(row_text(TCODConsole::root, 49, 86, 30), "NEW COMBAT TURN, Press any key");
}

// A monster that walks into view during the player's slot is engaged at the next redraw but
// is not in the list and has no slot this turn.
TEST_F(Combat, MonsterComingIntoViewMidSlotWaitsForTheNextTurn) {
  int first = monster(35, 20);
  int late = monster(62, 22);
  monvector[first].spd = -40;
  int redraws = 0;
  mouse_hook = [&]() {
    if (++redraws == 1) {
      monvector[late].x = 33;
      monvector[late].y = 24;
    }
    return TCOD_mouse_t{};
  };
  script({"E", "ELLLLLLLL"});
  EXPECT_EQ(run(), std::nullopt);
  const Object_monster& m = monvector[late];
  EXPECT_TRUE(m.in_combat);
  EXPECT_EQ(m.alerted, 1);
  EXPECT_EQ(m.alert_timer, 400);
  EXPECT_EQ(m.target_y, 20);
  EXPECT_LT(m.target_x, 30);  // where the player stood when it was seen
  ASSERT_EQ(ai.calls.size(), 1u);
  EXPECT_EQ(ai.calls[0].index, first);
  EXPECT_EQ(player.x, 22);
}

// Closing the window during the player's slot, which polls until its points are spent, ends
// the program.
int close_in_player_slot() {
  int waits = 0;
  wait_idle_hook = [&waits]() {
    ++waits;
    push('E');
  };
  mouse_hook = []() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    return TCOD_mouse_t{};
  };
  try {
    combat_loop();
  } catch (const Quit_request&) {
    return waits == 2 ? 0 : 2;
  }
  return 1;
}

TEST_F(Combat, ClosingTheWindowInThePlayerSlotEndsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  monster(35, 20);
  EXPECT_EXIT(alarm(10); std::_Exit(close_in_player_slot()), testing::ExitedWithCode(0), "");
}

// A whole turn with the game's own behaviour: the player steps, then the orc closes in and
// strikes; the trace lines, the log and the refills of both.
TEST_F(Combat, WholeTurnWithTheGameBehaviour) {
  int orc_index = monster(33, 20, false, false);
  uint32_t seed = 1;
  while (6 + rolls_of(seed, 2)[1] < 4 + rolls_of(seed, 2)[0]) ++seed;  // the player first
  const std::vector<int> rolls = rolls_of(seed, 2);
  seed_generator(seed);
  Stdout_capture out;
  script({"E", "EUDUDUDUD"});
  EXPECT_EQ(run(), std::nullopt);  // stopped at the next turn's first prompt
  const Object_monster& m = monvector[orc_index];
  EXPECT_EQ(player.x, 30);
  EXPECT_EQ(player.y, 20);
  EXPECT_EQ(m.x, 31);
  EXPECT_EQ(player.fighter.hp, 29);
  EXPECT_EQ(player.move_points, PLAYER_MOVE_POINTS);
  EXPECT_EQ(m.move_points, ORC_MOVE_POINTS);

  std::vector<std::string> lines = out.lines();
  auto at = std::find(lines.begin(), lines.end(), "Monster position: 2");
  ASSERT_NE(at, lines.end());
  EXPECT_EQ(std::count(lines.begin(), at, "player.x: 30 player.y: 20"), 4);
  EXPECT_EQ(std::count(lines.begin(), at, "player.x: 30 player.y: 19"), 4);
  const std::vector<std::string> orc_slot = {
      "Monster position: 2",
      "monster doing something",
      "monster move: 6The Orc is active! ",
      "The Orc is moving.",
      "monster move: 5The Orc is active! ",
      "The Orc is moving.",
      "monster move: 4The Orc is active! ",
      "Orc attacks Playername for 1 hit points.",
      "END COMBAT TURN",
      "",
  };
  EXPECT_EQ(std::vector<std::string>(at, lines.end()), orc_slot);

  ASSERT_EQ(msg_log_list.size(), 4u);
  EXPECT_EQ(std::string(msg_log_list[0].text),
            "Orc initiative: \x01"
            "1d10\x08(" +
                std::to_string(rolls[0]) + ") + SPD(4) Total: " + std::to_string(4 + rolls[0]) + ".");
  EXPECT_EQ(std::string(msg_log_list[1].text),
            "Player initiative: \x01"
            "1d10\x08(" +
                std::to_string(rolls[1]) + ") + SPD(6) Total: " + std::to_string(6 + rolls[1]) + ".");
  EXPECT_EQ(std::string(msg_log_list[2].text),
            "The \x01Orc\x08 hits you for \x02"
            "1\x08 damage.");
  EXPECT_EQ(std::string(msg_log_list[3].text), "\x01TURN END\x08");
}

}  // namespace
