/*
 * Passes each request straight to the attached host; only the file note tolerates having none.
 */
#include "platform/machine.h"

LocalTime LocalTimeNow() {
  return CurrentHost().Now();
}

std::string ComputerName() {
  return CurrentHost().ComputerName();
}

std::string LoginName() {
  return CurrentHost().LoginName();
}

void NoteFileKept(std::string_view path) {
  if (HostAttached()) CurrentHost().FileSaved(path);
}
