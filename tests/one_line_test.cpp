// Outside text made fit for one line: what is escaped, what passes, and where a long text is cut.
#include "platform/one_line.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Guards against a name from outside breaking the game's one line (a line end in DISPLAY split it
// in two), driving the terminal (an escape sequence), or filling a screen (a DISPLAY of 131,000
// characters made a line of 131 KB).
TEST(One_line, EscapesControlsAndCutsLongText) {
  struct Case {
    const char* name;
    std::string text;
    std::string line;
  } cases[] = {
      {"plain", ":0", ":0"},
      {"line ends and tabs", "a\nb\r\tc", "a\\nb\\r\\tc"},
      {"a terminal's escape", "\x1b[31mred", "\\x1b[31mred"},
      {"DEL and a backslash", "a\x7f\\b", "a\\x7f\\\\b"},
      {"UTF-8 text", "caf\xc3\xa9 \xe2\x86\x92 \xf0\x9f\x98\x80",
       "caf\xc3\xa9 \xe2\x86\x92 \xf0\x9f\x98\x80"},
      {"a C1 control in UTF-8",
       "a\xc2\x85"
       "b",
       "a\\xc2\\x85b"},
      {"bytes that are not UTF-8", "\xff\xc0\xaf\xed\xa0\x80", "\\xff\\xc0\\xaf\\xed\\xa0\\x80"},
      {"a character cut short at the end", "ab\xe2\x86", "ab\\xe2\\x86"},
      {"exactly the most", std::string(100, 'x'), std::string(100, 'x')},
      {"one past the most", std::string(101, 'x'), std::string(100, 'x') + "... (101 bytes in all)"},
      {"far past the most", std::string(131000, 'x'), std::string(100, 'x') + "... (131000 bytes in all)"},
      {"a character across the cut is kept whole", std::string(99, 'x') + "\xc3\xa9" + "y",
       std::string(99, 'x') + "\xc3\xa9... (102 bytes in all)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(one_line(c.text), c.line);
  }
}

}  // namespace
