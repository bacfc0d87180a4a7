// The state that the shell's screens share for the whole run: the test file
// and its name, the title picture and its place, the menu's choice, the
// opening tune's scale. What the test engine's screens share too is in
// testengine/screenstate.h, which comes with this header.
#pragma once

#include <cstdint>

#include "platform/files.h"
#include "platform/lenstring.h"
#include "testengine/screenstate.h"

extern LenString<120> testFileName;
extern TextFile testFile;
extern int16_t titleX, titleY;
extern uint8_t* titleImage;
extern char menuChoice;
extern int16_t tuneScale;
extern int16_t tunePending;
extern int16_t titleCheckResult;
