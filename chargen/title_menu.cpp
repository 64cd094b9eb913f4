// The title menu.
#include "chargen/title_menu.h"

#include "play/main9.h"

int menu_1() { return no_key; }
void draw_menu_1(int) {}
Title_choice title_loop() { return Title_choice::skip; }
