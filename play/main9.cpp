// Definitions of the game's global state, in the order of static initialisation.
#include "play/main9.h"

#include <cstring>

int ROOM_MAX_SIZE = 10;
int ROOM_MIN_SIZE = 6;
int MAX_ROOMS = 30;
int MAX_ROOM_MONSTERS = 3;
int MAX_TOTAL_MONSTERS = 80;
bool FOV_LIGHT_WALLS = true;
int FOV_ALGO = 0;
int TORCH_RADIUS = 10;
int MON_RADIUS = 8;
int BAR_WIDTH = 20;

// 1. Colours.
TCODColor color_dark_wall(0, 0, 50);
TCODColor color_dark_ground(15, 15, 80);
TCODColor blood(255, 0, 0);
TCODColor blood1(200, 0, 0);
TCODColor blood2(160, 0, 0);
TCODColor blood3(120, 0, 0);
TCODColor blood4(100, 0, 0);
TCODColor color_light_wall(0, 0, 100);
TCODColor color_light_ground(50, 50, 150);
// libtcod's named colours are objects of another unit, perhaps not yet built when these are (a
// static libtcod): the copies of them here and for the player are written out by value.
TCODColor color_dark_groundF(127, 127, 127);  // TCODColor::grey
TCODColor orc(0, 200, 0);
TCODColor troll(0, 255, 0);
TCODColor monsterdead(0, 191, 0);  // TCODColor::darkGreen

// 2. Off-screen consoles.
TCODConsole* con = new TCODConsole(220, 140);
TCODConsole* con_mini = new TCODConsole(112, 72);
TCODConsole* con_tini = new TCODConsole(112, 72);
TCODConsole* mesg = new TCODConsole(33, 3);
TCODConsole* load = new TCODConsole(128, 91);
TCODConsole* widget_1 = new TCODConsole(4, 1);
TCODConsole* panel = new TCODConsole(128, 21);
TCODConsole* r_panel = new TCODConsole(18, 70);

// 3. Field-of-view maps.
TCODMap* fov_map = new TCODMap(MAP_WIDTH, MAP_HEIGHT);
TCODMap* fov_map_mons = new TCODMap(MAP_WIDTH, MAP_HEIGHT);

// 4. Containers.
std::vector<msg_log> msg_log_list;
std::vector<Tile> map_array;
std::vector<Object_player*> myvector;

// 5. The player's starting values.
Fighter fighter_component(30, 2, 5, 8);
Statistics stati(0);

// 6. The player, white on black.
namespace {
Object_player player_as_defined() {
  return Object_player(64, 45, '@', TCODColor(255, 255, 255), TCODColor(0, 0, 0), 5, fighter_component,
                       stati);
}
}  // namespace
Object_player player = player_as_defined();

// 7. The monsters.
std::vector<Object_monster> monvector;

// 8. The behaviour object.
BasicMonster orc_ai;

// 9. Rolled sets of the creation screen.
std::vector<tempnumst> tempnumbers;

// Flags and play state (zero-initialised but for their start values).
int bigg = VIEW_ASCII;
int bigg2 = 0;
int bigg3 = 0;
int stance_pos = 1;
bool revealdungeon = false;
bool debug = false;
bool fov_recompute = false;
int off_xx = 0;
int off_yy = 0;
TCOD_mouse_t mousez = {};

int game_state = 0;
int alreadydead = 0;
int killall = 0;
int init = 0;
int m_x = 0;
int m_y = 0;

// Every global that play changes, but the level's, has its line here, in the order of the definitions above.
void restore_play_globals() {
  blood = TCODColor(255, 0, 0);
  msg_log_list.clear();
  myvector.clear();
  // The player's cell is the level's.
  const int x = player.x;
  const int y = player.y;
  player = player_as_defined();
  player.x = x;
  player.y = y;
  tempnumbers.clear();

  bigg = VIEW_ASCII;
  bigg2 = 0;
  bigg3 = 0;
  stance_pos = 1;
  revealdungeon = false;
  debug = false;
  fov_recompute = false;
  off_xx = 0;
  off_yy = 0;
  mousez = {};

  game_state = 0;
  alreadydead = 0;
  m_x = 0;
  m_y = 0;
}

void set_start_of_play() {
  restore_play_globals();
  myvector.assign(1, &player);
  player.bg_color = color_dark_ground;
  std::strcpy(player.name, "Playername");
  fov_recompute = true;
  game_state = playing;
  player.move_points = PLAYER_MOVE_POINTS;
  player.spd = 6;
}
