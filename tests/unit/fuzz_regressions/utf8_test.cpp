// Reading UTF-8 a code point at a time: only the shortest form of a
// character counts. The fuzzer found that the overlong form of a line feed
// (e0 80 8a) was read as a line feed, so the teacher's tool counted a line
// that was not there and read past the end of its text.
#include <gtest/gtest.h>

#include <string>

#include "screen/displaycode.h"

namespace {

struct Case {
  const char* name;
  std::string bytes;
  char32_t codePoint;  // displaycode::kNone for a malformed sequence
  size_t length;       // how far the reading moves
};

TEST(Utf8, OnlyWellFormedShortestSequencesAreCharacters) {
  using displaycode::kNone;
  const Case cases[] = {
      {"ASCII", "a", U'a', 1},
      {"Thai ko kai", "\xE0\xB8\x81", U'\u0E01', 3},
      {"largest", "\xF4\x8F\xBF\xBF", U'\U0010FFFF', 4},
      {"overlong line feed", "\xE0\x80\x8A", kNone, 1},
      {"overlong slash", "\xC0\xAF", kNone, 1},
      {"overlong four bytes", "\xF0\x80\x80\x80", kNone, 1},
      {"surrogate", "\xED\xA0\x80", kNone, 1},
      {"past U+10FFFF", "\xF4\x90\x80\x80", kNone, 1},
      {"cut short", "\xE0\xB8", kNone, 1},
      {"lone continuation", "\x80", kNone, 1},
  };
  for (const Case& c : cases) {
    size_t pos = 0;
    EXPECT_EQ(displaycode::NextCodePoint(c.bytes, pos), c.codePoint) << c.name;
    EXPECT_EQ(pos, c.length) << c.name;
  }
}

TEST(Utf8, AtTheEndThereIsNothingToRead) {
  const std::string text = "ab";
  size_t pos = 2;
  EXPECT_EQ(displaycode::NextCodePoint(text, pos), displaycode::kNone);
  EXPECT_EQ(pos, 2u);
}

TEST(Utf8, AnOverlongLineFeedIsNoLineBreakWhenEncoding) {
  displaycode::EncodeError err;
  std::string out;
  EXPECT_FALSE(displaycode::Encode(
      "ab\xE0\x80\x8A"
      "c",
      [&](uint8_t b) { out.push_back(static_cast<char>(b)); }, err));
  EXPECT_TRUE(err.malformed);
  EXPECT_EQ(err.line, 1);
  EXPECT_EQ(err.column, 3);
}

}  // namespace
