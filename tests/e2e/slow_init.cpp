// A library to preload into the game whose initialiser takes 500 ms, as a slow library of a
// player's system may. It runs before main and before the game's own globals are built; it
// creates the file named by SLOW_INIT_STARTED first, so that a scenario knows it is running.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

constexpr auto INIT_TIME = std::chrono::milliseconds(500);

__attribute__((constructor)) void slow_initialiser() {
  const auto end = std::chrono::steady_clock::now() + INIT_TIME;
  if (const char* started = std::getenv("SLOW_INIT_STARTED")) {
    const int fd = open(started, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) close(fd);
  }
  // A signal the game catches cuts a sleep short: the initialiser takes its whole time anyway.
  while (std::chrono::steady_clock::now() < end) std::this_thread::sleep_until(end);
}

}  // namespace
