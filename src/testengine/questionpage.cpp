#include "testengine/questionpage.h"

#include <vector>

#include "platform/bioskeys.h"
#include "platform/graph.h"
#include "platform/keyregions.h"
#include "screen/displaycode.h"
#include "screen/graphics.h"
#include "screen/text.h"
#include "screen/textcells.h"
#include "screen/widgets.h"
#include "testengine/countdown.h"
#include "testengine/screenstate.h"

int16_t givenAnswers[kMaxQuestions + 1];

using namespace bioskeys;

namespace {

void (*answerMovedHook)(int16_t) = nullptr;

// The strip of answer s; strip 0 (unanswered) stands just left of box 1.
constexpr int highlightLeftX[kMaxAnswers + 1] = {118, 132, 174, 216, 258, 300};
constexpr int highlightRightX[kMaxAnswers + 1] = {126, 168, 210, 252, 294, 336};
constexpr int kStripTop = 297, kStripBottom = 311;

constexpr auto kAnswerRowCaption = "เลือกคำตอบที่นี่: "_dc;
static_assert(kAnswerRowCaption.length() == 18);
// It ends before the unanswered strip at x = 118 (its last cell is blank).
static_assert(18 + 8 * (CountedCells(kAnswerRowCaption) - 1) <= 118);

constexpr auto kLegend =
    "ปุ่มลูกศร-เลือกคำตอบ,Enter-ข้อถัดไป,PgUp-ข้อก่อน,Home-ข้อแรก,End-ข้อสุดท้าย,Ctrl-C ส่ง "_dc;
static_assert(kLegend.length() == 87);
static_assert(CountedCells(kLegend) == 74);
constexpr int kLegendCells = 74;

// Which label style a label byte belongs to (0: it is no label).
int StyleOfLabel(uint8_t b) {
  if (b >= '1' && b <= '5') return kDigitLabels;
  if (b >= 'A' && b <= 'E') return kCapitalLabels;
  if (b >= 'a' && b <= 'e') return kSmallLabels;
  if (b == 0xA1 || b == 0xA2 || b == 0xA3 || b == 0xA5 || b == 0xA6) return kThaiLabels;
  return 0;
}

LenString<160> LabelString(LabelStyle style, int answers) {
  static constexpr uint8_t kThai[] = {0xA1, 0xA2, 0xA3, 0xA5, 0xA6};
  LenString<160> s;
  for (int i = 0; i < answers; ++i) {
    s.Append(LenString<4>(i == 0 ? "  " : "    "));
    switch (style) {
      case kDigitLabels:
        s.Append(static_cast<uint8_t>('1' + i));
        break;
      case kCapitalLabels:
        s.Append(static_cast<uint8_t>('A' + i));
        break;
      case kSmallLabels:
        s.Append(static_cast<uint8_t>('a' + i));
        break;
      case kThaiLabels:
        s.Append(kThai[i]);
        break;
    }
  }
  return s;
}

// Saves the strip of `sel` and shows it inverted.
void InvertStrip(int sel) {
  GetImage(highlightLeftX[sel], kStripTop, highlightRightX[sel], kStripBottom, highlightBuffer);
  PutImage(highlightLeftX[sel], kStripTop, highlightBuffer, NotPut);
}

void RestoreStrip(int sel) {
  PutImage(highlightLeftX[sel], kStripTop, highlightBuffer, CopyPut);
}

// The keys that move the strip from `sel` to answer `s`: Right as often as
// it takes (none when it is there already).
std::vector<BiosKey> MovesTo(int s, int sel, int answers) {
  const int steps = sel == 0 ? s : (s - sel + answers) % answers;
  return std::vector<BiosKey>(steps, BiosKey{0, kScanRight});
}

// A click on an answer's box, or on its line of text, chooses that answer
// as the arrow keys would. Named again whenever the strip moves.
void NameAnswerPlaces(const QuestionRecord& record, int answers, int sel) {
  if (answers <= 0) return;
  if (answers >= 3) {
    for (int s = 1; s <= answers; ++s)
      NameKeyRegion(130 + 42 * (s - 1), 295, 170 + 42 * (s - 1), 313, MovesTo(s, sel, answers));
  }
  int s = 0;
  for (int k = 2; k <= kTextLines && s < answers; ++k) {
    if (!IsAnswerLine(record.Lines[k])) continue;
    ++s;
    // The band of the line's pitch, across the page.
    NameKeyRegion(18, 28 * k + 10, 635, 28 * k + 37, MovesTo(s, sel, answers));
  }
}

}  // namespace

void SetAnswerMovedHook(void (*hook)(int16_t position)) {
  answerMovedHook = hook;
}

bool IsAnswerLine(const LenString<kLineBytes>& line) {
  return line.length() >= 2 && StyleOfLabel(line[0]) != 0 && line[1] == '.';
}

int CountAnswerLines(const QuestionRecord& record) {
  int n = 0;
  for (int k = 2; k <= kTextLines; ++k) n += IsAnswerLine(record.Lines[k]) ? 1 : 0;
  return n;
}

LabelStyle FindLabelStyle(const QuestionRecord& record) {
  for (int k = 2; k <= kTextLines; ++k) {
    const auto& line = record.Lines[k];
    if (line.length() < 2 || line[1] != '.') continue;
    const int style = StyleOfLabel(line[0]);
    if (style != 0 && style != kDigitLabels) return static_cast<LabelStyle>(style);
  }
  return kDigitLabels;
}

void DrawQuestionLines(const QuestionRecord& record) {
  DrawText(18, 45, record.Lines[1]);
  for (int k = 2; k <= kTextLines; ++k)
    DrawText(IsAnswerLine(record.Lines[k]) ? 42 : 18, 28 * k + 17, record.Lines[k]);
}

int DrawQuestionPage(const QuestionRecord& record, int sel) {
  DrawQuestionLines(record);
  // Questions with more than five answer lines show the row of five: the
  // answers past the fifth have no box, label or strip to choose them by.
  int answers = CountAnswerLines(record);
  if (answers > kMaxAnswers) answers = kMaxAnswers;

  DrawText(18, 297, kAnswerRowCaption);
  if (answers >= 3) {
    for (int s = 1; s <= answers; ++s) Rectangle(130 + 42 * (s - 1), 295, 170 + 42 * (s - 1), 313);
    const LabelStyle style = FindLabelStyle(record);
    DrawText(style == kDigitLabels ? 130 : 132, 297, LabelString(style, answers));
  }
  SetDrawColor(3);
  MessageBar(kLegendCells, 4, 315, 635, 345, kLegend);
  SetColorWhite();
  InvertStrip(sel);
  return answers;
}

void ShowQuestionPage(QuestionRecord record, int16_t position, PageAction& action) {
  int sel = givenAnswers[position];
  if (sel < 0 || sel > kMaxAnswers) sel = 0;
  const int answers = DrawQuestionPage(record, sel);
  NameAnswerPlaces(record, answers, sel);

  for (;;) {
    // With a time limit the page waits here with the countdown running; at
    // zero the strip's answer is kept and the test is handed in.
    if (!WaitForKeyInTime()) {
      givenAnswers[position] = static_cast<int16_t>(sel);
      action = kActionEnd;
      return;
    }
    ReadBiosKey();
    if (keyScan == kScanLeft || keyScan == kScanRight) {
      RestoreStrip(sel);
      // With no answer line at all the strip still moves between the place
      // of answer 1 and the unanswered place.
      const int last = answers > 0 ? answers : 1;
      if (keyScan == kScanLeft) {
        if (--sel < 1) sel = answers > 0 ? last : 0;
      } else {
        if (++sel > last) sel = 1;
      }
      InvertStrip(sel);
      NameAnswerPlaces(record, answers, sel);
      if (answerMovedHook != nullptr) {
        givenAnswers[position] = static_cast<int16_t>(sel);
        PresentVisualPage();
        answerMovedHook(position);
      }
      continue;
    }
    const bool leaves = keyChar == 3 || keyChar == 13 || keyScan == kScanHome ||
                        keyScan == kScanPgUp || keyScan == kScanEnd || keyScan == kScanPgDn;
    if (!leaves) continue;
    givenAnswers[position] = static_cast<int16_t>(sel);
    if (keyChar == 3) action = kActionEnd;
    if (keyChar == 13) action = kActionNext;
    if (keyScan == kScanHome) action = kActionFirst;
    if (keyScan == kScanEnd) action = kActionLast;
    if (keyScan == kScanPgUp) action = kActionPrevious;
    if (keyScan == kScanPgDn) action = kActionNext;
    return;
  }
}
