// The frame renderer.
#include "display/renderer.h"

#include "play/main9.h"

void render_all() {}
void set_black() {}
