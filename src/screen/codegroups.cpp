/*
 * Sorts display codes into groups by fixed byte ranges, without any state. The groups overlap: a
 * raised overlay code is also an overlay code, and 0xDE is lifting as well.
 */
#include "screen/codegroups.h"

namespace {

constexpr uint8_t kSaraAm = 0xCF;

}  // namespace

bool IsCountedCode(uint8_t code) {
  return (code >= 0x20 && code <= 0x5B) || (code >= 0x5D && code <= 0x5F) ||
         (code >= 0x61 && code <= 0x7E) || (code >= 0xA0 && code <= 0xD6);
}

bool IsOverlayCode(uint8_t code) {
  return code == 0x5C || code == 0xCD || (code >= 0xD7 && code <= 0xE4) || code == 0xEB;
}

bool IsRaisedOverlayCode(uint8_t code) {
  return code == 0xCD || code == 0xDE || (code >= 0xE0 && code <= 0xE4) || code == 0xEB;
}

bool IsLiftingCode(uint8_t code) {
  // kSaraAm is the one lifting code that is not an overlay.
  return code == kSaraAm || (code >= 0xD9 && code <= 0xDE);
}

bool IsSignCode(uint8_t code) {
  return code >= 0xF0 && code <= 0xFB;
}

bool HasGlyph(uint8_t code) {
  if (code >= 0x20 && code <= 0x7E) return code != 0x60;
  switch (code) {
    case 0x86:
    case 0x8D:
    case 0x8E:
    case 0x91:
    case 0x92:
    case 0x94:
      return false;
    default:
      break;
  }
  // 0xA0, the no-break space, is a counted code but has no glyph, so the range starts at 0xA1.
  return (code >= 0x80 && code <= 0x9F) || (code >= 0xA1 && code <= 0xE4) || code == 0xEB ||
         IsSignCode(code);
}
