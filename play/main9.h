// The game's global state: every lasting object, declared once here and defined in
// main9.cpp in the order of static initialisation.
#pragma once

#include <libtcod.hpp>
#include <vector>

#include "chargen/statistics.h"
#include "display/message_log.h"
#include "world/actors.h"
#include "world/monster_ai.h"
#include "world/tile_map.h"

// Tuning values: initialised once, never changed.
extern int ROOM_MAX_SIZE;       // largest room width and height
extern int ROOM_MIN_SIZE;       // smallest room width and height
extern int MAX_ROOMS;           // room attempts per level
extern int MAX_ROOM_MONSTERS;   // most monsters placed in one room
extern int MAX_TOTAL_MONSTERS;  // no spawns in a room once the level holds this many
extern bool FOV_LIGHT_WALLS;    // light-walls flag of every field-of-view computation
extern int FOV_ALGO;            // field-of-view algorithm (libtcod's basic one)
extern int TORCH_RADIUS;        // radius of the player's field of view
extern int MON_RADIUS;          // radius of an acting monster's field of view
extern int BAR_WIDTH;           // width of the combat panel's two bars

// Window, frame rate and the states of play. The dispatchers' results live in play/commands.h,
// the menu keys in chargen/title_menu.h.
constexpr int win_x = 128;
constexpr int win_y = 91;
constexpr int LIMIT_FPS = 20;
constexpr int playing = 1;  // game_state while the player lives
constexpr int dead = 99;    // game_state once the player has died

// Movement points and dice.
constexpr int PLAYER_MOVE_POINTS = 8;
constexpr int ORC_MOVE_POINTS = 6;
constexpr int TROLL_MOVE_POINTS = 10;
constexpr int STEP_COST = 1;
constexpr int INITIATIVE_DIE = 10;

// Views.
constexpr int VIEW_ASCII = 0;
constexpr int VIEW_TILES = 1;

// Colours.
extern TCODColor color_dark_wall;     // remembered wall
extern TCODColor color_dark_ground;   // remembered floor background
extern TCODColor blood;               // the renderer's working tint
extern TCODColor blood1;              // blood above 3
extern TCODColor blood2;              // blood 3
extern TCODColor blood3;              // blood 2
extern TCODColor blood4;              // blood 1
extern TCODColor color_light_wall;    // wall in view
extern TCODColor color_light_ground;  // floor in view
extern TCODColor color_dark_groundF;  // remembered floor foreground
extern TCODColor orc;                 // orc colour: a monster is an orc exactly when it has it
extern TCODColor troll;               // troll colour
extern TCODColor monsterdead;         // remains

// Off-screen consoles, never deleted.
extern TCODConsole* con;       // 220 x 140 map surface
extern TCODConsole* con_mini;  // 112 x 72 minimap overlay
extern TCODConsole* con_tini;  // 112 x 72 tiny-map overlay
extern TCODConsole* mesg;      // 33 x 3 message box
extern TCODConsole* load;      // 128 x 91 level-generation screen
extern TCODConsole* widget_1;  // 4 x 1 view-mode widget
extern TCODConsole* panel;     // 128 x 21 combat panel, shown at root (0, 72)
extern TCODConsole* r_panel;   // 18 x 70 initiative list, shown at root (110, 0)

// Field-of-view maps, 110 x 70, never deleted.
extern TCODMap* fov_map;       // the player's
extern TCODMap* fov_map_mons;  // the acting monster's

// Containers and objects.
extern std::vector<msg_log> msg_log_list;      // the message log, oldest first
extern std::vector<Tile> map_array;            // the level, row-major
extern std::vector<Object_player*> myvector;   // the player objects (only &player), not owned
extern Fighter fighter_component;              // the player's starting combat values
extern Statistics stati;                       // the player's starting statistics
extern Object_player player;                   // the one player
extern std::vector<Object_monster> monvector;  // the monsters, remains included
extern BasicMonster orc_ai;                    // the one behaviour object
extern std::vector<tempnumst> tempnumbers;     // rolled sets not yet bound

// View and mode flags.
extern int bigg;            // VIEW_ASCII or VIEW_TILES
extern int bigg2;           // 1 while the minimap overlay shows
extern int bigg3;           // 1 while the tiny-map overlay shows
extern int stance_pos;      // highlighted widget entry (1 or 2)
extern bool revealdungeon;  // draw every tile out of view as remembered
extern bool debug;          // monsters drawn out of view, monster count shown
extern bool fov_recompute;  // recompute the view and redraw the map at the next render
extern int off_xx;          // origin of the tile-view window in con
extern int off_yy;
extern TCOD_mouse_t mousez;  // the last mouse state

// Play state.
extern int game_state;   // playing or dead
extern int alreadydead;  // 1 from the player's death until a revive
extern int killall;      // monsters left alive on the level
extern int init;         // levels generated so far
extern int m_x;          // the player's pending step
extern int m_y;

// Puts every global back to the start value its definition in main9.cpp gives it, all but the level
// (map_array, monvector, killall, init and the player's cell), which is the level generator's. A
// global defined there with KYR_GLOBAL is put back by its definition alone.
void restore_play_globals();

// The values play starts with, set once by start-up after the first level: restore_play_globals,
// then myvector holds the player alone; the player's background, name, movement points and speed;
// fov_recompute; game_state playing. The test fixture and the benchmarks start from them too.
void set_start_of_play();
