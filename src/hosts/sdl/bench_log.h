// For scripts/bench.sh: when KHOSOB_BENCH_LOG names a file, the window host
// writes one line there for every key it receives, every frame it puts on
// the screen and every tone it starts, with the wall-clock time, so that
// the time to the first menu frame and from a key to the frame that answers
// it can be measured from outside. Without the variable nothing is written
// and nothing costs.
#pragma once

#include "platform/host.h"

// "SECONDS.MICROSECONDS key"
void BenchNoteKey();
// "SECONDS.MICROSECONDS tone": the speaker starts (a beep may come before
// the frame that answers a key, where a dialog beeps first).
void BenchNoteTone();
// "SECONDS.MICROSECONDS frame LIT": LIT 1 when the picture shows anything
// but colour 0 (the first menu frame is the first lit one).
void BenchNoteFrame(const ScreenView* view);
