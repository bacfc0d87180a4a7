// Encoding and decoding test files: every code survives both ways, and a
// character without a code is named with its place.
#include "teacher/codec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using displaycode::EncodeError;

// Tests the encoder against the decoder in both directions, then the errors it gives for text that
// has no code. The first two tests go from bytes to UTF-8 and back, and from characters to codes
// and back. The others expect EncodeAll to return false and list its problems by line and column,
// and check the wording that DescribeUnencodable makes from one of them.
TEST(Codec, EveryByteComesBackThroughUtf8) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  // Line ends, tabs and the end mark among text, as the loader meets them.
  all += "\r\n\t\x1A\r";
  const std::string utf8 = displaycode::DecodeToUtf8(all);
  std::string back;
  std::vector<EncodeError> problems;
  ASSERT_TRUE(tst::EncodeAll(utf8, back, problems));
  EXPECT_EQ(back, all);
}

TEST(Codec, EveryCharacterComesBackThroughTheDisplayCode) {
  std::string utf8;
  // Codes marked kNone stand for no character and are skipped here; the test above takes them
  // through as bytes.
  for (int b = 0; b < 256; ++b)
    if (displaycode::kCharOfCode[b] != displaycode::kNone)
      utf8 += displaycode::CharToUtf8(displaycode::kCharOfCode[b]);
  std::string codes;
  std::vector<EncodeError> problems;
  ASSERT_TRUE(tst::EncodeAll(utf8, codes, problems));
  EXPECT_EQ(displaycode::DecodeToUtf8(codes), utf8);
}

TEST(Codec, RefusesEachCharacterWithoutACodeWithItsPlace) {
  struct Case {
    const char* what;
    std::string text;
    // Lines and columns count from 1, and columns count code points, not bytes or visible letters.
    // In the Thai greeting the vowel signs count too: seven code points with the blank, so the
    // foreign letter is at column 8.
    std::vector<std::vector<int>> places;  // line, column, character
  };
  const std::vector<Case> cases = {
      {"a backtick", "ab`c", {{1, 3, '`'}}},
      {"a backslash on line 2 after Thai", "ok\nไทย\\", {{2, 4, '\\'}}},
      {"a letter of another script", "สวัสดี д", {{1, 8, 0x0434}}},
      {"a byte-order mark", "\xEF\xBB\xBFQ", {{1, 1, 0xFEFF}}},
      {"after an escape", "\\x41`", {{1, 5, '`'}}},
      {"every one in one run", "`x`\n\n  `", {{1, 1, '`'}, {1, 3, '`'}, {3, 3, '`'}}},
  };
  for (const Case& c : cases) {
    // A marker value, to show that a refused text leaves the output string as it was.
    std::string out = "untouched";
    std::vector<EncodeError> problems;
    EXPECT_FALSE(tst::EncodeAll(c.text, out, problems)) << c.what;
    EXPECT_EQ(out, "untouched") << c.what;
    // ASSERT, because the loop below indexes places by the position in problems.
    ASSERT_EQ(problems.size(), c.places.size()) << c.what;
    for (size_t i = 0; i < problems.size(); ++i) {
      EXPECT_EQ(problems[i].line, c.places[i][0]) << c.what;
      EXPECT_EQ(problems[i].column, c.places[i][1]) << c.what;
      EXPECT_EQ(problems[i].ch, static_cast<char32_t>(c.places[i][2])) << c.what;
    }
  }
}

TEST(Codec, BytesThatAreNotUtf8AreRefusedToo) {
  std::string out;
  std::vector<EncodeError> problems;
  ASSERT_FALSE(tst::EncodeAll("ab\xFF", out, problems));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_TRUE(problems[0].malformed);
  EXPECT_EQ(problems[0].column, 3);
  EXPECT_NE(tst::DescribeUnencodable(problems[0]).find("0xFF"), std::string::npos);
}

TEST(Codec, TheMessageShowsTheCharacterItself) {
  // Filled in by hand, so the wording is tested without running the encoder.
  EncodeError e;
  e.line = 1;
  e.column = 1;
  e.ch = 0x0434;
  const std::string message = tst::DescribeUnencodable(e);
  EXPECT_NE(message.find("\"д\""), std::string::npos) << message;
  EXPECT_NE(message.find("U+0434"), std::string::npos) << message;
}
