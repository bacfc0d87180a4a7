// Question pictures (NAME.VUD beside a test): one picture in two forms, the
// colour adapter's 16 colours and the monochrome adapter's two, in one file.
//
// The file, every number a 16-bit little-endian word:
//
//   offset 0        width W (1 to 644), then height H (1 to 350)
//   offset 4        the colour form: a screen image as the title's
//   offset 4 + N    the monochrome form: a screen image of the same size,
//                   every pixel 0 (dark) or 15 (lit)
//
// where each screen image is N = 42 + H * (4 + (W + 1) / 2) bytes: the
// length byte 32 and the 32-character signature, five bytes 0, rowBytes
// (4 + (W + 1) / 2), lastRow (H - 1), then H row records, each the words
// W - 1 and 0 and the row's pixels two to a byte, high nibble first, the
// last byte padded with 0. The file is exactly 4 + 2N bytes.
//
// The reader takes bytes and nothing else, so the program, the teacher's
// tools and the browser read a picture alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "figure/indexed_picture.h"

// What the format can hold: a row as long as the program's row buffer of a
// screen image, and no taller than the screen.
constexpr int kQuestionPictureMaxWidth = 644;
constexpr int kQuestionPictureMaxHeight = 350;

struct QuestionPicture {
  IndexedPicture colour;  // indices 0 to 15
  IndexedPicture mono;    // 0 or 15
};

// Why a file is no question picture.
enum class PictureDamage {
  kNone,
  kTooShort,      // shorter than the size words and one screen-image header
  kNotAPicture,   // no screen-image signature after the size words
  kBadSize,       // width or height out of range, or headers that disagree with it
  kWrongLength,   // cut short, or bytes after the two forms
  kBadRowRecord,  // a row record whose words are not W - 1 and 0
};

// The file length for a picture of w x h pixels.
size_t QuestionPictureBytes(int width, int height);

// Reads a question picture, bounds-checked byte by byte. On kNone `picture`
// holds both forms (a lit pixel of the monochrome form as 15 whatever its
// nibble); otherwise it is left empty.
PictureDamage ReadQuestionPicture(const uint8_t* bytes, size_t size, QuestionPicture& picture);

// Only the size words and the first header: true when the bytes begin as a
// question picture does (and not as a title's screen image, which begins with
// its signature).
bool LooksLikeQuestionPicture(const uint8_t* bytes, size_t size);

// The file of a picture whose forms have the same size within the format's
// limits (false, and nothing written, otherwise). Monochrome pixels other
// than 0 are written as 15.
bool WriteQuestionPicture(const QuestionPicture& picture, std::vector<uint8_t>& bytes);
