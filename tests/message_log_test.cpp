// The message log's records, trim and layout on panel, and the two status bars.
#include "display/message_log.h"

#include <cstring>

#include "display/glyphs.h"
#include "play/main9.h"
#include "tests/support/test_support.h"

class Message_log : public Game_fixture {
 protected:
  static msg_log record(const std::string& text, TCODColor c1 = TCODColor::black) {
    msg_log m;
    m.format("%s", text.c_str());
    m.color1 = c1;
    return m;
  }
  // The text of a panel row from column 35, up to the first blank cell after the text.
  static std::string log_row(int row) {
    std::string s = row_text(panel, 35, row, 50);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
};

// Guards against a text that runs past the record, or one cut short.
TEST_F(Message_log, FormatCutsAt49Characters) {
  msg_log m;
  EXPECT_EQ(m.color1, TCODColor::black);
  EXPECT_EQ(m.color5, TCODColor::black);
  std::string long_text(80, 'a');
  m.color1 = TCODColor(1, 2, 3);  // right after text: an overrun would write over it
  m.format("%s%d", long_text.c_str(), 12345);
  EXPECT_EQ(std::strlen(m.text), 49u);
  EXPECT_EQ(std::string(m.text), std::string(49, 'a'));
  std::string exact(49, 'b');
  m.format("%s", exact.c_str());
  EXPECT_EQ(std::string(m.text), exact);
  EXPECT_EQ(m.color1, TCODColor(1, 2, 3));
}

// Guards against drawing an empty log (marker or frame).
TEST_F(Message_log, EmptyLogDrawsNothing) {
  Message_Log();
  for (int y = 0; y < 21; ++y) EXPECT_EQ(row_text(panel, 0, y, 128), std::string(128, ' ')) << "row " << y;
}

// Guards against a wrong trim (oldest kept, or more than 12), wrong rows, and row 3 used.
TEST_F(Message_log, TrimAndRows) {
  for (int count : {1, 12, 13, 20}) {
    SCOPED_TRACE(testing::Message() << count << " records");
    reset_globals();
    for (int i = 0; i < count; ++i) msg_log_list.push_back(record("message " + std::to_string(i)));
    Message_Log();
    int kept = std::min(count, 12);
    ASSERT_EQ(msg_log_list.size(), static_cast<size_t>(kept));
    EXPECT_STREQ(msg_log_list.front().text, ("message " + std::to_string(count - kept)).c_str());
    EXPECT_EQ(panel->getChar(34, 2), '>');
    EXPECT_EQ(log_row(2), "message " + std::to_string(count - 1));
    EXPECT_EQ(log_row(3), "");
    for (int k = 1; k < kept; ++k) EXPECT_EQ(log_row(k + 3), "message " + std::to_string(count - 1 - k));
    for (int row = kept + 3; row <= 20; ++row) EXPECT_EQ(log_row(row), "") << "row " << row;
    // The partial frame.
    const TCODColor grey = TCODColor::lighterGrey;
    EXPECT_EQ(panel->getChar(32, 0), GLYPH_CORNER_NW);
    EXPECT_EQ(fg_at(panel, 32, 0), grey);
    for (int row = 1; row <= 7; ++row) EXPECT_EQ(panel->getChar(32, row), GLYPH_VLINE);
    EXPECT_EQ(panel->getChar(32, 8), ' ');
    std::vector<int> top(20, GLYPH_HLINE);
    top.push_back(' ');
    EXPECT_EQ(row_codes(panel, 33, 0, 21), top);
    EXPECT_EQ(fg_at(panel, 52, 0), grey);
    // The frame's colours stay the panel's defaults: its next clear is black.
    EXPECT_EQ(panel->getDefaultForeground(), grey);
    EXPECT_EQ(panel->getDefaultBackground(), TCODColor::black);
  }
}

// Guards against colour controls left over from another record, and texts used as formats.
TEST_F(Message_log, EachRecordShowsItsOwnColours) {
  msg_log_list.push_back(
      record("\x01Troll\x08 hits you for \x02"
             "3\x08.",
             troll));
  msg_log_list.back().color2 = TCODColor::red;
  msg_log_list.push_back(record("\x01Orc\x08 rolls 100% and %d", TCODColor::yellow));
  Message_Log();
  EXPECT_EQ(log_row(2), "Orc rolls 100% and %d");
  EXPECT_EQ(fg_at(panel, 35, 2), TCODColor::yellow);
  EXPECT_EQ(fg_at(panel, 38, 2), TCODColor::white);
  EXPECT_EQ(log_row(4), "Troll hits you for 3.");
  EXPECT_EQ(fg_at(panel, 35, 4), troll);
  EXPECT_EQ(fg_at(panel, 40, 4), TCODColor::white);
  EXPECT_EQ(fg_at(panel, 54, 4), TCODColor::red);
  EXPECT_EQ(bg_at(panel, 35, 4), TCODColor::black);

  // A record of 49 characters is shown whole.
  reset_globals();
  std::string full = std::string(48, 'x') + "!";
  msg_log_list.push_back(record(full));
  Message_Log();
  EXPECT_EQ(log_row(2), full);
}

class Status_bars : public Game_fixture {
 protected:
  void SetUp() override {
    Game_fixture::SetUp();
    panel->clear();
    panel->setAlignment(TCOD_LEFT);
  }
  int count_bg(int y, const TCODColor& c) {
    int n = 0;
    for (int x = 1; x <= 20; ++x) n += bg_at(panel, x, y) == c;
    return n;
  }
  int count_fg(int y, const TCODColor& c) {
    int n = 0;
    for (int x = 1; x <= 20; ++x) n += fg_at(panel, x, y) == c && panel->getChar(x, y) == GLYPH_BAR;
    return n;
  }
};

// Guards against rounding the filled width up, or filling for values of 0 or less.
TEST_F(Status_bars, FilledWidths) {
  for (int hp = -3; hp <= 30; ++hp) {
    SCOPED_TRACE(testing::Message() << "HP " << hp);
    render_bar(1, 1, BAR_WIDTH, "HP", hp, 30, TCODColor::lightRed, TCODColor::darkerRed);
    int want = hp > 0 ? hp * 20 / 30 : 0;
    EXPECT_EQ(count_bg(1, TCODColor::lightRed), want);
    EXPECT_EQ(count_bg(1, TCODColor::darkerRed), 20 - want);
    for (int x = 1; x <= want; ++x)
      EXPECT_EQ(bg_at(panel, x, 1), TCODColor::lightRed) << "filled from the left";
  }
  const int mov_fill[9] = {0, 2, 5, 7, 10, 12, 15, 17, 20};
  for (int mp = 0; mp <= 8; ++mp) {
    SCOPED_TRACE(testing::Message() << "Mov " << mp);
    render_bar_s2(1, 2, BAR_WIDTH, "Mov", mp, 8, TCODColor::lightPurple, TCODColor::darkerPurple,
                  TCODColor::white);
    EXPECT_EQ(count_fg(2, TCODColor::lightPurple), mov_fill[mp]);
    EXPECT_EQ(count_fg(2, TCODColor::darkerPurple), 20 - mov_fill[mp]);
    EXPECT_EQ(count_bg(2, TCODColor::black), 20);
  }
  // No caller passes a maximum of 0; the bars then fill nothing.
  render_bar(1, 1, BAR_WIDTH, "HP", 5, 0, TCODColor::lightRed, TCODColor::darkerRed);
  EXPECT_EQ(count_bg(1, TCODColor::lightRed), 0);
  render_bar_s2(1, 2, BAR_WIDTH, "Mov", 5, 0, TCODColor::lightPurple, TCODColor::darkerPurple,
                TCODColor::white);
  EXPECT_EQ(count_fg(2, TCODColor::lightPurple), 0);
}

// Guards against a caption centred on x + width / 2, or painted over the bar's colours.
TEST_F(Status_bars, Captions) {
  render_bar(1, 1, BAR_WIDTH, "HP", 15, 30, TCODColor::lightRed, TCODColor::darkerRed);
  EXPECT_EQ(row_text(panel, 0, 1, 22), "      HP: 15/30       ");
  EXPECT_EQ(fg_at(panel, 6, 1), TCODColor::white);
  EXPECT_EQ(bg_at(panel, 10, 1), TCODColor::lightRed);
  EXPECT_EQ(bg_at(panel, 11, 1), TCODColor::darkerRed);
  EXPECT_EQ(panel->getDefaultBackground(), TCODColor::black);
  render_bar(1, 1, BAR_WIDTH, "HP", 30, 30, TCODColor::lightRed, TCODColor::darkerRed);
  EXPECT_EQ(row_text(panel, 0, 1, 22), "      HP: 30/30       ");
  render_bar(1, 1, BAR_WIDTH, "HP", -2, 30, TCODColor::lightRed, TCODColor::darkerRed);
  EXPECT_EQ(row_text(panel, 0, 1, 22), "      HP: -2/30       ");

  struct Case {
    int points;
    TCODColor text_color;
  } cases[] = {{3, TCODColor::red}, {4, TCODColor::white}, {8, TCODColor::white}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "Mov " << c.points);
    panel->setAlignment(TCOD_CENTER);  // the bar sets its own alignment
    render_bar_s2(1, 2, BAR_WIDTH, "Mov", c.points, 8, TCODColor::lightPurple, TCODColor::darkerPurple,
                  c.text_color);
    EXPECT_EQ(row_text(panel, 22, 2, 9), "Mov[" + std::to_string(c.points) + "/8] ");
    EXPECT_EQ(fg_at(panel, 22, 2), TCODColor::white);
    EXPECT_EQ(fg_at(panel, 26, 2), c.text_color);
    EXPECT_EQ(fg_at(panel, 27, 2), TCODColor::white);
    EXPECT_EQ(panel->getChar(21, 2), ' ');
  }
}
