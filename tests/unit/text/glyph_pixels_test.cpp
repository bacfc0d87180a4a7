// Exact pixels of the glyphs whose shapes are fixed, of the underline mark
// and of the input field's cursor; the primitives and clipping.
#include <gtest/gtest.h>

#include "screen/glyphs.h"
#include "screen/text.h"
#include "screen_fixture.h"

namespace {

// Strokes as offsets from the cell origin: H(a..b, r) and V(c, r1..r2).
struct Stroke {
  bool horizontal;
  int from, to, at;  // H: columns from..to on row at; V: rows from..to in column at
};
// The fixed coordinate goes last in H but first in V; both end up in `at`, so V(6, 4, 10) is
// stored as {false, 4, 10, 6}.
constexpr Stroke H(int a, int b, int r) {
  return {true, a, b, r};
}
constexpr Stroke V(int c, int r1, int r2) {
  return {false, r1, r2, c};
}

// Both ends of a stroke count, so H(2, 6, 3) gives five pixels, and a pixel shared by crossing
// strokes is held once.
PixelSet StrokePixels(std::initializer_list<Stroke> strokes, int x, int y) {
  PixelSet set;
  for (const Stroke& s : strokes)
    for (int i = s.from; i <= s.to; ++i)
      set.insert(s.horizontal ? Pixel{x + i, y + s.at} : Pixel{x + s.at, y + i});
  return set;
}

using GlyphPixels = ScreenTest;

// DrawGlyph takes the pen by reference, so copies go in and must come back equal: a glyph of its
// own cell does not move the pen. The previous code 0x20 lifts nothing.
void DrawOwn(uint8_t code, int x, int y) {
  int px = x, py = y;
  DrawGlyph(code, 0x20, px, py);
  EXPECT_EQ(px, x);
  EXPECT_EQ(py, y);
}

TEST_F(GlyphPixels, ZeroColonAndCapitalAAreExact) {
  struct Case {
    uint8_t code;
    PixelSet expected;
  };
  const Case cases[] = {
      {'0', StrokePixels({H(2, 6, 3), V(6, 4, 10), H(2, 6, 11), V(2, 4, 10), V(7, 4, 10),
                          V(1, 4, 10), V(5, 5, 6), V(4, 6, 7), V(3, 7, 8)},
                         0, 0)},
      {':', StrokePixels({H(3, 4, 4), H(3, 4, 5), H(3, 4, 9), H(3, 4, 10)}, 0, 0)},
      {'A', StrokePixels({V(1, 6, 11), V(2, 5, 11), V(3, 4, 5), V(4, 3, 4), V(5, 4, 5), V(6, 5, 11),
                          V(7, 6, 11), H(3, 5, 8)},
                         0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Lit() reads the whole page, so the glyph of the case before would otherwise be counted in.
    Clear();
    SetColor(15);
    DrawOwn(c.code, 0, 0);
    EXPECT_EQ(Lit(), c.expected);
    EXPECT_EQ(ColoursUsed(), std::set<int>{15});
  }
}

TEST_F(GlyphPixels, ZeroMatchesItsRowPicture) {
  // The picture starts at row 3 of the cell, hence 30 + 3 + r below: its first '#' is pixel (22,
  // 33).
  const char* rows[] = {"..#####.", ".##...##", ".##..###", ".##.####", ".####.##",
                        ".###..##", ".##...##", ".##...##", "..#####."};
  PixelSet expected;
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < 8; ++c)
      if (rows[r][c] == '#') expected.insert({20 + c, 30 + 3 + r});
  DrawOwn('0', 20, 30);
  EXPECT_EQ(Lit(), expected);
}

TEST_F(GlyphPixels, UnderlineMarkJoinsThePreviousCellToThisOne) {
  // The pen goes back 8 to column 0, and the mark is nine pixels wide, so its last pixel, at 8,
  // touches the cell the pen came from.
  int x = 8, y = 0;
  DrawGlyph(0x5C, 'A', x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  PixelSet expected;
  for (int c = 0; c <= 8; ++c) expected.insert({c, 14});
  EXPECT_EQ(Lit(), expected);
}

TEST_F(GlyphPixels, SpaceSetsNoPixel) {
  DrawOwn(0x20, 40, 40);
  EXPECT_TRUE(Lit().empty());
}

TEST_F(GlyphPixels, CursorCellIsAnUnderlineOrABlock) {
  struct Case {
    bool tall;
    // Rows firstRow to 11 by seven columns: 2 * 7 = 14 pixels for the underline, 9 * 7 = 63 for
    // the block.
    int firstRow;
    size_t count;
  };
  for (Case c : {Case{false, 10, 14}, Case{true, 3, 63}}) {
    Clear();
    DrawCursorCell(0, 0, c.tall);
    PixelSet expected;
    for (int r = c.firstRow; r <= 11; ++r)
      for (int col = 1; col <= 7; ++col) expected.insert({col, r});
    EXPECT_EQ(expected.size(), c.count);
    EXPECT_EQ(Lit(), expected) << "tall " << c.tall;
  }
}

TEST_F(GlyphPixels, RunsIncludeBothEndsAndDrawNothingBackwards) {
  SetColor(4);
  PlotHRun(10, 12, 5);
  PlotVRun(20, 7, 8);
  PlotHRun(31, 30, 9);  // backwards: nothing
  PlotVRun(40, 9, 8);
  PlotPixel(50, 50);
  EXPECT_EQ(Lit(), (PixelSet{{10, 5}, {11, 5}, {12, 5}, {20, 7}, {20, 8}, {50, 50}}));
  EXPECT_EQ(ColoursUsed(), std::set<int>{4});
}

TEST_F(GlyphPixels, GlyphsDrawInTheCurrentColour) {
  SetColor(12);
  DrawOwn('A', 100, 100);
  int x = 108, y = 100;
  DrawGlyph(0x5C, 'A', x, y);
  DrawCursorCell(116, 100, true);
  EXPECT_EQ(ColoursUsed(), std::set<int>{12});
}

TEST_F(GlyphPixels, GlyphsAcrossTheScreenEdgeAreClipped) {
  // At (636, 340) only columns 636 to 639 and rows 340 to 349 remain. The last two origins put the
  // cell wholly outside, so nothing may be lit. The page is one row after another, so an unclipped
  // x of -1 would show at the end of the row above.
  const Pixel origins[] = {{-4, -5}, {636, 340}, {-8, 100}, {300, -16}};
  for (Pixel o : origins) {
    SCOPED_TRACE(testing::Message() << o.first << "," << o.second);
    Clear();
    DrawOwn('W', o.first, o.second);
    EXPECT_EQ(Lit(), ArtPixels('W', o.first, o.second));
  }
}

}  // namespace
