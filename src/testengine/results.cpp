/*
 * Turns a score into a rounded percent and a grade band, and draws both with the elapsed time and
 * the table of grades. ShowResults derives percent and band itself through PercentOf and BandOf,
 * which the results record calls as well, so screen and record agree. It only draws: the wait for
 * Enter belongs to the caller.
 */
#include "testengine/results.h"

#include "platform/graph.h"
#include "platform/system.h"
#include "screen/displaycode.h"
#include "screen/graphics.h"
#include "screen/text.h"
#include "screen/widgets.h"
#include "testengine/keybutton.h"
#include "testengine/texts.h"

namespace {

constexpr auto kTitle = "สรุปผลการสอบ"_dc;
constexpr auto kCountLead = "ข้อสอบ "_dc;
constexpr auto kCountMiddle = " ข้อ ตอบถูก\u00A0"_dc;
constexpr auto kCountTail = " ข้อ"_dc;
constexpr auto kShortTimeLabel = "ใช้เวลา\u00A0"_dc;
constexpr auto kLongTimeLabel = "ใช้เวลาทำข้อสอบ\u00A0"_dc;
constexpr auto kPercentLabel = "คะแนนที่ทำได้ร้อยละ"_dc;
constexpr auto kGradeLabel = "ผลการสอบ"_dc;
constexpr auto kLegendHeading = "เกณฑ์การตัดสิน"_dc;
static_assert(kTitle.length() == 12 && kCountLead.length() == 7 && kCountMiddle.length() == 12 &&
              kCountTail.length() == 4 && kShortTimeLabel.length() == 8 &&
              kLongTimeLabel.length() == 16 && kPercentLabel.length() == 19 &&
              kGradeLabel.length() == 8 && kLegendHeading.length() == 14);

struct Band {
  LenString<160> range;
  LenString<160> grade;
};
constexpr auto kGrade1 = "ดีเยี่ยม"_dc;
constexpr auto kGrade2 = "ดีมาก"_dc;
constexpr auto kGrade3 = "ดีพอใช้"_dc;
constexpr auto kGrade4 = "ผ่าน"_dc;
constexpr auto kGrade5 = "ไม่ผ่าน"_dc;
static_assert(kGrade1.length() == 8 && kGrade2.length() == 5 && kGrade3.length() == 7 &&
              kGrade4.length() == 4 && kGrade5.length() == 7);

// Each text is a constant of its own first: clang 14 crashes on a _dc text
// that converts straight into a LenString of another capacity.
constexpr auto kRange1 = "ร้อยละ 90 ขึ้นไป"_dc;
constexpr auto kRange2 = "ร้อยละ 80-89"_dc;
constexpr auto kRange3 = "ร้อยละ 70-79"_dc;
constexpr auto kRange4 = "ร้อยละ 60-69"_dc;
constexpr auto kRange5 = "ต่ำกว่าร้อยละ 60"_dc;

// Slot 0 is a blank filler, so the 1 to 5 from BandOf index the table directly. The ranges shown
// must match the limits tested in BandOf.
const Band kBands[6] = {
    {},
    {kRange1, kGrade1},
    {kRange2, kGrade2},
    {kRange3, kGrade3},
    {kRange4, kGrade4},
    {kRange5, kGrade5},
};

LenString<160> Number(int n) {
  return LenString<160>(Str(n));
}

}  // namespace

int16_t PercentOf(int16_t right, int16_t total) {
  if (total <= 0) return 0;
  // Adding half the divisor before the whole-number division rounds halves up: 7 of 8 gives (1400
  // + 8) / 16 = 88. An empty test has returned 0 above, which avoids dividing by zero.
  return static_cast<int16_t>((200 * right + total) / (2 * total));
}

// The limits are tested from the top down, so the first match decides. The percent arrives already
// rounded: 43 of 48 is 89.58, becomes 90 and falls in band 1.
int BandOf(int16_t percent) {
  if (percent >= 90) return 1;
  if (percent >= 80) return 2;
  if (percent >= 70) return 3;
  if (percent >= 60) return 4;
  return 5;
}

void ShowResults(int16_t total, int16_t right, int16_t shortTimeLabel,
                 const LenString<160>& elapsedText) {
  const int16_t percent = PercentOf(right, total);
  const int band = BandOf(percent);

  ClearViewPort();
  SetDrawColor(15);
  DrawText(CentredTextX(kTitle), 15, kTitle);
  DrawPanel(88, 42, 552, 248, 2, 10, 0, 7);
  Rectangle(101, 51, 318, 105);
  Rectangle(321, 51, 539, 105);
  Rectangle(101, 107, 539, 238);

  SetDrawColor(5);
  DrawText(120, 62, kCountLead + Number(total) + kCountMiddle + Number(right) + kCountTail);
  // Both branches are converted to one type so that the conditional has a single result; the
  // shorter label leaves room for a text with minutes.
  const LenString<160> timeLabel =
      shortTimeLabel == 1 ? LenString<160>(kShortTimeLabel) : LenString<160>(kLongTimeLabel);
  DrawText(120, 88, timeLabel + elapsedText);
  DrawText(331, 62, kPercentLabel);
  DrawText(470, 62, Number(percent));
  DrawText(331, 88, kGradeLabel);
  DrawText(470, 88, kBands[band].grade);

  SetDrawColor(9);
  DrawText(270, 120, kLegendHeading);
  SetDrawColor(4);
  // Rows stand 20 pixels apart, from y = 140 to y = 220, inside the lower frame that ends at 238.
  for (int k = 1; k <= 5; ++k) {
    DrawText(120, 140 + 20 * (k - 1), kBands[k].range);
    DrawText(470, 140 + 20 * (k - 1), kBands[k].grade);
  }

  DrawKeyButton({230, 261, 281, 285}, LenString<160>("Enter"), 1);
  SetDrawColor(14);
  DrawText(283, 265, kContinueHint);
}
