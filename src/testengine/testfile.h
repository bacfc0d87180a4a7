// Test files: ten-line records in the display code, read into the question
// bank and put in a new random order on every load.
//
// The bank is indexed from 1, as the test writer counts questions and lines;
// entry 0 of each array is never used.
#pragma once

#include <cstdint>

#include "platform/files.h"
#include "platform/lenstring.h"

constexpr int kMaxQuestions = 50;
constexpr int kTextLines = 9;
constexpr int kLineBytes = 120;
// With `questions = N` set, a file is a bank of up to this many records.
constexpr int kMaxBank = 1000;
// The answer row has boxes, labels and highlight strips for five answers.
constexpr int kMaxAnswers = 5;

struct QuestionRecord {
  LenString<kLineBytes> Lines[kTextLines + 1];  // Lines[1] to Lines[9]
  LenString<1> Key;                             // first byte of the key line
};

using KeyNumber = int16_t;
// The key number of a question whose key line names no answer: no answer
// (and no unanswered question) ever equals it.
constexpr KeyNumber kNoKey = -1;

extern QuestionRecord testQuestions[kMaxQuestions + 1];
extern KeyNumber testKeys[kMaxQuestions + 1];
// Where each question of the bank stands in the file: testOrigin[l] is the
// number (from 1) of the record that position l holds. The shuffle moves it
// with its question, so a result can be told in the order of the file.
extern int16_t testOrigin[kMaxQuestions + 1];
// Which answer of the file each shown answer is: testAnswerOrigin[l][s] is
// the place (1 to 5) in record testOrigin[l] of the answer text shown at
// place s of position l. The same place unless the answers were shuffled.
extern int8_t testAnswerOrigin[kMaxQuestions + 1][kMaxAnswers + 1];
// The number of records read from the file: the test's count, or with a
// draw the size of the bank the questions were drawn from.
extern int16_t testBankSize;
// The key of every record read, by its number in the file (1 to
// testBankSize), drawn or not.
extern KeyNumber bankKeys[kMaxBank + 1];
// Whether the key line of each record read (by its number in the file) ends
// with '=': the teacher's mark that its answers keep their order.
extern bool bankKeepsOrder[kMaxBank + 1];
extern bool testEmpty;

// True when f (already assigned) can be opened for reading; the failure of a
// missing file is consumed.
bool FileExists(TextFile& f);

// Reads the test f (already assigned to `name`) into the bank, stores the
// number of questions in count and, unless name is exactly "HELP.TXT",
// shuffles them. Sets testEmpty and leaves count alone when a record begins
// with an empty line.
//
// For any name but "HELP.TXT" the classroom settings take part: with
// `questions = N` up to kMaxBank records are read and N of them drawn (all
// of them when there are no more than N); with `shuffle-answers` the answer
// texts of each question that allows it change places.
void LoadTest(TextFile& f, const LenString<120>& name, int16_t& count);

// What the loader meets on its way, for the teacher's checking tool: it reads
// with exactly the program's rules and reports where each line came from.
// Physical lines are counted from 1 by the line feeds read.
struct LoadObserver {
  virtual ~LoadObserver() = default;
  // A line of the record was read: `lineInRecord` 1 to 10 (10 the key line),
  // `keptBytes` as read (0 for an empty line), `cut` when it ended at the
  // 120-byte limit rather than at a line feed or the end of the file.
  virtual void LineRead(int /*physicalLine*/, int /*question*/, int /*lineInRecord*/,
                        int /*keptBytes*/, bool /*cut*/) {}
  // Question `question` is complete and stored in the bank.
  virtual void RecordStored(int /*question*/) {}
  // An empty line where question `question` had to begin ended the load.
  virtual void EmptyRecordStart(int /*physicalLine*/, int /*question*/) {}
  // The last question the loader takes (the 50th, or the kMaxBank-th of a
  // bank) was stored; `moreFollows` when the file goes on.
  virtual void LimitReached(bool /*moreFollows*/) {}
};

// LoadTest with an observer (nullptr for none).
void LoadTestObserved(TextFile& f, const LenString<120>& name, int16_t& count,
                      LoadObserver* observer);

// Reads f (already assigned) by the loader's rules for a draw, up to
// kMaxBank records, and leaves them in the file's order: BankRecord,
// bankKeys, bankKeepsOrder and testBankSize tell them. Draws and shuffles
// nothing; testEmpty as for LoadTest.
void ReadBank(TextFile& f, LoadObserver* observer);

// The key number (1 to 5) that the first byte of a key line names, or kNoKey.
KeyNumber KeyNumberOf(uint8_t keyByte);

// True for the bytes the loader drops wherever they occur.
bool IsSkippedByte(uint8_t c);

// The place in the file (1 to 5) of the answer shown at place `shown` of
// position l; `shown` itself when it is no answer place (0: unanswered).
int FileAnswerPlace(int position, int shown);

// Record r (1 to testBankSize) as the last load read it, in the file's
// order: valid after a load with a draw (`questions = N`), whose records wait
// in a bank of their own.
const QuestionRecord& BankRecord(int r);

// True when the key line `keyLine` as read ends with '=' (blanks after it
// allowed).
bool KeyLineMarksOrder(const LenString<kLineBytes>& keyLine);

// Puts questions 1 to n in a random order: draws a permutation P, then
// exchanges position l with P[l] for l = 1 to n in turn.
void ShuffleQuestions(int n);
// The exchanges of ShuffleQuestions for a given permutation (P[1] to P[n]).
void ApplyExchanges(const int* permutation, int n);
