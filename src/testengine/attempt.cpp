#include "testengine/attempt.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "classroom/records.h"
#include "classroom/settings.h"
#include "classroom/sha256.h"
#include "platform/crt.h"
#include "platform/files.h"
#include "platform/graph.h"
#include "platform/machine.h"
#include "platform/utf8_path.h"
#include "screen/displaycode.h"
#include "testengine/countdown.h"
#include "testengine/questionbank.h"
#include "testengine/questionpage.h"
#include "testengine/result_columns.h"
#include "testengine/student_id.h"

namespace {

// A whole write of the journal at least this often while the countdown
// runs; a clock line each second between.
constexpr int kWholeEverySeconds = 30;

struct Attempt {
  bool active = false;
  std::string path;        // "" while no folder has taken the journal
  JournalLock lock;        // held on `path` while the attempt is alive
  AttemptJournal journal;  // the state as last written
  std::string bytes;       // the journal's bytes as they stand on the disk
  int count = 0;
  uint64_t beganMs = 0;  // when this run of the program took the attempt up
  int64_t usedBeforeMs = 0;
  int secondsSinceWhole = 0;
};
Attempt attempt;
// The lock of the journal FindAttempt found, held while the start offers it
// (no other program may take it up meanwhile) and handed to the attempt
// when it is resumed.
JournalLock foundLock;
std::string foundPath;

std::string ProgramFolder() {
  std::error_code ec;
  const std::filesystem::path here = std::filesystem::current_path(ec);
  return ec ? std::string(".") : Utf8Name(here);
}

int64_t UtcNow() {
  const LocalTime t = LocalTimeNow();
  return UtcSecondsOf(t.year, t.month, t.day, t.hour, t.minute, t.second, t.utcOffsetMinutes);
}

void NoteTimes(AttemptJournal& j) {
  j.usedMs = attempt.usedBeforeMs + static_cast<int64_t>(NowMs() - attempt.beganMs);
  j.leftMs = j.limitMinutes > 0 ? CountdownLeftMs() : -1;
  j.writtenUtc = UtcNow();
}

// The session's state as it stands now.
void TakeState(AttemptJournal& j, int16_t position) {
  j.positions.resize(static_cast<size_t>(attempt.count));
  for (int l = 1; l <= attempt.count; ++l) {
    JournalPosition& p = j.positions[static_cast<size_t>(l - 1)];
    p.record = testOrigin[l];
    p.answerPlaces.clear();
    for (int s = 1; s <= kMaxAnswers; ++s)
      p.answerPlaces += static_cast<char>('0' + testAnswerOrigin[l][s]);
    p.given = givenAnswers[l];
  }
  if (position >= 1 && position <= attempt.count) j.position = position;
  const ResultColumns columns = BuildResultColumns(attempt.count);
  j.answers = columns.answers;
  j.keys = columns.keys;
  NoteTimes(j);
}

void Written() {
  NoteFileKept(attempt.path);
  NoteAttemptJournal(attempt.bytes);
}

// The whole state, new file and rename, into the first folder that takes it
// under a name that no other program holds and no journal left by a cut has.
void WriteWhole() {
  attempt.secondsSinceWhole = 0;
  const std::string bytes = JournalBytes(attempt.journal);
  if (!attempt.path.empty() && WriteJournalFile(attempt.path, bytes)) {
    attempt.bytes = bytes;
    Written();
    return;
  }
  if (!attempt.path.empty()) return;  // the journal before stands
  for (const std::string& folder : JournalFolders()) {
    for (const std::string& name :
         JournalFileNames(attempt.journal.folder, attempt.journal.computer)) {
      const std::string path = folder + "/" + name;
      std::error_code ec;
      if (std::filesystem::exists(Utf8Path(path), ec)) continue;
      JournalLock lock;
      if (!TakeJournalLock(path, lock)) continue;
      if (!WriteJournalFile(path, bytes)) {
        ReleaseJournalLock(lock);
        break;  // this folder takes none: the next one
      }
      attempt.lock = lock;
      attempt.path = path;
      attempt.bytes = bytes;
      Written();
      return;
    }
  }
}

void OnSecond() {
  if (!attempt.active) return;
  if (++attempt.secondsSinceWhole >= kWholeEverySeconds) {
    NoteTimes(attempt.journal);
    WriteWhole();
    return;
  }
  if (attempt.path.empty()) return;
  NoteTimes(attempt.journal);
  const std::string line =
      JournalClockLine(attempt.journal.usedMs, attempt.journal.leftMs, attempt.journal.writtenUtc);
  if (!AppendJournalLine(attempt.path, line)) return;
  attempt.bytes += line;
  Written();
}

void OnAnswerMoved(int16_t position) {
  NoteAttemptPage(position);
}

void Start() {
  attempt.active = true;
  attempt.beganMs = NowMs();
  attempt.secondsSinceWhole = 0;
  SetCountdownSecondHook(OnSecond);
  SetAnswerMovedHook(OnAnswerMoved);
}

}  // namespace

void BeginAttempt(const LenString<120>& testName, int16_t count, int timeLimitMinutes,
                  const std::string& testSha256) {
  ReleaseJournalLock(attempt.lock);
  attempt = Attempt{};
  if (!CurrentSettings().resumeAttempts) return;
  AttemptJournal& j = attempt.journal;
  j.testFile = displaycode::DecodeToUtf8(testName.view());
  j.testName = std::string(testName.view());
  j.testSha256 = testSha256;
  j.folder = ProgramFolder();
  j.computer = ComputerName();
  j.user = LoginName();
  j.studentId = CurrentStudentId();
  const LocalTime now = LocalTimeNow();
  j.started = IsoLocalTime(now);
  j.startedUtc = UtcSecondsOf(now.year, now.month, now.day, now.hour, now.minute, now.second,
                              now.utcOffsetMinutes);
  j.bankSize = testBankSize;
  j.limitMinutes = timeLimitMinutes > 0 ? timeLimitMinutes : 0;
  attempt.count = count;
  Start();
  TakeState(j, 1);
  WriteWhole();
}

void BeginResumedAttempt(const AttemptJournal& journal, const std::string& path) {
  ReleaseJournalLock(attempt.lock);
  attempt = Attempt{};
  attempt.journal = journal;
  attempt.path = path;
  if (foundPath == path) {
    attempt.lock = foundLock;
    foundLock = JournalLock{};
    foundPath.clear();
  } else {
    TakeJournalLock(path, attempt.lock);
  }
  attempt.count = static_cast<int>(journal.positions.size());
  attempt.usedBeforeMs = journal.usedMs;
  attempt.journal.lostSeconds += SecondsSinceWritten(journal);
  ++attempt.journal.resumed;
  Start();
  TakeState(attempt.journal, static_cast<int16_t>(journal.position));
  WriteWhole();
}

void NoteAttemptPage(int16_t position) {
  if (!attempt.active) return;
  bool changed = position != attempt.journal.position;
  for (int l = 1; l <= attempt.count && !changed; ++l)
    changed = givenAnswers[l] != attempt.journal.positions[static_cast<size_t>(l - 1)].given;
  if (!changed) return;
  // The candidate sees the page first: the disk works after the frame.
  PresentVisualPage();
  TakeState(attempt.journal, position);
  WriteWhole();
}

void EndAttempt() {
  SetCountdownSecondHook(nullptr);
  SetAnswerMovedHook(nullptr);
  if (attempt.active && !attempt.path.empty()) {
    // Gone before its lock is let go: a program starting meanwhile never
    // finds the journal of an attempt that ended.
    RemoveJournalFile(attempt.path, &attempt.lock);
    NoteFileRemoved(attempt.path);
    NoteAttemptJournal("");
  }
  attempt.active = false;
}

void EndAttemptKeepingJournal() {
  SetCountdownSecondHook(nullptr);
  SetAnswerMovedHook(nullptr);
  ReleaseJournalLock(attempt.lock);
  attempt.active = false;
}

int AttemptResumed() {
  return attempt.active ? attempt.journal.resumed : 0;
}

long AttemptLostSeconds() {
  return attempt.active ? static_cast<long>(attempt.journal.lostSeconds) : 0;
}

long AttemptSecondsBefore() {
  return attempt.active ? static_cast<long>(attempt.usedBeforeMs / 1000) : 0;
}

FoundAttempt FindAttempt() {
  const std::string folder = ProgramFolder();
  std::vector<std::string> names = JournalFileNames(folder, ComputerName());
  names.emplace_back(kMovedJournalName);
  for (const std::string& place : JournalFolders()) {
    for (const std::string& name : names) {
      const std::string path = place + "/" + name;
      std::error_code ec;
      if (!std::filesystem::exists(Utf8Path(path), ec)) continue;
      // A journal whose program is still at work (another window in this
      // folder) is that program's: its lock is held. Taken here, it is ours
      // until the offer is answered.
      ReleaseFoundAttempt();
      if (!TakeJournalLock(path, foundLock)) continue;
      foundPath = path;
      std::string bytes;
      if (!ReadJournalFile(path, bytes)) {
        ReleaseFoundAttempt();
        continue;
      }
      FoundAttempt found;
      found.path = path;
      if (ReadJournal(bytes, found.journal) != JournalRead::kWhole) {
        found.kind = FoundKind::kUnreadable;
        return found;
      }
      // A journal of another folder under the same name is none of ours.
      if (found.journal.folder != folder) {
        ReleaseFoundAttempt();
        continue;
      }
      const std::string sha = Sha256OfFile(ResolveName(found.journal.testName));
      found.kind =
          sha == found.journal.testSha256 ? FoundKind::kResumable : FoundKind::kTestChanged;
      return found;
    }
  }
  return FoundAttempt{};
}

void ReleaseFoundAttempt() {
  // A journal written as a record meanwhile leaves no lock file behind.
  std::error_code ec;
  if (!foundPath.empty() && !std::filesystem::exists(Utf8Path(foundPath), ec))
    RemoveJournalFile(foundPath, &foundLock);
  ReleaseJournalLock(foundLock);
  foundPath.clear();
}

long SecondsSinceWritten(const AttemptJournal& journal) {
  const int64_t d = UtcNow() - journal.writtenUtc;
  return d > 0 ? static_cast<long>(d) : 0;
}

LocalTime LocalTimeOfIso(const std::string& s) {
  LocalTime t;
  int y, mo, d, h, mi, se, oh, om;
  char sign;
  if (std::sscanf(s.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%2d:%2d", &y, &mo, &d, &h, &mi, &se, &sign,
                  &oh, &om) != 9 ||
      (sign != '+' && sign != '-') || y < 1900 || y > 9999 || mo < 1 || mo > 12 || d < 1 ||
      d > 31 || h > 23 || mi > 59 || se > 59 || oh > 23 || om > 59)
    return t;
  t.year = y;
  t.month = mo;
  t.day = d;
  t.hour = h;
  t.minute = mi;
  t.second = se;
  t.utcOffsetMinutes = (sign == '-' ? -1 : 1) * (oh * 60 + om);
  // Through the calendar once: the weekday, and a 31 April as 1 May.
  return SecondsEarlier(t, 0);
}

LocalTime WrittenLocalTime(const AttemptJournal& journal) {
  const LocalTime started = LocalTimeOfIso(journal.started);
  const int64_t since = journal.writtenUtc - journal.startedUtc;
  return SecondsEarlier(started, -static_cast<long>(since < 0 ? 0 : since));
}
