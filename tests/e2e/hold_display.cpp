// Holds one connection to the X server for as long as a scenario runs, as a desktop's window
// manager does: the server resets whenever its last client leaves, and the harness's own short
// connections (xdotool, import, the other helpers) would otherwise leave it without clients.
// Prints "connected" on standard output once the connection is open, then waits until it is
// killed or the server goes (exit status 1, and a line on standard error).
// Usage: hold_display   (on the display DISPLAY names)
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Xlib's handler of a broken connection, which must not return.
int server_gone(Display*) {
  std::fprintf(stderr, "hold_display: the X server closed the connection\n");
  std::_Exit(1);
}

}  // namespace

int main(int argc, char**) {
  if (argc != 1) {
    std::fprintf(stderr, "usage: hold_display\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "hold_display: cannot open display\n");
    return 1;
  }
  XSetIOErrorHandler(server_gone);
  std::printf("connected\n");
  std::fflush(stdout);
  // No events are selected: XNextEvent blocks in a read of the connection until it breaks.
  for (XEvent event;;) XNextEvent(display, &event);
}
