// Screen-image files of any bytes: the title's size test, and the drawing at
// the title's place and at places where the picture runs off the screen.
#pragma once

#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "shell/screenimage.h"

namespace fuzzsupport {

inline bool HasSignature(std::string_view bytes) {
  return bytes.size() >= 33 && static_cast<uint8_t>(bytes[0]) == 32 &&
         bytes.substr(1, 32) == kScreenImageSignature;
}

inline int FuzzScreenImage(const uint8_t* data, size_t size) {
  InputHost machine;
  ScratchFolder scratch;
  StartGraphicsOnce();
  const std::string_view bytes = Bytes(data, size);
  WriteInputFile("TITLE.VUD", bytes);

  int16_t result = -1;
  CheckTitleFile(result);
  FUZZ_CHECK(result == (static_cast<int64_t>(size) == kTitleFileBytes ? 0 : kTitleDamaged));

  const int pixels = ScreenWidth() * ScreenHeight();
  const std::vector<uint8_t> before(PagePixels(0), PagePixels(0) + pixels);
  const LenString<255> name(kTitleFileName);
  LoadScreenImage(150, 100, name);
  LoadScreenImage(600, 330, name);
  LoadScreenImage(-200, -30, name);
  // A file with another signature draws nothing at all.
  if (!HasSignature(bytes)) FUZZ_CHECK(std::memcmp(before.data(), PagePixels(0), pixels) == 0);
  return 0;
}

}  // namespace fuzzsupport
