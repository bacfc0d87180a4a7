/*
 * Offers to go on with a test attempt that was cut short. OfferResumeAtStart looks for an attempt
 * and branches on its kind: an unreadable or changed one ends in a notice, a resumable one is put
 * as a question. Going on sets the shared file name and resumes the session; a confirmed refusal
 * hands the attempt to KeepUnfinishedRecord. Every screen is drawn in the same order, Panel, Line,
 * key buttons, then the wait for a key, because the panel covers what was there and each step
 * leaves its own drawing colour.
 */
#include "shell/resume_offer.h"

#include <cstdio>
#include <string>

#include "classroom/settings.h"
#include "console/tunes.h"
#include "platform/crt.h"
#include "platform/graph.h"
#include "screen/displaycode.h"
#include "screen/graphics.h"
#include "screen/text.h"
#include "screen/textcells.h"
#include "screen/thaidate.h"
#include "screen/widgets.h"
#include "shell/sharedstate.h"
#include "testengine/attempt.h"
#include "testengine/keybutton.h"
#include "testengine/result_record.h"
#include "testengine/session.h"

namespace {

constexpr auto kFoundHeading = "มีการสอบที่ยังไม่ได้ส่งคำตอบค้างอยู่"_dc;
constexpr auto kWhoLead = "ผู้สอบ: "_dc;
constexpr auto kStudentLead = "เลขประจำตัว "_dc;
constexpr auto kTestLead = "ข้อสอบ: "_dc;
constexpr auto kWhenLead = "ค้างไว้เมื่อ "_dc;
constexpr auto kAtWord = " เวลา "_dc;
constexpr auto kClockTail = " น."_dc;
constexpr auto kAnsweredLead = "ตอบแล้ว "_dc;
constexpr auto kOfWord = " จาก "_dc;
constexpr auto kQuestionsTail = " ข้อ"_dc;
constexpr auto kGoOnHint = "-ทำข้อสอบต่อจากที่ค้างไว้"_dc;
constexpr auto kAfreshHint = "-เริ่มทำข้อสอบใหม่"_dc;

constexpr auto kSureHeading = "ยืนยันว่าจะเริ่มทำข้อสอบใหม่ใช่ไหม"_dc;
constexpr auto kSureLine1 = "การสอบที่ค้างไว้จะบันทึกว่าไม่ได้ส่งคำตอบ"_dc;
constexpr auto kSureLine2 = "และไม่นำมาคิดคะแนน"_dc;
constexpr auto kSureGoOnHint = "-ไม่ใช่ ทำข้อสอบต่อ"_dc;
constexpr auto kSureAfreshHint = "-ใช่ เริ่มทำข้อสอบใหม่"_dc;

constexpr auto kChangedHeading = "ทำข้อสอบต่อจากที่ค้างไว้ไม่ได้"_dc;
constexpr auto kChangedTail = " ถูกแก้ไขหรือลบไปแล้ว"_dc;
constexpr auto kChangedLine2 = "การสอบที่ค้างไว้บันทึกว่าไม่ได้ส่งคำตอบ"_dc;
constexpr auto kChangedLost = "การสอบที่ค้างไว้ยังบันทึกไม่ได้ กรุณาแจ้งครู"_dc;

constexpr auto kUnreadableHeading = "อ่านบันทึกการสอบที่ค้างไว้ไม่ได้"_dc;
constexpr auto kUnreadableLead = "ไฟล์ "_dc;
constexpr auto kUnreadableLine2 = "โปรแกรมเก็บไฟล์นี้ไว้ตามเดิม กรุณาแจ้งครู"_dc;
constexpr auto kMenuHint = "-กลับไปที่เมนูหลัก"_dc;

// The panel's face runs from x 105 to 535: the lines begin at 116 and end
// by 528, 51 cells; the hints begin at 283, 30 cells.
constexpr int kLineX = 116;
constexpr int kLineCells = 51;
constexpr int kHintCells = 30;
// The heading bar runs from x 110 to 530. Centred on the screen, 46 cells run from 136 to 504,
// which leaves 26 pixels on each side.
constexpr int kHeadingCells = 46;
static_assert(CountedCells(kFoundHeading) <= kHeadingCells &&
              CountedCells(kSureHeading) <= kHeadingCells &&
              CountedCells(kChangedHeading) <= kHeadingCells &&
              CountedCells(kUnreadableHeading) <= kHeadingCells);
// Fixed lines are checked here because Line would cut a longer one without a sign. Lines with
// names in them are known only at run time and rely on that cut.
static_assert(CountedCells(kSureLine1) <= kLineCells && CountedCells(kSureLine2) <= kLineCells &&
              CountedCells(kChangedLine2) <= kLineCells &&
              CountedCells(kChangedLost) <= kLineCells &&
              CountedCells(kUnreadableLine2) <= kLineCells);
static_assert(CountedCells(kGoOnHint) <= kHintCells && CountedCells(kAfreshHint) <= kHintCells &&
              CountedCells(kSureGoOnHint) <= kHintCells &&
              CountedCells(kSureAfreshHint) <= kHintCells && CountedCells(kMenuHint) <= kHintCells);

const KeyButtonPlace kUpperButton = {230, 211, 230, 235};
const KeyButtonPlace kLowerButton = {230, 241, 260, 265};

// A line of the panel, cut to the cells it has.
void Line(int y, LenString<160> text) {
  while (CountedCells(text) > kLineCells) text.Assign(text.view().substr(0, text.length() - 1));
  // The cut takes codes from the end until 51 counted cells are left. Marks are not counted, so
  // those that follow the 51st cell stay with their letter.
  DrawText(kLineX, y, text);
}

// Covers the same rectangle each time, so a second panel replaces the first. Leaves colour 15 for
// the lines that follow.
void Panel(const LenString<160>& heading) {
  AlertBeep();
  DrawPanel(96, 80, 544, 280, 8, 7, 0, 5);
  SetDrawColor(14);
  MessageBar(CountedCells(heading), 110, 88, 530, 118, heading);
  SetDrawColor(15);
}

// Leaves colour 11 set, so the panel's lines have to be drawn before its buttons.
void Button(const KeyButtonPlace& place, const char* caption, const LenString<160>& hint) {
  DrawKeyButton(place, LenString<160>(caption), 5);
  SetDrawColor(11);
  DrawText(283, place.y1 + 4, hint);
}

// Y or N; every other key is ignored.
bool ReadYes() {
  for (;;) {
    const uint8_t c = ReadKey();
    if (c == 0) {
      // The scan code of an extended key is read and dropped; otherwise a scan code of 89 would
      // pass for 'Y'.
      ReadKey();
      continue;
    }
    if (c == 'Y' || c == 'y') return true;
    if (c == 'N' || c == 'n') return false;
  }
}

// 7 gives "07". The remainder keeps the result within the four bytes, even with a minus sign.
LenString<160> TwoDigits(int n) {
  char s[4];
  std::snprintf(s, sizeof s, "%02d", n % 100);
  return LenString<160>(s);
}

// A name of the system (UTF-8) in the display code: a Thai login as it
// reads; what has no code there is left out, never drawn as stray glyphs.
LenString<160> Shown(const std::string& utf8) {
  std::string code;
  displaycode::EncodeError err;
  if (displaycode::EncodeUtf8(utf8, code, err)) return LenString<160>(code);
  // One character that cannot be encoded sends the whole text here, where only printable ASCII is
  // kept: Thai letters and blanks go too. "Café 7" would become "Caf7", and a text without ASCII
  // comes out empty.
  std::string ascii;
  for (char c : utf8)
    if (c > 0x20 && c < 0x7F && c != '\\' && c != '`') ascii += c;
  return LenString<160>(ascii);
}

// The student number comes first, then the login, and the computer's name only when both are
// empty.
LenString<160> Who(const AttemptJournal& j) {
  if (!j.studentId.empty()) return kWhoLead + kStudentLead + Shown(j.studentId);
  return kWhoLead + Shown(j.user.empty() ? j.computer : j.user);
}

LenString<160> When(const AttemptJournal& j) {
  const LocalTime t = WrittenLocalTime(j);
  // FormatDate fills both texts; the weekday is not shown here.
  LenString<160> date, day;
  FormatDate(static_cast<int16_t>(t.year), static_cast<int16_t>(t.month),
             static_cast<int16_t>(t.day), static_cast<int16_t>(t.dayOfWeek), date, day);
  return kWhenLead + date + kAtWord + TwoDigits(t.hour) + ":" + TwoDigits(t.minute) + kClockTail;
}

// Asks whether to go on: true for Y, false for N confirmed by a second N.
bool AskGoOn(const AttemptJournal& j) {
  Panel(kFoundHeading);
  Line(130, Who(j));
  Line(150, kTestLead + LenString<160>(j.testName));
  Line(170, When(j));
  Line(190, kAnsweredLead + LenString<160>(std::to_string(AnsweredCount(j))) + kOfWord +
                LenString<160>(std::to_string(j.positions.size())) + kQuestionsTail);
  Button(kUpperButton, "  Y  ", kGoOnHint);
  Button(kLowerButton, "  N  ", kAfreshHint);
  SetColorWhite();
  if (ReadYes()) return true;
  // Y and N keep their meaning from the first panel although the heading now asks about starting
  // afresh: Y still goes on with the attempt. It takes N twice to give it up, so one slip of the
  // finger does not.
  Panel(kSureHeading);
  Line(140, kSureLine1);
  Line(165, kSureLine2);
  Button(kUpperButton, "  Y  ", kSureGoOnHint);
  Button(kLowerButton, "  N  ", kSureAfreshHint);
  SetColorWhite();
  return ReadYes();
}

void Notice(const LenString<160>& heading, const LenString<160>& line1,
            const LenString<160>& line2) {
  Panel(heading);
  Line(140, line1);
  Line(165, line2);
  DrawKeyButton(kUpperButton, LenString<160>("Enter"), 5);
  SetDrawColor(11);
  DrawText(283, kUpperButton.y1 + 4, kMenuHint);
  SetColorWhite();
  WaitForEnter();
}

// Accepts both kinds of slash; a path without one is returned whole.
std::string FileNameOf(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// False means that nothing was drawn and the menu can carry on. True means that panels have
// covered the menu, so RunMainMenu returns and it is drawn afresh.
bool OfferResumeAtStart() {
  // Returns before FindAttempt, so there is nothing to release yet.
  if (!CurrentSettings().resumeAttempts) return false;
  const FoundAttempt found = FindAttempt();
  // However the offer ends, the journal's lock goes with it.
  struct Release {
    // Runs on every return below, kNone included, and so only after KeepUnfinishedRecord or
    // ResumeTestSession has finished with the journal.
    ~Release() { ReleaseFoundAttempt(); }
  } release;
  switch (found.kind) {
    case FoundKind::kNone:
      return false;
    case FoundKind::kUnreadable:
      Notice(kUnreadableHeading, kUnreadableLead + LenString<160>(FileNameOf(found.path)),
             kUnreadableLine2);
      return true;
    case FoundKind::kTestChanged: {
      // Comes before the notice, whose last line depends on whether the record was kept or lost.
      const RecordFate fate = KeepUnfinishedRecord(found.journal, found.path);
      Notice(
          kChangedHeading, kTestLead + LenString<160>(found.journal.testName) + kChangedTail,
          fate == RecordFate::kLost ? LenString<160>(kChangedLost) : LenString<160>(kChangedLine2));
      return true;
    }
    case FoundKind::kResumable:
      break;
  }
  if (!AskGoOn(found.journal)) {
    KeepUnfinishedRecord(found.journal, found.path);
    return true;
  }
  // The menu header draws testFileName, so it names the attempt's test from now on, even if
  // resuming fails.
  testFileName = LenString<120>(found.journal.testName);
  // A failure here gets the same notice as an unreadable journal, and the result is still true
  // because the screen has been drawn over.
  if (!ResumeTestSession(testFile, found.journal, found.path))
    Notice(kUnreadableHeading, kUnreadableLead + LenString<160>(FileNameOf(found.path)),
           kUnreadableLine2);
  return true;
}
