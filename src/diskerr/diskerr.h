// The critical-error handler and its retry dialog.
//
// A device failure inside a file operation reaches CritErrorHandler through
// the INT 24h slot of the platform before the operation returns its failure;
// the handler only records it. A caller that wants to offer a retry asks
// AskRetryAbandon afterwards.
#pragma once

#include <cstdint>

#include "platform/dos.h"

struct CritErrorRecord {
  bool occurred = false;
  uint8_t deviceClass = 2;  // 0 disk error, 1 other failure, 2 nothing recorded
  uint8_t driveNumber = 0;  // 0 = A
  uint8_t infoByte = 0;     // AH as DOS passed it; bit 7 set: not a disk error
  uint8_t errorCode = 0;    // the DOS critical-error code
  char driveLetter = ' ';   // filled in by the dialog for a disk error
};
extern CritErrorRecord critError;

// Puts CritErrorHandler into the INT 24h slot and resets critError.
void InstallCritErrorHandler();
// Forgets what was recorded: a caller clears the record before each attempt
// that it may report on, so that the dialog shows only what that attempt
// raised, never an older error of another drive or kind.
void ClearCritError();
// Records what DOS passed and answers "ignore"; draws nothing, waits for
// nothing, makes no DOS call.
void CritErrorHandler(const CritErrorRegs& regs);
// 'R' or 'A' after the dialog; ' ' at once, without drawing, when nothing was
// recorded. The record stays as it is after the dialog.
char AskRetryAbandon();
