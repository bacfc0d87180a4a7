// Program start, the main loop and shutdown, and the state the screens share.
#pragma once

#include <cstdint>

#include "platform/files.h"
#include "platform/lenstring.h"

extern LenString<120> testFileName;
extern TextFile testFile;
extern int16_t screenPage;
extern int16_t titleX, titleY;
extern uint8_t* highlightBuffer;
extern uint8_t* titleImage;
extern char menuChoice;
extern int16_t menuItem;
extern int16_t tuneScale;
extern int16_t tunePending;
extern int16_t titleCheckResult;

void TogglePage(int16_t& page);
void ConfirmExit();
void ShowExitScreen();
void WaitKeyOrTimeout();

// The whole program, from start-up to the exit code (after a host has been
// attached and the command line set). Does not return: it ends with Halt.
[[noreturn]] void RunProgram();
