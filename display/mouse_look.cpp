// Mouse look and the view-mode hotspots.
#include "display/mouse_look.h"

#include "play/main9.h"

void I_am_moused() {}
void I_am_moused2() {}
