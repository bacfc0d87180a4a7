// Graphics start-up, the colour rules of the two adapters, and the BIOS key
// read.
#pragma once

#include <cstdint>

#include "platform/graph.h"

// True when the monochrome adapter is in use (false until StartGraphics).
extern bool monoMode;
// The last key read by ReadBiosKey: character (0 for function and cursor
// keys) and scan code.
extern uint8_t keyChar;
extern uint8_t keyScan;

// Chooses the adapter, registers the built-in driver, enters graphics mode
// and sets monoMode.
void StartGraphics();
// Every colour but 0 becomes 15 in monoMode; the result goes to SetColor.
void SetDrawColor(int colour);
void SetColorBlack();
void SetColorWhite();
// Waits for one key through the BIOS and stores both codes.
void ReadBiosKey();
void ClearScreen();
void SetBackground(int colour);
