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
extern bool testEmpty;

// True when f (already assigned) can be opened for reading; the failure of a
// missing file is consumed.
bool FileExists(TextFile& f);

// Reads the test f (already assigned to `name`) into the bank, stores the
// number of questions in count and, unless name is exactly "HELP.TXT",
// shuffles them. Sets testEmpty and leaves count alone when a record begins
// with an empty line.
void LoadTest(TextFile& f, const LenString<120>& name, int16_t& count);

// The key number (1 to 5) that the first byte of a key line names, or kNoKey.
KeyNumber KeyNumberOf(uint8_t keyByte);

// True for the bytes the loader drops wherever they occur.
bool IsSkippedByte(uint8_t c);

// Puts questions 1 to n in a random order: draws a permutation P, then
// exchanges position l with P[l] for l = 1 to n in turn.
void ShuffleQuestions(int n);
// The exchanges of ShuffleQuestions for a given permutation (P[1] to P[n]).
void ApplyExchanges(const int* permutation, int n);
