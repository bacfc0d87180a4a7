// The report's figures on small classes worked out by hand.
#include <gtest/gtest.h>

#include "report_fixture.h"
#include "teacher/report/report.h"

namespace {

using reportfixture::Read;
using reportfixture::Rec;
using tst::ItemFlag;

// Ten candidates, four questions, keys 1 2 3 4; A to J end in that order.
//
//        q1 q2 q3 q4  total
//   A     1  2  3  4    4
//   B     1  2  3  1    3
//   C     1  2  1  4    3
//   D     1  3  3  4    3
//   E     1  2  -  1    2
//   F     1  3  3  1    2
//   G     2  2  1  4    2
//   H     1  3  1  1    1
//   I     2  3  -  1    0
//   J     1  3  1  1    1
//
// Groups: 27 % of 10 = 2.7, 3 each. Ranking A B C D E F G H J I: the upper
// group is A B C (C before D at the tied score 3: C ended earlier), the
// lower group H J I.
//   q1: right 8 -> p 0.80; upper 3, lower 2 (H J) -> r 1/3 = 0.33
//   q2: right A B C E G = 5 -> p 0.50; upper 3, lower 0 -> r 1.00
//   q3: right A B D F = 4 -> p 0.40; upper A B = 2, lower 0 -> r 0.67;
//       chosen: 1 by C G H J = 4, 3 by 4, unanswered E I = 2
//   q4: right A C D G = 4 -> p 0.40; upper A C = 2, lower 0 -> r 0.67
// Scores 4 3 3 3 2 2 2 1 0 1: mean 2.1; squared deviations 3.61 + 3 x 0.81
// + 3 x 0.01 + 2 x 1.21 + 4.41 = 12.9, variance 1.29, SD 1.1358; median
// (2 + 2) / 2 = 2. Sum of pq = 0.16 + 0.25 + 0.24 + 0.24 = 0.89;
// KR-20 = 4/3 x (1 - 0.89 / 1.29) = 0.4134.
// Each record `times` times over, the copies of one after each other in the
// order of ending: the same figures over a class large enough for r.
std::vector<Rec> Times(const std::vector<Rec>& recs, int times) {
  std::vector<Rec> copies;
  for (const Rec& rec : recs)
    for (int k = 0; k < times; ++k) {
      copies.push_back(rec);
      copies.back().id = rec.id + std::to_string(k);
      copies.back().endedMinute = static_cast<int>(copies.size());
    }
  return copies;
}

std::vector<Rec> TenCandidates() {
  return {
      {"A", 1, "1234", "1234"},  {"B", 2, "1231", "1234"}, {"C", 3, "1214", "1234"},
      {"D", 4, "1334", "1234"},  {"E", 5, "12-1", "1234"}, {"F", 6, "1331", "1234"},
      {"G", 7, "2214", "1234"},  {"H", 8, "1311", "1234"}, {"I", 9, "23-1", "1234"},
      {"J", 10, "1311", "1234"},
  };
}

TEST(ReportAnalysis, ClassFiguresAndKr20OfAHandWorkedClass) {
  const Read read(reportfixture::File(TenCandidates()));
  ASSERT_TRUE(read.notes.empty());
  const tst::TestAnalysis t = tst::Analyse(read.All(), {});
  EXPECT_EQ(t.records, 10);
  EXPECT_EQ(t.questionsEach, 4);
  EXPECT_NEAR(t.mean, 2.1, 1e-9);
  EXPECT_NEAR(t.sd, 1.13578, 1e-5);
  EXPECT_DOUBLE_EQ(t.median, 2);
  EXPECT_DOUBLE_EQ(t.lowest, 0);
  EXPECT_DOUBLE_EQ(t.highest, 4);
  // 100 % band 1; 75 % band 3; 50, 25 and 0 % band 5.
  EXPECT_EQ(t.bands[1], 1);
  EXPECT_EQ(t.bands[2], 0);
  EXPECT_EQ(t.bands[3], 3);
  EXPECT_EQ(t.bands[4], 0);
  EXPECT_EQ(t.bands[5], 6);
  ASSERT_EQ(t.kr20Gap, tst::Kr20Gap::kNone);
  EXPECT_NEAR(t.kr20, 4.0 / 3 * (1 - 0.89 / 1.29), 1e-9);
  EXPECT_EQ(tst::Fixed2(t.kr20), "0.41");
}

TEST(ReportAnalysis, DifficultyDiscriminationAndChoicesOfEachQuestion) {
  const Read read(reportfixture::File(TenCandidates()));
  const tst::TestAnalysis t = tst::Analyse(read.All(), {});
  ASSERT_EQ(t.items.size(), 4u);
  struct Want {
    double p, r;
    int choices[6];
    int unanswered;
  };
  const Want want[] = {
      {0.80, 1.0 / 3, {0, 8, 2, 0, 0, 0}, 0},
      {0.50, 1.00, {0, 0, 5, 5, 0, 0}, 0},
      {0.40, 2.0 / 3, {0, 4, 0, 4, 0, 0}, 2},
      {0.40, 2.0 / 3, {0, 6, 0, 0, 4, 0}, 0},
  };
  for (int i = 0; i < 4; ++i) {
    const tst::ItemAnalysis& item = t.items[i];
    SCOPED_TRACE("question " + std::to_string(i + 1));
    EXPECT_EQ(item.question, i + 1);
    EXPECT_EQ(item.key, '1' + i);
    EXPECT_EQ(item.group, 3);
    EXPECT_NEAR(item.p, want[i].p, 1e-9);
    EXPECT_NEAR(item.r, want[i].r, 1e-9);
    for (int c = 1; c <= 5; ++c) EXPECT_EQ(item.choices[c], want[i].choices[c]) << "choice " << c;
    EXPECT_EQ(item.unanswered, want[i].unanswered);
  }
  EXPECT_EQ(tst::Fixed2(t.items[0].r), "0.33");
  EXPECT_EQ(tst::Fixed2(t.items[2].r), "0.67");
  // p 0.80 is within the bounds: no note for question 1.
  EXPECT_TRUE(t.items[0].notes.empty()) << tst::NotesThai(t.items[0]);
}

// At the tied score 3, C (ended 09:03) goes into the upper group before D
// (09:04). Let D end first and D takes the place: the upper group A B D
// gives q2 upper 2 -> r 0.67, q3 upper 3 -> r 1.00, q4 upper 2 -> r 0.67.
TEST(ReportAnalysis, CandidatesTiedAtTheCutGoByTheEarlierEnd) {
  const Read asIs(reportfixture::File(TenCandidates()));
  const tst::TestAnalysis a = tst::Analyse(asIs.All(), {});
  std::string upper;
  for (int g = 0; g < 3; ++g) upper += a.ranking[g]->studentId;
  EXPECT_EQ(upper, "ABC");

  std::vector<Rec> swapped = TenCandidates();
  swapped[3].endedMinute = 0;  // D ends before everyone
  const Read read(reportfixture::File(swapped));
  const tst::TestAnalysis t = tst::Analyse(read.All(), {});
  upper.clear();
  for (int g = 0; g < 3; ++g) upper += t.ranking[g]->studentId;
  EXPECT_EQ(upper, "ADB");
  EXPECT_NEAR(t.items[0].r, 1.0 / 3, 1e-9);
  EXPECT_NEAR(t.items[1].r, 2.0 / 3, 1e-9);
  EXPECT_NEAR(t.items[2].r, 1.00, 1e-9);
  EXPECT_NEAR(t.items[3].r, 2.0 / 3, 1e-9);

  // The same records in another order in the file give the same groups.
  std::vector<Rec> reversed(swapped.rbegin(), swapped.rend());
  const Read again(reportfixture::File(reversed));
  const tst::TestAnalysis u = tst::Analyse(again.All(), {});
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(u.items[i].r, t.items[i].r);
}

TEST(ReportAnalysis, GroupSizeIsTwentySevenPercentRoundedHalfUp) {
  const std::pair<int, int> cases[] = {{1, 1},  {2, 1},   {3, 1},    {5, 1},   {6, 2},
                                       {10, 3}, {50, 14}, {100, 27}, {150, 41}};
  for (auto [n, g] : cases) EXPECT_EQ(tst::GroupSize(n), g) << n;
}

// Keys 1 2 1; the able P and Q choose 3 on question 2, whose key says 2.
// n = 4, groups of 1: upper P, lower S. Question 2: p 2/4 = 0.50, upper
// right 0, lower right 1 -> r -1.00, and the upper group's 3 outnumbers the
// key.
TEST(ReportAnalysis, AMiskeyedQuestionIsNamedFirst) {
  const Read read(reportfixture::File(Times({{"P", 1, "131", "121"},
                                             {"Q", 2, "131", "121"},
                                             {"R", 3, "222", "121"},
                                             {"S", 4, "323", "121"}},
                                            3)));
  const tst::TestAnalysis t = tst::Analyse(read.All(), {});
  const tst::ItemAnalysis& q2 = t.items[1];
  EXPECT_DOUBLE_EQ(q2.p, 0.5);
  EXPECT_DOUBLE_EQ(q2.r, -1.0);
  ASSERT_GE(q2.notes.size(), 2u);
  EXPECT_EQ(q2.notes[0].flag, ItemFlag::kCheckKey);
  EXPECT_EQ(q2.notes[0].choice, 3);
  EXPECT_EQ(q2.notes[1].flag, ItemFlag::kNegativeR);
  EXPECT_EQ(tst::NotesThai(q2).substr(0, tst::NoteThai(q2.notes[0]).size()),
            "กลุ่มสูงเลือกคำตอบที่ 3 มากกว่าเฉลย ควรตรวจเฉลย");
  for (const tst::ItemAnalysis& other : {t.items[0], t.items[2]})
    for (const tst::ItemNote& n : other.notes) EXPECT_NE(n.flag, ItemFlag::kCheckKey);
}

// The notes of the bounds, each on a class made for it; the answers offered
// come from the test file when it is at hand.
TEST(ReportAnalysis, NotesOfTheBounds) {
  // Everyone right on q1 (p 1.00, r 0); q2 right by one of five (p 0.20,
  // no note) and q3 by none of the five keyed right (p 0).
  const Read read(reportfixture::File(Times({{"1", 1, "111", "123"},
                                             {"2", 2, "121", "123"},
                                             {"3", 3, "111", "123"},
                                             {"4", 4, "111", "123"},
                                             {"5", 5, "11-", "123"}},
                                            2)));
  const tst::TestAnalysis t = tst::Analyse(read.All(), {4, 4, 4});
  auto flags = [](const tst::ItemAnalysis& item) {
    std::vector<ItemFlag> f;
    for (const tst::ItemNote& n : item.notes) f.push_back(n.flag);
    return f;
  };
  EXPECT_EQ(flags(t.items[0]),
            (std::vector<ItemFlag>{ItemFlag::kTooEasy, ItemFlag::kWeakR, ItemFlag::kUnchosen,
                                   ItemFlag::kUnchosen, ItemFlag::kUnchosen}));
  EXPECT_EQ(tst::NotesThai(t.items[0]), "ง่ายเกินไป; อำนาจจำแนกต่ำ; ตัวลวงที่ 2, 3 และ 4 ไม่มีผู้ใดเลือก");
  EXPECT_DOUBLE_EQ(t.items[1].p, 0.2);
  for (const tst::ItemNote& n : t.items[1].notes) EXPECT_NE(n.flag, ItemFlag::kTooHard);
  EXPECT_DOUBLE_EQ(t.items[2].p, 0.0);
  EXPECT_EQ(t.items[2].notes.front().flag, ItemFlag::kCheckKey);  // the upper group chose 1
  bool hard = false;
  for (const tst::ItemNote& n : t.items[2].notes) hard |= n.flag == ItemFlag::kTooHard;
  EXPECT_TRUE(hard);
  // Without the test file a question offers what was chosen or keyed: q1's
  // answers 2 to 4 are then unknown, and no note names them.
  const tst::TestAnalysis bare = tst::Analyse(read.All(), {});
  EXPECT_EQ(tst::NotesThai(bare.items[0]), "ง่ายเกินไป; อำนาจจำแนกต่ำ");
}

// A bank of four of which each session drew two ('.' for the others): each
// question counts the records that drew it, and KR-20 is left out.
TEST(ReportAnalysis, QuestionsNotDrawnCountOnlyTheRecordsThatDrewThem) {
  const Read read(reportfixture::File({{"1", 1, "12..", "1234"},
                                       {"2", 2, "1.3.", "1234"},
                                       {"3", 3, ".2.4", "1234"},
                                       {"4", 4, "2..4", "1234"},
                                       {"5", 5, "..14", "1234"}}));
  ASSERT_TRUE(read.notes.empty()) << read.NoteTexts()[0];
  const tst::TestAnalysis t = tst::Analyse(read.All(), {});
  EXPECT_EQ(t.questionsEach, 2);
  EXPECT_EQ(t.items[0].drawn, 3);
  EXPECT_NEAR(t.items[0].p, 2.0 / 3, 1e-9);
  EXPECT_EQ(t.items[3].drawn, 3);
  EXPECT_DOUBLE_EQ(t.items[3].p, 1.0);
  EXPECT_EQ(t.items[1].choices[2], 2);
  EXPECT_EQ(t.items[1].group, 1);  // 27 % of 2, rounded half up, at least 1
  EXPECT_EQ(t.kr20Gap, tst::Kr20Gap::kPartlyDrawn);
  EXPECT_EQ(t.items[0].notes.back().flag, ItemFlag::kPartlyDrawn);
  EXPECT_EQ(tst::NoteThai(t.items[0].notes.back()), "นับเฉพาะผู้ที่ได้ข้อนี้ 3 คน");
}

TEST(ReportAnalysis, Kr20IsLeftOutWithItsReason) {
  struct Case {
    std::vector<Rec> recs;
    tst::Kr20Gap gap;
  };
  const Case cases[] = {
      {{{"1", 1, "12", "12"}}, tst::Kr20Gap::kFewRecords},
      {{{"1", 1, "12", "1-"}, {"2", 2, "22", "1-"}}, tst::Kr20Gap::kFewKeyed},
      {{{"1", 1, "12", "12"}, {"2", 2, "12", "12"}}, tst::Kr20Gap::kSameScores},
  };
  for (const Case& c : cases) {
    const Read read(reportfixture::File(c.recs));
    const tst::TestAnalysis t = tst::Analyse(read.All(), {});
    EXPECT_EQ(t.kr20Gap, c.gap);
    EXPECT_FALSE(tst::Kr20GapThai(t.kr20Gap).empty());
  }
  // A question without a key is not counted: keys 1 2 -, the third never
  // right. Scores 2 1 0: mean 1, variance 2/3; p1 = 2/3, p2 = 1/3, sum of
  // pq = 2/9 + 2/9 = 4/9; KR-20 = 2/1 x (1 - (4/9) / (2/3)) = 2/3.
  const Read read(reportfixture::File(
      {{"1", 1, "121", "12-"}, {"2", 2, "111", "12-"}, {"3", 3, "211", "12-"}}));
  const tst::TestAnalysis t = tst::Analyse(read.All(), {});
  EXPECT_EQ(t.keyedQuestions, 2);
  EXPECT_NEAR(t.kr20, 2.0 / 3, 1e-9);
  EXPECT_FALSE(t.items[2].hasFigures);
  EXPECT_EQ(t.items[2].notes.front().flag, ItemFlag::kNoKey);
}

TEST(ReportFormat, FiguresTimesAndTheClassListOrder) {
  const std::pair<double, const char*> figures[] = {
      {0.125, "0.13"}, {-0.125, "-0.13"}, {-0.001, "0.00"}, {2.0 / 3, "0.67"}, {1, "1.00"}};
  for (auto [v, text] : figures) EXPECT_EQ(tst::Fixed2(v), text) << v;
  EXPECT_EQ(tst::Short2(6.5), "6.5");
  EXPECT_EQ(tst::Short2(2), "2");
  EXPECT_EQ(tst::Duration(65), "1:05");
  EXPECT_EQ(tst::Duration(3725), "1:02:05");

  // By student number, numbers of digits by value (010 and 10 alike, then
  // as written); then those without a number by the time they began.
  std::vector<Rec> recs = {{"", 9, "1", "1"}, {"10", 1, "1", "1"}, {"9", 2, "1", "1"},
                           {"", 3, "1", "1"}, {"A7", 4, "1", "1"}, {"010", 5, "1", "1"}};
  std::string text = reportfixture::File(recs);
  // The two without a number began at 09:00 alike: make the second (line 5)
  // the earlier one.
  const size_t at = text.find("2026-01-05T09:00:00+07:00,2026-01-05T09:03");
  text.replace(at, 25, "2026-01-05T08:59:00+07:00");
  const Read read(text);
  const tst::TestAnalysis t = tst::Analyse(read.All(), {});
  std::vector<std::string> order;
  for (const tst::ClassRow& row : tst::ClassList(t, tst::Roster{}))
    order.push_back(std::string(row.record->studentId) + "@" + std::to_string(row.record->line));
  EXPECT_EQ(order, (std::vector<std::string>{"9@4", "010@7", "10@3", "A7@6", "@5", "@2"}));
}

}  // namespace

namespace {

// A district's records are counted and sorted on several cores: the same
// class a thousand and two hundred times over gives the same shares.
TEST(ReportAnalysis, ALargeClassGivesTheFiguresOfItsSmallPattern) {
  std::vector<Rec> many;
  for (int copy = 0; copy < 1200; ++copy)
    for (Rec r : TenCandidates()) {
      r.endedMinute = copy % 60;
      many.push_back(r);
    }
  const Read read(reportfixture::File(many));
  ASSERT_EQ(read.records.size(), 12000u);
  const tst::TestAnalysis big = tst::Analyse(read.All(), {});
  const Read small(reportfixture::File(TenCandidates()));
  const tst::TestAnalysis t = tst::Analyse(small.All(), {});
  EXPECT_NEAR(big.mean, t.mean, 1e-9);
  EXPECT_NEAR(big.sd, t.sd, 1e-9);
  EXPECT_NEAR(big.kr20, t.kr20, 1e-9);
  EXPECT_EQ(big.classOrder.size(), 12000u);
  EXPECT_EQ(big.computers, 1);
  for (size_t i = 0; i < t.items.size(); ++i) {
    EXPECT_NEAR(big.items[i].p, t.items[i].p, 1e-9);
    for (int c = 1; c <= 5; ++c) EXPECT_EQ(big.items[i].choices[c], 1200 * t.items[i].choices[c]);
    EXPECT_EQ(big.items[i].group, 3240);
    int upper = 0;
    for (int c = 1; c <= 5; ++c) upper += big.items[i].upperChoices[c];
    EXPECT_LE(upper, 3240);
  }
  // The ranking runs from the highest score down, ties by the earlier end.
  for (size_t k = 1; k < big.ranking.size(); ++k) {
    const tst::ResultRecord& a = *big.ranking[k - 1];
    const tst::ResultRecord& b = *big.ranking[k];
    ASSERT_TRUE(a.right > b.right || (a.right == b.right && a.ended <= b.ended)) << k;
  }
  // The upper group of q1 is the 1200 of score 4 and 2040 of score 3.
  EXPECT_EQ(big.items[0].upperRight, 3240);
}

}  // namespace
