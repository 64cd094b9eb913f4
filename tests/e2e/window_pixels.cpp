// Prints the colours of a rectangle of an X window's pixels, one "R,G,B" line per pixel, row by row:
// a check of a few cells of the screen without the cost of a screenshot.
// Usage: window_pixels WINDOW_ID X Y WIDTH HEIGHT   (the id decimal or 0x hexadecimal, as xdotool prints it)
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>

namespace {

bool read_number(const char* text, unsigned long& value) {
  char* end = nullptr;
  value = std::strtoul(text, &end, 0);
  return end && end != text && *end == '\0';
}

// The position of a mask's lowest set bit and the mask's width, to take a channel out of a pixel.
int channel(unsigned long pixel, unsigned long mask) {
  int shift = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  const unsigned long value = (pixel >> shift) & mask;
  return mask ? static_cast<int>(value * 255 / mask) : 0;
}

}  // namespace

int main(int argc, char** argv) {
  unsigned long window = 0, x = 0, y = 0, width = 0, height = 0;
  if (argc != 6 || !read_number(argv[1], window) || !read_number(argv[2], x) || !read_number(argv[3], y) ||
      !read_number(argv[4], width) || !read_number(argv[5], height) || window == 0 || width == 0 ||
      height == 0) {
    std::fprintf(stderr, "usage: window_pixels WINDOW_ID X Y WIDTH HEIGHT\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "window_pixels: cannot open display\n");
    return 1;
  }
  XImage* image = XGetImage(display, window, static_cast<int>(x), static_cast<int>(y),
                            static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (!image) {
    std::fprintf(stderr, "window_pixels: cannot read the pixels of window %s\n", argv[1]);
    XCloseDisplay(display);
    return 1;
  }
  for (unsigned long row = 0; row < height; ++row) {
    for (unsigned long column = 0; column < width; ++column) {
      const unsigned long pixel = XGetPixel(image, static_cast<int>(column), static_cast<int>(row));
      std::printf("%d,%d,%d\n", channel(pixel, image->red_mask), channel(pixel, image->green_mask),
                  channel(pixel, image->blue_mask));
    }
  }
  XDestroyImage(image);
  XCloseDisplay(display);
  return 0;
}
