// Lines broken as each language breaks them: Latin text at spaces, Chinese between characters,
// never a Chinese line that starts with a closing mark or ends with an opening one.

#include "platform/text/line_break.h"

#include <gtest/gtest.h>

namespace {

using platform::BreakLines;

// Every character (code point) is 10 wide.
int Measure(std::string_view run) {
  int chars = 0;
  for (char c : run) chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return chars * 10;
}

TEST(BreakLines, EachLanguageBreaksWhereItMay) {
  struct Case {
    const char* text;
    int width;  // in characters
    const char* lines;
  } cases[] = {
      {"a hello world", 8, "a hello\nworld"},  // at the space, which goes
      {"fits", 10, "fits"},
      {"abcdefghij", 4, "abcd\nefgh\nij"},                // a word too long is cut
      {"勇者来自云岚王国", 3, "勇者来\n自云岚\n王国"},    // between any two characters
      {"一二三，四五", 3, "一二\n三，四\n五"},            // the comma never starts a line
      {"一二三四。」五", 4, "一二三\n四。」五"},          // nor two closing marks
      {"一二《三四》", 3, "一二\n《三\n四》"},            // and 《 never ends one
      {"击败5只哥布林", 4, "击败5只\n哥布林"},            // digits among the characters
      {"第一行\n第二行很长", 3, "第一行\n第二行\n很长"},  // its own line breaks stay
      {"Kingdom of 云岚", 9, "Kingdom\nof 云岚"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BreakLines(c.text, c.width * 10, Measure), c.lines) << c.text;
}

}  // namespace
