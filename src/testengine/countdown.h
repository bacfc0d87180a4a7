// `time-limit = MINUTES`: the time left, shown in the page header of the
// question page and kept up to date once a second while the candidate
// thinks; at zero the test is handed in.
//
// Without a limit nothing here draws or waits: the question page reads its
// keys as it always has.
#pragma once

#include <cstdint>
#include <string>

#include "platform/lenstring.h"

// Starts the countdown of `minutes` from now; 0 or less: no limit.
void StartCountdown(int minutes);
void StopCountdown();
// Starts the countdown of a `minutes` limit of which `leftMs` are left (an
// attempt resumed after a cut).
void StartCountdownLeft(int minutes, int64_t leftMs);
// The milliseconds left now (0 without a limit).
int64_t CountdownLeftMs();
// Called once a second while the countdown waits for a key, after the
// header shows the new second: the attempt's journal notes the clock.
void SetCountdownSecondHook(void (*hook)());
bool CountdownRunning();
// True once the time has run out (until the next StartCountdown).
bool TimeIsUp();

// Draws the countdown in the page header just drawn (nothing without a limit).
void DrawCountdown();
// Waits until a key is waiting or the time runs out, keeping the countdown
// current; the key is left to be read. Returns false when the time is up.
// Without a limit it returns true at once, and the caller's key read waits.
bool WaitForKeyInTime();

// "เวลาสอบ 30 นาที": the intro panel's line on the limit.
LenString<160> TimeAllowedText(int minutes);
// The panel that says the time is up, for two seconds; keys typed meanwhile
// are dropped.
void ShowTimeUpPanel();

// --- For tests ------------------------------------------------------------------

// The time left as the header shows it: minutes (two digits at least), a
// colon, two digits of seconds.
std::string CountdownText(long seconds);
// 0 normal, 1 five minutes or less left, 2 one minute or less.
int WarningStage(long seconds);
