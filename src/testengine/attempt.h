// The attempt in progress, kept in its journal (classroom/attempt_journal.h)
// as it grows: written when the questions are laid out, at every page the
// candidate leaves with a changed answer or place, and once a second of the
// countdown; removed once its results record is written. The results record
// is the attempt's last form: both are made from the session's own state
// (the bank, givenAnswers, the countdown), never from a second copy of it.
#pragma once

#include <cstdint>
#include <string>

#include "classroom/attempt_journal.h"
#include "platform/host.h"
#include "platform/lenstring.h"

// A fresh attempt: the questions laid out, the countdown started. Writes the
// first journal (unless the teacher set `resume = no`).
void BeginAttempt(const LenString<120>& testName, int16_t count, int timeLimitMinutes,
                  const std::string& testSha256);
// An attempt resumed from its journal: the session has put the questions,
// answers and countdown back; the journal goes on from there.
void BeginResumedAttempt(const AttemptJournal& journal, const std::string& path);
// The candidate left the page of `position` (or is on it): writes the
// journal when an answer or the question changed since it was written.
void NoteAttemptPage(int16_t position);
// The attempt's record was written: its journal goes.
void EndAttempt();
// The attempt's record could be written nowhere: the journal stays for the
// next start to offer, and this run writes it no more.
void EndAttemptKeepingJournal();

// For the results record of the attempt: how often it was resumed, the time
// lost between the cuts and the resumes, and the time it had used before
// this run of the program (0 for a fresh attempt).
int AttemptResumed();
long AttemptLostSeconds();
long AttemptSecondsBefore();

// --- At start-up -----------------------------------------------------------------

enum class FoundKind {
  kNone,         // no journal of this folder
  kResumable,    // a whole journal of a test that is there as it was
  kTestChanged,  // a whole journal whose test is gone or no longer the same
  kUnreadable,   // a journal that cannot be read: named, and left alone
};
struct FoundAttempt {
  FoundKind kind = FoundKind::kNone;
  std::string path;  // the journal
  AttemptJournal journal;
};
// The journal of an attempt in this folder, as the next start finds it: one
// whose lock no program holds, and the lock is then held by this one until
// ReleaseFoundAttempt (or the attempt resumed takes it over).
FoundAttempt FindAttempt();
void ReleaseFoundAttempt();

// The lost time of a journal resumed now: from its last state to this moment.
long SecondsSinceWritten(const AttemptJournal& journal);

// "2026-01-05T09:00:12+07:00" as a local time (the defaults for anything
// else).
LocalTime LocalTimeOfIso(const std::string& iso);
// When the journal's last state was written, in the local time it began in.
LocalTime WrittenLocalTime(const AttemptJournal& journal);
