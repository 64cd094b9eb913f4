// The two monster kinds and a monster's full movement points.
#include "world/monster_kinds.h"

#include "play/main9.h"

const Monster_kind MONSTER_KINDS[2] = {
    {"Orc", 'o', &orc, 4, 10, 0, 3, 2, ORC_MOVE_POINTS, 4},
    {"Troll", 'T', &troll, 5, 12, 1, 4, 4, TROLL_MOVE_POINTS, 8},
};

int full_move_points(const Object_monster& monster) {
  const Monster_kind& orc_kind = MONSTER_KINDS[ORC_KIND];
  return monster.color == *orc_kind.color ? orc_kind.move_points : MONSTER_KINDS[TROLL_KIND].move_points;
}
