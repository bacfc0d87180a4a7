// The text input field: one short line typed at the keyboard, drawn glyph by
// glyph with an underline cursor at the next free cell.
//
// Characters are only added at the end and removed from the end. A key that
// is not allowed sounds the high beep; an edit that cannot be made (Backspace
// on an empty field, a character past the right limit) the low one.
#include "screen/inputfield.h"

#include "console/tunes.h"
#include "platform/crt.h"
#include "platform/graph.h"
#include "screen/glyphs.h"
#include "screen/graphics.h"
#include "screen/text.h"

namespace {

constexpr uint8_t kBackspace = 8;
constexpr uint8_t kEnter = 13;
constexpr uint8_t kEscape = 27;
constexpr int kCell = 8;

bool IsLetterOrDigit(uint8_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

void DrawCursor(int x, int y) {
  DrawCursorCell(x, y, false);
}

// The field's own glyph call: one character alone in its cell.
void DrawCharAt(uint8_t c, int x, int y) {
  DrawGlyph(c, ' ', x, y);
}

// Reads keys until one that the field takes: Backspace, Enter, a letter or a
// digit, and Esc when `takesEscape`. Any other key sounds the high beep and
// is dropped; an extended key is dropped with its scan code, one beep for
// both.
uint8_t ReadAllowedKey(bool takesEscape) {
  for (;;) {
    const uint8_t c = ReadKey();
    if (c == 0) {
      ReadKey();
    } else if (c == kBackspace || c == kEnter || IsLetterOrDigit(c) ||
               (takesEscape && c == kEscape)) {
      return c;
    }
    HighBeep();
  }
}

// The field until Enter (true) or, when it takes it, Esc (false).
bool RunField(int x, int y, int rightLimit, LenString<160>& text, bool takesEscape) {
  const int ink = GetColor();
  text.Clear();
  uint8_t c;
  for (;;) {
    DrawCursor(x, y);
    TextEntry(true, text.length());
    c = ReadAllowedKey(takesEscape);
    if (c == kEnter || c == kEscape) break;
    if (c == kBackspace) {
      if (text.empty()) {
        LowBeep();
        continue;
      }
      SetColorBlack();
      DrawCursor(x, y);
      x -= kCell;
      DrawCharAt(text[text.length() - 1], x, y);
      text.PopBack();
      SetColor(ink);
      continue;
    }
    SetColorBlack();
    DrawCursor(x, y);
    SetColor(ink);
    DrawCharAt(c, x, y);
    x += kCell;
    // A full text is refused like the right limit, so that what is drawn
    // and what is kept never part.
    if (x > rightLimit || text.length() >= LenString<160>::kCapacity) {
      x -= kCell;
      LowBeep();
      SetColorBlack();
      DrawCharAt(c, x, y);
      SetColor(ink);
    } else {
      text.Append(c);
    }
  }
  TextEntry(false);
  SetColorBlack();
  DrawCursor(x, y);
  SetColor(ink);
  return c == kEnter;
}

}  // namespace

void InputField(int x, int y, int rightLimit, LenString<160>& text) {
  RunField(x, y, rightLimit, text, false);
}

bool InputFieldOrEscape(int x, int y, int rightLimit, LenString<160>& text) {
  return RunField(x, y, rightLimit, text, true);
}
