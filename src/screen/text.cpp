// The glyph text renderer: a display-code string drawn one 8-pixel cell at a
// time by the glyph routines.
//
// Thai marks that sit above or below a letter are overlay codes: they draw
// over the previous cell and take no room of their own. A mark above that
// follows an upper vowel (or the circle of SARA AM) is lifted so that the two
// do not collide; the reorder pass puts a tone mark typed before SARA AM after
// it, so that it can be lifted over the circle. Underlining adds a mark under
// each cell and changes nothing of that.
#include "screen/text.h"

#include "platform/graph.h"
#include "platform/host.h"
#include "screen/glyphs.h"
#include "screen/graphics.h"

namespace {

constexpr uint8_t kUnderlineToggle = 0x13;
constexpr uint8_t kUnderlineMark = 0x5C;
constexpr uint8_t kSaraAm = 0xCF;

// Shift states between OverlayShiftApply and OverlayShiftUndo.
constexpr int kNoShift = 0;
constexpr int kShiftLeftAndUp = 1;
constexpr int kShiftUp = 2;
constexpr int kLift = 5;

// Tone marks that are exchanged with a following SARA AM.
bool IsReorderCode(uint8_t code) {
  return code >= 0xE0 && code <= 0xE3;
}

}  // namespace

void OverlayShiftApply(int& state, int& x, int& y, uint8_t prev) {
  state = kNoShift;
  if (prev == kSaraAm) {
    y -= kLift;
    x -= 8;
    state = kShiftLeftAndUp;
  } else if (prev >= 0xD9 && prev <= 0xDE) {
    y -= kLift;
    state = kShiftUp;
  }
}

void OverlayShiftUndo(int& state, int& x, int& y) {
  if (state == kShiftLeftAndUp) {
    y += kLift;
    x += 8;
  }
  if (state == kShiftUp) y += kLift;
  state = kNoShift;
}

void DrawGlyph(uint8_t code, uint8_t prev, int& x, int& y) {
  if (!HasGlyph(code)) return;
  if (IsRaisedOverlayCode(code)) {
    int state = kNoShift;
    OverlayShiftApply(state, x, y, prev);
    OverlayGlyph(code)(x, y);
    OverlayShiftUndo(state, x, y);
  } else if (IsOverlayCode(code)) {
    OverlayGlyph(code)(x, y);
  } else {
    OwnCellGlyph(code)(x, y);
  }
}

void DrawText(int x, int y, const LenString<160>& s) {
  LenString<160> text = s;
  int colour = GetColor();
  if (HostAttached()) CurrentHost().NoteText(x, y, colour, text.view());

  // Reorder pass: runs forwards over the codes as they stand, so a tone mark
  // moves past every SARA AM that follows it.
  for (int i = 1; i < text.length(); ++i) {
    if (text[i] == kSaraAm && IsReorderCode(text[i - 1])) {
      text.Set(i, text[i - 1]);
      text.Set(i - 1, kSaraAm);
    }
  }

  // Underline pass: each counted code between two toggles gets an underline
  // mark after it; whatever grows past 160 codes is dropped. The marks that
  // this pass inserts are remembered: they underline the cell before them
  // and nothing more.
  LenString<160> drawn;
  bool inserted[160] = {};
  bool underline = false;
  for (int i = 0; i < text.length(); ++i) {
    uint8_t code = text[i];
    if (code == kUnderlineToggle) {
      underline = !underline;
      continue;
    }
    drawn.Append(code);
    if (underline && IsCountedCode(code) && drawn.length() < 160) {
      inserted[drawn.length()] = true;
      drawn.Append(kUnderlineMark);
    }
  }

  // Drawing pass: every code takes a cell, but an overlay moves back first.
  // A mark is raised or moved by the code before it as in plain text: an
  // inserted underline mark is passed over, so that underlined น้ำ keeps its
  // tone mark lifted over the circle of SARA AM.
  uint8_t prev = 0x20;
  for (int i = 0; i < drawn.length(); ++i) {
    uint8_t code = drawn[i];
    SetDrawColor(colour);
    DrawGlyph(code, prev, x, y);
    x += 8;
    if (!inserted[i]) prev = code;
  }
}

int CentredX(int cells) {
  return 320 - 4 * cells;
}

int CentredTextX(const LenString<160>& s) {
  LenString<160> text = s;
  int count = 0;
  for (int i = 0; i < text.length(); ++i)
    if (IsCountedCode(text[i])) ++count;
  return CentredX(count);
}
