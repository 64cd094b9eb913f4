// Benchmark entry: a headless root console with the game's font and glyph bindings.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "display/glyphs.h"
#include "play/main9.h"

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  TCODConsole::setCustomFont(KYR_FONT_PATH, TCOD_FONT_LAYOUT_ASCII_INCOL, 16, 256);
  TCODConsole::initRoot(win_x, win_y, "Kyr", false, TCOD_RENDERER_SDL);
  TCODSystem::setFps(0);  // no frame pacing: measure the work, not the cap
  install_glyphs();
  myvector.assign(1, &player);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
