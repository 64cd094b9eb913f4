// The test harness: the reset of the globals, the seeded generator, standard-output capture,
// console read-back and injected key and mouse events.
#include "tests/support/test_support.h"

#include <SDL.h>

#include <cstring>
#include <iostream>

#include "display/font_sheet.h"
#include "display/glyphs.h"
#include "display/renderer.h"
#include "platform/mouse_presses.h"
#include "platform/platform.h"
#include "play/main9.h"
#include "world/level_generator.h"

Object_player* player_at_static_init = nullptr;

std::string game_folder() {
  const std::string font = KYR_FONT_PATH;
  return font.substr(0, font.rfind('/'));
}

void seed_generator(uint32_t seed) {
  TCODRandom seeded(seed);
  TCODRandom::getInstance()->restore(&seeded);
}

namespace {

void reset_console(TCODConsole* c) {
  c->setDefaultForeground(TCODColor::white);
  c->setDefaultBackground(TCODColor::black);
  c->setAlignment(TCOD_LEFT);
  c->setBackgroundFlag(TCOD_BKGND_NONE);
  if (c == con) {
    clear_con();  // as the game clears it, so that the renderer's memory of con follows
  } else {
    c->clear();
  }
}

}  // namespace

void reset_globals() {
  // A level of walls only, none generated before it, the player on the cell it is defined on.
  map_array.assign(MAP_WIDTH * MAP_HEIGHT, Tile(1, 1));
  monvector.clear();
  killall = 0;
  init = 0;
  player.x = player_at_static_init->x;
  player.y = player_at_static_init->y;
  set_start_of_play();

  for (TCODConsole* c : {con, con_mini, con_tini, mesg, load, widget_1, panel, r_panel}) reset_console(c);
  if (TCODConsole::root) reset_console(TCODConsole::root);
  for (int i = 1; i <= 5; ++i) {
    TCODConsole::setColorControl(static_cast<TCOD_colctrl_t>(i), TCODColor::white, TCODColor::black);
  }

  wait_idle_hook = nullptr;
  key_held_hook = nullptr;
  mouse_hook = nullptr;
  sleep_hook = [](int) {};
  drain_events();
  note_left_presses();
  refill_fov();
}

void carve(int x1, int y1, int x2, int y2) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) map_array[tile_index(x, y)] = Tile(0, 0);
}

void refill_fov() {
  fill_fov_map(fov_map);
  fill_fov_map(fov_map_mons);
}

void compute_player_view() {
  fov_map->computeFov(player.x, player.y, TORCH_RADIUS, FOV_LIGHT_WALLS,
                      static_cast<TCOD_fov_algorithm_t>(FOV_ALGO));
}

void place_player_in_room(int x1, int y1, int x2, int y2, int px, int py) {
  carve(x1, y1, x2, y2);
  refill_fov();
  player.x = px;
  player.y = py;
  compute_player_view();
}

int add_monster(int x, int y, bool troll_kind) {
  monvector.push_back(spawn_monster(x, y, troll_kind));
  return static_cast<int>(monvector.size()) - 1;
}

Stdout_capture::Stdout_capture() : old_(std::cout.rdbuf(buffer_.rdbuf())) {}
Stdout_capture::~Stdout_capture() { std::cout.rdbuf(old_); }
std::string Stdout_capture::text() const { return buffer_.str(); }
std::vector<std::string> Stdout_capture::lines() const {
  std::vector<std::string> out;
  std::istringstream in(buffer_.str());
  std::string line;
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

std::string row_text(TCODConsole* console, int x, int y, int width) {
  std::string s;
  for (int i = 0; i < width; ++i) {
    int c = console->getChar(x + i, y);
    s += (c >= 0 && c < 256) ? static_cast<char>(c) : '?';
  }
  return s;
}

std::vector<int> row_codes(TCODConsole* console, int x, int y, int width) {
  std::vector<int> v;
  for (int i = 0; i < width; ++i) v.push_back(console->getChar(x + i, y));
  return v;
}

TCODColor fg_at(TCODConsole* console, int x, int y) { return console->getCharForeground(x, y); }
TCODColor bg_at(TCODConsole* console, int x, int y) { return console->getCharBackground(x, y); }

namespace {

SDL_Keycode sdl_key_of(TCOD_keycode_t vk) {
  switch (vk) {
    case TCODK_UP:
      return SDLK_UP;
    case TCODK_DOWN:
      return SDLK_DOWN;
    case TCODK_LEFT:
      return SDLK_LEFT;
    case TCODK_RIGHT:
      return SDLK_RIGHT;
    case TCODK_ENTER:
      return SDLK_RETURN;
    case TCODK_SPACE:
      return SDLK_SPACE;
    case TCODK_ESCAPE:
      return SDLK_ESCAPE;
    default:
      return SDLK_UNKNOWN;
  }
}

// SDL ends each poll cycle with a marker event; libtcod stops at the first key event and can
// leave the marker queued, and the next poll would stop at it before reaching a key pushed
// behind it. Dropping the marker first makes the next poll see the pushed key.
void push_sdl_event(SDL_Event& ev) {
  SDL_FlushEvent(SDL_POLLSENTINEL);
  SDL_PushEvent(&ev);
}

void push_sdl_key(SDL_Keycode sym, bool repeat) {
  SDL_Event ev{};
  ev.type = SDL_KEYDOWN;
  ev.key.state = SDL_PRESSED;
  ev.key.repeat = repeat ? 1 : 0;
  ev.key.keysym.sym = sym;
  ev.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
  push_sdl_event(ev);
}

}  // namespace

void push_key(TCOD_keycode_t vk, bool repeat) {
  push_sdl_key(sdl_key_of(vk), repeat);
  if (vk == TCODK_SPACE) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, " ");
    push_sdl_event(text);
  }
}

void push_letter(char c, bool with_text, bool repeat) {
  push_sdl_key(static_cast<SDL_Keycode>(c), repeat);
  if (with_text) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.text[0] = c;
    text.text.text[1] = '\0';
    push_sdl_event(text);
  }
}

namespace {

// The window pixel at the middle of root cell (cx, cy), with the test font's 8 x 8 cells.
int cell_middle(int c) { return c * 8 + 4; }

}  // namespace

void push_mouse_motion(int cx, int cy) {
  SDL_Event ev{};
  ev.type = SDL_MOUSEMOTION;
  ev.motion.windowID = SDL_GetWindowID(TCOD_sys_get_sdl_window());
  ev.motion.x = cell_middle(cx);
  ev.motion.y = cell_middle(cy);
  push_sdl_event(ev);
}

void push_mouse_button(int cx, int cy, bool down, int button) {
  SDL_Event ev{};
  ev.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  ev.button.windowID = SDL_GetWindowID(TCOD_sys_get_sdl_window());
  ev.button.button = static_cast<Uint8>(button);
  ev.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  ev.button.clicks = 1;
  ev.button.x = cell_middle(cx);
  ev.button.y = cell_middle(cy);
  push_sdl_event(ev);
}

void push_quit() {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

void drain_events() {
  if (!TCODConsole::root) return;
  TCOD_key_t key;
  TCOD_mouse_t mouse;
  while (TCODSystem::checkForEvent(TCOD_EVENT_ANY, &key, &mouse) != TCOD_EVENT_NONE) {
  }
  // libtcod can report no event while SDL still holds one: empty SDL's queue as well.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void set_mouse(int cx, int cy, bool lbutton) {
  mouse_hook = [cx, cy, lbutton]() {
    TCOD_mouse_t m{};
    m.cx = cx;
    m.cy = cy;
    m.x = cx * 8;
    m.y = cy * 8;
    m.lbutton = lbutton;
    return m;
  };
}

Pause_recorder::Pause_recorder() : before_(sleep_hook) {
  sleep_hook = [this](int ms) { asked_.push_back(ms); };
}
Pause_recorder::~Pause_recorder() { sleep_hook = before_; }

Real_pauses::Real_pauses() : before_(sleep_hook) { sleep_hook = nullptr; }
Real_pauses::~Real_pauses() { sleep_hook = before_; }

void Game_fixture::SetUp() { reset_globals(); }
void Game_fixture::TearDown() {
  EXPECT_TRUE(map_surface_as_remembered())
      << "a writer of con's cells around the ASCII view's map area did not mark them written";
  reset_globals();
}

std::ostream& operator<<(std::ostream& os, const TCODColor& c) {
  return os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}

std::string case_name(const std::string& description) {
  std::string name;
  bool gap = false;
  for (char c : description) {
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      if (gap && !name.empty()) name += '_';
      name += c;
      gap = false;
    } else {
      gap = true;
    }
  }
  return name;
}

namespace {
// Opens the root console once, headless, with the game's font and glyph bindings.
class Headless_root : public ::testing::Environment {
 public:
  void SetUp() override {
    use_font_sheet(KYR_FONT_PATH);
    TCODSystem::setFps(0);
    open_root_console(win_x, win_y, "Kyr");
    install_glyphs();
    set_start_of_play();
  }
};
}  // namespace

int main(int argc, char** argv) {
  player_at_static_init = new Object_player(player);
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new Headless_root);
  return RUN_ALL_TESTS();
}
