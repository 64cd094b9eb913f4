// Builds the font sheet terminal.png: 16 x 256 cells of 8 x 8 pixels, white glyphs on black.
// Column 0 holds code page 437 taken from bitmap console fonts (PSF1); the game's own cells come
// from a text-art file, and the tiny map's quarter blocks are computed here.
//
// Usage: fontgen OUTPUT.png CELLS.txt FONT.psf[:CODEPAGE] [FONT.psf[:CODEPAGE] ...]
// Each code of column 0 takes its glyph from the first font that has the code's Unicode
// character: through the font's own Unicode table when it has one, else through CODEPAGE
// (cp437 or cp865), the code page the font's glyphs are ordered by.
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <libtcod.hpp>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int CELL = 8;
constexpr int COLUMNS = 16;
constexpr int ROWS = 256;
constexpr int SHEET_W = COLUMNS * CELL;
constexpr int SHEET_H = ROWS * CELL;

// Code page 437 (the IBM PC character set) to Unicode, code by code. Code 0 is the blank cell;
// 127 is the house sign (libtcod's own table gives U+007F there).
// clang-format off
constexpr int CP437[256] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
// clang-format on

// Where code page 865 (Nordic) differs from code page 437; everything else is the same.
const std::map<int, int> CP865_CHANGES = {{0x9B, 0x00F8}, {0x9D, 0x00D8}, {0xAF, 0x00A4}};

// The tiny map's quarter blocks: code 400 + m at cell (2, 16 + m), mask bits 1 top-left,
// 2 top-right, 4 bottom-left, 8 bottom-right.
constexpr int BLOCK_COLUMN = 2;
constexpr int BLOCK_FIRST_ROW = 16;

using Glyph = std::array<uint8_t, CELL>;  // one byte per pixel row, bit 7 the leftmost pixel
using Cell = std::pair<int, int>;         // (column, row) on the sheet

struct Font {
  std::string path;
  std::vector<Glyph> glyphs;
  std::map<int, int> glyph_of;  // Unicode code point -> glyph index
};

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what); }

std::vector<uint8_t> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) fail("cannot open " + path);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads an uncompressed PSF1 font of 8 x 8 glyphs. Without a Unicode table the glyphs are
// taken to follow the code page named by codepage.
Font load_psf1(const std::string& path, const std::string& codepage) {
  const std::vector<uint8_t> data = read_file(path);
  if (data.size() < 4 || data[0] != 0x36 || data[1] != 0x04) fail(path + ": not a PSF1 font");
  const int mode = data[2];
  const int height = data[3];
  if (height != CELL) fail(path + ": glyphs are " + std::to_string(height) + " pixels high, not 8");
  const size_t count = (mode & 0x01) ? 512 : 256;
  size_t pos = 4;
  if (data.size() < pos + count * CELL) fail(path + ": truncated glyph data");

  Font font;
  font.path = path;
  for (size_t g = 0; g < count; ++g) {
    Glyph glyph;
    for (int y = 0; y < CELL; ++y) glyph[y] = data[pos++];
    font.glyphs.push_back(glyph);
  }

  if (mode & 0x02) {
    // Per glyph: 16-bit little-endian code points up to 0xFFFF; after 0xFFFE come combining
    // sequences, which say nothing about a single character.
    for (size_t g = 0; g < count; ++g) {
      bool in_sequence = false;
      for (;;) {
        if (pos + 2 > data.size()) fail(path + ": truncated Unicode table");
        const int value = data[pos] | (data[pos + 1] << 8);
        pos += 2;
        if (value == 0xFFFF) break;
        if (value == 0xFFFE) in_sequence = true;
        if (!in_sequence) font.glyph_of.emplace(value, static_cast<int>(g));
      }
    }
  } else if (codepage == "cp437" || codepage == "cp865") {
    for (int code = 0; code < 256; ++code) {
      int unicode = CP437[code];
      if (codepage == "cp865" && CP865_CHANGES.count(code)) unicode = CP865_CHANGES.at(code);
      font.glyph_of.emplace(unicode, code);
    }
  } else {
    fail(path + ": no Unicode table; name its code page as FONT:cp437 or FONT:cp865");
  }
  return font;
}

class Sheet {
 public:
  Sheet() : pixels_(SHEET_W * SHEET_H, 0) {}

  void set(int x, int y, bool on) { pixels_[y * SHEET_W + x] = on ? 1 : 0; }
  bool at(int x, int y) const { return pixels_[y * SHEET_W + x] != 0; }

  void put_glyph(Cell cell, const Glyph& glyph) {
    for (int y = 0; y < CELL; ++y)
      for (int x = 0; x < CELL; ++x)
        set(cell.first * CELL + x, cell.second * CELL + y, glyph[y] & (0x80 >> x));
  }

  // The game's own cells may cover column 0's characters, never each other.
  void claim(Cell cell, const std::string& by) {
    if (cell.first < 0 || cell.first >= COLUMNS || cell.second < 0 || cell.second >= ROWS)
      fail(by + ": cell (" + std::to_string(cell.first) + ", " + std::to_string(cell.second) +
           ") is off the sheet");
    if (!claimed_.emplace(cell, by).second)
      fail(by + ": cell (" + std::to_string(cell.first) + ", " + std::to_string(cell.second) +
           ") is already drawn by " + claimed_[cell]);
  }

  void save(const std::string& path) const {
    TCODImage image(SHEET_W, SHEET_H);
    for (int y = 0; y < SHEET_H; ++y)
      for (int x = 0; x < SHEET_W; ++x) image.putPixel(x, y, at(x, y) ? TCODColor::white : TCODColor::black);
    // Written under a temporary name first, so a failed run never leaves a partial sheet behind.
    const std::string temporary = path + ".part.png";
    image.save(temporary.c_str());
    std::ifstream check(temporary, std::ios::binary);
    if (!check || check.peek() == std::ifstream::traits_type::eof()) fail("could not write " + temporary);
    check.close();
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
      fail("could not rename " + temporary + " to " + path);
  }

 private:
  std::vector<uint8_t> pixels_;
  std::map<Cell, std::string> claimed_;
};

void draw_code_page(Sheet& sheet, const std::vector<Font>& fonts) {
  std::string missing;
  for (int code = 0; code < 256; ++code) {
    const int unicode = CP437[code];
    bool found = false;
    for (const Font& font : fonts) {
      auto it = font.glyph_of.find(unicode);
      if (it == font.glyph_of.end()) continue;
      sheet.put_glyph({0, code}, font.glyphs[it->second]);
      found = true;
      break;
    }
    if (!found) missing += " " + std::to_string(code);
  }
  if (!missing.empty()) fail("no font has a glyph for code page 437 codes" + missing);
}

void draw_quarter_blocks(Sheet& sheet) {
  for (int mask = 0; mask < 16; ++mask) {
    const Cell cell{BLOCK_COLUMN, BLOCK_FIRST_ROW + mask};
    sheet.claim(cell, "quarter block " + std::to_string(mask));
    for (int y = 0; y < CELL; ++y)
      for (int x = 0; x < CELL; ++x) {
        const int quarter = (y < CELL / 2 ? 0 : 2) + (x < CELL / 2 ? 0 : 1);
        sheet.set(cell.first * CELL + x, cell.second * CELL + y, mask & (1 << quarter));
      }
  }
}

// Reads the text-art file and draws each picture onto its cells (format: see the file's header).
void draw_pictures(Sheet& sheet, const std::string& path) {
  std::ifstream in(path);
  if (!in) fail("cannot open " + path);
  std::string line;
  int line_no = 0;
  auto where = [&]() { return path + ":" + std::to_string(line_no); };
  while (std::getline(in, line)) {
    ++line_no;
    if (line.empty() || line[0] == ';') continue;
    std::istringstream header(line);
    std::string kind, name;
    int column = -1, row = -1;
    if (!(header >> kind >> name >> column >> row) || (kind != "tile" && kind != "cell"))
      fail(where() + ": expected \"tile NAME COLUMN ROW\" or \"cell NAME COLUMN ROW\"");
    const int size = kind == "tile" ? 2 * CELL : CELL;
    const int span = size / CELL;
    for (int dy = 0; dy < span; ++dy)
      for (int dx = 0; dx < span; ++dx) sheet.claim({column + dx, row + dy}, where() + " " + name);
    for (int y = 0; y < size; ++y) {
      ++line_no;
      if (!std::getline(in, line)) fail(where() + ": " + name + " ends after " + std::to_string(y) + " rows");
      if (static_cast<int>(line.size()) != size)
        fail(where() + ": " + name + " row is " + std::to_string(line.size()) + " pixels wide, not " +
             std::to_string(size));
      for (int x = 0; x < size; ++x) {
        if (line[x] != '#' && line[x] != '.')
          fail(where() + ": pixel '" + line.substr(x, 1) + "' is not '#' or '.'");
        sheet.set(column * CELL + x, row * CELL + y, line[x] == '#');
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: fontgen OUTPUT.png CELLS.txt FONT.psf[:CODEPAGE] [FONT.psf[:CODEPAGE] ...]\n";
    return 2;
  }
  try {
    std::vector<Font> fonts;
    for (int i = 3; i < argc; ++i) {
      std::string arg = argv[i];
      std::string codepage;
      const size_t colon = arg.rfind(':');
      if (colon != std::string::npos) {
        codepage = arg.substr(colon + 1);
        arg.erase(colon);
      }
      fonts.push_back(load_psf1(arg, codepage));
    }
    Sheet sheet;
    draw_code_page(sheet, fonts);
    draw_quarter_blocks(sheet);
    draw_pictures(sheet, argv[2]);
    sheet.save(argv[1]);
  } catch (const std::exception& e) {
    std::cerr << "fontgen: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
