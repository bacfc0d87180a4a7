/*
 * Holds the single definition of the shell's shared globals, several set again by StartUp.
 */
#include "shell/sharedstate.h"

LenString<120> testFileName("MAIN.TST");
TextFile testFile;
int16_t titleX = 150, titleY = 100;
uint8_t* titleImage = nullptr;
char menuChoice = 0;
int16_t tuneScale = 1;
int16_t tunePending = 1;
int16_t titleCheckResult = 0;
