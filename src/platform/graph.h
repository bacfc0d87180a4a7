// The graphics device: the operations of the old graphics library that the
// program uses, on two pages of 640 x 350 in 16 colours or 720 x 348 in two.
//
// Coordinates are pixels relative to the viewport, corners included, clipped
// at the viewport when clipping is on. Colours are the palette numbers 0 to 15.
// The image buffers of GetImage/PutImage use this project's layout: two 16-bit
// little-endian words (width - 1, height - 1), then the pixels row by row, two
// pixels a byte, high nibble first, each row padded to a whole byte.
#pragma once

#include <cstdint>
#include <vector>

// Drivers and modes as the old library numbered them.
constexpr int kDetect = 0;
constexpr int kHercMono = 7;  // mode 0: 720 x 348, two pages
constexpr int kVga = 9;       // mode 1: 640 x 350, 16 colours, two pages
constexpr int kHercMonoHi = 0;
constexpr int kVgaMed = 1;

// PutImage modes.
constexpr int CopyPut = 0;
constexpr int XorPut = 1;
constexpr int OrPut = 2;
constexpr int AndPut = 3;
constexpr int NotPut = 4;

constexpr int SolidFill = 1;

struct PointType {
  int16_t x, y;
};

void DetectGraph(int& driver, int& mode);
// Registers a driver built into the program: always succeeds, nothing is read
// from disk. Returns the driver number.
int RegisterBGIdriver(int driver);
void InitGraph(int& driver, int& mode, const char* path);
void CloseGraph();
int GraphResult();

int GetMaxX();
int GetMaxY();

void SetViewPort(int x1, int y1, int x2, int y2, bool clip);
void ClearViewPort();
void SetBkColor(int colour);
int GetBkColor();

void SetColor(int colour);
int GetColor();
void SetFillStyle(int pattern, int colour);

void PutPixel(int x, int y, int colour);
int GetPixel(int x, int y);
void Line(int x1, int y1, int x2, int y2);
void Rectangle(int x1, int y1, int x2, int y2);
void Bar(int x1, int y1, int x2, int y2);
// numPoints points; outlined in the current colour (the closing edge
// included), inside filled with the fill colour.
void FillPoly(int numPoints, const PointType* points);

// Bytes that GetImage needs for the area, corners included.
uint32_t ImageSize(int x1, int y1, int x2, int y2);
// Copies the area into `buffer` (ImageSize bytes). Pixels outside the
// viewport's clip are stored as 0. Nothing is stored when the area needs more
// than `bufferSize` bytes.
void GetImage(int x1, int y1, int x2, int y2, uint8_t* buffer, uint32_t bufferSize = UINT32_MAX);
// Puts an image back with its top-left corner at (x, y); pixels outside the
// viewport are not drawn. `bufferSize`, when given, bounds what is read.
void PutImage(int x, int y, const uint8_t* buffer, int mode, uint32_t bufferSize = UINT32_MAX);

void SetActivePage(int page);
void SetVisualPage(int page);
int GetActivePage();
int GetVisualPage();

// --- For the hosts and for tests ---------------------------------------------

// Screen size of the current mode (640 x 350 or 720 x 348; 0 before InitGraph).
int ScreenWidth();
int ScreenHeight();
bool GraphicsMonochrome();
// The screen coordinates of the viewport's top-left corner.
void ViewportOrigin(int& x, int& y);
// A page's pixels (ScreenWidth x ScreenHeight colour indices), or nullptr.
const uint8_t* PagePixels(int page);
// Hands the visible page to the host (ShowPage), telling it whether the
// picture changed since the last call. The platform does this before every
// wait.
void PresentVisualPage();

// Runs `draw` on a screen of its own (the monochrome adapter's or the colour
// one's, cleared, page 0 active) and gives what it drew, leaving the
// program's pages, mode and drawing state as they were and the host not
// shown anything: a picture for the host to use beside the program's own.
struct ScratchPicture {
  std::vector<uint8_t> pixels;  // width x height colour indices
  int width = 0, height = 0;
  bool mono = false;
  int background = 0;  // the colour shown for colour index 0
};
ScratchPicture DrawScratch(bool mono, void (*draw)(void*), void* context);
