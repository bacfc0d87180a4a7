// Results records written by hand for the report's tests: one line each,
// as khosob appends them, with right, percent and band worked out from the
// answers and keys.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "teacher/report/analysis.h"
#include "teacher/report/records.h"

namespace reportfixture {

inline const std::string kHeader =
    "format,started,ended,computer,user,student_id,test_file,test_sha256,questions,right,percent,"
    "band,seconds,answers,keys\n";
inline const std::string kShaA(64, 'a');
inline const std::string kShaB(64, 'b');

struct Rec {
  std::string id;
  int endedMinute = 0;  // ended at 09:MM on 2026-01-05, +07:00
  std::string answers;
  std::string keys;
  std::string sha = kShaA;
  std::string file = "T.TST";
};

// An answer '.' is no question and '-' is a question left blank, so "12-" against "123" gives 2
// right of 3. The keys must be at least as long as the answers, and at least one answer must not
// be '.', or the percent divides by zero.
inline std::string Line(const Rec& r) {
  int questions = 0, right = 0;
  for (size_t i = 0; i < r.answers.size(); ++i) {
    if (r.answers[i] != '.') ++questions;
    if (r.answers[i] == r.keys[i] && r.keys[i] != '-') ++right;
  }
  // Rounds halves up in whole numbers: 2 of 3 gives (400 + 3) / 6 = 67.
  const int percent = (200 * right + questions) / (2 * questions);
  const int band = percent >= 90   ? 1
                   : percent >= 80 ? 2
                   : percent >= 70 ? 3
                   : percent >= 60 ? 4
                                   : 5;
  char times[80];
  std::snprintf(times, sizeof times, "2026-01-05T09:00:00+07:00,2026-01-05T09:%02d:00+07:00",
                r.endedMinute);
  return "1," + std::string(times) + ",LAB-01,student," + r.id + "," + r.file + "," + r.sha + "," +
         std::to_string(questions) + "," + std::to_string(right) + "," + std::to_string(percent) +
         "," + std::to_string(band) + "," + std::to_string(r.endedMinute * 60) + "," + r.answers +
         "," + r.keys + "\n";
}

inline std::string File(const std::vector<Rec>& recs) {
  std::string text = "\xEF\xBB\xBF" + kHeader;
  for (const Rec& r : recs) text += Line(r);
  return text;
}

// Reads `text` as the results file "R.csv".
struct Read {
  std::vector<tst::ResultRecord> records;
  std::vector<tst::ReadNote> notes;
  explicit Read(const std::string& text) { tst::ReadResults(text, "R.csv", records, notes); }
  // The pointers lead into records, so they hold only while this Read lives and its vector is
  // unchanged.
  std::vector<const tst::ResultRecord*> All() const {
    std::vector<const tst::ResultRecord*> all;
    for (const tst::ResultRecord& r : records) all.push_back(&r);
    return all;
  }
  std::vector<std::string> NoteTexts() const {
    std::vector<std::string> texts;
    for (const tst::ReadNote& n : notes) texts.push_back(tst::NoteText(n));
    return texts;
  }
};

}  // namespace reportfixture
