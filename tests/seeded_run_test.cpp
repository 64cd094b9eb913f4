// A seeded run of main-loop passes, pinned by its record, tests/seeded_run_record.txt: its trace, every
// console cell by cell, the map, the actors and the generator's next draws must stay what they were
// when recorded. On a difference the test prints the first lines that differ and writes the whole
// run's record beside it, to seeded_run_record.actual.txt in the folder it runs in.
//
// To record the run again on purpose, after a change that is meant to alter it:
//   KYR_RECORD_SEEDED_RUN=1 build/tests/kyr_tests --gtest_filter='Seeded_run.*'
// which writes tests/seeded_run_record.txt; review its diff before committing it.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "display/glyphs.h"
#include "display/mouse_look.h"
#include "platform/platform.h"
#include "play/main9.h"
#include "play/main_loop.h"
#include "tests/support/test_support.h"
#include "world/level_generator.h"

namespace {

// The root's frame-rate line shows a measured rate: its cells, in any alignment and with up to five
// digits, are left out. (The root's cells are read through the console calls.)
bool frame_rate_cell(TCODConsole* c, int x, int y) {
  return c == TCODConsole::root && y == 0 && x >= 90 && x <= 110;
}

// The run's record: lines of text, the same on every run. Consoles and the world are written as the
// rows that changed since their last checkpoint, so that a change shows where it happened.
class Record {
 public:
  Record() {
    for (
        const char* legend : {
            "# The seeded run's record: what its checkpoints (every pass, every blocking wait, the end) "
            "leave.",
            "# A checkpoint's lines: out| a trace line written since the last one (out> without its line end",
            "# yet; bytes outside printable ASCII as \\xNN); then of each console the rows that changed "
            "since its",
            "# last checkpoint: ch the glyphs between bars, fg and bg the colours as runs (name*count, "
            "#rrggbb",
            "# for a colour without a name, @aa after an opacity below ff, - for the frame-rate cells, which",
            "# show a measured rate); a layer already written before shows as = where it was first. Then "
            "what",
            "# changed of the world: map rows (walls: # wall, . floor, b blocked but not sight, s sight "
            "only;",
            "# explored and blood: . for 0, 1-9, a-z for 10-35, ? for others, listed after the row), each",
            "# monster's changed fields, the player, the flags.",
            "# Glyphs: codes 0-255 as code page 437 (0 as \u2400, 255 as \u237d, the frame-rate cells as "
            "\u00a6);",
            "# tile quarters of tile n: top-left (n), top-right circled n, bottom-left n., bottom-right n on "
            "black;",
            "# the ASCII view's wall shapes 666-669 as circled S W B C; the tiny map's blocks 400-415 as "
            "Braille",
            "# 2800-280f; any other code as {code}.",
        })
      line(legend);
  }

  void line(const std::string& text) { lines_.push_back(text); }

  // Starts a checkpoint: its name, the line that later lines point back to.
  void checkpoint(const std::string& name) {
    checkpoint_ = name;
    line(name);
  }

  // The trace written since the last call, one line of the record per trace line.
  void trace(const std::string& all) {
    const std::string fresh = all.substr(traced_);
    traced_ = all.size();
    size_t start = 0;
    while (start < fresh.size()) {
      size_t end = fresh.find('\n', start);
      if (end == std::string::npos) {
        line("out> " + escaped(fresh.substr(start)) + "  (no line end yet)");
        return;
      }
      line("out| " + escaped(fresh.substr(start, end - start)));
      start = end + 1;
    }
  }

  // Glyph, foreground and background of every cell; of an off-screen console, every byte of its cells
  // (the colours' opacity too). Rows unchanged since the console's last checkpoint are left out.
  void console(const std::string& name, TCODConsole* c) {
    Rows& last = consoles_[name];
    Rows now;
    for (int y = 0; y < c->getHeight(); ++y) {
      std::string glyphs;
      std::vector<std::string> fg, bg;
      for (int x = 0; x < c->getWidth(); ++x) {
        if (frame_rate_cell(c, x, y)) {
          glyphs += "¦";
          fg.push_back("-");
          bg.push_back("-");
          continue;
        }
        glyphs += glyph_text(c->getChar(x, y));
        fg.push_back(colour_text(cell_colour(c, x, y, true)));
        bg.push_back(colour_text(cell_colour(c, x, y, false)));
      }
      now.push_back({{"ch", "|" + glyphs + "|"}, {"fg", runs(fg)}, {"bg", runs(bg)}});
    }
    changed_rows(name, last, now);
  }

  // The tiles, every monster and player field that play changes, and the view and play flags; what
  // has not changed since the last checkpoint is left out.
  void world() {
    Rows now;
    for (int y = 0; y < MAP_HEIGHT; ++y) {
      std::string walls, seen, blood, odd;
      for (int x = 0; x < MAP_WIDTH; ++x) {
        const Tile& t = map_array[tile_index(x, y)];
        walls += t.blocked ? (t.block_sight ? '#' : 'b') : (t.block_sight ? 's' : '.');
        seen += small(t.explored, x, "explored", odd);
        blood += small(t.blood_level, x, "blood", odd);
      }
      now.push_back(
          {{"walls", "|" + walls + "|"}, {"explored", "|" + seen + "|"}, {"blood", "|" + blood + "|" + odd}});
    }
    changed_rows("map", map_, now);
    std::vector<std::string> monsters;
    for (const Object_monster& m : monvector) {
      monsters.push_back(fields({{"x", m.x},
                                 {"y", m.y},
                                 {"glyph", m.glyph},
                                 {"alive", m.alive},
                                 {"blocks", m.blocks},
                                 {"alerted", m.alerted},
                                 {"target_x", m.target_x},
                                 {"target_y", m.target_y},
                                 {"stuck", m.stuck},
                                 {"alert_timer", m.alert_timer},
                                 {"recovering", m.recovering},
                                 {"move_points", m.move_points},
                                 {"in_combat", m.in_combat},
                                 {"hp", m.fighter.hp},
                                 {"initiative", m.initiative},
                                 {"initiative_total", m.initiative_total},
                                 {"blood_carried", m.blood_carried}}) +
                         " color " + colour_text(rgba(m.color)) + " bg_color " +
                         colour_text(rgba(m.bg_color)));
    }
    if (monsters.size() != monsters_.size()) line("monsters: " + std::to_string(monsters.size()));
    for (size_t i = 0; i < monsters.size(); ++i) {
      if (i >= monsters_.size() || monsters[i] != monsters_[i])
        line("monster " + std::to_string(i) + ": " +
             changed_fields(i < monsters_.size() ? monsters_[i] : "", monsters[i]));
    }
    monsters_ = monsters;
    const std::string p = fields({{"x", player.x},
                                  {"y", player.y},
                                  {"glyph", player.glyph},
                                  {"hp", player.fighter.hp},
                                  {"move_points", player.move_points},
                                  {"blood_carried", player.blood_carried},
                                  {"initiative", player.initiative},
                                  {"initiative_total", player.initiative_total}}) +
                          " bg_color " + colour_text(rgba(player.bg_color));
    if (p != player_) line("player: " + p);
    player_ = p;
    const std::string f = fields({{"bigg", bigg},
                                  {"bigg2", bigg2},
                                  {"bigg3", bigg3},
                                  {"stance_pos", stance_pos},
                                  {"revealdungeon", revealdungeon},
                                  {"debug", debug},
                                  {"fov_recompute", fov_recompute},
                                  {"off_xx", off_xx},
                                  {"off_yy", off_yy},
                                  {"game_state", game_state},
                                  {"alreadydead", alreadydead},
                                  {"killall", killall},
                                  {"init", init},
                                  {"m_x", m_x},
                                  {"m_y", m_y}});
    if (f != flags_) line("flags: " + f);
    flags_ = f;
  }

  // The generator's next 32 draws, taken from a copy of it.
  void next_draws() {
    TCODRandom* copy = TCODRandom::getInstance()->save();
    std::string s = "next draws:";
    for (int i = 0; i < 32; ++i) s += " " + std::to_string(copy->getInt(0, 1 << 30));
    delete copy;
    line(s);
  }

  const std::vector<std::string>& lines() const { return lines_; }

 private:
  using Layer = std::pair<std::string, std::string>;  // its name, its text
  using Rows = std::vector<std::vector<Layer>>;       // per row: its layers

  // A layer of a row that has been written before, at this row or another, points there instead.
  void changed_rows(const std::string& name, Rows& last, const Rows& now) {
    for (size_t y = 0; y < now.size(); ++y) {
      for (size_t k = 0; k < now[y].size(); ++k) {
        const auto& [layer, text] = now[y][k];
        if (y < last.size() && last[y][k].second == text) continue;
        char label[48];
        std::snprintf(label, sizeof label, "%-8s %3zu %-8s ", name.c_str(), y, layer.c_str());
        auto [at, fresh] =
            written_.emplace(name + " " + layer + " " + text, checkpoint_ + " row " + std::to_string(y));
        line(label + (fresh ? text : "= " + at->second));
      }
    }
    last = now;
  }

  static TCOD_ColorRGBA rgba(const TCODColor& c) { return {c.r, c.g, c.b, 255}; }

  static TCOD_ColorRGBA cell_colour(TCODConsole* c, int x, int y, bool fg) {
    if (const TCOD_Console* data = c->get_data()) {
      const TCOD_ConsoleTile& t = data->tiles[y * data->w + x];
      return fg ? t.fg : t.bg;
    }
    return rgba(fg ? c->getCharForeground(x, y) : c->getCharBackground(x, y));
  }

  // A colour by the name of the game's or libtcod's colour of that value where there is one, else as
  // #rrggbb; an opacity other than full follows as @aa. The values are written out here, not read from
  // the colours: a changed colour must change the record.
  static std::string colour_text(const TCOD_ColorRGBA& c) {
    struct Named {
      const char* name;
      uint8_t r, g, b;
    };
    static const Named names[] = {
        {"black", 0, 0, 0},
        {"white", 255, 255, 255},
        {"dark_wall", 0, 0, 50},
        {"dark_ground", 15, 15, 80},
        {"dark_groundF", 127, 127, 127},
        {"light_wall", 0, 0, 100},
        {"light_ground", 50, 50, 150},
        {"blood1", 200, 0, 0},
        {"blood2", 160, 0, 0},
        {"blood3", 120, 0, 0},
        {"blood4", 100, 0, 0},
        {"orc", 0, 200, 0},
        {"troll", 0, 255, 0},
        {"monsterdead", 0, 191, 0},
        {"red", 255, 0, 0},
        {"yellow", 255, 255, 0},
        {"lighterGrey", 191, 191, 191},
        {"lightRed", 255, 63, 63},
        {"darkerRed", 127, 0, 0},
        {"darkestRed", 63, 0, 0},
        {"lightPurple", 207, 63, 255},
        {"darkerPurple", 95, 0, 127},
        {"lightAmber", 255, 207, 63},
    };
    std::string s;
    for (const Named& n : names) {
      if (n.r == c.r && n.g == c.g && n.b == c.b) {
        s = n.name;
        break;
      }
    }
    char text[16];
    if (s.empty()) {
      std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
      s = text;
    }
    if (c.a != 255) {
      std::snprintf(text, sizeof text, "@%02x", c.a);
      s += text;
    }
    return s;
  }

  // Runs of equal colours: "white*3 black*125".
  static std::string runs(const std::vector<std::string>& cells) {
    std::string s;
    for (size_t i = 0; i < cells.size();) {
      size_t j = i;
      while (j < cells.size() && cells[j] == cells[i]) ++j;
      if (!s.empty()) s += ' ';
      s += cells[i] + "*" + std::to_string(j - i);
      i = j;
    }
    return s;
  }

  // One character for each glyph code (see the record's legend); a code without one as {code}.
  static std::string glyph_text(int code) {
    static const char* const cp437[256] = {
        "␀", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀",  "♪", "♫",  "☼", "►", "◄", "↕", "‼",
        "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼", " ",  "!", "\"", "#", "$", "%", "&", "'",
        "(", ")", "*", "+", ",", "-", ".", "/", "0", "1", "2", "3", "4",  "5", "6",  "7", "8", "9", ":", ";",
        "<", "=", ">", "?", "@", "A", "B", "C", "D", "E", "F", "G", "H",  "I", "J",  "K", "L", "M", "N", "O",
        "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "[", "\\", "]", "^",  "_", "`", "a", "b", "c",
        "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p",  "q", "r",  "s", "t", "u", "v", "w",
        "x", "y", "z", "{", "|", "}", "~", "⌂", "Ç", "ü", "é", "â", "ä",  "à", "å",  "ç", "ê", "ë", "è", "ï",
        "î", "ì", "Ä", "Å", "É", "æ", "Æ", "ô", "ö", "ò", "û", "ù", "ÿ",  "Ö", "Ü",  "¢", "£", "¥", "₧", "ƒ",
        "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼",  "¡", "«",  "»", "░", "▒", "▓", "│",
        "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐", "└",  "┴", "┬",  "├", "─", "┼", "╞", "╟",
        "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧", "╨", "╤", "╥", "╙", "╘",  "╒", "╓",  "╫", "╪", "┘", "┌", "█",
        "▄", "▌", "▐", "▀", "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ",  "Θ", "Ω",  "δ", "∞", "φ", "ε", "∩",
        "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ",  "²", "■",  "⍽"};
    static const char* const quarters[4][10] = {{"", "⑴", "⑵", "⑶", "⑷", "⑸", "⑹", "⑺", "⑻", "⑼"},
                                                {"", "①", "②", "③", "④", "⑤", "⑥", "⑦", "⑧", "⑨"},
                                                {"", "⒈", "⒉", "⒊", "⒋", "⒌", "⒍", "⒎", "⒏", "⒐"},
                                                {"", "❶", "❷", "❸", "❹", "❺", "❻", "❼", "❽", "❾"}};
    static const char* const walls[4] = {"Ⓢ", "Ⓦ", "Ⓑ", "Ⓒ"};
    if (code >= 0 && code < 256) return cp437[code];
    for (int q = 0; q < 4; ++q) {
      const int n = code - (TILE_TL_BASE + 100 * q);
      if (n >= 1 && n <= 9) return quarters[q][n];
    }
    if (code >= WALL_OPEN_SOUTH && code <= WALL_OPEN_CORNER) return walls[code - WALL_OPEN_SOUTH];
    if (code >= TINY_BLOCK_BASE && code < TINY_BLOCK_BASE + 16) {
      const unsigned braille = 0x2800 + (code - TINY_BLOCK_BASE);
      return {static_cast<char>(0xe0 | (braille >> 12)), static_cast<char>(0x80 | ((braille >> 6) & 0x3f)),
              static_cast<char>(0x80 | (braille & 0x3f))};
    }
    return "{" + std::to_string(code) + "}";
  }

  // 0 as '.', 1 to 9 as digits, 10 to 35 as a to z; any other value as '?', listed after the row.
  static char small(int v, int x, const char* what, std::string& odd) {
    if (v == 0) return '.';
    if (v > 0 && v < 10) return static_cast<char>('0' + v);
    if (v >= 10 && v < 36) return static_cast<char>('a' + v - 10);
    odd += " " + std::string(what) + "(" + std::to_string(x) + ")=" + std::to_string(v);
    return '?';
  }

  static std::string fields(std::initializer_list<std::pair<const char*, int>> values) {
    std::string s;
    for (const auto& [name, v] : values)
      s += (s.empty() ? "" : " ") + std::string(name) + " " + std::to_string(v);
    return s;
  }

  // Of a line of "name value" pairs, the pairs that differ from those of the line before (all of
  // them when there was none).
  static std::string changed_fields(const std::string& before, const std::string& now) {
    std::istringstream a(before), b(now);
    std::string s, name, value, old_name, old_value;
    while (b >> name >> value) {
      const bool had = static_cast<bool>(a >> old_name >> old_value);
      if (had && old_name == name && old_value == value) continue;
      s += (s.empty() ? "" : " ") + name + " " + value;
    }
    return s;
  }

  static std::string escaped(const std::string& s) {
    std::string out;
    for (unsigned char ch : s) {
      if (ch >= 32 && ch < 127 && ch != '\\') {
        out += static_cast<char>(ch);
      } else {
        char text[8];
        std::snprintf(text, sizeof text, "\\x%02x", ch);
        out += text;
      }
    }
    return out;
  }

  std::vector<std::string> lines_;
  std::string checkpoint_;
  std::map<std::string, std::string> written_;  // every layer written so far: where it was first
  size_t traced_ = 0;
  std::map<std::string, Rows> consoles_;
  Rows map_;
  std::vector<std::string> monsters_;
  std::string player_, flags_;
};

// The run against its record: the first lines that differ, and the whole run's record written out.
// With KYR_RECORD_SEEDED_RUN set, the run becomes the record.
void compare_with_the_record(const std::vector<std::string>& run) {
  auto write = [&run](const std::string& path) {
    std::ofstream file(path, std::ios::binary);
    for (const std::string& l : run) file << l << '\n';
    return static_cast<bool>(file);
  };
  if (std::getenv("KYR_RECORD_SEEDED_RUN")) {
    ASSERT_TRUE(write(KYR_SEEDED_RUN_RECORD)) << "cannot write " << KYR_SEEDED_RUN_RECORD;
    std::printf("recorded the run in %s\n", KYR_SEEDED_RUN_RECORD);
    return;
  }
  std::ifstream file(KYR_SEEDED_RUN_RECORD, std::ios::binary);
  ASSERT_TRUE(file) << "no record at " << KYR_SEEDED_RUN_RECORD;
  std::vector<std::string> recorded;
  for (std::string l; std::getline(file, l);) recorded.push_back(l);
  size_t first = 0;
  while (first < run.size() && first < recorded.size() && run[first] == recorded[first]) ++first;
  if (first == run.size() && first == recorded.size()) return;
  // The checkpoint the difference lies in: the last one that begins before it.
  auto is_checkpoint = [](const std::string& l) {
    return l.rfind("pass ", 0) == 0 || l.rfind("wait ", 0) == 0 || l == "end";
  };
  std::string checkpoint = "the legend";
  for (size_t i = std::min(first + 1, run.size()); i-- > 0;) {
    if (is_checkpoint(run[i])) {
      checkpoint = run[i];
      break;
    }
  }
  std::ostringstream shown;
  for (const auto& [label, lines] :
       {std::pair{"recorded", &std::as_const(recorded)}, std::pair{"now", &run}}) {
    shown << label << ":\n";
    for (size_t i = first; i < first + 8 && i < lines->size(); ++i)
      shown << "  " << i + 1 << ": " << (*lines)[i] << '\n';
    if (first >= lines->size()) shown << "  (the end)\n";
  }
  const bool written = write("seeded_run_record.actual.txt");
  ADD_FAILURE() << "the run differs from its record at line " << first + 1 << ", in " << checkpoint << ":\n"
                << shown.str() << (written ? "the whole run: seeded_run_record.actual.txt" : "");
}

TCOD_keycode_t arrow(char c) {
  switch (c) {
    case 'U':
      return TCODK_UP;
    case 'D':
      return TCODK_DOWN;
    case 'L':
      return TCODK_LEFT;
    default:
      return TCODK_RIGHT;
  }
}

// What the run has met, so that it is known to cover what it is there for. Index 0: ASCII view, 1: tiles.
struct Coverage {
  int passes = 0;
  int hunters_near_calm = 0;  // hunting monsters with a calm one within 8 cells in x and y, before a phase
  int hunters_far_from_calm = 0;  // hunting monsters with none
  int alarms = 0;                 // calm monsters alerted in a pass without a combat turn
  int alarmed_remains = 0;
  int combat_prompts = 0;
  int digs[2] = {0, 0};
  int passes_past_right = 0;  // tile view, the window reaching past con's right edge
  int passes_past_bottom = 0;
  int passes_at_origin = 0;
  int revealed[2] = {0, 0};
  int minimap[2] = {0, 0};
  int tiny_map[2] = {0, 0};
  int debug_view[2] = {0, 0};
  int dead[2] = {0, 0};
  int levels = 0;
};

// Drives the passes from a script of one character a pass:
//   U D L R   an arrow        v d r   that letter        .   no key
//   pX        the dig prompt, answered with arrow X
//   1 2       a click on that widget entry, no key
//   3 4       from now on, the pointer on that widget entry; 0: the pointer back on a map cell (no pass)
// Combat prompts are answered with Space; the second prompt of a turn also queues slot_keys.
class Seeded_run : public Game_fixture {
 protected:
  void SetUp() override {
    Game_fixture::SetUp();
    monvector.reserve(128);
    wait_idle_hook = [this]() { on_wait(); };
    key_held_hook = [this](TCOD_keycode_t k) { return k == dig_direction; };
    point_at(40, 30);
  }

  // The pointer, read on every frame. A player's slot left without keys polls for ever: a thousand
  // frames in one pass end the program, which fails the run.
  void point_at(int cx, int cy, bool lbutton = false) {
    set_mouse(cx, cy, lbutton);
    std::function<TCOD_mouse_t()> pointer = mouse_hook;
    mouse_hook = [this, pointer]() {
      if (++frames_in_pass == 1000) push_letter('q');
      return pointer();
    };
  }

  // Every blocking wait: its screen goes into the digest, then its key.
  void on_wait() {
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYDOWN) > 0) return;  // not taken yet
    record.checkpoint("wait " + std::to_string(++waits) + " in pass " + std::to_string(seen.passes + 1));
    record.trace(out->text());
    record.console("root", TCODConsole::root);
    if (dig_pending) {
      dig_pending = false;
      ++seen.digs[bigg != VIEW_ASCII];
      push_key(dig_direction);
      return;
    }
    ++seen.combat_prompts;
    std::string prompt = row_text(TCODConsole::root, 0, 86, win_x);
    push_key(TCODK_SPACE);
    if (prompt.find("START COMBAT TURN") != std::string::npos) {
      for (char c : slot_keys) push_key(arrow(c));
      slot_keys.clear();
    }
  }

  void note_hunters() {
    for (const Object_monster& m : monvector) {
      if (!m.alive || m.alerted != 1 || m.recovering) continue;
      bool near = false;
      for (const Object_monster& n : monvector)
        near |= n.alerted == 0 && std::abs(n.x - m.x) <= MON_RADIUS && std::abs(n.y - m.y) <= MON_RADIUS;
      ++(near ? seen.hunters_near_calm : seen.hunters_far_from_calm);
    }
  }

  void note_pass(const std::vector<int>& alerted_before, int combat_prompts_before) {
    ++seen.passes;
    const bool tiles = bigg != VIEW_ASCII;
    if (tiles) {
      seen.passes_past_right += off_xx + 110 > con->getWidth();
      seen.passes_past_bottom += off_yy + 70 > con->getHeight();
      seen.passes_at_origin += off_xx == 0 && off_yy == 0;
    }
    seen.revealed[tiles] += revealdungeon;
    seen.minimap[tiles] += bigg2 != 0;
    seen.tiny_map[tiles] += bigg3 != 0;
    seen.debug_view[tiles] += debug;
    seen.dead[tiles] += alreadydead;
    if (alerted_before.size() != monvector.size() || seen.combat_prompts != combat_prompts_before) return;
    for (size_t i = 0; i < monvector.size(); ++i) {
      if (alerted_before[i] == 0 && monvector[i].alerted == 1) {
        ++seen.alarms;
        seen.alarmed_remains += !monvector[i].alive;
      }
    }
  }

  void run(const std::string& script) {
    for (size_t i = 0; i < script.size(); ++i) {
      const char c = script[i];
      if (c == '3' || c == '4' || c == '0') {
        if (c == '0')
          point_at(40, 30);
        else
          point_at(c == '3' ? WIDGET_MINIMAP : WIDGET_TINYMAP, 0);
        continue;
      }
      drain_events();
      frames_in_pass = 0;
      const bool click = c == '1' || c == '2';
      if (click) point_at(c == '1' ? WIDGET_ASCII : WIDGET_TILES, 0, true);
      const bool is_arrow = std::string("UDLR").find(c) != std::string::npos;
      if (c == 'p') {
        dig_pending = true;
        dig_direction = arrow(script[++i]);
        push_letter('p');
      } else if (is_arrow) {
        push_key(arrow(c));
      } else if (c == 'v' || c == 'd' || c == 'r') {
        push_letter(c);
      }
      if (c == 'p' || is_arrow) note_hunters();  // keys that spend a turn
      std::vector<int> alerted_before;
      for (const Object_monster& m : monvector) alerted_before.push_back(m.alerted);
      const int prompts_before = seen.combat_prompts;
      const int level_before = init;
      ASSERT_TRUE(main_loop_pass()) << "the program ended at script position " << i << " of " << script;
      seen.levels += init != level_before;
      if (click) point_at(40, 30);
      note_pass(alerted_before, prompts_before);
      record.checkpoint("pass " + std::to_string(seen.passes) + " '" + std::string(1, c) +
                        (c == 'p' ? std::string(1, script[i]) : "") + "'");
      record.trace(out->text());
      record.console("root", TCODConsole::root);
      record.console("con", con);
      record.console("con_mini", con_mini);
      record.console("con_tini", con_tini);
      record.world();
    }
  }

  // Takes out the monsters within r cells of (x, y) in both x and y.
  void clear_monsters_near(int x, int y, int r) {
    std::vector<Object_monster> kept;
    for (const Object_monster& m : monvector)
      if (std::abs(m.x - x) > r || std::abs(m.y - y) > r) kept.push_back(m);
    monvector = kept;
    killall = static_cast<int>(monvector.size());
  }

  Object_monster& monster_at(int x, int y) {
    for (Object_monster& m : monvector)
      if (m.x == x && m.y == y) return m;
    ADD_FAILURE() << "no monster at " << x << ", " << y;
    return monvector.front();
  }

  Record record;
  Stdout_capture* out = nullptr;
  Coverage seen;
  int frames_in_pass = 0;
  int waits = 0;
  bool dig_pending = false;
  TCOD_keycode_t dig_direction = TCODK_NONE;
  std::string slot_keys;
};

#define RUN(script) ASSERT_NO_FATAL_FAILURE(run(script))

// Guards against any change to what the game shows, traces or draws over a run through both views, the
// overlays, the reveal and debug views, digs, alarms, a fight with a kill, a death and a regeneration.
TEST_F(Seeded_run, TraceConsolesAndDrawsAsRecorded) {
  Stdout_capture capture;
  out = &capture;
  seed_generator(7);
  make_map(player);  // the first level: the player at (79, 56), near the bottom-right corner
  refill_fov();
  // The room west of the player's and the top-left room are emptied, so that only the planned fight
  // happens. A few monsters hunt for a while and alarm the calm ones near them; one lies dead beside
  // a hunter.
  clear_monsters_near(67, 60, 5);
  clear_monsters_near(28, 10, 12);
  for (Object_monster& m : monvector) m.alert_timer = 80;
  for (auto [x, y, timer] : {std::tuple{95, 2, 120}, {81, 20, 100}, {43, 21, 140}}) {
    monster_at(x, y).alerted = 1;
    monster_at(x, y).alert_timer = timer;
  }
  Object_monster& remains = monster_at(83, 20);
  remains.alive = false;
  remains.blocks = false;
  remains.glyph = '%';
  remains.color = monsterdead;
  killall -= 1;

  // ASCII view: the room and the corridor west, the debug view, both overlays, a dig, the reveal view.
  RUN("...RRRRDDDDLLLLUUUULLLLLLLLLLLUURRRRRRRRRRRR");
  RUN("dRRRDDd3RRL.4LLR.0pURRRvLL.");
  RUN("LLLLLLLLLLLLLRRRRRRRRRRRRRLLLLLLLLLLLLLRRRRRRRRRRRRR");
  // Tile view, revealed at first; into the corridor east of the room, where the window reaches past
  // con's right and bottom edges; a dig there, far from the top-left that the dig prompt shows.
  RUN("2..vRRRRDDDDDRRR.pR.RDD");
  RUN("dLLd3RR4LL0LLLUUUU");
  RUN("UULLLLLLLLLLLLLRRRRRRRRRRRRRLLLLLLLLLLLLLRRRRRRRRRRRRRDD");
  // Back in the ASCII view, whose dig prompt shows con's top-left too.
  RUN("1.pL..UU2.");

  // The top-left room in the tile view, the window at con's origin: an orc beside the player, killed in
  // one combat turn; then through its blood.
  player.x = 22;
  player.y = 8;
  add_monster(23, 8);
  killall += 1;
  slot_keys = "RR";
  RUN("..RRRLL");
  RUN("1RRR2DD");

  // The player dies: passes while dead in both views, then the revive with a new level, generated
  // from a seed of its own so that its layout does not hang on the draws before it.
  player.fighter.hp = 0;
  RUN("R..1.v.2d.v.d.");
  record.next_draws();
  seed_generator(1234);
  RUN("r");
  ASSERT_EQ(init, 2);
  ASSERT_EQ(player.x, 24);  // the new level's first room, at the top-left
  ASSERT_EQ(player.y, 3);
  clear_monsters_near(44, 3, 20);
  for (Object_monster& m : monvector) m.alert_timer = 60;
  for (size_t i = 0; i < monvector.size(); i += 4) monvector[i].alerted = 1;
  // East along the corridor in the tile view, a dig, back west; the same in the ASCII view.
  RUN("..RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRpU.UDLLLLLLLLLLLLLLLLLLLLLLLLLLLL");
  RUN("1RRRRRRRRRRRRRRRRRRRR4LLLLL3dLLLLLLLLLLd0RRRRRRpD.RRRRR..");

  record.checkpoint("end");
  record.trace(out->text());
  const std::pair<const char*, TCODConsole*> consoles[] = {
      {"root", TCODConsole::root}, {"con", con},     {"con_mini", con_mini},
      {"con_tini", con_tini},      {"mesg", mesg},   {"load", load},
      {"widget_1", widget_1},      {"panel", panel}, {"r_panel", r_panel}};
  for (const auto& [name, c] : consoles) record.console(name, c);
  record.next_draws();
  compare_with_the_record(record.lines());

  // What the run is there to cover.
  EXPECT_GE(seen.passes, 200);
  EXPECT_GT(seen.hunters_near_calm, 0);
  EXPECT_GT(seen.hunters_far_from_calm, 0);
  EXPECT_GT(seen.alarms, 0);
  EXPECT_GT(seen.alarmed_remains, 0);
  EXPECT_EQ(seen.combat_prompts, 3) << "one combat turn and the check after it";
  EXPECT_EQ(seen.levels, 1);
  for (int view : {0, 1}) {
    SCOPED_TRACE(view == 0 ? "ASCII view" : "tile view");
    EXPECT_GT(seen.digs[view], 0);
    EXPECT_GT(seen.revealed[view], 0);
    EXPECT_GT(seen.minimap[view], 0);
    EXPECT_GT(seen.tiny_map[view], 0);
    EXPECT_GT(seen.debug_view[view], 0);
    EXPECT_GT(seen.dead[view], 0);
  }
  EXPECT_GT(seen.passes_past_right, 0);
  EXPECT_GT(seen.passes_past_bottom, 0);
  EXPECT_GT(seen.passes_at_origin, 0);
}

}  // namespace
