// khosob-glyphsheet OUT.png [--scale N]
//
// Draws the program's whole glyph set on one screen and writes it as a PNG:
// a grid of the codes 0x20 to 0xEF (row = high digit, column = low digit),
// each with its code and its glyph on a blue cell, the marks over a grey
// base letter; and below it Thai and ASCII lines drawn through DrawText, so
// that the placement of marks, the reorder and underlining can be checked.
// --scale enlarges every pixel to N x N (1 to 8, default 1).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "picture/ega_palette.h"
#include "picture/png_writer.h"
#include "platform/graph.h"
#include "screen/displaycode.h"
#include "screen/glyphs.h"
#include "screen/text.h"

namespace {

constexpr int kColumnWidth = 40;
constexpr int kRowHeight = 17;
constexpr int kGridTop = 22;
constexpr int kFirstRow = 0x2, kLastRow = 0xE;
constexpr int kWordsTop = kGridTop + (kLastRow - kFirstRow + 1) * kRowHeight + 6;
constexpr int kWordsSpacing = 18;
constexpr uint8_t kBaseLetter = 0xA1;  // the letter that marks are shown over

// Colours of the sheet.
constexpr int kCellColour = 1;  // blue: the 8 x 16 cell
constexpr int kCodeColour = 3;  // cyan: the code of a glyph
constexpr int kNoGlyphColour = 8;
constexpr int kBaseColour = 8;
constexpr int kGlyphColour = 15;

void Usage() {
  std::fputs("usage: khosob-glyphsheet OUT.png [--scale N]   (N from 1 to 8)\n", stderr);
}

LenString<160> HexCode(int code) {
  const char* digits = "0123456789ABCDEF";
  LenString<160> s;
  s.Append(uint8_t(digits[code >> 4]));
  s.Append(uint8_t(digits[code & 15]));
  return s;
}

void DrawCell(int code, int x, int y) {
  uint8_t c = uint8_t(code);
  // The code stands a little off its cell: ำ draws its ring over the cell
  // before its own.
  SetColor(HasGlyph(c) ? kCodeColour : kNoGlyphColour);
  DrawText(x - 1, y, HexCode(code));
  int cellX = x + 22;
  SetFillStyle(SolidFill, kCellColour);
  Bar(cellX, y, cellX + 7, y + 15);
  if (!HasGlyph(c)) return;
  int gx = cellX, gy = y;
  if (IsOverlayCode(c)) {
    SetColor(kBaseColour);
    DrawGlyph(kBaseLetter, 0x20, gx, gy);
    gx += 8;
    SetColor(kGlyphColour);
    DrawGlyph(c, kBaseLetter, gx, gy);
  } else {
    SetColor(kGlyphColour);
    DrawGlyph(c, 0x20, gx, gy);
  }
}

void DrawSheet() {
  SetColor(14);
  const auto title = "ชุดตัวอักษรของข้อสอบ: รหัส 20 ถึง EF"_dc;
  DrawText(CentredTextX(title), 2, title);
  for (int row = kFirstRow; row <= kLastRow; ++row)
    for (int column = 0; column < 16; ++column)
      DrawCell(row * 16 + column, column * kColumnWidth, kGridTop + (row - kFirstRow) * kRowHeight);

  const LenString<160> lines[] = {
      "ข้อสอบ ภาษาไทย คำถาม น้ำ ที่นี่ กี่ข้อ ปู่ ฟ้า ก็ ทั้งหมด ปั้น ชื่อ"_dc,
      "ญี่ปุ่น ฤดูฝน เพื่อน ไม้ การ์ตูน ฐาน ฎีกา ศึกษา ฬ ฦ ๆ ฯลฯ ๑๒๓ ฿"_dc,
      "\\x13ขีดเส้นใต้\\x13 ได้ 45 จาก 50 ข้อ = 90% \\x13ดีมาก\\x13 “ตอบ” ๏ ×"_dc,
      "The quick brown fox jumps over the lazy dog. 0123456789"_dc,
      "!\"#$%&'()*+,-./:;<=>?@[]^_{|}~ ABCDEFGHIJKLMNOPQRSTUVWXYZ"_dc,
  };
  int y = kWordsTop;
  for (const LenString<160>& line : lines) {
    SetColor(kGlyphColour);
    DrawText(CentredTextX(line), y, line);
    y += kWordsSpacing;
  }
}

// The active page, each pixel enlarged to scale x scale, as RGB.
std::vector<uint8_t> ScaledRgb(int scale) {
  const int w = ScreenWidth(), h = ScreenHeight();
  const uint8_t* page = PagePixels(GetActivePage());
  std::vector<uint8_t> rgb(size_t(w) * scale * h * scale * 3);
  size_t i = 0;
  for (int y = 0; y < h * scale; ++y)
    for (int x = 0; x < w * scale; ++x) {
      uint32_t c = kEgaPalette[page[(y / scale) * w + x / scale] & 15];
      rgb[i++] = uint8_t(c >> 16);
      rgb[i++] = uint8_t(c >> 8);
      rgb[i++] = uint8_t(c);
    }
  return rgb;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out;
  int scale = 1;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--scale") {
      char* end = nullptr;
      long n = i + 1 < argc ? std::strtol(argv[i + 1], &end, 10) : 0;
      if (i + 1 >= argc || *end != '\0' || n < 1 || n > 8) {
        std::fputs("khosob-glyphsheet: --scale needs a number from 1 to 8\n", stderr);
        return 2;
      }
      scale = int(n);
      ++i;
    } else if (out.empty() && !arg.empty() && arg[0] != '-') {
      out = arg;
    } else {
      Usage();
      return 2;
    }
  }
  if (out.empty()) {
    Usage();
    return 2;
  }

  int driver = kVga, mode = kVgaMed;
  InitGraph(driver, mode, "");
  DrawSheet();
  std::vector<uint8_t> rgb = ScaledRgb(scale);
  std::string error;
  bool written = WriteRgbPng(out, ScreenWidth() * scale, ScreenHeight() * scale, rgb, error);
  CloseGraph();
  if (!written) {
    std::fprintf(stderr, "khosob-glyphsheet: cannot write %s: %s\n", out.c_str(), error.c_str());
    return 1;
  }
  return 0;
}
