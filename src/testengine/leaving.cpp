/*
 * Counts the absences during a test and adds up their time. StartNotingLeaving clears the tally
 * and registers NoteAttention, which opens an absence in awaySince and on the return moves its
 * length into awayMs. StopNotingLeaving closes an open absence and removes the listener, but
 * leaves the totals readable.
 */
#include "testengine/leaving.h"

#include <optional>

#include "classroom/settings.h"
#include "platform/focus.h"
#include "platform/host.h"

namespace {

bool noting = false;
int count = 0;
uint64_t awayMs = 0;
std::optional<uint64_t> awaySince;

// Half a second rounds up: 1499 ms gives 1, 1500 ms gives 2.
long RoundedSeconds(uint64_t ms) {
  return static_cast<long>((ms + 500) / 1000);
}

}  // namespace

void NoteAttention(bool present, uint64_t nowMs) {
  if (!noting) return;
  if (!present) {
    // A repeated report of the same absence neither counts again nor moves its start.
    if (awaySince) return;
    ++count;
    awaySince = nowMs;
    if (HostAttached()) CurrentHost().LeavingChanged(count, RoundedSeconds(awayMs), true);
    return;
  }
  if (!awaySince) return;
  // The times are unsigned: without this test an earlier nowMs would add a huge span.
  if (nowMs > *awaySince) awayMs += nowMs - *awaySince;
  awaySince.reset();
  if (HostAttached()) CurrentHost().LeavingChanged(count, RoundedSeconds(awayMs), false);
}

void StartNotingLeaving(uint64_t nowMs) {
  noting = false;
  count = 0;
  awayMs = 0;
  awaySince.reset();
  const Integrity integrity = CurrentSettings().integrity;
  if (integrity == Integrity::kOff) return;
  noting = true;
  SetAttentionListener(NoteAttention);
  if (integrity == Integrity::kFullScreen && HostAttached()) CurrentHost().WantFullScreen();
  // Away already when the test begins (the full screen not yet taken, the
  // window behind another): that is the first absence.
  if (!AttentionPresent()) NoteAttention(false, nowMs);
}

void StopNotingLeaving(uint64_t nowMs) {
  if (!noting) return;
  if (awaySince) {
    if (nowMs > *awaySince) awayMs += nowMs - *awaySince;
    awaySince.reset();
  }
  noting = false;
  SetAttentionListener({});
}

LeavingTally LeavingSoFar(uint64_t nowMs) {
  uint64_t ms = awayMs;
  if (awaySince && nowMs > *awaySince) ms += nowMs - *awaySince;
  return {count, RoundedSeconds(ms)};
}

LeavingTally LastLeaving() {
  return {count, RoundedSeconds(awayMs)};
}

bool NotingLeaving() {
  return noting;
}
