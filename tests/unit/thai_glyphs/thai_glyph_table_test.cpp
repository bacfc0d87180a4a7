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

// Glyphs one pixel apart are a slip of the pen waiting to happen; the
// closest pairs (ด ต, ผ พ, ฝ ฟ) differ by a whole stroke or notch.
void ExpectNoTwoWithinOnePixel(GlyphTable table) {
  for (int i = 0; i < table.count; ++i)
    for (int j = i + 1; j < table.count; ++j) {
      uint8_t a = table.entries[i].code, b = table.entries[j].code;
      thaiart::Pixels pa = thaiart::PixelsOf(a), pb = thaiart::PixelsOf(b);
      int differ = 0;
      for (const auto& p : pa) differ += pb.count(p) == 0;
      for (const auto& p : pb) differ += pa.count(p) == 0;
      EXPECT_GE(differ, 2) << Name(a) << " and " << Name(b) << " look alike";
    }
}

TEST(ThaiGlyphTable, NoTwoGlyphsDifferByASinglePixel) {
  ExpectNoTwoWithinOnePixel(ExtendedGlyphArt());
  ExpectNoTwoWithinOnePixel(OverlayGlyphArt());
}

}  // namespace
