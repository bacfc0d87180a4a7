// DOS services: date and time, the command line and the critical-error slot.
// The directory search and name handling live in dirsearch.cpp.
#include "platform/dos.h"

#include <deque>
#include <string>
#include <vector>

#include "platform/host.h"

// Answers date and time from the host's clock, keeps a copy of the program's arguments, and holds
// the single critical-error handler. Two queues carry the failures that tests line up. A file
// operation takes one entry from the front, and a device code taken that way comes back through
// RaiseCriticalError before the operation fails.
int DosError = 0;

namespace {

std::vector<std::string> commandLine;

CritErrorHandlerFn criticalErrorHandler = nullptr;

// The drive the program runs from: C.
constexpr uint8_t kCurrentDrive = 2;
// Bit 7 of AH: the failure is not a disk error.
constexpr uint8_t kNotDiskBit = 0x80;

std::deque<uint8_t> injectedFailures;
std::deque<int> injectedCreateFailures;

}  // namespace

void GetDate(uint16_t& year, uint16_t& month, uint16_t& day, uint16_t& dayOfWeek) {
  // One reading fills all four fields, so they agree with each other; a separate GetTime call may
  // already fall on the next day.
  const LocalTime now = CurrentHost().Now();
  year = static_cast<uint16_t>(now.year);
  month = static_cast<uint16_t>(now.month);
  day = static_cast<uint16_t>(now.day);
  dayOfWeek = static_cast<uint16_t>(now.dayOfWeek);
}

void GetTime(uint16_t& hour, uint16_t& minute, uint16_t& second, uint16_t& hundredths) {
  const LocalTime now = CurrentHost().Now();
  hour = static_cast<uint16_t>(now.hour);
  minute = static_cast<uint16_t>(now.minute);
  second = static_cast<uint16_t>(now.second);
  hundredths = static_cast<uint16_t>(now.hundredths);
}

// --- Command line ------------------------------------------------------------

void SetCommandLine(int argc, const char* const* argv) {
  commandLine.clear();
  // A null argument becomes an empty string, which keeps the later indexes in place.
  for (int i = 0; i < argc; ++i) commandLine.emplace_back(argv[i] != nullptr ? argv[i] : "");
}

// Entry 0 is the program itself and is not counted: three stored entries give 2. The empty check
// keeps the result from being -1 before SetCommandLine has run.
int ParamCount() {
  return commandLine.empty() ? 0 : static_cast<int>(commandLine.size()) - 1;
}

std::string ParamStr(int index) {
  if (index < 0 || index >= static_cast<int>(commandLine.size())) return {};
  return commandLine[static_cast<size_t>(index)];
}

// --- Critical errors -----------------------------------------------------------

void SetIntVec24(CritErrorHandlerFn handler) {
  criticalErrorHandler = handler;
}
CritErrorHandlerFn GetIntVec24() {
  return criticalErrorHandler;
}

// With no handler installed nothing happens here, and the file operation still returns its
// failure. Disk code 2 arrives as al 2, ah 0, di 2.
void RaiseCriticalError(uint8_t code, bool disk) {
  if (criticalErrorHandler == nullptr) return;
  CritErrorRegs regs;
  regs.al = disk ? kCurrentDrive : 0;
  regs.ah = disk ? 0 : kNotDiskBit;
  regs.di = code;
  criticalErrorHandler(regs);
}

void InjectDeviceFailure(uint8_t code, int count) {
  for (int i = 0; i < count; ++i) injectedFailures.push_back(code);
}

void InjectCreateFailure(int result, int count) {
  for (int i = 0; i < count; ++i) injectedCreateFailures.push_back(result);
}

void ClearInjectedFailures() {
  injectedFailures.clear();
  injectedCreateFailures.clear();
}

// Leaves `code` untouched when the queue is empty.
bool TakeInjectedFailure(uint8_t& code) {
  if (injectedFailures.empty()) return false;
  code = injectedFailures.front();
  injectedFailures.pop_front();
  return true;
}

// A creation asks for a device failure first, so when both queues hold entries this one keeps its
// own for a later creation.
bool TakeInjectedCreateFailure(int& result) {
  if (injectedCreateFailures.empty()) return false;
  result = injectedCreateFailures.front();
  injectedCreateFailures.pop_front();
  return true;
}
