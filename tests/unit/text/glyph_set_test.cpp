// The glyph tables as a whole: every code of the display code has the right
// kind of routine, every glyph draws something of its own, and the ASCII
// glyphs keep to the rows and columns of the cell.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "screen/glyphs.h"
#include "screen/text.h"
#include "screen_fixture.h"

namespace {

// Overlay codes have glyphs too, so HasGlyph alone would not tell the two kinds apart.
bool IsOwnCell(uint8_t code) {
  return HasGlyph(code) && !IsOverlayCode(code);
}

// The codes of a table, each checked to appear once.
std::set<int> CodesOf(GlyphTable table) {
  std::set<int> codes;
  // The set would swallow a repeated code and still compare equal later, so the result of each
  // insert is checked here.
  for (int i = 0; i < table.count; ++i)
    EXPECT_TRUE(codes.insert(table.entries[i].code).second)
        << "code " << int(table.entries[i].code) << " twice";
  return codes;
}

std::set<int> CodesWhere(bool (*pred)(uint8_t)) {
  std::set<int> codes;
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never end.
  for (int c = 0; c < 256; ++c)
    if (pred(uint8_t(c))) codes.insert(c);
  return codes;
}

// Rows are at most `width` wide and hold only '#' and '.'.
void ExpectRowsWellFormed(GlyphTable table, size_t width) {
  for (int i = 0; i < table.count; ++i) {
    const GlyphArt& art = table.entries[i];
    for (int r = 0; r < 16; ++r) {
      // ASSERT leaves the function before strlen can meet a null row; it needs a void return type,
      // and it ends only this helper, not the calling test.
      ASSERT_NE(art.rows[r], nullptr) << "code " << int(art.code) << " row " << r;
      EXPECT_LE(std::strlen(art.rows[r]), width) << "code " << int(art.code) << " row " << r;
      // The leading run of allowed characters is as long as the row only if no other character
      // occurs in it.
      EXPECT_EQ(std::strspn(art.rows[r], "#."), std::strlen(art.rows[r]))
          << "code " << int(art.code) << " row " << r;
    }
  }
}

TEST(GlyphTables, HoldExactlyTheCodesOfTheirKind) {
  // Equal sets catch both a code without art and art without a code. The fixed sizes also catch a
  // change made to table and predicate alike.
  EXPECT_EQ(CodesOf(AsciiGlyphArt()),
            CodesWhere([](uint8_t c) { return c < 0x80 && IsOwnCell(c); }));
  EXPECT_EQ(CodesOf(AsciiGlyphArt()).size(), 93u);
  EXPECT_EQ(CodesOf(ExtendedGlyphArt()),
            CodesWhere([](uint8_t c) { return c >= 0x80 && IsOwnCell(c); }));
  EXPECT_EQ(CodesOf(ExtendedGlyphArt()).size(), 79u);
  // The underline mark 0x5C is an overlay with no art in the table, which makes 16 entries here
  // against 17 overlay routines below.
  EXPECT_EQ(CodesOf(OverlayGlyphArt()),
            CodesWhere([](uint8_t c) { return c != 0x5C && IsOverlayCode(c); }));
  EXPECT_EQ(CodesOf(OverlayGlyphArt()).size(), 16u);
}

TEST(GlyphTables, RowsStayInsideTheirCells) {
  ExpectRowsWellFormed(AsciiGlyphArt(), 8);
  ExpectRowsWellFormed(ExtendedGlyphArt(), 8);
  // A mark may reach one column past the cell it is drawn over, hence nine columns.
  ExpectRowsWellFormed(OverlayGlyphArt(), 9);
}

TEST(GlyphDispatch, EveryCodeWithAGlyphHasARoutineOfItsKind) {
  int own = 0, overlay = 0;
  for (int c = 0; c < 256; ++c) {
    uint8_t code = uint8_t(c);
    EXPECT_EQ(OwnCellGlyph(code) != nullptr, HasGlyph(code) && !IsOverlayCode(code)) << c;
    EXPECT_EQ(OverlayGlyph(code) != nullptr, IsOverlayCode(code)) << c;
    // Each comparison adds 0 or 1, so the sums count the routines: 172 and 17.
    own += OwnCellGlyph(code) != nullptr;
    overlay += OverlayGlyph(code) != nullptr;
  }
  EXPECT_EQ(own, 93 + 79);
  EXPECT_EQ(overlay, 17);
}

// The bounding rows and columns of a glyph's art.
struct Extent {
  // The limits start inside out, so the first '#' replaces all four; art without any '#', or a
  // code without art, keeps 99 and -1.
  int top = 99, bottom = -1, left = 99, right = -1;
};
Extent ExtentOf(uint8_t code) {
  Extent e;
  const GlyphArt* art = FindArt(code);
  for (int r = 0; art && r < 16; ++r)
    for (int c = 0; art->rows[r][c] != '\0'; ++c)
      if (art->rows[r][c] == '#') {
        e.top = std::min(e.top, r);
        e.bottom = std::max(e.bottom, r);
        e.left = std::min(e.left, c);
        e.right = std::max(e.right, c);
      }
  return e;
}

TEST(AsciiGlyphs, KeepToTheRowsAndColumnsOfTheCell) {
  for (int c = 0x21; c <= 0x7E; ++c) {
    // These two codes of the range have no cell glyph of their own to measure.
    if (c == 0x5C || c == 0x60) continue;
    Extent e = ExtentOf(uint8_t(c));
    SCOPED_TRACE(std::string(1, char(c)));
    EXPECT_GE(e.top, 1);
    EXPECT_LE(e.bottom, 13);
    // The equality works both ways: 'T' and '_' must reach column 0, and every other glyph must
    // leave it free.
    EXPECT_EQ(e.left == 0, c == 'T' || c == '_');
    EXPECT_LE(e.right, 7);
  }
}

TEST(AsciiGlyphs, StandOnTheirLines) {
  struct Rule {
    const char* chars;
    int top, bottom;  // -1: not checked
  };
  // 'Q' is left out of the capitals because it goes down to row 12, one below their line.
  const Rule rules[] = {
      {"0123456789ABCDEFGHIJKLMNOPRSTUVWXYZ", 3, 11},
      {"Q", 3, 12},
      {"acemnorsuvwxz", 6, 11},
      {"gpqy", 6, 13},
      {"j", -1, 13},
      {",", -1, 12},
      {"$", 1, 13},
      {"^", 1, 4},
      {"'\"", 2, -1},
      {"_", 13, 13},
  };
  for (const Rule& rule : rules)
    for (const char* p = rule.chars; *p; ++p) {
      SCOPED_TRACE(std::string(1, *p));
      Extent e = ExtentOf(uint8_t(*p));
      if (rule.top >= 0) EXPECT_EQ(e.top, rule.top);
      if (rule.bottom >= 0) EXPECT_EQ(e.bottom, rule.bottom);
    }
}

using GlyphShapes = ScreenTest;

TEST_F(GlyphShapes, EveryOwnCellGlyphDrawsSomethingOfItsOwn) {
  // Maps each picture to the code that first drew it, so that a clash can name both codes. Every
  // glyph is drawn at the same origin, or equal shapes would differ as sets.
  std::map<PixelSet, int> seen;
  for (int c = 0; c < 256; ++c) {
    GlyphRoutine routine = OwnCellGlyph(uint8_t(c));
    if (routine == nullptr || c == 0x20) continue;
    Clear();
    routine(100, 100);
    PixelSet lit = Lit();
    EXPECT_FALSE(lit.empty()) << "code " << c << " draws nothing";
    EXPECT_EQ(lit, ArtPixels(uint8_t(c), 100, 100)) << "code " << c;
    // SARA AM alone also reaches over the cell before it, with its ring.
    int left = c == kSaraAmCode ? 92 : 100;
    for (Pixel p : lit) {
      EXPECT_TRUE(p.first >= left && p.first <= 107 && p.second >= 100 && p.second <= 115)
          << "code " << c << " leaves its cell";
    }
    // When the picture is already there, emplace changes nothing and `it` points to the earlier
    // code. Codes that look alike thus also leave the map short of the size expected below.
    auto [it, fresh] = seen.emplace(lit, c);
    EXPECT_TRUE(fresh) << "codes " << it->second << " and " << c << " look alike";
  }
  EXPECT_EQ(seen.size(), 92u + 79u);
}

TEST_F(GlyphShapes, EveryOverlayMarkDrawsSomethingOfItsOwnOverThePreviousCell) {
  std::map<PixelSet, int> seen;
  for (int c = 0; c < 256; ++c) {
    OverlayGlyphRoutine routine = OverlayGlyph(uint8_t(c));
    if (routine == nullptr) continue;
    Clear();
    // The routine moves the pen back from 108 to 100, so the previous cell is 100 to 107; column
    // 108 is the ninth column a mark may use.
    int x = 108;
    routine(x, 100);
    EXPECT_EQ(x, 100) << "code " << c;
    PixelSet lit = Lit();
    EXPECT_FALSE(lit.empty()) << "code " << c << " draws nothing";
    for (Pixel p : lit) {
      EXPECT_TRUE(p.first >= 100 && p.first <= 108 && p.second >= 100 && p.second <= 115)
          << "code " << c << " leaves the previous cell";
    }
    auto [it, fresh] = seen.emplace(lit, c);
    EXPECT_TRUE(fresh) << "codes " << it->second << " and " << c << " look alike";
  }
  EXPECT_EQ(seen.size(), 17u);
}

}  // namespace
