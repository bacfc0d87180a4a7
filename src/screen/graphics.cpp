// Graphics start-up, the colour rule of the monochrome adapter, and the BIOS
// key read.
#include "screen/graphics.h"

#include "platform/crt.h"

bool monoMode = false;
uint8_t keyChar = 0;
uint8_t keyScan = 0;

void StartGraphics() {
  monoMode = false;
  int driver = kDetect;
  int mode = 0;
  DetectGraph(driver, mode);
  if (driver == kHercMono) {
    monoMode = true;
  } else {
    // Whatever else was found, even nothing: VGA's two-page 640 x 350 mode,
    // which EGA adapters run as well.
    driver = kVga;
    mode = kVgaMed;
  }
  RegisterBGIdriver(monoMode ? kHercMono : kVga);
  InitGraph(driver, mode, "");
  SetFillStyle(SolidFill, GetColor());
}

void SetDrawColor(int colour) {
  if (monoMode && colour != 0) colour = 15;
  SetColor(colour);
}

void SetColorBlack() {
  SetDrawColor(0);
}
void SetColorWhite() {
  SetDrawColor(15);
}

void ReadBiosKey() {
  const BiosKey key = BiosReadKey();
  keyChar = key.ch;
  keyScan = key.scan;
}

void ClearScreen() {
  ClearViewPort();
}

void SetBackground(int colour) {
  SetBkColor(colour);
}
