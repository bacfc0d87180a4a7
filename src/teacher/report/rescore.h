// Scoring a test again after it was taken: a question scored by another key
// (or by several, any of them right), or left out of every score as if it
// were not in the test. The records keep what was answered and what the
// candidates saw; the report counts their answers anew and says what it
// changed.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "teacher/report/records.h"

namespace tst {

struct KeyChange {
  int question = 0;       // from 1, in the order of the file
  bool dropped = false;   // left out of every score
  unsigned accepted = 0;  // bit c (1 to 5): answer c counts as right
  std::string from;       // where it was asked: "--key 19=ก", "KEYS.CSV:3"
};

struct Rescore {
  std::vector<KeyChange> changes;  // by question number, one per question
  bool Empty() const { return changes.empty(); }
  // The change of a question, or nullptr.
  const KeyChange* Of(int question) const;
  // Adds a change; a later one for the same question takes the earlier's place.
  void Set(KeyChange change);
};

// The answer a label names, 1 to 5: "ก" to "จ", "A" to "E", "a" to "e" or
// "1" to "5"; 0 for anything else.
int AnswerOfLabel(std::string_view label);
// Answers in a text: labels apart by commas, blanks or slashes ("ก,ข",
// "A B"); 0 when a piece is no label or none is given.
unsigned AnswersOfLabels(std::string_view text);

// "--key 19=ก,ข" and "--drop 7" as the command line gives them (the text
// after the option); false with the reason in `error`.
bool ParseKeyOption(std::string_view text, KeyChange& change, std::string& error);
bool ParseDropOption(std::string_view text, KeyChange& change, std::string& error);

// The name of the file of changes kept beside a test.
inline constexpr const char* kKeysFileName = "KEYS.CSV";

// Reads KEYS.CSV: "question,keys" lines ("19,ก" or "19,\"ก,ข\"") or
// "question,drop" lines ("7,drop"), a header line "question,..." allowed.
// A line it cannot use goes into `notes` and changes nothing.
void ReadKeysCsv(std::string_view bytes, const std::string& source, Rescore& rescore,
                 std::vector<ReadNote>& notes);

// The score of a record under the changes: `right` of `questions`, and
// its percent and band as the results screen works them out.
struct Rescored {
  int right = 0, questions = 0, percent = 0, band = 5;
};
Rescored RescoreOne(const ResultRecord& record, const Rescore& rescore);

// The records of a report scored again: copies with the new score, and for
// each copy (by its place) the record it was made from.
struct RescoredRecords {
  std::vector<ResultRecord> records;
  std::vector<const ResultRecord*> original;
  int changedScores = 0;  // the candidates whose score is not the one they saw
  // The record a copy was made from; nullptr for a record not among them.
  const ResultRecord* OriginalOf(const ResultRecord* copy) const;
};
std::shared_ptr<RescoredRecords> RescoreRecords(const std::vector<const ResultRecord*>& records,
                                                const Rescore& rescore);

}  // namespace tst
