// The main loop and normal mode.
#include "play/main_loop.h"

#include <algorithm>

#include "display/mouse_look.h"
#include "display/renderer.h"
#include "platform/mouse_presses.h"
#include "platform/platform.h"
#include "play/bump.h"
#include "play/combat.h"
#include "play/commands.h"
#include "play/main9.h"
#include "world/monster_kinds.h"

namespace {

// The combat test: a living monster stands in the player's field of view.
bool monster_in_view() {
  for (const Object_monster& m : monvector) {
    if (m.alive && fov_map->isInFov(m.x, m.y)) return true;
  }
  return false;
}

// A new wander point within 10 cells, kept on the map or one past its last column and row.
void draw_wander_point(Object_monster& m) {
  TCODRandom* rng = TCODRandom::getInstance();
  int tx = rng->getInt(m.x - 10, m.x + 10);
  int ty = rng->getInt(m.y - 10, m.y + 10);
  m.target_x = std::clamp(tx, 0, MAP_WIDTH);
  m.target_y = std::clamp(ty, 0, MAP_HEIGHT);
}

// Whether a calm monster (remains included) stands in the box that holds all of m's view: without
// one, m's view and its alarm change nothing.
bool calm_monster_in_reach(const Object_monster& m) {
  for (const Object_monster& n : monvector) {
    if (n.alerted == 0 && in_view_box(n.x, n.y, m.x, m.y, MON_RADIUS)) return true;
  }
  return false;
}

// An acting monster passes its target on to the calm monsters in its own field of view. The target
// comes by value: the loop writes monsters, the acting one perhaps among them.
void sound_alarm(int target_x, int target_y) {
  for (Object_monster& n : monvector) {
    if (fov_map_mons->isInFov(n.x, n.y) && n.alerted == 0) {
      n.target_x = target_x;
      n.target_y = target_y;
      n.alerted = 1;
    }
  }
}

void monster_act(Object_monster& m, bool seen) {
  // The view is taken here and read by the alarm at the end of the turn; until then nobody else moves
  // and no alert but m's own changes, so the calm monsters in reach now are all the alarm could reach.
  const bool alarm = calm_monster_in_reach(m);
  if (alarm) {
    fov_map_mons->computeFov(m.x, m.y, MON_RADIUS, FOV_LIGHT_WALLS,
                             static_cast<TCOD_fov_algorithm_t>(FOV_ALGO));
  }
  if ((m.target_x == m.x && m.target_y == m.y) || m.stuck) draw_wander_point(m);
  m.alert_timer -= 1;
  if (seen) {
    m.target_x = player.x;
    m.target_y = player.y;
    m.alerted = 1;
    m.recovering = false;
    m.alert_timer = 400;
    m.stuck = false;
  }
  if (m.ai->take_turn(m, player, m.target_x, m.target_y, seen)) render_all();
  if (alarm) sound_alarm(m.target_x, m.target_y);
}

// A hunt that has run out of time turns into recovery, which ends at 400.
void calm_down(Object_monster& m) {
  if (m.alert_timer <= 0) m.recovering = true;
  if (m.recovering) {
    m.alert_timer += 2;
    if (m.alert_timer > 399) {
      m.recovering = false;
      m.alerted = 0;
    }
  }
}

}  // namespace

void draw_status_lines() {
  TCODConsole* root = TCODConsole::root;
  root->setAlignment(TCOD_LEFT);
  root->setDefaultForeground(TCODColor::white);
  root->print(1, 72, "Use arrows to move");
  root->print(1, 88, "Press 'q' to quit");

  root->setAlignment(TCOD_RIGHT);
  TCODConsole::setColorControl(TCOD_COLCTRL_1, player.fighter.hp <= 6 ? TCODColor::red : TCODColor::white,
                               TCODColor::black);
  root->setBackgroundFlag(TCOD_BKGND_SET);
  root->print(126, 72, "HP: %c%d%c/%d", TCOD_COLCTRL_1, player.fighter.hp, TCOD_COLCTRL_STOP,
              player.fighter.max_hp);
  TCODConsole::setColorControl(TCOD_COLCTRL_1, player.move_points <= 3 ? TCODColor::red : TCODColor::white,
                               TCODColor::black);
  root->print(126, 73, "Movement Points: %c%d%c", TCOD_COLCTRL_1, player.move_points, TCOD_COLCTRL_STOP);
  root->print(126, 75, "Press 'p' to punch walls");
  root->print(126, 76, "Press 'r' to regenerate layout/revive player");
  root->print(126, 78, "Press 'd' for DEBUG");
  TCODConsole::setColorControl(TCOD_COLCTRL_1, TCODColor::yellow, TCODColor::black);
  if (debug) root->print(126, 79, "%cMonster count%c: %d", TCOD_COLCTRL_1, TCOD_COLCTRL_STOP, killall);
  root->print(127, 0, "Mode-N");

  root->setAlignment(TCOD_CENTER);
  root->setBackgroundFlag(TCOD_BKGND_SET);
  TCODConsole::setColorControl(TCOD_COLCTRL_1, TCODColor::red, TCODColor::black);
  TCODConsole::setColorControl(TCOD_COLCTRL_2, troll, color_light_ground);
  TCODConsole::setColorControl(TCOD_COLCTRL_3, orc, color_light_ground);
  if (killall >= 1) {
    root->print(64, 90, "%cKILL%c all the '%c(T)rolls%c' and '%c(o)rcs%c'", TCOD_COLCTRL_1, TCOD_COLCTRL_STOP,
                TCOD_COLCTRL_2, TCOD_COLCTRL_STOP, TCOD_COLCTRL_3, TCOD_COLCTRL_STOP);
  } else {
    root->print(64, 90, "%cALL KILLED!%c", TCOD_COLCTRL_1, TCOD_COLCTRL_STOP);
  }
}

void monster_phase() {
  // By index: the list is not resized here, and an alarm may reach monsters later in it.
  for (size_t i = 0; i < monvector.size(); ++i) {
    Object_monster& m = monvector[i];
    if (!m.alive) continue;
    bool seen = fov_map->isInFov(m.x, m.y);
    if (seen || (m.alerted == 1 && !m.recovering)) monster_act(m, seen);
    calm_down(m);
  }
}

void regenerate_move_points() {
  for (Object_monster& m : monvector) {
    // Only a monster of one of the two kinds' colours regains points.
    bool of_a_kind = m.color == orc || m.color == troll;
    if (m.alive && of_a_kind && m.move_points < full_move_points(m)) m.move_points += 1;
  }
  if (player.move_points <= PLAYER_MOVE_POINTS - 1) player.move_points += 1;
}

namespace {

bool run_pass(bool show_frame) {
  for (;;) {
    if (alreadydead == 0) {
      clear_map_surface();
      TCODConsole::root->clear();
    }
    fov_recompute = true;
    render_all();
    draw_status_lines();
    I_am_moused2();
    if (show_frame) flush_console();
    for (Object_player* p : myvector) p->clear();

    if (monster_in_view()) {
      Combat_outcome outcome = combat_loop();
      if (outcome == Combat_outcome::restart_pass) continue;
      if (outcome == Combat_outcome::end_program) return false;
    }

    player.move(0, 0);
    for (Object_monster& m : monvector) {
      if (m.alive) m.in_combat = false;
    }
    TCODConsole::root->setAlignment(TCOD_RIGHT);
    TCODConsole::root->print(127, 0, "Mode-N");

    int result = handle_keys(player);
    if (result == quit) return false;
    if (game_state == playing && result != no_turn) {
      monster_phase();
      if (player.fighter.hp > 0) {
        player.move(m_x, m_y);
        fov_recompute = true;
      } else {
        player_death();
        alreadydead = 1;
      }
    }
    regenerate_move_points();
    return true;
  }
}

}  // namespace

bool main_loop_pass() { return run_pass(true); }

bool main_loop_pass_without_flush() { return run_pass(false); }

void run_main_loop() {
  note_left_presses();
  while (!quit_requested()) {
    if (!main_loop_pass()) return;
  }
}
