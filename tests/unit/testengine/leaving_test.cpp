// Leaving the test (integrity = note / full-screen): the absences the host
// reports between the first question and the hand-in, counted and timed.
#include "testengine/leaving.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "classroom/settings.h"
#include "engine_fixture.h"
#include "platform/focus.h"
#include "testengine/countdown.h"
#include "testengine/session.h"

namespace {

// Remembers what the engine asked of the host and told it.
class WatchingHost : public HeadlessHost {
 public:
  void WantFullScreen() override { ++fullScreenAsked; }
  void LeavingChanged(int count, long seconds, bool away) override {
    told.push_back(std::to_string(count) + (away ? " away " : " back ") + std::to_string(seconds));
  }
  int fullScreenAsked = 0;
  std::vector<std::string> told;
};

class LeavingTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    watching_.SetOnScriptEnd([] { throw ScriptEnded(); });
    AttachHost(&watching_);
    StartGraphics();
  }
  void TearDown() override {
    StopCountdown();
    HostAttentionChanged(true, 0);
    EngineTest::TearDown();
  }
  void Use(Integrity integrity, int minutes = 0, bool studentId = false) {
    ClassroomSettings s = CurrentSettings();
    s.integrity = integrity;
    s.timeLimitMinutes = minutes;
    s.askStudentId = studentId;
    UseSettings(s);
  }
  void Run(const std::string& keys) {
    const std::string path = Write("T.TST", Question("Q1", "A") + Question("Q2", "B"));
    std::string error;
    ASSERT_TRUE(watching_.AddScript(keys, error)) << error;
    TextFile f;
    RunTestSession(f, LenString<120>(path));
  }
  WatchingHost watching_;
};

}  // namespace

TEST_F(LeavingTest, AbsencesBetweenTheFirstQuestionAndTheHandInAreCountedAndTimed) {
  struct Case {
    const char* name;
    Integrity integrity;
    int minutes;
    bool studentId;
    const char* keys;
    int count;
    long seconds;
  } cases[] = {
      {"two absences", Integrity::kNote, 0, false, "Right away:5000 Down away:36000 Ctrl-C y Enter",
       2, 41},
      {"off: nothing counted", Integrity::kOff, 0, false,
       "Right away:5000 Down away:36000 Ctrl-C y Enter", 0, 0},
      {"full-screen counts as note does", Integrity::kFullScreen, 0, false,
       "away:1400 Right Ctrl-C y Enter", 1, 1},
      // Away while typing the student number: before the test began.
      {"before the start", Integrity::kNote, 0, true, "away:3000 type:123 Enter Ctrl-C y Enter", 0,
       0},
      // Away when the clock hands the test in: the absence ends there, not
      // at the return after the results came up.
      {"away at the time-up", Integrity::kNote, 1, false, "Right wait:20000 away:90000 Enter", 1,
       40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Use(c.integrity, c.minutes, c.studentId);
    Run(c.keys);
    StopCountdown();
    EXPECT_EQ(LastLeaving().count, c.count);
    EXPECT_EQ(LastLeaving().seconds, c.seconds);
    EXPECT_FALSE(NotingLeaving()) << "counting stops at the hand-in";
    HostAttentionChanged(true, CurrentHost().NowMs());
  }
}

TEST_F(LeavingTest, TheHostHearsEachGoingAndComingAndFullScreenIsAskedOnlyWhenSet) {
  Use(Integrity::kNote);
  Run("Right away:2000 Down away:3000 Ctrl-C y Enter");
  EXPECT_EQ(watching_.fullScreenAsked, 0);
  EXPECT_EQ(watching_.told,
            (std::vector<std::string>{"1 away 0", "1 back 2", "2 away 2", "2 back 5"}));

  watching_.told.clear();
  Use(Integrity::kFullScreen);
  Run("Ctrl-C y Enter");
  EXPECT_EQ(watching_.fullScreenAsked, 1);
  EXPECT_TRUE(watching_.told.empty());

  Use(Integrity::kOff);
  Run("away:2000 Ctrl-C y Enter");
  EXPECT_EQ(watching_.fullScreenAsked, 1);
  EXPECT_TRUE(watching_.told.empty()) << "without the setting the host hears nothing";
}

TEST(LeavingTally, RepeatedReportsAndAnOpenAbsence) {
  ClassroomSettings s;
  s.integrity = Integrity::kNote;
  UseSettings(s);
  StartNotingLeaving(1000);
  // A host may report focus lost and then minimised: one absence.
  HostAttentionChanged(false, 2000);
  HostAttentionChanged(false, 2500);
  EXPECT_EQ(LeavingSoFar(4000).count, 1);
  EXPECT_EQ(LeavingSoFar(4000).seconds, 2) << "an open absence counts to now";
  HostAttentionChanged(true, 4400);
  HostAttentionChanged(true, 4600);
  HostAttentionChanged(false, 10000);
  StopNotingLeaving(10700);
  EXPECT_EQ(LastLeaving().count, 2);
  EXPECT_EQ(LastLeaving().seconds, 3) << "2.4 s and 0.7 s, to the nearest second";
  HostAttentionChanged(true, 11000);
  EXPECT_EQ(LastLeaving().seconds, 3) << "nothing after the hand-in";
  UseSettings(ClassroomSettings{});
}

TEST_F(LeavingTest, TheRecordCarriesTheCountAndTheSeconds) {
  namespace fs = std::filesystem;
  // Without the setting, and with it: the last two columns of each record.
  Use(Integrity::kOff);
  Run("Right away:5000 Ctrl-C y Enter");
  Use(Integrity::kNote);
  Run("Right away:5000 Down away:36000 Ctrl-C y Enter");
  std::string bytes;
  for (const auto& e : fs::directory_iterator(dir_ / "RESULTS")) {
    std::ifstream in(e.path(), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::vector<std::string> ends;
  for (size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2)) {
    const size_t from = bytes.rfind(',', bytes.rfind(',', at - 1) - 1);
    ends.push_back(bytes.substr(from + 1, at - from - 1));
  }
  ASSERT_EQ(ends.size(), 3u) << bytes;  // the header, then the two records
  EXPECT_EQ(ends[0], "left,left_seconds");
  EXPECT_EQ(ends[1], "0,0");
  EXPECT_EQ(ends[2], "2,41");
}
