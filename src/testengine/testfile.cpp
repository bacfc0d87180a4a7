#include "testengine/testfile.h"

#include <utility>

#include "classroom/settings.h"
#include "platform/system.h"
#include "testengine/answer_order.h"
#include "testengine/bank_draw.h"

bool testEmpty = false;

namespace {

constexpr uint8_t kLineFeed = 0x0A;
constexpr uint8_t kEndOfText = 0x1A;
constexpr uint8_t kHardSpace = 0xA0;

void ClearRecord(QuestionRecord& r) {
  for (auto& line : r.Lines) line.Clear();
  r.Key.Clear();
}

// The records of a bank before the draw; the shown questions are copied out
// of it. About 1.1 MB, kept static like the test itself.
QuestionRecord bankRecords[kMaxBank + 1];

void KeepAnswerPlaces(int position) {
  for (int s = 0; s <= kMaxAnswers; ++s) testAnswerOrigin[position][s] = static_cast<int8_t>(s);
}

}  // namespace

bool IsSkippedByte(uint8_t c) {
  return (c >= 0x01 && c <= 0x12) || (c >= 0x14 && c <= 0x1A) || c == 0x8D;
}

int FileAnswerPlace(int position, int shown) {
  if (position < 1 || position > kMaxQuestions || shown < 1 || shown > kMaxAnswers) return shown;
  return testAnswerOrigin[position][shown];
}

const QuestionRecord& BankRecord(int r) {
  return bankRecords[r >= 1 && r <= kMaxBank ? r : 0];
}

bool KeyLineMarksOrder(const LenString<kLineBytes>& keyLine) {
  int end = keyLine.length();
  while (end > 0 && keyLine[end - 1] == ' ') --end;
  return end > 0 && keyLine[end - 1] == '=';
}

bool FileExists(TextFile& f) {
  // Checking is suspended for the open only; the caller's setting (on, in
  // the program) holds for the close.
  const bool checking = IOChecking;
  IOChecking = false;
  Reset(f);
  IOChecking = checking;
  if (IOResult() != 0) return false;
  Close(f);
  return true;
}

void LoadTest(TextFile& f, const LenString<120>& name, int16_t& count) {
  LoadTestObserved(f, name, count, nullptr);
}

namespace {

// The loader's reading: records of f in the file's order to the bank (up to
// kMaxBank) or straight to the test (up to kMaxQuestions). The number read,
// or 0 when a record began with an empty line (testEmpty is then set).
int ReadRecords(TextFile& f, bool toBank, LoadObserver& watch) {
  const bool drawing = toBank;
  QuestionRecord* const store = drawing ? bankRecords : testQuestions;
  const int most = drawing ? kMaxBank : kMaxQuestions;
  Reset(f);
  int i = 1, k = 1, j = 0;
  int physicalLine = 1;  // the line of the file the current line began on
  LenString<kLineBytes> line;
  QuestionRecord work;
  ClearRecord(work);

  for (;;) {
    // Gather one line: up to a line feed, 120 kept bytes or the end.
    uint8_t c;
    do {
      c = ReadByte(f);
      if (!IsSkippedByte(c)) {
        ++j;
        line.Append(c == kHardSpace ? uint8_t{0x20} : c);
      }
    } while (c != kLineFeed && j != kLineBytes && !Eof(f));
    watch.LineRead(physicalLine, i, k, j, c != kLineFeed && j == kLineBytes);
    const bool endedByLineFeed = c == kLineFeed;

    if (j == 0 && k == 1) {
      watch.EmptyRecordStart(physicalLine, i);
      testEmpty = true;
      Close(f);
      return 0;
    }
    if (j == 0) line.Assign(" ");
    bool marked = false;
    if (k <= kTextLines) {
      work.Lines[k] = line;
    } else {
      marked = KeyLineMarksOrder(line);
      work.Key = line;  // cut to its first byte
    }
    line.Clear();
    j = 0;
    ++k;
    if (endedByLineFeed) ++physicalLine;

    const bool atEnd = Eof(f);
    if (k > kTextLines + 1 || atEnd) {
      store[i] = work;
      // A key line that names no answer gets no key at all, never the key of
      // an earlier question.
      bankKeys[i] = work.Key.empty() ? kNoKey : KeyNumberOf(work.Key[0]);
      // The mark counts on the key line only (a record cut short has none).
      bankKeepsOrder[i] = k > kTextLines + 1 && marked;
      if (!drawing) {
        testKeys[i] = bankKeys[i];
        testOrigin[i] = static_cast<int16_t>(i);
        KeepAnswerPlaces(i);
      }
      watch.RecordStored(i);
      if (atEnd) break;
      ClearRecord(work);
      k = 1;
      if (++i > most) {
        i = most;
        watch.LimitReached(!Eof(f));
        break;
      }
    }
  }
  Close(f);
  testBankSize = static_cast<int16_t>(i);
  return i;
}

}  // namespace

void ReadBank(TextFile& f, LoadObserver* observer) {
  LoadObserver silent;
  ReadRecords(f, true, observer ? *observer : silent);
}

void LoadTestObserved(TextFile& f, const LenString<120>& name, int16_t& count,
                      LoadObserver* observer) {
  LoadObserver silent;
  const bool help = name == LenString<120>("HELP.TXT");
  const ClassroomSettings& settings = CurrentSettings();
  // With a draw the records go to the bank; otherwise straight to the test.
  const bool drawing = !help && settings.drawQuestions > 0;
  const int read = ReadRecords(f, drawing, observer ? *observer : silent);
  if (read == 0) return;  // testEmpty: count stays as it was
  count = static_cast<int16_t>(read);
  if (help) return;
  if (drawing) {
    count = static_cast<int16_t>(DrawFromBank(testBankSize, settings.drawQuestions));
    for (int l = 1; l <= count; ++l) {
      const int record = testOrigin[l];
      testQuestions[l] = bankRecords[record];
      testKeys[l] = bankKeys[record];
      KeepAnswerPlaces(l);
    }
  }
  if (settings.shuffleQuestions) ShuffleQuestions(count);
  if (settings.shuffleAnswers)
    for (int l = 1; l <= count; ++l) ShuffleAnswers(l);
}

void ApplyExchanges(const int* permutation, int n) {
  for (int l = 1; l <= n; ++l) {
    const int p = permutation[l];
    if (p == l) continue;
    std::swap(testQuestions[l], testQuestions[p]);
    std::swap(testKeys[l], testKeys[p]);
    std::swap(testOrigin[l], testOrigin[p]);
    std::swap(testAnswerOrigin[l], testAnswerOrigin[p]);
  }
}

void ShuffleQuestions(int n) {
  // Fisher-Yates: position l is exchanged with one of the positions l to n,
  // each as likely, from the generator seeded once for the run. Every order
  // of the questions is then as likely as every other, the file's own
  // included.
  int partner[kMaxQuestions + 1] = {};
  for (int l = 1; l <= n; ++l) partner[l] = l + Random(n - l + 1);
  ApplyExchanges(partner, n);
}
