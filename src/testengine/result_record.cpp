#include "testengine/result_record.h"

#include "classroom/records.h"
#include "classroom/settings.h"
#include "classroom/sha256.h"
#include "diskerr/diskerr.h"
#include "platform/files.h"
#include "platform/graph.h"
#include "platform/machine.h"
#include "screen/displaycode.h"
#include "screen/graphics.h"
#include "screen/text.h"
#include "testengine/result_columns.h"
#include "testengine/results.h"
#include "testengine/student_id.h"

namespace {

constexpr auto kNotSaved = "ผลการสอบครั้งนี้ไม่ได้บันทึกลงไฟล์ กรุณาแจ้งครูผู้คุมสอบ"_dc;
static_assert(kNotSaved.length() == 56);
// A lab server did not answer: the page keeps the record and sends it again.
constexpr auto kWaiting = "ผลการสอบยังไม่ถึงเครื่องครู จะส่งอีกครั้งเมื่อเชื่อมต่อได้"_dc;
// Below the Enter hint of the results screen, in the warning colour.
constexpr int kNoticeY = 305;
constexpr int kNoticeColour = 12;

ResultRecord RecordOf(const LenString<120>& testName, int16_t questions, int16_t right,
                      long elapsedSeconds) {
  ResultRecord r;
  r.ended = LocalTimeNow();
  r.started = SecondsEarlier(r.ended, elapsedSeconds);
  r.computer = ComputerName();
  r.user = LoginName();
  r.studentId = CurrentStudentId();
  r.testFile = displaycode::DecodeToUtf8(testName.view());
  r.testSha256 = Sha256OfFile(ResolveName(testName.view()));
  r.questions = questions;
  r.right = right;
  r.percent = PercentOf(right, questions);
  r.band = BandOf(static_cast<int16_t>(r.percent));
  r.seconds = elapsedSeconds;
  const ResultColumns columns = BuildResultColumns(questions);
  r.answers = columns.answers;
  r.keys = columns.keys;
  return r;
}

}  // namespace

void KeepResultRecord(const LenString<120>& testName, int16_t questions, int16_t right,
                      long elapsedSeconds) {
  const ClassroomSettings& settings = CurrentSettings();
  if (!settings.recordResults) return;
  // The results stay on the screen while the disk works.
  PresentVisualPage();
  // The writer keeps off the program's file services; the record of the
  // critical-error handler is kept as found all the same, so that no later
  // dialog could ever show an error of the record.
  const CritErrorRecord before = critError;
  const ResultRecord record = RecordOf(testName, questions, right, elapsedSeconds);
  const std::string line = RecordLine(record);
  std::string path;
  const bool saved = AppendResultLine(settings.resultsFolder, record.computer, line, &path);
  critError = before;
  if (saved) NoteFileKept(path);
  // Handed in to a lab server even when the copy here failed: the host
  // keeps it until the server has it.
  const Host::HandIn handIn = HandInRecord(line);
  if (handIn == Host::HandIn::kHandedIn || (saved && handIn == Host::HandIn::kNoServer)) return;
  const int ink = GetColor();
  SetDrawColor(kNoticeColour);
  if (handIn == Host::HandIn::kNoServer)
    DrawText(CentredTextX(kNotSaved), kNoticeY, kNotSaved);
  else
    DrawText(CentredTextX(kWaiting), kNoticeY, kWaiting);
  SetColor(ink);
}

void NoteTestBegun(const LenString<120>& testName) {
  NoteSessionStarted(displaycode::DecodeToUtf8(testName.view()), CurrentStudentId());
}
