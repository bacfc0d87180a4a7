#include "help/help.h"

#include "console/tunes.h"
#include "platform/crt.h"
#include "platform/keyregions.h"
#include "platform/system.h"
#include "screen/displaycode.h"
#include "screen/graphics.h"
#include "screen/text.h"
#include "screen/textcells.h"
#include "screen/widgets.h"
#include "testengine/blankline.h"
#include "testengine/keybutton.h"
#include "testengine/questionpage.h"
#include "testengine/testfile.h"
#include "testengine/texts.h"

namespace {

constexpr auto kHelpTitle = "คู่มือวิธีใช้โปรแกรมข้อสอบ"_dc;
constexpr auto kMissingLine1 = "ไม่พบข้อมูลของคู่มือวิธีใช้โปรแกรมข้อสอบ"_dc;
constexpr auto kMissingLine2 = "โปรดตรวจว่ามีไฟล์ HELP.TXT อยู่ด้วย"_dc;
constexpr auto kEmptyLine = "ไฟล์คู่มือนี้ไม่มีเนื้อหา"_dc;
constexpr auto kCountLead = "คู่มือนี้มีทั้งหมด "_dc;
constexpr auto kCountTail = " หน้า"_dc;
constexpr auto kLegend = "Enter,PgDn-หน้าถัดไป,PgUp-หน้าก่อน,Home-หน้าแรก,End-หน้าสุดท้าย,Esc-กลับ"_dc;
constexpr auto kEndLine = "จบคู่มือการใช้งานแล้ว"_dc;
static_assert(kHelpTitle.length() == 26 && kMissingLine1.length() == 40 &&
              kMissingLine2.length() == 35 && kCountLead.length() == 19 &&
              kCountTail.length() == 5 && kLegend.length() == 72 && kEndLine.length() == 21);
// The legend has 72 codes but fills 63 cells, and MessageBar is given the cells: a changed legend
// needs both numbers changed.
constexpr int kLegendCells = 63;
static_assert(CountedCells(kLegend) == kLegendCells);

enum HelpKey { kLeave = 1, kFirst = 3, kLast = 4, kPrevious = 5, kNext = 6 };

// The Enter button of the help's boxes; the colour button's edge in `edge`.
void EnterButton(int edge, int hintColour) {
  DrawKeyButton({230, monoMode ? 170 : 171, 190, 195}, LenString<160>("Enter"), edge);
  SetDrawColor(hintColour);
  DrawText(283, 175, kContinueHint);
}

// A box of one or two centred lines and the Enter button; waits for Enter.
void HelpMessage(const LenString<160>& line1, int y1, const LenString<160>* line2) {
  LowBeep();
  DrawPanel(180, 100, 460, 225, 8, 7, 0, 2);
  SetDrawColor(1);
  DrawText(CentredTextX(line1), y1, line1);
  if (line2) DrawText(CentredTextX(*line2), 148, *line2);
  EnterButton(2, 6);
  WaitForEnter();
}

// Enter and PgDn both mean the next page. An extended key takes two reads, a 0 and then its scan
// code: PgDn gives 0, 81. Other keys are dropped and the loop reads on.
HelpKey ReadHelpKey() {
  for (;;) {
    const uint8_t c = ReadKey();
    if (c == 27) return kLeave;
    if (c == 13) return kNext;
    if (c != 0) continue;
    switch (ReadKey()) {
      case 71:
        return kFirst;
      case 79:
        return kLast;
      case 73:
        return kPrevious;
      case 81:
        return kNext;
      default:
        break;
    }
  }
}

}  // namespace

void DrawTextPage(QuestionRecord record) {
  DrawQuestionLines(record);
}

void ShowHelp(TextFile& f, LenString<120> name) {
  Assign(f, name.view());
  if (!FileExists(f)) {
    const LenString<160> line2 = kMissingLine2;
    HelpMessage(kMissingLine1, 125, &line2);
    return;
  }
  int16_t count = 0;
  testEmpty = false;
  int blankLine = 0;
  LoadTestNamingBlankLine(f, name, count, blankLine);
  // An empty help file gives no page count: say so rather than page through
  // whatever an earlier load left in the bank, and name the blank line that
  // refused the pages read before it.
  if (testEmpty) {
    const LenString<160> advice = BlankLineAdvice(blankLine);
    if (blankLine > 0)
      HelpMessage(kEmptyLine, 125, &advice);
    else
      HelpMessage(kEmptyLine, 135, nullptr);
    return;
  }

  DrawPanel(10, 5, 220, 80, 5, 13, 0, 7);
  DrawText(30, 25, kHelpTitle);
  DrawText(30, 50, kCountLead + LenString<160>(Str(count)) + kCountTail);
  Delay(2000);

  int16_t page = 1;
  bool keepScreen = false;
  while (page <= count) {
    if (!keepScreen) {
      SetDrawColor(3);
      DrawScreenFrame();
      DrawPageHeader(kHelpTitle, name, page);
      SetDrawColor(14);
      DrawTextPage(testQuestions[page]);
      // A tap on the upper half of the text turns back a page, on the lower
      // half on; the legend's keys lie at the bottom.
      NameKeyRegion(4, 36, 635, 174, BiosKey{0, 73});
      NameKeyRegion(4, 175, 635, 314, BiosKey{0, 81});
      SetDrawColor(3);
      MessageBar(kLegendCells, 4, 315, 635, 345, kLegend);
    }
    keepScreen = false;
    switch (ReadHelpKey()) {
      case kLeave:
        return;
      case kFirst:
        if (page > 1)
          page = 1;
        else
          keepScreen = true;
        break;
      case kLast:
        if (page < count)
          page = count;
        else
          keepScreen = true;
        break;
      case kPrevious:
        if (page > 1)
          --page;
        else
          keepScreen = true;
        break;
      case kNext:
        ++page;
        break;
    }
  }

  DrawPanel(190, 120, 450, 225, 8, 7, 0, 5);
  SetDrawColor(14);
  DrawText(CentredTextX(kEndLine), 145, kEndLine);
  EnterButton(5, 15);
  WaitForEnter();
}
