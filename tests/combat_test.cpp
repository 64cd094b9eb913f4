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
    int move_points;
    bool in_fov;
    bool marker_kept;  // whether the mark left on con by the call before is still there
  };
  std::vector<Call> calls;
  int cost = 100;
  int damage = 0;
  std::function<void(Object_monster&)> on_call;

  bool take_turn(Object_monster& m, Object_player& p, int, int, bool in_fov) override {
    calls.push_back({static_cast<int>(&m - monvector.data()), m.initiative, m.move_points, in_fov,
                     con->getChar(219, 139) == 'M'});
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
  switch (k) {
    case 'U':
      push_key(TCODK_UP);
      break;
    case 'D':
      push_key(TCODK_DOWN);
      break;
    case 'L':
      push_key(TCODK_LEFT);
      break;
    case 'R':
      push_key(TCODK_RIGHT);
      break;
    case 'E':
      push_key(TCODK_ENTER);
      break;
    default:
      push_letter(k);
      break;
  }
}

class Combat : public Game_fixture {
 protected:
  Scripted_ai ai;
  int waits = 0;  // blocking waits met so far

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

  void compute_fov() {
    fov_map->computeFov(player.x, player.y, TORCH_RADIUS, FOV_LIGHT_WALLS,
                        static_cast<TCOD_fov_algorithm_t>(FOV_ALGO));
  }

  int monster(int x, int y, bool troll_kind = false, bool scripted = true) {
    int i = add_monster(x, y, troll_kind);
    if (scripted) monvector[i].ai = &ai;
    return i;
  }

  // Each blocking wait pushes its batch: the first key ends the wait, the others stay pending
  // for the player's slot. A wait past the last batch ends the test's run of the loop.
  void script(std::vector<std::string> batches) {
    wait_idle_hook = [this, batches]() {
      if (waits >= static_cast<int>(batches.size())) throw Script_done{};
      for (char k : batches[waits]) push(k);
      ++waits;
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
  EXPECT_EQ(out.text().find("END COMBAT TURN"), std::string::npos);

  EXPECT_EQ(run(), Combat_outcome::continue_pass);
  EXPECT_EQ(waits, 2);
  EXPECT_EQ(ai.calls.size(), 1u);
}

// The exit code of a combat loop whose window is closed at the given wait: 0 when the wait
// ended the loop with Window_closed right there.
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
  } catch (const Window_closed&) {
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

}  // namespace
