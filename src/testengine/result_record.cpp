#include "testengine/result_record.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "classroom/records.h"
#include "classroom/settings.h"
#include "classroom/sha256.h"
#include "diskerr/diskerr.h"
#include "platform/crt.h"
#include "platform/files.h"
#include "platform/graph.h"
#include "platform/machine.h"
#include "screen/displaycode.h"
#include "screen/graphics.h"
#include "screen/text.h"
#include "testengine/attempt.h"
#include "testengine/leaving.h"
#include "testengine/result_columns.h"
#include "testengine/results.h"
#include "testengine/student_id.h"

namespace {

// The notice below the Enter hint of the results screen: the record is
// lost (in the warning colour), or kept on this computer to be sent on.
constexpr auto kNotSaved = "ผลสอบครั้งนี้ไม่ได้บันทึกลงไฟล์ กรุณาแจ้งครูผู้คุมสอบ"_dc;
static_assert(kNotSaved.length() == 53);
constexpr auto kKeptHere = "ผลสอบครั้งนี้เก็บไว้ที่เครื่องนี้ก่อน แล้วจะส่งให้ครูภายหลัง"_dc;
// With the student number: whose result it is.
constexpr auto kResultOf = "ผลสอบของเลขประจำตัวนักเรียน "_dc;
constexpr auto kNotSavedTail = " ไม่ได้บันทึกลงไฟล์ กรุณาแจ้งครูผู้คุมสอบ"_dc;
constexpr auto kKeptHereTail = " เก็บไว้ที่เครื่องนี้ก่อน แล้วจะส่งให้ครูภายหลัง"_dc;
// A lab server did not answer: the page keeps the record and sends it again.
constexpr auto kWaiting = "ผลสอบยังไม่ถึงเครื่องครู จะส่งอีกครั้งเมื่อเชื่อมต่อได้"_dc;
// A lab server refused the record: the page keeps it, and says why.
constexpr auto kRefused = "เครื่องครูไม่รับผลสอบนี้ (ผลสอบยังเก็บอยู่ในเครื่องนี้):"_dc;
constexpr int kNoticeY = 305;
constexpr int kLostColour = 12;
constexpr int kKeptColour = 14;

// The results folder as found when the program started, and the digest of
// the test as it was loaded.
ResultsFolder startFolder;
std::string loadedSha256;

RecordWriting HowToWrite() {
  RecordWriting how;
  // The wait for a lock passes on the program's clock, so that the window
  // stays drawn. On a host whose clock is virtual (the headless runner) the
  // delay passes at once, while the other writer that holds the lock lives
  // in real time: it gets a fifth of each pause at least, so that ten
  // seconds of the program's clock are two real ones.
  how.pause = [](int ms) {
    const auto began = std::chrono::steady_clock::now();
    Delay(ms);
    std::this_thread::sleep_until(began + std::chrono::milliseconds(ms / 5));
  };
  return how;
}

// The folder seen at start-up, unless the settings have named another since.
ResultsFolder FolderNow(const std::string& path) {
  return startFolder.path == path ? startFolder : FindResultsFolder(path);
}

void DeliverPendingInto(const ResultsFolder& folder) {
  std::vector<std::string> written;
  DeliverPending(folder, HowToWrite(), &written);
  for (const std::string& path : written) NoteFileKept(path);
}

ResultRecord RecordOf(const LenString<120>& testName, int16_t questions, int16_t right,
                      long elapsedSeconds) {
  ResultRecord r;
  r.ended = LocalTimeNow();
  // The start is the end less the time taken, a resumed attempt's too (the
  // time lost between its cuts and resumes is lost_seconds, apart).
  r.started = SecondsEarlier(r.ended, elapsedSeconds);
  r.computer = ComputerName();
  r.user = LoginName();
  r.studentId = CurrentStudentId();
  r.testFile = displaycode::DecodeToUtf8(testName.view());
  r.testSha256 = loadedSha256;
  r.questions = questions;
  r.right = right;
  r.percent = PercentOf(right, questions);
  r.band = BandOf(static_cast<int16_t>(r.percent));
  r.seconds = elapsedSeconds;
  const ResultColumns columns = BuildResultColumns(questions);
  r.answers = columns.answers;
  r.keys = columns.keys;
  r.resumed = AttemptResumed();
  r.lostSeconds = AttemptLostSeconds();
  // How often and how long the candidate left the test (integrity = note).
  const LeavingTally left = LastLeaving();
  r.left = left.count;
  r.leftSeconds = left.seconds;
  return r;
}

ResultRecord UnfinishedRecordOf(const AttemptJournal& j) {
  ResultRecord r;
  // It ended, as far as anyone knows, when its journal was last written;
  // the start is that less the time it took, as in every record.
  r.ended = WrittenLocalTime(j);
  r.started = SecondsEarlier(r.ended, static_cast<long>(j.usedMs / 1000));
  r.computer = j.computer;
  r.user = j.user;
  r.studentId = j.studentId;
  r.testFile = j.testFile;
  r.testSha256 = j.testSha256;
  int questions = 0, right = 0;
  for (size_t i = 0; i < j.answers.size() && i < j.keys.size(); ++i) {
    if (j.answers[i] == '.') continue;
    ++questions;
    if (j.answers[i] == j.keys[i] && j.answers[i] != '-') ++right;
  }
  r.questions = questions;
  r.right = right;
  r.percent = PercentOf(static_cast<int16_t>(right), static_cast<int16_t>(questions));
  r.band = BandOf(static_cast<int16_t>(r.percent));
  r.seconds = static_cast<long>(j.usedMs / 1000);
  r.answers = j.answers;
  r.keys = j.keys;
  r.resumed = kNotHandedIn;
  r.lostSeconds = static_cast<long>(j.lostSeconds);
  return r;
}

// The notice of a record the lab server refused: the headline, and below
// it the reason as far as the line holds it.
void ShowRefusal(const std::string& reasonUtf8) {
  const int ink = GetColor();
  SetDrawColor(kLostColour);
  DrawText(CentredTextX(kRefused), kNoticeY, kRefused);
  std::string codes;
  displaycode::EncodeError error;
  if (!reasonUtf8.empty() && displaycode::EncodeUtf8(reasonUtf8, codes, error)) {
    LenString<160> reason;
    for (size_t i = 0; i < codes.size() && reason.length() < 76; ++i)
      reason.Append(static_cast<uint8_t>(codes[i]));
    DrawText(CentredTextX(reason), kNoticeY + 18, reason);
  }
  SetColor(ink);
}

}  // namespace

LenString<160> ResultNotice(RecordFate fate, const std::string& studentId) {
  const bool kept = fate == RecordFate::kPending;
  if (studentId.empty()) return kept ? LenString<160>(kKeptHere) : LenString<160>(kNotSaved);
  return kResultOf + LenString<160>(studentId) +
         (kept ? LenString<160>(kKeptHereTail) : LenString<160>(kNotSavedTail));
}

void NoteTestLoaded(const LenString<120>& testName) {
  loadedSha256 = Sha256OfFile(ResolveName(testName.view()));
}

void PrepareResultRecords() {
  const ClassroomSettings& settings = CurrentSettings();
  if (!settings.recordResults) return;
  startFolder = FindResultsFolder(settings.resultsFolder);
  const CritErrorRecord before = critError;
  DeliverPendingInto(startFolder);
  critError = before;
}

const std::string& LoadedTestSha256() {
  return loadedSha256;
}

RecordFate KeepUnfinishedRecord(const AttemptJournal& journal, const std::string& journalPath) {
  const ClassroomSettings& settings = CurrentSettings();
  RecordFate fate = RecordFate::kSaved;
  if (settings.recordResults) {
    const CritErrorRecord before = critError;
    const ResultRecord record = UnfinishedRecordOf(journal);
    const RecordOutcome outcome =
        WriteRecord(record, FolderNow(settings.resultsFolder), HowToWrite());
    if (outcome.fate != RecordFate::kLost) NoteFileKept(outcome.path);
    critError = before;
    fate = outcome.fate;
    HandInRecord(RecordLine(record));
  }
  if (fate != RecordFate::kLost) {
    RemoveJournalFile(journalPath);
    NoteFileRemoved(journalPath);
  }
  return fate;
}

void KeepResultRecord(const LenString<120>& testName, int16_t questions, int16_t right,
                      long elapsedSeconds) {
  const ClassroomSettings& settings = CurrentSettings();
  if (!settings.recordResults) {
    EndAttempt();
    return;
  }
  // The results stay on the screen while the disk works.
  PresentVisualPage();
  // The writer keeps off the program's file services; the record of the
  // critical-error handler is kept as found all the same, so that no later
  // dialog could ever show an error of the record.
  const CritErrorRecord before = critError;
  const ResultRecord record = RecordOf(testName, questions, right, elapsedSeconds);
  const ResultsFolder folder = FolderNow(settings.resultsFolder);
  const RecordOutcome outcome = WriteRecord(record, folder, HowToWrite());
  if (outcome.fate != RecordFate::kLost) NoteFileKept(outcome.path);
  // Written somewhere: the attempt's journal has done its work. A record
  // lost keeps its journal, so that the next start offers it again.
  if (outcome.fate != RecordFate::kLost)
    EndAttempt();
  else
    EndAttemptKeepingJournal();
  // The folder took this record: it takes the ones kept before too.
  if (outcome.fate == RecordFate::kSaved) DeliverPendingInto(folder);
  critError = before;
  // Handed in to a lab server whatever became of the copy here: the host
  // keeps it until the server has it.
  const Host::HandIn handIn = HandInRecord(RecordLine(record));
  if (handIn == Host::HandIn::kHandedIn) return;
  if (handIn == Host::HandIn::kNoServer && outcome.fate == RecordFate::kSaved) return;
  if (handIn == Host::HandIn::kRefused) {
    ShowRefusal(HandInRefusal());
    return;
  }
  const bool waiting = handIn == Host::HandIn::kWaiting;
  const LenString<160> notice =
      waiting ? LenString<160>(kWaiting) : ResultNotice(outcome.fate, record.studentId);
  const int ink = GetColor();
  SetDrawColor(waiting || outcome.fate == RecordFate::kPending ? kKeptColour : kLostColour);
  DrawText(CentredTextX(notice), kNoticeY, notice);
  SetColor(ink);
}

void NoteTestBegun(const LenString<120>& testName) {
  NoteSessionStarted(displaycode::DecodeToUtf8(testName.view()), CurrentStudentId());
}
