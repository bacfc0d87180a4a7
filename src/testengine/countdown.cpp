#include "testengine/countdown.h"

#include <algorithm>

#include "console/tunes.h"
#include "platform/crt.h"
#include "platform/graph.h"
#include "screen/displaycode.h"
#include "screen/graphics.h"
#include "screen/text.h"
#include "screen/widgets.h"

namespace {

constexpr auto kTimeLeft = "เหลือเวลา "_dc;
static_assert(kTimeLeft.length() == 10);
constexpr int kTimeLeftCells = 9;

// Between the centred file name (at most 12 characters, ending by x = 412)
// and the question number at x = 570, on the header's line of text.
constexpr int kTextX = 432;
constexpr int kTextY = 14;
// The box that one drawing covers: the longest text is "เหลือเวลา 600:00".
constexpr int kBoxX1 = kTextX - 4, kBoxX2 = kTextX + 8 * (kTimeLeftCells + 6) + 4;
constexpr int kBoxY1 = 6, kBoxY2 = 30;
static_assert(kBoxX2 < 566);

constexpr int kMostMinutes = 600;
constexpr int kHeaderColour = 3;   // the bar of the page header
constexpr int kWarningColour = 4;  // red on the cyan bar

struct State {
  bool running = false;
  bool timeUp = false;
  uint64_t deadlineMs = 0;
  long shownSeconds = -1;  // what the header shows now; -1 nothing yet
  int stage = 0;           // the warning stage the candidate has been given
};
State state;
void (*secondHook)() = nullptr;

long SecondsLeft() {
  const uint64_t now = NowMs();
  if (now >= state.deadlineMs) return 0;
  // Rounded up: the header shows 10:00 until a whole second has passed.
  return static_cast<long>((state.deadlineMs - now + 999) / 1000);
}

void Draw(long seconds) {
  const int entryColour = GetColor();
  const bool warning = state.stage > 0;
  // On the monochrome adapter the warning is the countdown inverted.
  const int boxColour = warning && monoMode ? 0 : (monoMode ? 15 : kHeaderColour);
  SetFillStyle(SolidFill, boxColour);
  Bar(kBoxX1, kBoxY1, kBoxX2, kBoxY2);
  if (monoMode)
    SetDrawColor(warning ? 15 : 0);
  else
    SetDrawColor(warning ? kWarningColour : 0);
  LenString<160> text(kTimeLeft);
  text.Append(LenString<160>(CountdownText(seconds)));
  DrawText(kTextX, kTextY, text);
  state.shownSeconds = seconds;
  SetDrawColor(entryColour);
}

constexpr auto kTimeAllowedLead = "เวลาสอบ "_dc;
constexpr auto kMinutesTail = " นาที"_dc;
constexpr auto kTimeUpLine1 = "หมดเวลาทำข้อสอบแล้ว"_dc;
constexpr auto kTimeUpLine2 = "โปรแกรมส่งคำตอบให้แล้ว"_dc;
static_assert(kTimeAllowedLead.length() == 8 && kMinutesTail.length() == 5 &&
              kTimeUpLine1.length() == 19 && kTimeUpLine2.length() == 22);

}  // namespace

LenString<160> TimeAllowedText(int minutes) {
  if (minutes > kMostMinutes) minutes = kMostMinutes;
  LenString<160> text(kTimeAllowedLead);
  text.Append(LenString<160>(std::to_string(minutes)));
  text.Append(kMinutesTail);
  return text;
}

void ShowTimeUpPanel() {
  AlertBeep();
  DrawPanel(180, 120, 460, 200, 8, 7, 0, 2);
  SetDrawColor(1);
  DrawText(CentredTextX(kTimeUpLine1), 140, kTimeUpLine1);
  DrawText(CentredTextX(kTimeUpLine2), 165, kTimeUpLine2);
  Delay(2000);
  // Keys struck in the last moments were meant for the questions: they must
  // not pass the results screen by.
  while (KeyWaiting()) ReadKey();
  SetColorWhite();
}

std::string CountdownText(long seconds) {
  if (seconds < 0) seconds = 0;
  const long minutes = seconds / 60, rest = seconds % 60;
  std::string s = std::to_string(minutes);
  if (minutes < 10) s = "0" + s;
  s += ':';
  s += char('0' + rest / 10);
  s += char('0' + rest % 10);
  return s;
}

int WarningStage(long seconds) {
  if (seconds <= 60) return 2;
  if (seconds <= 5 * 60) return 1;
  return 0;
}

void StartCountdown(int minutes) {
  state = State{};
  if (minutes <= 0) return;
  if (minutes > kMostMinutes) minutes = kMostMinutes;
  state.running = true;
  state.deadlineMs = NowMs() + static_cast<uint64_t>(minutes) * 60 * 1000;
  // A limit of five minutes or less starts in its warning colour, without
  // a beep: the candidate has only just begun.
  state.stage = WarningStage(static_cast<long>(minutes) * 60);
}

void StartCountdownLeft(int minutes, int64_t leftMs) {
  StartCountdown(minutes);
  if (!state.running) return;
  const int64_t most =
      static_cast<int64_t>(minutes > kMostMinutes ? kMostMinutes : minutes) * 60000;
  state.deadlineMs = NowMs() + static_cast<uint64_t>(std::clamp<int64_t>(leftMs, 0, most));
  state.stage = WarningStage(SecondsLeft());
}

int64_t CountdownLeftMs() {
  if (!state.running) return 0;
  const uint64_t now = NowMs();
  return now >= state.deadlineMs ? 0 : static_cast<int64_t>(state.deadlineMs - now);
}

void SetCountdownSecondHook(void (*hook)()) {
  secondHook = hook;
}

void StopCountdown() {
  state.running = false;
}

bool CountdownRunning() {
  return state.running;
}

bool TimeIsUp() {
  return state.timeUp;
}

void DrawCountdown() {
  if (!state.running) return;
  Draw(SecondsLeft());
}

bool WaitForKeyInTime() {
  if (!state.running) return true;
  for (;;) {
    const long seconds = SecondsLeft();
    if (seconds != state.shownSeconds) {
      const int stageBefore = state.stage;
      state.stage = std::max(stageBefore, WarningStage(seconds));
      Draw(seconds);
      // One beep for each warning reached while the test runs.
      if (state.stage > stageBefore) AlertBeep();
      if (secondHook != nullptr && seconds > 0) {
        PresentVisualPage();
        secondHook();
      }
    }
    if (seconds == 0) {
      state.timeUp = true;
      state.running = false;
      return false;
    }
    if (KeyPressed()) return true;
    // Nothing changes before the shown second is over: sleep until then, or
    // until a key comes.
    const uint64_t nextChange = state.deadlineMs - static_cast<uint64_t>(seconds - 1) * 1000;
    WaitKeyUntil(nextChange);
  }
}
