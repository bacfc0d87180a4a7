// What an editor saved, made ready for encoding: TIS-620 / Windows-874 is
// read as Thai, a byte-order mark and invisible characters are dropped, and
// a file of any other bytes is left for the encoder to name.
#include "teacher/source_text.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/displaycode.h"
#include "teacher/codec.h"

using tst::SourceEncoding;

// Each row goes through ReadSourceText once and has its text, its two flags and its bad-byte count
// compared. The rows marked kGuess leave the choice to the bytes themselves: text that holds
// together as UTF-8 stays, and Thai is read only if every high byte has a character in the table.
// One gap such as 0xDB leaves the whole text unconverted.
TEST(SourceText, ReadsEachKindOfFileAsItsEditorMeantIt) {
  struct Case {
    const char* what;
    std::string bytes;
    SourceEncoding encoding;
    std::string utf8;
    // Under kGuess plain ASCII is not counted as converted, while an explicit kTis620 sets this
    // even when no byte changes.
    bool fromTis620;
    // A mark at the very start is not counted. The row with 4 has U+200B, U+00AD, U+2060 and a
    // U+FEFF further in.
    int invisible;
  };
  const Case cases[] = {
      {"UTF-8 stays", "ข้อสอบ\n", SourceEncoding::kGuess, "ข้อสอบ\n", false, 0},
      {"ASCII stays", "2 + 2\r\n", SourceEncoding::kGuess, "2 + 2\r\n", false, 0},
      {"TIS-620 Thai", "\xA2\xE9\xCD\xCA\xCD\xBA\r\n", SourceEncoding::kGuess, "ข้อสอบ\r\n", true,
       0},
      {"the first and last of TIS-620", "\xA1\xDA\xDF\xFB", SourceEncoding::kGuess, "กฺ฿๛", true, 0},
      {"Windows-874 punctuation", "\x93\xA1\x94 \x91\x92 \x95\x96\x97\x85", SourceEncoding::kGuess,
       "“ก” ‘’ •–—…", true, 0},
      {"a gap of TIS-620 is no TIS-620", "\xA1\xDB", SourceEncoding::kGuess, "\xA1\xDB", false, 0},
      {"0xFC is no TIS-620", "\xA1\xFC", SourceEncoding::kGuess, "\xA1\xFC", false, 0},
      {"a broken UTF-8 file stays broken", "ข้อ\xE0\xB8", SourceEncoding::kGuess, "ข้อ\xE0\xB8",
       false, 0},
      {"a byte-order mark says UTF-8", "\xEF\xBB\xBF\xA1", SourceEncoding::kGuess, "\xA1", false,
       0},
      {"the byte-order mark is dropped", "\xEF\xBB\xBFQ\n", SourceEncoding::kGuess, "Q\n", false,
       0},
      {"invisible characters are dropped", "ข้อ\u200Bสอบ\u00AD\n\u2060x\uFEFF",
       SourceEncoding::kGuess, "ข้อสอบ\nx", false, 4},
      {"--from tis-620 on ASCII", "plain", SourceEncoding::kTis620, "plain", true, 0},
      {"--from utf-8 never converts", "\xA1\xA2", SourceEncoding::kUtf8, "\xA1\xA2", false, 0},
  };
  for (const Case& c : cases) {
    const tst::SourceText s = tst::ReadSourceText(c.bytes, c.encoding);
    EXPECT_EQ(s.utf8, c.utf8) << c.what;
    EXPECT_EQ(s.fromTis620, c.fromTis620) << c.what;
    EXPECT_EQ(s.invisible, c.invisible) << c.what;
    // Stays 0 even for "\xA1\xDB": when guessing, a byte without a character means the text is not
    // TIS-620, not that it has a bad byte.
    EXPECT_EQ(s.notTis620, 0) << c.what;
  }
}

TEST(SourceText, NamesTheFirstInvisibleCharacterWithItsLine) {
  const tst::SourceText s =
      tst::ReadSourceText("one\ntwo\u200C\nthree\u200B\n", SourceEncoding::kGuess);
  EXPECT_EQ(s.invisible, 2);
  EXPECT_EQ(s.firstInvisibleLine, 2);
  EXPECT_EQ(s.firstInvisible, U'\u200C');
}

TEST(SourceText, UnderTis620ABytesItDoesNotHaveIsNamedWithItsPlace) {
  const tst::SourceText s = tst::ReadSourceText("\xA1\n\xA1\x80\xFF", SourceEncoding::kTis620);
  EXPECT_EQ(s.notTis620, 2);
  EXPECT_EQ(s.firstNotTis620Line, 2);
  EXPECT_EQ(s.firstNotTis620Column, 2);
  EXPECT_EQ(s.firstNotTis620, 0x80);
}

TEST(SourceText, EveryCharacterOfTis620HasADisplayCode) {
  std::string all;
  // The counter is an int because a uint8_t would wrap from 0xFF to 0 and the loop would not end.
  // Tis620Char gives 0 for a byte that has no character.
  for (int b = 0x80; b < 0x100; ++b)
    if (tst::Tis620Char(static_cast<uint8_t>(b)) != 0) all.push_back(static_cast<char>(b));
  // 0xA1 to 0xDA are 58 and 0xDF to 0xFB are 29, which makes 87.
  EXPECT_EQ(all.size(), 87u + 8u);  // the Thai block and the Windows-874 punctuation
  const tst::SourceText s = tst::ReadSourceText(all, SourceEncoding::kGuess);
  ASSERT_TRUE(s.fromTis620);
  std::string codes;
  std::vector<displaycode::EncodeError> problems;
  EXPECT_TRUE(tst::EncodeAll(s.utf8, codes, problems));
  // One byte of display code for each character, so the count matches the bytes put in.
  EXPECT_EQ(codes.size(), all.size());
}

TEST(SourceText, TellsUtf8TextFromTheDisplayCode) {
  struct Case {
    std::string bytes;
    bool utf8Text;
  };
  const Case cases[] = {
      {"ข้อสอบ", true},
      {"x² ≤ 5…", true},
      {"plain ASCII", false},               // the display code too
      {"\xA2\xE1\xCB\xC8\xCB\xB8", false},  // ข้อสอบ in the display code
      {"\xC3\xA1", false},  // valid UTF-8 by chance (á), but no character of the display code
      {"ข้อ\xFF", false},
  };
  for (const Case& c : cases) EXPECT_EQ(tst::LooksLikeUtf8Text(c.bytes), c.utf8Text) << c.bytes;
}

TEST(SourceText, NamesItsEncodings) {
  // Starts at a value that none of the names below give, so the first check shows that the parser
  // wrote it.
  SourceEncoding e = SourceEncoding::kGuess;
  EXPECT_TRUE(tst::ParseSourceEncoding("TIS-620", e));
  EXPECT_EQ(e, SourceEncoding::kTis620);
  EXPECT_TRUE(tst::ParseSourceEncoding("windows-874", e));
  EXPECT_EQ(e, SourceEncoding::kTis620);
  EXPECT_TRUE(tst::ParseSourceEncoding("utf-8", e));
  EXPECT_EQ(e, SourceEncoding::kUtf8);
  EXPECT_FALSE(tst::ParseSourceEncoding("latin-1", e));
}
