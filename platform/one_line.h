// Text from outside the game (an environment variable, a folder's name, a library's message) made
// fit for one line that the game prints: no control byte to break the line or drive a terminal,
// and no more than a reader takes in at a glance.
#pragma once

#include <cstddef>
#include <string>

// The longest piece of outside text a line shows, in bytes.
constexpr size_t ONE_LINE_MOST = 100;

// text with its control bytes (C0, DEL, C1), bytes that are not UTF-8 and backslashes escaped
// (\n, \r, \t, \\, \xHH), cut after most bytes of text at a character's end and the cut marked
// ("... (N bytes in all)").
std::string one_line(const std::string& text, size_t most = ONE_LINE_MOST);

// A library's message (libtcod's, an exception's) for one line: its line breaks read as spaces,
// the rest as one_line makes it, cut after most bytes.
std::string message_line(const std::string& message, size_t most = 3 * ONE_LINE_MOST);
