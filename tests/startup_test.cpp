// The global objects as static initialisation builds them, and the start-up check of the font sheet.
#include "play/startup.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "play/main9.h"
#include "tests/support/test_support.h"

TEST(Globals, PlayerAtStaticInitialisation) {
  const Object_player& p = *player_at_static_init;
  EXPECT_EQ(p.x, 64);
  EXPECT_EQ(p.y, 45);
  EXPECT_EQ(p.glyph, '@');
  EXPECT_EQ(p.color, TCODColor::white);
  EXPECT_EQ(p.bg_color, TCODColor::black);
  EXPECT_STREQ(p.name, "");
  EXPECT_EQ(p.spare_value, 5);
  EXPECT_EQ(p.blood_carried, 0);
  EXPECT_FALSE(p.blocks);
  EXPECT_EQ(p.move_points, 0);
  EXPECT_EQ(p.spd, 0);
  EXPECT_EQ(p.fighter.max_hp, 30);
  EXPECT_EQ(p.fighter.hp, 30);
  EXPECT_EQ(p.fighter.defense, 2);
  EXPECT_EQ(p.fighter.power, 5);
  EXPECT_EQ(p.fighter.spare_stat, 8);
  EXPECT_EQ(p.stats.mental, 0);
  EXPECT_EQ(p.stats.psychic_speed, 0);
}

TEST(Globals, ConsolesMapsAndColours) {
  struct Size {
    TCODConsole* console;
    int w, h;
  } sizes[] = {{con, 220, 140}, {con_mini, 112, 72}, {con_tini, 112, 72}, {mesg, 33, 3},
               {load, 128, 91}, {widget_1, 4, 1},    {panel, 128, 21},    {r_panel, 18, 70}};
  for (const Size& s : sizes) {
    EXPECT_EQ(s.console->getWidth(), s.w);
    EXPECT_EQ(s.console->getHeight(), s.h);
  }
  EXPECT_EQ(fov_map->getWidth(), 110);
  EXPECT_EQ(fov_map_mons->getHeight(), 70);
  EXPECT_EQ(color_dark_groundF, TCODColor::grey);
  EXPECT_EQ(monsterdead, TCODColor::darkGreen);
  EXPECT_EQ(color_light_ground, TCODColor(50, 50, 150));
  EXPECT_EQ(orc, TCODColor(0, 200, 0));
  EXPECT_EQ(troll, TCODColor(0, 255, 0));
  EXPECT_EQ(TCODConsole::root->getWidth(), win_x);
  EXPECT_EQ(TCODConsole::root->getHeight(), win_y);
}

TEST(Globals, TuningValues) {
  EXPECT_EQ(ROOM_MAX_SIZE, 10);
  EXPECT_EQ(ROOM_MIN_SIZE, 6);
  EXPECT_EQ(MAX_ROOMS, 30);
  EXPECT_EQ(MAX_ROOM_MONSTERS, 3);
  EXPECT_EQ(MAX_TOTAL_MONSTERS, 80);
  EXPECT_TRUE(FOV_LIGHT_WALLS);
  EXPECT_EQ(FOV_ALGO, 0);
  EXPECT_EQ(TORCH_RADIUS, 10);
  EXPECT_EQ(MON_RADIUS, 8);
  EXPECT_EQ(BAR_WIDTH, 20);
}

// A font sheet the game cannot use started it with every glyph garbled and no word said, or
// aborted it; start-up names what is wrong with it instead.
TEST(Start_up, FontSheetProblems) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("kyr_font_" + std::to_string(getpid()));
  fs::create_directories(folder);
  std::ifstream good_file(KYR_FONT_PATH, std::ios::binary);
  const std::string good((std::istreambuf_iterator<char>(good_file)), std::istreambuf_iterator<char>());
  ASSERT_GT(good.size(), 100u);
  auto make = [&folder](const std::string& name, const std::string& bytes) {
    std::ofstream(folder / name, std::ios::binary) << bytes;
    return (folder / name).string();
  };
  TCODImage small(64, 64);
  small.save((folder / "small.png").c_str());
  fs::create_directories(folder / "folder.png");
  struct Case {
    const char* name;
    std::string path;
    const char* says;  // "" for a sheet the game can use
  };
  const Case cases[] = {
      {"the game's sheet", KYR_FONT_PATH, ""},
      {"missing", (folder / "none.png").string(), " is missing from "},
      {"empty", make("empty.png", ""), " is empty"},
      {"not a PNG", make("text.png", "terminal font\n"), " is not a PNG image"},
      {"truncated", make("half.png", good.substr(0, good.size() / 2)), " is truncated or damaged"},
      {"wrong size", (folder / "small.png").string(), " is 64 x 64 pixels, not the 128 x 2048 sheet"},
      {"a folder", (folder / "folder.png").string(), " is not a file"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const std::string problem = font_sheet_problem(k.path);
    if (*k.says == '\0') {
      EXPECT_EQ(problem, "");
      continue;
    }
    EXPECT_EQ(problem.rfind("kyr: cannot start: the font sheet " + k.path, 0), 0u) << problem;
    EXPECT_NE(problem.find(k.says), std::string::npos) << problem;
    EXPECT_NE(problem.find("`bash scripts/play.sh` builds it"), std::string::npos) << problem;
    EXPECT_EQ(problem.find('\n'), std::string::npos);
  }
  fs::remove_all(folder);
}
