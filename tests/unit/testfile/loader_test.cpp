// The loader's reading rules, each on a small file written for the case.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "platform/host.h"
#include "testengine/testfile.h"

namespace fs = std::filesystem;

namespace {

class LoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AttachHost(&host_);
    dir_ = fs::temp_directory_path() / ("khosob-loader-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Writes `bytes` to a file and loads it under `name`; the count comes back,
  // or -1 when the load set testEmpty.
  int Load(const std::string& bytes, const std::string& name = "T.TST") {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    TextFile f;
    Assign(f, path.string());
    EXPECT_TRUE(FileExists(f));
    testEmpty = false;
    int16_t count = -1;
    LoadTest(f, LenString<120>(name), count);
    return testEmpty ? -1 : count;
  }

  HeadlessHost host_;
  fs::path dir_;
};

// Ten lines: a question, answers and the key.
std::string Question(const std::string& first, const std::string& key = "B") {
  return first + "\r\nA. one\r\nB. two\r\nC. three\r\n\r\n\r\n\r\n\r\n\r\n" + key + "\r\n";
}

std::string Repeat(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += Question("Q" + std::to_string(i + 1));
  return s;
}

std::string Line(int question, int line) {
  return testQuestions[question].Lines[line].str();
}

}  // namespace

TEST_F(LoaderTest, CountsOrEmptyForEachShapeOfFile) {
  struct Case {
    const char* what;
    std::string bytes;
    int count;  // -1: testEmpty
  };
  const std::vector<Case> cases = {
      {"empty file", "", -1},
      {"only CR, LF and tabs", "\r\n\t\r\n\n", -1},
      {"begins with a blank line", "\r\n" + Repeat(2), -1},
      {"blank line between questions", Question("Q1") + "\r\n" + Question("Q2"), -1},
      {"trailing blank line, fewer than 50", Repeat(3) + "\r\n", -1},
      {"trailing blank line after 50", Repeat(50) + "\r\n", 50},
      {"51 questions", Repeat(51), 50},
      {"a line of blanks after the last key adds a question", Repeat(2) + "   \r\n", 3},
      {"cut short in the middle", Repeat(2) + "Q3\r\nA. x", 3},
      {"no final line end", Repeat(1) + "Q2\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\nB", 2},
      {"0x1A first is skipped", "\x1A" + Repeat(2), 2},
      {"0x1A in the middle ends the file", Repeat(2) + "\x1A" + Repeat(2), 2},
  };
  for (const Case& c : cases) EXPECT_EQ(Load(c.bytes), c.count) << c.what;
}

TEST_F(LoaderTest, LongLinesAreCutAt120KeptBytes) {
  const std::string text130(130, 'x');
  ASSERT_EQ(Load(text130 + "\r\nA. a\r\nB. b\r\n\r\n\r\n\r\n\r\n\r\nB\r\n", "HELP.TXT"), 1);
  EXPECT_EQ(Line(1, 1), std::string(120, 'x'));
  EXPECT_EQ(Line(1, 2), std::string(10, 'x'));
  EXPECT_EQ(Line(1, 3), "A. a");  // everything moved down one line

  // Exactly 120 then CR LF: the empty rest of the line becomes " ".
  const std::string text120(120, 'y');
  ASSERT_EQ(Load(text120 + "\r\nA. a\r\n\r\n\r\n\r\n\r\n\r\n\r\nB\r\n", "HELP.TXT"), 1);
  EXPECT_EQ(Line(1, 2), " ");
  EXPECT_EQ(Line(1, 3), "A. a");

  // A 120-byte key line: its empty rest begins the next record and ends the test.
  std::string keyed = "Q\r\n";
  for (int i = 0; i < 8; ++i) keyed += "l\r\n";
  EXPECT_EQ(Load(keyed + text120 + "\r\n" + Repeat(1)), -1);
}

TEST_F(LoaderTest, BytesSkippedKeptOrTurnedToBlanks) {
  std::string line1 =
      "a\tb\x8D"
      "c\xA0"
      "d\x13"
      "e";
  line1 += '\0';
  line1 += "f\r\n";
  ASSERT_EQ(Load(line1 + "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nx\r\n", "HELP.TXT"), 1);
  EXPECT_EQ(Line(1, 1), std::string("abc d\x13"
                                    "e\x00"
                                    "f",
                                    9));
  EXPECT_EQ(Line(1, 2), " ");  // a blank text line
  EXPECT_EQ(testQuestions[1].Key.str(), "x");

  // Lines ended by CR alone run together into 120-byte lines.
  std::string crOnly;
  for (int i = 0; i < 30; ++i) crOnly += "abcdefghi\r";
  ASSERT_EQ(Load(crOnly, "HELP.TXT"), 1);
  EXPECT_EQ(Line(1, 1).size(), 120u);
  EXPECT_EQ(Line(1, 2).size(), 120u);
  EXPECT_EQ(Line(1, 3).size(), 30u);
}

TEST_F(LoaderTest, KeyNumbersFromTheFirstByteOnly) {
  struct Case {
    std::string key;
    KeyNumber number;
  };
  const std::vector<Case> cases = {
      {"b", 2},    {"B", 2},    {"2", 2},         {"\xA2", 2},   {"b.", 2},     {"E", 5},
      {"\xA6", 5}, {"\xA5", 4}, {"\xA4", kNoKey}, {"F", kNoKey}, {" ", kNoKey},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Load(Question("Q", c.key), "HELP.TXT"), 1) << c.key;
    EXPECT_EQ(testKeys[1], c.number) << c.key;
  }
  // A key line with no key never takes the key of the question before it.
  ASSERT_EQ(Load(Question("Q1", "C") + Question("Q2", "?"), "HELP.TXT"), 2);
  EXPECT_EQ(testKeys[1], 3);
  EXPECT_EQ(testKeys[2], kNoKey);
  // Nor does a question cut short before its key line.
  ASSERT_EQ(Load(Question("Q1", "C") + "Q2\r\n", "HELP.TXT"), 2);
  EXPECT_EQ(testKeys[2], kNoKey);
}

TEST_F(LoaderTest, HelpKeepsItsOrderAndOtherNamesAreShuffled) {
  const std::string ten = Repeat(10);
  ASSERT_EQ(Load(ten, "HELP.TXT"), 10);
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(Line(i, 1), "Q" + std::to_string(i));

  ASSERT_EQ(Load(ten, "help.txt"), 10);
  std::vector<bool> seen(11, false);
  bool moved = false;
  for (int i = 1; i <= 10; ++i) {
    const int q = std::stoi(Line(i, 1).substr(1));
    ASSERT_GE(q, 1);
    ASSERT_LE(q, 10);
    EXPECT_FALSE(seen[q]) << "question " << q << " twice";
    EXPECT_EQ(testOrigin[i], q) << "each position knows its record in the file";
    seen[q] = true;
    moved = moved || q != i;
  }
  EXPECT_TRUE(moved);
}

TEST(Shuffle, ExchangesInTheirOrder) {
  for (int i = 1; i <= 3; ++i) {
    testQuestions[i].Lines[1].Assign(std::string(1, char('a' + i - 1)));
    testKeys[i] = static_cast<KeyNumber>(i);
  }
  const int permutation[] = {0, 2, 3, 1};
  ApplyExchanges(permutation, 3);
  EXPECT_EQ(testQuestions[1].Lines[1].str(), "a");
  EXPECT_EQ(testQuestions[2].Lines[1].str(), "c");
  EXPECT_EQ(testQuestions[3].Lines[1].str(), "b");
  EXPECT_EQ(testKeys[2], 3);  // keys travel with their questions
}

TEST_F(LoaderTest, MissingFileIsReportedQuietly) {
  TextFile f;
  Assign(f, (dir_ / "NONE.TST").string());
  EXPECT_FALSE(FileExists(f));
  EXPECT_EQ(IOResult(), 0);  // the failure was consumed
}

TEST_F(LoaderTest, NamesMatchWithoutRegardToCase) {
  std::ofstream(dir_ / "main.tst", std::ios::binary) << Repeat(2);
  TextFile f;
  Assign(f, (dir_ / "MAIN.TST").string());
  EXPECT_TRUE(FileExists(f));
}
