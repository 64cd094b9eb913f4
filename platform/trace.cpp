// The trace sink: poll() before every write, so a write never waits for the reader.
#include "platform/trace.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <iostream>

#include "platform/platform.h"

namespace {

// Room reported by poll() is room for one write of PIPE_BUF bytes.
constexpr size_t CHUNK = PIPE_BUF;
// A way out gives up on a reader that takes nothing for this long...
constexpr int STALL_MS = 100;
// ...and, once a close or quit is requested, on one that takes longer than this in all.
constexpr auto CLOSE_LINGER = std::chrono::milliseconds(200);
// While more than the bound is held, the wait for the reader looks for a close this often.
constexpr int BOUND_WAIT_MS = 20;

Trace_sink* game_trace = nullptr;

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

bool Trace_sink::write_some(int timeout_ms) {
  pollfd p{fd_, POLLOUT, 0};
  int ready = poll(&p, 1, timeout_ms);
  if (ready < 0) return errno == EINTR;
  if (ready == 0) return false;
  while (held() > 0) {
    if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) {
      // The reader has gone: the trace ends here.
      ended_ = true;
      buffer_.clear();
      buffer_.shrink_to_fit();
      sent_ = 0;
      return true;
    }
    if (!(p.revents & POLLOUT)) break;
    ssize_t written = write(fd_, buffer_.data() + sent_, std::min(held(), CHUNK));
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
  return true;
}

void Trace_sink::write_out() {
  if (ended_ || held() == 0) return;
  write_some(0);
  while (!ended_ && held() > bound_) {
    end_if_quit_requested();
    write_some(BOUND_WAIT_MS);
  }
}

void Trace_sink::finish() {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  while (!ended_ && held() > 0) {
    if (!write_some(STALL_MS)) return;
    if (Clock::now() - start > CLOSE_LINGER && quit_requested()) return;
  }
}

void start_trace() {
  // A reader that goes away must not end the game: its writes fail with EPIPE instead.
  std::signal(SIGPIPE, SIG_IGN);
  game_trace = new Trace_sink(STDOUT_FILENO);  // lives to the end of the process
  std::cout.rdbuf(game_trace);
}

void write_trace() {
  if (game_trace) game_trace->write_out();
}

void finish_trace() {
  if (game_trace) game_trace->finish();
}
