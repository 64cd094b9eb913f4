// The process guard run at load, linked into every program of the game (kyr and the seeded entry)
// as an object of its own, so that no program depends on which of its sources includes what.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "platform/shortage.h"

namespace {

// What the game's globals and start-up take before they can say what is short: its consoles,
// view maps and first level.
constexpr size_t MEMORY_AT_START = 4u << 20;

// Runs before the initialisers of every library and of the game's own globals, right after the
// dynamic loader has done its work: quit signals and the standard descriptors are guarded from
// the process's first instant, not only from main(). With too little memory left for the globals
// (libtcod does not check that its consoles were made), the game ends here with its one line.
void guard_at_load(int, char**, char**) {
  guard_process();
  if (memory_to_spare(MEMORY_AT_START)) return;
  char shortage[128];
  shortage_words(ENOMEM, shortage, sizeof shortage);
  char line[256];
  const int length =
      std::snprintf(line, sizeof line, "kyr: cannot start: %s: its consoles could not be made\n", shortage);
  if (length > 0) [[maybe_unused]]
    ssize_t written = write(STDERR_FILENO, line, std::strlen(line));
  _exit(1);
}

__attribute__((section(".preinit_array"), used)) void (*const guard_at_load_entry)(int, char**,
                                                                                   char**) = guard_at_load;

}  // namespace
