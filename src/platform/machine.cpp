/*
 * Passes the program's requests on to the current host. The notes and the hand-in calls test
 * HostAttached first and otherwise do nothing or return kNoServer or an empty string; the time and
 * the two names are asked of CurrentHost without that test.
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

void NoteSessionStarted(std::string_view testFile, std::string_view studentId) {
  if (HostAttached()) CurrentHost().SessionStarted(testFile, studentId);
}

Host::HandIn HandInRecord(std::string_view line) {
  return HostAttached() ? CurrentHost().HandInRecord(line) : Host::HandIn::kNoServer;
}

void NoteFileRemoved(std::string_view path) {
  if (HostAttached()) CurrentHost().FileRemoved(path);
}

void NoteAttemptJournal(std::string_view bytes) {
  if (HostAttached()) CurrentHost().AttemptJournalWritten(bytes);
}

std::string HandInRefusal() {
  // An empty answer can therefore also mean that no host is attached.
  return HostAttached() ? CurrentHost().HandInRefusal() : std::string();
}

std::string StartTestName() {
  return HostAttached() ? CurrentHost().StartTestName() : std::string();
}
