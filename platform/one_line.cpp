// Outside text escaped and cut for one line.
#include "platform/one_line.h"

#include <algorithm>
#include <cstdio>

namespace {

// The length of the UTF-8 character that starts at text[i], 0 when the bytes there are not one
// or it is a C1 control (U+0080 to U+009F).
size_t utf8_length(const std::string& text, size_t i) {
  const auto byte = [&text](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char first = byte(i);
  size_t length = 0;
  unsigned long point = 0;
  if (first >= 0xc2 && first <= 0xdf) {
    length = 2;
    point = first & 0x1f;
  } else if (first >= 0xe0 && first <= 0xef) {
    length = 3;
    point = first & 0x0f;
  } else if (first >= 0xf0 && first <= 0xf4) {
    length = 4;
    point = first & 0x07;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xc0) != 0x80) return 0;
    point = point << 6 | (byte(i + k) & 0x3f);
  }
  // Overlong forms, surrogates, points past U+10FFFF and the C1 controls are no text to show.
  const unsigned long least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (point < least[length] || (point >= 0xd800 && point <= 0xdfff) || point > 0x10ffff) return 0;
  return point < 0xa0 ? 0 : length;
}

}  // namespace

std::string message_line(const std::string& message, size_t most) {
  std::string text = message;
  std::replace(text.begin(), text.end(), '\n', ' ');
  return one_line(text, most);
}

std::string one_line(const std::string& text, size_t most) {
  std::string line;
  size_t i = 0;
  while (i < text.size() && i < most) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      line += static_cast<char>(c);
      ++i;
      continue;
    }
    if (const size_t length = c >= 0x80 ? utf8_length(text, i) : 0) {
      line.append(text, i, length);
      i += length;
      continue;
    }
    switch (c) {
      case '\n':
        line += "\\n";
        break;
      case '\r':
        line += "\\r";
        break;
      case '\t':
        line += "\\t";
        break;
      case '\\':
        line += "\\\\";
        break;
      default: {
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
        line += escaped;
      }
    }
    ++i;
  }
  if (i < text.size()) line += "... (" + std::to_string(text.size()) + " bytes in all)";
  return line;
}
