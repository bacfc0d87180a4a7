// Scoring again after the test (another key, several keys, a question left
// out), by the command line's changes and by KEYS.CSV, and the report by the
// curriculum's indicators with the B index beside r.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../../../fuzz/tst_keys_target.h"
#include "report_fixture.h"
#include "teacher/report/indicators.h"
#include "teacher/report/report.h"
#include "teacher/report/rescore.h"
#include "teacher/report/rescore_form.h"
#include "teacher/report/versions.h"

namespace {

using reportfixture::File;
using reportfixture::Rec;

// Ten candidates of four questions keyed "1111" where question 2's right
// answer is 2 (ข): the upper group chose 2.
std::vector<Rec> Miskeyed() {
  const char* answers[] = {"1211", "1211", "1211", "1221", "1121",
                           "2221", "2121", "2222", "2122", "2322"};
  std::vector<Rec> recs;
  for (int i = 0; i < 10; ++i)
    recs.push_back({std::to_string(10001 + i), i + 1, answers[i], "1111"});
  return recs;
}

struct Reported {
  std::vector<tst::ResultRecord> records;
  std::vector<tst::ReadNote> notes;
  tst::TestAnalysis analysis;
  Reported(const std::vector<Rec>& recs, const tst::Rescore& rescore) {
    std::vector<std::vector<tst::ResultRecord>> batches;
    tst::ReadResultsBatches(File(recs), "R.csv", batches, notes);
    keep = std::move(batches);
    const tst::TestFileGroups tests = tst::GroupByTestFile(keep);
    const tst::ReportedVersion version = tst::ChosenOf(tests, "T.TST");
    std::vector<tst::Repeat> repeats;
    analysis = tst::AnalyseCounted(tests, version, {4, 4, 4, 4}, repeats, &rescore);
  }
  std::vector<std::vector<tst::ResultRecord>> keep;
  // The scores in the class list's order: "new (seen)" or "new".
  std::vector<std::string> Scores() const {
    std::vector<std::string> out;
    for (const tst::ResultRecord* r : analysis.classOrder) {
      const std::string seen = tst::SeenScoreText(analysis, *r);
      out.push_back(std::to_string(r->right) + (seen.empty() ? "" : " (" + seen + ")"));
    }
    return out;
  }
};

bool Has(const tst::ItemAnalysis& item, tst::ItemFlag flag) {
  for (const tst::ItemNote& n : item.notes)
    if (n.flag == flag) return true;
  return false;
}

tst::Rescore KeysFile(const std::string& text, std::vector<tst::ReadNote>* notes = nullptr) {
  tst::Rescore rescore;
  std::vector<tst::ReadNote> own;
  tst::ReadKeysCsv(text, "KEYS.CSV", rescore, notes ? *notes : own);
  return rescore;
}

TEST(ReportRescore, AMiskeyedQuestionMendedByKeyOrByKeysFile) {
  // As recorded: question 2 by key 1, p 3/10, and the upper group (10001
  // to 10003, 3 right each) chose 2 more than the key.
  const Reported before(Miskeyed(), tst::Rescore{});
  ASSERT_EQ(before.analysis.items.size(), 4u);
  EXPECT_DOUBLE_EQ(before.analysis.items[1].p, 0.3);
  EXPECT_TRUE(Has(before.analysis.items[1], tst::ItemFlag::kCheckKey));
  EXPECT_TRUE(before.analysis.changes.empty());

  tst::KeyChange byOption;
  std::string error;
  ASSERT_TRUE(tst::ParseKeyOption("2=ข", byOption, error)) << error;
  tst::Rescore fromOption;
  fromOption.Set(byOption);
  for (const tst::Rescore& rescore : {fromOption, KeysFile("question,keys\n2,ข\n")}) {
    const Reported after(Miskeyed(), rescore);
    const tst::ItemAnalysis& q2 = after.analysis.items[1];
    // By hand: new scores 4 4 4 3 2 2 1 1 0 0; the groups of 3 are 10001-3
    // and 10008-10; right on 2: 10001-4, 10006, 10008 (6 of 10); upper 3,
    // lower 1 (10008).
    EXPECT_EQ(q2.key, '2');
    EXPECT_DOUBLE_EQ(q2.p, 0.6);
    EXPECT_EQ(q2.upperRight, 3);
    EXPECT_EQ(q2.lowerRight, 1);
    EXPECT_NEAR(q2.r, 2.0 / 3, 1e-12);
    EXPECT_FALSE(Has(q2, tst::ItemFlag::kCheckKey));
    EXPECT_TRUE(Has(q2, tst::ItemFlag::kNewKey));
    EXPECT_EQ(after.Scores(),
              (std::vector<std::string>{"4 (3/4)", "4 (3/4)", "4 (3/4)", "3 (2/4)", "2 (3/4)",
                                        "2 (1/4)", "1 (2/4)", "1 (0/4)", "0 (1/4)", "0"}));
    EXPECT_EQ(after.analysis.rescored->changedScores, 9);
    EXPECT_DOUBLE_EQ(after.analysis.mean, 2.1);
    // The records keep what the candidates saw.
    EXPECT_EQ(after.keep[0][0].right, 3);
    const std::vector<std::string> lines = tst::ChangeLines(after.analysis, tst::ReportFacts{});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("9 คน"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("ข้อ 2"), std::string::npos) << lines[1];
  }
}

TEST(ReportRescore, SeveralKeysAndADroppedQuestion) {
  // Question 4 has no key: nobody could answer it. Left out, every record
  // counts three questions; question 2 takes 1 or 2.
  std::vector<Rec> recs;
  const char* answers[] = {"1231", "1131", "2211", "3332"};
  for (int i = 0; i < 4; ++i)
    recs.push_back({std::to_string(20001 + i), i + 1, answers[i], "111-"});
  tst::Rescore rescore = KeysFile("4,drop\n2,\"1,2\"\n");
  ASSERT_EQ(rescore.changes.size(), 2u);
  const Reported after(recs, rescore);
  EXPECT_EQ(after.analysis.questionsEach, 3);
  EXPECT_EQ(after.Scores(), (std::vector<std::string>{"2 (1/4)", "2 (2/4)", "2 (1/4)", "0 (0/4)"}));
  const tst::ItemAnalysis& q4 = after.analysis.items[3];
  EXPECT_TRUE(q4.dropped);
  EXPECT_TRUE(Has(q4, tst::ItemFlag::kDropped));
  EXPECT_FALSE(Has(q4, tst::ItemFlag::kNoKey));
  EXPECT_EQ(q4.choices[1], 3);  // its row keeps what was answered
  EXPECT_EQ(after.analysis.keyedQuestions, 3);
  const tst::ItemAnalysis& q2 = after.analysis.items[1];
  EXPECT_EQ(q2.keys, (1u << 1) | (1u << 2));
  EXPECT_EQ(q2.right, 3);
  EXPECT_EQ(tst::KeyLabel(tst::ReportFacts{}, q2), "1,2");
  // The percent and band as the results screen works them out: 2 of 3.
  EXPECT_EQ(after.analysis.classOrder[0]->percent, 67);
  EXPECT_EQ(after.analysis.classOrder[0]->band, 4);
}

TEST(ReportRescore, WhatTheOptionsAndTheKeysFileTake) {
  struct Case {
    const char* text;
    bool ok;
    int question;
    unsigned accepted;
  } cases[] = {
      {"19=ก", true, 19, 1u << 1}, {"19=ก,ข", true, 19, 6},   {"3=B", true, 3, 1u << 2},
      {"3=e", true, 3, 1u << 5},   {"3=4", true, 3, 1u << 4}, {"3=ค ง", true, 3, 24},
      {"19=", false, 0, 0},        {"=ก", false, 0, 0},       {"x=ก", false, 0, 0},
      {"0=ก", false, 0, 0},        {"19=ฉ", false, 0, 0},     {"19=6", false, 0, 0},
      {"19=ก,ฉ", false, 0, 0},     {"19", false, 0, 0},
  };
  for (const Case& c : cases) {
    tst::KeyChange change;
    std::string error;
    EXPECT_EQ(tst::ParseKeyOption(c.text, change, error), c.ok) << c.text;
    if (!c.ok) {
      EXPECT_FALSE(error.empty()) << c.text;
      continue;
    }
    EXPECT_EQ(change.question, c.question) << c.text;
    EXPECT_EQ(change.accepted, c.accepted) << c.text;
  }
  tst::KeyChange drop;
  std::string error;
  EXPECT_TRUE(tst::ParseDropOption("7", drop, error));
  EXPECT_TRUE(drop.dropped);
  EXPECT_FALSE(tst::ParseDropOption("7=ก", drop, error));

  // The keys file: a line it cannot use is named and changes nothing; a
  // later line for a question takes the earlier's place.
  std::vector<tst::ReadNote> notes;
  const tst::Rescore rescore =
      KeysFile("question,keys\n5,ฉ\nx,ก\n6\n7,drop\n8,ก\n8,ค\n9,ก,ข\n", &notes);
  ASSERT_EQ(rescore.changes.size(), 3u);
  EXPECT_TRUE(rescore.Of(7)->dropped);
  EXPECT_EQ(rescore.Of(8)->accepted, 1u << 3);
  EXPECT_EQ(rescore.Of(8)->from, "KEYS.CSV:7");
  EXPECT_EQ(rescore.Of(9)->accepted, 6u);
  EXPECT_EQ(rescore.Of(5), nullptr);
  std::vector<int> lines;
  for (const tst::ReadNote& n : notes) lines.push_back(n.line);
  EXPECT_EQ(lines, (std::vector<int>{2, 3, 4, 7}));
}

// Forty students in four tens: all right; 1, 3, 4 right; 2 right; none.
// Indicator X is questions 1 and 2, Y questions 2, 3 and 4.
std::vector<Rec> FortyStudents() {
  const char* answers[] = {"1111", "1211", "2122", "2222"};
  std::vector<Rec> recs;
  for (int i = 0; i < 40; ++i)
    recs.push_back({std::to_string(30001 + i), i % 50 + 1, answers[i / 10], "1111"});
  return recs;
}

TEST(ReportIndicators, AClassOfFortyOnTwoIndicators) {
  const Reported reported(FortyStudents(), tst::Rescore{});
  const std::vector<std::vector<std::string>> codes = {
      {"ว2.1-ม.2/3"}, {"ว2.1-ม.2/3", "ว2.1-ม.2/4"}, {"ว2.1-ม.2/4"}, {"ว2.1-ม.2/4"}};
  struct Case {
    int pass;
    int reachedX, reachedY;
  } cases[] = {
      // X: 100, 50, 50, 0 percent; Y: 100, 66.7, 33.3, 0.
      {60, 10, 20}, {50, 30, 20}, {100, 10, 10}, {34, 30, 20}, {33, 30, 30},
  };
  for (const Case& c : cases) {
    const tst::IndicatorReport report = tst::AnalyseIndicators(reported.analysis, codes, c.pass);
    ASSERT_EQ(report.indicators.size(), 2u);
    const tst::IndicatorFigures& x = report.indicators[0];
    const tst::IndicatorFigures& y = report.indicators[1];
    EXPECT_EQ(x.code, "ว2.1-ม.2/3");
    EXPECT_EQ(x.questions, (std::vector<int>{1, 2}));
    EXPECT_EQ(y.questions, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(x.students, 40);
    EXPECT_NEAR(x.meanPercent, 50, 1e-9);
    EXPECT_NEAR(y.meanPercent, 50, 1e-9);
    EXPECT_EQ(x.reached, c.reachedX) << c.pass;
    EXPECT_EQ(y.reached, c.reachedY) << c.pass;
  }
  // The grade book's CSV at 60 %: one row per student, one column each.
  const tst::IndicatorReport report = tst::AnalyseIndicators(reported.analysis, codes, 60);
  tst::Roster roster;
  const std::string csv = tst::IndicatorsCsv(reported.analysis, report, roster);
  std::vector<std::string> rows;
  for (size_t at = 0; at < csv.size();) {
    const size_t end = csv.find("\r\n", at);
    rows.push_back(csv.substr(at, end - at));
    at = end + 2;
  }
  ASSERT_EQ(rows.size(), 41u);
  EXPECT_EQ(rows[0], "\xEF\xBB\xBFstudent_id,name,class,\"ว2.1-ม.2/3\",\"ว2.1-ม.2/4\"");
  EXPECT_EQ(rows[1], "\"30001\",\"\",\"\",ผ่าน,ผ่าน");
  EXPECT_EQ(rows[11], "\"30011\",\"\",\"\",ไม่ผ่าน,ผ่าน");
  EXPECT_EQ(rows[21], "\"30021\",\"\",\"\",ไม่ผ่าน,ไม่ผ่าน");
  EXPECT_EQ(rows[40], "\"30040\",\"\",\"\",ไม่ผ่าน,ไม่ผ่าน");

  // A question left out after the test counts for no indicator.
  tst::Rescore drop;
  drop.Set({2, true, 0, "--drop 2"});
  const Reported dropped(FortyStudents(), drop);
  const tst::IndicatorReport without = tst::AnalyseIndicators(dropped.analysis, codes, 60);
  EXPECT_EQ(without.indicators[0].questions, (std::vector<int>{1}));
  EXPECT_EQ(without.indicators[0].reached, 20);
}

TEST(ReportIndicators, TheBIndexByTheCriterionOnTheWholeTest) {
  // At 60 % the first twenty pass the test (4 and 3 of 4), the rest fail
  // (1 and 0). Question 1: right by all who pass, by none who fail: B 1.
  // Question 2: right by 10 of the 20 who pass, and 10 of the 20 who fail:
  // B 0.
  Reported reported(FortyStudents(), tst::Rescore{});
  tst::AddBIndex(reported.analysis, 60);
  const std::vector<tst::ItemAnalysis>& items = reported.analysis.items;
  EXPECT_TRUE(items[0].hasB);
  EXPECT_DOUBLE_EQ(items[0].b, 1.0);
  EXPECT_DOUBLE_EQ(items[1].b, 0.0);
  EXPECT_DOUBLE_EQ(items[2].b, 1.0);
  // At 100 % only the first ten pass: question 2 is right by all ten and
  // by 10 of the other 30.
  tst::AddBIndex(reported.analysis, 100);
  EXPECT_NEAR(items[1].b, 1 - 10.0 / 30, 1e-12);
  // At 1 % only the ten with no right answer fail.
  tst::AddBIndex(reported.analysis, 1);
  EXPECT_TRUE(items[0].hasB);
}

TEST(ReportRescore, AFormLeavesNothingToScoreNever) {
  // The page's form: a ticked answer other than the key, boxes as recorded
  // (no change), a question left out; and every question left out, which
  // is passed over.
  struct Case {
    std::vector<std::pair<std::string, std::string>> fields;
    std::vector<std::string> changes;  // "Q=accepted" or "Q drop"
  } cases[] = {
      {{{"k1", "2"}}, {}},  // not sent by the form: nothing
      {{{"rescore", "1"}, {"k1", "1"}, {"k2", "2"}, {"k3", "1"}, {"k3", "3"}}, {"3=10"}},
      {{{"rescore", "1"}, {"d2", "1"}, {"k1", "5"}}, {"1=32", "2 drop"}},
      {{{"rescore", "1"}, {"d1", "1"}, {"d2", "1"}, {"d3", "1"}}, {}},
      {{{"rescore", "1"}, {"k0", "1"}, {"k4", "1"}, {"kx", "1"}, {"k1", "9"}}, {}},
  };
  for (const Case& c : cases) {
    const tst::Rescore rescore = tst::RescoreFromForm(c.fields, "123", "form");
    std::vector<std::string> got;
    for (const tst::KeyChange& k : rescore.changes)
      got.push_back(std::to_string(k.question) +
                    (k.dropped ? " drop" : "=" + std::to_string(k.accepted)));
    EXPECT_EQ(got, c.changes);
  }
  // A record whose every question was left out counts 0, and the page is
  // made.
  std::vector<Rec> recs = {{"1", 1, "12", "12"}, {"2", 2, "11", "12"}};
  tst::Rescore all;
  all.Set({1, true, 0, "x"});
  all.Set({2, true, 0, "x"});
  const Reported none(recs, all);
  EXPECT_EQ(none.analysis.classOrder[0]->questions, 0);
  EXPECT_DOUBLE_EQ(none.analysis.mean, 0);
  tst::Roster roster;
  EXPECT_FALSE(tst::HtmlReport(none.analysis, roster, tst::ReportFacts{}, {}).empty());
}

// The fuzz target's kept inputs, run through it in every build.
TEST(ReportRescore, TheKeptFuzzInputsRunCleanly) {
  namespace fs = std::filesystem;
  int files = 0;
  for (const char* dir : {"fuzz/corpus/tst_keys", "fuzz/regressions/tst_keys"}) {
    const fs::path folder = fs::path(KHOSOB_SOURCE_DIR) / dir;
    if (!fs::is_directory(folder)) continue;
    for (const auto& entry : fs::directory_iterator(folder)) {
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
      fuzzsupport::FuzzTstKeys(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
      ++files;
    }
  }
  EXPECT_GE(files, 4);
}

}  // namespace
