// The results record of a finished session, and the word that a test has
// begun: the calls that the session makes into what a school adds around it.
#pragma once

#include <cstdint>

#include "platform/lenstring.h"

// After the results screen has been drawn, before the wait for Enter:
// appends the session's record to the results file (unless the teacher has
// turned recording off in KHOSOB.INI). When it cannot be written, a one-line
// notice below the Enter hint says that this result was not saved; nothing
// else on the screen changes, and no dialog, I/O result or critical-error
// record is left behind.
void KeepResultRecord(const LenString<120>& testName, int16_t questions, int16_t right,
                      long elapsedSeconds);

// The test has begun (after the student number, before the intro): a lab
// server's board hears of it; without one nothing happens.
void NoteTestBegun(const LenString<120>& testName);
