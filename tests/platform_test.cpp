// The platform layer's window: the framebuffer setting it opens the root console with.
#include "platform/platform.h"

#include <SDL.h>

#include <cstdlib>

#include "tests/support/test_support.h"

// Guards against the window's framebuffer going back to software OpenGL, and against a setting that
// a user's SDL_FRAMEBUFFER_ACCELERATION can no longer override. The harness opened the root console
// through open_root_console.
TEST(Platform, FramebufferEmulationOffUnlessTheEnvironmentSaysOtherwise) {
  const char* variable = "SDL_FRAMEBUFFER_ACCELERATION";
  if (std::getenv(variable)) GTEST_SKIP() << variable << " was set when the root console was opened";
  struct Case {
    const char* environment;  // null: not set
    const char* hint;
  } cases[] = {{nullptr, "0"}, {"1", "1"}, {"opengl", "opengl"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.environment ? c.environment : "not set");
    if (c.environment)
      setenv(variable, c.environment, 1);
    else
      unsetenv(variable);
    const char* hint = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    ASSERT_NE(hint, nullptr);
    EXPECT_STREQ(hint, c.hint);
  }
  unsetenv(variable);
}
