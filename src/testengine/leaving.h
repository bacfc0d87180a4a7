// Leaving the test: how often the candidate left the program's window (or
// page) from the start of the test to the hand-in, and for how long.
//
// The teacher switches it on with `integrity = note` (or `full-screen`, which
// also asks for the full screen first) in KHOSOB.INI; without it nothing is
// counted and the record says 0. The host reports the comings and goings
// (platform/focus.h); nothing the operating system owns is stopped, only
// noted.
#pragma once

#include <cstdint>

struct LeavingTally {
  int count = 0;     // how many times the candidate left
  long seconds = 0;  // how long, all absences together, to the nearest second
};

// The test begins at NowMs time `nowMs`: counting starts when the settings
// ask for it (and the full screen is asked for, with `full-screen`).
// Without the setting nothing happens.
void StartNotingLeaving(uint64_t nowMs);

// The test is handed in at `nowMs`: an absence still open ends here and
// counting stops. The tally of this test stays readable (LastLeaving) until
// the next test starts.
void StopNotingLeaving(uint64_t nowMs);

// The tally so far (an open absence counted to `nowMs`), or of the test last
// ended.
LeavingTally LeavingSoFar(uint64_t nowMs);
LeavingTally LastLeaving();

// True while counting (between start and stop, with the setting on).
bool NotingLeaving();

// The listener's part, public for the tests: the candidate left (false) or
// came back (true) at `nowMs`.
void NoteAttention(bool present, uint64_t nowMs);
