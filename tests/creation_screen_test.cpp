// The character-creation screen: the sheet, the frame, and the creation loop driven by keys.
#include "chargen/creation_screen.h"

#include <SDL.h>

#include <cstdlib>
#include <libtcod.hpp>
#include <string>
#include <vector>

#include "display/glyphs.h"
#include "play/main9.h"
#include "tests/support/test_support.h"

namespace {

using Creation_test = Game_fixture;
TCODConsole* root() { return TCODConsole::root; }

// Runs creation passes until the queued events are read: a poll right after one that read
// a key can come back empty while the next key is already queued.
bool passes_until_read(Creation_state& s) {
  for (int i = 0; i < 8; ++i) {
    if (!creation_pass(s)) return false;
    SDL_PumpEvents();
    if (!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;
  }
  ADD_FAILURE() << "queued events never read";
  return true;
}

bool press(Creation_state& s, TCOD_keycode_t vk) {
  push_key(vk);
  return passes_until_read(s);
}

// The sheet's attributes, MM's triple first; categories match them, traits are left to the draw.
void fill_sheet() {
  const int attributes[18] = {12, 10, 9, 18, 18, 18, 8, 8, 8, 15, 14, 13, 16, 9, 11, 10, 10, 10};
  for (int i = 0; i < 18; ++i) stat_field(player.stats, 9 + i) = attributes[i];
  for (int c = 1; c <= 6; ++c) {
    stat_field(player.stats, 2 + c) = attributes[3 * c - 3] + attributes[3 * c - 2] + attributes[3 * c - 1];
  }
}

std::string row(int y, int x = 1, int width = 65) { return row_text(root(), x, y, width); }

void expect_colors(int x, int y, const TCODColor& fg, const TCODColor& bg) {
  EXPECT_EQ(fg_at(root(), x, y), fg) << "fg at " << x << "," << y;
  EXPECT_EQ(bg_at(root(), x, y), bg) << "bg at " << x << "," << y;
}

std::vector<int> totals() {
  std::vector<int> v;
  for (const tempnumst& s : tempnumbers) v.push_back(s.total);
  return v;
}

// The set row from column 1 to 34 as printed: each total at column 5 * (i + 1).
std::string set_row(const std::vector<int>& values) {
  std::string s(34, ' ');
  for (size_t i = 0; i < values.size(); ++i) {
    std::string n = std::to_string(values[i]);
    s.replace(5 * (i + 1) - 1, n.size(), n);
  }
  return s;
}
std::string set_row_on_screen() { return row_text(TCODConsole::root, 1, 26, 34); }

// A sheet value ending in column x as it reads with its last dot: "35" or ".8".
std::string value_cells(int x, int y) { return row_text(TCODConsole::root, x - 1, y, 2); }
std::string as_value(int n) { return (n < 10 ? "." : "") + std::to_string(n); }

}  // namespace

// Labels, dots or values misplaced, a value in the wrong cell, or traits not summed before printing.
TEST_F(Creation_test, SheetShowsEveryLabelAndValueInPlace) {
  fill_sheet();
  Statistics scratch(0);
  root()->clear();
  draw_menu_2(1, 1, 1, 0, phase_roll, scratch, false, 0);
  const std::vector<std::pair<int, std::string>> rows = {
      {3, "  TRAITS                                                         "},
      {5, "    (M)Mental........85  (P)Physical......66  (S)Spiritual.....66"},
      {7, "  CATEGORIES                                                     "},
      {9, "    (MM)Mnemonic.....31  (PM)Muscular.....24  (SM)Metaphysical.36"},
      {10, "    (MR)Reasoning....54  (PN)Neural.......42  (SP)Psychic......30"},
      {12, "  ATTRIBUTES                                                     "},
      {14, "    (MMC)Capacity....12  (PMC)Capacity.....8  (SMC)Capacity....16"},
      {15, "    (MMP)Power.......10  (PMP)Power........8  (SMP)Power........9"},
      {16, "    (MMS)Speed........9  (PMS)Speed........8  (SMS)Speed.......11"},
      {18, "    (MRC)Capacity....18  (PNC)Capacity....15  (SPC)Capacity....10"},
      {19, "    (MRP)Power.......18  (PNP)Power.......14  (SPP)Power.......10"},
      {20, "    (MRS)Speed.......18  (PNS)Speed.......13  (SPS)Speed.......10"},
      {24, "  ROLLED TOTALS                                                  "},
      {26, "                                                                 "},
      {30, "  Roll                                                           "},
      {31, "  Accept                                                         "},
      {32, "  Skip generation                                                "},
      {33, "  Quit                                                           "},
      {37, "  \xb3Note:                                                          "},
      {38, "  \xb3Six numbers will be generated (2d6+6, for each attribute),     "},
      {39, "  \xb3when accepted, you can then bind each of the six Categories    "},
      {40, "  \xb3to one of the numbers. Note that each level corresponds to     "},
      {41, "  \xb3the sum of the one below. For example: MMC + MMP + MMS = MM,   "},
      {42, "  \xb3MM + MR = M. \"Capacity\" also defines the maximum \"Power\" and   "},
      {43, "  \xb3\"Speed\" can reach.                                             "},
      {44, "  \xb3                                                               "},
  };
  for (const auto& r : rows) {
    std::string expected = r.second.substr(0, r.second.find_last_not_of(' ') + 1);
    expected.resize(65, ' ');
    EXPECT_EQ(row(r.first), expected) << "row " << r.first;
  }
  EXPECT_EQ(player.stats.mental, 85);
  // The note box: a top edge from column 3 to 32 with the corner over its first cell, and a
  // left edge down to row 50.
  std::string top(1, static_cast<char>(GLYPH_CORNER_NW));
  top.append(29, static_cast<char>(GLYPH_HLINE));
  EXPECT_EQ(row(36, 1, 34), "  " + top + "  ");
  for (int y = 37; y <= 51; ++y) {
    EXPECT_EQ(root()->getChar(3, y), y <= 50 ? GLYPH_VLINE : ' ') << "row " << y;
  }
  // Nothing else between the sheet and the note box, nor right of the columns.
  for (int y : {1, 2, 4, 6, 8, 11, 13, 17, 21, 22, 23, 25, 27, 28, 29, 34, 35}) {
    EXPECT_EQ(row(y, 1, 126), std::string(126, ' ')) << "row " << y;
  }
  for (int y = 1; y < 36; ++y) EXPECT_EQ(row(y, 70, 57), std::string(57, ' ')) << "row " << y;
}

// Wrong colours for headings, labels, dots, the three kinds of values, menus, the frame or the note.
TEST_F(Creation_test, SheetColours) {
  fill_sheet();
  Statistics scratch(0);
  root()->clear();
  draw_menu_2(2, 1, 1, 0, phase_roll, scratch, false, 0);
  const TCODColor grey = TCODColor::lighterGrey, black = TCODColor::black, white = TCODColor::white;
  struct Case {
    int x, y;
    TCODColor fg, bg;
  };
  const Case cases[] = {
      {3, 3, white, black},                     // heading
      {5, 5, grey, black},                      // label
      {15, 5, grey, black},                     // dot
      {23, 5, TCODColor::yellow, black},        // trait
      {65, 10, TCODColor::lighterCyan, black},  // category
      {44, 18, TCODColor::yellow, black},       // attribute
      {3, 24, white, black},                    // ROLLED TOTALS
      {3, 30, white, black},                    // menu entry
      {3, 31, black, white},                    // highlighted entry, to its last letter
      {8, 31, black, white},
      {9, 31, white, black},
      {0, 45, grey, black},  // frame
      {127, 90, grey, black},
      {43, 0, grey, black},               // "[" of the title line
      {45, 0, TCODColor::yellow, black},  // "Character Creation"
      {62, 0, TCODColor::yellow, black},
      {64, 0, grey, black},                // "-"
      {66, 0, white, black},               // "Choose Attributes"
      {84, 0, grey, black},                // "]"
      {3, 36, grey, black},                // note box corner
      {4, 37, grey, black},                // "Note:"
      {4, 38, grey, black},                // note text
      {35, 38, TCODColor::yellow, black},  // "2d6+6"
      {39, 38, TCODColor::yellow, black},
      {40, 38, grey, black},  // ","
  };
  for (const Case& k : cases) expect_colors(k.x, k.y, k.fg, k.bg);
}

// Frame edges, corners or the centred title line wrong, or the wrong colours left behind.
TEST_F(Creation_test, FrameAndDots) {
  root()->clear();
  root()->setAlignment(TCOD_RIGHT);
  draw_frame("Character Creation", "Choose Attributes");
  EXPECT_EQ(root()->getChar(0, 0), GLYPH_CORNER_NW);
  EXPECT_EQ(root()->getChar(127, 0), GLYPH_CORNER_NE);
  EXPECT_EQ(root()->getChar(0, 90), GLYPH_CORNER_SW);
  EXPECT_EQ(root()->getChar(127, 90), GLYPH_CORNER_SE);
  for (int y = 1; y < 90; ++y) {
    EXPECT_EQ(root()->getChar(0, y), GLYPH_VLINE) << y;
    EXPECT_EQ(root()->getChar(127, y), GLYPH_VLINE) << y;
  }
  for (int x = 1; x < 127; ++x) {
    EXPECT_EQ(root()->getChar(x, 90), GLYPH_HLINE) << x;
    if (x < 43 || x > 84) {
      EXPECT_EQ(root()->getChar(x, 0), GLYPH_HLINE) << x;
    }
  }
  EXPECT_EQ(row_text(root(), 43, 0, 42), "[ Character Creation - Choose Attributes ]");
  EXPECT_EQ(root()->getAlignment(), TCOD_CENTER);
  EXPECT_EQ(root()->getDefaultForeground(), TCODColor::lighterGrey);

  root()->clear();
  root()->setAlignment(TCOD_LEFT);
  root()->setDefaultBackground(TCODColor::red);
  dotme({7, 2});
  const std::string dots = "            ..........           ..........           ..........";
  EXPECT_EQ(row_text(root(), 1, 7, 64), dots);
  EXPECT_EQ(row_text(root(), 1, 2, 64), dots);
  EXPECT_EQ(row_text(root(), 1, 5, 64), std::string(64, ' '));
  EXPECT_EQ(fg_at(root(), 13, 7), TCODColor::lighterGrey);
  EXPECT_EQ(root()->getDefaultBackground(), TCODColor::red);
}

// The marker in the wrong cell or hidden, the remaining sets or their highlight wrong.
TEST_F(Creation_test, BindPhaseShowsMarkerAndRemainingSets) {
  const int marker[7][2] = {{0, 0}, {22, 9}, {22, 10}, {43, 9}, {43, 10}, {64, 9}, {64, 10}};
  tempnumbers = {{30, 12, 10, 8}, {41, 15, 13, 13}, {24, 8, 8, 8}, {9, 3, 3, 3}};
  Statistics scratch(0);
  for (int category_pos = 1; category_pos <= 6; ++category_pos) {
    SCOPED_TRACE(category_pos);
    root()->clear();
    draw_menu_2(1, 3, category_pos, 0, phase_bind, scratch, false, 1);
    EXPECT_EQ(root()->getChar(marker[category_pos][0], marker[category_pos][1]), '>');
    expect_colors(marker[category_pos][0], marker[category_pos][1], TCODColor::black, TCODColor::white);
    int markers = 0;
    for (int c = 1; c <= 6; ++c) markers += root()->getChar(marker[c][0], marker[c][1]) == '>';
    EXPECT_EQ(markers, 1);
  }
  EXPECT_EQ(set_row_on_screen(), set_row({30, 41, 24, 9}));
  expect_colors(5, 26, TCODColor::white, TCODColor::black);
  expect_colors(15, 26, TCODColor::black, TCODColor::white);
  expect_colors(16, 26, TCODColor::black, TCODColor::white);
  expect_colors(20, 26, TCODColor::white, TCODColor::black);
  EXPECT_EQ(row(24, 3, 13), "ROLLED TOTALS");
  for (int y = 30; y <= 33; ++y) EXPECT_EQ(row(y, 1, 30), std::string(30, ' ')) << "no menu, row " << y;
}

// A first roll shown before it is made, a second roll shown late, or Accept working without a roll.
TEST_F(Creation_test, RollAndAccept) {
  seed_generator(11);
  Creation_state s;
  ASSERT_TRUE(press(s, TCODK_DOWN));
  ASSERT_TRUE(press(s, TCODK_ENTER));  // Accept before any roll
  EXPECT_EQ(s.phase, phase_roll);
  ASSERT_TRUE(press(s, TCODK_UP));
  ASSERT_TRUE(press(s, TCODK_ENTER));  // Roll
  EXPECT_EQ(s.roll_request, 1);
  ASSERT_TRUE(creation_pass(s));  // this draw rolls, with nothing shown yet
  EXPECT_EQ(tempnumbers.size(), 6u);
  EXPECT_EQ(set_row_on_screen(), std::string(34, ' '));
  EXPECT_EQ(s.rolled, 1);
  ASSERT_TRUE(creation_pass(s));
  const std::vector<int> first = totals();
  EXPECT_EQ(set_row_on_screen(), set_row(first));
  EXPECT_EQ(fg_at(root(), 5, 26), TCODColor::lightGreen);

  ASSERT_TRUE(press(s, TCODK_SPACE));  // Roll again
  ASSERT_TRUE(creation_pass(s));       // the new numbers show in the frame that rolls them
  EXPECT_NE(totals(), first);
  EXPECT_EQ(set_row_on_screen(), set_row(totals()));

  ASSERT_TRUE(press(s, TCODK_RIGHT));
  ASSERT_TRUE(press(s, TCODK_ENTER));  // Accept
  EXPECT_EQ(s.phase, phase_bind);
  ASSERT_TRUE(creation_pass(s));
  EXPECT_EQ(root()->getChar(22, 9), '>');
  expect_colors(5, 26, TCODColor::black, TCODColor::white);
  EXPECT_EQ(player.stats.mnemonic, 0);
}

// Binds out of category order, to the wrong set, or a highlight that leaves the list.
TEST_F(Creation_test, SixBindsFillTheSheetInCategoryOrder) {
  seed_generator(23);
  Creation_state s;
  ASSERT_TRUE(press(s, TCODK_ENTER));
  ASSERT_TRUE(press(s, TCODK_DOWN));
  ASSERT_TRUE(press(s, TCODK_ENTER));
  ASSERT_EQ(s.phase, phase_bind);
  const std::vector<tempnumst> sets = tempnumbers;

  ASSERT_TRUE(press(s, TCODK_UP));  // the first set wraps to the sixth
  EXPECT_EQ(s.number_pos, 6);
  ASSERT_TRUE(press(s, TCODK_ENTER));
  ASSERT_TRUE(creation_pass(s));  // binds the sixth set to MM
  EXPECT_EQ(set_row_on_screen(), set_row({sets[0].total, sets[1].total, sets[2].total, sets[3].total,
                                          sets[4].total, sets[5].total}))
      << "the bind's own frame shows the list before it";
  EXPECT_EQ(value_cells(23, 9), as_value(sets[5].total));
  EXPECT_EQ(s.number_pos, 5);
  EXPECT_EQ(s.category_pos, 2);
  // The highlight follows the last set, so the binds take the rest in reverse order.
  for (int bind = 2; bind <= 6; ++bind) {
    ASSERT_TRUE(press(s, TCODK_ENTER));
    ASSERT_TRUE(creation_pass(s));
  }
  EXPECT_EQ(s.phase, phase_complete);
  EXPECT_EQ(s.menu_pos, 1);
  EXPECT_TRUE(tempnumbers.empty());
  for (int c = 1; c <= 6; ++c) {
    SCOPED_TRACE(c);
    const tempnumst& set = sets[6 - c];
    EXPECT_EQ(stat_field(player.stats, 2 + c), set.total);
    EXPECT_EQ(stat_field(player.stats, 6 + 3 * c), set.capacity);
    EXPECT_EQ(stat_field(player.stats, 7 + 3 * c), set.power);
    EXPECT_EQ(stat_field(player.stats, 8 + 3 * c), set.speed);
  }
  for (int t = 0; t < 3; ++t) EXPECT_GE(stat_field(player.stats, t), 48);

  ASSERT_TRUE(creation_pass(s));
  EXPECT_EQ(row(24, 3, 27), "Character creation complete");
  EXPECT_EQ(set_row_on_screen(), std::string(34, ' '));
  EXPECT_EQ(row(30, 3, 7), "Restart");
  EXPECT_EQ(row(31, 3, 7), "Confirm");
  EXPECT_EQ(row(32, 3, 4), "Quit");
  expect_colors(3, 30, TCODColor::black, TCODColor::white);
  EXPECT_EQ(row(33, 1, 20), std::string(20, ' '));
  for (int y : {9, 10}) {
    for (int x : {22, 43, 64}) EXPECT_NE(root()->getChar(x, y), '>') << x << "," << y;
  }
  EXPECT_EQ(value_cells(23, 9), as_value(sets[5].total));
  EXPECT_EQ(value_cells(23, 5), as_value(player.stats.mental));
  EXPECT_EQ(value_cells(65, 20), as_value(sets[0].speed));
}

// Restart that forgets the sheet or keeps the old roll, or Confirm that does not lead to play.
TEST_F(Creation_test, RestartKeepsTheSheetAndConfirmLeavesForPlay) {
  seed_generator(31);
  Creation_state s;
  for (TCOD_keycode_t vk : {TCODK_ENTER, TCODK_DOWN, TCODK_ENTER}) ASSERT_TRUE(press(s, vk));
  for (int bind = 1; bind <= 6; ++bind) ASSERT_TRUE(press(s, TCODK_ENTER));
  ASSERT_TRUE(creation_pass(s));
  ASSERT_EQ(s.phase, phase_complete);
  const int mnemonic = player.stats.mnemonic;

  ASSERT_TRUE(press(s, TCODK_ENTER));  // Restart
  EXPECT_EQ(s.phase, phase_roll);
  EXPECT_EQ(s.menu_pos, 1);
  EXPECT_EQ(s.roll_request, 0) << "the Restart key must not also roll";
  EXPECT_EQ(s.rolled, 0);
  EXPECT_EQ(s.category_pos, 1);
  EXPECT_EQ(s.remaining, 6);
  ASSERT_TRUE(creation_pass(s));
  EXPECT_EQ(row(24, 3, 13), "ROLLED TOTALS");
  EXPECT_EQ(row(30, 3, 4), "Roll");
  EXPECT_EQ(value_cells(23, 9), as_value(mnemonic));
  ASSERT_TRUE(press(s, TCODK_DOWN));
  ASSERT_TRUE(press(s, TCODK_ENTER));  // Accept: no roll since the Restart
  EXPECT_EQ(s.phase, phase_roll);

  ASSERT_TRUE(press(s, TCODK_UP));
  ASSERT_TRUE(press(s, TCODK_ENTER));
  ASSERT_TRUE(press(s, TCODK_DOWN));
  ASSERT_TRUE(press(s, TCODK_ENTER));
  ASSERT_EQ(s.phase, phase_bind);
  ASSERT_TRUE(creation_pass(s));
  EXPECT_EQ(value_cells(23, 9), as_value(mnemonic)) << "the old value covers the marker";
  const int first_set = tempnumbers[0].total;
  for (int bind = 1; bind <= 6; ++bind) ASSERT_TRUE(press(s, TCODK_ENTER));
  ASSERT_TRUE(creation_pass(s));
  EXPECT_EQ(player.stats.mnemonic, first_set);
  ASSERT_EQ(s.phase, phase_complete);
  ASSERT_TRUE(press(s, TCODK_DOWN));
  ASSERT_TRUE(press(s, TCODK_ENTER));  // Confirm
  EXPECT_FALSE(s.running);
}

// A menu entry that leads the wrong way out, or wrap-around missing in either menu.
TEST_F(Creation_test, WaysOutOfTheLoop) {
  using K = std::vector<TCOD_keycode_t>;
  const K bind_all = {TCODK_ENTER, TCODK_DOWN,  TCODK_ENTER, TCODK_ENTER, TCODK_ENTER,
                      TCODK_ENTER, TCODK_ENTER, TCODK_ENTER, TCODK_ENTER};
  auto then = [&bind_all](K more) {
    K keys = bind_all;
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
  };
  struct Case {
    const char* name;
    K keys;
    bool play;
    bool filled;
  };
  const Case cases[] = {
      {"skip", {TCODK_DOWN, TCODK_DOWN, TCODK_ENTER}, true, false},
      {"quit", {TCODK_DOWN, TCODK_DOWN, TCODK_DOWN, TCODK_SPACE}, false, false},
      {"up from Roll is Quit", {TCODK_UP, TCODK_ENTER}, false, false},
      {"down from Quit is Roll, then skip",
       {TCODK_UP, TCODK_DOWN, TCODK_ENTER, TCODK_DOWN, TCODK_DOWN, TCODK_ENTER},
       true,
       false},
      {"confirm", then({TCODK_DOWN, TCODK_ENTER}), true, true},
      {"quit when complete", then({TCODK_UP, TCODK_ENTER}), false, true},
      {"down from Quit is Restart, then skip",
       then({TCODK_DOWN, TCODK_DOWN, TCODK_DOWN, TCODK_ENTER, TCODK_DOWN, TCODK_DOWN, TCODK_ENTER}), true,
       true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    reset_globals();
    seed_generator(5);
    for (TCOD_keycode_t vk : k.keys) push_key(vk);
    EXPECT_EQ(creation_loop(), k.play);
    EXPECT_EQ(player.stats.mnemonic != 0, k.filled);
  }
}

// A creation loop that keeps running, or leads to play, after the window was closed.
TEST(Creation_window, ClosingTheWindowEndsTheProgramInEveryPhase) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* name;
    std::vector<TCOD_keycode_t> keys;
  };
  const Case cases[] = {
      {"rolling", {}},
      {"binding", {TCODK_ENTER, TCODK_DOWN, TCODK_ENTER}},
      {"complete",
       {TCODK_ENTER, TCODK_DOWN, TCODK_ENTER, TCODK_ENTER, TCODK_ENTER, TCODK_ENTER, TCODK_ENTER, TCODK_ENTER,
        TCODK_ENTER}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EXIT(
        {
          Creation_state s;
          for (TCOD_keycode_t vk : k.keys) ASSERT_TRUE(press(s, vk));
          for (int i = 0; i < 3; ++i) ASSERT_TRUE(creation_pass(s));
          SDL_Event ev{};
          ev.type = SDL_QUIT;
          SDL_PushEvent(&ev);
          bool running_on = true;
          for (int i = 0; i < 8 && running_on; ++i) running_on = creation_pass(s);
          std::exit(!running_on && s.running ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
  }
}
