// The character-creation screen.
#include "chargen/creation_screen.h"

#include "play/main9.h"

void draw_menu_2(int, int, int, int, int, Statistics&, bool, int) {}
void draw_frame(const char*, const char*) {}
void dotme(std::vector<int>) {}
bool creation_loop() { return true; }
