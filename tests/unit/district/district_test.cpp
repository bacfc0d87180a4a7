// The district's command line and URL, the rows of a results file as the
// database keeps them and back, and the Rasch difficulties on cases with a
// closed form.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "../../../fuzz/district_target.h"
#include "district_options.h"
#include "district_rows.h"
#include "district_url.h"
#include "teacher/report/rasch.h"

namespace {

TEST(DatabaseUrl, TakesAUrlWithoutAPasswordOnly) {
  struct Case {
    const char* url;
    bool taken;
    const char* problem;  // a part of the message when refused
  } cases[] = {
      {"postgresql://district@db.example/khosob", true, ""},
      {"postgres://district@db.example:5433/khosob?sslmode=verify-full", true, ""},
      {"postgresql://district@/khosob?host=/run/postgresql", true, ""},
      {"postgresql:///khosob", true, ""},
      // A user name with a colon in it, escaped, is no password.
      {"postgresql://dis%3Atrict@db/khosob", true, ""},
      {"postgresql://district:secret@db/khosob", false, "pgpass"},
      {"postgresql://:secret@db/khosob", false, "pgpass"},
      {"postgresql://district@db/khosob?sslmode=require&password=secret", false, "pgpass"},
      {"postgresql://district@db/khosob?PassWord=secret", false, "pgpass"},
      {"host=db dbname=khosob password=secret", false, "postgresql://"},
      {"mysql://district@db/khosob", false, "postgresql://"},
      {"postgresql://district@db/khosob\nhost=evil", false, "control"},
      {"", false, "postgresql://"},
  };
  for (const Case& c : cases) {
    district::DatabaseUrl url;
    std::string problem;
    EXPECT_EQ(district::ReadDatabaseUrl(c.url, url, problem), c.taken) << c.url;
    if (c.taken) {
      EXPECT_EQ(url.text, c.url);
      EXPECT_EQ(url.shown.find('?'), std::string::npos) << url.shown;
    } else {
      EXPECT_NE(problem.find(c.problem), std::string::npos) << c.url << ": " << problem;
    }
  }
}

TEST(CommandOptions, ValuesSwitchesAndTheRest) {
  struct Case {
    std::vector<std::string> args;
    bool read;
    std::string to, school;
    size_t rest;
  } cases[] = {
      {{"--to", "postgresql://a@b/c", "R1", "R2"}, true, "postgresql://a@b/c", "", 2},
      {{"--to=postgresql://a@b/c", "--school", "บ้านนา", "R"},
       true,
       "postgresql://a@b/c",
       "บ้านนา",
       1},
      {{"--", "--to", "x"}, true, "", "", 2},
      {{"--to"}, false, "", "", 0},
      {{"--to="}, false, "", "", 0},
      {{"--by-school"}, true, "", "", 0},
      {{"--unknown"}, false, "", "", 0},
      {{"-"}, true, "", "", 1},
  };
  for (const Case& c : cases) {
    district::CommandOptions o;
    std::string problem;
    EXPECT_EQ(
        district::ReadCommandOptions(c.args, {"--to", "--school"}, {"--by-school"}, o, problem),
        c.read)
        << c.args[0];
    if (!c.read) continue;
    EXPECT_EQ(o.values["--to"], c.to);
    EXPECT_EQ(o.values["--school"], c.school);
    EXPECT_EQ(o.rest.size(), c.rest);
  }
}

constexpr const char* kHeader =
    "format,started,ended,computer,user,student_id,test_file,test_sha256,questions,right,percent,"
    "band,seconds,answers,keys";
const std::string kSha(64, 'a');

std::string Line(const std::string& user, const std::string& id, const std::string& answers) {
  int right = 0;
  for (size_t i = 0; i < answers.size(); ++i) right += answers[i] == "1234"[i];
  const int percent = (200 * right + 4) / 8;
  const int band = percent >= 90   ? 1
                   : percent >= 80 ? 2
                   : percent >= 70 ? 3
                   : percent >= 60 ? 4
                                   : 5;
  return "1,2026-01-05T09:00:00+07:00,2026-01-05T09:10:00+07:00,LAB-01," + user + "," + id +
         ",T.TST," + kSha + ",4," + std::to_string(right) + "," + std::to_string(percent) + "," +
         std::to_string(band) + ",600," + answers + ",1234";
}

// The records of `text` read as the report reads them, and read again from
// the rows the database keeps of them.
void RoundTrip(const std::string& text, size_t wanted) {
  SCOPED_TRACE(text.substr(0, 300));
  std::vector<tst::ResultRecord> direct;
  std::vector<tst::ReadNote> notes;
  tst::ReadResults(text, "R.csv", direct, notes);
  std::vector<district::RecordRow> rows = district::RowsOfResults(text, "R.csv", "บ้านนา", notes);
  ASSERT_EQ(rows.size(), direct.size());
  ASSERT_EQ(rows.size(), wanted);
  district::StoredReader reader({rows.empty() ? std::string(kHeader) : rows[0].header});
  for (const district::RecordRow& row : rows) {
    district::StoredRecord stored{row.school, row.source, row.lineNo, 0, row.line};
    reader.Add(stored);
  }
  reader.Finish();
  ASSERT_EQ(reader.batchSchools.size(), reader.batches.size());
  for (const std::string& school : reader.batchSchools) EXPECT_EQ(school, "บ้านนา");
  std::vector<const tst::ResultRecord*> back;
  for (const auto& batch : reader.batches)
    for (const tst::ResultRecord& r : batch) back.push_back(&r);
  ASSERT_EQ(back.size(), direct.size());
  for (size_t i = 0; i < direct.size(); ++i) {
    const tst::ResultRecord& a = direct[i];
    const tst::ResultRecord& b = *back[i];
    EXPECT_EQ(a.source, b.source);
    EXPECT_EQ(a.line, b.line);
    EXPECT_EQ(a.user, b.user);
    EXPECT_EQ(a.studentId, b.studentId);
    EXPECT_EQ(a.answers, b.answers);
    EXPECT_EQ(a.started, b.started);
    EXPECT_EQ(a.startedOffset, b.startedOffset);
    EXPECT_EQ(a.right, b.right);
  }
}

TEST(RecordRows, GiveBackTheRecordsTheReportReads) {
  const std::string h = kHeader;
  RoundTrip(h + "\r\n" + Line("a", "1", "1234") + "\r\n" + Line("b", "2", "1-34") + "\r\n", 2);
  // Quotes, a comma, blanks at an end and a line end inside a field.
  RoundTrip("\xEF\xBB\xBF" + h + "\n" + Line("\"Som, chai\"", "3", "4321") + "\n" +
                Line("\" lead\"", "4", "1111") + "\n" + Line("\"two\nlines\"", "5", "2222") + "\n",
            3);
  // A damaged line between records, and a last line without its end.
  RoundTrip(h + "\n" + Line("a", "6", "1234") + "\n1,2026-01-05T09:04:00+07:00,cut\n" +
                Line("b", "7", "1234"),
            2);
  // A file whose header was lost.
  RoundTrip(Line("a", "8", "1234") + "\n" + Line("b", "9", "1234") + "\n", 2);
  // The header and the first record on one line.
  RoundTrip(h + Line("a", "10", "1234") + "\n" + Line("b", "11", "1234") + "\n", 2);
}

TEST(RecordRows, KeyTheRecordNotItsQuoting) {
  std::vector<tst::ReadNote> notes;
  const auto plain = district::RowsOfResults(
      std::string(kHeader) + "\n" + Line("a", "1", "1234") + "\n", "A.csv", "x", notes);
  const auto quoted = district::RowsOfResults(
      std::string(kHeader) + "\r\n" + Line("\"a\"", "1", "1234") + "\r\n", "B.csv", "y", notes);
  const auto other = district::RowsOfResults(
      std::string(kHeader) + "\n" + Line("a", "2", "1234") + "\n", "A.csv", "x", notes);
  ASSERT_EQ(plain.size(), 1u);
  ASSERT_EQ(quoted.size(), 1u);
  ASSERT_EQ(other.size(), 1u);
  EXPECT_EQ(plain[0].key, quoted[0].key);
  EXPECT_NE(plain[0].key, other[0].key);
  // Each column of the format by its header's name.
  bool found = false;
  for (const auto& [column, value] : plain[0].fields)
    if (column == "student_id") found = value == "1";
  EXPECT_TRUE(found);
}

std::vector<std::vector<unsigned char>> Patterns(
    std::initializer_list<std::pair<std::vector<unsigned char>, int>> counts) {
  std::vector<std::vector<unsigned char>> rows;
  for (const auto& [pattern, n] : counts)
    for (int i = 0; i < n; ++i) rows.push_back(pattern);
  return rows;
}

TEST(Rasch, TwoItemsHaveTheirClosedForm) {
  // Only a candidate with one of two right tells the items apart: the
  // difference of the difficulties is the log of the odds between them.
  const auto rows = Patterns({{{1, 0}, 30}, {{0, 1}, 10}, {{1, 1}, 50}, {{0, 0}, 7}});
  const tst::RaschItems fit = tst::EstimateRasch(rows, 2);
  ASSERT_TRUE(fit.has[0] && fit.has[1]);
  EXPECT_TRUE(fit.converged);
  EXPECT_EQ(fit.candidates, 40);
  EXPECT_NEAR(fit.difficulty[0], std::log(10.0 / 30.0) / 2, 1e-9);
  EXPECT_NEAR(fit.difficulty[1], -fit.difficulty[0], 1e-12);
  EXPECT_NEAR(fit.se[0], std::sqrt(1.0 / 30 + 1.0 / 10) / 2, 1e-9);
}

TEST(Rasch, ItemsWithoutADifficulty) {
  // Everyone got item 3 right: it has none, and the others are fitted
  // without it.
  const auto rows = Patterns({{{1, 0, 1}, 30}, {{0, 1, 1}, 10}, {{1, 1, 1}, 50}});
  const tst::RaschItems fit = tst::EstimateRasch(rows, 3);
  EXPECT_TRUE(fit.has[0] && fit.has[1]);
  EXPECT_FALSE(fit.has[2]);
  EXPECT_NEAR(fit.difficulty[0], std::log(10.0 / 30.0) / 2, 1e-9);
  // Nobody between all and none: nothing to fit.
  const tst::RaschItems none = tst::EstimateRasch(Patterns({{{1, 1}, 5}, {{0, 0}, 5}}), 2);
  EXPECT_FALSE(none.has[0] || none.has[1]);
  EXPECT_FALSE(tst::EstimateRasch(std::vector<std::vector<unsigned char>>{}, 0).converged);
}

// The fuzz target's seeds and what it once found, replayed in every build.
TEST(DistrictFuzz, ReplaysItsCorpus) {
  int replayed = 0;
  for (const char* folder : {"/fuzz/corpus/district", "/fuzz/regressions/district"}) {
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(KHOSOB_SOURCE_DIR) + folder, error)) {
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), {});
      fuzzsupport::FuzzDistrict(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
      ++replayed;
    }
  }
  EXPECT_GE(replayed, 3);
}

}  // namespace
