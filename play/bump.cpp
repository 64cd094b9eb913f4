// The bump rule and the player's death.
#include "play/bump.h"

#include "play/main9.h"

void player_move_attack(int dx, int dy) {
  m_x = dx;
  m_y = dy;
}
void player_death() {}
