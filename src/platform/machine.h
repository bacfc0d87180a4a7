// What the results record asks of the machine beyond DOS: the time with its
// offset from UTC, the computer's and the user's names, and a word to the
// host that a kept file changed. Each goes through the attached host.
#pragma once

#include <string>
#include <string_view>

#include "platform/host.h"

// The local date and time with the offset in force.
LocalTime LocalTimeNow();
// The host name and the login name ("" where the machine has none).
std::string ComputerName();
std::string LoginName();
// A file the program keeps for the school was appended to and flushed at
// `path`: the host may save it elsewhere (the browser's storage). Nothing
// when no host is attached.
void NoteFileKept(std::string_view path);
// A test has begun (its name as the header shows it, the student number or
// ""): word to a lab server, when the host has one.
void NoteSessionStarted(std::string_view testFile, std::string_view studentId);
// Hands the record line in to a lab server, when the host has one.
Host::HandIn HandInRecord(std::string_view line);
// A file kept that way was removed.
void NoteFileRemoved(std::string_view path);
// The attempt's journal was written (its bytes; "" once the attempt ended).
void NoteAttemptJournal(std::string_view bytes);
// Why the lab server refused the record just handed in, in Thai (UTF-8).
std::string HandInRefusal();
// The test to start on when the host names one; "" for MAIN.TST.
std::string StartTestName();
