// The look for a display before SDL starts: which display or driver the line names, for every
// way the environment can ask for one, and the probes themselves on displays nobody serves.
#include "platform/display_check.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

// Guards against a display that nobody serves (a wrong DISPLAY, a WAYLAND_DISPLAY with no
// compositor, an SDL_VIDEODRIVER that can't open) reaching SDL, which probes every driver, lets
// libwayland write a line of its own and opens the window on its offscreen driver. Each case gives the
// environment, which displays answer, and the line expected: empty, or the words it must hold.
TEST(Display_check, NamesTheDisplayThatCouldNotBeReached) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> environment;
    bool x_answers;
    bool wayland_answers;
    const char* line;  // "" when the window can open
  };
  const Case cases[] = {
      {"nothing set", {}, true, true, "no display was found to open the window on; run the game"},
      {"everything empty",
       {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}},
       true,
       true,
       "no display was found to open the window on"},
      {"X display served", {{"DISPLAY", ":0"}}, true, false, ""},
      {"X display not served",
       {{"DISPLAY", ":129"}},
       false,
       false,
       "the X display :129 could not be reached; run"},
      {"X host unknown",
       {{"DISPLAY", "nohost.invalid:0"}},
       false,
       false,
       "the X display nohost.invalid:0 could not be reached"},
      {"Wayland display served",
       {{"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_RUNTIME_DIR", "/run/user/1"}},
       false,
       true,
       ""},
      {"Wayland display not served",
       {{"WAYLAND_DISPLAY", "wayland-9"}, {"XDG_RUNTIME_DIR", "/run/user/1"}},
       false,
       false,
       "the Wayland display wayland-9 could not be reached"},
      {"Wayland display with no runtime folder",
       {{"WAYLAND_DISPLAY", "wayland-0"}},
       false,
       true,
       "the Wayland display wayland-0 could not be reached (XDG_RUNTIME_DIR is not set)"},
      {"Wayland socket handed over", {{"WAYLAND_SOCKET", "3"}}, false, false, ""},
      {"either display answers",
       {{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_RUNTIME_DIR", "/r"}},
       false,
       true,
       ""},
      {"neither display answers",
       {{"DISPLAY", ":129"}, {"WAYLAND_DISPLAY", "wayland-9"}, {"XDG_RUNTIME_DIR", "/r"}},
       false,
       false,
       "the X display :129 could not be reached, and the Wayland display wayland-9 could not be reached"},
      {"driver x11 on a display served", {{"SDL_VIDEODRIVER", "x11"}, {"DISPLAY", ":0"}}, true, false, ""},
      {"driver x11 on a display not served",
       {{"SDL_VIDEODRIVER", "x11"}, {"DISPLAY", ":129"}},
       false,
       false,
       "SDL_VIDEODRIVER=x11: the X display :129 could not be reached"},
      {"driver x11 with no display",
       {{"SDL_VIDEODRIVER", "x11"}},
       true,
       true,
       "SDL_VIDEODRIVER=x11: DISPLAY names no X display"},
      {"driver wayland not served",
       {{"SDL_VIDEODRIVER", "wayland"}, {"XDG_RUNTIME_DIR", "/r"}},
       true,
       false,
       "SDL_VIDEODRIVER=wayland: the Wayland display wayland-0 could not be reached"},
      {"driver that shows nothing", {{"SDL_VIDEODRIVER", "dummy"}}, false, false, ""},
      {"driver that opens", {{"SDL_VIDEODRIVER", "kmsdrm"}}, false, false, ""},
      {"driver that can't open",
       {{"SDL_VIDEODRIVER", "directfb"}},
       false,
       false,
       "SDL_VIDEODRIVER=directfb: SDL's directfb video driver could not open"},
      {"driver SDL does not have",
       {{"SDL_VIDEODRIVER", "bogus"}},
       true,
       true,
       "SDL_VIDEODRIVER=bogus: SDL has no video driver named \"bogus\""},
      {"second driver of a list opens",
       {{"SDL_VIDEODRIVER", "x11,dummy"}, {"DISPLAY", ":129"}},
       false,
       false,
       ""},
      {"no driver of a list opens",
       {{"SDL_VIDEODRIVER", "x11,bogus"}, {"DISPLAY", ":129"}},
       false,
       false,
       "SDL_VIDEODRIVER=x11,bogus: the X display :129 could not be reached; SDL has no video driver named"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string x_tried;
    std::string wayland_tried;
    const Display_reach reach{[&](const std::string& name) {
                                x_tried = name;
                                return c.x_answers;
                              },
                              [&](const std::string& path) {
                                wayland_tried = path;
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
    // The Wayland socket is looked for in the runtime folder.
    if (wayland_tried.size() > 0) {
      EXPECT_EQ(wayland_tried.rfind(c.environment.at("XDG_RUNTIME_DIR") + "/", 0), 0u) << wayland_tried;
    }
    if (!x_tried.empty()) {
      EXPECT_EQ(x_tried, c.environment.at("DISPLAY"));
    }
  }
}

// The real probes: an X display and a Wayland socket nobody serves don't answer, a socket
// that listens does, and SDL's own list of drivers is what a name is looked up in.
TEST(Display_check, ProbesAnswerOnlyWhereSomeoneListens) {
  char folder[] = "/tmp/kyr-display-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string socket_path = std::string(folder) + "/wayland-5";
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, socket_path.c_str());
  ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 1), 0);

  struct Case {
    const char* name;
    const char* display;
    const char* wayland;
    const char* driver;
    bool reachable;
  } cases[] = {
      {"X display nobody serves", ":9129", nullptr, nullptr, false},
      {"Wayland socket that listens", nullptr, "wayland-5", nullptr, true},
      {"Wayland socket that is missing", nullptr, "wayland-9", nullptr, false},
      {"driver SDL has, that shows nothing", nullptr, nullptr, "offscreen", true},
      {"driver SDL does not have", nullptr, nullptr, "bogus", false},
  };
  const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR",
                         "WAYLAND_SOCKET"};
  std::map<std::string, std::string> saved;
  for (const char* name : names)
    if (const char* value = std::getenv(name)) saved[name] = value;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const char* values[] = {c.display, c.wayland, c.driver, folder, nullptr};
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
  close(listener);
  unlink(socket_path.c_str());
  rmdir(folder);
}

}  // namespace
