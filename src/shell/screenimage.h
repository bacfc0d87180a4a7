// Screen-image files: a saved piece of a graphics screen, row by row, and
// the title picture of the main menu that comes from one.
//
// The file: a length byte 32 and the 32-character signature, one ignored
// byte, four ignored bytes, rowBytes (16-bit unsigned), lastRow (16-bit
// signed, rows less one), then lastRow + 1 row records of rowBytes bytes,
// each what GetImage stores for an area one pixel high. Numbers are
// little-endian.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/lenstring.h"

inline constexpr std::string_view kScreenImageSignature = "QOR_*.FIG  save screen for  QOR ";
static_assert(kScreenImageSignature.size() == 32);
inline constexpr int kScreenImageHeaderBytes = 42;
// The loader's row buffer: a longer row record is not read.
inline constexpr int kScreenImageRowBuffer = 326;

inline constexpr std::string_view kTitleFileName = "TITLE.VUD";
// The only length of a title file that the program accepts.
inline constexpr int64_t kTitleFileBytes = 30144;
// titleCheckResult for a title file of another length.
inline constexpr int16_t kTitleDamaged = 9;

// Draws the file with its top-left corner at (x, y). A file that cannot be
// opened ends the program with the not-found report; a file with another
// signature draws nothing. A file that ends early draws its whole rows and
// stops; a row record longer than the row buffer draws nothing.
void LoadScreenImage(int16_t x, int16_t y, const LenString<255>& fileName);
// The title file at (titleX, titleY).
void ShowTitlePicture();
// result := 0 when TITLE.VUD is exactly kTitleFileBytes long, else 9. A
// missing title file ends the program with the not-found report.
void CheckTitleFile(int16_t& result);

// Closes graphics mode, writes "file NAME not found" between two empty
// lines to the text screen and ends the program with exit code 0.
[[noreturn]] void ReportMissingImageFile(std::string_view fileName);
