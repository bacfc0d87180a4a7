// A session with `time-limit`: the countdown in the header, its warnings, the
// hand-in at zero, and how it waits.
#include <gtest/gtest.h>

#include "classroom/settings.h"
#include "engine_fixture.h"
#include "platform/crt.h"
#include "testengine/countdown.h"
#include "testengine/questionpage.h"
#include "testengine/session.h"

namespace {

std::string TestOf(int n, const std::string& key) {
  std::string s;
  for (int i = 0; i < n; ++i) s += Question("Q" + std::to_string(i + 1), key);
  return s;
}

// Counts the program's waits for an event: a busy wait would make many
// thousands of them for every virtual second.
class CountingHost : public HeadlessHost {
 public:
  explicit CountingHost(HeadlessOptions options = {}) : HeadlessHost(options) {}
  std::optional<BiosKey> WaitEvent(std::optional<uint64_t> deadlineMs, bool forKey) override {
    ++waits;
    return HeadlessHost::WaitEvent(deadlineMs, forKey);
  }
  long waits = 0;
};

struct Traced {
  long ms;
  std::string event;  // everything after the time
};

std::vector<Traced> Events(const std::vector<std::string>& trace) {
  std::vector<Traced> out;
  for (const auto& line : trace) {
    const auto tab = line.find('\t');
    out.push_back({std::stol(line.substr(0, tab)), line.substr(tab + 1)});
  }
  return out;
}

// The index of the first event that starts with `prefix`, or -1.
int Find(const std::vector<Traced>& events, const std::string& prefix, int from = 0) {
  for (int i = from; i < static_cast<int>(events.size()); ++i)
    if (events[i].event.rfind(prefix, 0) == 0) return i;
  return -1;
}

}  // namespace

TEST(CountdownTextTest, MinutesAndSecondsAndTheWarningStages) {
  struct Case {
    long seconds;
    const char* text;
    int stage;
  } cases[] = {
      {36000, "600:00", 0}, {3600, "60:00", 0}, {301, "05:01", 0}, {300, "05:00", 1},
      {61, "01:01", 1},     {60, "01:00", 2},   {9, "00:09", 2},   {0, "00:00", 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CountdownText(c.seconds), c.text) << c.seconds;
    EXPECT_EQ(WarningStage(c.seconds), c.stage) << c.seconds;
  }
}

class TimeLimitTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    AttachHost(&counting_);
    counting_.SetOnScriptEnd([] { throw ScriptEnded(); });
    StartGraphics();
  }
  void TearDown() override {
    StopCountdown();
    UseSettings(ClassroomSettings{});
    EngineTest::TearDown();
  }
  void Limit(int minutes) {
    ClassroomSettings s;
    s.timeLimitMinutes = minutes;
    UseSettings(s);
  }
  void Run(const std::string& path, const std::string& keys) {
    std::string error;
    ASSERT_TRUE(counting_.AddScript(keys, error)) << error;
    TextFile f;
    RunTestSession(f, LenString<120>(path));
  }
  std::vector<std::string> Drawn() const { return TracedTexts(counting_.Trace()); }
  bool Drew(const std::string& xyText) const {
    for (const auto& t : Drawn())
      if (t == xyText) return true;
    return false;
  }

  CountingHost counting_;
};

TEST_F(TimeLimitTest, TheClockHandsTheTestInWithWarningsOnTheWay) {
  Limit(6);
  const std::string path = Write("T.TST", TestOf(3, "A"));
  // Answer 1 on the first page, then nothing until long after the end; the
  // Enter closes the results.
  Run(path, "Right wait:400000 Enter");
  const auto events = Events(counting_.Trace());

  EXPECT_TRUE(Drew("30 75 เวลาสอบ 6 นาที")) << "the intro panel tells the limit";
  const int start = Find(events, "text\t432\t14\t0\tเหลือเวลา 06:00");
  ASSERT_GE(start, 0);
  // Every second is shown once, in black until five minutes are left.
  const int tick = Find(events, "text\t432\t14\t0\tเหลือเวลา 05:59", start);
  ASSERT_GT(tick, start);
  EXPECT_EQ(events[tick].ms - events[start].ms, 1000);
  const int five = Find(events, "text\t432\t14\t4\tเหลือเวลา 05:00");
  ASSERT_GT(five, tick);
  EXPECT_EQ(Find(events, "text\t432\t14\t0\tเหลือเวลา 05:00"), -1);
  EXPECT_EQ(events[five].ms - events[start].ms, 60000);
  const int one = Find(events, "text\t432\t14\t4\tเหลือเวลา 01:00");
  ASSERT_GT(one, five);
  EXPECT_EQ(Find(events, "sound", start), five + 1) << "one beep at five minutes";
  EXPECT_EQ(Find(events, "sound", five + 2), one + 1) << "the next at one minute";

  // At zero: the panel for two seconds, then the results with the limit as
  // the time taken and the answer on the page counted.
  const int zero = Find(events, "text\t432\t14\t4\tเหลือเวลา 00:00");
  ASSERT_GT(zero, one);
  EXPECT_EQ(events[zero].ms - events[start].ms, 360000);
  const int panel = Find(events, "text\t", zero + 1);
  ASSERT_GT(panel, zero);
  EXPECT_NE(events[panel].event.find("หมดเวลาทำข้อสอบแล้ว"), std::string::npos);
  const int results = Find(events, "text\t276\t15\t15\tสรุปผลการสอบ", panel);
  ASSERT_GT(results, panel);
  EXPECT_GE(events[results].ms - events[panel].ms, 2000);
  EXPECT_TRUE(Drew(std::string("120 62 ข้อสอบ 3 ข้อ ตอบถูก\u00A01 ข้อ")));
  EXPECT_TRUE(Drew(std::string("120 88 ใช้เวลา\u00A06 นาที 0 วินาที")));

  // Six virtual minutes of waiting: a sleep and a look at the keyboard for
  // every second shown, no more.
  EXPECT_LT(counting_.waits, 3 * 360) << "the countdown sleeps between its seconds";
}

TEST_F(TimeLimitTest, TimeRunsOutWhileTheEndIsAskedAndKeysTypedLateAreDropped) {
  Limit(1);
  const std::string path = Write("T.TST", TestOf(2, "B"));
  // Ctrl-C asks whether to end and nobody answers. The Enter struck while
  // the panel shows must not close the results: the last one, five seconds
  // later, does.
  Run(path, "Enter Ctrl-C wait:60500 Enter wait:5000 Enter");
  const uint64_t endedAt = NowMs();
  const auto events = Events(counting_.Trace());
  // A limit of one minute starts in the warning colour, without a beep of
  // its own (the only beeps: the question to end, and the panel).
  const int start = Find(events, "text\t432\t14\t4\tเหลือเวลา 01:00");
  ASSERT_GE(start, 0);
  const int asked = Find(events, "text\t216\t131\t0\tต้องการหยุด", start);
  ASSERT_GT(asked, start);
  const int zero = Find(events, "text\t432\t14\t4\tเหลือเวลา 00:00", asked);
  ASSERT_GT(zero, asked) << "the countdown runs on above the question";
  const int soundAfterAsk = Find(events, "sound", asked);
  EXPECT_GT(soundAfterAsk, zero);
  const int panel = Find(events, "text\t", zero + 1);
  EXPECT_NE(events[panel].event.find("หมดเวลาทำข้อสอบแล้ว"), std::string::npos);
  const int results = Find(events, "text\t276\t15\t15\tสรุปผลการสอบ", panel);
  ASSERT_GT(results, panel);
  EXPECT_GE(static_cast<long>(endedAt) - events[results].ms, 4000)
      << "the results stayed until the last Enter";
  EXPECT_TRUE(Drew(std::string("120 62 ข้อสอบ 2 ข้อ ตอบถูก\u00A00 ข้อ")));
}

TEST_F(TimeLimitTest, WithoutALimitTheSessionShowsNoCountdown) {
  Limit(0);
  const std::string path = Write("T.TST", TestOf(2, "A"));
  Run(path, "Right Enter wait:600000 Ctrl-C y Enter");
  for (const auto& t : Drawn()) {
    EXPECT_EQ(t.find("เหลือเวลา"), std::string::npos) << t;
    EXPECT_EQ(t.find("เวลาสอบ"), std::string::npos) << t;
  }
  EXPECT_TRUE(Drew(std::string("120 62 ข้อสอบ 2 ข้อ ตอบถูก\u00A01 ข้อ")));
  // The page blocks in its key read: ten virtual minutes in a handful of waits.
  EXPECT_LT(counting_.waits, 40);
}

TEST_F(TimeLimitTest, OnTheMonochromeScreenTheWarningIsInverted) {
  HeadlessOptions mono;
  mono.mono = true;
  CountingHost host(mono);
  host.SetOnScriptEnd([] { throw ScriptEnded(); });
  AttachHost(&host);
  StartGraphics();
  Limit(6);
  const std::string path = Write("T.TST", TestOf(1, "A"));
  // A minute and a second in, Ctrl-C; the question to end stays unanswered.
  std::string error;
  ASSERT_TRUE(host.AddScript("wait:61000 Ctrl-C", error)) << error;
  TextFile f;
  EXPECT_THROW(RunTestSession(f, LenString<120>(path)), ScriptEnded);
  bool black = false, white = false;
  for (const auto& line : host.Trace()) {
    black |= line.find("\ttext\t432\t14\t0\tเหลือเวลา 05:01") != std::string::npos;
    white |= line.find("\ttext\t432\t14\t15\tเหลือเวลา 05:00") != std::string::npos;
  }
  EXPECT_TRUE(black) << "black on the white bar before the warning";
  EXPECT_TRUE(white) << "white on a black box after it";
  EXPECT_EQ(GetPixel(430, 8), 0) << "the box is black";
  EXPECT_NE(GetPixel(420, 8), 0) << "beside it the bar is white";
  CloseGraph();
  AttachHost(&counting_);
  StartGraphics();
}
