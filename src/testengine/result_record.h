// The results record of a finished session, and the word that a test has
// begun: the calls that the session makes into what a school adds around it.
#pragma once

#include <cstdint>
#include <string>

#include "classroom/attempt_journal.h"
#include "classroom/records.h"
#include "platform/lenstring.h"

// At start-up, after the settings are read: notes the results folder as it
// is found now (a share that goes away later is told from a local folder by
// it), and delivers the records kept on this computer when it can take them.
void PrepareResultRecords();

// Right after a test has been loaded: its digest, for the record of the
// session, of the file as it was loaded (a test edited or deleted during the
// session does not change what the record names).
void NoteTestLoaded(const LenString<120>& testName);

// After the results screen has been drawn, before the wait for Enter:
// appends the session's record to the results file (unless the teacher has
// turned recording off in KHOSOB.INI), then delivers what was kept pending.
// When it cannot be written there, a one-line notice below the Enter hint
// says that this result is kept on this computer to be sent on, or (when
// even that failed) that it was not saved; with a student number, whose
// result it is. Nothing else on the screen changes, and no dialog, I/O
// result or critical-error record is left behind.
void KeepResultRecord(const LenString<120>& testName, int16_t questions, int16_t right,
                      long elapsedSeconds);

// The digest of the test as NoteTestLoaded found it.
const std::string& LoadedTestSha256();

// An attempt cut short that the candidate chose not to go on with: its
// record, marked as not handed in (the report lists it apart and scores it
// not), written as every record is; then its journal at `journalPath` goes.
// The fate of the record (the journal stays when it was lost).
RecordFate KeepUnfinishedRecord(const AttemptJournal& journal, const std::string& journalPath);

// The notice line of a record that did not reach its folder.
LenString<160> ResultNotice(RecordFate fate, const std::string& studentId);

// The test has begun (after the student number, before the intro): a lab
// server's board hears of it; without one nothing happens.
void NoteTestBegun(const LenString<120>& testName);
