// The state that the screens of the program share, for the whole run.
#include "shell/startup.h"

LenString<120> testFileName("MAIN.TST");
TextFile testFile;
int16_t screenPage = 1;
int16_t titleX = 150, titleY = 100;
uint8_t* highlightBuffer = nullptr;
uint8_t* titleImage = nullptr;
char menuChoice = 0;
int16_t menuItem = 1;
int16_t tuneScale = 1;
int16_t tunePending = 1;
int16_t titleCheckResult = 0;

void TogglePage(int16_t& page) {
  page = static_cast<int16_t>(page + 1);
  if (page > 1) page = 0;
}
