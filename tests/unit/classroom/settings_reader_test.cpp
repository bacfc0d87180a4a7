// The reader of KHOSOB.INI: what each line makes of the settings, and the
// problems it notes for the teacher's check.
#include "classroom/settings_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "classroom/utf8_check.h"

namespace {

// Feeds settings text and settings files to the reader and compares what comes out with complete
// ClassroomSettings values. A table of Case entries drives the first part: With builds the
// expected settings as the defaults plus a few changes, Same compares them field by field, and the
// reported line numbers must match too. The message tests then look at the wording of the
// problems. The file tests work in a scratch folder made the current one, because the loading
// functions take no path, and they put the defaults back in force afterwards, since loaded
// settings outlive the test.
struct Case {
  const char* name;
  std::string text;
  ClassroomSettings expected;
  // Counted from 1 and compared as a list, so order and number matter as well. Empty means that
  // the text must raise no problem.
  std::vector<int> problemLines;
};

// Takes a plain function pointer, so the lambdas passed in can capture nothing. Starting from the
// defaults, a case names only what its text changes.
ClassroomSettings With(void (*change)(ClassroomSettings&)) {
  ClassroomSettings s;
  change(s);
  return s;
}

// GoogleTest finds this by its name and argument type and prints the case's name instead of the
// raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// A field left out here would go unchecked in every case, so a new setting has to be added to the
// comparison.
bool Same(const ClassroomSettings& a, const ClassroomSettings& b) {
  return a.askStudentId == b.askStudentId && a.recordResults == b.recordResults &&
         a.resultsFolder == b.resultsFolder && a.timeLimitMinutes == b.timeLimitMinutes &&
         a.shuffleAnswers == b.shuffleAnswers && a.shuffleQuestions == b.shuffleQuestions &&
         a.drawQuestions == b.drawQuestions && a.school == b.school && a.subject == b.subject &&
         a.className == b.className && a.teacher == b.teacher &&
         std::equal(a.gradeBounds, a.gradeBounds + 7, b.gradeBounds);
}

class SettingsText : public ::testing::TestWithParam<Case> {};

TEST_P(SettingsText, ReadsWhatTheTeacherWrote) {
  const Case& c = GetParam();
  const SettingsReading r = ReadSettingsText(c.text);
  EXPECT_TRUE(Same(r.settings, c.expected))
      << "student-id " << r.settings.askStudentId << " record " << r.settings.recordResults
      << " folder '" << r.settings.resultsFolder << "' limit " << r.settings.timeLimitMinutes
      << " shuffle " << r.settings.shuffleAnswers << " shuffle-questions "
      << r.settings.shuffleQuestions << " questions " << r.settings.drawQuestions;
  std::vector<int> lines;
  for (const SettingsProblem& p : r.problems) {
    lines.push_back(p.line);
    EXPECT_FALSE(p.message.empty());
  }
  EXPECT_EQ(lines, c.problemLines);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SettingsText,
    ::testing::Values(
        Case{"empty", "", {}, {}},
        Case{"every key",
             "student-id = yes\nresults = /mnt/share/ห้อง 2\ntime-limit = 45\n"
             "shuffle-answers = yes\nshuffle-questions = no\nquestions = 20\n",
             With([](ClassroomSettings& s) {
               s.askStudentId = true;
               // The blank inside the value and the Thai letters stay; only blanks around the
               // value are dropped.
               s.resultsFolder = "/mnt/share/ห้อง 2";
               s.timeLimitMinutes = 45;
               s.shuffleAnswers = true;
               // Shuffling questions is on by default, so it takes a "no" to show that the key is
               // read.
               s.shuffleQuestions = false;
               s.drawQuestions = 20;
             }),
             {}},
        Case{"a byte-order mark, CR LF, blanks and comments in Thai",
             "\xEF\xBB\xBF# ตั้งค่าห้องคอมพิวเตอร์ 2\r\n\r\n   \t\r\n  # ถามเลขประจำตัว\r\n"
             "\tSTUDENT-ID\t=\tYes \r\n",
             With([](ClassroomSettings& s) { s.askStudentId = true; }),
             {}},
        Case{"no final line end",
             "student-id = yes",
             With([](ClassroomSettings& s) { s.askStudentId = true; }),
             {}},
        Case{"results with no value turns recording off",
             "results =\n",
             With([](ClassroomSettings& s) {
               // An empty value is a valid choice here, not a problem. It is not final either: in
               // the case of the later line, "results = R2" after "results =" turns recording on
               // again.
               s.recordResults = false;
               s.resultsFolder.clear();
             }),
             {}},
        Case{"a later line wins",
             "student-id = yes\nstudent-id = no\nresults =\nresults = R2\n",
             With([](ClassroomSettings& s) { s.resultsFolder = "R2"; }),
             {}},
        Case{"an = inside the value stays in it",
             "results = a=b\n",
             With([](ClassroomSettings& s) { s.resultsFolder = "a=b"; }),
             {}},
        Case{"unknown keys and lines that are no setting are left out",
             "colour = blue\nstudent-id yes\n= yes\n[khosob]\nstudent-id = yes\n",
             With([](ClassroomSettings& s) { s.askStudentId = true; }),
             {1, 2, 3, 4}},
        Case{"bad values keep the defaults",
             "student-id = ใช่\nshuffle-answers = 1\ntime-limit = 0\ntime-limit = 601\n"
             "time-limit = 4 5\ntime-limit = -5\nquestions = 51\nquestions = 0\n"
             "questions = 99999999999999\ntime-limit = 10 # minutes\nshuffle-questions = off\n",
             {},
             {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        Case{"shuffle-questions = yes keeps the shuffle",
             "shuffle-questions = no\nshuffle-questions = yes\n",
             {},
             {}},
        Case{"the ends of the ranges",
             "time-limit = 1\nquestions = 50\ntime-limit = 600\n",
             With([](ClassroomSettings& s) {
               // The text gives 1 first and 600 last. The result shows only 600; that 1 was
               // accepted too is seen from the empty list of problems.
               s.timeLimitMinutes = 600;
               // 50 is the top of the range: the case of the bad values has 51 and 0 refused.
               s.drawQuestions = 50;
             }),
             {}},
        Case{"a bad value after a good one keeps the good one",
             "time-limit = 30\ntime-limit = soon\n",
             With([](ClassroomSettings& s) { s.timeLimitMinutes = 30; }),
             {2}},
        Case{"a line that is not UTF-8 is left out, the next one counts",
             "results = \xFF\xFE\nstudent-id = yes\n",
             With([](ClassroomSettings& s) { s.askStudentId = true; }),
             {1}},
        Case{"UTF-16 with its byte-order mark, as Windows Notepad may save it",
             std::string("\xFF\xFEt\0i\0m\0e\0-\0l\0i\0m\0i\0t\0=\0"
                         "3\0\r\0\n\0",
                         30),
             With([](ClassroomSettings& s) { s.timeLimitMinutes = 3; }),
             {}},
        // Notepad's "ANSI" on a Thai Windows: "S:\ผลสอบ ม.3\RESULTS" in TIS-620.
        Case{"TIS-620, as Thai Windows' Notepad saves ANSI",
             "# \xCB\xE9\xCD\xA7 3\r\nresults = S:\\\xBC\xC5\xCA\xCD\xBA \xC1.3\\RESULTS\r\n",
             With([](ClassroomSettings& s) { s.resultsFolder = "S:\\ผลสอบ ม.3\\RESULTS"; }),
             {}},
        Case{"bytes that TIS-620 has not either stay a line that is not UTF-8",
             "results = \xBC\xC5\xFC\nstudent-id = yes\n",
             With([](ClassroomSettings& s) { s.askStudentId = true; }),
             {1}},
        Case{"a CR alone does not end a line", "student-id = yes\rresults =\n", {}, {1}},
        Case{"the report's header and grades",
             "school = โรงเรียนบ้านหนองบัว\nSubject = วิทยาศาสตร์ ม.2\nclass = ม.2/1\n"
             "teacher = ครูสมศรี ใจดี\ngrades = 85, 80, 75, 70, 65, 60, 55\n",
             With([](ClassroomSettings& s) {
               s.school = "โรงเรียนบ้านหนองบัว";
               s.subject = "วิทยาศาสตร์ ม.2";
               s.className = "ม.2/1";
               s.teacher = "ครูสมศรี ใจดี";
               // Seven percents, each below the one before. The next case has lines refused for 70
               // twice in a row, for 101, for six or eight numbers, for Thai digits and for no
               // value, and the default scale then stays whole.
               const int bounds[7] = {85, 80, 75, 70, 65, 60, 55};
               std::copy(bounds, bounds + 7, s.gradeBounds);
             }),
             {}},
        Case{"grades that are not seven falling percents keep the Thai scale",
             "grades = 80 75 70 65 60 55\ngrades = 80 75 70 70 60 55 50\n"
             "grades = 101 75 70 65 60 55 50\ngrades = 80 75 70 65 60 55 50 40\n"
             "grades = ๘๐ 75 70 65 60 55 50\ngrades =\n",
             {},
             {1, 2, 3, 4, 5, 6}},
        Case{"a header text too long for a report is left out",
             "school = " + std::string(201, 'x') + "\nschool = ok\n",
             With([](ClassroomSettings& s) { s.school = "ok"; }),
             {1}}));

TEST(SettingsMessages, SayWhatToWriteInstead) {
  const SettingsReading r = ReadSettingsText("student-id = maybe\ntime-limit = 900\ncolor = 1\n");
  // An ASSERT, because the lines below index into the list and must not run when it is shorter.
  ASSERT_EQ(r.problems.size(), 3u);
  EXPECT_NE(r.problems[0].message.find("\"maybe\""), std::string::npos);
  EXPECT_NE(r.problems[0].message.find("student-id = yes"), std::string::npos);
  // A refused number is answered with the range, both ends included: 900 is above 600.
  EXPECT_NE(r.problems[1].message.find("1 to 600"), std::string::npos);
  EXPECT_NE(r.problems[2].message.find("\"color\""), std::string::npos);
  // An unknown key is answered with the known ones. Only the first three are compared, so a key
  // added after them does not break this test.
  EXPECT_NE(r.problems[2].message.find("student-id, results, time-limit"), std::string::npos);
}

TEST(SettingsMessages, ControlCharactersAreShownNotSent) {
  const SettingsReading r = ReadSettingsText("\x1b[2Jkey\x07 = 1\n");
  ASSERT_EQ(r.problems.size(), 1u);
  // Sent raw to a terminal, ESC [2J would clear the screen. The message must spell the byte 0x1B
  // as the four visible characters \x1B.
  EXPECT_NE(r.problems[0].message.find("\"\\x1B[2Jkey\\x07\""), std::string::npos)
      << r.problems[0].message;
  // The cast matters where char is signed: a byte from 0x80 up would be negative and fail the
  // comparison. A line end inside the message fails here too.
  for (char c : r.problems[0].message) EXPECT_GE(static_cast<unsigned char>(c), 0x20);
}

TEST(SettingsMessages, ALongValueIsCutWithoutSplittingACharacter) {
  std::string value;
  // 30 characters make 90 bytes, so a cut at a byte count that is no multiple of three would fall
  // inside one.
  for (int i = 0; i < 30; ++i) value += "ก";  // three bytes each
  const SettingsReading r = ReadSettingsText("student-id = " + value + "\n");
  ASSERT_EQ(r.problems.size(), 1u);
  const std::string& m = r.problems[0].message;
  // The dots stand inside the closing quote, marking the value as shortened.
  EXPECT_NE(m.find("...\""), std::string::npos);
  EXPECT_NE(m.find("กกก"), std::string::npos);
  // All 30 in a row would mean that nothing was cut, while the line above makes sure that a
  // beginning is left.
  EXPECT_EQ(m.find("กกกกกกกกกกกกกกกกกกกกกกกกกกกกกก"), std::string::npos);
  // A split character would leave one or two of its three bytes, which is not well-formed UTF-8.
  EXPECT_TRUE(IsValidUtf8(m));
}

class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("khosob-settings-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    // Must be read before the change below, or the way back is lost.
    saved_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    // Leaving comes before removing: a process whose current folder is gone cannot ask for its
    // path, and the next SetUp does just that.
    std::filesystem::current_path(saved_);
    std::filesystem::remove_all(dir_);
    // LoadClassroomSettings changes the settings in force for the whole process; without this,
    // later tests would see them.
    UseSettings(ClassroomSettings{});
  }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  std::filesystem::path dir_, saved_;
};

TEST_F(SettingsFile, NoFileKeepsTheDefaults) {
  // Starts as the opposite of what is expected, so the reader has to write the answer itself.
  bool found = true;
  const SettingsReading r = ReadSettingsFile(&found);
  EXPECT_FALSE(found);
  EXPECT_TRUE(Same(r.settings, ClassroomSettings{}));
  EXPECT_TRUE(r.problems.empty());
}

TEST_F(SettingsFile, TheNameIsFoundInAnyCaseAndPutInForce) {
  // Both values differ from the defaults, so the checks cannot pass if the file is overlooked.
  Write("Khosob.ini", "student-id = yes\nresults = OUT\n");
  LoadClassroomSettings();
  EXPECT_TRUE(CurrentSettings().askStudentId);
  EXPECT_EQ(CurrentSettings().resultsFolder, "OUT");
}

TEST_F(SettingsFile, AFolderOfThatNameIsNoSettingsFile) {
  // The name matches exactly here, so only the kind of entry can rule it out.
  std::filesystem::create_directory(dir_ / "KHOSOB.INI");
  bool found = true;
  ReadSettingsFile(&found);
  EXPECT_FALSE(found);
}

}  // namespace
