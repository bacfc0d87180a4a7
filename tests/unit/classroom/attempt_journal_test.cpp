// The journal of an attempt: read back as written; cut at every byte of a
// write (whole or a clock line), it gives the last whole state or says it
// is unreadable, never a state that was not written; the file is replaced
// whole, and a new file left half written by a cut is begun again.
#include "classroom/attempt_journal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

AttemptJournal Sample() {
  AttemptJournal j;
  j.testFile = "วิทย์ ม.3.TST";
  j.testName = "\xC7\xD4\xB7\xC2\xE5 M3.TST";
  j.testSha256 = std::string(64, 'a');
  j.folder = "/home/lab/สอบ 1";
  j.computer = "LAB-07";
  j.user = "student";
  j.studentId = "M3012";
  j.started = "2026-01-05T09:00:12+07:00";
  j.startedUtc = UtcSecondsOf(2026, 1, 5, 9, 0, 12, 420);
  j.writtenUtc = j.startedUtc + 75;
  j.bankSize = 4;
  j.positions = {{3, "21345", 2}, {1, "12345", 0}, {4, "13245", 5}};
  j.position = 2;
  j.usedMs = 75000;
  j.limitMinutes = 30;
  j.leftMs = 30 * 60000 - 75000;
  j.resumed = 1;
  j.lostSeconds = 294;
  j.answers = "-.15";
  j.keys = "1234";
  return j;
}

void ExpectSame(const AttemptJournal& a, const AttemptJournal& b) {
  EXPECT_EQ(JournalBytes(a), JournalBytes(b));
}

TEST(AttemptJournal, ReadsBackWhatWasWrittenWithItsClockLines) {
  const AttemptJournal j = Sample();
  AttemptJournal read;
  ASSERT_EQ(ReadJournal(JournalBytes(j), read), JournalRead::kWhole);
  ExpectSame(read, j);
  EXPECT_EQ(AnsweredCount(read), 2);
  // Each clock line moves the time on; the last whole one stands.
  const std::string ticked = JournalBytes(j) + JournalClockLine(76000, j.leftMs - 1000, 1) +
                             JournalClockLine(77000, j.leftMs - 2000, 2);
  ASSERT_EQ(ReadJournal(ticked, read), JournalRead::kWhole);
  EXPECT_EQ(read.usedMs, 77000);
  EXPECT_EQ(read.leftMs, j.leftMs - 2000);
  EXPECT_EQ(read.writtenUtc, 2);
  EXPECT_EQ(read.positions.size(), 3u);
}

TEST(AttemptJournal, ACutAtEveryByteGivesTheLastWholeStateOrNone) {
  const AttemptJournal j = Sample();
  const std::string whole = JournalBytes(j);
  // The file itself cut short (a system that lost the write's tail): never
  // read as a state.
  for (size_t n = 0; n < whole.size(); ++n) {
    AttemptJournal read;
    EXPECT_EQ(ReadJournal(whole.substr(0, n), read), JournalRead::kUnreadable) << n;
  }
  // A clock line cut at any byte: the state before it, as it was.
  const std::string one = JournalClockLine(76000, j.leftMs - 1000, 9);
  const std::string two = JournalClockLine(77000, j.leftMs - 2000, 10);
  for (size_t n = 0; n <= two.size(); ++n) {
    AttemptJournal read;
    ASSERT_EQ(ReadJournal(whole + one + two.substr(0, n), read), JournalRead::kWhole) << n;
    EXPECT_EQ(read.usedMs, n == two.size() ? 77000 : 76000) << n;
    EXPECT_EQ(read.writtenUtc, n == two.size() ? 10 : 9) << n;
  }
}

TEST(AttemptJournal, AnythingButWhatTheWriterWritesIsUnreadable) {
  const std::string whole = JournalBytes(Sample());
  auto with = [&whole](const std::string& from, const std::string& to) {
    std::string s = whole;
    s.replace(s.find(from), from.size(), to);
    return s;
  };
  const std::string cases[] = {
      "",
      "khosob-attempt 2\n",
      with("M3012", "M3013"),                            // the seal no longer fits
      "x" + whole,                                       // not its first line
      with("position 2\n", "position 2\nposition 3\n"),  // a key twice
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    AttemptJournal read;
    EXPECT_EQ(ReadJournal(cases[i], read), JournalRead::kUnreadable) << i;
  }
  // Sealed, yet no state the program could lay out: each one refused.
  auto resealed = [](AttemptJournal j) { return JournalBytes(j); };
  AttemptJournal twice = Sample();
  twice.positions[1].record = 3;  // one record at two positions
  AttemptJournal outside = Sample();
  outside.positions[0].record = 5;  // beyond the bank
  AttemptJournal places = Sample();
  places.positions[0].answerPlaces = "11345";
  AttemptJournal page = Sample();
  page.position = 4;  // no such position
  AttemptJournal clock = Sample();
  clock.leftMs = -1;  // a limit with no time left to count
  AttemptJournal columns = Sample();
  columns.answers = "-.1";  // not one place per record
  for (const AttemptJournal& bad : {twice, outside, places, page, clock, columns}) {
    AttemptJournal read;
    EXPECT_EQ(ReadJournal(resealed(bad), read), JournalRead::kUnreadable) << JournalBytes(bad);
  }
  // A clock line sealed for another time ends the clock lines.
  std::string forged = JournalClockLine(76000, 1000, 9);
  forged[7] = '9';
  AttemptJournal read;
  ASSERT_EQ(ReadJournal(whole + forged, read), JournalRead::kWhole);
  EXPECT_EQ(read.usedMs, Sample().usedMs);
}

class JournalFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("khosob-journal-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  fs::path dir_;
};

TEST_F(JournalFile, IsReplacedWholeAndANewFileLeftByACutIsBegunAgain) {
  const std::string path = (dir_ / "journal" / "a.jnl").string();
  AttemptJournal j = Sample();
  ASSERT_TRUE(WriteJournalFile(path, JournalBytes(j)));  // the folder is made
  // A cut during the next write left half a new file beside it.
  std::ofstream(path + ".new", std::ios::binary) << JournalBytes(j).substr(0, 40) << "garbage";
  std::string bytes;
  ASSERT_TRUE(ReadJournalFile(path, bytes));
  AttemptJournal read;
  ASSERT_EQ(ReadJournal(bytes, read), JournalRead::kWhole);
  j.position = 3;
  ASSERT_TRUE(WriteJournalFile(path, JournalBytes(j)));
  EXPECT_EQ(Read(path), JournalBytes(j));
  EXPECT_FALSE(fs::exists(path + ".new"));
  ASSERT_TRUE(AppendJournalLine(path, JournalClockLine(80000, j.leftMs - 5000, 7)));
  ASSERT_TRUE(ReadJournalFile(path, bytes));
  ASSERT_EQ(ReadJournal(bytes, read), JournalRead::kWhole);
  EXPECT_EQ(read.usedMs, 80000);
  RemoveJournalFile(path);
  EXPECT_FALSE(ReadJournalFile(path, bytes));
}

TEST_F(JournalFile, ALockHeldTellsAJournalInUse) {
  const std::string path = (dir_ / "b.jnl").string();
  EXPECT_FALSE(JournalInUse(path));
  JournalLock lock;
  ASSERT_TRUE(TakeJournalLock(path, lock));
  EXPECT_TRUE(JournalInUse(path));
  JournalLock second;
  EXPECT_FALSE(TakeJournalLock(path, second));
  ASSERT_TRUE(WriteJournalFile(path, JournalBytes(Sample())));
  RemoveJournalFile(path, &lock);
  EXPECT_FALSE(JournalInUse(path));
  EXPECT_TRUE(TakeJournalLock(path, second));
  ReleaseJournalLock(second);
}

TEST(AttemptJournal, NamesDependOnTheFolderAndTheComputer) {
  const auto a = JournalFileNames("/srv/tests", "LAB-01");
  EXPECT_EQ(a.size(), 8u);
  EXPECT_NE(a[0], JournalFileNames("/srv/tests", "LAB-02")[0]);
  EXPECT_NE(a[0], JournalFileNames("/srv/other", "LAB-01")[0]);
  EXPECT_EQ(a, JournalFileNames("/srv/tests", "LAB-01"));
}

}  // namespace
