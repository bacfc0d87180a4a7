// Pixels, lines, rectangles, bars and polygons, clipped at the viewport.
#include <array>

#include "adapter_test.h"

namespace {

// Draws shapes on the graphics device and reads the page back to see which pixels changed. Each
// test runs once per adapter, with the device started by AdapterTest. Snapshot turns an area into
// hex digits, and Expected does the same for a picture in characters, storing colours as the
// adapter does. Where CountLitPixels is used, it also finds stray pixels outside the area
// compared.
class DrawingTest : public AdapterTest {};
INSTANTIATE_ON_BOTH_ADAPTERS(DrawingTest);

TEST_P(DrawingTest, LinesAndRectanglesIncludeTheirCorners) {
  const std::vector<std::string> picture = {
      "........o....",  //
      ".oooooo..o...",  //
      ".o....o...o..",  //
      ".o....o....o.",  //
      ".oooooo......",  //
      "o.......ooooo",  //
  };
  // The rectangle's corners in either order give the same outline.
  for (const std::array<int, 4>& r :
       {std::array<int, 4>{1, 1, 6, 4}, std::array<int, 4>{6, 4, 1, 1}}) {
    // Wipes the first pass; otherwise its pixels would let the second corner order pass without
    // drawing.
    ClearViewPort();
    SetDrawColor(14);
    Rectangle(r[0], r[1], r[2], r[3]);
    Line(8, 0, 11, 3);
    // Drawn from right to left, and both ends count: columns 8 to 12, five pixels.
    Line(12, 5, 8, 5);
    Line(0, 5, 0, 5);
    EXPECT_EQ(Snapshot(0, 0, 13, 6), Expected(picture, {{'.', 0}, {'o', 14}}));
  }
}

TEST_P(DrawingTest, ClipsAtTheViewportEdge) {
  SetViewPort(10, 20, 29, 29, true);
  SetFillStyle(SolidFill, 4);
  // Of columns 15..25 and rows -5..20 the 20 x 10 viewport keeps 15..19 and 0..9.
  Bar(15, -5, 25, 20);  // past the top, the right and the bottom
  SetDrawColor(14);
  Line(-5, 3, 40, 3);  // past both ends
  PutPixel(0, 0, 2);
  PutPixel(-1, 0, 2);  // just outside, left
  PutPixel(20, 0, 2);  // just outside, right
  PutPixel(0, 10, 2);  // just outside, below
  PutPixel(19, 9, 2);  // the last corner inside
  EXPECT_EQ(GetPixel(0, 0), Stored(2)) << "coordinates are relative to the viewport";
  // Screen x 8..31, y 18..31: the viewport is columns 2..21, rows 2..11.
  const std::vector<std::string> picture = {
      "........................",  //
      "........................",  //
      "..p..............bbbbb..",  //
      ".................bbbbb..",  //
      ".................bbbbb..",  //
      "..llllllllllllllllllll..",  //
      ".................bbbbb..",  //
      ".................bbbbb..",  //
      ".................bbbbb..",  //
      ".................bbbbb..",  //
      ".................bbbbb..",  //
      ".................bbbbp..",  //
      "........................",  //
      "........................",  //
  };
  EXPECT_EQ(Snapshot(8, 18, 24, 14), Expected(picture, {{'.', 0}, {'b', 4}, {'l', 14}, {'p', 2}}));
  // The bar keeps 5 pixels in each of the 9 rows the line does not cross, the line adds its 20,
  // and the pixel at (0, 0) one more. The pixel at (19, 9) lies on the bar and adds none.
  EXPECT_EQ(CountLitPixels(0), 5 * 9 + 20 + 1);
}

TEST_P(DrawingTest, WithoutClippingDrawsPastTheViewportButNotPastTheScreen) {
  SetViewPort(10, 20, 29, 29, false);
  SetDrawColor(9);
  PutPixel(-1, -1, 9);
  Line(-100000, 0, 100000, 0);  // far beyond the screen on both sides
  // Starts at screen row 420, since y still counts from the viewport's top. The count below
  // expects nothing from it, so both screens must be no taller than that.
  Bar(-100000, 400, 100000, 100000);
  EXPECT_EQ(ScreenPixel(9, 19), Stored(9));
  EXPECT_EQ(CountLitPixels(0), ScreenWidth() + 1);
  // ClearViewPort clears the viewport only.
  ClearViewPort();
  EXPECT_EQ(ScreenPixel(9, 19), Stored(9));
  EXPECT_EQ(ScreenPixel(9, 20), Stored(9));
  EXPECT_EQ(ScreenPixel(10, 20), 0);
  EXPECT_EQ(ScreenPixel(30, 20), Stored(9));
  // The viewport spans columns 10..29, so clearing it takes 20 pixels out of the line and leaves
  // the rest.
  EXPECT_EQ(CountLitPixels(0), ScreenWidth() + 1 - 20);
}

TEST_P(DrawingTest, RefusesAViewportOffTheScreen) {
  SetViewPort(5, 5, 50, 50, true);
  EXPECT_EQ(GraphResult(), 0);
  SetViewPort(0, 0, GetMaxX() + 1, GetMaxY(), true);
  EXPECT_NE(GraphResult(), 0);
  EXPECT_EQ(GraphResult(), 0) << "GraphResult reports an error once";
  PutPixel(0, 0, 15);
  // The pixel went to (0, 0) of the viewport, so it lands here only if the one starting at (5, 5)
  // is still in force. White is 15 on both adapters.
  EXPECT_EQ(ScreenPixel(5, 5), 15) << "the viewport before stays";
}

// Outline and fill told apart: on the monochrome adapter the outline is
// drawn in black over a white fill, as the program's panels are.
struct PolyColours {
  int outline, fill;
};

PolyColours PolyColoursFor(bool mono) {
  // Colours 14 and 4 would both be stored as 15 on the monochrome adapter, and the pictures could
  // not tell outline from fill.
  return mono ? PolyColours{0, 15} : PolyColours{14, 4};
}

void DrawPoly(const std::vector<PointType>& points, PolyColours colours) {
  SetDrawColor(colours.outline);
  SetFillStyle(SolidFill, colours.fill);
  // The first point is not repeated at the end; the pictures expect the closing edge all the same.
  FillPoly(static_cast<int>(points.size()), points.data());
}

TEST_P(DrawingTest, FillPolyFillsTheInsideAndOutlinesTheEdges) {
  struct Case {
    const char* name;
    std::vector<PointType> points;
    std::vector<std::string> picture;
  };
  const Case cases[] = {
      {"rectangle",
       {{0, 0}, {6, 0}, {6, 3}, {0, 3}},
       {
           "ooooooo.",  //
           "o#####o.",  //
           "o#####o.",  //
           "ooooooo.",  //
           "........",  //
       }},
      {"hexagon",
       {{0, 3}, {3, 0}, {9, 0}, {12, 3}, {9, 6}, {3, 6}},
       {
           "...ooooooo...",  //
           "..o#######o..",  //
           ".o#########o.",  //
           "o###########o",  //
           ".o#########o.",  //
           "..o#######o..",  //
           "...ooooooo...",  //
       }},
      {"concave L",
       {{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}},
       {
           "ooooooooooo",  //
           "o#########o",  //
           "o#########o",  //
           "o#########o",  //
           "o###ooooooo",  //
           "o###o......",  //
           "o###o......",  //
           "o###o......",  //
           "o###o......",  //
           "o###o......",  //
           "ooooo......",  //
       }},
      {"crossed (even-odd)",
       {{0, 0}, {8, 8}, {8, 0}, {0, 8}},
       {
           "o.......o",  //
           "oo.....oo",  //
           "o#o...o#o",  //
           "o##o.o##o",  //
           "o###o###o",  //
           "o##o.o##o",  //
           "o#o...o#o",  //
           "oo.....oo",  //
           "o.......o",  //
       }},
  };
  const PolyColours colours = PolyColoursFor(Mono());
  for (const Case& c : cases) {
    // Without this the larger L would show around the crossed shape that follows it.
    ClearViewPort();
    DrawPoly(c.points, colours);
    // The first row sets the width for the whole picture, so all rows must be equally long.
    const int width = static_cast<int>(c.picture[0].size());
    const int height = static_cast<int>(c.picture.size());
    EXPECT_EQ(Snapshot(0, 0, width, height),
              Expected(c.picture, {{'.', 0}, {'o', colours.outline}, {'#', colours.fill}}))
        << c.name;
  }
}

TEST_P(DrawingTest, FillPolyIsClippedAtTheViewport) {
  SetViewPort(20, 20, 39, 39, true);
  DrawPoly({{-6, 3}, {-3, -10}, {30, -10}, {33, 3}, {30, 26}, {-3, 26}}, {15, 15});
  // Every corner lies outside the viewport, which the shape covers completely. Fewer than 400 lit
  // pixels would mean a gap, more a leak past the edge.
  EXPECT_EQ(CountLitPixels(0), 20 * 20);
}

}  // namespace
