// The platform layer's sleep and poll, and the harness's key injection through them.
#include "platform/platform.h"

#include <chrono>

#include "tests/support/test_support.h"

namespace {

using Platform = Game_fixture;

// Guards against the sleep taking its argument as microseconds (or not sleeping at all): the
// hit flashes and the pauses would vanish. A lower bound only: a busy machine may sleep longer.
TEST_F(Platform, SleepWaitsAtLeastWhatItIsAsked) {
  for (int ms : {1, 15, 40}) {
    SCOPED_TRACE(ms);
    auto start = std::chrono::steady_clock::now();
    sleep_ms(ms);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(ms));
  }
}

// One non-blocking poll.
TCOD_key_t poll_once() {
  TCOD_key_t key{};
  TCOD_mouse_t mouse{};
  if (!(poll_event(&key, &mouse) & TCOD_EVENT_KEY_PRESS)) key = TCOD_key_t{};
  return key;
}

// Guards against a pushed key that the next poll misses: libtcod stops at a key event and may
// leave SDL's end-of-poll marker queued in front of a key pushed next. Each case reads the first
// press out with a different number of polls (idle polls included) before pushing the second.
TEST_F(Platform, NextPollSeesAnInjectedKey) {
  struct Case {
    const char* name;
    bool letters;  // a letter is a press and a text event; an arrow is a press alone
    int polls;     // polls before the second key is pushed
  } cases[] = {{"arrow read", false, 1},
               {"arrow, one idle poll", false, 2},
               {"arrow, two idle polls", false, 3},
               {"letter and its text read", true, 2},
               {"letter, one idle poll", true, 3},
               {"letter, two idle polls", true, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    drain_events();
    if (c.letters) {
      push_letter('a');
    } else {
      push_key(TCODK_UP);
    }
    EXPECT_EQ(poll_once().vk, c.letters ? TCODK_CHAR : TCODK_UP);
    for (int i = 1; i < c.polls; ++i) EXPECT_EQ(poll_once().vk, TCODK_NONE);
    if (c.letters) {
      push_letter('b');
    } else {
      push_key(TCODK_DOWN);
    }
    TCOD_key_t key = poll_once();
    EXPECT_EQ(key.vk, c.letters ? TCODK_CHAR : TCODK_DOWN);
    if (c.letters) {
      EXPECT_EQ(key.c, 'b');
    }
  }
}

}  // namespace
