// Shortages of descriptors and memory, named with the limits that cause them.
#include "platform/shortage.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// A failed step that leaves fewer than this many descriptors free ran short of them: SDL's window
// alone takes two connections to the display.
constexpr int DESCRIPTORS_TO_SPARE = 4;
// One that leaves less than this much memory to map ran short of memory: the window's surface
// alone takes three megabytes.
constexpr size_t MEMORY_TO_SPARE = 4u << 20;

// 0 when n more descriptors can be opened now, else the error of the open that failed.
int descriptors_short_of(int n) {
  int opened[DESCRIPTORS_TO_SPARE];
  int count = 0;
  while (count < n && (opened[count] = open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0) ++count;
  const int error = count == n ? 0 : errno;
  while (count > 0) close(opened[--count]);
  return error;
}

}  // namespace

size_t shortage_words(int error, char* words, size_t size) {
  rlimit limit{};
  int n = 0;
  switch (error) {
    case EMFILE:
      if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        n = std::snprintf(words, size, "too many open files");
      else
        n = std::snprintf(words, size, "too many open files (the game may have %llu open at once: ulimit -n)",
                          static_cast<unsigned long long>(limit.rlim_cur));
      break;
    case ENFILE:
      n = std::snprintf(words, size, "too many open files on the system");
      break;
    case ENOMEM:
      if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        n = std::snprintf(words, size, "out of memory");
      else
        n = std::snprintf(words, size, "out of memory (the game may use %llu MB: ulimit -v)",
                          static_cast<unsigned long long>(limit.rlim_cur >> 20));
      break;
    default:
      break;
  }
  if (n <= 0) {
    if (size > 0) words[0] = '\0';
    return 0;
  }
  return std::min(static_cast<size_t>(n), size > 0 ? size - 1 : 0);
}

std::string resource_shortage(int error) {
  char words[128];
  return std::string(words, shortage_words(error, words, sizeof words));
}

std::string shortage_after_failure(int error) {
  std::string shortage = resource_shortage(error);
  if (!shortage.empty()) return shortage;
  const char* sdl = SDL_GetError();
  if (sdl && std::strstr(sdl, "Out of memory")) return resource_shortage(ENOMEM);
  if (const int short_of = descriptors_short_of(DESCRIPTORS_TO_SPARE)) return resource_shortage(short_of);
  if (!memory_to_spare(MEMORY_TO_SPARE)) return resource_shortage(ENOMEM);
  return "";
}

bool memory_to_spare(size_t bytes) {
  void* block =
      mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (block == MAP_FAILED) return false;
  munmap(block, bytes);
  return true;
}
