// A browser's key event of any code and key text: the page's keyboard gives
// a BIOS pair that a PC keyboard can give, or nothing.
#pragma once

#include "fuzz_support.h"
#include "hosts/web/web_keys.h"

namespace fuzzsupport {

inline int FuzzWebKeys(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte holds the modifiers; the code and the key follow, split
  // at the first NUL.
  std::string_view rest = Bytes(data + 1, size - 1);
  size_t split = rest.find('\0');
  std::string_view code = rest.substr(0, split);
  std::string_view key =
      split == std::string_view::npos ? std::string_view{} : rest.substr(split + 1);
  WebModifiers m;
  m.ctrl = data[0] & 1;
  m.alt = data[0] & 2;
  m.shift = data[0] & 4;
  m.numLock = data[0] & 8;
  m.altGraph = data[0] & 16;
  m.capsLock = data[0] & 32;
  WebKey k = TranslateWebKey(code, key, m);
  if (k.kind == WebKey::kKey) {
    // A character key's code is printable ASCII or a control code; the
    // scan codes of a PC keyboard stay below 0x8A.
    FUZZ_CHECK(k.key.ch <= 0x7F);
    FUZZ_CHECK(k.key.scan < 0x8A);
  } else {
    FUZZ_CHECK(k.key.ch == 0 && k.key.scan == 0);
  }
  return 0;
}

}  // namespace fuzzsupport
