// The roster's extra time: with a time limit and student numbers, the one
// candidate the roster gives more time gets his own countdown and hand-in;
// the other candidate the limit of KHOSOB.INI.
#include <gtest/gtest.h>

#include <filesystem>

#include "classroom/settings.h"
#include "engine_fixture.h"
#include "testengine/countdown.h"
#include "testengine/session.h"

namespace {

class ExtraTimeTest : public EngineTest {
 protected:
  void TearDown() override {
    StopCountdown();
    EngineTest::TearDown();
  }
  // One session of a 10-minute test by `student`, left alone until the clock
  // hands it in; the texts drawn.
  std::vector<std::string> Session(const std::string& student) {
    const size_t before = Texts().size();
    ClassroomSettings s = CurrentSettings();
    s.timeLimitMinutes = 10;
    s.askStudentId = true;
    UseSettings(s);
    const std::string path = Write("T.TST", Question("Q1", "A") + Question("Q2", "B"));
    Keys("type:" + student + " Enter wait:2000000 Enter");
    TextFile f;
    RunTestSession(f, LenString<120>(path));
    StopCountdown();
    const std::vector<std::string> all = Texts();
    return {all.begin() + static_cast<long>(before), all.end()};
  }
  static bool Has(const std::vector<std::string>& texts, const std::string& text) {
    for (const auto& t : texts)
      if (t == text) return true;
    return false;
  }
};

}  // namespace

TEST_F(ExtraTimeTest, OneOfTwoCandidatesGetsHisOwnLimit) {
  std::filesystem::current_path(dir_);
  Write("roster.csv", "student_id,name,extra_time\r\n60012,Somchai,1.5\r\n60013,Mali,\r\n");

  const auto more = Session("60012");
  EXPECT_TRUE(Has(more, "30 75 เวลาสอบ 15 นาที")) << "the intro tells his own limit";
  EXPECT_TRUE(Has(more, "432 14 เหลือเวลา 15:00"));
  EXPECT_TRUE(Has(more, std::string("120 88 ใช้เวลา\u00A015 นาที 0 วินาที")));

  const auto plain = Session("60013");
  EXPECT_TRUE(Has(plain, "30 75 เวลาสอบ 10 นาที"));
  EXPECT_TRUE(Has(plain, "432 14 เหลือเวลา 10:00"));
  EXPECT_FALSE(Has(plain, "432 14 เหลือเวลา 15:00"));
  EXPECT_TRUE(Has(plain, std::string("120 88 ใช้เวลา\u00A010 นาที 0 วินาที")));
}

TEST_F(ExtraTimeTest, WithoutARosterEveryoneHasTheLimit) {
  std::filesystem::current_path(dir_);
  const auto plain = Session("60012");
  EXPECT_TRUE(Has(plain, "30 75 เวลาสอบ 10 นาที"));
  EXPECT_TRUE(Has(plain, std::string("120 88 ใช้เวลา\u00A010 นาที 0 วินาที")));
}
