// The level generator: walls everywhere, then rooms carved in random places, joined centre to
// centre by L-shaped corridors, the player in the first room and monsters in the others.
#include "world/level_generator.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <vector>

#include "display/glyphs.h"
#include "platform/platform.h"
#include "play/main9.h"
#include "world/monster_kinds.h"

// x2 is x + w, so the rectangle spans w + 1 columns, both walls included; with x 10 and w 7, x2 is
// 17 and center_x is (10 + 17) / 2 = 13.
Rect::Rect(int x, int y, int w, int h)
    : x1(x), x2(x + w), y1(y), y2(y + h), center_x((x + x + w) / 2), center_y((y + y + h) / 2) {}

bool Rect::intersect(Rect& other) {
  std::cout << " " << x1 << " " << other.x2 << " " << x2 << " " << other.x1 << " " << y1 << " " << other.y2
            << " " << y2 << " " << other.y1 << '\n';
  // The comparisons include equality, so rooms that merely touch count as overlapping and two
  // rooms never share a wall line.
  return x1 <= other.x2 && x2 >= other.x1 && y1 <= other.y2 && y2 >= other.y1;
}

void create_room(Rect room) {
  // Only the interior from x1 + 1 to x2 - 1 is carved, so the border stays wall; w 7 gives 6
  // carved columns.
  for (int y = room.y1 + 1; y < room.y2; ++y)
    for (int x = room.x1 + 1; x < room.x2; ++x) map_array[tile_index(x, y)] = Tile(0, 0);
}

void create_h_tunnel(int x1, int x2, int y) {
  // Both ends are carved and the order of x1 and x2 does not matter; the same holds for the
  // vertical tunnel.
  for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) map_array[tile_index(x, y)] = Tile(0, 0);
}

void create_v_tunnel(int y1, int y2, int x) {
  for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) map_array[tile_index(x, y)] = Tile(0, 0);
}

Object_monster spawn_monster(int x, int y, bool troll_kind) {
  const Monster_kind& kind = MONSTER_KINDS[troll_kind ? TROLL_KIND : ORC_KIND];
  Object_monster m(x, y, kind.glyph, *kind.color, TCODColor::black, kind.spare_value,
                   Fighter(kind.hp, kind.defense, kind.power, kind.spare_stat));
  // The template's name must fit the 20 bytes of name, terminator included.
  std::strcpy(m.name, kind.name);
  m.blocks = true;
  // Orcs and trolls alike get orc_ai.
  m.ai = &orc_ai;
  m.alive = true;
  m.alert_timer = 500;
  m.move_points = kind.move_points;
  m.spd = kind.spd;
  return m;
}

void place_objects(Rect room) {
  // The cap is checked once per room, so one room can push the total past MAX_TOTAL_MONSTERS by up
  // to MAX_ROOM_MONSTERS.
  if (static_cast<int>(monvector.size()) >= MAX_TOTAL_MONSTERS) return;
  TCODRandom* rng = TCODRandom::getInstance();
  int count = rng->getInt(0, MAX_ROOM_MONSTERS);
  for (int i = 0; i < count; ++i) {
    int x = rng->getInt(room.x1 + 1, room.x2 - 1);
    int y = rng->getInt(room.y1 + 1, room.y2 - 1);
    // A blocked draw is skipped, not retried, so a room can get fewer monsters than count.
    if (is_blocked(x, y)) continue;
    // getInt includes both ends, so 21 of the 101 values, 80 to 100, make a troll.
    int kind = rng->getInt(0, 100);
    monvector.push_back(spawn_monster(x, y, kind >= 80));
  }
  std::cout << " Monster array: " << monvector.size() << '\n';
}

void draw_loading_screen(int k) {
  // Each frame: three rows of three cells around the centre glyph; 0 marks a blank cell.
  static const int frames[8][3][3] = {
      {{GLYPH_CORNER_NW, GLYPH_HLINE, 0}, {0, GLYPH_SPINNER_CORE, 0}, {0, 0, 0}},
      {{0, GLYPH_HLINE, GLYPH_CORNER_NE}, {0, GLYPH_SPINNER_CORE, 0}, {0, 0, 0}},
      {{0, 0, GLYPH_CORNER_NE}, {0, GLYPH_SPINNER_CORE, GLYPH_VLINE}, {0, 0, 0}},
      {{0, 0, 0}, {0, GLYPH_SPINNER_CORE, GLYPH_VLINE}, {0, 0, GLYPH_CORNER_SE}},
      {{0, 0, 0}, {0, GLYPH_SPINNER_CORE, 0}, {0, GLYPH_HLINE, GLYPH_CORNER_SE}},
      {{0, 0, 0}, {0, GLYPH_SPINNER_CORE, 0}, {GLYPH_CORNER_SW, GLYPH_HLINE, 0}},
      {{0, 0, 0}, {GLYPH_VLINE, GLYPH_SPINNER_CORE, 0}, {GLYPH_CORNER_SW, 0, 0}},
      {{GLYPH_CORNER_NW, 0, 0}, {GLYPH_VLINE, GLYPH_SPINNER_CORE, 0}, {0, 0, 0}},
  };
  load->setAlignment(TCOD_CENTER);
  for (int row = 0; row < 3; ++row) {
    char text[4];
    for (int cell = 0; cell < 3; ++cell) {
      int glyph = frames[k][row][cell];
      // A 0 cell becomes a space, so each row prints as exactly three characters.
      text[cell] = static_cast<char>(glyph == 0 ? ' ' : glyph);
    }
    text[3] = '\0';
    // With centred alignment the three spinner rows sit on rows 44 to 46 around column 64, below
    // the caption on row 42.
    load->print(64, 44 + row, "%s", text);
  }
  load->print(64, 42, "Generating new level");
  TCODConsole::blit(load, 0, 0, 0, 0, TCODConsole::root, 0, 0, 1.0f, 1.0f);
  flush_console();
  // Each frame waits for the frame rate: a close must not wait for the whole level.
  end_if_quit_requested();
}

void make_map(Object_player& player) {
  map_array.resize(MAP_WIDTH * MAP_HEIGHT);
  for (int y = 0; y < MAP_HEIGHT; ++y)
    for (int x = 0; x < MAP_WIDTH; ++x) map_array[tile_index(x, y)] = Tile(1, 1);

  std::vector<Rect> rooms;
  int num_rooms = 0;
  int frame = 0;
  TCODRandom* rng = TCODRandom::getInstance();
  // MAX_ROOMS counts attempts, not rooms; every overlapping attempt is dropped.
  for (int a = 0; a < MAX_ROOMS; ++a) {
    // The first level (init 0) shows no loading screen; later levels draw a frame every second
    // attempt and cycle frame through 0 to 7.
    if (init != 0 && a % 2 == 0) {
      draw_loading_screen(frame);
      frame = (frame == 7) ? 0 : frame + 1;
    }
    std::cout << "num_rooms: " << num_rooms << '\n';
    std::cout << "Rooms array: " << rooms.size() << '\n';
    int w = rng->getInt(ROOM_MIN_SIZE, ROOM_MAX_SIZE);
    int h = rng->getInt(ROOM_MIN_SIZE, ROOM_MAX_SIZE);
    // The range keeps x + w at most MAP_WIDTH - 1, so the right wall stays on the map.
    int x = rng->getInt(0, MAP_WIDTH - 1 - w);
    int y = rng->getInt(0, MAP_HEIGHT - 1 - h);
    Rect new_room(x, y, w, h);
    std::cout << "new room x y w h: " << x << " " << y << " " << w << " " << h << '\n';

    bool failed = false;
    for (Rect& other : rooms) {
      if (new_room.intersect(other)) {
        failed = true;
        break;
      }
    }
    if (failed) continue;

    create_room(new_room);
    // The first room gets the player and neither monsters nor a corridor.
    if (num_rooms == 0) {
      player.x = new_room.center_x;
      player.y = new_room.center_y;
    } else {
      place_objects(new_room);
      int prev_x = rooms.back().center_x;
      int prev_y = rooms.back().center_y;
      int new_x = new_room.center_x;
      int new_y = new_room.center_y;
      // The coin picks the bend: horizontal first turns at (new_x, prev_y), vertical first at
      // (prev_x, new_y); each room joins only the previous accepted one, so the rooms form a
      // chain.
      if (rng->getInt(0, 1) == 1) {
        create_h_tunnel(prev_x, new_x, prev_y);
        create_v_tunnel(prev_y, new_y, new_x);
      } else {
        create_v_tunnel(prev_y, new_y, prev_x);
        create_h_tunnel(prev_x, new_x, new_y);
      }
    }
    ++num_rooms;
    rooms.push_back(new_room);
  }
  // monvector is not emptied here, so this also counts any monsters already in it.
  killall = static_cast<int>(monvector.size());
  ++init;
}
