#include "testengine/fileselect.h"

#include <sys/stat.h>

#include "fileselect_fixture.h"

namespace {

constexpr const char* kTitle = "เลือกไฟล์ข้อสอบ";
constexpr const char* kNotFound = "หาไฟล์ข้อสอบนี้ไม่พบ";
constexpr const char* kDriveLine = "พบปัญหาของดิสก์ที่ไดรฟ์ C";
constexpr const char* kHowToType = "filename(";
constexpr const char* kNotWritable = "บันทึกผลสอบในโฟลเดอร์นี้ไม่ได้";

}  // namespace

class SelectTest : public FileSelectTest {
 protected:
  void Select() { SelectTestFile(testFile, testFileName); }
  // Runs the selection with a script after which the program waits in the
  // name field again; true when it did.
  bool SelectUntilTheFieldWaits() {
    try {
      Select();
    } catch (const ScriptEnded&) {
      return true;
    }
    return false;
  }
  int Count(const std::string& part) const {
    int n = 0;
    for (const auto& t : Texts()) n += t.find(part) != std::string::npos;
    return n;
  }
  bool Exists(const char* name) const { return std::filesystem::exists(dir_ / name); }
};

TEST_F(SelectTest, TheProbeLeavesAnEmptyDummyFileAndTheScreenIsShown) {
  Write("DUMMY.FIL", "left over");
  Write("MAIN.TST");
  Keys("0 Enter");
  Select();
  ASSERT_TRUE(Exists("DUMMY.FIL"));
  EXPECT_EQ(std::filesystem::file_size(dir_ / "DUMMY.FIL"), 0u);
  EXPECT_TRUE(DrewSomewhere(kTitle));
  EXPECT_TRUE(Drew("20 177 MAIN"));
  // Drawn on the hidden page, then shown.
  EXPECT_EQ(screenPage, 0);
  EXPECT_EQ(GetVisualPage(), 0);
  EXPECT_EQ(testFileName, std::string_view("MAIN.TST"));
  EXPECT_EQ(menuItem, 2);
}

TEST_F(SelectTest, ACriticalErrorInTheProbeOffersRetry) {
  struct Case {
    int failures;
    const char* script;
    int dialogs;
    bool screen;
  } cases[] = {
      {1, "r 0 Enter", 1, true},  // the retry works
      {1, "a", 1, false},         // abandoned: straight back to the menu
      {2, "R a", 2, false},       // fails again, then abandoned
      {2, "r r 0 Enter", 2, true},
  };
  for (const Case& c : cases) {
    InstallCritErrorHandler();
    std::filesystem::remove(dir_ / "DUMMY.FIL");
    const int dialogsBefore = Count(kDriveLine), screensBefore = Count(kTitle);
    InjectDeviceFailure(0, c.failures);
    Keys(c.script);
    Select();
    EXPECT_EQ(Count(kDriveLine) - dialogsBefore, c.dialogs) << c.script;
    EXPECT_EQ(Count(kTitle) - screensBefore, c.screen ? 1 : 0) << c.script;
    EXPECT_EQ(Exists("DUMMY.FIL"), c.screen) << c.script;
    EXPECT_EQ(testFileName, std::string_view("MAIN.TST"));
  }
}

// A folder that takes no file without a device failure: a box says so, with
// a beep, and after Enter the candidate chooses a test all the same.
TEST_F(SelectTest, AProbeFailureWithoutCriticalErrorSaysSoAndTheChoiceGoesOn) {
  Write("DUMMY.FIL");
  ::chmod((dir_ / "DUMMY.FIL").c_str(), 0444);  // read-only, refused to anyone
  Write("OTHER.TST", "x\n");
  Keys("Esc x Enter type:other Enter");
  Select();
  EXPECT_EQ(Count(kNotWritable), 1);
  EXPECT_EQ(Count("โปรดแจ้งครูผู้คุมสอบ"), 1);
  EXPECT_EQ(Count(kDriveLine), 0);
  EXPECT_EQ(Count(kHowToType), 1);
  // The box comes before the screen and waits for Enter alone.
  const std::vector<std::string> texts = Texts();
  size_t box = 0, title = 0;
  for (size_t i = 0; i < texts.size(); ++i) {
    if (texts[i].find(kNotWritable) != std::string::npos) box = i + 1;
    if (texts[i].find(kHowToType) != std::string::npos) title = i + 1;
  }
  EXPECT_LT(box, title);
  EXPECT_TRUE(DrewSomewhere("Enter"));
  EXPECT_EQ(testFileName, std::string_view("OTHER.TST"));
  EXPECT_EQ(menuItem, 1);
  EXPECT_EQ(std::filesystem::file_size(dir_ / "DUMMY.FIL"), 0u);
}

TEST_F(SelectTest, AReadOnlyFolderSaysSoAndTheChoiceGoesOn) {
  if (RunningAsRoot()) GTEST_SKIP() << "root may write into a read-only folder";
  Write("MAIN.TST");
  ::chmod(dir_.c_str(), 0555);
  Keys("Enter 0 Enter");
  Select();
  EXPECT_EQ(Count(kNotWritable), 1);
  EXPECT_EQ(Count(kHowToType), 1);
  EXPECT_FALSE(Exists("DUMMY.FIL"));
}

// The retry dialog reports the attempt just made: a write-protect failure
// followed by a plain refusal shows the box of the plain refusal, never the
// old drive and message again.
TEST_F(SelectTest, ARetryThatIsRefusedPlainlyShowsNoOldDeviceError) {
  InjectDeviceFailure(0, 1);
  InjectCreateFailure(kIoAccessDenied, 1);
  Keys("r Enter 0 Enter");
  Select();
  EXPECT_EQ(Count(kDriveLine), 1);
  EXPECT_EQ(Count(kNotWritable), 1);
  EXPECT_EQ(Count(kHowToType), 1);
  // A device failure on the retry is shown as it is now.
  InstallCritErrorHandler();
  const int dialogsBefore = Count(kDriveLine);
  InjectDeviceFailure(0, 1);
  InjectDeviceFailure(2, 1);
  Keys("r a");
  Select();
  EXPECT_EQ(Count(kDriveLine) - dialogsBefore, 2);
  EXPECT_EQ(critError.errorCode, 2);
}

TEST_F(SelectTest, TypedNameRules) {
  for (const char* name : {"MAIN.TST", "00.TST", "ABCDEFGH.TST", "ABCDEFGHI.TST"}) Write(name);
  struct Case {
    const char* script;
    const char* name;  // testFileName afterwards
    int menuItem;
  } cases[] = {
      {"0 Enter", "MAIN.TST", 2},
      {"Enter 0 Enter", "MAIN.TST", 2},             // empty: asked again
      {"a Enter 0 Enter", "MAIN.TST", 2},           // one character: asked again
      {"type:00 Enter", "00.TST", 1},               // a name, not the way back
      {"type:abcdefghi Enter", "ABCDEFGH.TST", 1},  // the ninth is refused
      {"type:main Enter", "MAIN.TST", 1},
  };
  for (const Case& c : cases) {
    testFileName = LenString<120>("MAIN.TST");
    menuItem = 2;
    const int boxes = Count(kNotFound);
    Keys(c.script);
    Select();
    EXPECT_EQ(testFileName.str(), c.name) << c.script;
    EXPECT_EQ(menuItem, c.menuItem) << c.script;
    EXPECT_EQ(Count(kNotFound), boxes) << c.script;
    if (c.menuItem == 1) {
      EXPECT_EQ(testFile.name, c.name);
    }
  }
  // The refused character was erased by drawing it again.
  EXPECT_TRUE(Drew("130 115 a"));
}

TEST_F(SelectTest, SmallLettersFindAFileOfAnyCase) {
  for (const char* onDisk : {"MAIN.TST", "main.tst", "Main.Tst"}) {
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
      std::filesystem::remove(entry.path());
    Write(onDisk, "x");
    for (const char* typed : {"main", "Main", "MAIN"}) {
      testFileName = LenString<120>("OTHER.TST");
      Keys(std::string("type:") + typed + " Enter");
      Select();
      EXPECT_EQ(testFileName, std::string_view("MAIN.TST")) << onDisk << " " << typed;
      EXPECT_EQ(menuItem, 1);
    }
  }
}

TEST_F(SelectTest, AFolderNamedLikeATestIsNotFoundAndTheScreenComesBack) {
  std::filesystem::create_directory(dir_ / "XY.TST");
  Keys("type:xy Enter Esc x Enter");
  ASSERT_TRUE(SelectUntilTheFieldWaits());
  EXPECT_TRUE(Drew("20 177 XY"));  // listed like a file
  EXPECT_EQ(Count(kNotFound), 1);
  EXPECT_TRUE(DrewSomewhere("โปรดตรวจชื่อแล้วพิมพ์ใหม่"));
  // The old name is current again, the file handle keeps the name not found.
  EXPECT_EQ(testFileName, std::string_view("MAIN.TST"));
  EXPECT_EQ(testFile.name, "XY.TST");
  // The field waits as it did at first: box gone, typed text erased.
  ASSERT_GE(host_.snapshots.size(), 2u);
  EXPECT_TRUE(host_.snapshots.front() == host_.snapshots.back());
  EXPECT_TRUE(Drew("130 115 xy"));
}

TEST_F(SelectTest, AnyOfMoreThanFortyFourFilesCanBeChosenByName) {
  for (int i = 0; i < 50; ++i) Write("F" + std::to_string(100 + i) + ".TST");
  Keys("type:f149 Enter");
  Select();
  EXPECT_FALSE(DrewSomewhere(" F149"));  // not listed
  EXPECT_EQ(testFileName, std::string_view("F149.TST"));
  EXPECT_EQ(menuItem, 1);
}

TEST_F(SelectTest, ChoosingTheSameFileAgainUsesNoMoreMemory) {
  Write("MAIN.TST");
  Write("B.TST");
  Keys("type:main Enter");
  Select();
  const size_t heap = HeapInUse();
  Keys("type:main Enter");
  Select();
  EXPECT_EQ(HeapInUse(), heap);
  EXPECT_EQ(testFileName, std::string_view("MAIN.TST"));
}

TEST_F(SelectTest, NormaliseFileNameTouchesOnlySmallLetters) {
  LenString<120> s("az09AZ-_.\xE0\x7B");
  NormaliseFileName(s);
  EXPECT_EQ(s, std::string_view("AZ09AZ-_.\xE0\x7B"));
}
