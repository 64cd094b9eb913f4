// The trace sink: poll() before every write, so a write never waits for the reader unless the
// sink means to wait.
#include "platform/trace.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <iostream>

namespace {

// Room reported by poll() is room for one write of PIPE_BUF bytes.
constexpr size_t CHUNK = PIPE_BUF;
// While more than the bound is held, the wait for the reader looks for a close this often.
constexpr int BOUND_WAIT_MS = 20;

Trace_sink* game_trace = nullptr;
Quit_tests game_quit;
bool trace_failure_said = false;

// The error lines for the way out, in a buffer of their own that a quit which can't wait writes
// without allocating; claimed once the way out writes them itself.
char error_lines[8192];
std::atomic<size_t> error_length{0};
std::atomic<bool> error_lines_claimed{false};

// Marks a sink busy for the length of a scope (scopes nest); the fences keep the compiler from
// moving the sink's work across the marks, as a signal handler on the same thread would see it.
class Busy {
 public:
  explicit Busy(std::atomic<bool>& busy) : busy_(busy), was_(busy.load(std::memory_order_relaxed)) {
    busy_.store(true, std::memory_order_relaxed);
    std::atomic_signal_fence(std::memory_order_seq_cst);
  }
  ~Busy() {
    std::atomic_signal_fence(std::memory_order_seq_cst);
    busy_.store(was_, std::memory_order_relaxed);
  }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

 private:
  std::atomic<bool>& busy_;
  const bool was_;
};

// Writes bytes to fd as far as its reader takes them without waiting, in writes of at most a
// chunk (async-signal-safe); returns how many were written.
size_t write_without_waiting(int fd, const char* bytes, size_t size) {
  size_t sent = 0;
  pollfd p{fd, POLLOUT, 0};
  while (sent < size) {
    p.revents = 0;
    if (poll(&p, 1, 0) <= 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL)) || !(p.revents & POLLOUT)) break;
    const ssize_t written = write(fd, bytes + sent, std::min(size - sent, CHUNK));
    if (written < 0) {
      if (errno == EINTR) continue;
      break;
    }
    sent += static_cast<size_t>(written);
  }
  return sent;
}

// The game's trace failed: its line, once.
void say_if_the_trace_failed() {
  if (!game_trace || game_trace->error() == 0 || trace_failure_said) return;
  trace_failure_said = true;
  add_error_line(std::string("kyr: the trace could not be written to standard output (") +
                 std::strerror(game_trace->error()) + "); the lines after those written are lost");
}

}  // namespace

Trace_sink::Trace_sink(int fd, size_t bound) : fd_(fd), bound_(bound) {}

std::streamsize Trace_sink::xsputn(const char* s, std::streamsize n) {
  Busy busy(busy_);
  if (!ended_) buffer_.append(s, static_cast<size_t>(n));
  return n;
}

Trace_sink::int_type Trace_sink::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  Busy busy(busy_);
  if (!ended_) buffer_.push_back(traits_type::to_char_type(c));
  return c;
}

void Trace_sink::end(int error) {
  ended_ = true;
  error_ = error;
  buffer_.clear();
  buffer_.shrink_to_fit();
  sent_ = 0;
}

void Trace_sink::write_now() const {
  if (ended_) return;
  size_t sent = sent_;
  while (sent < buffer_.size()) {
    const size_t n = next_write(sent, true);
    const size_t written = write_without_waiting(fd_, buffer_.data() + sent, n);
    if (written < n || n == 0) return;
    sent += written;
  }
}

bool Trace_sink::write_some(int timeout_ms, bool at_end) {
  Busy busy(busy_);
  pollfd p{fd_, POLLOUT, 0};
  int ready = poll(&p, 1, timeout_ms);
  if (ready < 0) return errno == EINTR;
  if (ready == 0) return false;
  write_ready(p, at_end);
  return true;
}

size_t Trace_sink::next_write(size_t sent, bool at_end) const {
  const size_t left = buffer_.size() - sent;
  const size_t n = std::min(left, CHUNK);
  if (at_end && n == left) return n;
  const char* start = buffer_.data() + sent;
  const void* line_end = memrchr(start, '\n', n);
  if (line_end) return static_cast<size_t>(static_cast<const char*>(line_end) - start) + 1;
  // A line longer than a chunk can only go in pieces.
  return n == CHUNK ? n : 0;
}

void Trace_sink::write_ready(pollfd& p, bool at_end) {
  Busy busy(busy_);
  while (held() > 0) {
    // The reader has gone: the trace ends here. A descriptor that is not open is a fault.
    if (p.revents & POLLNVAL) return end(EBADF);
    if (p.revents & (POLLERR | POLLHUP)) return end(0);
    const size_t n = next_write(sent_, at_end);
    if (!(p.revents & POLLOUT) || n == 0) break;
    ssize_t written = write(fd_, buffer_.data() + sent_, n);
    if (written < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) break;
      // A reader that went away between the poll and the write, or a write that failed (a full
      // disk, a file past its size limit, an I/O error).
      return end(errno == EPIPE ? 0 : errno);
    }
    sent_ += static_cast<size_t>(written);
    p.revents = 0;
    if (held() > 0 && poll(&p, 1, 0) <= 0) break;
  }
  if (sent_ == buffer_.size()) {
    buffer_.clear();
    sent_ = 0;
  } else if (sent_ > buffer_.size() / 2) {
    buffer_.erase(0, sent_);
    sent_ = 0;
  }
}

bool Trace_sink::write_out(const Quit_tests& quit) {
  Busy busy(busy_);
  if (ended_ || held() == 0) return true;
  write_some(0, false);
  while (!ended_ && held() > bound_) {
    if (quit.requested && quit.requested()) return false;
    write_some(BOUND_WAIT_MS, false);
  }
  return true;
}

void Trace_sink::finish(const Quit_tests& quit) {
  Busy busy(busy_);
  auto signalled = [&quit]() { return quit.signalled && quit.signalled(); };
  // The wait has no end of its own: the reader taking the rest, the reader going away or a quit
  // signal (the descriptor that the signal handler writes to) ends it.
  pollfd p[2] = {{fd_, POLLOUT, 0}, {quit.signal_fd ? quit.signal_fd() : -1, POLLIN, 0}};
  const nfds_t count = p[1].fd >= 0 ? 2 : 1;
  while (!ended_ && held() > 0 && !signalled()) {
    p[0].revents = 0;
    if (poll(p, count, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (p[0].revents != 0) write_ready(p[0], true);
  }
  // After a quit signal: what the reader takes now, without waiting.
  if (!ended_ && held() > 0) write_some(0, true);
}

void start_trace(const Quit_tests& quit) {
  // A reader that goes away must not end the game: its writes fail with EPIPE instead.
  std::signal(SIGPIPE, SIG_IGN);
  // Nor a file that reaches its size limit: its writes fail with EFBIG.
  std::signal(SIGXFSZ, SIG_IGN);
  game_quit = quit;
  game_trace = new Trace_sink(STDOUT_FILENO);  // lives to the end of the process
  std::cout.rdbuf(game_trace);
}

bool write_trace() {
  if (!game_trace) return true;
  const bool written = game_trace->write_out(game_quit);
  say_if_the_trace_failed();
  return written;
}

void finish_trace() {
  if (!game_trace) return;
  game_trace->finish(game_quit);
  say_if_the_trace_failed();
}

void add_error_line(const std::string& line) {
  const size_t length = error_length.load();
  // A full buffer keeps the lines it has: each ends at its line end.
  if (length >= sizeof error_lines - 1) return;
  const size_t n = std::min(line.size(), sizeof error_lines - 1 - length);
  std::memcpy(error_lines + length, line.data(), n);
  error_lines[length + n] = '\n';
  std::atomic_signal_fence(std::memory_order_seq_cst);
  error_length.store(length + n + 1);
}

void finish_error_lines() {
  error_lines_claimed.store(true);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  const size_t length = error_length.load();
  if (length == 0) return;
  Trace_sink sink(STDERR_FILENO);
  sink.sputn(error_lines, static_cast<std::streamsize>(length));
  sink.finish(game_quit);
}

int way_out_status() {
  const bool trace_failed = game_trace && game_trace->error() != 0;
  return error_length.load() > 0 || trace_failed ? 1 : 0;
}

bool trace_busy() { return game_trace && game_trace->busy(); }

void write_what_the_readers_take_now() {
  if (game_trace) game_trace->write_now();
  if (!error_lines_claimed.load()) write_without_waiting(STDERR_FILENO, error_lines, error_length.load());
}
