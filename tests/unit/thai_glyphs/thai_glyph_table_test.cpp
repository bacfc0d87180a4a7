// The Thai art tables: which characters they draw, and that no two glyphs are
// so alike that one stray pixel could turn one into the other.
#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "thai_art.h"

namespace {

using thaiart::Name;

// The characters with a cell of their own, as the display code gives them.
constexpr std::u32string_view kOwnCellChars =
    U"กขคฆงจฉชซฌญฎฏฐฑฒณดตถทธนบปผฝพฟภมยรฤลฦวศษสหฬอฮ"  // the 44 letters
    U"ฃฅ"                                            // the obsolete two
    U"ะำาเแโใไๆ"                                     // vowels, repetition
    U"๐๑๒๓๔๕๖๗๘๙"                                    // digits
    U"ฯๅ฿๏๚๛“”‘’•–—×";                               // signs
// The marks drawn over the cell before them.
constexpr std::u32string_view kMarkChars = U"๎ุูัิีึื็ฺ่้๊๋์ํ";

std::set<int> CodesOf(std::u32string_view chars) {
  std::set<int> codes;
  for (char32_t ch : chars) {
    int code = displaycode::CodeOf(ch);
    EXPECT_GE(code, 0) << "no code for U+" << std::hex << int(ch);
    codes.insert(code);
  }
  return codes;
}

std::set<int> CodesOf(GlyphTable table) {
  std::set<int> codes;
  for (int i = 0; i < table.count; ++i)
    EXPECT_TRUE(codes.insert(table.entries[i].code).second)
        << Name(table.entries[i].code) << " is drawn twice";
  return codes;
}

TEST(ThaiGlyphTable, DrawsEveryExtendedCharacterOfTheDisplayCodeOnce) {
  EXPECT_EQ(CodesOf(ExtendedGlyphArt()), CodesOf(kOwnCellChars));
  EXPECT_EQ(ExtendedGlyphArt().count, 79);
  EXPECT_EQ(CodesOf(OverlayGlyphArt()), CodesOf(kMarkChars));
  EXPECT_EQ(OverlayGlyphArt().count, 16);
}

int DifferingPixels(uint8_t a, uint8_t b) {
  thaiart::Pixels pa = thaiart::PixelsOf(a), pb = thaiart::PixelsOf(b);
  int differ = 0;
  for (const auto& p : pa) differ += pb.count(p) == 0;
  for (const auto& p : pb) differ += pa.count(p) == 0;
  return differ;
}

// Glyphs one pixel apart are a slip of the pen waiting to happen; the
// closest pairs (ด ต, ผ พ, ฝ ฟ) differ by a whole stroke or notch.
void ExpectNoTwoWithinOnePixel(GlyphTable table) {
  for (int i = 0; i < table.count; ++i)
    for (int j = i + 1; j < table.count; ++j) {
      uint8_t a = table.entries[i].code, b = table.entries[j].code;
      EXPECT_GE(DifferingPixels(a, b), 2) << Name(a) << " and " << Name(b) << " look alike";
    }
}

TEST(ThaiGlyphTable, NoTwoGlyphsDifferByASinglePixel) {
  ExpectNoTwoWithinOnePixel(ExtendedGlyphArt());
  ExpectNoTwoWithinOnePixel(OverlayGlyphArt());
}

// The letters a hurried reader takes for one another, and the marks that
// once looked alike, keep a whole stroke between them: the notch of ต, the
// raised middle of พ ฟ, the flags of ช ซ ศ ส ฮ, the tails of ฎ ฏ, the loops
// of ค ศ, the tall strokes of ป ฝ ฟ.
TEST(ThaiGlyphTable, ConfusableCharactersDifferInAWholeStroke) {
  constexpr std::u32string_view kPairs[] = {
      U"คด", U"คศ", U"ดต", U"ผพ", U"ฝฟ", U"พฟ", U"ผฝ", U"บป", U"ฎฏ", U"ขช",
      U"ฆม", U"ถภ", U"กถ", U"ทห", U"ลส", U"อฮ", U"รว", U"ษบ", U"ฑฒ", U"ซช",  // letters
      U"ัิ",   U"ั้",   U"ั์",   U"้์",   U"ึี",   U"่้",                                // marks
  };
  for (std::u32string_view pair : kPairs) {
    uint8_t a = thaiart::CodeOf(pair[0]), b = thaiart::CodeOf(pair[1]);
    EXPECT_GE(DifferingPixels(a, b), 4) << Name(a) << " and " << Name(b);
  }
}

}  // namespace
