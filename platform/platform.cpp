// The platform layer over libtcod's event calls, SDL's event queue and the system sleep.
#include "platform/platform.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>
#include <thread>
#include <vector>

#include "platform/display_check.h"
#include "platform/trace.h"

std::function<void()> wait_idle_hook;
std::function<bool(TCOD_keycode_t)> key_held_hook;
std::function<TCOD_mouse_t()> mouse_hook;
std::function<void(int)> sleep_hook;
long quit_grace_ms = 500;

namespace {

// The signal of the quit timer: a real-time one that nothing else uses.
int quit_timer_signal() { return SIGRTMIN + 3; }

// A pause is cut into slices this long, with a look for a close or quit between them.
constexpr int PAUSE_SLICE_MS = 10;

bool is_close(const SDL_Event& e) {
  return e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE;
}

bool close_event_queued() {
  if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0) return true;
  SDL_Event events[32];
  int n = SDL_PeepEvents(events, 32, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
  return std::any_of(events, events + std::max(n, 0), is_close);
}

// Set when SDL reports the window exposed, resized or restored: its picture may be lost.
bool repaint_due = false;

int SDLCALL note_repaint(void*, SDL_Event* e) {
  if (e->type != SDL_WINDOWEVENT) return 0;
  switch (e->window.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
      repaint_due = true;
      break;
    default:
      break;
  }
  return 0;
}

// The watch sees every event as it enters SDL's queue, whoever takes it off later.
void watch_for_repaints() {
  static bool watching = false;
  if (watching) return;
  SDL_AddEventWatch(note_repaint, nullptr);
  watching = true;
}

// Set while a prompt waits for a press made after it appeared; drop_repeats_at_a_prompt then
// keeps the auto-repeats of a key held from before (and a letter's text event with them) out
// of SDL's queue as they arrive.
bool fresh_presses_only = false;
bool drop_next_text = false;

int SDLCALL drop_repeats_at_a_prompt(void*, SDL_Event* e) {
  if (!fresh_presses_only) return 1;
  if (e->type == SDL_KEYDOWN) {
    drop_next_text = e->key.repeat != 0;
    return drop_next_text ? 0 : 1;
  }
  if (e->type == SDL_TEXTINPUT && drop_next_text) {
    drop_next_text = false;
    return 0;
  }
  return 1;
}

// For the length of one prompt's wait.
struct Fresh_presses_only {
  Fresh_presses_only() {
    fresh_presses_only = true;
    drop_next_text = false;
  }
  ~Fresh_presses_only() { fresh_presses_only = false; }
  Fresh_presses_only(const Fresh_presses_only&) = delete;
  Fresh_presses_only& operator=(const Fresh_presses_only&) = delete;
};

// Drops every auto-repeated key press that has an earlier press still waiting ahead of it in
// SDL's queue, every auto-repeat of the key held_key (0: none), and the text event that follows
// a dropped letter. The queue is rebuilt only when there is something to drop; every other
// event keeps its place.
void drop_queued_repeats(SDL_Keycode held_key) {
  SDL_PumpEvents();
  const int keys = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYDOWN);
  if (keys < (held_key != 0 ? 1 : 2)) return;
  std::vector<SDL_Event> events(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT));
  const int n = SDL_PeepEvents(events.data(), static_cast<int>(events.size()), SDL_PEEKEVENT, SDL_FIRSTEVENT,
                               SDL_LASTEVENT);
  events.resize(std::max(n, 0));
  std::vector<SDL_Event> kept;
  bool press_waiting = false;
  bool drop_text = false;
  for (const SDL_Event& e : events) {
    if (e.type == SDL_KEYDOWN) {
      drop_text = e.key.repeat && (press_waiting || (held_key != 0 && e.key.keysym.sym == held_key));
      press_waiting = true;
      if (drop_text) continue;
    } else if (e.type == SDL_TEXTINPUT && drop_text) {
      drop_text = false;
      continue;
    }
    kept.push_back(e);
  }
  if (kept.size() == events.size()) return;
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  SDL_PeepEvents(kept.data(), static_cast<int>(kept.size()), SDL_ADDEVENT, 0, 0);
}

// Set while this layer holds a start of SDL's video of its own (start_video), which the window
// then opens on: the driver that answered is not stopped and started again in between.
bool video_held = false;

// Set by the handler of SIGTERM, SIGINT and SIGHUP, which also writes a byte into the pipe, so
// that a wait in poll() on its read end ends whichever thread the signal reached.
volatile std::sig_atomic_t quit_signal = 0;
int quit_pipe[2] = {-1, -1};

// The game ends by itself within moments of a quit signal, wherever it is, but a call into a
// display that no longer answers (a stopped X server) never returns. A timer armed at the first
// quit signal ends the process quit_grace_ms later, at once at a second signal, with what its
// readers take without waiting. It signals the thread that guarded the process, the one that runs
// the game, so that its handler finds the trace as that thread left it.
// While the trace is being written at that instant, the timer looks again this much later.
constexpr long TRACE_BUSY_RETRY_NS = 10L * 1000 * 1000;
timer_t quit_timer{};
pid_t quit_timer_owner = 0;  // the process that made it: a child of a fork has none

void arm_quit_timer(long ns) {
  if (quit_timer_owner != getpid()) return;
  itimerspec due{};
  due.it_value.tv_sec = ns / 1000000000L;
  due.it_value.tv_nsec = ns % 1000000000L;
  timer_settime(quit_timer, 0, &due, nullptr);
}

extern "C" void note_quit_signal(int) {
  const int saved = errno;
  const bool first = quit_signal == 0;
  quit_signal = 1;
  if (quit_pipe[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] ssize_t ignored = write(quit_pipe[1], &byte, 1);
  }
  arm_quit_timer(first ? quit_grace_ms * 1000L * 1000 : 1);
  errno = saved;
}

extern "C" void end_at_once(int) {
  if (trace_busy()) return arm_quit_timer(TRACE_BUSY_RETRY_NS);
  write_what_the_readers_take_now();
  _exit(way_out_status());
}

// The poll of poll_event; the auto-repeats of held_key (0: none) are dropped as well.
TCOD_event_t poll_press(TCOD_key_t* key, TCOD_mouse_t* mouse, SDL_Keycode held_key) {
  drop_queued_repeats(held_key);
  for (;;) {
    // libtcod stops at the first key event and leaves SDL's end-of-poll marker queued: the next
    // call would end there, before the events behind it, and a held key act every other frame.
    SDL_FlushEvent(SDL_POLLSENTINEL);
    const int ev = TCODSystem::checkForEvent(TCOD_EVENT_ANY, key, mouse);
    // A release, or the TEXT press with no character that libtcod sends after a letter's press:
    // the next event is looked at in the same poll.
    const bool release = ev & TCOD_EVENT_KEY_RELEASE;
    const bool text = (ev & TCOD_EVENT_KEY_PRESS) && key->vk == TCODK_TEXT;
    if (release || text) continue;
    if (!(ev & TCOD_EVENT_KEY_PRESS)) *key = TCOD_key_t{};
    return static_cast<TCOD_event_t>(ev);
  }
}

// Writes out the trace; throws Quit_request when a quit is requested while it waits for a slow reader.
void write_trace_or_end() {
  if (!write_trace()) throw Quit_request{};
}

TCOD_key_t wait_keypress(bool flush, SDL_Keycode held_key) {
  TCOD_key_t key{};
  TCOD_mouse_t mouse{};
  write_trace_or_end();
  watch_for_repaints();
  if (flush) {
    while (TCODSystem::checkForEvent(TCOD_EVENT_ANY, &key, &mouse) != TCOD_EVENT_NONE) {
    }
    // Key presses libtcod has not taken from SDL yet are dropped too; a close request stays.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
  }
  // The caller has just shown the frame this wait is for.
  repaint_due = false;
  // libtcod's own wait ignores a closed window; this one ends the program instead.
  for (;;) {
    end_if_quit_requested();
    if (wait_idle_hook) wait_idle_hook();
    key = TCOD_key_t{};
    if (poll_press(&key, &mouse, held_key) & TCOD_EVENT_KEY_PRESS) return key;
    end_if_quit_requested();
    if (repaint_due) {
      repaint_due = false;
      flush_console();
    }
    write_trace_or_end();
    sleep_ms(10);
  }
}

}  // namespace

void guard_process() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int null_fd = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (null_fd >= 0 && null_fd != fd) {
      dup2(null_fd, fd);
      close(null_fd);
    }
  }
  if (quit_pipe[0] < 0 && pipe2(quit_pipe, O_CLOEXEC | O_NONBLOCK) != 0) quit_pipe[0] = quit_pipe[1] = -1;
  if (quit_timer_owner != getpid()) {
    struct sigaction ending {};
    ending.sa_handler = end_at_once;
    sigemptyset(&ending.sa_mask);
    ending.sa_flags = SA_RESTART;
    sigevent event{};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = quit_timer_signal();
    event._sigev_un._tid = gettid();
    if (sigaction(quit_timer_signal(), &ending, nullptr) == 0 &&
        timer_create(CLOCK_MONOTONIC, &event, &quit_timer) == 0)
      quit_timer_owner = getpid();
  }
  struct sigaction action {};
  action.sa_handler = note_quit_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigset_t caught;
  sigemptyset(&caught);
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    struct sigaction old {};
    // A signal the parent chose to ignore (nohup, a background job's SIGINT) stays ignored, as
    // SDL leaves it too.
    if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    sigaction(sig, &action, nullptr);
    sigaddset(&caught, sig);
  }
  // A launcher may have blocked them; caught but blocked, they would never arrive.
  sigprocmask(SIG_UNBLOCK, &caught, nullptr);
}

bool quit_signal_received() { return quit_signal != 0; }

int quit_signal_fd() { return quit_pipe[0]; }

void close_root_console() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) TCOD_quit();
  if (video_held) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  video_held = false;
  release_display_hold();
}

bool start_video(const std::string& driver) {
  if (video_held) return true;
  // Without a GPU (Xvfb, most CI machines) that emulation runs on Mesa's software rasteriser and costs
  // several times what the game's own frames cost; the pixels are the same without it. At default
  // priority, so that a user's environment variable still wins.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  // The display that answered the look before SDL started, and no other: a driver that fails on
  // it then fails, where SDL would go on to others (and to one that shows nothing).
  if (!driver.empty()) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver.c_str(), SDL_HINT_DEFAULT);
  // Installed before SDL starts: setting a filter empties SDL's queue.
  SDL_SetEventFilter(drop_repeats_at_a_prompt, nullptr);
  video_held = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  return video_held;
}

void open_root_console(int width, int height, const char* title) {
  start_video();
  TCODConsole::initRoot(width, height, title, false, TCOD_RENDERER_SDL);
}

bool quit_requested() {
  if (quit_signal_received() || TCODConsole::isWindowClosed()) return true;
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  // Pumping brings the window's close and a SIGTERM (which SDL turns into a quit) into the queue.
  SDL_PumpEvents();
  return close_event_queued();
}

void end_if_quit_requested() {
  if (quit_requested()) throw Quit_request{};
}

void sleep_ms(int ms) {
  if (sleep_hook) {
    end_if_quit_requested();
    return sleep_hook(ms);
  }
  using Clock = std::chrono::steady_clock;
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    end_if_quit_requested();
    const Clock::time_point now = Clock::now();
    if (now >= end) return;
    std::this_thread::sleep_for(
        std::min<Clock::duration>(end - now, std::chrono::milliseconds(PAUSE_SLICE_MS)));
  }
}

void flush_console() {
  write_trace_or_end();
  TCODConsole::flush();
}

TCOD_event_t poll_event(TCOD_key_t* key, TCOD_mouse_t* mouse) { return poll_press(key, mouse, 0); }

TCOD_key_t wait_for_keypress(bool flush) {
  if (!flush) return wait_keypress(false, 0);
  // Set before the flush, so that the repeats SDL takes from the system during it are kept out.
  Fresh_presses_only fresh;
  return wait_keypress(true, 0);
}

TCOD_key_t wait_for_keypress_after(char letter) {
  return wait_keypress(false, static_cast<SDL_Keycode>(letter));
}

bool is_key_pressed(TCOD_keycode_t key) {
  if (key_held_hook) return key_held_hook(key);
  return TCODConsole::isKeyPressed(key);
}

TCOD_mouse_t mouse_status() {
  if (mouse_hook) return mouse_hook();
  return TCODMouse::getStatus();
}
