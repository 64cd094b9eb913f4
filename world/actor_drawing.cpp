// Actors drawing themselves on the map console in both views.
#include "play/main9.h"

void Object_player::draw(bool) {}
void Object_player::clear() {}
void Object_monster::draw(bool) {}
