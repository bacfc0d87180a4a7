// The classroom settings in the loader: answers that change places, and a
// draw from a bank larger than a test. Each case on a small file of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "classroom/settings.h"
#include "hosts/headless/headless_host.h"
#include "platform/crt.h"
#include "platform/host.h"
#include "screen/displaycode.h"
#include "testengine/answer_order.h"
#include "testengine/questionpage.h"
#include "testengine/result_columns.h"
#include "testengine/testfile.h"

namespace fs = std::filesystem;

namespace {

// A failed encoding is reported by EXPECT_TRUE but does not stop the helper, so the caller goes on
// with whatever `out` holds by then.
std::string Dc(const std::string& utf8) {
  std::string out;
  displaycode::EncodeError err;
  EXPECT_TRUE(displaycode::EncodeUtf8(utf8, out, err)) << utf8;
  return out;
}

// A record of ten lines from UTF-8 text: nine lines (fewer are filled with
// empty ones) and the key line.
std::string Record(std::vector<std::string> lines, const std::string& key) {
  // resize() pads a short list with empty lines but also silently drops lines beyond kTextLines.
  // The key must land on the line right after them, or the next record would begin at the wrong
  // place.
  lines.resize(kTextLines);
  std::string s;
  for (const auto& l : lines) s += Dc(l) + "\r\n";
  return s + Dc(key) + "\r\n";
}

// Builds a record in memory without the loader, so it must copy the loader's rule that an empty
// text line is held as a single blank. Lines counts from 1, the vector from 0. The key is not part
// of it: tests set testKeys or pass the mark themselves.
QuestionRecord RecordOf(std::vector<std::string> lines) {
  QuestionRecord r;
  lines.resize(kTextLines);
  for (int k = 1; k <= kTextLines; ++k) {
    const std::string l = lines[k - 1].empty() ? " " : Dc(lines[k - 1]);
    r.Lines[k].Assign(l);
  }
  return r;
}

std::string Text(int position, int line) {
  return displaycode::DecodeToUtf8(testQuestions[position].Lines[line].str());
}

// The text of an answer line after its label, full stop and blank.
std::string AnswerText(int position, int line) {
  // The cut is made before decoding because a Thai label is one byte in the display code but three
  // in UTF-8. A line shorter than three bytes gives an empty text.
  const std::string bytes = testQuestions[position].Lines[line].str();
  return displaycode::DecodeToUtf8(bytes.substr(bytes.size() < 3 ? bytes.size() : 3));
}

// Runs the loader on files in a directory of this process's own. The settings and the loaded
// questions are globals: TearDown puts the default settings back, but the question tables keep
// what the last load left in them.
class SettingsLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AttachHost(&host_);
    dir_ = fs::temp_directory_path() / ("khosob-settings-load-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    UseSettings(ClassroomSettings{});
    fs::remove_all(dir_);
  }
  void Use(bool shuffle, int draw) {
    // Starting from the defaults, a second call in the same test keeps nothing of the first.
    ClassroomSettings s;
    s.shuffleAnswers = shuffle;
    s.drawQuestions = draw;
    UseSettings(s);
  }
  // Loads `bytes` as a test; the count, or -1 for an empty test. Each load
  // happens a little later in virtual time, so each is a new shuffle.
  int Load(const std::string& bytes, const std::string& name = "T.TST") {
    Delay(37);
    const fs::path path = dir_ / name;
    // The unnamed stream closes at the end of this statement, so the bytes are written before
    // LoadTest reads them. A later load under the same name replaces the file.
    std::ofstream(path, std::ios::binary) << bytes;
    TextFile f;
    Assign(f, path.string());
    // This global may still be set from an earlier load, which would make a good file look empty.
    testEmpty = false;
    int16_t count = -1;
    LoadTest(f, LenString<120>(name), count);
    return testEmpty ? -1 : count;
  }

  HeadlessHost host_;
  fs::path dir_;
};

// Four answers whose texts say which file place they come from.
std::string PlainQuestion(const std::string& first, const std::string& key) {
  return Record({first, "ก. one", "ข. two", "ค. three", "ง. four"}, key);
}

// Indexed by the answer's place in the file, 1 to 4; entry 0 only fills the gap.
const char* const kTexts[] = {"", "one", "two", "three", "four"};

}  // namespace

// The cases also fix which reason wins: a marked question without answers is kTooFewAnswers, not
// kMarked. A and ก count as the same label, and a plain text line after the last answer holds the
// order just as one between answers does.
TEST(AnswerOrderTest, WhichQuestionsKeepTheirOrder) {
  struct Case {
    std::vector<std::string> lines;
    bool marked;
    AnswerOrder order;
  } cases[] = {
      {{"Q", "ก. หนึ่ง", "ข. สอง", "ค. สาม", "ง. สี่"}, false, AnswerOrder::kMayShuffle},
      {{"Q", "second line of the question", "A. x", "B. y", "", "", ""},
       false,
       AnswerOrder::kMayShuffle},
      {{"Q", "A. x", "", "B. y", "C. z"}, false, AnswerOrder::kMayShuffle},
      {{"Q", "A. x", "B. y"}, true, AnswerOrder::kMarked},
      {{"Q", "A. only"}, false, AnswerOrder::kTooFewAnswers},
      {{"Q", "no answers at all"}, true, AnswerOrder::kTooFewAnswers},
      {{"Q", "A. x", "A. y", "B. z"}, false, AnswerOrder::kLabelsRepeat},
      {{"Q", "A. x", "ก. y"}, false, AnswerOrder::kLabelsRepeat},
      {{"Q", "1. a", "2. b", "3. c", "4. d", "5. e", "1. f"}, false, AnswerOrder::kLabelsRepeat},
      {{"Q", "A. x", "  and more of x", "B. y"}, false, AnswerOrder::kOtherLineBetween},
      {{"Q", "A. x", "B. y", "Hint: think"}, false, AnswerOrder::kOtherLineBetween},
      // A line of indicator codes is the teacher's, empty on the page.
      {{"Q", "A. x", "B. y", "#ว2.1-ม.2/3 #ว2.1-ม.2/4"}, false, AnswerOrder::kMayShuffle},
      {{"Q", "A. x", "#ว2.1-ม.2/3", "B. y"}, false, AnswerOrder::kMayShuffle},
      {{"Q", "A. x", "B. y", "# not a code"}, false, AnswerOrder::kOtherLineBetween},
      {{"Q", "ก. หนึ่ง", "ข. สอง", "ค. ถูกทุกข้อ"}, false, AnswerOrder::kNamesOthers},
      {{"Q", "A. x", "B. y", "C. All of the above"}, false, AnswerOrder::kNamesOthers},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AnswerOrderOf(RecordOf(c.lines), c.marked), c.order)
        << c.lines[1] << " " << c.lines[2];
}

// The texts are passed without their labels. Naming takes a whole phrase: "Both" names the others
// and "Bothwell" does not, "A and B" does and a lone "A" does not.
TEST(AnswerOrderTest, AnswersThatNameTheOthers) {
  const char* const naming[] = {
      "ถูกทุกข้อ",         "ผิดทุกข้อ",           "ไม่มีข้อใดถูก",         "ทั้ง ก และ ข",
      "ทั้งข้อ ก และ ค",   "ข้อ ก และ ข ถูก",    "ถูกทั้งหมด",           "ไม่มีคำตอบที่ถูก",
      "ถูกเฉพาะ ก กับ ค", "All of the above", "none of the above", "Both",
      "both A and C",   "A and B",          "a, b or c",         "1 & 3",
      "Neither",        "ALL OF THESE",
  };
  for (const char* text : naming)
    EXPECT_TRUE(NamesOtherAnswers(LenString<kLineBytes>(Dc(text)))) << text;
  // Near misses, many of which begin with the same letters or words as a naming text. A false
  // match here would keep a question's answers from being shuffled.
  const char* const plain[] = {
      "ทุ่งนา",
      "ทั้งวัน",
      "ข้อมูล",
      "ข้อกฎหมาย",
      "a dog",
      "a cat and a dog",
      "Aboveground",
      "Bothwell",
      "5",
      "3 cm",
      "A",
      "ทุกคน",
      // Numbers and fractions name no answers, whatever their digits.
      "3/4",
      "1/2 และ 3/4",
      "2.5",
      "3,000 บาท",
      "1:2",
      "ข้อ 3/4",
      "1/2 or 3/4",
      "12 and 13",
  };
  for (const char* text : plain)
    EXPECT_FALSE(NamesOtherAnswers(LenString<kLineBytes>(Dc(text)))) << text;
}

TEST(AnswerOrderTest, TextsMoveLabelsStayAndTheKeyFollows) {
  testQuestions[1] = RecordOf({"Q", "ก. one", "ข. two", "ค. three", "ง. four", "", "after"});
  testKeys[1] = 3;  // "three"
  // MoveAnswerTexts is called without a load, so the table of file places must first say that
  // nothing has moved.
  for (int s = 0; s <= kMaxAnswers; ++s) testAnswerOrigin[1][s] = static_cast<int8_t>(s);
  // Both the index and the value count from 0, while keys and places count from 1. The key was 3,
  // and value 2 stands at index 0, so the key becomes 1.
  const int order[] = {2, 0, 3, 1};  // ก gets the text of ค, ข that of ก, ...
  MoveAnswerTexts(1, order);
  EXPECT_EQ(Text(1, 2), "ก. three");
  EXPECT_EQ(Text(1, 3), "ข. one");
  EXPECT_EQ(Text(1, 4), "ค. four");
  EXPECT_EQ(Text(1, 5), "ง. two");
  EXPECT_EQ(Text(1, 7), "after") << "other lines stay";
  EXPECT_EQ(testKeys[1], 1) << "the key follows its text to ก";
  // Read as shown place to file place: place 1 shows the file's third text, place 2 its first.
  // Place 0, no answer, and place 5, which this question lacks, map to themselves.
  const int places[] = {0, 3, 1, 4, 2, 5};
  for (int s = 0; s <= kMaxAnswers; ++s) EXPECT_EQ(FileAnswerPlace(1, s), places[s]) << s;
}

TEST_F(SettingsLoadTest, ShuffledAnswersKeepTheirKeysAndTheirPlacesInTheFile) {
  Use(true, 0);
  std::string file;
  for (int q = 1; q <= 10; ++q) file += PlainQuestion("Q" + std::to_string(q), "ค");
  file += Record({"Q11", "ก. one", "ข. two", "ค. three", "ง. four"}, "ข =");  // marked
  file += Record({"Q12", "A. one", "B. two", "C. none of the above"}, "c");
  std::set<std::string> orders;
  for (int load = 0; load < 30; ++load) {
    ASSERT_EQ(Load(file), 12);
    for (int l = 1; l <= 12; ++l) {
      // The questions are shuffled too, so what to expect depends on the file record, not on the
      // position l.
      const int record = testOrigin[l];
      std::string order;
      for (int s = 1; s <= 4; ++s) {
        if (record == 12 && s == 4) break;
        const std::string shown = AnswerText(l, s + 1);
        // The labels stay where they are.
        const char* labels = record == 12 ? "ABC" : nullptr;
        // A Latin label is one byte, a Thai one three in UTF-8: for s = 2 the substring takes
        // bytes 3 to 5, which is ข.
        if (labels)
          EXPECT_EQ(Text(l, s + 1)[0], labels[s - 1]);
        else
          EXPECT_EQ(Text(l, s + 1).substr(0, 3), std::string("กขคง").substr(3 * (s - 1), 3));
        if (record == 12) {
          const char* texts12[] = {"", "one", "two", "none of the above"};
          EXPECT_EQ(shown, texts12[s]) << "naming the others keeps the order";
          continue;
        }
        // If ก shows "three", FileAnswerPlace(l, 1) must be 3 and `order` begins with '3'.
        EXPECT_EQ(shown, kTexts[FileAnswerPlace(l, s)]) << record << " " << s;
        order += static_cast<char>('0' + FileAnswerPlace(l, s));
      }
      if (record == 11) {
        EXPECT_EQ(order, "1234") << "the teacher's mark keeps the order";
        EXPECT_EQ(testKeys[l], 2) << "and the key before the mark";
      } else if (record <= 10) {
        orders.insert(order);
        EXPECT_EQ(AnswerText(l, testKeys[l] + 1), "three") << "the key follows its text";
        EXPECT_EQ(FileAnswerPlace(l, testKeys[l]), 3);
      }
    }
    // The keys come in file order and by file places, whatever was shuffled: ten times 3 for ค, 2
    // for the marked record, 3 for "c".
    EXPECT_EQ(BuildResultColumns(0).keys, "333333333323") << "the file's own keys";
  }
  // Thirty loads of ten free questions give 300 orders, so 17 different ones is a low bar for a
  // fair shuffle.
  EXPECT_GT(orders.size(), 16u) << "of the 24 orders most come up";
}

TEST_F(SettingsLoadTest, WithTheSettingsOffAFileLoadsAsItIsWritten) {
  Use(false, 0);
  // The mark is ignored and the key read as ever from the first byte.
  std::string file = PlainQuestion("Q1", "ค=");
  for (int q = 2; q <= 60; ++q) file += PlainQuestion("Q" + std::to_string(q), "ข");
  ASSERT_EQ(Load(file), kMaxQuestions) << "the first 50 records, as a test";
  EXPECT_EQ(testBankSize, kMaxQuestions);
  for (int l = 1; l <= kMaxQuestions; ++l) {
    for (int s = 1; s <= 4; ++s) EXPECT_EQ(AnswerText(l, s + 1), kTexts[s]);
    // Only record 1 has the key ค; finding it through testOrigin shows that the key moved with its
    // question.
    EXPECT_EQ(testKeys[l], testOrigin[l] == 1 ? 3 : 2);
  }
  // Answers given 1 to 4 in turn come back at the same places, in file order.
  for (int l = 1; l <= kMaxQuestions; ++l)
    givenAnswers[l] = static_cast<int16_t>(testOrigin[l] % 5);
  std::string expected;
  // The answers were given by position but are expected by record: "1234-1234-" and so on, where
  // '-' is a question left unanswered.
  for (int r = 1; r <= kMaxQuestions; ++r) expected += r % 5 == 0 ? '-' : char('0' + r % 5);
  EXPECT_EQ(BuildResultColumns(kMaxQuestions).answers, expected);
  // A blank line where a record should begin still ends the file as empty.
  EXPECT_EQ(Load(PlainQuestion("Q1", "A") + "\r\n"), -1);
}

TEST_F(SettingsLoadTest, TwentyDrawnFromTwoHundredOverManySessions) {
  Use(false, 20);
  std::string file;
  for (int q = 1; q <= 200; ++q)
    file += PlainQuestion("Q" + std::to_string(q), q % 7 == 0 ? "?" : "ข");
  std::set<int> everDrawn;
  // With fair draws a given question misses all 120 sessions with a chance of 0.9 to the power
  // 120, about 3 in a million, so the final check on all 200 is very unlikely to fail by chance.
  for (int session = 0; session < 120; ++session) {
    ASSERT_EQ(Load(file), 20);
    ASSERT_EQ(testBankSize, 200);
    std::set<int> drawn;
    for (int l = 1; l <= 20; ++l) {
      const int record = testOrigin[l];
      ASSERT_TRUE(record >= 1 && record <= 200);
      EXPECT_TRUE(drawn.insert(record).second) << "record " << record << " twice";
      EXPECT_EQ(Text(l, 1), "Q" + std::to_string(record)) << "the question is its record";
      // Every seventh record has an unreadable key, so a key left behind by another question would
      // show.
      EXPECT_EQ(testKeys[l], record % 7 == 0 ? kNoKey : 2);
      givenAnswers[l] = static_cast<int16_t>(l % 2 ? 4 : 0);
    }
    everDrawn.insert(drawn.begin(), drawn.end());
    // The record's columns: the answer at its file place, dots elsewhere.
    const std::string answers = BuildResultColumns(20).answers;
    ASSERT_EQ(answers.size(), 200u);
    for (int r = 1; r <= 200; ++r) {
      // A dot means the record was not drawn; '-' means it was drawn but not answered.
      char expected = '.';
      for (int l = 1; l <= 20; ++l)
        if (testOrigin[l] == r) expected = l % 2 ? '4' : '-';
      EXPECT_EQ(answers[r - 1], expected) << r;
    }
    const std::string keys = BuildResultColumns(0).keys;
    ASSERT_EQ(keys.size(), 200u);
    // Index 6 is record 7, whose key is "?", and index 7 is record 8 with ข. This holds in every
    // session, so the keys column covers the whole bank and not just the drawn questions.
    EXPECT_EQ(keys[6], '-');
    EXPECT_EQ(keys[7], '2');
  }
  EXPECT_EQ(everDrawn.size(), 200u) << "every question of the bank comes up";
}

TEST_F(SettingsLoadTest, ABankIsReadToItsLimitAndASmallOneTakenWhole) {
  Use(true, 50);
  std::string file;
  // Five records more than the bank holds; the load must stop at kMaxBank rather than fail.
  for (int q = 1; q <= kMaxBank + 5; ++q) file += PlainQuestion("Q" + std::to_string(q), "A");
  ASSERT_EQ(Load(file), 50);
  EXPECT_EQ(testBankSize, kMaxBank);
  // With a count of 0 even the 50 drawn questions get dots.
  EXPECT_EQ(BuildResultColumns(0).answers, std::string(kMaxBank, '.'));

  Use(false, 20);
  std::string small;
  for (int q = 1; q <= 12; ++q) small += PlainQuestion("Q" + std::to_string(q), "A");
  // The draw asks for 20 but the bank has 12, so all of them are taken; the set below shows that
  // none comes twice.
  ASSERT_EQ(Load(small), 12);
  std::set<int> all;
  for (int l = 1; l <= 12; ++l) all.insert(testOrigin[l]);
  EXPECT_EQ(all.size(), 12u);
  EXPECT_EQ(BuildResultColumns(0).keys, "111111111111");

  // The help file is read as ever, whatever the settings.
  Use(true, 5);
  // Neither the draw of 5 nor the shuffle applies under this name: all 12 records stay in file
  // order with their first answers in place.
  ASSERT_EQ(Load(small, "HELP.TXT"), 12);
  for (int l = 1; l <= 12; ++l) {
    EXPECT_EQ(testOrigin[l], l);
    EXPECT_EQ(Text(l, 2), "ก. one");
  }
}
