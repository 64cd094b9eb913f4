// The look for a display before SDL starts: which display or driver the line names, for every
// way the environment can ask for one, in the order SDL tries them, and the real probes on
// displays that someone serves, nobody serves, or only seems to be served.
#include "platform/display_check.h"

#include <glob.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "platform/platform.h"

namespace {

// Guards against a display that nobody serves (a wrong DISPLAY, a WAYLAND_DISPLAY with no
// compositor, an SDL_VIDEODRIVER that can't open) reaching SDL, which probes every driver, lets
// libwayland write a line of its own and opens the window on its offscreen driver, and against a
// refusal where SDL itself would find a display (X first, then the Wayland display, wayland-0 by
// default). Each case gives the environment, which displays answer, the line expected (empty, or
// the words it must hold) and the displays tried, in order.
TEST(Display_check, NamesEachDisplayTriedInSdlsOrder) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> environment;
    bool x_answers;
    bool wayland_answers;
    const char* line;   // "" when the window can open
    const char* tried;  // "x:NAME" and "wayland:PATH", in order
  };
  const Case cases[] = {
      {"nothing set", {}, true, true, "no display was found to open the window on; run the game", ""},
      {"everything empty",
       {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}},
       true,
       true,
       "no display was found to open the window on; run",
       ""},
      {"X display served", {{"DISPLAY", ":0"}}, true, false, "", "x::0"},
      {"X display served, Wayland not tried after it",
       {{"DISPLAY", ":0"}, {"XDG_RUNTIME_DIR", "/r"}},
       true,
       true,
       "",
       "x::0"},
      {"X display not served",
       {{"DISPLAY", ":129"}},
       false,
       false,
       "the X display :129 could not be reached; run",
       "x::129"},
      {"X host unknown",
       {{"DISPLAY", "nohost.invalid:0"}},
       false,
       false,
       "the X display nohost.invalid:0 could not be reached",
       "x:nohost.invalid:0"},
      {"X display not served, the default Wayland display is",
       {{"DISPLAY", ":129"}, {"XDG_RUNTIME_DIR", "/r"}},
       false,
       true,
       "",
       "x::129 wayland:/r/wayland-0"},
      {"X display not served, nor the default Wayland display",
       {{"DISPLAY", ":129"}, {"XDG_RUNTIME_DIR", "/r"}},
       false,
       false,
       "the X display :129 could not be reached, and the Wayland display wayland-0 could not be reached; run",
       "x::129 wayland:/r/wayland-0"},
      {"only a runtime folder, the default Wayland display served",
       {{"XDG_RUNTIME_DIR", "/r"}},
       false,
       true,
       "",
       "wayland:/r/wayland-0"},
      {"only a runtime folder, nothing served",
       {{"XDG_RUNTIME_DIR", "/r"}},
       false,
       false,
       "no display was found to open the window on: DISPLAY names no X display, and the Wayland display "
       "wayland-0 could not be reached; run",
       "wayland:/r/wayland-0"},
      {"Wayland display served",
       {{"WAYLAND_DISPLAY", "wayland-1"}, {"XDG_RUNTIME_DIR", "/run/user/1"}},
       false,
       true,
       "",
       "wayland:/run/user/1/wayland-1"},
      {"Wayland display not served",
       {{"WAYLAND_DISPLAY", "wayland-9"}, {"XDG_RUNTIME_DIR", "/run/user/1"}},
       false,
       false,
       "the Wayland display wayland-9 could not be reached",
       "wayland:/run/user/1/wayland-9"},
      {"absolute Wayland display, not under the runtime folder",
       {{"WAYLAND_DISPLAY", "/run/compositor/wl"}, {"XDG_RUNTIME_DIR", "/r"}},
       false,
       true,
       "",
       "wayland:/run/compositor/wl"},
      {"Wayland display with no runtime folder",
       {{"WAYLAND_DISPLAY", "wayland-0"}},
       false,
       true,
       "the Wayland display wayland-0 could not be reached (XDG_RUNTIME_DIR is not set)",
       ""},
      {"Wayland socket handed over", {{"WAYLAND_SOCKET", "3"}}, false, false, "", ""},
      {"either display answers",
       {{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_RUNTIME_DIR", "/r"}},
       false,
       true,
       "",
       "x::0 wayland:/r/wayland-0"},
      {"neither display answers",
       {{"DISPLAY", ":129"}, {"WAYLAND_DISPLAY", "wayland-9"}, {"XDG_RUNTIME_DIR", "/r"}},
       false,
       false,
       "the X display :129 could not be reached, and the Wayland display wayland-9 could not be reached",
       "x::129 wayland:/r/wayland-9"},
      {"driver x11 on a display served",
       {{"SDL_VIDEODRIVER", "x11"}, {"DISPLAY", ":0"}},
       true,
       false,
       "",
       "x::0"},
      {"driver x11 on a display not served",
       {{"SDL_VIDEODRIVER", "x11"}, {"DISPLAY", ":129"}, {"XDG_RUNTIME_DIR", "/r"}},
       false,
       true,
       "SDL_VIDEODRIVER=x11: the X display :129 could not be reached",
       "x::129"},
      {"driver x11 with no display",
       {{"SDL_VIDEODRIVER", "x11"}},
       true,
       true,
       "SDL_VIDEODRIVER=x11: DISPLAY names no X display",
       ""},
      {"driver wayland not served",
       {{"SDL_VIDEODRIVER", "wayland"}, {"XDG_RUNTIME_DIR", "/r"}},
       true,
       false,
       "SDL_VIDEODRIVER=wayland: the Wayland display wayland-0 could not be reached",
       "wayland:/r/wayland-0"},
      {"driver that shows nothing", {{"SDL_VIDEODRIVER", "dummy"}}, false, false, "", ""},
      {"driver that opens", {{"SDL_VIDEODRIVER", "kmsdrm"}}, false, false, "", ""},
      {"driver that can't open",
       {{"SDL_VIDEODRIVER", "directfb"}},
       false,
       false,
       "SDL_VIDEODRIVER=directfb: SDL's directfb video driver could not open",
       ""},
      {"driver SDL does not have",
       {{"SDL_VIDEODRIVER", "bogus"}},
       true,
       true,
       "SDL_VIDEODRIVER=bogus: SDL has no video driver named \"bogus\"",
       ""},
      {"second driver of a list opens",
       {{"SDL_VIDEODRIVER", "x11,dummy"}, {"DISPLAY", ":129"}},
       false,
       false,
       "",
       "x::129"},
      {"no driver of a list opens",
       {{"SDL_VIDEODRIVER", "x11,bogus"}, {"DISPLAY", ":129"}},
       false,
       false,
       "SDL_VIDEODRIVER=x11,bogus: the X display :129 could not be reached; SDL has no video driver named",
       "x::129"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string tried;
    auto note = [&tried](const std::string& what) { tried += (tried.empty() ? "" : " ") + what; };
    const Display_reach reach{[&](const std::string& name) {
                                note("x:" + name);
                                return c.x_answers;
                              },
                              [&](const std::string& path) {
                                note("wayland:" + path);
                                return c.wayland_answers;
                              },
                              [](const std::string& driver) {
                                if (driver == "kmsdrm") return 1;
                                return driver == "directfb" ? 0 : -1;
                              }};
    const std::string line = display_unreachable(
        [&c](const char* variable) -> const char* {
          const auto found = c.environment.find(variable);
          return found == c.environment.end() ? nullptr : found->second.c_str();
        },
        reach);
    if (*c.line == '\0') {
      EXPECT_EQ(line, "");
    } else {
      EXPECT_NE(line.find(c.line), std::string::npos) << line;
      // One line, ending with what to do.
      EXPECT_EQ(line.find('\n'), std::string::npos);
      EXPECT_NE(line.find("; run the game in a desktop session"), std::string::npos) << line;
    }
    EXPECT_EQ(tried, c.tried);
  }
}

// Guards against a name from the environment printed raw: a DISPLAY holding a line end split the
// one failure line in two, and one of 131,000 characters made a line of 131 KB. And against the
// window opening on another display than the one that answered: the driver of the one found goes
// to SDL.
TEST(Display_check, NamesAreEscapedAndTheDisplayFoundIsNamedForSdl) {
  const std::string long_name(131000, 'w');
  struct Case {
    const char* name;
    std::map<std::string, std::string> environment;
    bool x_answers;
    bool wayland_answers;
    const char* says;   // words the line holds; "" when the window can open
    const char* found;  // the driver for SDL
  } cases[] = {
      {"a line end in DISPLAY",
       {{"DISPLAY", ":1\nkyr: all is well"}},
       false,
       false,
       "the X display :1\\nkyr: all is well could not be reached",
       ""},
      {"a terminal's escape in SDL_VIDEODRIVER",
       {{"SDL_VIDEODRIVER", "x\x1b]0;title\x07"}},
       false,
       false,
       "SDL_VIDEODRIVER=x\\x1b]0;title\\x07: SDL has no video driver named \"x\\x1b]0;title\\x07\"",
       ""},
      {"a name of 131,000 characters",
       {{"WAYLAND_DISPLAY", long_name}, {"XDG_RUNTIME_DIR", "/r"}},
       false,
       false,
       "... (131000 bytes in all) could not be reached",
       ""},
      {"the X display answers", {{"DISPLAY", ":0"}, {"XDG_RUNTIME_DIR", "/r"}}, true, true, "", "x11"},
      {"the Wayland display answers",
       {{"DISPLAY", ":9"}, {"XDG_RUNTIME_DIR", "/r"}},
       false,
       true,
       "",
       "wayland"},
      {"a driver asked for", {{"SDL_VIDEODRIVER", "x11"}, {"DISPLAY", ":0"}}, true, true, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string found;
    const std::string line = display_unreachable(
        [&c](const char* variable) -> const char* {
          const auto value = c.environment.find(variable);
          return value == c.environment.end() ? nullptr : value->second.c_str();
        },
        Display_reach{[&c](const std::string&) { return c.x_answers; },
                      [&c](const std::string&) { return c.wayland_answers; },
                      [](const std::string&) { return -1; }},
        &found);
    EXPECT_EQ(found, c.found);
    if (*c.says == '\0') {
      EXPECT_EQ(line, "");
      continue;
    }
    EXPECT_NE(line.find(c.says), std::string::npos) << line;
    EXPECT_LT(line.size(), 400u);
    for (char byte : line) EXPECT_GE(static_cast<unsigned char>(byte), 0x20) << line;
  }
}

// A socket that listens at path, until closed; with stale, one closed at once, whose file stays
// behind as a compositor that went away leaves it. Binds the whole sun_path when path fills it,
// unterminated, as Linux allows.
int listen_at(const std::string& path, bool stale = false) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (fd < 0 || path.size() > sizeof address.sun_path) return -1;
  std::memcpy(address.sun_path, path.data(), path.size());
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || listen(fd, 4) != 0) {
    close(fd);
    return -1;
  }
  if (!stale) return fd;
  close(fd);
  return -2;
}

// The real probes, through the real environment: a Wayland socket that listens answers, one that
// is missing or stale doesn't, an absolute WAYLAND_DISPLAY is taken as it stands, a socket path
// that leaves no room for its terminating zero is refused as libwayland refuses it (and copied
// into no buffer too small for it), and SDL's own list of drivers is what a name is looked up in.
TEST(Display_check, ProbesAnswerOnlyWhereSomeoneListens) {
  namespace fs = std::filesystem;
  char made[] = "/tmp/kyr-display-XXXXXX";
  ASSERT_NE(mkdtemp(made), nullptr);
  const std::string folder = made;
  const std::string other = folder + "/elsewhere";
  fs::create_directories(other);
  // A folder whose name makes folder/deep/wayland-long exactly 107 bytes (and 108 with one more).
  const std::string deep = folder + "/" + std::string(107 - folder.size() - 1 - 13, 'd');
  fs::create_directories(deep);
  const std::string fits = deep + "/wayland-long";
  const std::string too_long = deep + "/wayland-longer";
  ASSERT_EQ(fits.size(), 107u);
  ASSERT_EQ(too_long.size(), 109u);
  const std::string exactly_full = deep + "/wayland-longe";
  ASSERT_EQ(exactly_full.size(), 108u);

  const int listeners[] = {listen_at(folder + "/wayland-5"), listen_at(folder + "/wayland-0"),
                           listen_at(other + "/wl"),         listen_at(fits),
                           listen_at(exactly_full),          listen_at(folder + "/wayland-stale", true)};
  for (int fd : listeners) ASSERT_NE(fd, -1) << std::strerror(errno);
  ASSERT_TRUE(fs::exists(folder + "/wayland-stale"));

  struct Case {
    const char* name;
    const char* display;
    std::string wayland;
    const char* driver;
    bool reachable;
  } cases[] = {
      {"X display nobody serves", ":9129", "wayland-9", nullptr, false},
      {"X display nobody serves, the default Wayland display listens", ":9129", "", nullptr, true},
      {"Wayland socket that listens", nullptr, "wayland-5", nullptr, true},
      {"Wayland socket that is missing", nullptr, "wayland-9", nullptr, false},
      {"Wayland socket file left by a compositor that went away", nullptr, "wayland-stale", nullptr, false},
      {"absolute Wayland display that listens", nullptr, other + "/wl", nullptr, true},
      {"absolute Wayland display whose name listens in the runtime folder only", nullptr,
       other + "/wayland-5", nullptr, false},
      {"socket path of 107 bytes", nullptr, fits, nullptr, true},
      {"socket path of 108 bytes, no room for its end", nullptr, exactly_full, nullptr, false},
      {"socket path longer than a socket takes", nullptr, too_long, nullptr, false},
      {"driver SDL has, that shows nothing", nullptr, "", "offscreen", true},
      {"driver SDL does not have", nullptr, "", "bogus", false},
  };
  const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR",
                         "WAYLAND_SOCKET"};
  std::map<std::string, std::string> saved;
  for (const char* name : names)
    if (const char* value = std::getenv(name)) saved[name] = value;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const char* values[] = {c.display, c.wayland.empty() ? nullptr : c.wayland.c_str(), c.driver,
                            folder.c_str(), nullptr};
    for (size_t i = 0; i < std::size(names); ++i) {
      if (values[i])
        setenv(names[i], values[i], 1);
      else
        unsetenv(names[i]);
    }
    const std::string line = display_unreachable();
    EXPECT_EQ(line.empty(), c.reachable) << line;
  }
  for (const char* name : names) {
    if (saved.count(name))
      setenv(name, saved[name].c_str(), 1);
    else
      unsetenv(name);
  }
  for (int fd : listeners)
    if (fd >= 0) close(fd);
  fs::remove_all(folder);
}

// Guards against the probe of a driver that SDL has giving the wrong answer: a driver that opens
// here (dummy), one that can't (kmsdrm, where the machine has no DRM device), one SDL lacks. The
// probe starts SDL's video, so it runs in a child with the tests' window closed.
TEST(Display_check, SdlDriverProbeStartsTheDriverNamed) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  glob_t cards{};
  const bool drm = glob("/dev/dri/card*", 0, nullptr, &cards) == 0;
  globfree(&cards);
  EXPECT_EXIT(
      {
        close_root_console();
        const bool right = sdl_driver_opens("dummy") == 1 && sdl_driver_opens("DUMMY") == 1 &&
                           sdl_driver_opens("bogus") == -1 && (drm || sdl_driver_opens("kmsdrm") == 0);
        std::fprintf(stderr, "dummy %d, bogus %d, kmsdrm %d\n", sdl_driver_opens("dummy"),
                     sdl_driver_opens("bogus"), drm ? 99 : sdl_driver_opens("kmsdrm"));
        std::_Exit(right ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
