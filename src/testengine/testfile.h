// Test files: ten-line records in the display code, read into the question
// bank and put in a new random order on every load.
//
// The bank is indexed from 1, as the test writer counts questions and lines;
// entry 0 of each array is never used.
#pragma once

#include <cstdint>

#include "platform/files.h"
#include "platform/lenstring.h"
#include "testengine/questionbank.h"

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

// Puts questions 1 to n in a random order, each of the n! orders as likely:
// for l = 1 to n in turn, exchanges position l with a position drawn from l
// to n (RandomizeForSession seeds the generator once, at the start).
void ShuffleQuestions(int n);
// Exchanges position l with P[l] for l = 1 to n in turn (P[1] to P[n]),
// questions, keys and the places they came from together.
void ApplyExchanges(const int* permutation, int n);
