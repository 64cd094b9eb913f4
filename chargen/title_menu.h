// The title menu, and the menu keys, their reader and the end of a pass shared with the creation
// screen.
#pragma once

// The menu keys, as menu_1 reports them.
constexpr int no_key = 0;
constexpr int move_up = 5;     // Up or Left
constexpr int move_down = 10;  // Down or Right
constexpr int action = 15;     // Enter or Space

// One non-blocking poll: move_up, move_down, action or no_key.
int menu_1();

// Prints count left-aligned entries from (x, y) down, entry menu_pos (1-based) black on
// white and the others white on black; leaves the root white on black.
void print_menu_entries(int x, int y, const char* const* entries, int count, int menu_pos);

// Draws the three title entries with entry menu_pos highlighted.
void draw_menu_1(int menu_pos);

// The cursor moved by one menu key over entries 1..count, wrapping at both ends.
int wrap_menu_pos(int menu_pos, int key, int count);

// The end of a menu pass, after its key: false when the window was closed or a quit requested
// (the program is to end), else flushes the frame and returns true. Throws Quit_request on a close or
// a quit signal while the flush waits for the trace's reader.
bool end_menu_pass();

// What the title loop chose.
enum class Title_choice { generate, skip, end_program };

// The title loop's state.
struct Title_state {
  bool running = true;
  int menu_pos = 1;
  int key = no_key;
};

// One pass of the title loop: clear, draw, one key, window test, flush.
// False when the program is to end at once ("Quit", a closed window or a quit request); throws
// Quit_request as end_menu_pass does.
bool title_pass(Title_state& state);

// Runs the title loop until an entry is confirmed, the window is closed or a quit is requested.
// Throws Quit_request as title_pass does.
Title_choice title_loop();
