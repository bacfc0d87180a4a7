#include "shell/exitscreens.h"

#include "console/tunes.h"
#include "platform/crt.h"
#include "platform/graph.h"
#include "screen/displaycode.h"
#include "screen/graphics.h"
#include "screen/keyplaces.h"
#include "screen/text.h"
#include "screen/textcells.h"
#include "screen/widgets.h"
#include "shell/imagebuffers.h"
#include "shell/screenimage.h"
#include "shell/sharedstate.h"

namespace {

constexpr auto kLeaveQuestion = "ท่านต้องการออกโปรแกรมเลยหรือไม่"_dc;
constexpr int kLeaveQuestionCells = 27;
static_assert(CountedCells(kLeaveQuestion) == kLeaveQuestionCells);
constexpr auto kStayHint = "-กลับไปที่เมนูหลัก"_dc;
constexpr auto kLeaveHint = "-ออกโปรแกรม"_dc;
// Both hints end inside the panel's face (x 179 to 461).
static_assert(263 + 8 * CountedCells(kStayHint) <= 461 &&
              263 + 8 * CountedCells(kLeaveHint) <= 461);

constexpr auto kExitLine1 = "ขอบคุณที่ใช้โปรแกรมข้อสอบ"_dc;
constexpr auto kExitLine2 = "ขอให้โชคดีในการสอบทุกครั้ง"_dc;
constexpr auto kExitLine3 = "แล้วพบกันใหม่"_dc;
constexpr auto kExitLine4 = "จัดทำโดย คณะผู้พัฒนาโปรแกรมข้อสอบ"_dc;
constexpr auto kExitLine5 = "ติดต่อสอบถามได้ที่ครูผู้ดูแลห้องคอมพิวเตอร์"_dc;
constexpr auto kExitLine6 = "ยินดีรับฟังทุกคำติชมและข้อเสนอแนะ"_dc;
// Centred lines fit the exit panel's face (x 161 to 479: 39 cells).
static_assert(CountedCells(kExitLine1) <= 39 && CountedCells(kExitLine2) <= 39 &&
              CountedCells(kExitLine3) <= 39 && CountedCells(kExitLine4) <= 39 &&
              CountedCells(kExitLine5) <= 39 && CountedCells(kExitLine6) <= 39);

constexpr auto kDamagedLine1 = "ไฟล์รูปหน้าเมนูเสียหาย"_dc;
constexpr auto kDamagedLine2 = "ไฟล์ TITLE.VUD มีขนาดไม่ถูกต้อง"_dc;
constexpr auto kCloseHint = "-ออกโปรแกรม"_dc;
static_assert(CountedCells(kDamagedLine1) <= 35 && CountedCells(kDamagedLine2) <= 35);
static_assert(298 + 8 * CountedCells(kCloseHint) <= 461);

constexpr uint8_t kEnter = 13, kEsc = 27;

// One key from the console; an extended key gives 0 and its scan code is
// consumed with it, so that it can never pass for Enter or Esc.
uint8_t ReadPlainKey() {
  const uint8_t c = ReadKey();
  if (c == 0) ReadKey();
  return c;
}

// A dialog key button with a caption of five cells: an outline frame in
// mono; a raised grey button with a brown edge and a black caption in colour.
void DrawDialogButton(int x1, int monoTop, int colourTop, const LenString<160>& caption) {
  const int x2 = x1 + 50;
  if (monoMode) {
    DrawMonoButton(5, x1, monoTop, x2, monoTop + 20, caption);
    NameCaptionKey(x1, monoTop, x2, monoTop + 20, caption);
  } else {
    DrawButton(x1, colourTop, x2, colourTop + 24, 7, 15, 8);
    SetDrawColor(6);
    DrawRect(x1, colourTop, x2, colourTop + 24);
    SetDrawColor(0);
    DrawText(x1 + 5, colourTop + 4, caption);
    NameCaptionKey(x1, colourTop, x2, colourTop + 24, caption);
  }
}

void DrawCentred(int y, const LenString<160>& s) {
  DrawText(CentredTextX(s), y, s);
}

}  // namespace

void ConfirmExit() {
  AlertBeep();
  DrawPanel(168, 112, 472, 255, 7, 15, 0, 6);
  SetDrawColor(14);
  MessageBar(kLeaveQuestionCells, 180, 120, 460, 150, kLeaveQuestion);
  SetDrawColor(11);
  DrawDialogButton(210, 170, 171, "Enter");
  SetDrawColor(11);
  DrawText(263, 175, kStayHint);
  DrawDialogButton(210, 200, 201, " Esc ");
  SetDrawColor(11);
  DrawText(263, 205, kLeaveHint);
  SetDrawColor(15);
  for (;;) {
    const uint8_t key = ReadPlainKey();
    if (key == kEnter) {
      menuChoice = '1';
      return;
    }
    if (key == kEsc) return;
  }
}

void ShowExitScreen() {
  AlertBeep();
  DrawPanel(150, 95, 490, 280, 5, 13, 0, 3);
  SetDrawColor(15);
  DrawCentred(125, kExitLine1);
  SetDrawColor(14);
  DrawCentred(148, kExitLine2);
  SetDrawColor(6);
  DrawCentred(178, kExitLine3);
  SetDrawColor(1);
  DrawCentred(205, kExitLine4);
  DrawCentred(225, kExitLine5);
  DrawText(CentredTextX(kExitLine6) + 3, 245, kExitLine6);
}

// Bounded by time rather than by a count of polls, so that the exit screen
// stays as long on every machine; a key ends it at once and is used up.
void WaitKeyOrTimeout() {
  if (WaitKeyUntil(NowMs() + kExitScreenMs)) ReadPlainKey();
}

void ShowDamagedTitleBox() {
  AlertBeep();
  DrawPanel(168, 88, 472, 215, 7, 15, 0, 6);
  SetDrawColor(14);
  DrawCentred(110, kDamagedLine1);
  DrawCentred(135, kDamagedLine2);
  DrawDialogButton(245, 170, 171, "Enter");
  SetDrawColor(10);
  DrawText(298, 175, kCloseHint);
  while (ReadPlainKey() != kEnter) {
  }
  ReleaseImageBuffers();
  CloseGraph();
  Halt(0);
}
