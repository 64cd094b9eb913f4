// Benchmark entry: a root console with the game's font and glyph bindings, headless (SDL's dummy
// driver) unless SDL_VIDEODRIVER names another. The game's trace goes through its sink to standard
// output as in play, but standard output is /dev/null here; the report goes to the standard output
// the program was given.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <ext/stdio_filebuf.h>
#include <iostream>
#include <memory>

#include "display/font_sheet.h"
#include "display/glyphs.h"
#include "platform/platform.h"
#include "platform/trace.h"
#include "play/main9.h"

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  const int report_fd = dup(STDOUT_FILENO);
  const int null_fd = open("/dev/null", O_WRONLY);
  if (report_fd < 0 || null_fd < 0 || dup2(null_fd, STDOUT_FILENO) < 0) {
    std::cerr << "cannot send standard output to /dev/null\n";
    return 1;
  }
  close(null_fd);
  start_trace();
  __gnu_cxx::stdio_filebuf<char> report_buf(report_fd, std::ios::out);
  std::ostream report(&report_buf);

  use_font_sheet(KYR_FONT_PATH);
  open_root_console(win_x, win_y, "Kyr");
  TCODSystem::setFps(0);  // no frame pacing: measure the work, not the cap
  install_glyphs();
  set_start_of_play();

  benchmark::Initialize(&argc, argv);
  benchmark::AddCustomContext("video driver", SDL_GetCurrentVideoDriver());
  std::unique_ptr<benchmark::BenchmarkReporter> reporter(benchmark::CreateDefaultDisplayReporter());
  reporter->SetOutputStream(&report);
  reporter->SetErrorStream(&std::cerr);
  benchmark::RunSpecifiedBenchmarks(reporter.get());
  benchmark::Shutdown();
  report.flush();
  return 0;
}
