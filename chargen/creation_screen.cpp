// The character-creation screen: the sheet of statistics with its dot leaders, the set row, the
// phase's menu, the note box, the window frame, and the creation loop that rolls and binds.
#include "chargen/creation_screen.h"

#include "display/glyphs.h"
#include "play/main9.h"

namespace {

// One column group of the sheet: labels from label_x, dots up to the value's column.
struct Column_group {
  int label_x;
  int dots_first;
  int value_x;  // last digit of a right-aligned value
};
constexpr Column_group groups[3] = {{5, 13, 23}, {26, 34, 44}, {47, 55, 65}};

// Rows of the screen; the headings, the menus and the note box's left edge stand in HEADING_X.
constexpr int HEADING_X = 3;
constexpr int TRAITS_HEADING_ROW = 3;
constexpr int TRAIT_ROW = 5;
constexpr int CATEGORIES_HEADING_ROW = 7;
constexpr int CATEGORY_ROW = 9;  // odd categories; even ones on the row below
constexpr int ATTRIBUTES_HEADING_ROW = 12;
constexpr int ATTRIBUTE_ROW = 14;     // capacity of odd categories, power and speed below; even ones 4 lower
constexpr int SETS_HEADING_ROW = 24;  // "ROLLED TOTALS" or "Character creation complete"
constexpr int SET_ROW = 26;           // the rolled or remaining sets, set i at column 5 (i + 1)
constexpr int MENU_ROW = 30;          // the phase's first menu entry
constexpr int NOTE_TOP = 36;          // the note box: its top edge, its left edge down to NOTE_BOTTOM
constexpr int NOTE_BOTTOM = 50;
constexpr int NOTE_RIGHT = 32;  // the top edge's last column

// Sheet row of category c (1..6) and of its capacity (power and speed follow).
int category_row(int c) { return (c % 2 == 1) ? CATEGORY_ROW : CATEGORY_ROW + 1; }
int attribute_row(int c) { return (c % 2 == 1) ? ATTRIBUTE_ROW : ATTRIBUTE_ROW + 4; }
const Column_group& group_of_category(int c) { return groups[(c - 1) / 2]; }

const char* const trait_labels[3] = {"(M)Mental", "(P)Physical", "(S)Spiritual"};
const char* const category_labels[6] = {"(MM)Mnemonic", "(MR)Reasoning",    "(PM)Muscular",
                                        "(PN)Neural",   "(SM)Metaphysical", "(SP)Psychic"};
const char* const category_codes[6] = {"MM", "MR", "PM", "PN", "SM", "SP"};
const char* const attribute_names[3] = {"Capacity", "Power", "Speed"};
const char attribute_letters[3] = {'C', 'P', 'S'};

const char note_text[] =
    "Six numbers will be generated (%c2d6+6%c, for each attribute), when accepted, you can then bind each of "
    "the six Categories to one of the numbers. Note that each level corresponds to the sum of the one below. "
    "For example: MMC + MMP + MMS = MM, MM + MR = M. \"Capacity\" also defines the maximum \"Power\" and "
    "\"Speed\" can reach.";

void set_colors(const TCODColor& fg, const TCODColor& bg) {
  TCODConsole::root->setDefaultForeground(fg);
  TCODConsole::root->setDefaultBackground(bg);
}

// The totals of the first six sets on SET_ROW, set i at column 5 (i + 1): in fg on black, the set
// at index highlighted (-1 for none) black on white.
void print_set_row(const TCODColor& fg, int highlighted) {
  for (int i = 0; i < 6 && i < static_cast<int>(tempnumbers.size()); ++i) {
    if (i == highlighted) {
      set_colors(TCODColor::black, TCODColor::white);
    } else {
      set_colors(fg, TCODColor::black);
    }
    TCODConsole::root->print(5 * (i + 1), SET_ROW, "%d", tempnumbers[i].total);
  }
}

// The phase part: the marker and remaining sets while binding, else the phase's menu.
void draw_phase_part(int menu_pos, int number_pos, int category_pos, int phase) {
  TCODConsole* root = TCODConsole::root;
  if (phase == phase_bind) {
    if (category_pos >= 1 && category_pos <= 6) {
      set_colors(TCODColor::black, TCODColor::white);
      root->print(group_of_category(category_pos).value_x - 1, category_row(category_pos), ">");
    }
    print_set_row(TCODColor::white, number_pos - 1);
    set_colors(TCODColor::white, TCODColor::black);
  } else if (phase == phase_complete) {
    static const char* const entries[3] = {"Restart", "Confirm", "Quit"};
    print_menu_entries(HEADING_X, MENU_ROW, entries, 3, menu_pos);
  } else {
    static const char* const entries[4] = {"Roll", "Accept", "Skip generation", "Quit"};
    print_menu_entries(HEADING_X, MENU_ROW, entries, 4, menu_pos);
  }
}

void draw_labels() {
  TCODConsole* root = TCODConsole::root;
  root->setDefaultForeground(TCODColor::white);
  root->print(HEADING_X, TRAITS_HEADING_ROW, "TRAITS");
  root->setDefaultForeground(TCODColor::lighterGrey);
  for (int t = 0; t < 3; ++t) root->print(groups[t].label_x, TRAIT_ROW, "%s", trait_labels[t]);
  root->setDefaultForeground(TCODColor::white);
  root->print(HEADING_X, CATEGORIES_HEADING_ROW, "CATEGORIES");
  root->setDefaultForeground(TCODColor::lighterGrey);
  for (int c = 1; c <= 6; ++c) {
    root->print(group_of_category(c).label_x, category_row(c), "%s", category_labels[c - 1]);
  }
  root->setDefaultForeground(TCODColor::white);
  root->print(HEADING_X, ATTRIBUTES_HEADING_ROW, "ATTRIBUTES");
  root->setDefaultForeground(TCODColor::lighterGrey);
  for (int c = 1; c <= 6; ++c) {
    for (int a = 0; a < 3; ++a) {
      root->print(group_of_category(c).label_x, attribute_row(c) + a, "(%s%c)%s", category_codes[c - 1],
                  attribute_letters[a], attribute_names[a]);
    }
  }
}

void draw_values() {
  TCODConsole* root = TCODConsole::root;
  Statistics& stats = player.stats;
  root->setAlignment(TCOD_RIGHT);
  root->setDefaultForeground(TCODColor::yellow);
  for (int t = 0; t < 3; ++t) root->print(groups[t].value_x, TRAIT_ROW, "%d", trait_of(stats, t));
  root->setDefaultForeground(TCODColor::lighterCyan);
  for (int c = 1; c <= 6; ++c) {
    root->print(group_of_category(c).value_x, category_row(c), "%d", category_of(stats, c));
  }
  root->setDefaultForeground(TCODColor::yellow);
  for (int c = 1; c <= 6; ++c) {
    for (int a = 0; a < 3; ++a) {
      root->print(group_of_category(c).value_x, attribute_row(c) + a, "%d", attribute_of(stats, c, a));
    }
  }
}

void draw_note_box() {
  TCODConsole* root = TCODConsole::root;
  root->setAlignment(TCOD_LEFT);
  set_colors(TCODColor::lighterGrey, TCODColor::black);
  for (int y = NOTE_TOP; y <= NOTE_BOTTOM; ++y) root->print(HEADING_X, y, "%c", GLYPH_VLINE);
  for (int x = HEADING_X; x <= NOTE_RIGHT; ++x) root->print(x, NOTE_TOP, "%c", GLYPH_HLINE);
  root->print(HEADING_X, NOTE_TOP, "%c", GLYPH_CORNER_NW);
  TCODConsole::setColorControl(TCOD_COLCTRL_1, TCODColor::yellow, TCODColor::black);
  root->print(HEADING_X + 1, NOTE_TOP + 1, "Note:");
  root->printRect(HEADING_X + 1, NOTE_TOP + 2, 60, 20, note_text, TCOD_COLCTRL_1, TCOD_COLCTRL_STOP);
}

// The rows with dot leaders: the traits', the categories' and the attributes'.
std::vector<int> dotted_rows() {
  std::vector<int> rows = {TRAIT_ROW, category_row(1), category_row(2)};
  for (int c = 1; c <= 2; ++c)
    for (int a = 0; a < 3; ++a) rows.push_back(attribute_row(c) + a);
  return rows;
}

}  // namespace

void dotme(std::vector<int> rows) {
  TCODConsole* root = TCODConsole::root;
  root->setDefaultForeground(TCODColor::lighterGrey);
  for (int row : rows) {
    for (const Column_group& g : groups) {
      for (int x = g.dots_first; x < g.value_x; ++x) root->print(x, row, ".");
    }
  }
}

void draw_frame(const char* title, const char* subtitle) {
  TCODConsole* root = TCODConsole::root;
  set_colors(TCODColor::lighterGrey, TCODColor::black);
  for (int y = 0; y < win_y; ++y) {
    root->print(0, y, "%c", GLYPH_VLINE);
    root->print(win_x - 1, y, "%c", GLYPH_VLINE);
  }
  for (int x = 0; x < win_x; ++x) {
    root->print(x, 0, "%c", GLYPH_HLINE);
    root->print(x, win_y - 1, "%c", GLYPH_HLINE);
  }
  root->print(0, 0, "%c", GLYPH_CORNER_NW);
  root->print(win_x - 1, 0, "%c", GLYPH_CORNER_NE);
  root->print(0, win_y - 1, "%c", GLYPH_CORNER_SW);
  root->print(win_x - 1, win_y - 1, "%c", GLYPH_CORNER_SE);
  root->setAlignment(TCOD_CENTER);
  TCODConsole::setColorControl(TCOD_COLCTRL_1, TCODColor::yellow, TCODColor::black);
  TCODConsole::setColorControl(TCOD_COLCTRL_2, TCODColor::white, TCODColor::black);
  root->print(win_x / 2, 0, "[ %c%s%c - %c%s%c ]", TCOD_COLCTRL_1, title, TCOD_COLCTRL_STOP, TCOD_COLCTRL_2,
              subtitle, TCOD_COLCTRL_STOP);
}

void draw_menu_2(int menu_pos, int number_pos, int category_pos, int roll_request, int phase,
                 Statistics& scratch, bool bind_request, int rolled) {
  TCODConsole* root = TCODConsole::root;
  root->setAlignment(TCOD_LEFT);
  root->setBackgroundFlag(TCOD_BKGND_SET);
  set_colors(TCODColor::white, TCODColor::black);
  dotme(dotted_rows());
  draw_phase_part(menu_pos, number_pos, category_pos, phase);

  if (bind_request) bind_set(category_pos, number_pos);
  if (roll_request != 0) roll_sets(scratch);
  sum_traits();

  root->setDefaultForeground(TCODColor::white);
  root->print(HEADING_X, SETS_HEADING_ROW,
              phase == phase_complete ? "Character creation complete" : "ROLLED TOTALS");
  if (phase == phase_roll && rolled) print_set_row(TCODColor::lightGreen, -1);
  draw_labels();
  draw_values();
  draw_frame("Character Creation", "Choose Attributes");
  draw_note_box();
}

namespace {

// The entry menu_pos of the first menu chosen: Roll, Accept (once rolled), Skip generation or
// Quit. False when the program is to end.
bool choose_roll_entry(Creation_state& s) {
  switch (s.menu_pos) {
    case 1:
      s.roll_request = 1;
      break;
    case 2:
      if (s.rolled) s.phase = phase_bind;
      break;
    case 3:
      s.running = false;
      break;
    case 4:
      return false;
  }
  return true;
}

// The entry menu_pos of the last menu chosen: Restart, Confirm or Quit. False when the program
// is to end.
bool choose_complete_entry(Creation_state& s) {
  switch (s.menu_pos) {
    case 1:
      // Restart: a fresh roll is needed; the bound statistics stay until rebound.
      s.phase = phase_roll;
      s.category_pos = 1;
      s.remaining = 6;
      s.number_pos = 1;
      s.roll_request = 0;
      s.rolled = 0;
      s.menu_pos = 1;
      s.key = no_key;
      break;
    case 2:
      s.running = false;
      break;
    case 3:
      return false;
  }
  return true;
}

}  // namespace

bool creation_pass(Creation_state& s) {
  TCODConsole::root->clear();
  draw_menu_2(s.menu_pos, s.number_pos, s.category_pos, s.roll_request, s.phase, s.scratch, s.bind_request,
              s.rolled);
  if (s.roll_request == 1) s.rolled = 1;
  s.roll_request = 0;
  if (s.bind_request) {
    s.category_pos += 1;
    s.remaining -= 1;
    if (s.number_pos > 1) s.number_pos -= 1;
    if (s.category_pos > 6) {
      s.phase = phase_complete;
      s.menu_pos = 1;
    }
    s.bind_request = false;
  }

  s.key = menu_1();
  if (s.phase == phase_bind) {
    s.number_pos = wrap_menu_pos(s.number_pos, s.key, s.remaining);
    if (s.key == action) s.bind_request = true;
  } else if (s.phase == phase_complete) {
    s.menu_pos = wrap_menu_pos(s.menu_pos, s.key, 3);
    if (s.key == action && !choose_complete_entry(s)) return false;
  } else {
    s.menu_pos = wrap_menu_pos(s.menu_pos, s.key, 4);
    if (s.key == action && !choose_roll_entry(s)) return false;
  }

  return end_menu_pass();
}

bool creation_loop() {
  Creation_state state;
  while (state.running) {
    if (!creation_pass(state)) return false;
  }
  return true;
}
