// The headless host under a tiny program that uses the platform as the real
// one does: graphics, key reads, delays, the speaker, idle waits.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "hosts/headless/headless_host.h"
#include "platform/crt.h"
#include "platform/graph.h"
#include "png_reader.h"
#include "screen/displaycode.h"
#include "screen/text.h"

namespace fs = std::filesystem;

namespace {

// Thrown by the script-end action so that the program's body unwinds into EXPECT_THROW and the
// test can go on to look at the shots.
struct ScriptEnded {};

class FakeProgram : public testing::Test {
 protected:
  void SetUp() override {
    // The test's name and the process id keep runs side by side out of each other's folders.
    dir_ = fs::temp_directory_path() /
           ("khosob_fake_" +
            std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
            std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // The fixture destroys host_ only after TearDown, so the platform lets go of the host while it
    // still exists.
    CloseGraph();
    AttachHost(nullptr);
  }

  // A host with the script whose end throws ScriptEnded.
  void Start(const std::string& script, bool mono = false) {
    HeadlessOptions options;
    options.mono = mono;
    options.shotsDir = dir_.string();
    host_ = std::make_unique<HeadlessHost>(options);
    std::string error;
    ASSERT_TRUE(host_->AddScript(script, error)) << error;
    host_->SetOnScriptEnd([] { throw ScriptEnded{}; });
    AttachHost(host_.get());
    CheckBreak = false;
  }

  static void EnterGraphics() {
    int driver = kDetect, mode = 0;
    DetectGraph(driver, mode);
    InitGraph(driver, mode, "");
    SetBkColor(1);
    ClearViewPort();
  }

  static void FillSquare(int colour) {
    SetFillStyle(SolidFill, colour);
    Bar(0, 0, 9, 9);
  }

  PngPicture Shot(const std::string& name) {
    PngPicture png;
    EXPECT_TRUE(ReadPng((dir_ / (name + ".png")).string(), png)) << name;
    return png;
  }

  fs::path dir_;
  std::unique_ptr<HeadlessHost> host_;
};

// The first BiosReadKey takes shot:before and then returns Enter. The second takes shot:after,
// finds no more keys, saves final.png and throws, so both later pictures show the green square.
TEST_F(FakeProgram, ShotsShowThePageAtTheNextKeyWait) {
  Start("shot:before Enter shot:after");
  EXPECT_THROW(
      {
        EnterGraphics();
        FillSquare(4);
        Sound(440);
        Delay(100);
        NoSound();
        EXPECT_FALSE(fs::exists(dir_ / "before.png"));
        BiosKey enter = BiosReadKey();
        EXPECT_EQ(enter.ch, 13);
        FillSquare(2);
        Delay(50);
        BiosReadKey();
      },
      ScriptEnded);
  PngPicture before = Shot("before"), after = Shot("after"), final = Shot("final");
  EXPECT_EQ(before.width, 640);
  EXPECT_EQ(before.height, 350);
  EXPECT_EQ(before.At(0, 0), 0xAA0000u);
  EXPECT_EQ(before.At(10, 10), 0x0000AAu);  // cleared to colour 0: the blue background
  EXPECT_EQ(after.At(0, 0), 0x00AA00u);
  EXPECT_EQ(final.At(0, 0), 0x00AA00u);
  // Only the delays move the clock, 100 + 50 ms; drawing, sound and key reads take no time.
  EXPECT_EQ(host_->NowMs(), 150u);
}

TEST_F(FakeProgram, MonochromeScreenAndShots) {
  Start("shot:mono", /*mono=*/true);
  EXPECT_THROW(
      {
        EnterGraphics();
        FillSquare(4);
        ReadKey();
      },
      ScriptEnded);
  PngPicture mono = Shot("mono");
  EXPECT_EQ(mono.width, 720);
  EXPECT_EQ(mono.height, 348);
  // Colour 4 is red on the colour screen; here it comes out white, and the background set to 1
  // stays black.
  EXPECT_EQ(mono.At(0, 0), 0xFFFFFFu);
  EXPECT_EQ(mono.At(10, 10), 0x000000u);
}

TEST_F(FakeProgram, TheTraceFollowsTextPagesAndTheSpeaker) {
  Start("x");
  EnterGraphics();
  SetVisualPage(1);
  SetColor(14);
  DrawText(100, 50, "ข้อสอบ"_dc);
  Sound(1500);
  Delay(50);
  NoSound();
  EXPECT_EQ(ReadKey(), 'x');
  SetVisualPage(0);
  const std::vector<std::string> expected = {
      "0\tshow\t1", "0\ttext\t100\t50\t14\tข้อสอบ", "0\tsound\t1500", "50\tnosound", "50\tshow\t0",
  };
  EXPECT_EQ(host_->Trace(), expected);
}

TEST_F(FakeProgram, ATunePollingBetweenNotesDoesNotCatchTheScriptsKey) {
  Start("Enter");
  EnterGraphics();
  int notes = 0;
  for (; notes < 5; ++notes) {
    Sound(494);
    Delay(291);
    NoSound();
    Delay(42);
    // KeyPressed only polls, and an untimed key is held back until a real key wait. If the poll
    // got Enter, the loop would stop with notes at 0.
    if (KeyPressed()) break;
  }
  EXPECT_EQ(notes, 5);
  EXPECT_EQ(ReadKey(), 13);
  EXPECT_EQ(host_->NowMs(), 5u * 333u);
}

TEST_F(FakeProgram, AClockLoopTicksThroughAWaitAndTheKeyStopsIt) {
  Start("wait:2500 F1 Esc");
  EnterGraphics();
  int ticks = 0;
  uint64_t next = NowMs() + 1000;
  // The deadlines at 1000 and 2000 pass without a key and count as ticks. The third wait, until
  // 3000, is cut short at 2500 by F1, which stays unread for ReadKey.
  while (!WaitKeyUntil(next)) {
    ++ticks;
    next += 1000;
  }
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(NowMs(), 2500u);
  // F1 has no character, so it takes two reads: 0, then its scan code 0x3B. Esc follows at the
  // same moment.
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_EQ(ReadKey(), 0x3B);
  EXPECT_EQ(ReadKey(), 27);
  EXPECT_EQ(NowMs(), 2500u);
}

TEST_F(FakeProgram, TheIdleClockEndsTheRunTenSecondsOnWithCodeThree) {
  fs::path trace = dir_ / "trace.txt";
  fs::path shots = dir_;
  // EXPECT_EXIT runs the block in a child process, so its effects are checked through the files it
  // leaves. With no script, ten one-second waits bring the clock to 10000 ms, and the tone is
  // stopped before the exit line is written.
  EXPECT_EXIT(
      {
        HeadlessOptions options;
        options.tracePath = trace.string();
        options.shotsDir = shots.string();
        static HeadlessHost* host = new HeadlessHost(options);
        AttachHost(host);
        EnterGraphics();
        Sound(440);
        for (;;) WaitKeyUntil(NowMs() + 1000);
      },
      testing::ExitedWithCode(3), "script ended: the program waits for a key");
  std::ifstream in(trace);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "0\tsound\t440\n10000\tnosound\n10000\texit\t3\n");
  EXPECT_TRUE(fs::exists(shots / "final.png"));
}

}  // namespace
