/*
 * Turns requests to change a key into a list of changes and scores records again by it. The
 * command line options and the lines of a keys file go through the same parsers for numbers and
 * labels, and file lines enter the list through Set, which keeps it sorted with one change per
 * question. RescoreRecords then copies each record and lets RescoreOne adjust the recorded score
 * by what the changes alter, without counting the untouched questions again. The result points at
 * the records it was made from, so they must outlive it.
 */
#include "teacher/report/rescore.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "teacher/i18n.h"
#include "teacher/report/csv_read.h"
#include "testengine/results.h"

namespace tst {

// The pointer goes into `changes` and holds only until the next Set, which may move the elements.
const KeyChange* Rescore::Of(int question) const {
  for (const KeyChange& c : changes)
    if (c.question == question) return &c;
  return nullptr;
}

void Rescore::Set(KeyChange change) {
  for (KeyChange& c : changes)
    if (c.question == change.question) {
      c = std::move(change);
      return;
    }
  // The search needs `changes` sorted by question, and inserting at the place it finds keeps them
  // so: 7 set after 3 and 9 goes between them.
  const auto at =
      std::lower_bound(changes.begin(), changes.end(), change.question,
                       [](const KeyChange& c, int question) { return c.question < question; });
  changes.insert(at, std::move(change));
}

int AnswerOfLabel(std::string_view label) {
  static const char* const kThai[] = {"ก", "ข", "ค", "ง", "จ"};
  // The Latin letters and digits take one byte and a Thai letter three in UTF-8, so the length
  // alone tells which set to look in.
  if (label.size() == 1) {
    const char c = label[0];
    if (c >= '1' && c <= '5') return c - '0';
    if (c >= 'A' && c <= 'E') return c - 'A' + 1;
    if (c >= 'a' && c <= 'e') return c - 'a' + 1;
    return 0;
  }
  for (int k = 0; k < 5; ++k)
    if (label == kThai[k]) return k + 1;
  return 0;
}

// Bit c of the result stands for answer c: "ก,ข" gives bits 1 and 2, which is 6. Bit 0 is never
// set, so 0 is free to mean failure.
unsigned AnswersOfLabels(std::string_view text) {
  unsigned accepted = 0;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == ',' || c == ' ' || c == '\t' || c == '/') {
      ++i;
      continue;
    }
    size_t end = text.find_first_of(", \t/", i);
    if (end == std::string_view::npos) end = text.size();
    const int answer = AnswerOfLabel(text.substr(i, end - i));
    // One piece that is no label voids the whole text, so that a mistyped key is not taken in
    // part.
    if (answer == 0) return 0;
    accepted |= 1u << answer;
    i = end;
  }
  return accepted;
}

namespace {

// A question's number: 1 to 999 digits, nothing else.
bool ParseQuestion(std::string_view text, int& question) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // Four characters at most are let through, which keeps the number at 9999 or below.
  if (text.empty() || text.size() > 4) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), question);
  // from_chars stops at the first character it cannot use and takes a minus sign, so "7x" is
  // refused by the end pointer and "-3" by the lower bound.
  return ec == std::errc() && end == text.data() + text.size() && question >= 1;
}

bool IsDropWord(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text == "drop" || text == "DROP" || text == "Drop";
}

}  // namespace

// On failure only `error` is written and `change` stays as it was.
bool ParseKeyOption(std::string_view text, KeyChange& change, std::string& error) {
  const size_t equals = text.find('=');
  int question = 0;
  if (equals == std::string_view::npos || !ParseQuestion(text.substr(0, equals), question)) {
    error = teacher::Fmt(teacher::Tr("--key takes QUESTION=KEY, as 19=ก or 19=ก,ข; not %s"),
                         Printable(text).c_str());
    return false;
  }
  const unsigned accepted = AnswersOfLabels(text.substr(equals + 1));
  if (accepted == 0) {
    error = teacher::Fmt(teacher::Tr("--key %s: a key is an answer's label, ก to จ, A to E or "
                                     "1 to 5"),
                         Printable(text).c_str());
    return false;
  }
  // "19=ก,ข" becomes question 19 with the mask 6, and `from` repeats the option as typed.
  change = KeyChange{question, false, accepted, "--key " + std::string(text)};
  return true;
}

bool ParseDropOption(std::string_view text, KeyChange& change, std::string& error) {
  int question = 0;
  if (!ParseQuestion(text, question)) {
    error = teacher::Fmt(teacher::Tr("--drop takes a question's number, as 7; not %s"),
                         Printable(text).c_str());
    return false;
  }
  change = KeyChange{question, true, 0, "--drop " + std::string(text)};
  return true;
}

namespace {

// Keeps references to the source name, the changes and the notes, so all three must live as long
// as the sink.
class KeysSink : public CsvRecordSink {
 public:
  KeysSink(const std::string& source, Rescore& rescore, std::vector<ReadNote>& notes)
      : source_(source), rescore_(rescore), notes_(notes) {}

  bool Record(std::span<const std::string> f, int firstLine, int) override {
    const bool first = !seenRecord_;
    seenRecord_ = true;
    // A header is passed over only as the first record; further down the same line fails as a
    // question number and gets a note.
    if (first && !f.empty() && (f[0] == "question" || f[0] == "ข้อ")) return true;
    int question = 0;
    if (f.size() < 2 || !ParseQuestion(f[0], question)) {
      notes_.push_back({source_, firstLine,
                        teacher::Tr("a line of the keys file is question,keys (19,ก or "
                                    "19,\"ก,ข\") or question,drop (7,drop)")});
      return false;
    }
    KeyChange change;
    change.question = question;
    change.from = source_ + ":" + std::to_string(firstLine);
    // The word counts only in a line of exactly two fields; in "7,drop,ก" it is read as a label
    // and the line is refused.
    if (f.size() == 2 && IsDropWord(f[1])) {
      change.dropped = true;
    } else {
      // "19,ก,ข" read as two keys too, as a spreadsheet writes them apart.
      for (size_t k = 1; k < f.size(); ++k) {
        const unsigned answers = AnswersOfLabels(f[k]);
        // An empty field after the first key is allowed, as in "19,ก,,", but an empty first key
        // voids the line.
        if (answers == 0 && !(k > 1 && f[k].empty())) {
          change.accepted = 0;
          break;
        }
        change.accepted |= answers;
      }
      if (change.accepted == 0) {
        notes_.push_back(
            {source_, firstLine,
             teacher::Fmt(teacher::Tr("question %d: a key is an answer's label, ก to จ, A to E "
                                      "or 1 to 5, or the word drop"),
                          question)});
        // Leaves before Set and before seen_, so a refused line neither replaces an earlier change
        // nor counts as the first of two.
        return true;
      }
    }
    // Looked up in seen_ and not in rescore_, which may already hold changes from before this file
    // was read.
    if (std::find(seen_.begin(), seen_.end(), question) != seen_.end())
      notes_.push_back({source_, firstLine,
                        teacher::Fmt(teacher::Tr("question %d stands in the keys file twice; the "
                                                 "last is used"),
                                     question)});
    seen_.push_back(question);
    rescore_.Set(std::move(change));
    return true;
  }
  void Broken(int line) override {
    notes_.push_back({source_, line, teacher::Tr("the line is not sound CSV (a stray quote)")});
  }

 private:
  const std::string& source_;
  Rescore& rescore_;
  std::vector<ReadNote>& notes_;
  bool seenRecord_ = false;
  std::vector<int> seen_;  // the questions read so far
};

}  // namespace

void ReadKeysCsv(std::string_view bytes, const std::string& source, Rescore& rescore,
                 std::vector<ReadNote>& notes) {
  // The changes are added to those `rescore` already holds, and replace them where the question is
  // the same.
  KeysSink sink(source, rescore, notes);
  ReadCsvRecords(bytes, sink);
}

// Starts from the recorded score and moves it by the difference for each changed question. With 15
// of 20 recorded and question 7 answered right, dropping it gives 14 of 19; had it been answered
// wrong, 15 of 19.
Rescored RescoreOne(const ResultRecord& r, const Rescore& rescore) {
  Rescored s{r.right, r.questions, r.percent, r.band};
  bool changed = false;
  for (const KeyChange& c : rescore.changes) {
    const size_t at = static_cast<size_t>(c.question - 1);
    if (at >= r.answers.size() || r.answers[at] == '.') continue;  // not drawn
    const char answer = r.answers[at];
    const bool wasRight = at < r.keys.size() && r.keys[at] != '-' && answer == r.keys[at];
    // The range test comes before the shift, so a character other than 1 to 5 is never right and
    // never becomes a shift count.
    const bool isRight =
        !c.dropped && answer >= '1' && answer <= '5' && (c.accepted & (1u << (answer - '0'))) != 0;
    s.right += (isRight ? 1 : 0) - (wasRight ? 1 : 0);
    if (c.dropped) --s.questions;
    changed = true;
  }
  // A record that drew none of the changed questions keeps its recorded percent and band, which
  // are not worked out again.
  if (!changed) return s;
  // Recorded totals can be lower than the answers imply, so the differences must not take them
  // below zero.
  s.right = std::max(0, s.right);
  s.questions = std::max(0, s.questions);
  s.percent = PercentOf(static_cast<int16_t>(s.right), static_cast<int16_t>(s.questions));
  s.band = BandOf(static_cast<int16_t>(s.percent));
  return s;
}

std::shared_ptr<RescoredRecords> RescoreRecords(const std::vector<const ResultRecord*>& records,
                                                const Rescore& rescore) {
  auto out = std::make_shared<RescoredRecords>();
  out->records.reserve(records.size());
  out->original = records;
  for (const ResultRecord* r : records) {
    ResultRecord copy = *r;
    const Rescored s = RescoreOne(*r, rescore);
    copy.right = s.right;
    copy.questions = s.questions;
    copy.percent = s.percent;
    copy.band = s.band;
    // Compares the counts, so a candidate who gains one question and loses another is not counted
    // as changed.
    if (s.right != r->right || s.questions != r->questions) out->changedScores++;
    out->records.push_back(std::move(copy));
  }
  return out;
}

// Works from the address: a record two places after the first gives original[2]. It relies on
// `records` and `original` having the same order and length, and `copy` must point into `records`
// itself, since a further copy of an element gives nullptr.
const ResultRecord* RescoredRecords::OriginalOf(const ResultRecord* copy) const {
  // Told by its place: compared as addresses, not as pointers into one array.
  const uintptr_t at = reinterpret_cast<uintptr_t>(copy);
  const uintptr_t first = reinterpret_cast<uintptr_t>(records.data());
  if (records.empty() || at < first || at >= first + records.size() * sizeof(ResultRecord))
    return nullptr;
  return original[(at - first) / sizeof(ResultRecord)];
}

}  // namespace tst
