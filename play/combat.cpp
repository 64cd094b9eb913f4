// Combat turns: the two prompts, the initiative rolls and queue, the initiative list with its
// legend, the player's slot through the combat-mode dispatcher and the monsters' slots.
#include "play/combat.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "display/glyphs.h"
#include "display/message_log.h"
#include "display/mouse_look.h"
#include "display/renderer.h"
#include "platform/platform.h"
#include "play/bump.h"
#include "play/commands.h"
#include "play/main9.h"
#include "world/monster_kinds.h"

bool compare(Monster a, Monster b) {
  if (*a.initiative_ptr != *b.initiative_ptr) return *a.initiative_ptr > *b.initiative_ptr;
  return *a.spd_ptr > *b.spd_ptr;
}

namespace {

constexpr char C1 = TCOD_COLCTRL_1;
constexpr char C2 = TCOD_COLCTRL_2;
constexpr char C3 = TCOD_COLCTRL_3;
constexpr char C4 = TCOD_COLCTRL_4;
constexpr char STOP = TCOD_COLCTRL_STOP;

bool in_view(const Object_monster& m) { return fov_map->isInFov(m.x, m.y); }

// A monster in view joins the fight: it hunts the player and stays alerted.
void engage(Object_monster& m) {
  m.in_combat = true;
  m.target_x = player.x;
  m.target_y = player.y;
  m.alerted = 1;
  m.alert_timer = 400;
  m.recovering = false;
  m.stuck = false;
}

// Rolls speed plus one die into initiative and initiative_total, and logs the roll.
void roll_initiative(const char* name, int spd, int& initiative, int& initiative_total) {
  int roll = TCODRandom::getInstance()->getInt(1, INITIATIVE_DIE);
  initiative = spd + roll;
  initiative_total = initiative;
  msg_log record;
  record.format("%s initiative: %c1d10%c(%d) + SPD(%d) Total: %d.", name, C1, STOP, roll, spd,
                initiative_total);
  record.color1 = TCODColor::yellow;
  msg_log_list.push_back(record);
}

// The monster holding queue position pos, or null.
Object_monster* monster_at_position(int pos) {
  for (Object_monster& m : monvector)
    if (m.initiative == pos) return &m;
  return nullptr;
}

void first_prompt() {
  TCODConsole* root = TCODConsole::root;
  clear_con();
  root->clear();
  root->setAlignment(TCOD_CENTER);
  TCODConsole::setColorControl(TCOD_COLCTRL_1, TCODColor::black, TCODColor::white);
  root->print(64, 86, "%cNEW COMBAT TURN, Press any key%c", C1, STOP);
  fov_recompute = true;
  render_all();
  flush_console();
  wait_for_keypress(true);
}

// The legend under the list: eight rows of four two-letter cells, each in its own colours.
void draw_legend() {
  struct Band {
    TCODColor fg[4];
    TCODColor bg[4];
    const char* rows[2];
  };
  const TCODColor dr = TCODColor::darkestRed;
  const TCODColor bk = TCODColor::black;
  const Band bands[4] = {
      {{TCODColor::lightYellow, TCODColor::lighterGreen, TCODColor::darkGreen, TCODColor::darkGreen},
       {dr, dr, dr, dr},
       {"%cAF%c%cAF%c%cA*%c%cA*%c", "%cDF%c%cD*%c%cDA%c%cDA%c"}},
      {{TCODColor::lighterRed, TCODColor::lighterGreen, TCODColor::lightYellow, TCODColor::darkGreen},
       {dr, bk, bk, dr},
       {"%cA*%c%c**%c%c**%c%cA*%c", "%cDF%c%cDB%c%c**%c%cDA%c"}},
      {{TCODColor::red, TCODColor::red, TCODColor::lighterGreen, TCODColor::lightYellow},
       {dr, bk, bk, dr},
       {"%cA2%c%cA1%c%c**%c%c**%c", "%cD*%c%cD*%c%cDB%c%c**%c"}},
      {{TCODColor::red, TCODColor::red, TCODColor::red, TCODColor::lighterGreen},
       {dr, dr, dr, dr},
       {"%cA3%c%cA2%c%cA1%c%c**%c", "%cD*%c%cD*%c%cD*%c%cDB%c"}},
  };
  r_panel->setBackgroundFlag(TCOD_BKGND_SET);
  for (int b = 0; b < 4; ++b) {
    for (int k = 0; k < 4; ++k)
      TCODConsole::setColorControl(static_cast<TCOD_colctrl_t>(TCOD_COLCTRL_1 + k), bands[b].fg[k],
                                   bands[b].bg[k]);
    for (int r = 0; r < 2; ++r)
      r_panel->print(16, 16 + 2 * b + r, bands[b].rows[r], C1, STOP, C2, STOP, C3, STOP, C4, STOP);
  }
}

// A box of 36 cells: a top or bottom edge, the corners left and right.
void print_box_edge(int y, char left, char right) {
  std::string edge;
  edge += C2;
  edge += left;
  edge.append(34, static_cast<char>(GLYPH_HLINE));
  edge += right;
  edge += STOP;
  TCODConsole::root->print(64, y, "%s", edge.c_str());
}

void second_prompt() {
  TCODConsole* root = TCODConsole::root;
  root->setAlignment(TCOD_CENTER);
  TCODConsole::setColorControl(TCOD_COLCTRL_2, TCODColor::black, TCODColor::white);
  print_box_edge(85, static_cast<char>(GLYPH_CORNER_NW), static_cast<char>(GLYPH_CORNER_NE));
  root->print(64, 86, "%c%c %c%cSTART COMBAT TURN, Press any key%c%c %c%c", C2, GLYPH_VLINE, STOP, C2, STOP,
              C2, GLYPH_VLINE, STOP);
  print_box_edge(87, static_cast<char>(GLYPH_CORNER_SW), static_cast<char>(GLYPH_CORNER_SE));
  fov_recompute = true;
  render_all();
  TCODConsole::blit(r_panel, 0, 0, 0, 0, root, 110, 0, 1.0f, 1.0f);
  flush_console();
  wait_for_keypress(true);
}

// How an actor's row of the initiative list shows it: marked with '<' (the acting actor, or before
// the slots the player), done (acted this turn: all in control 3) or waiting.
enum class Row { waiting, marked, done };

// The player's row, right-aligned on x: its total in control 1, or the whole row in control 3.
void print_player_row(TCODConsole* c, int x, int y, Row row) {
  switch (row) {
    case Row::marked:
      c->print(x, y, "[%c%d%c] Player <", C1, player.initiative_total, STOP);
      break;
    case Row::done:
      c->print(x, y, "%c[%d] Player%c", C3, player.initiative_total, STOP);
      break;
    case Row::waiting:
      c->print(x, y, "[%c%d%c] Player", C1, player.initiative_total, STOP);
      break;
  }
}

// A monster's row, right-aligned on x: its total in control 1 and its name in control 2, or the
// whole row in control 3.
void print_monster_row(TCODConsole* c, int x, int y, const Object_monster& m, Row row) {
  switch (row) {
    case Row::marked:
      c->print(x, y, "[%c%d%c] %c%s%c <", C1, m.initiative_total, STOP, C2, m.name, STOP);
      break;
    case Row::done:
      c->print(x, y, "%c[%d] %s%c", C3, m.initiative_total, m.name, STOP);
      break;
    case Row::waiting:
      c->print(x, y, "[%c%d%c] %c%s%c", C1, m.initiative_total, STOP, C2, m.name, STOP);
      break;
  }
}

// The list on c, right-aligned: "Initiative list" on row 3 ending at title_x, then from row 5 one
// row per queue position ending one cell left of it; row_of(pos) says how position pos shows.
template <typename Row_of>
void print_list(TCODConsole* c, int title_x, int n, int player_pos, Row_of row_of) {
  c->setAlignment(TCOD_RIGHT);
  c->print(title_x, 3, "Initiative list");
  c->setDefaultForeground(TCODColor::white);
  TCODConsole::setColorControl(TCOD_COLCTRL_2, TCODColor::yellow, TCODColor::black);
  TCODConsole::setColorControl(TCOD_COLCTRL_1, TCODColor::lightAmber, TCODColor::black);
  const int x = title_x - 1;
  for (int pos = 1; pos <= n; ++pos) {
    const int y = pos + 4;
    if (pos == player_pos) {
      print_player_row(c, x, y, row_of(pos));
    } else if (Object_monster* m = monster_at_position(pos)) {
      print_monster_row(c, x, y, *m, row_of(pos));
    }
  }
}

// The list the second prompt shows, on r_panel: the player marked, everyone else waiting.
void draw_turn_list(int n, int player_pos) {
  print_list(r_panel, 17, n, player_pos,
             [&](int pos) { return pos == player_pos ? Row::marked : Row::waiting; });
}

// The list of a slot, on the root beside "Mode-C": the actors before acting_pos done, the one at
// acting_pos marked, the rest waiting.
void draw_slot_list(int n, int player_pos, int acting_pos) {
  TCODConsole* root = TCODConsole::root;
  root->setAlignment(TCOD_RIGHT);
  root->print(127, 0, "Mode-C");
  TCODConsole::setColorControl(TCOD_COLCTRL_3, TCODColor::darkRed, TCODColor::black);  // the done rows
  print_list(root, 127, n, player_pos, [&](int pos) {
    if (pos < acting_pos) return Row::done;
    return pos == acting_pos ? Row::marked : Row::waiting;
  });
}

// The combat screen of the player's slot: map, list, bars, mouse look and log. Throws Quit_request
// on a close or a quit signal.
void redraw_player_slot(int n, int player_pos) {
  TCODConsole* root = TCODConsole::root;
  clear_con();
  root->clear();
  fov_recompute = true;
  render_all();
  // A monster that comes into view now hunts the player; it acts from the next turn on.
  for (Object_monster& m : monvector)
    if (m.alive && in_view(m)) engage(m);
  draw_slot_list(n, player_pos, player_pos);
  panel->clear();
  panel->setAlignment(TCOD_LEFT);
  render_bar(1, 1, BAR_WIDTH, "HP", player.fighter.hp, player.fighter.max_hp, TCODColor::lightRed,
             TCODColor::darkerRed);
  render_bar_s2(1, 2, BAR_WIDTH, "Mov", player.move_points, PLAYER_MOVE_POINTS, TCODColor::lightPurple,
                TCODColor::darkerPurple, player.move_points > 3 ? TCODColor::white : TCODColor::red);
  I_am_moused();
  if (!msg_log_list.empty()) Message_Log();
  TCODConsole::blit(panel, 0, 0, 0, 0, root, 0, 72, 1.0f, 1.0f);
  flush_console();
}

enum class Slot_end { done, restart, quit };

Slot_end player_slot(int n, int player_pos) {
  clear_con();
  TCODConsole::root->clear();
  fov_recompute = true;
  render_all();
  while (player.move_points > 0) {
    int r = handle_combat(player);
    end_if_quit_requested();
    if (r == end_combat) {
      // The slot ends here: the next turn starts with full points, as after a spent slot.
      player.move_points = PLAYER_MOVE_POINTS;
      sleep_ms(100);
      return Slot_end::restart;
    }
    if (r == quit2) return Slot_end::quit;
    if ((m_x != 0 || m_y != 0) && player.move_points > 0) {
      player.move(m_x, m_y);
      player.move_points -= STEP_COST;  // a step into a wall costs its point too
    }
    redraw_player_slot(n, player_pos);
  }
  player.move_points = PLAYER_MOVE_POINTS;
  return Slot_end::done;
}

void draw_monster_banner() {
  TCODConsole* root = TCODConsole::root;
  root->setAlignment(TCOD_CENTER);
  TCODConsole::setColorControl(TCOD_COLCTRL_1, TCODColor::black, TCODColor::yellow);
  root->print(64, 87, "%cMONSTER TURN%c", C1, STOP);
}

Slot_end monster_slot(int n, int player_pos, int pos) {
  std::cout << "Monster position: " << pos << '\n';
  Object_monster* m = monster_at_position(pos);
  if (!m || !m->alive) return Slot_end::done;
  TCODConsole::root->clear();
  fov_recompute = true;
  render_all();
  draw_slot_list(n, player_pos, pos);
  flush_console();
  const bool seen = in_view(*m);
  std::cout << "monster doing something" << '\n';
  for (int call = 1; m->move_points > 0; ++call) {
    std::cout << "monster move: " << m->move_points;
    bool attacked = m->ai->take_turn(*m, player, m->target_x, m->target_y, seen);
    if (attacked) render_all();
    if (player.fighter.hp <= 0 && !alreadydead) {
      player_death();
      alreadydead = 1;
      return Slot_end::restart;
    }
    // The map is redrawn from scratch on calls 3, 5, 7 ...
    if (call >= 3 && call % 2 == 1) {
      clear_con();
      fov_recompute = true;
    }
    render_all();
    draw_monster_banner();
    flush_console();
    sleep_ms(100);
  }
  m->move_points = full_move_points(*m);
  return Slot_end::done;
}

}  // namespace

Combat_outcome combat_loop() {
  for (;;) {
    for (Object_monster& m : monvector) m.initiative = -1;
    if (alreadydead) return Combat_outcome::continue_pass;
    std::vector<Monster> queue;
    first_prompt();

    for (Object_monster& m : monvector) {
      if (!in_view(m) || !m.alive) continue;
      engage(m);
      roll_initiative(m.name, m.spd, m.initiative, m.initiative_total);
      queue.push_back(Monster{&m.initiative, &m.spd});
    }
    if (queue.empty()) return Combat_outcome::continue_pass;

    clear_con();
    r_panel->clear();
    TCODConsole::root->clear();
    roll_initiative("Player", player.spd, player.initiative, player.initiative_total);
    queue.push_back(Monster{&player.initiative, &player.spd});

    // Actors that tie on initiative and speed keep their order of entry.
    std::stable_sort(queue.begin(), queue.end(), compare);
    for (size_t i = 0; i < queue.size(); ++i) *queue[i].initiative_ptr = static_cast<int>(i) + 1;
    const int n = static_cast<int>(queue.size());
    const int player_pos = player.initiative;

    draw_turn_list(n, player_pos);
    draw_legend();
    second_prompt();

    for (int pos = 1; pos <= n; ++pos) {
      Slot_end end = pos == player_pos ? player_slot(n, player_pos) : monster_slot(n, player_pos, pos);
      if (end == Slot_end::restart) return Combat_outcome::restart_pass;
      if (end == Slot_end::quit) return Combat_outcome::end_program;
    }

    std::cout << "END COMBAT TURN"
              << "\n\n";
    msg_log record;
    record.format("%cTURN END%c", C1, STOP);
    record.color1 = TCODColor::magenta;
    msg_log_list.push_back(record);
  }
}
