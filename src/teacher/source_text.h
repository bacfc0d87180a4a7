// What a teacher's editor saved, made ready for encoding: a file saved as
// TIS-620 / Windows-874 (what Thai Windows editors call "ANSI") is read as
// the Thai text it is, a byte-order mark is dropped, and so are the invisible
// characters that text copied from a web page carries.
#pragma once

#include <string>
#include <string_view>

namespace tst {

// How the bytes of a text file are to be read.
enum class SourceEncoding {
  kGuess,   // UTF-8, or TIS-620 when the file is not UTF-8 and reads as TIS-620
  kUtf8,    // UTF-8 only
  kTis620,  // TIS-620 with the punctuation of Windows-874
};

// "utf-8", "tis-620" or "windows-874" (in any case); false for another name.
bool ParseSourceEncoding(std::string_view name, SourceEncoding& encoding);

// The character of a byte above 0x7F in TIS-620 / Windows-874, or 0 when the
// byte has none there (0x80 to 0xA0 but for … ‘ ’ “ ” • – —, the gaps of
// TIS-620 and 0xFC to 0xFF).
char32_t Tis620Char(uint8_t byte);

// True when all of `bytes` is UTF-8.
bool IsValidUtf8(std::string_view bytes);

// True when `bytes` is UTF-8 text with at least one character beyond ASCII
// that the display code has: a teacher's text, not the display code.
bool LooksLikeUtf8Text(std::string_view bytes);

struct SourceText {
  std::string utf8;         // the text to encode
  bool fromTis620 = false;  // it was read as TIS-620
  int invisible = 0;        // invisible characters dropped
  int firstInvisibleLine = 0;
  char32_t firstInvisible = 0;
  int notTis620 = 0;  // under kTis620: bytes that TIS-620 does not have
  int firstNotTis620Line = 0, firstNotTis620Column = 0;
  uint8_t firstNotTis620 = 0;
};

// The text of `bytes` as UTF-8. With kTis620, or with kGuess for a file that
// is not UTF-8 and whose every byte above 0x7F is a character of TIS-620 /
// Windows-874, the bytes are converted; otherwise they stay as they are (and
// encoding then names any byte that is not UTF-8). A byte-order mark at the
// start and the invisible characters U+00AD, U+200B to U+200F, U+202A to
// U+202E, U+2060 to U+2064 and U+FEFF are dropped. A byte that TIS-620 does
// not have is counted, under kTis620, and left out.
SourceText ReadSourceText(std::string_view bytes, SourceEncoding encoding);

}  // namespace tst
