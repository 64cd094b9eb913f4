// The title menu and the menu key reader shared with the creation screen.
#pragma once

constexpr int no_key = 0;

// One non-blocking poll: move_up, move_down, action or no_key.
int menu_1();

// Draws the three title entries with entry menu_pos highlighted.
void draw_menu_1(int menu_pos);

// What the title loop chose.
enum class Title_choice { generate, skip, end_program };

// Runs the title loop until an entry is confirmed or the window is closed.
Title_choice title_loop();
