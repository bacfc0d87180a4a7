#include "teacher/report/analysis.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string_view>
#include <thread>
#include <unordered_set>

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
  if (item.key == '-') {
    item.notes.push_back({ItemFlag::kNoKey});
  } else {
    const int key = item.key - '0';
    for (int c = 1; c <= 5; ++c)
      if (c != key && item.upperChoices[c] > item.upperChoices[key])
        item.notes.push_back({ItemFlag::kCheckKey, c});
    if (item.p < kHardBelow) item.notes.push_back({ItemFlag::kTooHard});
    if (item.p > kEasyAbove) item.notes.push_back({ItemFlag::kTooEasy});
    if (item.r < 0)
      item.notes.push_back({ItemFlag::kNegativeR});
    else if (item.r < kWeakBelow)
      item.notes.push_back({ItemFlag::kWeakR});
    for (int c = 1; c <= item.answersOffered && c <= 5; ++c)
      if (c != key && item.choices[c] == 0) item.notes.push_back({ItemFlag::kUnchosen, c});
  }
  if (item.drawn < records) item.notes.push_back({ItemFlag::kPartlyDrawn, 0, item.drawn});
}

}  // namespace

int GroupSize(int n) {
  return std::max(1, (27 * n + 50) / 100);
}

double ScoreOf(const ResultRecord& record, const TestAnalysis& test) {
  if (test.questionsEach > 0) return record.right;
  return 100.0 * record.right / record.questions;
}

TestAnalysis Analyse(const std::vector<const ResultRecord*>& records,
                     const std::vector<int>& answersOffered) {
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
  for (const ResultRecord* r : records) {
    if (r->keys.size() > longest->keys.size()) longest = r;
    if (r->questions != t.questionsEach) t.questionsEach = 0;
  }
  const size_t places = longest->keys.size();
  for (const ResultRecord* r : records)
    if (r->answers.size() != places || r->answers.find('.') != std::string::npos)
      everyQuestion = false;

  // The class list's order and the sessions' span, beside the figures: a
  // district's records are sorted twice, once on each core.
  auto classSide = [&t, &records] {
    t.classOrder = ClassOrder(records);
    std::unordered_set<std::string_view> computers;
    t.firstStarted = t.lastEnded = records.front();
    std::string_view lastComputer;
    for (const ResultRecord* r : records) {
      if (r->started < t.firstStarted->started) t.firstStarted = r;
      if (r->ended > t.lastEnded->ended) t.lastEnded = r;
      if (r->computer != lastComputer) computers.insert(r->computer);
      lastComputer = r->computer;
    }
    t.computers = static_cast<int>(computers.size());
  };
  std::thread beside;
  if (records.size() >= 10000)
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
  t.median = Median(scores);
  t.lowest = *std::min_element(scores.begin(), scores.end());
  t.highest = *std::max_element(scores.begin(), scores.end());

  // Every answer counted in the order the records were read (their
  // memory lies in that order), beside the ranking. counts[i * 8 + c]: '-'
  // at 0, answers 1 to 5 at their number, '.' (or no place: a shorter
  // record) at 6.
  std::vector<int> counts(places * 8, 0);
  auto countAll = [&counts, &records, places] {
    for (const ResultRecord* r : records) {
      const std::string& a = r->answers;
      const size_t held = std::min(a.size(), places);
      for (size_t i = 0; i < held; ++i) {
        const char c = a[i];
        counts[i * 8 + (c == '-' ? 0 : c == '.' ? 6 : c - '0')]++;
      }
      for (size_t i = held; i < places; ++i) counts[i * 8 + 6]++;
    }
  };
  std::thread countSide;
  if (records.size() >= 10000)
    countSide = std::thread(countAll);
  else
    countAll();

  // The ranking sorted on keys held in line, the record itself looked at
  // only on a tie of score and end.
  struct Rank {
    uint64_t key;  // with one number of questions for all: fewer right, then a later end
    int right, questions;
    int64_t ended;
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
    ranks.push_back({key, r->right, r->questions, r->ended, r});
  }
  std::sort(ranks.begin(), ranks.end(), [](const Rank& a, const Rank& b) {
    if (a.key != b.key) return a.key < b.key;
    const int64_t sa = static_cast<int64_t>(a.right) * b.questions;
    const int64_t sb = static_cast<int64_t>(b.right) * a.questions;
    if (sa != sb) return sa > sb;
    if (a.ended != b.ended) return a.ended < b.ended;
    return RanksBefore(a.record, b.record);
  });
  t.ranking.clear();
  t.ranking.reserve(ranks.size());
  for (const Rank& r : ranks) t.ranking.push_back(r.record);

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
      const std::string& a = t.ranking[fromTop ? step : n - 1 - step]->answers;
      const size_t held = std::min(a.size(), places);
      for (size_t i = 0; i < held; ++i) {
        const char c = a[i];
        if (c == '.' || taken[i] == groups[i]) continue;
        into[i * 8 + (c == '-' ? 0 : c - '0')]++;
        if (++taken[i] == groups[i]) --open;
      }
    }
  };
  std::thread upperSide;
  if (n >= 10000)
    upperSide = std::thread(walk, true, std::ref(upper));
  else
    walk(true, upper);
  walk(false, lower);
  if (upperSide.joinable()) upperSide.join();

  // Each question over the records that drew it, its groups the first and
  // the last `group` of them in the ranking.
  t.items.resize(places);
  for (size_t i = 0; i < places; ++i) {
    ItemAnalysis& item = t.items[i];
    item.question = static_cast<int>(i) + 1;
    item.key = longest->keys[i];
    const int* c = counts.data() + i * 8;
    item.drawn = static_cast<int>(n) - c[6];
    item.unanswered = c[0];
    int highest = item.key == '-' ? 0 : item.key - '0';
    for (int a = 1; a <= 5; ++a) {
      item.choices[a] = c[a];
      if (c[a] > 0) highest = std::max(highest, a);
    }
    if (item.key != '-') item.right = c[item.key - '0'];
    item.answersOffered = i < answersOffered.size() ? answersOffered[i] : highest;
    item.group = groups[i];
    for (int a = 1; a <= 5; ++a) item.upperChoices[a] = upper[i * 8 + a];
    if (item.key != '-') {
      item.upperRight = upper[i * 8 + (item.key - '0')];
      item.lowerRight = lower[i * 8 + (item.key - '0')];
    }
    if (item.key != '-' && item.drawn > 0) {
      item.hasFigures = true;
      item.p = static_cast<double>(item.right) / item.drawn;
      item.r = static_cast<double>(item.upperRight - item.lowerRight) / item.group;
    }
    AddNotes(item, t.records);
  }

  // KR-20 over the questions with a key: one without can never be right
  // and adds nothing to the scores.
  double pq = 0;
  for (const ItemAnalysis& item : t.items) {
    if (item.key == '-') continue;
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

std::string NoteThai(const ItemNote& note) {
  const std::string choice = std::to_string(note.choice);
  switch (note.flag) {
    case ItemFlag::kCheckKey:
      return "กลุ่มสูงเลือกตัวเลือกที่ " + choice + " มากกว่าเฉลย ควรตรวจเฉลย";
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
      return "ตัวลวงที่ " + choice + " ไม่มีผู้ใดเลือก";
    case ItemFlag::kPartlyDrawn:
      return "นับเฉพาะผู้ที่ได้ข้อนี้ " + std::to_string(note.count) + " คน";
  }
  return "";
}

std::string NotesThai(const ItemAnalysis& item) {
  // The notes of one kind on several answers are said once:
  // "ตัวลวงที่ 1, 2 และ 3 ไม่มีผู้ใดเลือก".
  std::string text;
  for (size_t i = 0; i < item.notes.size();) {
    size_t j = i + 1;
    while (j < item.notes.size() && item.notes[j].flag == item.notes[i].flag) ++j;
    std::string note = NoteThai(item.notes[i]);
    if (j - i > 1) {
      std::string choices;
      for (size_t k = i; k < j; ++k)
        choices += (k == i       ? ""
                    : k + 1 == j ? " และ "
                                 : ", ") +
                   std::to_string(item.notes[k].choice);
      const std::string one = std::to_string(item.notes[i].choice);
      note.replace(note.find("ที่ " + one) + std::string("ที่ ").size(), one.size(), choices);
    }
    if (!text.empty()) text += "; ";
    text += note;
    i = j;
  }
  return text;
}

}  // namespace tst
