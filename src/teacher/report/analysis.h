// The figures of one test's records: the class figures, the reliability
// KR-20 and the analysis of every question (difficulty p, discrimination r,
// the choices made), with the notes that point a teacher at a question to
// look at again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "teacher/report/records.h"
#include "teacher/report/rescore.h"

namespace tst {

// The usual bounds of a sound question.
inline constexpr double kHardBelow = 0.20;
inline constexpr double kEasyAbove = 0.80;
inline constexpr double kWeakBelow = 0.20;
// r is given over at least this many candidates who drew the question: a
// group of fewer than 3 says more of chance than of the question.
inline constexpr int kFewestForR = 10;

// A figure in hundredths as the report prints it (a half away from zero):
// p and r are judged by what the teacher reads, 0.80 is not "too easy".
long long Hundredths(double value);

enum class ItemFlag {
  kCheckKey,     // the upper group chose a wrong answer more often than the key
  kNoKey,        // the question has no key: nobody can answer it right
  kNobodyDrew,   // no session drew the question
  kTooHard,      // p < 0.20
  kTooEasy,      // p > 0.80
  kNegativeR,    // r < 0
  kWeakR,        // 0 <= r < 0.20
  kUnchosen,     // a wrong answer that nobody chose
  kPartlyDrawn,  // counted over the sessions that drew it only
  kDropped,      // left out of every score after the test
  kNewKey,       // scored by another key after the test (choice: the key it had)
  kNoR,          // r is not given (`RGap` in `count`)
};

// Why an item has no r though it has p.
enum class RGap {
  kNone,        // r is given
  kFewDrew,     // fewer than kFewestForR candidates drew it
  kSameScores,  // those who drew it all have the same score: no upper or lower group
};

struct ItemNote {
  ItemFlag flag;
  int choice = 0;  // the answer meant, for kCheckKey and kUnchosen
  int count = 0;   // the sessions counted, for kPartlyDrawn; the RGap of kNoR
};

struct ItemAnalysis {
  int question = 0;      // from 1, in the order of the file
  char key = '-';        // '1' to '5', '-' none (of several keys, the first)
  unsigned keys = 0;     // bit c (1 to 5): answer c counts as right
  char seenKey = '-';    // the key the candidates were scored by
  bool dropped = false;  // left out of every score after the test
  int drawn = 0;         // the records that drew it
  int right = 0;
  bool hasFigures = false;  // p and r (a key, and at least one record)
  double p = 0;
  double r = 0;
  // r, and the notes that rest on the groups (the key to check, a weak or
  // negative r), only where it means something.
  bool hasR = false;
  RGap rGap = RGap::kNone;
  int group = 0;  // the size of the upper and of the lower group
  int upperRight = 0, lowerRight = 0;
  int choices[6] = {};  // [1] to [5]: how many chose that answer
  int upperChoices[6] = {};
  int unanswered = 0;
  int answersOffered = 0;       // known from the test file, else the highest seen
  std::vector<ItemNote> notes;  // the one to act on first
  // The B index: p among those who reached the criterion on the whole test
  // less p among those who did not (AddBIndex); none when either is empty.
  bool hasB = false;
  double b = 0;
};

enum class Kr20Gap {
  kNone,         // KR-20 is given
  kPartlyDrawn,  // not every record holds every question
  kFewRecords,   // fewer than two records
  kFewKeyed,     // fewer than two questions with a key
  kSameScores,   // every record has the same score
};

// Another content of the same test file, whose records are kept apart.
struct OtherVersion {
  std::string sha256;
  int records = 0;
  const ResultRecord* firstStarted = nullptr;
  const ResultRecord* lastEnded = nullptr;
};

struct TestAnalysis {
  std::string testFile;  // as the first record names it
  std::string sha256;
  int records = 0;
  // Every record counts the same number of questions (else scores are
  // compared as percents).
  int questionsEach = 0;
  double mean = 0, sd = 0, median = 0, lowest = 0, highest = 0;
  int bands[6] = {};  // [1] to [5]
  Kr20Gap kr20Gap = Kr20Gap::kNone;
  double kr20 = 0;
  int keyedQuestions = 0;
  // Every item with p lacks r for this one reason: said once for the whole
  // table, not in each item's notes.
  RGap rGap = RGap::kNone;
  std::vector<ItemAnalysis> items;
  // The records from the highest score to the lowest, ties at equal score
  // by the earlier end of the session, then by file and line: the order
  // that the upper and lower groups are taken from.
  std::vector<const ResultRecord*> ranking;
  // The class list's order: by student number, then by start (ClassOrder).
  std::vector<const ResultRecord*> classOrder;
  const ResultRecord* firstStarted = nullptr;  // the session that began first
  const ResultRecord* lastEnded = nullptr;     // and the one that ended last
  int computers = 0;                           // the computers they ran on
  int otherVersions = 0;                       // other contents of the same test file
  int otherVersionRecords = 0;                 // their records, kept apart
  std::vector<OtherVersion> others;            // each of them, by its hash
  // The changes of key made after the test, and the records scored by them
  // (the ranking and the class list point into them); empty when the
  // scores are the ones the candidates saw.
  std::vector<KeyChange> changes;
  std::shared_ptr<const RescoredRecords> rescored;
};

// The record a rescored one was made from when its score differs from the
// one the candidate saw; nullptr when it is the same.
const ResultRecord* SeenScore(const TestAnalysis& test, const ResultRecord* record);

// The score of a record as the class figures count it: right answers, or
// the percent when the records count different numbers of questions.
double ScoreOf(const ResultRecord& record, const TestAnalysis& test);

// Analyses the records of one version of a test (same file, same content).
// `answersOffered`, when the test file is at hand, gives how many answers
// each question has (index 0 for question 1); a question beyond it has at
// least as many as the highest answer chosen or keyed.
// `classOrder`, when given, is ClassOrder(records), worked out before (and
// moved into the analysis).
// `rescore`, when given, gives the keys of the questions changed after the
// test (the records' own scores already worked out by them).
TestAnalysis Analyse(const std::vector<const ResultRecord*>& records,
                     const std::vector<int>& answersOffered,
                     std::vector<const ResultRecord*>* classOrder = nullptr,
                     const Rescore* rescore = nullptr);

// The records in the order of the class list: by student number (numbers
// of digits by their value), then the records without one by the time they
// began; then by file and line.
std::vector<const ResultRecord*> ClassOrder(const std::vector<const ResultRecord*>& records);
// The same as places in `records`. `sameAsBefore`, when given, gets for each
// place of the order whether its record has the student number of the one
// before it (records without one: the same start).
std::vector<uint32_t> ClassOrderIndex(const std::vector<const ResultRecord*>& records,
                                      std::vector<char>* sameAsBefore = nullptr);

// The group size for n candidates: 27 % of n rounded half up, at least 1.
int GroupSize(int n);

// A note in plain Thai for the item table.
std::string NoteThai(const ItemNote& note);
// Every note of an item, joined.
std::string NotesThai(const ItemAnalysis& item);
// The same with the answers named by their labels (labels[1] to [5]).
std::string NotesThai(const ItemAnalysis& item, const std::string (&labels)[6]);

}  // namespace tst
