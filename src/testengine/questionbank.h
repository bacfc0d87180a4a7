// The question bank: the records of a test as the loader (testfile.h) reads
// them, their keys, and where each question and answer of the bank stands
// in the file. The screens that show and shuffle the questions use it from
// here, below the loader.
//
// The bank is indexed from 1, as the test writer counts questions and lines;
// entry 0 of each array is never used.
#pragma once

#include <cstdint>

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

// The key number (1 to 5) that the first byte of a key line names, or kNoKey.
KeyNumber KeyNumberOf(uint8_t keyByte);
