// The checks of the font sheet: the reasons a sheet can't be used, and the window its cells make.
#include "display/font_sheet.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <libtcod.hpp>
#include <string>

namespace {

// font_sheet_problem(path) in a child process, after before() (false: it could not be done).
std::string problem_in_a_child(const std::string& path, const std::function<bool()>& before) {
  int fds[2];
  if (pipe(fds) != 0) return "no pipe";
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    if (!before()) _exit(3);
    const std::string problem = font_sheet_problem(path);
    _exit(write(fds[1], problem.data(), problem.size()) == static_cast<ssize_t>(problem.size()) ? 0 : 4);
  }
  close(fds[1]);
  std::string problem;
  char chunk[512];
  for (ssize_t n; (n = read(fds[0], chunk, sizeof chunk)) > 0;) problem.append(chunk, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? problem : "the child failed";
}

// font_sheet_problem(path) as a user without privileges: in a child that gives up root's, for
// which a file's mode stops no read.
std::string problem_as_a_user(const std::string& path) {
  return problem_in_a_child(path, [] {
    const gid_t nobody = 65534;
    return geteuid() != 0 || (setgroups(0, nullptr) == 0 && setgid(nobody) == 0 && setuid(nobody) == 0);
  });
}

}  // namespace

// Guards against a font sheet the game cannot use starting it with every glyph garbled and no word
// said, or aborting it: start-up names what is wrong with it. A sheet of larger cells in the same
// layout is one it can use.
TEST(Font_sheet, Problems) {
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
  auto sheet_of = [&folder](int w, int h) {
    const std::string path =
        (folder / ("sheet_" + std::to_string(w) + "x" + std::to_string(h) + ".png")).string();
    TCODImage(w, h).save(path.c_str());
    return path;
  };
  fs::create_directories(folder / "folder.png");
  // What a user who may not read the sheet meets (root reads it whatever its mode): the folder
  // open to all, the sheet to none.
  fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
  const std::string unreadable = make("unreadable.png", good);
  fs::permissions(unreadable, fs::perms::none);
  fs::create_directories(folder / "closed");
  const std::string behind_a_closed_folder = make("closed/terminal.png", good);
  fs::permissions(folder / "closed", fs::perms::owner_all);
  fs::create_symlink(folder / "loop_b.png", folder / "loop_a.png");
  fs::create_symlink(folder / "loop_a.png", folder / "loop_b.png");
  mkfifo((folder / "fifo.png").c_str(), 0644);
  // Sheets whose header alone tells what is wrong, before anything reads them whole: cells of
  // 65 pixels, and a sheet of 128 x 2048 pixels 64 MB long (a hole, taking no room on disk).
  auto header_of = [&good](uint32_t width, uint32_t height) {
    std::string bytes = good.substr(0, 16);
    for (uint32_t value : {width, height})
      for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(value >> shift & 0xff);
    return bytes + good.substr(24, 9);
  };
  const std::string huge_cells = make("huge_cells.png", header_of(16 * 65, 256 * 65));
  const std::string huge_file = make("huge_file.png", header_of(128, 2048));
  fs::resize_file(huge_file, 64u << 20);
  struct Case {
    const char* name;
    std::string path;
    const char* says;  // "" for a sheet the game can use
    bool as_a_user = false;
  };
  const Case cases[] = {
      {"the game's sheet", KYR_FONT_PATH, ""},
      {"missing", (folder / "none.png").string(), " is missing from "},
      {"empty", make("empty.png", ""), " is empty"},
      {"not a PNG", make("text.png", "terminal font\n"), " is not a PNG image"},
      {"truncated", make("half.png", good.substr(0, good.size() / 2)), " is truncated or damaged"},
      // The layout is fixed, 16 x 256 equal cells; the size of a cell is the font's.
      {"16-pixel cells", sheet_of(256, 4096), ""},
      {"4-pixel cells", sheet_of(64, 1024), ""},
      {"neither divides", sheet_of(64, 64), " is 64 x 64 pixels; it must hold 16 x 256 equal cells"},
      {"only the width wrong", sheet_of(120, 2048),
       " is 120 x 2048 pixels; it must hold 16 x 256 equal cells"},
      {"only the height wrong", sheet_of(128, 2000),
       " is 128 x 2000 pixels; it must hold 16 x 256 equal cells"},
      {"a folder", (folder / "folder.png").string(), " is not a file"},
      {"unreadable", unreadable, " cannot be read (Permission denied)", true},
      {"in a folder the user can't search", behind_a_closed_folder, " cannot be read (Permission denied)",
       true},
      {"a loop of links", (folder / "loop_a.png").string(),
       " cannot be read (Too many levels of symbolic links)"},
      {"a named pipe", (folder / "fifo.png").string(), " is not a file"},
      {"cells larger than any display shows", huge_cells,
       " is 1040 x 16640 pixels, cells of 65 x 65 pixels; its cells may be at most 64 x 64 pixels"},
      {"far longer than its size in pixels", huge_file,
       " is 67108864 bytes, more than any PNG of 128 x 2048 pixels takes: it is damaged"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const std::string problem = k.as_a_user ? problem_as_a_user(k.path) : font_sheet_problem(k.path);
    if (*k.says == '\0') {
      EXPECT_EQ(problem, "");
      continue;
    }
    EXPECT_EQ(problem.rfind("the font sheet " + k.path, 0), 0u) << problem;
    EXPECT_NE(problem.find(k.says), std::string::npos) << problem;
    EXPECT_NE(problem.find("`bash scripts/play.sh` builds it"), std::string::npos) << problem;
    EXPECT_EQ(problem.find('\n'), std::string::npos);
  }
  fs::remove_all(folder);
}

// Guards against a sheet of large cells opening a window that runs off the display; the game's
// own sheet of 8-pixel cells opens on any display, however small.
TEST(Font_sheet, LargeCellsRefusedOnlyWhenTheWindowDoesNotFit) {
  struct Case {
    int cell_width, cell_height, display_width, display_height;
    bool refused;
  } cases[] = {
      {8, 8, 640, 480, false},     {8, 8, 1920, 1200, false},  {16, 16, 1920, 1200, true},
      {16, 16, 2048, 1456, false}, {16, 16, 2047, 1456, true}, {16, 16, 2048, 1455, true},
      {10, 10, 1280, 1024, false}, {64, 64, 1920, 1200, true}, {8, 16, 1920, 1200, true},
      {8, 16, 1920, 1456, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cell_width << "x" << c.cell_height << " on " << c.display_width
                                    << "x" << c.display_height);
    const std::string line = window_too_large(c.cell_width, c.cell_height, c.display_width, c.display_height);
    EXPECT_EQ(!line.empty(), c.refused) << line;
    if (!c.refused) continue;
    // Both sizes on the one line.
    const std::string window =
        std::to_string(128 * c.cell_width) + " x " + std::to_string(91 * c.cell_height);
    const std::string display = std::to_string(c.display_width) + " x " + std::to_string(c.display_height);
    EXPECT_NE(line.find(window), std::string::npos) << line;
    EXPECT_NE(line.find(display), std::string::npos) << line;
    EXPECT_EQ(line.rfind("the font sheet terminal.png has ", 0), 0u) << line;
  }
}

// Guards against a shortage of descriptors named as a damaged sheet: with `ulimit -n` just above
// what the process had open, the check's own stream was still open when libtcod opened the sheet
// again, and that open failed. A limit that leaves one descriptor loads the sheet; one that leaves
// none names the limit.
TEST(Font_sheet, TooManyOpenFilesIsNamedAsSuch) {
  for (int spare : {1, 0}) {
    SCOPED_TRACE(spare);
    const std::string problem = problem_in_a_child(KYR_FONT_PATH, [spare] {
      const int lowest_free = dup(STDIN_FILENO);
      close(lowest_free);
      rlimit limit{};
      getrlimit(RLIMIT_NOFILE, &limit);
      limit.rlim_cur = static_cast<rlim_t>(lowest_free + spare);
      return setrlimit(RLIMIT_NOFILE, &limit) == 0;
    });
    if (spare == 1) {
      EXPECT_EQ(problem, "");
    } else {
      EXPECT_EQ(problem.rfind("too many open files (the game may have ", 0), 0u) << problem;
      EXPECT_NE(problem.find(" open at once: ulimit -n): the font sheet "), std::string::npos) << problem;
    }
  }
}
