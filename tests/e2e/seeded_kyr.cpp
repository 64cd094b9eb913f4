// The game on known levels, for the end-to-end scenarios: `kyr_seeded SEED [KEY_WAITS]` puts
// libtcod's default generator, the one every draw of the game takes, into the state of a fresh
// generator with that seed, then runs the game as kyr does. With KEY_WAITS, that file gains a byte on
// every turn of a blocking wait for a key: a scenario sees when a combat prompt, which drops the keys
// typed before its wait begins, is ready for the next key.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <libtcod.hpp>

#include "platform/platform.h"
#include "play/startup.h"

int main(int argc, char** argv) {
  char* end = nullptr;
  errno = 0;
  const unsigned long seed = argc >= 2 ? std::strtoul(argv[1], &end, 10) : 0;
  if (argc < 2 || argc > 3 || end == argv[1] || *end != '\0' || errno != 0 || seed > 0xffffffffUL) {
    std::fprintf(stderr, "usage: kyr_seeded SEED [KEY_WAITS]   (SEED from 0 to 4294967295)\n");
    return 2;
  }
  if (argc == 3) {
    const int fd = open(argv[2], O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
      std::perror(argv[2]);
      return 2;
    }
    wait_idle_hook = [fd] { [[maybe_unused]] ssize_t written = write(fd, ".", 1); };
  }
  TCODRandom seeded(static_cast<uint32_t>(seed));
  TCODRandom::getInstance()->restore(&seeded);
  return kyr_main();
}
