/*
 * Defines the shared screen state; page flips run 1, 0, 1.
 */
#include "testengine/screenstate.h"

int16_t screenPage = 1;
uint8_t* highlightBuffer = nullptr;
int16_t menuItem = 1;

void TogglePage(int16_t& page) {
  page = static_cast<int16_t>(page + 1);
  if (page > 1) page = 0;
}
