/*
 * Prompts for the number over a saved patch of the screen and keeps the result in one string
 * shared by the three public functions. AskStudentId empties it before anything else and fills it
 * only on acceptance, while ResumeStudentId sets it without drawing. CurrentStudentId returns a
 * reference, so a holder sees later changes.
 */
#include "testengine/student_id.h"

#include <vector>

#include "classroom/settings.h"
#include "console/tunes.h"
#include "platform/graph.h"
#include "screen/displaycode.h"
#include "screen/graphics.h"
#include "screen/inputfield.h"
#include "screen/text.h"
#include "screen/widgets.h"
#include "testengine/keybutton.h"

namespace {

constexpr auto kAskLine = "กรุณาพิมพ์เลขประจำตัวนักเรียน"_dc;
constexpr auto kEnterHint = "-ตกลง"_dc;
constexpr auto kEscHint = "-กลับสู่เมนูหลัก"_dc;
static_assert(kAskLine.length() == 29 && kEnterHint.length() == 5 && kEscHint.length() == 16);

// The panel, and the screen under it that comes back afterwards.
constexpr int kPanelX1 = 150, kPanelY1 = 100, kPanelX2 = 490, kPanelY2 = 235;
// The field: up to ten letters or digits on black.
constexpr int kFieldX = 280, kFieldY = 157;
constexpr int kFieldCells = 10;
// Eight pixels per cell: 280 + 8 * 10 = 360.
constexpr int kFieldRightLimit = kFieldX + 8 * kFieldCells;
const KeyButtonPlace kEnterButton = {172, 195, 214, 219};
const KeyButtonPlace kEscButton = {300, 195, 214, 219};

std::string studentId;

void DrawAskPanel() {
  DrawPanel(kPanelX1, kPanelY1, kPanelX2, kPanelY2, 8, 7, 0, 2);
  SetDrawColor(1);
  DrawText(CentredTextX(kAskLine), 125, kAskLine);
  SetFillStyle(SolidFill, 0);
  Bar(kFieldX - 8, kFieldY - 6, kFieldRightLimit + 8, kFieldY + 16);
  KeyButtonPlace enter = kEnterButton, esc = kEscButton;
  // The monochrome frames start one pixel higher than the colour buttons.
  if (monoMode) --enter.y1, --esc.y1;
  DrawKeyButton(enter, LenString<160>("Enter"), 2);
  SetDrawColor(1);
  DrawText(enter.x1 + 53, 199, kEnterHint);
  DrawKeyButton(esc, LenString<160>(" Esc "), 2);
  SetDrawColor(1);
  DrawText(esc.x1 + 53, 199, kEscHint);
}

}  // namespace

bool AskStudentId() {
  // Cleared before the setting is checked, so an earlier session's number cannot carry over when
  // none is asked for.
  studentId.clear();
  if (!CurrentSettings().askStudentId) return true;
  const uint32_t size = ImageSize(kPanelX1, kPanelY1, kPanelX2, kPanelY2);
  std::vector<uint8_t> under(size);
  // Must come before DrawAskPanel, or the panel itself would be saved and put back.
  GetImage(kPanelX1, kPanelY1, kPanelX2, kPanelY2, under.data(), size);
  DrawAskPanel();
  SetColorWhite();
  LenString<160> typed;
  bool taken = false;
  // Esc leaves with `taken` still false; Enter on an empty field beeps and asks again.
  for (;;) {
    if (!InputFieldOrEscape(kFieldX, kFieldY, kFieldRightLimit, typed)) break;
    if (!typed.empty()) {
      taken = true;
      break;
    }
    LowBeep();
  }
  // Both exits from the loop pass here, so the screen comes back after Esc too.
  PutImage(kPanelX1, kPanelY1, under.data(), CopyPut, size);
  if (taken) studentId = typed.str();
  return taken;
}

const std::string& CurrentStudentId() {
  return studentId;
}

void ResumeStudentId(const std::string& id) {
  studentId = id;
}
