// The platform layer: the window's framebuffer setting, its sleep, held keys and releases in the
// poll, a close or quit seen during pauses without losing keys, the blocking wait's repaint of an
// exposed window, a prompt answered only by a press made after it, the harness's key injection through the
// poll and the standard descriptors.
#include "platform/platform.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/trace.h"
#include "tests/support/test_support.h"

namespace {

using Platform = Game_fixture;

// One injected event: a press of an arrow ('U', 'D') or a letter, typed or auto-repeated, or a
// release ('^' before the key).
struct Key {
  char name;
  bool repeat = false;
  bool release = false;
};
Key typed(char name) { return Key{name}; }
Key repeated(char name) { return Key{name, true}; }
Key released(char name) { return Key{name, false, true}; }

TCOD_keycode_t arrow(char name) { return name == 'U' ? TCODK_UP : TCODK_DOWN; }

bool is_arrow(char name) { return name == 'U' || name == 'D'; }

void push(const Key& k) {
  if (k.release) {
    SDL_Event ev{};
    ev.type = SDL_KEYUP;
    ev.key.state = SDL_RELEASED;
    ev.key.keysym.sym = !is_arrow(k.name) ? static_cast<SDL_Keycode>(k.name)
                        : k.name == 'U'   ? SDLK_UP
                                          : SDLK_DOWN;
    ev.key.keysym.scancode = SDL_GetScancodeFromKey(ev.key.keysym.sym);
    SDL_PushEvent(&ev);
  } else if (is_arrow(k.name)) {
    push_key(arrow(k.name), k.repeat);
  } else {
    push_letter(k.name, true, k.repeat);
  }
}

// The press one poll reports, as a name ("U", "D" or the letter), or "" for none.
std::string poll_once() {
  TCOD_key_t key{};
  TCOD_mouse_t mouse{};
  if (!(poll_event(&key, &mouse) & TCOD_EVENT_KEY_PRESS)) return "";
  if (key.vk == TCODK_UP) return "U";
  if (key.vk == TCODK_DOWN) return "D";
  return std::string(1, key.c);
}

bool queue_empty() {
  SDL_PumpEvents();
  return !SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

// One frame's poll: the next press, if the queue holds one. A poll right after one that took a
// key can come back empty while the next key is already queued: poll again then.
std::string poll_frame() {
  for (int i = 0; i < 4; ++i) {
    std::string press = poll_once();
    if (!press.empty() || queue_empty()) return press;
  }
  return "";
}

int queued(Uint32 type) { return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, type, type); }

// Takes a close or quit request off the queue before libtcod sees it, so the window stays open
// for the tests that follow.
void withdraw_close() {
  SDL_FlushEvent(SDL_QUIT);
  SDL_FlushEvent(SDL_WINDOWEVENT);
}

void push_window_event(Uint8 event) {
  SDL_Event ev{};
  ev.type = SDL_WINDOWEVENT;
  ev.window.event = event;
  ev.window.windowID = SDL_GetWindowID(TCOD_sys_get_sdl_window());
  SDL_PushEvent(&ev);
}

}  // namespace

// Guards against auto-repeated presses piling up in the queue and keeping a held key acting long
// after its release; typed presses must never be lost.
TEST_F(Platform, PollDropsRepeatsThatQueueBehindAPress) {
  struct Case {
    const char* name;
    std::vector<std::vector<Key>> frames;  // each frame's events, then one poll
    std::vector<std::string> presses;      // every press reported, down to an empty queue
  };
  const Case cases[] = {
      {"held then released",
       {{typed('D')},
        {repeated('D')},
        {repeated('D'), repeated('D')},
        {repeated('D'), repeated('D'), released('D')}},
       {"D", "D", "D", "D"}},
      {"typed presses within one frame", {{typed('D'), typed('D'), typed('D')}}, {"D", "D", "D"}},
      {"a repeat after a typed press", {{typed('D'), repeated('D')}}, {"D"}},
      {"a repeat alone still acts", {{typed('D')}, {repeated('D')}}, {"D", "D"}},
      {"two different keys typed", {{typed('U'), typed('D')}}, {"U", "D"}},
      {"a repeat behind another key's press", {{typed('U'), repeated('D')}}, {"U"}},
      {"a held letter", {{typed('d')}, {repeated('d'), repeated('d'), repeated('d')}}, {"d", "d"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    drain_events();
    std::vector<std::string> got;
    for (const std::vector<Key>& frame : k.frames) {
      for (const Key& key : frame) push(key);
      std::string press = poll_frame();
      if (!press.empty()) got.push_back(press);
    }
    for (int i = 0; i < 20 && !queue_empty(); ++i) {
      std::string press = poll_frame();
      if (!press.empty()) got.push_back(press);
    }
    EXPECT_TRUE(queue_empty());
    EXPECT_EQ(got, k.presses);
  }
}

// Guards against a key's release, or a letter's text event, taking a poll of its own: every typed
// key would cost two or three passes, and keys typed faster than ten a second pile up and act long
// after. Each case queues its events at once; each poll must take the next press, in the order typed.
TEST_F(Platform, ReleasesAndTextEventsTakeNoPoll) {
  struct Case {
    const char* name;
    std::vector<Key> queued;
    std::vector<std::string> polls;  // what each poll reports, down to an empty queue
  };
  const Case cases[] = {
      {"a press with its release", {typed('D'), released('D')}, {"D"}},
      {"three pairs at once",
       {typed('D'), released('D'), typed('D'), released('D'), typed('D'), released('D')},
       {"D", "D", "D"}},
      {"two keys interleaved", {typed('U'), typed('D'), released('U'), released('D')}, {"U", "D"}},
      {"two letters, each with its text and release",
       {typed('x'), released('x'), typed('d'), released('d')},
       {"x", "d"}},
      {"releases ahead of a press", {released('U'), released('D'), typed('U')}, {"U"}},
      {"a release alone", {released('D')}, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    drain_events();
    for (const Key& key : k.queued) push(key);
    std::vector<std::string> got;
    for (size_t i = 0; i < k.polls.size(); ++i) got.push_back(poll_once());
    EXPECT_EQ(got, k.polls);
    EXPECT_EQ(poll_once(), "") << "a poll more than the presses";
    EXPECT_TRUE(queue_empty());
  }
}

// Guards against a poll, after one that took a key, ending at the marker SDL's poll left behind
// it: a key pushed meanwhile would wait a frame more, and a held key act only every other frame.
TEST_F(Platform, EachPollTakesTheNextKey) {
  push_key(TCODK_DOWN);
  EXPECT_EQ(poll_once(), "D");
  for (int frame = 0; frame < 4; ++frame) {
    SCOPED_TRACE(frame);
    push_key(TCODK_DOWN, true);
    EXPECT_EQ(poll_once(), "D");
  }
}

namespace {

// One frame's press of a held key, queued as SDL queues it: the events a pump brings in go to
// the back of the queue, behind an end-of-poll marker an earlier poll left there. The marker is
// SDL's own: a poll that finds none pending pumps and appends one behind what it brought in
// (SDL_PeepEvents never shows a marker, so the test cannot place it itself). Unlike push_key
// and push_letter, the one a poll left behind stays.
void push_as_sdl_queues(char name, bool repeat) {
  SDL_Event press{};
  press.type = SDL_KEYDOWN;
  press.key.state = SDL_PRESSED;
  press.key.repeat = repeat ? 1 : 0;
  press.key.keysym.sym =
      is_arrow(name) ? (name == 'U' ? SDLK_UP : SDLK_DOWN) : static_cast<SDL_Keycode>(name);
  press.key.keysym.scancode = SDL_GetScancodeFromKey(press.key.keysym.sym);
  SDL_PushEvent(&press);
  if (!is_arrow(name)) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.text[0] = name;
    SDL_PushEvent(&text);
  }
}

}  // namespace

// Guards against a poll that leaves SDL's end-of-poll marker in front of the next frame's press:
// a held key would act every other frame (ten frames with a press each, five moves).
TEST_F(Platform, HeldKeyActsOnEveryFrame) {
  for (char name : {'D', 'd'}) {
    SCOPED_TRACE(name);
    drain_events();
    int moves = 0;
    for (int frame = 0; frame < 10; ++frame) {
      push_as_sdl_queues(name, frame > 0);
      moves += poll_once() == std::string(1, name);
    }
    EXPECT_EQ(moves, 10);
  }
}

// Guards against a dropped letter leaving its text event behind, one more empty poll for every
// repeat.
TEST_F(Platform, DroppedLetterTakesItsTextEventAlong) {
  push_letter('d');
  push_letter('d', true, true);
  push_letter('d', true, true);
  EXPECT_EQ(poll_frame(), "d");
  EXPECT_EQ(queued(SDL_KEYDOWN), 0);
  EXPECT_EQ(queued(SDL_TEXTINPUT), 1);  // the kept press's own
}

// Guards against a close or quit seen only once a poll takes it, behind every key before it;
// looking for it must not take those keys off the queue.
TEST_F(Platform, CloseIsSeenWithoutTakingKeys) {
  for (bool window_close : {false, true}) {
    SCOPED_TRACE(window_close ? "window closed" : "quit requested");
    drain_events();
    push_key(TCODK_DOWN);
    push_letter('x');
    EXPECT_FALSE(quit_requested());
    if (window_close) {
      push_window_event(SDL_WINDOWEVENT_CLOSE);
    } else {
      push_quit();
    }
    EXPECT_TRUE(quit_requested());
    EXPECT_THROW(end_if_quit_requested(), Quit_request);
    EXPECT_EQ(queued(SDL_KEYDOWN), 2);
    EXPECT_EQ(queued(SDL_TEXTINPUT), 1);
    withdraw_close();
    EXPECT_FALSE(quit_requested());
  }
}

// Guards against a pause that sleeps through a close, the program ending only at the next poll
// after it.
TEST_F(Platform, PauseEndsAtACloseAndKeepsTheKeys) {
  Real_pauses real;
  sleep_ms(30);  // no close: the pause just passes
  push_key(TCODK_LEFT);
  push_quit();
  EXPECT_THROW(sleep_ms(60 * 1000), Quit_request);
  withdraw_close();
  EXPECT_EQ(queued(SDL_KEYDOWN), 1);  // a key typed during the pause still reaches the next poll
}

// Guards against a pause that looks for a quit only around its sleep: a SIGTERM during a pause
// would end the game only when the pause is over. The pause is longer than the alarm, which ends
// the child (a failure) unless the signal ends the pause first.
TEST_F(Platform, QuitSignalEndsALongPauseAtOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(sig);
    EXPECT_EXIT(
        {
          alarm(20);
          guard_process();
          Real_pauses real;
          std::thread sender([sig]() {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            kill(getpid(), sig);
          });
          bool closed = false;
          try {
            sleep_ms(60 * 1000);
          } catch (const Quit_request&) {
            closed = true;
          }
          sender.join();
          std::_Exit(closed ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
  }
}

// Guards against a prompt's wait that polls without flushing: an uncovered window would stay
// blank until a key comes.
TEST_F(Platform, WaitShowsTheFrameAgainWhenTheWindowIsExposed) {
  SDL_Renderer* renderer = TCOD_sys_get_sdl_renderer();
  ASSERT_NE(renderer, nullptr);
  auto pixel = [renderer]() {
    SDL_Rect one{12, 12, 1, 1};
    Uint32 argb = 0;
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &argb, 4);
    return argb;
  };
  struct Case {
    const char* name;
    Uint8 event;
  };
  const Case cases[] = {{"exposed", SDL_WINDOWEVENT_EXPOSED},
                        {"resized", SDL_WINDOWEVENT_RESIZED},
                        {"restored", SDL_WINDOWEVENT_RESTORED}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TCODConsole* root = TCODConsole::root;
    root->setDefaultBackground(TCODColor::white);
    root->clear();
    root->print(1, 1, "Give a direction");
    TCODConsole::flush();
    const Uint32 shown = pixel();
    const std::string row = row_text(root, 0, 1, 20);
    // What covered the window wiped its picture.
    SDL_SetRenderDrawColor(renderer, 255, 0, 255, 255);
    SDL_RenderClear(renderer);
    ASSERT_NE(pixel(), shown);
    int turns = 0;
    Uint32 after_event = 0;
    wait_idle_hook = [&]() {
      if (turns == 1) push_window_event(k.event);
      if (turns == 3) {
        after_event = pixel();
        push_key(TCODK_ENTER);
      }
      ++turns;
    };
    wait_for_keypress(true);
    EXPECT_EQ(after_event, shown);
    EXPECT_EQ(row_text(root, 0, 1, 20), row);
    wait_idle_hook = nullptr;
    drain_events();
  }
}

// Guards against a key held into a prompt answering it with its auto-repeats before the player
// has seen it. Each case queues its keys before the prompt's wait, then lets one batch arrive on each turn
// of the wait; the press that answers must be the one in the last batch.
TEST_F(Platform, PromptIsAnsweredOnlyByAPressMadeAfterIt) {
  struct Case {
    const char* name;
    std::vector<Key> queued;
    std::vector<std::vector<Key>> arriving;
    std::string answer;
  };
  const Case cases[] = {
      {"arrow held from before, repeats queued and arriving",
       {typed('D'), repeated('D'), repeated('D')},
       {{repeated('D')}, {repeated('D'), repeated('D')}, {}, {typed(' ')}},
       " "},
      {"letter held from before, with its text events",
       {typed('a'), repeated('a')},
       {{repeated('a')}, {repeated('a')}, {typed('b')}},
       "b"},
      {"held arrow released, then pressed again",
       {typed('D'), repeated('D')},
       {{repeated('D')}, {released('D')}, {typed('D')}},
       "D"},
      {"another key pressed while one is held",
       {typed('D')},
       {{repeated('D')}, {repeated('D'), typed('U')}},
       "U"},
      {"a press queued before the prompt is dropped", {typed('U')}, {{}, {typed('D')}}, "D"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    drain_events();
    for (const Key& k : c.queued) push(k);
    size_t turns = 0;
    wait_idle_hook = [&]() {
      // A wait that outlasts its batches is let go with a quit request.
      if (turns < c.arriving.size())
        for (const Key& k : c.arriving[turns]) push(k);
      else
        push_quit();
      ++turns;
    };
    std::string answer;
    try {
      const TCOD_key_t key = wait_for_keypress(true);
      answer = key.vk == TCODK_UP ? "U" : key.vk == TCODK_DOWN ? "D" : std::string(1, key.c);
    } catch (const Quit_request&) {
      withdraw_close();
      answer = "no answer";
    }
    wait_idle_hook = nullptr;
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(turns, c.arriving.size());
    // Past the prompt a held key's repeats act again.
    drain_events();
    push(repeated('D'));
    EXPECT_EQ(poll_frame(), "D");
  }
  drain_events();
}

// Guards against the sleep taking its argument as microseconds (or not sleeping at all): the
// hit flashes and the pauses would vanish. A lower bound only: a busy machine may sleep longer.
TEST_F(Platform, SleepWaitsAtLeastWhatItIsAsked) {
  Real_pauses real;
  for (int ms : {1, 15, 40}) {
    SCOPED_TRACE(ms);
    auto start = std::chrono::steady_clock::now();
    sleep_ms(ms);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(ms));
  }
}

namespace {

// One non-blocking poll, as the key it read.
TCOD_key_t poll_key_once() {
  TCOD_key_t key{};
  TCOD_mouse_t mouse{};
  if (!(poll_event(&key, &mouse) & TCOD_EVENT_KEY_PRESS)) key = TCOD_key_t{};
  return key;
}

}  // namespace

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
    EXPECT_EQ(poll_key_once().vk, c.letters ? TCODK_CHAR : TCODK_UP);
    for (int i = 1; i < c.polls; ++i) EXPECT_EQ(poll_key_once().vk, TCODK_NONE);
    if (c.letters) {
      push_letter('b');
    } else {
      push_key(TCODK_DOWN);
    }
    TCOD_key_t key = poll_key_once();
    EXPECT_EQ(key.vk, c.letters ? TCODK_CHAR : TCODK_DOWN);
    if (c.letters) {
      EXPECT_EQ(key.c, 'b');
    }
  }
}

// Guards against the window's framebuffer going back to software OpenGL, and against a setting that
// a user's SDL_FRAMEBUFFER_ACCELERATION cannot override. The harness opened the root console
// through open_root_console.
TEST_F(Platform, FramebufferEmulationOffUnlessTheEnvironmentSaysOtherwise) {
  const char* variable = "SDL_FRAMEBUFFER_ACCELERATION";
  if (std::getenv(variable)) GTEST_SKIP() << variable << " was set when the root console was opened";
  struct Case {
    const char* environment;  // null: not set
    const char* hint;
  } cases[] = {{nullptr, "0"}, {"1", "1"}, {"opengl", "opengl"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.environment ? c.environment : "not set");
    if (c.environment)
      setenv(variable, c.environment, 1);
    else
      unsetenv(variable);
    const char* hint = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    ASSERT_NE(hint, nullptr);
    EXPECT_STREQ(hint, c.hint);
  }
  unsetenv(variable);
}

// Guards against catching a quit signal that the parent left ignored: under `nohup` the game
// ended when its terminal closed. Each child starts with one signal ignored, as exec hands it
// over, and sends itself one.
TEST(Process, QuitSignalsThatTheParentIgnoredStayIgnored) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* name;
    int ignored;
    int sent;
    bool quits;
  } cases[] = {
      {"nohup, SIGHUP", SIGHUP, SIGHUP, false},
      {"a background job, SIGINT", SIGINT, SIGINT, false},
      {"nohup, SIGTERM", SIGHUP, SIGTERM, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(
        {
          std::signal(c.ignored, SIG_IGN);
          guard_process();
          kill(getpid(), c.sent);
          struct sigaction now {};
          sigaction(c.ignored, nullptr, &now);
          std::_Exit(quit_signal_received() == c.quits && now.sa_handler == SIG_IGN ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
  }
}

// Guards against `kyr >&-` hanging: the X connection would take descriptor 1, the trace go into it
// and the game hang in its first flush; with `2>&-` the quit pipe could take descriptor 2. A
// closed standard descriptor is opened on /dev/null before anything else is opened; an open one
// is kept.
TEST(Process, ClosedStandardDescriptorsOpenOnDevNull) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* name;
    std::vector<int> closed;
  } cases[] = {
      {">&-", {STDOUT_FILENO}},
      {"2>&-", {STDERR_FILENO}},
      {"<&- >&-", {STDIN_FILENO, STDOUT_FILENO}},
      {"<&- >&- 2>&-", {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(
        {
          struct stat null_device {};
          if (stat("/dev/null", &null_device) != 0) std::_Exit(2);
          auto same_file = [](int fd, const struct stat& other) {
            struct stat st {};
            return fstat(fd, &st) == 0 && st.st_ino == other.st_ino && st.st_dev == other.st_dev;
          };
          struct stat before[3] = {};
          for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) fstat(fd, &before[fd]);
          for (int fd : c.closed) close(fd);
          guard_process();
          bool right = quit_signal_fd() > STDERR_FILENO;
          for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
            const bool was_closed = std::find(c.closed.begin(), c.closed.end(), fd) != c.closed.end();
            const int mode = fd == STDIN_FILENO ? O_RDONLY : O_WRONLY;
            right =
                right && (was_closed ? same_file(fd, null_device) && (fcntl(fd, F_GETFL) & O_ACCMODE) == mode
                                     : same_file(fd, before[fd]));
          }
          std::_Exit(right ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
  }
}

// Guards against a launcher that blocks the quit signals (a signal mask it set, which exec hands
// over) making the game deaf to them: kill -TERM did nothing for as long as it ran. A signal left
// ignored stays ignored, blocked or not.
TEST(Process, QuitSignalsThatTheParentBlockedAreUnblocked) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* name;
    int blocked;
    bool ignored;
  } cases[] = {
      {"SIGTERM blocked", SIGTERM, false},
      {"SIGINT blocked", SIGINT, false},
      {"SIGHUP blocked", SIGHUP, false},
      {"SIGHUP blocked and ignored", SIGHUP, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(
        {
          sigset_t mask;
          sigemptyset(&mask);
          sigaddset(&mask, c.blocked);
          sigprocmask(SIG_BLOCK, &mask, nullptr);
          if (c.ignored) std::signal(c.blocked, SIG_IGN);
          guard_process();
          sigset_t now;
          sigprocmask(SIG_BLOCK, nullptr, &now);
          kill(getpid(), c.blocked);
          const bool right = c.ignored ? sigismember(&now, c.blocked) == 1 && !quit_signal_received()
                                       : sigismember(&now, c.blocked) == 0 && quit_signal_received();
          std::_Exit(right ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
  }
}

namespace {

// What a game stuck in a call that never returns (as one into a display that no longer answers)
// did after the quit signals it was sent.
struct Stuck_game {
  int status = -1;     // the wait status, -1 when it had not ended within the bound
  std::string trace;   // what its standard output got
  std::string errors;  // what its standard error got
};

// Runs a child that guards itself, gathers trace lines it has not written yet (and an error line
// when given), then blocks in a read nobody answers; sends it the signals in turn, 100 ms apart,
// and waits for it at most 20 s.
Stuck_game stuck_game_sent(std::initializer_list<int> signals, long grace_ms, const char* error_line) {
  int out[2], err[2], ready[2], never[2];
  if (pipe(out) != 0 || pipe(err) != 0 || pipe(ready) != 0 || pipe(never) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    guard_process();
    quit_grace_ms = grace_ms;
    start_trace({quit_requested, quit_signal_received, quit_signal_fd});
    for (int i = 0; i < 100; ++i) std::cout << "trace line " << i << '\n';
    if (error_line) add_error_line(error_line);
    [[maybe_unused]] ssize_t told = write(ready[1], "r", 1);
    char byte;
    // SA_RESTART: the read goes on after every signal, as a call into a stopped X server does.
    [[maybe_unused]] ssize_t never_read = read(never[0], &byte, 1);
    _exit(7);
  }
  for (int fd : {out[1], err[1], ready[1]}) close(fd);
  Stuck_game game;
  char byte;
  if (read(ready[0], &byte, 1) == 1) {
    for (int sig : signals) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      kill(pid, sig);
    }
  }
  int status = 0;
  for (int i = 0; i < 2000 && waitpid(pid, &status, WNOHANG) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (waitpid(pid, &status, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  } else {
    game.status = status;
  }
  auto take = [](int fd) {
    std::string got;
    char chunk[4096];
    for (ssize_t n; (n = read(fd, chunk, sizeof chunk)) > 0;) got.append(chunk, static_cast<size_t>(n));
    close(fd);
    return got;
  };
  game.trace = take(out[0]);
  game.errors = take(err[0]);
  for (int fd : {ready[0], never[0], never[1]}) close(fd);
  return game;
}

}  // namespace

// Guards against a game that no quit signal ends: in a call into a display that no longer answers
// (a stopped X server, in XOpenDisplay or XSync) SIGTERM and Ctrl-C did nothing, only SIGKILL. A
// quit signal ends it a moment later, a second one at once, each with the trace it had gathered
// and the error line it kept written, and the exit status of its way out.
TEST(Process, QuitEndsAGameStuckInACallThatNeverReturns) {
  std::string lines;
  for (int i = 0; i < 100; ++i) lines += "trace line " + std::to_string(i) + "\n";
  struct Case {
    const char* name;
    std::initializer_list<int> signals;
    long grace_ms;
    const char* error_line;
    int status;
  } cases[] = {
      {"one SIGTERM, a moment later", {SIGTERM}, 300, nullptr, 0},
      {"one SIGINT, with an error line", {SIGINT}, 300, "kyr: cannot start: a test", 1},
      // A grace longer than the wait: only the second signal can end the game in time.
      {"a second SIGHUP, at once", {SIGHUP, SIGHUP}, 60 * 1000, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Stuck_game game = stuck_game_sent(c.signals, c.grace_ms, c.error_line);
    ASSERT_NE(game.status, -1) << "the game did not end";
    EXPECT_TRUE(WIFEXITED(game.status));
    EXPECT_EQ(WEXITSTATUS(game.status), c.status);
    EXPECT_TRUE(game.trace == lines) << game.trace.size() << " bytes of trace";
    EXPECT_EQ(game.errors, c.error_line ? std::string(c.error_line) + "\n" : "");
  }
}
