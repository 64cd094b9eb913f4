// The title menu: the menu key reader, the entries, wrap-around and the three ways out.
#include "chargen/title_menu.h"

#include <SDL.h>

#include <cstdlib>
#include <libtcod.hpp>
#include <vector>

#include "play/main9.h"
#include "tests/support/test_support.h"

namespace {

using Title_test = Game_fixture;
TCODConsole* root() { return TCODConsole::root; }

void push_click() {
  SDL_Event ev{};
  ev.type = SDL_MOUSEBUTTONDOWN;
  ev.button.button = SDL_BUTTON_LEFT;
  ev.button.state = SDL_PRESSED;
  ev.button.x = 160;
  ev.button.y = 240;
  SDL_PushEvent(&ev);
}

// Runs title passes until the queued events are read: a poll right after one that read a
// key can come back empty while the next key is already queued.
bool passes_until_read(Title_state& state) {
  for (int i = 0; i < 8; ++i) {
    if (!title_pass(state)) return false;
    SDL_PumpEvents();
    if (!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;
  }
  ADD_FAILURE() << "queued events never read";
  return true;
}

void expect_highlight(int menu_pos) {
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    bool lit = (i == menu_pos);
    EXPECT_EQ(fg_at(root(), 20, 29 + i), lit ? TCODColor::black : TCODColor::white);
    EXPECT_EQ(bg_at(root(), 20, 29 + i), lit ? TCODColor::white : TCODColor::black);
  }
}

}  // namespace

// A key mapped to the wrong menu code, or a letter's character read as a key.
TEST_F(Title_test, MenuKeyReaderMapsArrowsEnterAndSpace) {
  struct Case {
    TCOD_keycode_t vk;
    int expected;
  };
  for (Case k : {Case{TCODK_UP, move_up}, Case{TCODK_LEFT, move_up}, Case{TCODK_DOWN, move_down},
                 Case{TCODK_RIGHT, move_down}, Case{TCODK_ENTER, action}, Case{TCODK_SPACE, action},
                 Case{TCODK_ESCAPE, no_key}}) {
    SCOPED_TRACE(k.vk);
    drain_events();
    push_key(k.vk);
    EXPECT_EQ(menu_1(), k.expected);
    EXPECT_EQ(menu_1(), no_key);  // Space's text event is no second key
  }
  for (char c : {'q', 'x', 'r'}) {
    push_letter(c);
    EXPECT_EQ(menu_1(), no_key) << c;
    EXPECT_EQ(menu_1(), no_key) << c;
  }
  push_click();
  EXPECT_EQ(menu_1(), no_key);
  EXPECT_EQ(menu_1(), no_key);  // nothing pending
}

// Entries misplaced or misspelt, the highlight on the wrong entry, or colours left changed.
TEST_F(Title_test, DrawsThreeEntriesWithTheHighlight) {
  for (int menu_pos = 1; menu_pos <= 3; ++menu_pos) {
    SCOPED_TRACE(menu_pos);
    root()->clear();
    draw_menu_1(menu_pos);
    EXPECT_EQ(row_text(root(), 19, 30, 24), " Generate new character ");
    EXPECT_EQ(row_text(root(), 19, 31, 17), " Skip generation ");
    EXPECT_EQ(row_text(root(), 19, 32, 6), " Quit ");
    expect_highlight(menu_pos);
    // The highlight covers the entry's text only.
    EXPECT_EQ(bg_at(root(), 19, 29 + menu_pos), TCODColor::black);
    EXPECT_EQ(root()->getDefaultForeground(), TCODColor::white);
    EXPECT_EQ(root()->getDefaultBackground(), TCODColor::black);
  }
}

// Wrap-around missing at either end, or a key other than an arrow moving the cursor.
TEST_F(Title_test, CursorWrapsAndIgnoresOtherInput) {
  struct Case {
    int start;
    int input;  // a key code, 'q' for a letter, 'm' for a mouse click
    int expected;
  };
  const Case cases[] = {{1, TCODK_UP, 3},     {1, TCODK_LEFT, 3}, {3, TCODK_DOWN, 1}, {3, TCODK_RIGHT, 1},
                        {2, TCODK_UP, 1},     {2, TCODK_DOWN, 3}, {3, TCODK_UP, 2},   {1, 'q', 1},
                        {2, TCODK_ESCAPE, 2}, {2, 'm', 2},        {3, TCODK_NONE, 3}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "start " << k.start << " input " << k.input);
    drain_events();
    Title_state state;
    state.menu_pos = k.start;
    if (k.input == 'q') {
      push_letter('q');
    } else if (k.input == 'm') {
      push_click();
    } else if (k.input != TCODK_NONE) {
      push_key(static_cast<TCOD_keycode_t>(k.input));
    }
    ASSERT_TRUE(passes_until_read(state));
    expect_highlight(k.start);  // this pass drew before it read the key
    EXPECT_EQ(state.menu_pos, k.expected);
    EXPECT_TRUE(state.running);
    ASSERT_TRUE(title_pass(state));
    expect_highlight(k.expected);
  }
}

// Stale drawing kept between frames, or the highlight lost on frames without a key.
TEST_F(Title_test, EachPassClearsAndRedraws) {
  Title_state state;
  state.menu_pos = 2;
  for (int pass = 0; pass < 3; ++pass) {
    root()->print(60, 60, "X");
    ASSERT_TRUE(title_pass(state));
    EXPECT_EQ(root()->getChar(60, 60), ' ');
    expect_highlight(2);
  }
}

// A confirmed entry that leads to the wrong screen, or Quit not ending the program.
TEST_F(Title_test, ThreeWaysOut) {
  struct Case {
    std::vector<TCOD_keycode_t> keys;
    Title_choice expected;
  };
  const Case cases[] = {
      {{TCODK_ENTER}, Title_choice::generate},
      {{TCODK_SPACE}, Title_choice::generate},
      {{TCODK_DOWN, TCODK_ENTER}, Title_choice::skip},
      {{TCODK_UP, TCODK_UP, TCODK_SPACE}, Title_choice::skip},
      {{TCODK_DOWN, TCODK_DOWN, TCODK_ENTER}, Title_choice::end_program},
      {{TCODK_UP, TCODK_ENTER}, Title_choice::end_program},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "case with " << k.keys.size() << " keys, last " << k.keys.back());
    drain_events();
    for (TCOD_keycode_t vk : k.keys) push_key(vk);
    EXPECT_EQ(title_loop(), k.expected);
  }
}

// Confirming on 1 or 2 ends the loop after the pass, Quit ends the pass at once.
TEST_F(Title_test, ConfirmClearsRunningQuitReturnsAtOnce) {
  Title_state state;
  push_key(TCODK_ENTER);
  EXPECT_TRUE(passes_until_read(state));
  EXPECT_FALSE(state.running);
  EXPECT_EQ(state.menu_pos, 1);
  Title_state quitting;
  quitting.menu_pos = 3;
  push_key(TCODK_SPACE);
  EXPECT_FALSE(passes_until_read(quitting));
}

// Guards against a close behind a held key's queued presses seen only after the menu has acted on
// all of them, one per frame.
TEST_F(Title_test, CloseBehindQueuedKeysEndsTheMenuAtOnce) {
  for (int i = 0; i < 6; ++i) push_key(TCODK_DOWN);
  push_quit();
  Title_state state;
  EXPECT_FALSE(title_pass(state));
  SDL_FlushEvent(SDL_QUIT);  // never seen by libtcod: the window stays open for the next tests
  EXPECT_EQ(state.menu_pos, 2);
}

// A title loop that never notices the closed window and keeps the program alive.
TEST(Title_window, ClosingTheWindowEndsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        push_quit();
        std::exit(title_loop() == Title_choice::end_program ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}
