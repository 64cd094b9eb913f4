// Constructors of the actor records.
#include "world/actors.h"

// The members are set in their declaration order, spare_stat first, not in the parameter order;
// max_hp and hp both take hp_, so every fighter starts at full health.
Fighter::Fighter(int hp_, int defense_, int power_, int spare_stat_)
    : spare_stat(spare_stat_), max_hp(hp_), hp(hp_), defense(defense_), power(power_) {}

// name is zero-filled, so it reads as an empty string until a caller copies one in; move_points,
// spd, initiative and initiative_total all start at 0 and blocks at false.
Object_player::Object_player(int x_, int y_, char glyph_, TCODColor color_, TCODColor bg_color_,
                             int spare_value_, Fighter fighter_, Statistics stats_)
    : name{},
      x(x_),
      y(y_),
      glyph(glyph_),
      color(color_),
      bg_color(bg_color_),
      spare_value(spare_value_),
      blood_carried(0),
      blocks(false),
      fighter(fighter_),
      stats(stats_),
      move_points(0),
      spd(0),
      initiative(0),
      initiative_total(0) {}

Object_player::~Object_player() {}

// A monster built here is not alive and has a null ai, so it stays inert until set up;
// spawn_monster fills in the name, blocks, ai, alive, alert_timer, move_points and spd afterwards.
Object_monster::Object_monster(int x_, int y_, char glyph_, TCODColor color_, TCODColor bg_color_,
                               int spare_value_, Fighter fighter_)
    : name{},
      x(x_),
      y(y_),
      glyph(glyph_),
      color(color_),
      bg_color(bg_color_),
      spare_value(spare_value_),
      blood_carried(0),
      blocks(false),
      fighter(fighter_),
      ai(nullptr),
      alive(false),
      alerted(0),
      spare_word(0),
      target_x(0),
      target_y(0),
      stuck(false),
      alert_timer(0),
      recovering(false),
      spare_flag(false),
      move_points(0),
      in_combat(false),
      spd(0),
      initiative(0),
      initiative_total(0) {}

Object_monster::~Object_monster() {}
