/*
 * Measures a line byte by byte, passing over codes that take no cell.
 */
#include "teacher/page_room.h"

#include "screen/text.h"

namespace tst {

int CellsOf(std::string_view codes) {
  constexpr uint8_t kUnderlineToggle = 0x13;
  int cells = 0, shown = 0;
  for (char c : codes) {
    const uint8_t b = static_cast<uint8_t>(c);
    if (b == kUnderlineToggle || IsOverlayCode(b)) continue;
    ++cells;
    // "a b " gives 3: only the last blank is dropped.
    if (b != 0x20 && b != 0xA0) shown = cells;
  }
  return shown;
}

}  // namespace tst
