/*
 * Adjusts a finished check report to the settings a test runs under. When a draw or shuffled
 * answers are set, CheckWithSettings has ReadWholeBank load the test again as a bank, then
 * corrects the findings about its size and notes which questions keep their answer order. The
 * records are not handed back: they stay in the loader's shared state, where BankRecord and
 * bankKeepsOrder find them, so no other load may come between the reading and the last note.
 * Findings are recognised by line and message text, which is why LimitFinding builds that text in
 * one place.
 */
#include "teacher/check_under_settings.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "classroom/settings_reader.h"
#include "platform/files.h"
#include "platform/system.h"
#include "screen/displaycode.h"
#include "teacher/i18n.h"
#include "teacher/tst_files.h"
#include "testengine/answer_order.h"
#include "testengine/questionpage.h"
#include "testengine/testfile.h"

namespace tst {

using teacher::Tr;

namespace {

// Where each record of the bank begins, and where the loader stopped.
class BankLines : public LoadObserver {
 public:
  // A record's first line is stored under its number, and the vector grows as needed: record 3
  // arriving at size 2 resizes it to 4, with 0 in any slot skipped. The last two assignments run
  // for each line, so after the load they describe the final line reported.
  void LineRead(int physicalLine, int question, int lineInRecord, int, bool cut) override {
    if (lineInRecord == 1) {
      if (static_cast<int>(firstLine.size()) <= question) firstLine.resize(question + 1);
      firstLine[question] = physicalLine;
    }
    lastLine = physicalLine;
    lastCut = cut;
  }
  void LimitReached(bool moreFollows) override {
    limitReached = true;
    contentFollows = moreFollows;
  }

  std::vector<int> firstLine;  // [record]: its first line in the file
  int lastLine = 0;
  bool lastCut = false;
  bool limitReached = false;
  bool contentFollows = false;
};

// What is known of one reading. With `read` false, the size and lines say nothing about the test.
struct Bank {
  bool read = false;
  int size = 0;
  BankLines lines;
};

// Reads `path` by the loader's rules for a draw: up to kMaxBank records,
// each kept in the file's order in the bank.
Bank ReadWholeBank(const std::string& path) {
  Bank bank;
  // IOChecking is shared by the whole program, so its value is saved here and put back before the
  // return. While it is off, a failure is left for IOResult to tell below.
  const bool checking = IOChecking;
  IOChecking = false;
  TextFile f;
  Assign(f, path);
  if (FileExists(f)) {
    // Cleared first, because a true left by an earlier load would make this bank count as unread.
    testEmpty = false;
    ReadBank(f, &bank.lines);
    bank.read = IOResult() == 0 && !testEmpty;
    bank.size = testBankSize;
  }
  IOChecking = checking;
  return bank;
}

// Words for the orders that hold a question's answers in place. Any other order gives an empty
// string, so the caller filters those out before building its note.
std::string Reason(AnswerOrder order, const QuestionRecord& r) {
  switch (order) {
    case AnswerOrder::kMarked:
      return Tr("its key line ends with \"=\", the mark that keeps them");
    case AnswerOrder::kLabelsRepeat:
      return Tr(
          "two of its answer lines have the same label (or there are more than five), so "
          "a text that moved could not be told by its label");
    case AnswerOrder::kOtherLineBetween:
      return Tr(
          "a line that is no answer stands between or after its answers and may belong "
          "to one of them");
    case AnswerOrder::kNamesOthers:
      // AnswerOrder tells that some answer speaks of the others but not which, so the lines are
      // searched again for the first one. The first two bytes of a line are skipped before the
      // test, and the line is decoded for the message because records hold display code.
      for (int k = 2; k <= kTextLines; ++k) {
        const auto& line = r.Lines[k];
        if (!IsAnswerLine(line)) continue;
        if (NamesOtherAnswers(LenString<kLineBytes>(line.view().substr(2))))
          return teacher::Fmt(
              Tr("its answer \"%s\" speaks of the others, which must stay where it says"),
              displaycode::DecodeForTrace(line.view()).c_str());
      }
      return Tr("one of its answers speaks of the others");
    default:
      return {};
  }
}

// The message need only begin with `start`: rfind with position 0 tries no later place. Findings
// on the same line with another beginning stay.
void RemoveFinding(CheckReport& report, int line, const std::string& start) {
  auto& f = report.findings;
  f.erase(std::remove_if(
              f.begin(), f.end(),
              [&](const Finding& x) { return x.line == line && x.message.rfind(start, 0) == 0; }),
          f.end());
}

void InsertInOrder(std::vector<Finding>& list, Finding finding) {
  const auto at = std::upper_bound(list.begin(), list.end(), finding.line,
                                   [](int line, const Finding& x) { return line < x.line; });
  list.insert(at, std::move(finding));
}

}  // namespace

std::string LimitFinding(bool help) {
  return teacher::Fmt(
      Tr("the file goes on after its 50th %s: the program reads 50 %s at most and never "
         "reads anything from this line on; put the rest in a test file of its own"),
      help ? Tr("page") : Tr("question"), help ? Tr("pages") : Tr("questions"));
}

ClassroomSettings SettingsBeside(const std::string& testPath) {
  ClassroomSettings settings;
  // A bare file name has an empty parent path, which stands for the current folder.
  const std::filesystem::path folder = std::filesystem::path(testPath).parent_path();
  const std::string ini = ResolveName(((folder.empty() ? "." : folder) / "KHOSOB.INI").string());
  std::error_code error;
  std::string text, readError;
  // Read by the program's own reader; what it leaves out, the check of the
  // settings file itself names.
  if (std::filesystem::is_regular_file(ini, error) && ReadWhole(ini, text, readError))
    settings = ReadSettingsText(text).settings;
  return settings;
}

// Changes the report in place and does nothing for one that is unreadable, empty or a help file.
// It compares existing findings with LimitFinding(false), so they must have been made by that
// function in the same message language.
void CheckWithSettings(const std::string& path, const LoadedTest& test,
                       const ClassroomSettings& settings, CheckReport& report) {
  if (!report.readable || report.help || report.empty) return;
  const int draw = settings.drawQuestions;
  // Without a draw the limit of 50 still holds, so its finding stays and gains a hint. With a draw
  // it is removed further down.
  if (draw <= 0 && test.limitReached && test.contentFollows)
    for (Finding& f : report.findings)
      if (f.line == test.limitLine && f.message == LimitFinding(false))
        f.message +=
            Tr("; or let each session draw from all of them: questions = N in KHOSOB.INI "
               "(N from 1 to 50) reads up to 1000");
  // With neither setting on, nothing below applies and the file need not be read a second time.
  if (draw <= 0 && !settings.shuffleAnswers) return;
  Bank bank = ReadWholeBank(path);
  if (!bank.read) return;
  const auto lineOf = [&](int record) {
    return record < static_cast<int>(bank.lines.firstLine.size()) ? bank.lines.firstLine[record]
                                                                  : 1;
  };

  // The records a session can show: the bank with a draw, else the test.
  int records = std::min(bank.size, static_cast<int>(kMaxQuestions));
  if (draw > 0) {
    records = bank.size;
    // Questions shown in one session: a draw of 20 from a bank of 12 gives 12, and from a bank of
    // 300 gives 20.
    report.questions = std::min(draw, bank.size);
    if (test.limitReached) RemoveFinding(report, test.limitLine, LimitFinding(false));
    if (bank.size < draw)
      InsertInOrder(
          report.findings,
          {1, teacher::Fmt(bank.size == 1
                               ? Tr("the file holds %d question, fewer than the %d that "
                                    "questions = %d in KHOSOB.INI asks for: every session shows "
                                    "all of them, in a new order; write more questions or set "
                                    "questions = %d or fewer")
                               : Tr("the file holds %d questions, fewer than the %d that "
                                    "questions = %d in KHOSOB.INI asks for: every session shows "
                                    "all of them, in a new order; write more questions or set "
                                    "questions = %d or fewer"),
                           bank.size, draw, draw, bank.size)});
    // The first line the loader did not report, where the finding about the larger limit is
    // placed.
    const int after = bank.lines.lastLine + 1;
    if (bank.lines.limitReached && bank.lines.contentFollows &&
        (bank.lines.lastCut || TextFrom(test.raw, after)))
      InsertInOrder(
          report.findings,
          {after, Tr("the file goes on after its 1000th question: with questions = in "
                     "KHOSOB.INI the program reads 1000 questions at most and never draws "
                     "from this line on; put the rest in a file of its own")});
  }

  if (!settings.shuffleAnswers) return;
  // Records count from 1. Without a draw the loop ends at the test's own limit, so a bank of 70
  // gets notes for its first 50 questions at most.
  for (int r = 1; r <= records; ++r) {
    const QuestionRecord& record = BankRecord(r);
    const AnswerOrder order = AnswerOrderOf(record, bankKeepsOrder[r]);
    // Neither case needs a note: the answers may move, or there are too few of them for an order
    // to matter.
    if (order == AnswerOrder::kMayShuffle || order == AnswerOrder::kTooFewAnswers) continue;
    report.notes.push_back(
        {lineOf(r), teacher::Fmt(Tr("question %d keeps its answers in the file's order: %s"), r,
                                 Reason(order, record).c_str())});
  }
}

}  // namespace tst
