// Definitions of the game's global state, in the order of static initialisation. Each global is
// defined with KYR_GLOBAL, which keeps its start value for restore_play_globals, but the level's.
#include "play/main9.h"

#include <cstring>

#include "play/start_value.h"

KYR_GLOBAL(int, ROOM_MAX_SIZE, 10);
KYR_GLOBAL(int, ROOM_MIN_SIZE, 6);
KYR_GLOBAL(int, MAX_ROOMS, 30);
KYR_GLOBAL(int, MAX_ROOM_MONSTERS, 3);
KYR_GLOBAL(int, MAX_TOTAL_MONSTERS, 80);
KYR_GLOBAL(bool, FOV_LIGHT_WALLS, true);
KYR_GLOBAL(int, FOV_ALGO, 0);
KYR_GLOBAL(int, TORCH_RADIUS, 10);
KYR_GLOBAL(int, MON_RADIUS, 8);
KYR_GLOBAL(int, BAR_WIDTH, 20);

// 1. Colours.
KYR_GLOBAL(TCODColor, color_dark_wall, TCODColor(0, 0, 50));
KYR_GLOBAL(TCODColor, color_dark_ground, TCODColor(15, 15, 80));
KYR_GLOBAL(TCODColor, blood, TCODColor(255, 0, 0));
KYR_GLOBAL(TCODColor, blood1, TCODColor(200, 0, 0));
KYR_GLOBAL(TCODColor, blood2, TCODColor(160, 0, 0));
KYR_GLOBAL(TCODColor, blood3, TCODColor(120, 0, 0));
KYR_GLOBAL(TCODColor, blood4, TCODColor(100, 0, 0));
KYR_GLOBAL(TCODColor, color_light_wall, TCODColor(0, 0, 100));
KYR_GLOBAL(TCODColor, color_light_ground, TCODColor(50, 50, 150));
// libtcod's named colours are objects of another unit, perhaps not yet built when these are (a
// static libtcod): the copies of them here and for the player are written out by value.
KYR_GLOBAL(TCODColor, color_dark_groundF, TCODColor(127, 127, 127));  // TCODColor::grey
KYR_GLOBAL(TCODColor, orc, TCODColor(0, 200, 0));
KYR_GLOBAL(TCODColor, troll, TCODColor(0, 255, 0));
KYR_GLOBAL(TCODColor, monsterdead, TCODColor(0, 191, 0));  // TCODColor::darkGreen

// 2. Off-screen consoles.
KYR_GLOBAL(TCODConsole*, con, new TCODConsole(220, 140));
KYR_GLOBAL(TCODConsole*, con_mini, new TCODConsole(112, 72));
KYR_GLOBAL(TCODConsole*, con_tini, new TCODConsole(112, 72));
KYR_GLOBAL(TCODConsole*, mesg, new TCODConsole(33, 3));
KYR_GLOBAL(TCODConsole*, load, new TCODConsole(128, 91));
KYR_GLOBAL(TCODConsole*, widget_1, new TCODConsole(4, 1));
KYR_GLOBAL(TCODConsole*, panel, new TCODConsole(128, 21));
KYR_GLOBAL(TCODConsole*, r_panel, new TCODConsole(18, 70));

// 3. Field-of-view maps.
KYR_GLOBAL(TCODMap*, fov_map, new TCODMap(MAP_WIDTH, MAP_HEIGHT));
KYR_GLOBAL(TCODMap*, fov_map_mons, new TCODMap(MAP_WIDTH, MAP_HEIGHT));

// 4. Containers; the level's, map_array, has no start value to go back to.
KYR_GLOBAL(std::vector<msg_log>, msg_log_list, {});
std::vector<Tile> map_array;
KYR_GLOBAL(std::vector<Object_player*>, myvector, {});

// 5. The player's starting values.
KYR_GLOBAL(Fighter, fighter_component, Fighter(30, 2, 5, 8));
KYR_GLOBAL(Statistics, stati, Statistics(0));

// 6. The player, white on black.
KYR_GLOBAL(Object_player, player,
           Object_player(64, 45, '@', TCODColor(255, 255, 255), TCODColor(0, 0, 0), 5, fighter_component,
                         stati));

// 7. The monsters, the level's.
std::vector<Object_monster> monvector;

// 8. The behaviour object.
KYR_GLOBAL(BasicMonster, orc_ai, BasicMonster());

// 9. Rolled sets of the creation screen.
KYR_GLOBAL(std::vector<tempnumst>, tempnumbers, {});

// Flags and play state (zero-initialised but for their start values).
KYR_GLOBAL(int, bigg, VIEW_ASCII);
KYR_GLOBAL(int, bigg2, 0);
KYR_GLOBAL(int, bigg3, 0);
KYR_GLOBAL(int, stance_pos, 1);
KYR_GLOBAL(bool, revealdungeon, false);
KYR_GLOBAL(bool, debug, false);
KYR_GLOBAL(bool, fov_recompute, false);
KYR_GLOBAL(int, off_xx, 0);
KYR_GLOBAL(int, off_yy, 0);
KYR_GLOBAL(TCOD_mouse_t, mousez, {});

KYR_GLOBAL(int, game_state, 0);
KYR_GLOBAL(int, alreadydead, 0);
int killall = 0;  // the level's
int init = 0;     // the level's
KYR_GLOBAL(int, m_x, 0);
KYR_GLOBAL(int, m_y, 0);

void restore_play_globals() {
  // The player's cell is the level's.
  const int x = player.x;
  const int y = player.y;
  restore_start_values();
  player.x = x;
  player.y = y;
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
