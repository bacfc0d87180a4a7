// The signs of science and maths: each has its code and character, a glyph
// of its own cell on the rows of the Latin letters, and no count in the
// centring rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "screen/displaycode.h"
#include "screen/glyphs.h"
#include "screen/text.h"
#include "screen/textcells.h"
#include "screen_fixture.h"

namespace {

struct Sign {
  uint8_t code;
  char32_t ch;
  int top, bottom;  // the rows its art covers
};

// Operators centred on row 7 as "+" and "=", π a small letter, ° and the
// raised digits at the top of the capitals, … on the baseline.
constexpr Sign kSigns[] = {
    {0xF0, 0x00B0, 2, 5},  {0xF1, 0x00B2, 2, 7},  {0xF2, 0x00B3, 2, 7},   {0xF3, 0x00F7, 4, 10},
    {0xF4, 0x00B1, 3, 9},  {0xF5, 0x221A, 2, 11}, {0xF6, 0x03C0, 6, 11},  {0xF7, 0x2264, 3, 11},
    {0xF8, 0x2265, 3, 11}, {0xF9, 0x2260, 3, 12}, {0xFA, 0x2026, 10, 11}, {0xFB, 0x00BD, 1, 13},
};

struct Extent {
  int top = 99, bottom = -1, left = 99, right = -1;
};

Extent ExtentOf(const GlyphArt& art) {
  Extent e;
  for (int r = 0; r < 16; ++r)
    for (int c = 0; art.rows[r][c] != '\0'; ++c)
      if (art.rows[r][c] == '#') {
        e.top = std::min(e.top, r);
        e.bottom = std::max(e.bottom, r);
        e.left = std::min(e.left, c);
        e.right = std::max(e.right, c);
      }
  return e;
}

TEST(SignCodes, EachSignHasItsCodeBothWaysAndIsAnUncountedCellOfItsOwn) {
  for (const Sign& s : kSigns) {
    SCOPED_TRACE(testing::Message() << "code " << int(s.code));
    EXPECT_EQ(displaycode::kCharOfCode[s.code], s.ch);
    EXPECT_EQ(displaycode::CodeOf(s.ch), s.code);
    EXPECT_TRUE(IsSignCode(s.code));
    EXPECT_TRUE(HasGlyph(s.code));
    EXPECT_FALSE(IsOverlayCode(s.code));
    EXPECT_FALSE(IsCountedCode(s.code));
    EXPECT_FALSE(IsCentringCell(s.code));
    EXPECT_NE(OwnCellGlyph(s.code), nullptr);
  }
  // The codes around them keep having no character and no glyph.
  for (int code : {0xEC, 0xEF, 0xFC, 0xFF}) {
    EXPECT_EQ(displaycode::kCharOfCode[code], displaycode::kNone) << code;
    EXPECT_FALSE(HasGlyph(uint8_t(code))) << code;
    EXPECT_FALSE(IsSignCode(uint8_t(code))) << code;
  }
}

TEST(SignGlyphs, StandOnTheRowsOfTheLatinLetters) {
  const GlyphTable table = SignGlyphArt();
  ASSERT_EQ(table.count, static_cast<int>(std::size(kSigns)));
  for (const Sign& s : kSigns) {
    SCOPED_TRACE(testing::Message() << "code " << int(s.code));
    const GlyphArt* art = FindArt(s.code);
    ASSERT_NE(art, nullptr);
    const Extent e = ExtentOf(*art);
    EXPECT_EQ(e.top, s.top);
    EXPECT_EQ(e.bottom, s.bottom);
    EXPECT_GE(e.left, 1) << "column 0 is the gap between letters";
  }
}

TEST(SignTexts, ComeFromUtf8InTheSourceAndCountNoCellWhenCentred) {
  constexpr auto text = "25°C ≤ x² ÷ π…"_dc;
  const std::string expected = {'2', '5',    '\xF0', 'C',    ' ', '\xF7', ' ',
                                'x', '\xF1', ' ',    '\xF3', ' ', '\xF6', '\xFA'};
  EXPECT_EQ(std::string(text.view()), expected);
  EXPECT_EQ(CountedCells(text), 8);
  EXPECT_EQ(CentredTextX(LenString<160>(text.view())), CentredX(8));
}

using SignDrawing = ScreenTest;

TEST_F(SignDrawing, ASignTakesTheCellAfterTheLetterBeforeIt) {
  DrawText(100, 50, LenString<160>(std::string("5\xF0") + "C"));
  EXPECT_EQ(Lit(),
            Union({ArtPixels('5', 100, 50), ArtPixels(0xF0, 108, 50), ArtPixels('C', 116, 50)}));
}

}  // namespace
