// The process's resources running short: too many open files, no memory left. A start-up step
// that fails for want of them says so, in place of the reason it would give otherwise.
#pragma once

#include <cstddef>
#include <string>

// Words for the shortage that error (an errno value) names, with the limit the process has
// ("too many open files (the game may have 6 open at once: ulimit -n)"); empty for any other
// error.
std::string resource_shortage(int error);

// The same words into words (at most size bytes with the terminating zero), without allocating
// (for the guard that runs before the heap may be used); their length.
size_t shortage_words(int error, char* words, size_t size);

// After a start-up step failed for a reason it can't tell: the shortage that most likely made it
// fail, from error (the errno the step left), SDL's last error ("Out of memory"), or a look at
// what the process can still open and map; empty when nothing is short.
std::string shortage_after_failure(int error);

// Whether bytes more of memory can be mapped now (async-signal-safe: it calls only mmap and
// munmap).
bool memory_to_spare(size_t bytes);
