// The trace: the lines the game writes to std::cout, gathered in memory and written to standard
// output at each flush of the console, before each blocking wait and at every way out. A reader
// that goes away ends the trace, not the game. During play a reader that stalls blocks the game
// only once the bound is held for it; at a way out the game waits for it to take the rest. A
// start-up failure's line goes to standard error through a sink of its own at the way out. What
// the sink needs to know of a quit it is given by its caller: it depends on nothing above it.
#pragma once

#include <poll.h>

#include <atomic>
#include <cstddef>
#include <streambuf>
#include <string>

// How the sink learns of a quit: requested tells whether one was requested (a close of the
// window or a quit signal), signalled whether a quit signal has arrived, signal_fd a descriptor
// that turns readable when one does (-1: none). A test left empty never reports a quit.
struct Quit_tests {
  bool (*requested)() = nullptr;
  bool (*signalled)() = nullptr;
  int (*signal_fd)() = nullptr;
};

// A stream buffer that gathers what is written to it and writes it to a file descriptor only
// when asked, as far as the reader takes it without waiting. Each write ends at a line end, so
// that wherever the writing stops the reader has whole lines (a line longer than PIPE_BUF goes
// in pieces); an unfinished last line waits for its end, or for the way out.
class Trace_sink : public std::streambuf {
 public:
  // bound: how much is held for a reader that can't keep up before write_out waits for it.
  explicit Trace_sink(int fd, size_t bound = DEFAULT_BOUND);

  static constexpr size_t DEFAULT_BOUND = 4 << 20;

  // Writes what has gathered, as far as the reader takes it now. While more than the bound
  // is held it waits for the reader; false when it stopped waiting at a quit request
  // (quit.requested), the rest still held.
  bool write_out(const Quit_tests& quit = {});

  // At a way out: writes what is left, waiting for the reader as long as it holds its end open.
  // Stops early when the reader goes away, or at a quit signal (quit.signalled, quit.signal_fd),
  // after writing what the reader takes without waiting.
  void finish(const Quit_tests& quit = {});

  // At a quit that can't wait for the game to end (async-signal-safe, what is held left as it
  // is): writes what is held as far as the reader takes it without waiting.
  void write_now() const;

  size_t held() const { return buffer_.size() - sent_; }
  // The reader has gone, or a write failed: everything from now on is dropped.
  bool ended() const { return ended_; }
  // The error of the write that failed (ENOSPC, EIO, EFBIG ...), which ended the trace; 0 when
  // none did, also when the reader went away.
  int error() const { return error_; }
  // Whether the sink is taking lines or writing them at this instant: what it holds is then in
  // the middle of changing (async-signal-safe).
  bool busy() const { return busy_.load(std::memory_order_relaxed); }

 protected:
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int_type overflow(int_type c) override;

 private:
  // Waits at most timeout_ms for room, then writes as much as the reader takes without
  // waiting; false when there was no room. at_end: what is held ends the trace, an unfinished
  // last line included.
  bool write_some(int timeout_ms, bool at_end);
  // Writes as much as the reader takes without waiting, p being poll()'s answer for fd_.
  void write_ready(pollfd& p, bool at_end);
  // How many of the held bytes from offset sent the next write takes: whole lines, at most
  // PIPE_BUF.
  size_t next_write(size_t sent, bool at_end) const;
  // Ends the trace: the reader went away (error 0) or a write failed with error.
  void end(int error);

  int fd_;
  size_t bound_;
  std::string buffer_;
  size_t sent_ = 0;  // bytes of buffer_ already written
  bool ended_ = false;
  int error_ = 0;
  std::atomic<bool> busy_{false};
};

// Gives std::cout a sink on standard output that learns of a quit through quit, and ignores
// SIGPIPE and SIGXFSZ (a write past the file size limit fails with EFBIG instead of killing the
// game); called once at start-up.
void start_trace(const Quit_tests& quit = {});

// Writes the game's trace gathered so far (nothing before start_trace); false when a quit was
// requested while it waited for a slow reader.
bool write_trace();

// Writes what is left of the game's trace at a way out of the program; when a write of it failed
// (not a reader that went away), adds the line that says so to the error lines.
void finish_trace();

// Keeps line for standard error at the way out (a start-up failure, a trace that could not be
// written, an error that ended the game), after the trace.
void add_error_line(const std::string& line);

// At a way out, after finish_trace: writes the error lines, each with a line end, to standard
// error, waiting for its reader as finish_trace waits, so that a quit signal ends a wait for one
// that never reads.
void finish_error_lines();

// The exit status of the way out: 1 when an error line was kept, else 0 (async-signal-safe).
int way_out_status();

// Whether the game's trace is taking lines or writing them at this instant (async-signal-safe).
bool trace_busy();

// At a quit that can't wait for the game to end (async-signal-safe, the trace not busy): writes
// what of the game's trace and of the error lines not yet written the readers take without
// waiting.
void write_what_the_readers_take_now();
