// The critical-error handler and its retry dialog.
#pragma once

#include <cstdint>

#include "platform/dos.h"

struct CritErrorRecord {
  bool occurred = false;
  uint8_t deviceClass = 2;  // 0 disk error, 1 other failure, 2 nothing recorded
  uint8_t driveNumber = 0;
  uint8_t infoByte = 0;
  uint8_t errorCode = 0;
  char driveLetter = ' ';
};
extern CritErrorRecord critError;

void InstallCritErrorHandler();
void CritErrorHandler(const CritErrorRegs& regs);
// 'R' or 'A' after the dialog; ' ' at once when nothing was recorded.
char AskRetryAbandon();
