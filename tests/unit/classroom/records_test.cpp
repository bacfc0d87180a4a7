// The results file: how one record line is written, and how it is appended
// to a file that is new, whole, cut short, or cannot be written.
#include "classroom/records.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

// Checks the results file in two parts: the functions that format a field, a time, a record and a
// file name are compared with literal strings, and AppendResultLine is run on real files in a
// scratch folder. Those file tests share a fixture that names a RESULTS folder without making it,
// so a test first builds the state it is about, such as an empty file or a name in another case.
// After a successful append the whole file is compared byte for byte, so a stray line end shows as
// well as a lost record.
const std::string kBom = "\xEF\xBB\xBF";
// kResultsHeader has no line end of its own; the file ends its header with CR LF, as it does its
// records.
const std::string kHeader = std::string(kResultsHeader) + "\r\n";

// The offset is in minutes, 420 being +07:00. dayOfWeek is not set here, so a test that looks at
// it sees what the called function worked out.
LocalTime At(int y, int mo, int d, int h, int mi, int s, int offset) {
  LocalTime t;
  t.year = y;
  t.month = mo;
  t.day = d;
  t.hour = h;
  t.minute = mi;
  t.second = s;
  t.utcOffsetMinutes = offset;
  return t;
}

TEST(RecordLine, FieldsAreQuotedAsCsvWantsThem) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"", ""},
      {"MAIN.TST", "MAIN.TST"},
      {"ห้อง 2", "ห้อง 2"},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\r\nlines", "\"two\r\nlines\""},
      {"lf\nonly", "\"lf\nonly\""},
  };
  // Quotes go only around a field holding a comma, a quote, a CR or an LF, and a quote inside is
  // doubled. Blanks and Thai letters alone call for none.
  for (const auto& c : cases) EXPECT_EQ(CsvField(c.in), c.out) << c.in;
}

TEST(RecordLine, TimesCarryTheirOffset) {
  EXPECT_EQ(IsoLocalTime(At(2026, 1, 5, 9, 0, 12, 420)), "2026-01-05T09:00:12+07:00");
  EXPECT_EQ(IsoLocalTime(At(2026, 1, 5, 9, 0, 12, 0)), "2026-01-05T09:00:12+00:00");
  // The sign goes in front and the minutes are split without it: 210 is 3 * 60 + 30, so -210 gives
  // -03:30.
  EXPECT_EQ(IsoLocalTime(At(2026, 7, 1, 23, 5, 9, -210)), "2026-07-01T23:05:09-03:30");
  EXPECT_EQ(IsoLocalTime(At(2026, 12, 31, 0, 0, 0, 345)), "2026-12-31T00:00:00+05:45");
}

TEST(RecordLine, TheStartIsTheEndLessTheTime) {
  const struct {
    LocalTime end;
    long seconds;
    const char* start;
  } cases[] = {
      {At(2026, 1, 5, 9, 10, 0, 420), 0, "2026-01-05T09:10:00+07:00"},
      {At(2026, 1, 5, 9, 10, 0, 420), 601, "2026-01-05T08:59:59+07:00"},
      {At(2026, 1, 1, 0, 0, 30, 420), 90, "2025-12-31T23:59:00+07:00"},
      {At(2028, 3, 1, 0, 0, 0, 0), 86400, "2028-02-29T00:00:00+00:00"},
  };
  for (const auto& c : cases) {
    // The borrow must run through every unit: 90 seconds before 00:00:30 on 1 January is 23:59:00
    // on 31 December of the year before, and a day before 1 March 2028 is the leap day. The offset
    // stays that of the end.
    const LocalTime start = SecondsEarlier(c.end, c.seconds);
    EXPECT_EQ(IsoLocalTime(start), c.start) << c.seconds;
  }
  // Monday 5 January 00:00:30 less 60 seconds falls on the Sunday, so the weekday has to be worked
  // out anew, with 0 for Sunday.
  EXPECT_EQ(SecondsEarlier(At(2026, 1, 5, 0, 0, 30, 0), 60).dayOfWeek, 0);  // a Sunday
}

TEST(RecordLine, HoldsEveryColumnInTheOrderOfTheHeader) {
  ResultRecord r;
  r.started = At(2026, 1, 5, 9, 0, 12, 420);
  r.ended = At(2026, 1, 5, 9, 20, 40, 420);
  r.computer = "LAB-07";
  r.user = "nid";
  r.studentId = "M3012";
  r.testFile = "MAIN.TST";
  r.testSha256 = std::string(64, 'f');
  r.questions = 3;
  r.right = 2;
  r.percent = 67;
  r.band = 5;
  r.seconds = 1228;
  r.answers = "1-4";
  r.keys = "1-4";
  // The last four columns are not set yet: their defaults are written as zeros, not left blank.
  EXPECT_EQ(RecordLine(r),
            "2,2026-01-05T09:00:12+07:00,2026-01-05T09:20:40+07:00,LAB-07,nid,M3012,"
            "MAIN.TST," +
                std::string(64, 'f') + ",3,2,67,5,1228,1-4,1-4,0,0,0,0\r\n");
  // The four columns of format 2 after the fifteen of format 1.
  r.resumed = 2;
  r.lostSeconds = 294;
  r.left = 3;
  r.leftSeconds = 41;
  EXPECT_TRUE(RecordLine(r).ends_with(",1228,1-4,1-4,2,294,3,41\r\n")) << RecordLine(r);
  // The marker shares the column of the resume count, where -1 cannot be mistaken for a count.
  r.resumed = kNotHandedIn;
  EXPECT_TRUE(RecordLine(r).ends_with(",1-4,1-4,-1,294,3,41\r\n")) << RecordLine(r);
  // Without quoting, this comma would push every later column one place to the right.
  r.user = "smith, j";
  EXPECT_NE(RecordLine(r).find(",\"smith, j\","), std::string::npos);
}

TEST(ResultsFileName, KeepsLettersDigitsDashAndUnderscore) {
  const struct {
    const char* host;
    const char* file;
  } cases[] = {
      {"LAB-07", "LAB-07.csv"}, {"lab07.school.local", "lab07schoollocal.csv"},
      {"my_pc", "my_pc.csv"},   {"../../etc/x", "etcx.csv"},
      {"", "computer.csv"},     {"...", "computer.csv"},
      {"ห้อง2", "2.csv"},        {"a b\\c/d:e", "abcde.csv"},
  };
  // Dots and slashes are dropped, so "../../etc/x" cannot lead out of the results folder. When
  // nothing is left the name is computer.csv, which different hosts may therefore share.
  for (const auto& c : cases) EXPECT_EQ(ResultsFileName(c.host), c.file) << c.host;
}

class AppendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep tests that run side by side out of each other's files.
    dir_ = fs::temp_directory_path() /
           ("khosob-records-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    folder_ = (dir_ / "RESULTS").string();
  }
  void TearDown() override {
    std::error_code ignored;
    // Rights are added to dir_ itself, not to folders below it, and the error codes keep cleaning
    // up from throwing.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(dir_, ignored);
  }
  static std::string Read(const fs::path& path) {
    // Binary mode keeps CR LF as it is. A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  fs::path dir_;
  std::string folder_;
};

TEST_F(AppendTest, ANewFileGetsTheMarkAndTheHeaderThenRecordsFollow) {
  std::string path;
  ASSERT_TRUE(AppendResultLine(folder_, "LAB-07", "first\r\n", &path));
  EXPECT_EQ(path, folder_ + "/LAB-07.csv");
  ASSERT_TRUE(AppendResultLine(folder_, "LAB-07", "second\r\n"));
  EXPECT_EQ(Read(path), kBom + kHeader + "first\r\nsecond\r\n");
}

TEST_F(AppendTest, AnEmptyFileGetsTheHeaderToo) {
  fs::create_directory(folder_);
  // Leaves a file of zero bytes: the header must depend on the file being empty, not on its being
  // absent.
  std::ofstream(folder_ + "/LAB-07.csv").close();
  ASSERT_TRUE(AppendResultLine(folder_, "LAB-07", "first\r\n"));
  EXPECT_EQ(Read(folder_ + "/LAB-07.csv"), kBom + kHeader + "first\r\n");
}

TEST_F(AppendTest, ARecordCutShortStaysAndTheNextStandsOnItsOwn) {
  fs::create_directory(folder_);
  // No line end follows the half record, so the append has to put one first; otherwise "whole"
  // would run on from "2026-01-0" and both would be lost.
  std::ofstream(folder_ + "/LAB-07.csv", std::ios::binary) << kBom + kHeader + "1,2026-01-0";
  ASSERT_TRUE(AppendResultLine(folder_, "LAB-07", "whole\r\n"));
  EXPECT_EQ(Read(folder_ + "/LAB-07.csv"), kBom + kHeader + "1,2026-01-0\r\nwhole\r\n");
}

TEST_F(AppendTest, AnExistingFileIsFoundWithoutRegardToCase) {
  fs::create_directory(folder_);
  std::ofstream(folder_ + "/lab-07.CSV", std::ios::binary) << kBom + kHeader;
  std::string path;
  ASSERT_TRUE(AppendResultLine(folder_, "LAB-07", "r\r\n", &path));
  EXPECT_EQ(path, folder_ + "/lab-07.CSV");
  EXPECT_FALSE(fs::exists(folder_ + "/LAB-07.csv"));
  EXPECT_EQ(Read(path), kBom + kHeader + "r\r\n");
}

TEST_F(AppendTest, AnExistingFolderIsFoundWithoutRegardToCase) {
  fs::create_directory(dir_ / "results");
  std::string path;
  ASSERT_TRUE(AppendResultLine(folder_ + "/", "LAB-07", "r\r\n", &path));
  EXPECT_EQ(path, (dir_ / "results" / "LAB-07.csv").string());
  EXPECT_FALSE(fs::exists(folder_));
  // A name without any folder part is looked for in the current folder.
  const fs::path saved = fs::current_path();
  // The current folder belongs to the whole process, so it is changed for this one call only.
  fs::current_path(dir_);
  ASSERT_TRUE(AppendResultLine("RESULTS", "LAB-07", "s\r\n", &path));
  fs::current_path(saved);
  EXPECT_EQ(path, "results/LAB-07.csv");
  EXPECT_EQ(Read(dir_ / "results" / "LAB-07.csv"), kBom + kHeader + "r\r\ns\r\n");
}

TEST_F(AppendTest, AFileThatCanBeWrittenButNotReadStillTakesRecords) {
  // Permission bits do not hold root back: the file's end could be read and no blank line would be
  // added.
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  fs::create_directory(folder_);
  const std::string path = folder_ + "/LAB-07.csv";
  std::ofstream(path, std::ios::binary) << kBom + kHeader;
  ::chmod(path.c_str(), 0222);
  EXPECT_TRUE(AppendResultLine(folder_, "LAB-07", "r\r\n"));
  ::chmod(path.c_str(), 0644);
  // Its end cannot be seen: a line end goes first, a blank line to readers.
  EXPECT_EQ(Read(path), kBom + kHeader + "\r\nr\r\n");
}

TEST_F(AppendTest, WhatCannotBeWrittenFailsAndChangesNothing) {
  // Recording switched off: no folder at all.
  EXPECT_FALSE(AppendResultLine("", "LAB-07", "r\r\n"));
  // The folder is a file.
  std::ofstream(folder_) << "x";
  EXPECT_FALSE(AppendResultLine(folder_, "LAB-07", "r\r\n"));
  EXPECT_EQ(Read(folder_), "x");
  fs::remove(folder_);
  // The folder above is missing (a share that is not mounted): nothing is
  // made in its place.
  EXPECT_FALSE(AppendResultLine((dir_ / "share" / "RESULTS").string(), "LAB-07", "r\r\n"));
  // Only the last folder of the path may be made, as the new-file test has it; a missing parent is
  // a failure.
  EXPECT_FALSE(fs::exists(dir_ / "share"));
  // The results file is a folder.
  fs::create_directories(folder_ + "/LAB-07.csv");
  EXPECT_FALSE(AppendResultLine(folder_, "LAB-07", "r\r\n"));
}

TEST_F(AppendTest, AFolderThatTakesNoFilesFails) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into every folder";
  fs::create_directory(folder_);
  // Without the write right the folder can still be listed and entered, but no file can be made in
  // it.
  fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_FALSE(AppendResultLine(folder_, "LAB-07", "r\r\n"));
  fs::permissions(folder_, fs::perms::owner_all);
}

}  // namespace
