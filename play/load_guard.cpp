// The process guard run at load, linked into every program of the game (kyr and the seeded entry)
// as an object of its own, so that no program depends on which of its sources includes what.
#include "platform/platform.h"

namespace {

// Runs before the initialisers of every library and of the game's own globals, right after the
// dynamic loader has done its work: quit signals and the standard descriptors are guarded from
// the process's first instant, not only from main().
void guard_at_load(int, char**, char**) { guard_process(); }

__attribute__((section(".preinit_array"), used)) void (*const guard_at_load_entry)(int, char**,
                                                                                   char**) = guard_at_load;

}  // namespace
