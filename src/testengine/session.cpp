#include "testengine/session.h"

#include <optional>

#include "classroom/extra_time.h"
#include "classroom/settings.h"
#include "console/tunes.h"
#include "platform/crt.h"
#include "platform/dos.h"
#include "platform/host.h"
#include "platform/system.h"
#include "screen/displaycode.h"
#include "screen/graphics.h"
#include "screen/text.h"
#include "screen/textcells.h"
#include "screen/widgets.h"
#include "testengine/answer_order.h"
#include "testengine/attempt.h"
#include "testengine/blankline.h"
#include "testengine/countdown.h"
#include "testengine/keybutton.h"
#include "testengine/leaving.h"
#include "testengine/question_indicators.h"
#include "testengine/question_pictures.h"
#include "testengine/questionpage.h"
#include "testengine/result_record.h"
#include "testengine/results.h"
#include "testengine/student_id.h"
#include "testengine/testfile.h"
#include "testengine/texts.h"

namespace {

constexpr auto kMissingLine1 = "ไม่พบไฟล์ข้อสอบที่เลือก"_dc;
constexpr auto kMissingLine2 = "กรุณาตรวจชื่อไฟล์แล้วลองใหม่อีกครั้ง"_dc;
constexpr auto kEmptyLine = "ไฟล์ข้อสอบนี้ไม่มีข้อสอบเลย"_dc;
constexpr auto kIntroHeading = "พร้อมทำข้อสอบแล้ว"_dc;
constexpr auto kCountLead = "ข้อสอบชุดนี้มี "_dc;
constexpr auto kCountTail = " ข้อ"_dc;
constexpr auto kHeaderWord = "ทำข้อสอบ  "_dc;
constexpr auto kEndQuestion = "ต้องการหยุดทำข้อสอบเดี๋ยวนี้ใช่ไหม"_dc;
constexpr auto kHintN = "-ไม่ใช่ ทำข้อสอบต่อ"_dc;
constexpr auto kHintY = "-จบการสอบและส่งคำตอบ"_dc;
constexpr auto kMinutesWord = " นาที"_dc;
constexpr auto kSecondsWord = " วินาที"_dc;
static_assert(kMissingLine1.length() == 23 && kMissingLine2.length() == 36 &&
              kEmptyLine.length() == 27 && kIntroHeading.length() == 17 &&
              kCountLead.length() == 15 && kCountTail.length() == 4 && kHeaderWord.length() == 10 &&
              kEndQuestion.length() == 34 && kHintN.length() == 19 && kHintY.length() == 20 &&
              kMinutesWord.length() == 5 && kSecondsWord.length() == 7);

// The longest limit a candidate's extra time may give (ten hours, as the
// longest time-limit).
constexpr int kMostLimitMinutes = 600;
constexpr long kSecondsPerDay = 24L * 60 * 60;

const KeyButtonPlace kUpperButton = {230, 171, 190, 195};
const KeyButtonPlace kLowerButton = {230, 201, 220, 225};
// The monochrome frames start one pixel higher than the colour buttons.
KeyButtonPlace Mono(KeyButtonPlace p) {
  if (monoMode) --p.y1;
  return p;
}

void EnterButtonWithHint() {
  DrawKeyButton(Mono(kUpperButton), LenString<160>("Enter"), 2);
  SetDrawColor(6);
  DrawText(283, 175, kContinueHint);
}

// A boxed message of one or two lines with an Enter button; waits for Enter.
void MessageBox(int top, const LenString<160>& line1, int y1, const LenString<160>* line2) {
  AlertBeep();
  DrawPanel(180, top, 460, 225, 8, 7, 0, 2);
  SetDrawColor(1);
  DrawText(CentredTextX(line1), y1, line1);
  if (line2) DrawText(CentredTextX(*line2), 148, *line2);
  EnterButtonWithHint();
  WaitForEnter();
}

// Ctrl-C: asks whether to end the test. True to end it.
bool ConfirmEnd() {
  AlertBeep();
  DrawPanel(168, 112, 472, 255, 8, 7, 0, 5);
  SetDrawColor(14);
  MessageBar(26, 180, 120, 460, 150, kEndQuestion);
  SetDrawColor(11);
  DrawKeyButton(Mono(kUpperButton), LenString<160>("  N  "), 5);
  SetDrawColor(11);
  DrawText(283, 175, kHintN);
  DrawKeyButton(Mono(kLowerButton), LenString<160>("  Y  "), 5);
  SetDrawColor(11);
  DrawText(283, 205, kHintY);
  SetColorWhite();
  for (;;) {
    // When the time runs out here, the test is handed in all the same.
    if (!WaitForKeyInTime()) return true;
    const uint8_t c = ReadKey();
    if (c == 'Y' || c == 'y') return true;
    if (c == 'N' || c == 'n') return false;
  }
}

// The limit of KHOSOB.INI, or the candidate's own when the roster gives
// that student number extra time.
int CandidateTimeLimit() {
  const ClassroomSettings& settings = CurrentSettings();
  if (settings.timeLimitMinutes <= 0 || !settings.askStudentId) return settings.timeLimitMinutes;
  const std::optional<ExtraTime> extra = ExtraTimeInRoster(ReadRosterFile(), CurrentStudentId());
  if (!extra) return settings.timeLimitMinutes;
  return OwnLimitMinutes(settings.timeLimitMinutes, *extra, kMostLimitMinutes);
}

LenString<160> Number(long n) {
  return LenString<160>(Str(n));
}

}  // namespace

void ReadClockSeconds(double& t) {
  uint16_t hour, minute, second, hundredths;
  GetTime(hour, minute, second, hundredths);
  // Hundredths are dropped, so the value is a whole number of seconds since midnight, 0 to 86399.
  t = hour * 3600.0 + minute * 60.0 + second;
}

double SecondsBetween(double earlier, double later) {
  double d = later - earlier;
  // A negative difference means midnight passed: from 86370 to 10 is -86360, and adding a day
  // gives 40. Only one midnight can be made good, so a span of a full day or more comes out short.
  if (d < 0) d += kSecondsPerDay;
  return d;
}

void FormatElapsed(long seconds, int16_t& shortTimeLabel, LenString<120>& text) {
  // Exactly 60 still reads as seconds with the long label; 125 gives 2 minutes 5 seconds and the
  // short label.
  if (seconds > 60) {
    shortTimeLabel = 1;
    text = Number(seconds / 60) + kMinutesWord + " " + Number(seconds % 60) + kSecondsWord;
  } else {
    shortTimeLabel = 0;
    text = Number(seconds) + kSecondsWord;
  }
}

void DrawQuestionFrame(const LenString<120>& name, int16_t position) {
  SetDrawColor(3);
  DrawScreenFrame();
  DrawPageHeader(kHeaderWord, name, position);
}

void DrawQuestionScreen(const LenString<120>& name, int16_t position,
                        const QuestionRecord& record) {
  DrawQuestionFrame(name, position);
  SetDrawColor(14);
  DrawQuestionPage(record, 0);
}

// The questions from `position` on until the test is handed in, then the
// score, the results screen and the record: a fresh attempt and one resumed.
static void AskAndScore(const LenString<120>& name, int16_t count, int16_t position,
                        int timeLimit) {
  PageAction action = 0;
  double start, end;
  ReadClockSeconds(start);
  StartNotingLeaving(CurrentHost().NowMs());
  // Closing the window now asks first, as Ctrl-C does, until the test ends.
  SetClosingAsks(true);
  do {
    QuestionRecord record = testQuestions[position];
    DrawQuestionFrame(name, position);
    DrawCountdown();
    PutQuestionPicture(position, record);
    // The indicators a question measures are the teacher's, not the page's.
    HideIndicatorLines(record);
    SetDrawColor(14);
    ShowQuestionPage(record, position, action);
    switch (action) {
      case kActionEnd:
        if (!TimeIsUp() && !ConfirmEnd()) action = 0;
        break;
      case kActionFirst:
        position = 1;
        break;
      case kActionLast:
        position = count;
        break;
      case kActionPrevious:
        if (position > 1) --position;
        break;
      case kActionNext:
        if (++position > count) position = 1;
        break;
      default:
        break;
    }
    NoteAttemptPage(position);
  } while (action != kActionEnd);
  SetClosingAsks(false);
  StopNotingLeaving(CurrentHost().NowMs());
  StopCountdown();
  const bool timeUp = TimeIsUp();
  if (timeUp) ShowTimeUpPanel();

  int16_t right = 0;
  for (int l = 1; l <= count; ++l)
    if (givenAnswers[l] == testKeys[l]) ++right;
  ReadClockSeconds(end);
  // A test handed in by the clock took exactly the time it was given.
  // A resumed attempt counts the time it had used before the cut.
  const long elapsed = timeUp
                           ? timeLimit * 60L
                           : AttemptSecondsBefore() + static_cast<long>(SecondsBetween(start, end));
  int16_t shortTimeLabel;
  LenString<120> elapsedText;
  FormatElapsed(elapsed, shortTimeLabel, elapsedText);
  ShowResults(count, right, shortTimeLabel, elapsedText);
  KeepResultRecord(name, count, right, elapsed);
  ForgetQuestionPictures();
  WaitForEnter();
}

void RunTestSession(TextFile& f, LenString<120> name) {
  Assign(f, name.view());
  if (!FileExists(f)) {
    const LenString<160> line2 = kMissingLine2;
    MessageBox(100, kMissingLine1, 125, &line2);
    return;
  }
  int16_t count = 0;
  testEmpty = false;
  int blankLine = 0;
  LoadTestNamingBlankLine(f, name, count, blankLine);
  if (testEmpty) {
    // Questions came before the blank line that refused them: say where it
    // is, in the taller box of two lines.
    const LenString<160> advice = BlankLineAdvice(blankLine);
    if (blankLine > 0)
      MessageBox(100, kEmptyLine, 125, &advice);
    else
      MessageBox(120, kEmptyLine, 145, nullptr);
    return;
  }
  NoteTestLoaded(name);
  if (!AskStudentId()) return;
  // The pictures of the questions drawn, read once for the whole session.
  LoadQuestionPictures(name, count);
  NoteTestBegun(name);

  const int timeLimit = CandidateTimeLimit();
  // With a time limit the panel is one line taller and says it.
  DrawPanel(10, 5, 190, timeLimit > 0 ? 105 : 80, 5, 13, 0, 7);
  DrawText(30, 25, kIntroHeading);
  DrawText(30, 50, kCountLead + Number(count) + kCountTail);
  if (timeLimit > 0) DrawText(30, 75, TimeAllowedText(timeLimit));
  Delay(2000);

  for (int l = 1; l <= count; ++l) givenAnswers[l] = 0;
  StartCountdown(timeLimit);
  BeginAttempt(name, count, timeLimit, LoadedTestSha256());
  AskAndScore(name, count, 1, timeLimit);
}

bool ResumeTestSession(TextFile& f, const AttemptJournal& journal, const std::string& path) {
  const LenString<120> name(journal.testName);
  Assign(f, name.view());
  if (!FileExists(f)) return false;
  // The records in the file's order, then laid out as the journal has them.
  testEmpty = false;
  ReadBank(f, nullptr);
  if (testEmpty || testBankSize < journal.bankSize) return false;
  testBankSize = static_cast<int16_t>(journal.bankSize);
  const int16_t count = static_cast<int16_t>(journal.positions.size());
  for (int l = 1; l <= count; ++l) {
    const JournalPosition& p = journal.positions[static_cast<size_t>(l - 1)];
    testQuestions[l] = BankRecord(p.record);
    testKeys[l] = bankKeys[p.record];
    testOrigin[l] = static_cast<int16_t>(p.record);
    int8_t places[kMaxAnswers + 1] = {0};
    for (int s = 0; s <= kMaxAnswers; ++s) testAnswerOrigin[l][s] = static_cast<int8_t>(s);
    for (int s = 1; s <= kMaxAnswers; ++s)
      places[s] = static_cast<int8_t>(p.answerPlaces[static_cast<size_t>(s - 1)] - '0');
    if (!RestoreAnswerPlaces(l, places)) return false;
    givenAnswers[l] = static_cast<int16_t>(p.given);
  }
  NoteTestLoaded(name);
  ResumeStudentId(journal.studentId);
  LoadQuestionPictures(name, count);
  NoteTestBegun(name);
  StartCountdownLeft(journal.limitMinutes, journal.leftMs);
  BeginResumedAttempt(journal, path);
  AskAndScore(name, count, static_cast<int16_t>(journal.position), journal.limitMinutes);
  return true;
}
