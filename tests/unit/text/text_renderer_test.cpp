// DrawText and DrawGlyph: where each code of a text lands, underlining,
// the lifting of marks, the reorder of a tone mark and SARA AM, limits,
// centring and the report to the host.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "screen/glyphs.h"
#include "screen/text.h"
#include "screen_fixture.h"

namespace {

// A glyph expected on the screen: its code and where its art lands (for an
// overlay, the origin after its move back; dy is relative to the text's y).
struct Placed {
  uint8_t code;
  int x, dy;
};

// Far enough from the edges that a mark moved a cell back and 5 up, to (72, 35), is not clipped.
constexpr int kX = 80, kY = 40;
constexpr uint8_t U = 0x5C;  // the underline mark
constexpr uint8_t T = 0x13;  // the underline toggle

// Overlapping glyphs merge, as they do on the screen: the underline of one cell and the first
// column of the next may share a pixel. Only the row is relative; g.x is already a screen column.
PixelSet Expected(const std::vector<Placed>& glyphs) {
  PixelSet all;
  for (const Placed& g : glyphs) {
    PixelSet p = ArtPixels(g.code, g.x, kY + g.dy);
    all.insert(p.begin(), p.end());
  }
  return all;
}

// Takes ints because a braced list of char would reject constants such as 0xE0 as narrowing. Each
// code is appended as one byte, so no terminator is involved.
std::string Bytes(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s.push_back(char(c));
  return s;
}

struct TextCase {
  const char* what;
  std::string text;
  std::vector<Placed> drawn;
};

// GoogleTest finds this by argument type and prints the case's description; without it a failing
// case would be shown as a dump of the struct's bytes.
void PrintTo(const TextCase& c, std::ostream* os) {
  *os << c.what;
}

// ScreenTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class DrawTextPlacement : public ScreenTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(DrawTextPlacement, DrawsEachCodeWhereItBelongs) {
  const TextCase& c = GetParam();
  DrawText(kX, kY, LenString<160>(c.text));
  PixelSet expected = Expected(c.drawn);
  // ArtPixels returns an empty set for a code without art, and a blank screen would then match it.
  // This stops a case that expects glyphs from passing on nothing.
  ASSERT_FALSE(expected.empty() && !c.drawn.empty()) << "glyph art missing";
  EXPECT_EQ(Lit(), expected);
}

// Letters used below: ก 0xA1, ำ 0xCF, ุ 0xD7, ั 0xD9, ิ 0xDA, ็ 0xDE,
// ่ 0xE0, ้ 0xE1, ์ 0xE4.
const TextCase kTextCases[] = {
    {"plain ASCII advances a cell a code", "AB", {{'A', kX, 0}, {'B', kX + 8, 0}}},
    {"a run between two toggles is underlined",
     Bytes({T, 'A', 'B', T, 'C'}),
     {{'A', kX, 0}, {U, kX, 0}, {'B', kX + 8, 0}, {U, kX + 8, 0}, {'C', kX + 16, 0}}},
    {"the pen ends three cells on",
     Bytes({T, 'A', 'B', T, 'C', 'D'}),
     {{'A', kX, 0},
      {U, kX, 0},
      {'B', kX + 8, 0},
      {U, kX + 8, 0},
      {'C', kX + 16, 0},
      {'D', kX + 24, 0}}},
    {"an odd toggle underlines to the end",
     Bytes({'A', T, 'B', 'C'}),
     {{'A', kX, 0}, {'B', kX + 8, 0}, {U, kX + 8, 0}, {'C', kX + 16, 0}, {U, kX + 16, 0}}},
    {"codes 0x80 to 0x9F get no underline",
     Bytes({T, 0x80, 0x9F, T}),
     {{0x80, kX, 0}, {0x9F, kX + 8, 0}}},
    {"0x60 and no-glyph codes get no underline but take a cell",
     Bytes({T, 0x60, 0xE5, 'A', T}),
     {{'A', kX + 16, 0}, {U, kX + 16, 0}}},
    {"marks get no underline of their own",
     Bytes({T, 0xA1, 0xD7, 0xE0, T}),
     {{0xA1, kX, 0}, {U, kX, 0}, {0xD7, kX, 0}, {0xE0, kX, 0}}},
    {"0xA0 is counted and underlined though it draws nothing", Bytes({T, 0xA0, T}), {{U, kX, 0}}},
    {"a literal 0x5C underlines the cell before it",
     Bytes({'A', U, 'B'}),
     {{'A', kX, 0}, {U, kX, 0}, {'B', kX + 8, 0}}},
    {"control codes are blank cells",
     Bytes({'A', 0x01, 0x1F, 0x7F, 'B'}),
     {{'A', kX, 0}, {'B', kX + 32, 0}}},
    {"overlays take no room",
     Bytes({0xA1, 0xD7, 0xA1}),
     {{0xA1, kX, 0}, {0xD7, kX, 0}, {0xA1, kX + 8, 0}}},
    {"a mark at the start falls before the text",
     Bytes({0xE0, 'A'}),
     {{0xE0, kX - 8, 0}, {'A', kX, 0}}},
    {"a raised mark after SARA AM goes a cell left and 5 up",
     Bytes({0xA1, 0xCF, 0xE4}),
     {{0xA1, kX, 0}, {0xCF, kX + 8, 0}, {0xE4, kX, -5}}},
    {"a raised mark after an upper vowel goes 5 up",
     Bytes({0xA1, 0xD9, 0xE1}),
     {{0xA1, kX, 0}, {0xD9, kX, 0}, {0xE1, kX, -5}}},
    {"0xDE lifts and is raised",
     Bytes({0xA1, 0xDE, 0xDE}),
     {{0xA1, kX, 0}, {0xDE, kX, 0}, {0xDE, kX, -5}}},
    {"a mark that does not rise stays after a lifting code",
     Bytes({0xA1, 0xDA, 0xD7}),
     {{0xA1, kX, 0}, {0xDA, kX, 0}, {0xD7, kX, 0}}},
    {"a tone mark before SARA AM is drawn after it",
     Bytes({0xA1, 0xE1, 0xCF}),
     {{0xA1, kX, 0}, {0xCF, kX + 8, 0}, {0xE1, kX, -5}}},
    {"the reorder runs forwards past each SARA AM",
     Bytes({0xA1, 0xE0, 0xCF, 0xCF}),
     {{0xA1, kX, 0}, {0xCF, kX + 8, 0}, {0xCF, kX + 16, 0}, {0xE0, kX + 8, -5}}},
    {"the first two codes are reordered too",
     Bytes({0xE0, 0xCF}),
     {{0xCF, kX, 0}, {0xE0, kX - 8, -5}}},
    {"SARA AM first stays first", Bytes({0xCF, 0xE0}), {{0xCF, kX, 0}, {0xE0, kX - 8, -5}}},
    {"0xE4 is not reordered",
     Bytes({0xA1, 0xE4, 0xCF}),
     {{0xA1, kX, 0}, {0xE4, kX, 0}, {0xCF, kX + 8, 0}}},
    // Underlined, the marks sit as in plain text: an inserted underline mark
    // never decides whether a mark is raised or moved.
    {"an underlined SARA AM still lifts the mark after it",
     Bytes({T, 0xA1, 0xCF, 0xE0, T}),
     {{0xA1, kX, 0}, {U, kX, 0}, {0xCF, kX + 8, 0}, {U, kX + 8, 0}, {0xE0, kX, -5}}},
    {"underlined น้ำ: the tone over น, lifted clear of the circle",
     Bytes({T, 0xB7, 0xE1, 0xCF, T}),
     {{0xB7, kX, 0}, {U, kX, 0}, {0xCF, kX + 8, 0}, {U, kX + 8, 0}, {0xE1, kX, -5}}},
    {"underlined ค่ำ in a line, the text after it plain",
     Bytes({'A', T, 0xA3, 0xE0, 0xCF, T, 'B'}),
     {{'A', kX, 0},
      {0xA3, kX + 8, 0},
      {U, kX + 8, 0},
      {0xCF, kX + 16, 0},
      {U, kX + 16, 0},
      {0xE0, kX + 8, -5},
      {'B', kX + 24, 0}}},
    {"underlined กั้: the tone lifted over the upper vowel",
     Bytes({T, 0xA1, 0xD9, 0xE1, T}),
     {{0xA1, kX, 0}, {U, kX, 0}, {0xD9, kX, 0}, {0xE1, kX, -5}}},
    {"a literal 0x5C of the text is still the code before the next",
     Bytes({0xA1, 0xCF, U, 0xE0}),
     {{0xA1, kX, 0}, {0xCF, kX + 8, 0}, {U, kX + 8, 0}, {0xE0, kX + 8, 0}}},
    {"an empty text draws nothing", "", {}},
    {"toggles alone draw nothing", Bytes({T, T, T}), {}},
};

// Each entry becomes a test of its own, so SetUp gives it a fresh screen and no Clear is needed
// between cases.
INSTANTIATE_TEST_SUITE_P(Cases, DrawTextPlacement, ::testing::ValuesIn(kTextCases));

using DrawTextLimits = ScreenTest;

// The limit applies after the underline marks are put in. Each underlined 'A' takes two codes, so
// 160 codes hold 80 letters with their marks, and the other 20 letters are dropped.
TEST_F(DrawTextLimits, UnderliningStopsAtTheHundredAndSixtiethCode) {
  std::string text(1, char(T));
  text += std::string(100, 'A');
  text.push_back(char(T));
  DrawText(0, kY, LenString<160>(text));
  std::vector<Placed> drawn;
  // The last letter stands at 8 * 79 = 632; its mark would end at column 640, which ArtPixels
  // clips as the screen does.
  for (int k = 0; k < 80; ++k) {
    drawn.push_back({'A', 8 * k, 0});
    drawn.push_back({U, 8 * k, 0});
  }
  EXPECT_EQ(Lit(), Expected(drawn));
}

TEST_F(DrawTextLimits, CodesPastTheHundredAndSixtiethAreIgnored) {
  struct Case {
    int spaces;  // blanks before one "A"
    bool drawn;
  };
  for (Case c : {Case{159, true}, Case{160, false}}) {
    Clear();
    // The string type holds 255 codes, so the 161 of the second case reach DrawText whole and the
    // cut is made there, not by the string.
    LenString<255> text(std::string(c.spaces, ' ') + "A");
    // Starts the text left of the screen so that the "A" lands at 8 in both cases: with 159 blanks
    // x is -1264, and 159 * 8 = 1272 columns on is 8. The "A" is then code 160, the last one
    // drawn; with 160 blanks it is code 161.
    int x = 8 - 8 * c.spaces;  // where the "A" would land
    DrawText(x, kY, text);
    EXPECT_EQ(Lit(), c.drawn ? Expected({{'A', 8, 0}}) : PixelSet{}) << c.spaces;
  }
}

// The first text leaves its toggle open. The "B" follows directly in the next cell, and a toggle
// kept between calls would underline it.
TEST_F(DrawTextLimits, UnderliningDoesNotCarryIntoTheNextCall) {
  DrawText(kX, kY, LenString<160>(Bytes({T, 'A'})));
  DrawText(kX + 8, kY, LenString<160>("B"));
  EXPECT_EQ(Lit(), Expected({{'A', kX, 0}, {U, kX, 0}, {'B', kX + 8, 0}}));
}

using DrawTextColour = ScreenTest;

TEST_F(DrawTextColour, DrawsInTheColourCurrentAtTheCall) {
  SetColor(14);
  // Letter, underline mark, Thai letter and tone mark are all drawn here, so a single colour in
  // the result covers each kind.
  DrawText(kX, kY, LenString<160>(Bytes({T, 'A', 0xA1, 0xE1, T})));
  EXPECT_EQ(ColoursUsed(), std::set<int>{14});
  EXPECT_EQ(GetColor(), 14);
}

TEST_F(DrawTextColour, OnTheMonochromeAdapterEveryColourButBlackIsWhite) {
  // This flag is global and outlives the screen, which is why the fixture sets it back in both
  // SetUp and TearDown.
  monoMode = true;
  SetColor(14);
  DrawText(kX, kY, LenString<160>("A"));
  EXPECT_EQ(ColoursUsed(), std::set<int>{15});
}

// Two toggles leave nothing to draw, so this counts as empty. The colour still reads 14 in
// monochrome mode, so SetColor itself does not turn it white; DrawText must not do so either when
// it draws nothing.
TEST_F(DrawTextColour, AnEmptyTextLeavesTheColourAsItWas) {
  monoMode = true;
  SetColor(14);
  DrawText(kX, kY, LenString<160>(Bytes({T, T})));
  EXPECT_EQ(GetColor(), 14);
}

TEST_F(DrawTextColour, EveryCallIsReportedToTheHostAsGiven) {
  SetColor(3);
  // The tone mark stands before SARA AM, which drawing reorders, and toggles surround them. The
  // host must get these bytes untouched, not the reordered or underlined form.
  std::string text = Bytes({T, 0xA1, 0xE1, 0xCF, T});
  DrawText(-4, 7, LenString<160>(text));
  DrawText(10, 20, LenString<160>(""));
  // ASSERT, because the lines below index the vector. The empty text is reported as well, so two
  // entries are due.
  ASSERT_EQ(host_.texts.size(), 2u);
  EXPECT_EQ(host_.texts[0].x, -4);
  EXPECT_EQ(host_.texts[0].y, 7);
  EXPECT_EQ(host_.texts[0].colour, 3);
  EXPECT_EQ(host_.texts[0].bytes, text);
  EXPECT_EQ(host_.texts[1].bytes, "");
}

// DrawGlyph of a raised overlay after each kind of previous code.
struct RaiseCase {
  uint8_t prev;
  // For an ordinary overlay both are 0. After 0xCF they are -8 and -5, so a mark from pen (200,
  // 100) lands at (184, 95) instead of (192, 100).
  int dx, dy;  // where the mark lands relative to an ordinary overlay
};

using DrawGlyphShift = ScreenTest;

TEST_F(DrawGlyphShift, RaisedMarksRiseAfterLiftingCodesOnly) {
  // The first seven are the lifting codes. SARA AM (0xCF) alone also shifts the mark left, since
  // its ring lies over the cell before its own. The rest lift nothing, even the marks 0xD7 and
  // 0xE0.
  const RaiseCase prevs[] = {{0xCF, -8, -5}, {0xD9, 0, -5}, {0xDA, 0, -5}, {0xDB, 0, -5},
                             {0xDC, 0, -5},  {0xDD, 0, -5}, {0xDE, 0, -5}, {0x20, 0, 0},
                             {0xA1, 0, 0},   {0xD7, 0, 0},  {0xE0, 0, 0},  {U, 0, 0}};
  for (int code = 0; code < 256; ++code) {
    if (!IsRaisedOverlayCode(uint8_t(code))) continue;
    for (RaiseCase p : prevs) {
      SCOPED_TRACE(testing::Message() << "code " << code << " after " << int(p.prev));
      Clear();
      int x = 200, y = 100;
      DrawGlyph(uint8_t(code), p.prev, x, y);
      // The pen takes only the ordinary step back of 8. The lift is undone after drawing, or the
      // codes after the mark would be drawn out of line.
      EXPECT_EQ(x, 192);
      EXPECT_EQ(y, 100);
      EXPECT_EQ(Lit(), ArtPixels(uint8_t(code), 192 + p.dx, 100 + p.dy));
    }
  }
}

// Both previous codes lift, so only the kind of the mark keeps it in place. 0xD9 and 0xDD lift
// raised marks themselves but do not rise.
TEST_F(DrawGlyphShift, OtherMarksNeverRise) {
  // The casts give the braced list one element type, which the range-for needs to deduce it.
  for (uint8_t code :
       {uint8_t(0xD7), uint8_t(0xD8), uint8_t(0xD9), uint8_t(0xDD), uint8_t(0xDF), U}) {
    for (uint8_t prev : {uint8_t(0xCF), uint8_t(0xDA)}) {
      SCOPED_TRACE(testing::Message() << "code " << int(code) << " after " << int(prev));
      Clear();
      int x = 200, y = 100;
      DrawGlyph(code, prev, x, y);
      EXPECT_EQ(x, 192);
      EXPECT_EQ(Lit(), ArtPixels(code, 192, 100));
    }
  }
}

TEST_F(DrawGlyphShift, CodesWithoutAGlyphDrawNothingAndKeepThePen) {
  for (int code = 0; code < 256; ++code) {
    if (HasGlyph(uint8_t(code))) continue;
    int x = 200, y = 100;
    // A lifting previous code is used on purpose: even then the pen must stay where it was.
    DrawGlyph(uint8_t(code), 0xCF, x, y);
    EXPECT_EQ(x, 200) << code;
    EXPECT_EQ(y, 100) << code;
  }
  // Nothing is cleared in the loop, so a pixel drawn by any of the codes would still be lit here.
  EXPECT_TRUE(Lit().empty());
}

TEST(ShiftState, ApplyAndUndoReturnToTheStart) {
  struct Case {
    uint8_t prev;
    // State 1 means a cell left and 5 up, 2 means 5 up only, 0 means no shift; x and y are the
    // position after applying.
    int state, x, y;
  };
  const Case cases[] = {
      {0xCF, 1, 92, 45},  {0xD9, 2, 100, 45}, {0xDE, 2, 100, 45},
      {0xD8, 0, 100, 50}, {0xDF, 0, 100, 50}, {0x20, 0, 100, 50},
  };
  for (const Case& c : cases) {
    // State starts at 7, a value no case expects, so Apply has to write it even when there is no
    // shift.
    int state = 7, x = 100, y = 50;
    OverlayShiftApply(state, x, y, c.prev);
    EXPECT_EQ(state, c.state) << int(c.prev);
    EXPECT_EQ(x, c.x) << int(c.prev);
    EXPECT_EQ(y, c.y) << int(c.prev);
    // Undo is not given the previous code: it learns from the state which shift to take back, then
    // resets it to 0. It must therefore get the state that Apply left.
    OverlayShiftUndo(state, x, y);
    EXPECT_EQ(state, 0);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
  }
}

// Each cell is 8 wide, so half a text is 4 columns a cell: 320 - 4 * 3 = 308. Over 80 cells the
// result turns negative and the text runs off both sides.
TEST(Centring, CentredXCentresOnTheMiddleColumn) {
  EXPECT_EQ(CentredX(0), 320);
  EXPECT_EQ(CentredX(80), 0);
  EXPECT_EQ(CentredX(81), -4);
  EXPECT_EQ(CentredX(3), 308);
}

TEST(Centring, CentredTextXCountsOnlyCountedCodes) {
  struct Case {
    std::string text;
    int x;
  };
  // Each x is 320 less 4 for each counted code: the 24 letters give 224 and the three codes after
  // them add nothing. The last text fits the string type, so CentredTextX makes the cut: 320 - 4 *
  // 160 = -320.
  const Case cases[] = {
      {std::string(24, 'A') + Bytes({0x80, 0x8F, 0x9F}), 224},
      {Bytes({0xA1, 0xE1, 0xCF, 0xD7}), 312},  // the marks take no room
      {Bytes({0xA0, 0xCD, 0xD6}), 308},        // 0xA0 and 0xCD are counted
      {Bytes({T, 'A', T, U, 0x60, 0x7F, 0x01}), 316},
      {"", 320},
      {std::string(200, 'A'), -320},  // cut at 160 codes
  };
  for (const Case& c : cases) EXPECT_EQ(CentredTextX(LenString<255>(c.text)), c.x) << c.x;
}

TEST(CodeSets, HaveTheirSizes) {
  int counted = 0, glyph = 0, overlay = 0, raised = 0, lifting = 0;
  for (int c = 0; c < 256; ++c) {
    uint8_t code = uint8_t(c);
    counted += IsCountedCode(code);
    glyph += HasGlyph(code);
    overlay += IsOverlayCode(code);
    raised += IsRaisedOverlayCode(code);
    lifting += IsLiftingCode(code);
    // The sets are nested: a raised code is an overlay, and an overlay has a glyph.
    if (IsRaisedOverlayCode(code)) EXPECT_TRUE(IsOverlayCode(code)) << c;
    if (IsOverlayCode(code)) EXPECT_TRUE(HasGlyph(code)) << c;
  }
  // The terms are the runs 0x20 to 0x5B, 0x5D to 0x5F, 0x61 to 0x7E and 0xA0 to 0xD6, 148 codes in
  // all.
  EXPECT_EQ(counted, 60 + 3 + 30 + 55);
  // 93 ASCII and 79 extended glyphs with a cell of their own, and 17 overlays.
  EXPECT_EQ(glyph, 189);
  EXPECT_EQ(overlay, 17);
  EXPECT_EQ(raised, 8);
  EXPECT_EQ(lifting, 7);
}

TEST(CodeSets, BoundariesOfTheCountedCodes) {
  // Mostly the ends of the counted runs; the list below has the codes just outside them, such as
  // 0x5C between 0x5B and 0x5D, and 0xD7 after 0xD6.
  for (int c : {0x20, 0x5B, 0x5D, 0x5F, 0x61, 0x7E, 0xA0, 0xCD, 0xD6})
    EXPECT_TRUE(IsCountedCode(uint8_t(c))) << c;
  for (int c : {0x13, 0x1F, 0x5C, 0x60, 0x7F, 0x80, 0x9F, 0xD7, 0xE4, 0xFF})
    EXPECT_FALSE(IsCountedCode(uint8_t(c))) << c;
}

}  // namespace
