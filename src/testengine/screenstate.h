// The state that the screens share for the whole run, below every screen
// that uses it: the drawing page, the buffer that keeps the picture under a
// highlight, and the main menu's item (a test chosen brings the menu back on
// its first item). The shell sets them up (shell/startup.h).
#pragma once

#include <cstdint>

extern int16_t screenPage;
extern uint8_t* highlightBuffer;
extern int16_t menuItem;

// The other of the two drawing pages.
void TogglePage(int16_t& page);
