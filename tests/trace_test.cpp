// The trace sink: lines gathered until written out, a reader that goes away or stalls, the bound
// on what is held for a slow reader, and the way out.
#include "platform/trace.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "platform/platform.h"
#include "play/startup.h"
#include "tests/support/test_support.h"

namespace {

// A pipe whose read end the test drives; the write end is the sink's.
struct Pipe {
  int read_end = -1;
  int write_end = -1;
  explicit Pipe(int capacity = 0) {
    int fds[2];
    if (pipe(fds) != 0) std::abort();
    read_end = fds[0];
    write_end = fds[1];
    if (capacity > 0) fcntl(write_end, F_SETPIPE_SZ, capacity);
    fcntl(read_end, F_SETFL, O_NONBLOCK);
  }
  ~Pipe() {
    if (read_end >= 0) close(read_end);
    close(write_end);
  }
  // Everything the pipe holds now.
  std::string take(size_t at_most = SIZE_MAX) {
    std::string got;
    char chunk[4096];
    while (got.size() < at_most) {
      ssize_t n = read(read_end, chunk, std::min(sizeof chunk, at_most - got.size()));
      if (n <= 0) break;
      got.append(chunk, static_cast<size_t>(n));
    }
    return got;
  }
  void close_reader() {
    close(read_end);
    read_end = -1;
  }
};

// Numbered lines, so a lost or reordered one shows.
std::string lines(int from, int count) {
  std::string text;
  for (int i = from; i < from + count; ++i) text += "trace line " + std::to_string(i) + "\n";
  return text;
}

void put(Trace_sink& sink, const std::string& text) {
  std::ostream out(&sink);
  out << text;
}

}  // namespace

// Guards against a write call for every line: what gathers between two flushes is written at
// once, byte for byte and in order, in whole lines: an unfinished line waits for its end, or for
// the way out.
TEST(Trace, GathersUntilWrittenOut) {
  Pipe pipe;
  Trace_sink sink(pipe.write_end);
  std::ostream out(&sink);
  out << "num_rooms: " << 0 << '\n' << "Rooms array: " << 0 << std::endl;
  out << "monster move: " << 6;
  EXPECT_EQ(pipe.take(), "");
  sink.write_out();
  EXPECT_EQ(pipe.take(), "num_rooms: 0\nRooms array: 0\n");
  EXPECT_EQ(sink.held(), 15u);
  out << " (6, 4)\nmonster move: " << 4;
  sink.write_out();
  EXPECT_EQ(pipe.take(), "monster move: 6 (6, 4)\n");
  sink.finish();
  EXPECT_EQ(pipe.take(), "monster move: 4");
  EXPECT_EQ(sink.held(), 0u);
  sink.write_out();
  EXPECT_EQ(pipe.take(), "");
}

// Guards against writes cut at whatever the reader has room for: a reader that stalls, or that
// is left with what it had when a quit signal ends the way out, would get its last line cut in
// the middle. Lines of every length from 1 to 99 bytes, into a pipe of one page with no reader
// reading: the pipe holds whole lines only, as many as fit.
TEST(Trace, EveryWriteEndsInALineEnd) {
  std::string text;
  for (int i = 0; i < 400; ++i) text += std::string(static_cast<size_t>(i % 99), 'a' + i % 26) + '\n';
  Pipe pipe(4096);
  Trace_sink sink(pipe.write_end);
  put(sink, text);
  sink.write_out();
  const std::string got = pipe.take();
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back(), '\n');
  EXPECT_GT(got.size(), 4096u - 99u);
  EXPECT_TRUE(text.compare(0, got.size(), got) == 0);
  // A line longer than a write can take goes in pieces, and is not held back for good.
  Pipe wide(64 * 1024);
  Trace_sink long_line(wide.write_end);
  const std::string line = std::string(10000, 'x') + '\n';
  put(long_line, line + "next");
  long_line.write_out();
  EXPECT_EQ(wide.take(), line);
}

// Guards against a reader that stops reading freezing the game inside write(): what it can't take
// is held, and once it reads again, slowly, every line arrives in order.
TEST(Trace, StalledReaderNeverBlocksAndLosesNothing) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        alarm(20);  // a write that blocks fails the test instead of stalling the run
        Pipe pipe(4096);
        Trace_sink sink(pipe.write_end);
        const std::string text = lines(0, 20000);
        put(sink, text);
        sink.write_out();
        bool held_back = sink.held() > 0;
        std::string got;
        for (int i = 0; i < 100000 && got.size() < text.size(); ++i) {
          got += pipe.take(1000);
          sink.write_out();
        }
        std::_Exit(held_back && got == text ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// `kyr | head -c 100`: the reader's end closed, and the next write killed the game with SIGPIPE.
TEST(Trace, ReaderThatGoesAwayEndsTheTraceNotTheGame) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        Pipe pipe;
        if (dup2(pipe.write_end, STDOUT_FILENO) < 0) std::_Exit(3);
        start_trace();
        std::cout << lines(0, 10);
        write_trace();
        std::string first = pipe.take(100);
        pipe.close_reader();
        std::cout << lines(10, 1000);
        write_trace();
        std::cout << lines(1010, 10);
        write_trace();
        finish_trace();
        std::_Exit(first == lines(0, 10).substr(0, 100) && std::cout.good() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// Guards against SIGPIPE left at its default: poll() mostly sees a reader gone before the write,
// but one that leaves between the poll and the write would kill the game. The child starts with the
// default action, as a shell gives it.
TEST(Trace, WriteToAReaderThatLeftFailsAndTheGameLives) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::signal(SIGPIPE, SIG_DFL);
        Pipe pipe;
        if (dup2(pipe.write_end, STDOUT_FILENO) < 0) std::_Exit(3);
        start_trace();
        pipe.close_reader();
        const bool failed = write(STDOUT_FILENO, "x", 1) < 0 && errno == EPIPE;
        std::_Exit(failed ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// Guards against a write-out that sends one chunk and stops: a 20,000-byte trace into an empty
// pipe would deliver 4,096 bytes, and the trace fall behind the game by seconds.
TEST(Trace, OneWriteOutDeliversAllThePipeHasRoomFor) {
  Pipe pipe(64 * 1024);
  Trace_sink sink(pipe.write_end);
  const std::string text = lines(0, 1300);
  put(sink, text);
  sink.write_out();
  EXPECT_EQ(sink.held(), 0u);
  const std::string got = pipe.take();
  EXPECT_EQ(got.size(), text.size());
  EXPECT_TRUE(got == text);
}

// Guards against a flush of the console that does not write the trace out: a turn's lines would
// reach the reader only at the next blocking wait, seconds later or never.
TEST(Trace, FlushOfTheConsoleDeliversWhatHasGathered) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        alarm(20);
        Pipe pipe;
        if (dup2(pipe.write_end, STDOUT_FILENO) < 0) std::_Exit(3);
        start_trace();
        std::cout << lines(0, 100);
        flush_console();
        const bool first = pipe.take() == lines(0, 100);
        std::cout << "monster move: " << 6 << '\n';
        flush_console();
        const bool second = pipe.take() == "monster move: 6\n";
        std::_Exit(first && second ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// Past the bound the sink waits for the reader: it goes on as soon as a slow reader has taken
// enough, and a close ends the wait (the game ends) instead of waiting for a reader that never
// reads.
TEST(Trace, PastTheBoundWaitsForTheReaderButNotPastAClose) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string text = lines(0, 10000);
  EXPECT_EXIT(
      {
        alarm(20);
        Pipe pipe(4096);
        Trace_sink sink(pipe.write_end, 16 * 1024);
        put(sink, text);
        std::string got;
        std::thread reader([&]() {
          while (got.size() < text.size() - 16 * 1024) {
            got += pipe.take(512);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
          }
        });
        sink.write_out();
        const bool within_bound = sink.held() <= 16 * 1024;
        reader.join();
        for (int i = 0; i < 100000 && got.size() < text.size(); ++i) {
          got += pipe.take();
          sink.write_out();
        }
        std::_Exit(within_bound && got == text ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        alarm(20);
        Pipe pipe(4096);
        Trace_sink sink(pipe.write_end, 16 * 1024);
        put(sink, text);
        push_quit();
        const bool stopped = !sink.write_out({quit_requested});
        std::_Exit(stopped && sink.held() > 16 * 1024 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
  // The game's own trace: a quit while a flush waits for the reader ends the program.
  EXPECT_EXIT(
      {
        alarm(20);
        Pipe pipe(4096);
        if (dup2(pipe.write_end, STDOUT_FILENO) < 0) std::_Exit(3);
        start_trace({quit_requested, quit_signal_received, quit_signal_fd});
        std::cout << std::string(Trace_sink::DEFAULT_BOUND + (1 << 20), 'x');
        push_quit();
        try {
          flush_console();
        } catch (const Quit_request&) {
          std::_Exit(0);
        }
        std::_Exit(1);
      },
      testing::ExitedWithCode(0), "");
}

// Guards against a way out that gives up on a reader that pauses (a pager, a slow consumer) and
// cuts the tail: such a reader gets every byte however late it reads; one that goes away ends the
// wait; a quit signal ends it at once, after what the reader takes without waiting, even when the
// signal reaches a thread other than the waiting one.
TEST(Trace, FinishWaitsForTheReaderUntilItGoesOrASignalComes) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string text = lines(0, 5000);
  EXPECT_EXIT(
      {
        alarm(20);
        Pipe pipe(4096);
        Trace_sink sink(pipe.write_end);
        put(sink, text);
        std::string got;
        std::thread reader([&]() {
          std::this_thread::sleep_for(std::chrono::milliseconds(400));  // starts late
          while (got.size() < text.size()) {
            got += pipe.take(256);
            std::this_thread::sleep_for(std::chrono::microseconds(100));
          }
        });
        sink.finish();
        reader.join();
        std::_Exit(got == text && sink.held() == 0 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        alarm(20);
        Pipe pipe(4096);
        Trace_sink sink(pipe.write_end);
        put(sink, text);
        std::thread reader([&]() {
          std::this_thread::sleep_for(std::chrono::milliseconds(200));
          pipe.take(1000);
          pipe.close_reader();
        });
        sink.finish();
        reader.join();
        std::_Exit(sink.ended() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(sig);
    EXPECT_EXIT(
        {
          alarm(20);
          guard_process();
          Pipe pipe(4096);
          Trace_sink sink(pipe.write_end);
          put(sink, text);
          // The signal goes to another thread, whose handler runs there: nothing interrupts the
          // waiting thread's poll(), and only the descriptor the handler writes to can end it.
          std::thread sender([sig]() {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            raise(sig);
          });
          sink.finish({nullptr, quit_signal_received, quit_signal_fd});
          sender.join();
          // The pipe filled with whole lines before the signal, and ends in a line end.
          const std::string got = pipe.take();
          const bool whole = got.size() > 4096 - 20 && got.back() == '\n';
          std::_Exit(quit_signal_received() && whole && text.compare(0, got.size(), got) == 0 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
  }
}

// Guards against a way out after a quit signal that writes nothing more: the lines gathered
// since the last flush were lost though the reader had room for them.
TEST(Trace, FinishAfterAQuitSignalWritesWhatTheReaderHasRoomFor) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        alarm(20);
        guard_process();
        Pipe pipe(64 * 1024);
        if (dup2(pipe.write_end, STDOUT_FILENO) < 0) std::_Exit(3);
        start_trace({quit_requested, quit_signal_received, quit_signal_fd});
        std::cout << lines(0, 100);
        flush_console();
        std::cout << lines(100, 50);
        raise(SIGTERM);
        finish_trace();
        std::_Exit(quit_signal_received() && pipe.take() == lines(0, 150) ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// Guards against a trace that stops in silence: a write that failed (a full disk, a file past its
// size limit) ended the trace with no word and the game's exit status 0, as if a reader had gone
// away. The sink ends the trace with the write's error; a reader that went away ends it with none.
TEST(Trace, WriteThatFailsEndsTheTraceWithItsError) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* name;
    int error;
  } cases[] = {
      {"a full disk", ENOSPC}, {"a file past its size limit", EFBIG}, {"a reader that went away", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(
        {
          alarm(20);
          int fd = -1;
          Pipe pipe;
          if (c.error == ENOSPC) fd = open("/dev/full", O_WRONLY);
          if (c.error == EFBIG) {
            FILE* file = std::tmpfile();
            rlimit limit{};
            limit.rlim_cur = 4096;
            limit.rlim_max = RLIM_INFINITY;
            if (!file || setrlimit(RLIMIT_FSIZE, &limit) != 0) std::_Exit(3);
            fd = fileno(file);
          }
          if (c.error == 0) {
            fd = pipe.write_end;
            pipe.close_reader();
          }
          if (fd < 0 || dup2(fd, STDOUT_FILENO) < 0) std::_Exit(3);
          start_trace();  // ignores SIGPIPE and SIGXFSZ, as the game does
          Trace_sink sink(STDOUT_FILENO);
          put(sink, lines(0, 1000));
          sink.write_out();
          put(sink, lines(1000, 10));
          sink.finish();
          std::_Exit(sink.ended() && sink.error() == c.error && sink.held() == 0 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
  }
}

// Guards against the same fault at the game's way out: `kyr > /dev/full` played and quit ended
// with 0 and nothing said. The game ends with 1 and one line on standard error that names the
// error.
TEST(Trace, GameWhoseTraceCannotBeWrittenSaysSoAndEndsWithOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        alarm(20);
        const int report = dup(STDERR_FILENO);
        close_root_console();
        if (chdir(game_folder().c_str()) != 0) std::_Exit(3);
        const int full = open("/dev/full", O_WRONLY);
        FILE* errors = std::tmpfile();
        if (full < 0 || !errors || dup2(full, STDOUT_FILENO) < 0 || dup2(fileno(errors), STDERR_FILENO) < 0)
          std::_Exit(3);
        // A close once the title menu is up.
        std::thread closer([]() {
          for (int i = 0; i < 500 && !TCOD_sys_get_sdl_window(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
          push_quit();
        });
        const int status = kyr_main();
        closer.join();
        std::rewind(errors);
        std::string said;
        for (int c; (c = std::fgetc(errors)) != EOF;) said += static_cast<char>(c);
        const bool right =
            status == 1 && said ==
                               "kyr: the trace could not be written to standard output (No space "
                               "left on device); the lines after those written are lost\n";
        if (!right) dprintf(report, "status %d, stderr: %s", status, said.c_str());
        std::_Exit(right ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}
