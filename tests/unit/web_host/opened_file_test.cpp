// A teacher's file opened into the page: what is kept, under which name, and
// what is refused without touching the folder.
#include "hosts/web/opened_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "figure/question_picture.h"
#include "teacher/codec.h"

namespace fs = std::filesystem;

namespace {

// Two questions of ten lines each: the question, four answers, four empty lines that fill the text
// up to nine, then the key. The headline that counts 2 questions rests on this.
const char kQuiz[] =
    "ข้อใดเป็นสัตว์เลี้ยงลูกด้วยนม\nก. ปลาทู\nข. แมว\nค. ไก่\nง. กบ\n\n\n\n\nข\n"
    "เมืองหลวงของประเทศไทยคือเมืองใด\nก. เชียงใหม่\nข. ขอนแก่น\nค. กรุงเทพมหานคร\nง. ภูเก็ต\n\n\n\n\nค\n";

class OpenedFile : public testing::Test {
 protected:
  // The folder name can come up again in a later run, so leftovers are removed before it is made.
  // MAIN.TST stands for work already in the folder: it makes the starting count of files 1, and
  // its text shows whether an opened file disturbed it.
  void SetUp() override {
    folder_ =
        fs::temp_directory_path() /
        ("khosob-opened-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    std::ofstream(folder_ / "MAIN.TST") << "kept as it is\n";
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Binary, so that line ends and codes come back byte for byte. A file that is not there reads as
  // an empty string, not as a failure.
  std::string Read(const std::string& name) {
    std::ifstream in(folder_ / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Counts regular files of whatever name, so a half-written or temporary file left behind would
  // show too.
  size_t Files() {
    size_t n = 0;
    for (auto& e : fs::directory_iterator(folder_)) n += e.is_regular_file() ? 1 : 0;
    return n;
  }

  fs::path folder_;
};

TEST(TestNameFor, TwoToEightLettersOrDigitsInCapitals) {
  struct Case {
    const char* file;
    const char* name;
  } cases[] = {
      {"quiz1.txt", "QUIZ1.TST"},   {"C:\\work\\Math.tst", "MATH.TST"},
      {"/home/t/AB.TXT", "AB.TST"}, {"12345678.txt", "12345678.TST"},
      {"123456789.txt", ""},        {"a.txt", ""},
      {"my quiz.txt", ""},          {"แบบทดสอบ.txt", ""},
      {"quiz-1.txt", ""},           {"quiz", "QUIZ.TST"},
  };
  // The folder part is cut at either kind of slash, and the extension is replaced. An empty result
  // means the name cannot serve: nine characters, one character, a blank, a hyphen or Thai
  // letters.
  for (const Case& c : cases) EXPECT_EQ(TestNameFor(c.file), c.name) << c.file;
}

TEST_F(OpenedFile, AUtf8TestIsEncodedAndKeptUnderItsOwnName) {
  OpenOutcome out = OpenTeacherFile("quiz1.txt", kQuiz, "", folder_.string());
  ASSERT_EQ(out.status, OpenOutcome::kSaved) << out.headline;
  EXPECT_EQ(out.savedAs, "QUIZ1.TST");
  EXPECT_EQ(out.headline, "เปิดข้อสอบ QUIZ1.TST แล้ว: 2 ข้อ");
  // Kept in the display code, exactly as khosob-tst encode writes it.
  std::string encoded;
  std::vector<displaycode::EncodeError> problems;
  ASSERT_TRUE(tst::EncodeAll(kQuiz, encoded, problems));
  EXPECT_EQ(Read("QUIZ1.TST"), encoded);
  EXPECT_EQ(Read("MAIN.TST"), "kept as it is\n");
}

TEST_F(OpenedFile, AByteOrderMarkIsNoPartOfTheText) {
  OpenOutcome out =
      OpenTeacherFile("q2.txt", std::string("\xEF\xBB\xBF") + kQuiz, "", folder_.string());
  EXPECT_EQ(out.status, OpenOutcome::kSaved) << out.headline;
}

TEST_F(OpenedFile, ANameIsAskedForAndChecked) {
  OpenOutcome out = OpenTeacherFile("แบบทดสอบ.txt", kQuiz, "", folder_.string());
  // The file's own name has no usable letters, so nothing is written until the teacher gives one.
  EXPECT_EQ(out.status, OpenOutcome::kNeedsName);
  EXPECT_EQ(Files(), 1u);
  // A typed name is held to the same rule: the blank in "a b" brings the question back instead of
  // a refusal.
  out = OpenTeacherFile("แบบทดสอบ.txt", kQuiz, "a b", folder_.string());
  EXPECT_EQ(out.status, OpenOutcome::kNeedsName);
  // A typed name may be in small letters and carry the extension, which is not added twice.
  out = OpenTeacherFile("แบบทดสอบ.txt", kQuiz, "sci.tst", folder_.string());
  ASSERT_EQ(out.status, OpenOutcome::kSaved);
  EXPECT_EQ(out.savedAs, "SCI.TST");
}

TEST_F(OpenedFile, BadFilesAreRefusedAndTheFolderStaysAsItWas) {
  struct Case {
    const char* what;
    std::string name;
    // A std::string with a given length, because the picture row has zero bytes inside: its 16
    // bytes would end after the first 8 if read as a C string.
    std::string bytes;
    const char* headline;
  } cases[] = {
      {"a picture", "pic.tst", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16) + kQuiz,
       "ไฟล์นี้ไม่ใช่ข้อสอบ"},
      {"text that is no test", "notes.txt", "hello\nworld\n", "ไฟล์นี้ไม่ใช่ข้อสอบ"},
      {"too big", "big.txt", std::string(kMaxOpenedBytes + 1, '\n'), "ไฟล์ใหญ่เกินไป"},
      {"neither UTF-8 nor TIS-620", "latin.txt", std::string("caf\xFF\n") + kQuiz,
       "ไฟล์นี้ไม่ใช่ข้อความ UTF-8 หรือ TIS-620"},
      {"a character without a code", "emoji.txt", std::string("\xF0\x9F\x90\x88\n") + kQuiz,
       "ไฟล์นี้มีอักขระที่โปรแกรมแสดงไม่ได้"},
      {"another kind of file", "quiz.docx", kQuiz,
       "เปิดได้เฉพาะไฟล์ข้อสอบ .TST ไฟล์ข้อความ .txt หรือรูปภาพ .VUD"},
      {"nothing in it", "none.tst", "", "ไฟล์นี้ว่างเปล่า"},
  };
  for (const Case& c : cases) {
    OpenOutcome out = OpenTeacherFile(c.name, c.bytes, "", folder_.string());
    EXPECT_EQ(out.status, OpenOutcome::kRefused) << c.what;
    EXPECT_EQ(out.headline, c.headline) << c.what;
    EXPECT_FALSE(out.details.empty()) << c.what << ": no reason given";
    // Still only MAIN.TST, so a refusal must come before anything is written.
    EXPECT_EQ(Files(), 1u) << c.what << ": the folder changed";
    EXPECT_EQ(Read("MAIN.TST"), "kept as it is\n") << c.what;
  }
}

// The text in TIS-620, as a Thai Windows editor saves it: a Thai letter
// U+0E01 to U+0E5B is the byte 0xA1 to 0xFB.
std::string AsTis620(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(utf8[i]);
    // Thai letters are three bytes in UTF-8 and start with 0xE0; the length check keeps the two
    // reads below inside the text.
    if (b == 0xE0 && i + 2 < utf8.size()) {
      // For ก the bytes E0 B8 81 give 0x0E00 | 0x01 = 0x0E01, which becomes 0xA1 below. Masking
      // with 0x3F also drops the sign bits of a negative char.
      const int cp = ((b & 0x0F) << 12) | ((utf8[i + 1] & 0x3F) << 6) | (utf8[i + 2] & 0x3F);
      out.push_back(static_cast<char>(cp - 0x0E00 + 0xA0));
      // Passes the two continuation bytes; the loop's own step passes the lead byte.
      i += 2;
    } else {
      out.push_back(static_cast<char>(b));
    }
  }
  return out;
}

TEST_F(OpenedFile, ATis620TextOpensAsKhosobTstEncodeReadsIt) {
  OpenOutcome out = OpenTeacherFile("quiz.txt", AsTis620(kQuiz), "", folder_.string());
  ASSERT_EQ(out.status, OpenOutcome::kSaved) << out.headline;
  OpenOutcome utf8 = OpenTeacherFile("quiz2.txt", kQuiz, "", folder_.string());
  ASSERT_EQ(utf8.status, OpenOutcome::kSaved);
  // The same quiz from both encodings must end in the same bytes, so the first was read as Thai
  // and not just accepted.
  EXPECT_EQ(Read("QUIZ.TST"), Read("QUIZ2.TST"));
}

TEST_F(OpenedFile, ARefusedFileLeavesATestOfTheSameNameAlone) {
  // main.txt would be kept as MAIN.TST, so writing before checking would destroy the test already
  // there.
  ASSERT_EQ(OpenTeacherFile("main.txt", "hello\n", "", folder_.string()).status,
            OpenOutcome::kRefused);
  EXPECT_EQ(Read("MAIN.TST"), "kept as it is\n");
}

TEST_F(OpenedFile, PicturesOpenedWithTheTestAreKeptUnderTheNamesItsLinesGive) {
  QuestionPicture p;
  // Both versions are 40 by 20 with a byte for each pixel, hence 800 values.
  p.colour = {40, 20, std::vector<uint8_t>(800, 7)};
  p.mono = {40, 20, std::vector<uint8_t>(800, 15)};
  std::vector<uint8_t> file;
  ASSERT_TRUE(WriteQuestionPicture(p, file));
  const std::string bytes(file.begin(), file.end());
  // The picture first, then a test whose first question shows it: the test's
  // check finds the picture beside it.
  OpenOutcome pic = OpenTeacherFile("circuit.vud", bytes, "", folder_.string());
  ASSERT_EQ(pic.status, OpenOutcome::kSaved) << pic.headline;
  EXPECT_EQ(pic.savedAs, "CIRCUIT.VUD");
  EXPECT_EQ(pic.headline, "เปิดรูปภาพ CIRCUIT.VUD แล้ว: 40 x 20 พิกเซล");
  // A picture is kept byte for byte, while a test is encoded first.
  EXPECT_EQ(Read("CIRCUIT.VUD"), bytes);
  // The @CIRCUIT line takes one of the nine text lines, so three answers and four empty lines come
  // before the key.
  const std::string withPicture = "ข้อใดเป็นวงจรปิด\n@CIRCUIT\nก. หนึ่ง\nข. สอง\nค. สาม\n\n\n\n\nข\n";
  OpenOutcome t = OpenTeacherFile("sci.txt", withPicture, "", folder_.string());
  ASSERT_EQ(t.status, OpenOutcome::kSaved) << t.headline;
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(t.details.empty()) << t.details.front();
  // Without it, the check says so.
  fs::remove(folder_ / "CIRCUIT.VUD");
  t = OpenTeacherFile("sci.txt", withPicture, "", folder_.string());
  // A picture that is not there is a remark, not a refusal: the test is saved again over SCI.TST,
  // with one detail.
  ASSERT_EQ(t.status, OpenOutcome::kSaved) << t.headline;
  ASSERT_EQ(t.details.size(), 1u);
  EXPECT_NE(t.details[0].find("CIRCUIT.VUD is not in the test's folder"), std::string::npos);

  struct Case {
    const char* name;
    // Only the first row has damaged bytes, one short at the end. The others carry the whole
    // picture, so the name alone is refused; "title" has a fitting length but belongs to the
    // program's menu.
    std::string bytes;
    const char* headline;
  } cases[] = {
      {"cut.vud", bytes.substr(0, bytes.size() - 1), "ไฟล์นี้ไม่ใช่รูปภาพของข้อสอบ"},
      {"a picture.vud", bytes, "ชื่อรูปภาพต้องเป็นตัวอักษรหรือตัวเลข 1 ถึง 8 ตัว"},
      {"toolongname.vud", bytes, "ชื่อรูปภาพต้องเป็นตัวอักษรหรือตัวเลข 1 ถึง 8 ตัว"},
      {"title.vud", bytes, "TITLE.VUD คือรูปหน้าเมนูของโปรแกรม"},
  };
  // Counted here because SCI.TST has joined MAIN.TST by now.
  const size_t before = Files();
  for (const Case& c : cases) {
    OpenOutcome out = OpenTeacherFile(c.name, c.bytes, "", folder_.string());
    EXPECT_EQ(out.status, OpenOutcome::kRefused) << c.name;
    EXPECT_EQ(out.headline, c.headline) << c.name;
    EXPECT_FALSE(out.details.empty()) << c.name;
    EXPECT_EQ(Files(), before) << c.name;
  }
}

}  // namespace
