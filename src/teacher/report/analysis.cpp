#include "teacher/report/analysis.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string_view>
#include <thread>
#include <unordered_set>

#include "teacher/report/parallel.h"

namespace tst {

namespace {

// a.right / a.questions > b.right / b.questions, without rounding.
bool HigherScore(const ResultRecord& a, const ResultRecord& b) {
  return static_cast<int64_t>(a.right) * b.questions > static_cast<int64_t>(b.right) * a.questions;
}

bool RanksBefore(const ResultRecord* a, const ResultRecord* b) {
  if (HigherScore(*a, *b)) return true;
  if (HigherScore(*b, *a)) return false;
  if (a->ended != b->ended) return a->ended < b->ended;
  if (a->source != b->source) return a->source < b->source;
  return a->line < b->line;
}

double Median(std::vector<double> v) {
  const size_t n = v.size();
  std::nth_element(v.begin(), v.begin() + n / 2, v.end());
  const double upper = v[n / 2];
  if (n % 2) return upper;
  return (*std::max_element(v.begin(), v.begin() + n / 2) + upper) / 2;
}

void AddNotes(ItemAnalysis& item, int records) {
  if (item.drawn == 0) {
    item.notes.push_back({ItemFlag::kNobodyDrew});
    return;
  }
  if (item.dropped) item.notes.push_back({ItemFlag::kDropped});
  const unsigned seenKeys = item.seenKey == '-' ? 0 : 1u << (item.seenKey - '0');
  if (!item.dropped && item.keys != seenKeys)
    item.notes.push_back({ItemFlag::kNewKey, item.seenKey == '-' ? 0 : item.seenKey - '0'});
  if (item.keys == 0) {
    if (!item.dropped) item.notes.push_back({ItemFlag::kNoKey});
  } else {
    // What the upper group chose says something only where r does.
    if (item.hasR)
      for (int c = 1; c <= 5; ++c)
        if ((item.keys & (1u << c)) == 0 && item.upperChoices[c] > item.upperRight)
          item.notes.push_back({ItemFlag::kCheckKey, c});
    const long long p = Hundredths(item.p), r = Hundredths(item.r);
    if (p < Hundredths(kHardBelow)) item.notes.push_back({ItemFlag::kTooHard});
    if (p > Hundredths(kEasyAbove)) item.notes.push_back({ItemFlag::kTooEasy});
    if (!item.hasR)
      item.notes.push_back({ItemFlag::kNoR, 0, static_cast<int>(item.rGap)});
    else if (r < 0)
      item.notes.push_back({ItemFlag::kNegativeR});
    else if (r < Hundredths(kWeakBelow))
      item.notes.push_back({ItemFlag::kWeakR});
    for (int c = 1; c <= item.answersOffered && c <= 5; ++c)
      if ((item.keys & (1u << c)) == 0 && item.choices[c] == 0)
        item.notes.push_back({ItemFlag::kUnchosen, c});
  }
  if (item.drawn < records) item.notes.push_back({ItemFlag::kPartlyDrawn, 0, item.drawn});
}

}  // namespace

long long Hundredths(double value) {
  const long long h = static_cast<long long>(std::floor(std::fabs(value) * 100 + 0.5 + 1e-9));
  return value < 0 ? -h : h;
}

const ResultRecord* SeenScore(const TestAnalysis& test, const ResultRecord* record) {
  if (!test.rescored) return nullptr;
  const ResultRecord* seen = test.rescored->OriginalOf(record);
  if (seen == nullptr) return nullptr;
  return seen->right != record->right || seen->questions != record->questions ? seen : nullptr;
}

int GroupSize(int n) {
  return std::max(1, (27 * n + 50) / 100);
}

double ScoreOf(const ResultRecord& record, const TestAnalysis& test) {
  if (test.questionsEach > 0) return record.right;
  // A record whose every question was left out after the test counts 0.
  return record.questions > 0 ? 100.0 * record.right / record.questions : 0;
}

TestAnalysis Analyse(const std::vector<const ResultRecord*>& records,
                     const std::vector<int>& answersOffered,
                     std::vector<const ResultRecord*>* classOrder, const Rescore* rescore) {
  TestAnalysis t;
  t.records = static_cast<int>(records.size());
  if (records.empty()) return t;
  t.testFile = records.front()->testFile;
  t.sha256 = records.front()->testSha256;

  // The keys come from the record that holds the most questions: a record
  // of the same content read without a draw may hold fewer.
  const ResultRecord* longest = records.front();
  bool everyQuestion = true;
  t.questionsEach = records.front()->questions;
  bool sameLength = true;
  for (const ResultRecord* r : records) {
    if (r->keys.size() > longest->keys.size()) longest = r;
    if (r->questions != t.questionsEach) t.questionsEach = 0;
    if (r->answers.size() != longest->answers.size()) sameLength = false;
  }
  const size_t places = longest->keys.size();
  // Every record holds every question: all of one length, no '.' in any
  // (a record that drew all its questions counts them all).
  if (!sameLength) everyQuestion = false;
  for (const ResultRecord* r : records) {
    if (!everyQuestion) break;
    if (r->questions != static_cast<int>(places)) everyQuestion = false;
  }

  // The class list's order and the sessions' span, beside the figures: a
  // district's records are sorted twice, once on each core.
  auto classSide = [&t, &records, classOrder] {
    t.classOrder = classOrder != nullptr ? std::move(*classOrder) : ClassOrder(records);
    // The span and the computers in slices, joined in the records' order
    // (the first of equal starts, the first of equal ends).
    struct Span {
      const ResultRecord* first = nullptr;
      const ResultRecord* last = nullptr;
      std::unordered_set<std::string_view> computers;
    };
    const size_t slices = records.size() >= 50000 ? ReportThreads() : 1;
    std::vector<Span> spans(slices);
    ParallelFor(
        slices,
        [&](size_t from, size_t to) {
          for (size_t k = from; k < to; ++k) {
            Span& span = spans[k];
            const size_t begin = records.size() * k / slices;
            const size_t end = records.size() * (k + 1) / slices;
            std::string_view lastComputer;
            for (size_t i = begin; i < end; ++i) {
              const ResultRecord* r = records[i];
              if (span.first == nullptr || r->started < span.first->started) span.first = r;
              if (span.last == nullptr || r->ended > span.last->ended) span.last = r;
              if (r->computer != lastComputer) span.computers.insert(r->computer);
              lastComputer = r->computer;
            }
          }
        },
        2);
    std::unordered_set<std::string_view> computers;
    t.firstStarted = t.lastEnded = records.front();
    for (const Span& span : spans) {
      if (span.first == nullptr) continue;
      if (span.first->started < t.firstStarted->started) t.firstStarted = span.first;
      if (span.last->ended > t.lastEnded->ended) t.lastEnded = span.last;
      computers.insert(span.computers.begin(), span.computers.end());
    }
    t.computers = static_cast<int>(computers.size());
  };
  std::thread beside;
  const bool threads = ReportThreads() > 1;
  if (threads && records.size() >= 10000)
    beside = std::thread(classSide);
  else
    classSide();

  // Class figures.
  std::vector<double> scores;
  scores.reserve(records.size());
  double sum = 0;
  for (const ResultRecord* r : records) {
    const double s = ScoreOf(*r, t);
    scores.push_back(s);
    sum += s;
    t.bands[r->band]++;
  }
  const double count = static_cast<double>(records.size());
  t.mean = sum / count;
  double squares = 0;
  for (double s : scores) squares += (s - t.mean) * (s - t.mean);
  const double variance = squares / count;
  t.sd = std::sqrt(variance);
  t.lowest = *std::min_element(scores.begin(), scores.end());
  t.highest = *std::max_element(scores.begin(), scores.end());
  // The scores let go of here: a district's are megabytes, and the
  // ranking below needs its own.
  t.median = Median(std::move(scores));

  // Every answer counted in the order the records were read (their
  // memory lies in that order), beside the ranking. counts[i * 8 + c]: '-'
  // at 0, answers 1 to 5 at their number, '.' (or no place: a shorter
  // record) at 6.
  // A district's records are counted in slices on several cores.
  std::vector<int> counts(places * 8, 0);
  const size_t countSlices = records.size() >= 10000 ? std::max(1u, ReportThreads() / 2) : 1;
  std::vector<std::vector<int>> sliceCounts(countSlices);
  auto countSlice = [&sliceCounts, &records, places, countSlices](size_t k) {
    std::vector<int>& into = sliceCounts[k];
    into.assign(places * 8, 0);
    const size_t from = records.size() * k / countSlices;
    const size_t to = records.size() * (k + 1) / countSlices;
    for (size_t j = from; j < to; ++j) {
      const std::string_view a = records[j]->answers;
      const size_t held = std::min(a.size(), places);
      for (size_t i = 0; i < held; ++i) {
        const char c = a[i];
        into[i * 8 + (c == '-' ? 0 : c == '.' ? 6 : c - '0')]++;
      }
      for (size_t i = held; i < places; ++i) into[i * 8 + 6]++;
    }
  };
  auto countAll = [&] {
    std::vector<std::thread> running;
    for (size_t k = 1; k < countSlices; ++k) running.emplace_back(countSlice, k);
    countSlice(0);
    for (std::thread& th : running) th.join();
    for (const std::vector<int>& part : sliceCounts)
      for (size_t j = 0; j < counts.size(); ++j) counts[j] += part[j];
  };
  std::thread countSide;
  if (threads && records.size() >= 10000)
    countSide = std::thread(countAll);
  else
    countAll();

  // The ranking sorted on keys held in line, the record itself looked at
  // only on a tie of score and end.
  struct Rank {
    uint64_t key;  // with one number of questions for all: fewer right, then a later end
    const ResultRecord* record;
  };
  int64_t firstEnd = records.front()->ended;
  for (const ResultRecord* r : records) firstEnd = std::min(firstEnd, r->ended);
  std::vector<Rank> ranks;
  ranks.reserve(records.size());
  for (const ResultRecord* r : records) {
    // Ends lie within 10,000 years, less than 2^39 seconds apart.
    const uint64_t key = t.questionsEach > 0
                             ? static_cast<uint64_t>(t.questionsEach - r->right) << 44 |
                                   static_cast<uint64_t>(r->ended - firstEnd)
                             : 0;
    ranks.push_back({key, r});
  }
  ParallelSort(ranks, [](const Rank& a, const Rank& b) {
    if (a.key != b.key) return a.key < b.key;
    const ResultRecord& ra = *a.record;
    const ResultRecord& rb = *b.record;
    const int64_t sa = static_cast<int64_t>(ra.right) * rb.questions;
    const int64_t sb = static_cast<int64_t>(rb.right) * ra.questions;
    if (sa != sb) return sa > sb;
    if (ra.ended != rb.ended) return ra.ended < rb.ended;
    return RanksBefore(a.record, b.record);
  });
  t.ranking.clear();
  t.ranking.reserve(ranks.size());
  for (const Rank& r : ranks) t.ranking.push_back(r.record);
  std::vector<Rank>().swap(ranks);

  const size_t n = t.ranking.size();
  if (countSide.joinable()) countSide.join();
  std::vector<int> groups(places, 0);
  for (size_t i = 0; i < places; ++i) {
    const int drawn = static_cast<int>(n) - counts[i * 8 + 6];
    groups[i] = drawn > 0 ? GroupSize(drawn) : 0;
  }
  // The upper group of each question: the first `group` records of the
  // ranking that drew it; the lower group the last. One walk from each end
  // of the ranking serves every question.
  std::vector<int> upper(places * 8, 0), lower(places * 8, 0);
  auto walk = [&](bool fromTop, std::vector<int>& into) {
    std::vector<int> taken(places, 0);
    size_t open = 0;
    for (size_t i = 0; i < places; ++i) open += groups[i] > 0;
    for (size_t step = 0; step < n && open > 0; ++step) {
      const std::string_view a = t.ranking[fromTop ? step : n - 1 - step]->answers;
      const size_t held = std::min(a.size(), places);
      for (size_t i = 0; i < held; ++i) {
        const char c = a[i];
        if (c == '.' || taken[i] == groups[i]) continue;
        into[i * 8 + (c == '-' ? 0 : c - '0')]++;
        if (++taken[i] == groups[i]) --open;
      }
    }
  };
  // When every record holds every question, both groups are the same
  // records for all questions: the first and the last `group` of the
  // ranking, counted in slices on several cores.
  const int group = places > 0 ? groups[0] : 0;
  if (threads && everyQuestion && n >= 10000 && group > 0) {
    const size_t slices = std::max(1u, ReportThreads() / 2);
    std::vector<std::vector<int>> parts(2 * slices, std::vector<int>(places * 8, 0));
    std::vector<std::thread> running;
    for (size_t k = 0; k < 2 * slices; ++k)
      running.emplace_back([&, k] {
        const bool top = k < slices;
        const size_t slice = top ? k : k - slices;
        const size_t from = static_cast<size_t>(group) * slice / slices;
        const size_t to = static_cast<size_t>(group) * (slice + 1) / slices;
        std::vector<int>& into = parts[k];
        for (size_t step = from; step < to; ++step) {
          const char* a = t.ranking[top ? step : n - 1 - step]->answers.data();
          for (size_t i = 0; i < places; ++i) into[i * 8 + (a[i] == '-' ? 0 : a[i] - '0')]++;
        }
      });
    for (std::thread& th : running) th.join();
    for (size_t k = 0; k < 2 * slices; ++k) {
      std::vector<int>& into = k < slices ? upper : lower;
      for (size_t j = 0; j < into.size(); ++j) into[j] += parts[k][j];
    }
  } else {
    std::thread upperSide;
    if (threads && n >= 10000)
      upperSide = std::thread(walk, true, std::ref(upper));
    else
      walk(true, upper);
    walk(false, lower);
    if (upperSide.joinable()) upperSide.join();
  }

  // Whether those who drew question i differ in score: the first of them in
  // the ranking scores higher than the last.
  auto spread = [&t, n](size_t i) {
    auto drew = [i](const ResultRecord* r) {
      return i < r->answers.size() && r->answers[i] != '.';
    };
    size_t top = 0, bottom = n;
    while (top < n && !drew(t.ranking[top])) ++top;
    while (bottom > top && !drew(t.ranking[bottom - 1])) --bottom;
    return bottom > top + 1 && HigherScore(*t.ranking[top], *t.ranking[bottom - 1]);
  };

  // Each question over the records that drew it, its groups the first and
  // the last `group` of them in the ranking.
  t.items.resize(places);
  for (size_t i = 0; i < places; ++i) {
    ItemAnalysis& item = t.items[i];
    item.question = static_cast<int>(i) + 1;
    item.key = item.seenKey = longest->keys[i];
    item.keys = item.key == '-' ? 0 : 1u << (item.key - '0');
    if (const KeyChange* change = rescore ? rescore->Of(item.question) : nullptr) {
      if (change->dropped) {
        item.dropped = true;
      } else {
        item.keys = change->accepted & 0x3E;
        for (int a = 5; a >= 1; --a)
          if (item.keys & (1u << a)) item.key = static_cast<char>('0' + a);
      }
    }
    const int* c = counts.data() + i * 8;
    item.drawn = static_cast<int>(n) - c[6];
    item.unanswered = c[0];
    int highest = 0;
    for (int a = 1; a <= 5; ++a)
      if (item.keys & (1u << a)) highest = a;
    for (int a = 1; a <= 5; ++a) {
      item.choices[a] = c[a];
      if (c[a] > 0) highest = std::max(highest, a);
    }
    item.answersOffered = i < answersOffered.size() ? answersOffered[i] : highest;
    item.group = groups[i];
    for (int a = 1; a <= 5; ++a) {
      item.upperChoices[a] = upper[i * 8 + a];
      if ((item.keys & (1u << a)) == 0) continue;
      item.right += c[a];
      item.upperRight += upper[i * 8 + a];
      item.lowerRight += lower[i * 8 + a];
    }
    if (item.keys != 0 && item.drawn > 0) {
      item.hasFigures = true;
      item.p = static_cast<double>(item.right) / item.drawn;
      item.r = static_cast<double>(item.upperRight - item.lowerRight) / item.group;
      if (item.drawn < kFewestForR)
        item.rGap = RGap::kFewDrew;
      else if (!spread(i))
        item.rGap = RGap::kSameScores;
      item.hasR = item.rGap == RGap::kNone;
    }
    AddNotes(item, t.records);
  }
  // One reason for every item without r is said once, above the table.
  RGap common = RGap::kNone;
  bool one = true;
  for (const ItemAnalysis& item : t.items) {
    if (!item.hasFigures) continue;
    if (item.hasR || (common != RGap::kNone && item.rGap != common)) one = false;
    common = item.rGap;
  }
  if (one && common != RGap::kNone) {
    t.rGap = common;
    for (ItemAnalysis& item : t.items)
      std::erase_if(item.notes, [](const ItemNote& note) { return note.flag == ItemFlag::kNoR; });
  }

  // KR-20 over the questions with a key: one without can never be right
  // and adds nothing to the scores.
  double pq = 0;
  for (const ItemAnalysis& item : t.items) {
    if (item.keys == 0 || item.dropped) continue;
    t.keyedQuestions++;
    pq += item.p * (1 - item.p);
  }
  if (!everyQuestion)
    t.kr20Gap = Kr20Gap::kPartlyDrawn;
  else if (t.records < 2)
    t.kr20Gap = Kr20Gap::kFewRecords;
  else if (t.keyedQuestions < 2)
    t.kr20Gap = Kr20Gap::kFewKeyed;
  else if (variance <= 0)
    t.kr20Gap = Kr20Gap::kSameScores;
  else
    t.kr20 = t.keyedQuestions / (t.keyedQuestions - 1.0) * (1 - pq / variance);
  if (beside.joinable()) beside.join();
  return t;
}

namespace {

// The words before an answer: "คำตอบที่ 3" of a numbered answer,
// "คำตอบ ค" of a lettered one.
std::string Before(const std::string& label) {
  return !label.empty() && label[0] >= '0' && label[0] <= '9' ? "ที่ " : " ";
}

std::string NoteWith(const ItemNote& note, const std::string& choice) {
  switch (note.flag) {
    case ItemFlag::kCheckKey:
      return "กลุ่มสูงเลือกคำตอบ" + Before(choice) + choice + " มากกว่าเฉลย ควรตรวจเฉลย";
    case ItemFlag::kNoKey:
      return "ไม่มีเฉลย จึงไม่มีผู้ใดตอบถูก";
    case ItemFlag::kNobodyDrew:
      return "ไม่มีผู้ใดได้ทำข้อนี้";
    case ItemFlag::kTooHard:
      return "ยากเกินไป";
    case ItemFlag::kTooEasy:
      return "ง่ายเกินไป";
    case ItemFlag::kNegativeR:
      return "อำนาจจำแนกติดลบ (กลุ่มต่ำตอบถูกมากกว่ากลุ่มสูง)";
    case ItemFlag::kWeakR:
      return "อำนาจจำแนกต่ำ";
    case ItemFlag::kUnchosen:
      return "ตัวลวง" + Before(choice) + choice + " ไม่มีผู้ใดเลือก";
    case ItemFlag::kPartlyDrawn:
      return "นับเฉพาะผู้ที่ได้ทำข้อนี้ " + std::to_string(note.count) + " คน";
    case ItemFlag::kDropped:
      return "ตัดออกหลังสอบ ไม่นับคะแนน";
    case ItemFlag::kNewKey:
      return note.choice == 0 ? "ให้เฉลยหลังสอบ (เดิมไม่มีเฉลย)"
                              : "เปลี่ยนเฉลยหลังสอบ (เดิม " + choice + ")";
    case ItemFlag::kNoR:
      return static_cast<RGap>(note.count) == RGap::kSameScores
                 ? "ไม่คำนวณ r เพราะผู้ที่ได้ทำข้อนี้ได้คะแนนรวมเท่ากันทุกคน"
                 : "ไม่คำนวณ r เพราะผู้ที่ได้ทำข้อนี้ไม่ถึง " + std::to_string(kFewestForR) + " คน";
  }
  return "";
}

}  // namespace

std::string NoteThai(const ItemNote& note) {
  return NoteWith(note, std::to_string(note.choice));
}

std::string NotesThai(const ItemAnalysis& item) {
  const std::string digits[6] = {"0", "1", "2", "3", "4", "5"};
  return NotesThai(item, digits);
}

std::string NotesThai(const ItemAnalysis& item, const std::string (&labels)[6]) {
  auto label = [&labels](int c) { return c >= 0 && c <= 5 ? labels[c] : std::to_string(c); };
  // The notes of one kind on several answers are said once:
  // "ตัวลวงที่ 1, 2 และ 3 ไม่มีผู้ใดเลือก".
  std::string text;
  for (size_t i = 0; i < item.notes.size();) {
    size_t j = i + 1;
    while (j < item.notes.size() && item.notes[j].flag == item.notes[i].flag) ++j;
    std::string choices;
    for (size_t k = i; k < j; ++k)
      choices += (k == i ? "" : k + 1 == j ? " และ " : ", ") + label(item.notes[k].choice);
    if (!text.empty()) text += "; ";
    text += NoteWith(item.notes[i], choices);
    i = j;
  }
  return text;
}

}  // namespace tst
