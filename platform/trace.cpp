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

}  // namespace

Trace_sink::Trace_sink(int fd, size_t bound) : fd_(fd), bound_(bound) {}

std::streamsize Trace_sink::xsputn(const char* s, std::streamsize n) {
  if (!ended_) buffer_.append(s, static_cast<size_t>(n));
  return n;
}

Trace_sink::int_type Trace_sink::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  if (!ended_) buffer_.push_back(traits_type::to_char_type(c));
  return c;
}

bool Trace_sink::write_some(int timeout_ms, bool at_end) {
  pollfd p{fd_, POLLOUT, 0};
  int ready = poll(&p, 1, timeout_ms);
  if (ready < 0) return errno == EINTR;
  if (ready == 0) return false;
  write_ready(p, at_end);
  return true;
}

size_t Trace_sink::next_write(bool at_end) const {
  const size_t n = std::min(held(), CHUNK);
  if (at_end && n == held()) return n;
  const char* start = buffer_.data() + sent_;
  const void* line_end = memrchr(start, '\n', n);
  if (line_end) return static_cast<size_t>(static_cast<const char*>(line_end) - start) + 1;
  // A line longer than a chunk can only go in pieces.
  return n == CHUNK ? n : 0;
}

void Trace_sink::write_ready(pollfd& p, bool at_end) {
  while (held() > 0) {
    if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) {
      // The reader has gone: the trace ends here.
      ended_ = true;
      buffer_.clear();
      buffer_.shrink_to_fit();
      sent_ = 0;
      return;
    }
    const size_t n = next_write(at_end);
    if (!(p.revents & POLLOUT) || n == 0) break;
    ssize_t written = write(fd_, buffer_.data() + sent_, n);
    if (written < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) break;
      p.revents = POLLERR;
      continue;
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
  if (ended_ || held() == 0) return true;
  write_some(0, false);
  while (!ended_ && held() > bound_) {
    if (quit.requested && quit.requested()) return false;
    write_some(BOUND_WAIT_MS, false);
  }
  return true;
}

void Trace_sink::finish(const Quit_tests& quit) {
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
  game_quit = quit;
  game_trace = new Trace_sink(STDOUT_FILENO);  // lives to the end of the process
  std::cout.rdbuf(game_trace);
}

bool write_trace() { return !game_trace || game_trace->write_out(game_quit); }

void finish_trace() {
  if (game_trace) game_trace->finish(game_quit);
}

void finish_with_error_line(const std::string& line) {
  Trace_sink sink(STDERR_FILENO);
  std::ostream(&sink) << line << '\n';
  sink.finish(game_quit);
}
