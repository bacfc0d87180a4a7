#include "platform/crt.h"

#include <gtest/gtest.h>

#include "fake_host.h"
#include "platform/bioskeys.h"

namespace {

class Console : public ::testing::Test {
 protected:
  void SetUp() override {
    AttachHost(&host);
    // Must come before the drain: with break checking on, a leftover 0, 0 key could end the test
    // program.
    CheckBreak = false;
    // Keys left over by an earlier test.
    while (KeyPressed()) ReadKey();
    // The drain itself polls the host, and that poll would upset the tests that count waits.
    host.waits.clear();
  }
  void TearDown() override { CheckBreak = true; }

  FakeHost host;
};

TEST_F(Console, ReadKeyGivesAnExtendedKeyAsZeroThenItsScanCode) {
  host.AddKey(bioskeys::FunctionKey(1));
  host.AddKey({'a', 0x1E});
  host.AddKey({0, bioskeys::kScanDown});
  // Five reads need only three waits, because the second half of an extended key is handed out
  // without asking the host again.
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_TRUE(KeyPressed());  // the scan code half is still waiting
  EXPECT_EQ(ReadKey(), 59);
  EXPECT_EQ(ReadKey(), 'a');
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_EQ(ReadKey(), 80);
  // Each key was waited for without a deadline, as a wait for a key.
  ASSERT_EQ(host.waits.size(), 3u);
  for (const FakeHost::Wait& wait : host.waits) {
    EXPECT_FALSE(wait.deadlineMs.has_value());
    EXPECT_TRUE(wait.forKey);
  }
}

TEST_F(Console, KeyPressedPollsWithoutWaitingAndKeepsTheKey) {
  host.now = 1000;
  // A poll is a wait whose deadline is the present moment, so the clock stays at 1000.
  EXPECT_FALSE(KeyPressed());
  ASSERT_EQ(host.waits.size(), 1u);
  EXPECT_EQ(host.waits[0].deadlineMs, 1000u);
  EXPECT_FALSE(host.waits[0].forKey);
  EXPECT_EQ(host.now, 1000u);

  host.AddKey({'x', 0x2D}, 1000);
  // The first poll takes the key out of the host's queue, so the console has to hold it for the
  // second poll and for ReadKey.
  EXPECT_TRUE(KeyPressed());
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'x');
  EXPECT_FALSE(KeyPressed());
}

TEST_F(Console, DelayWaitsItsTimeAndKeepsTheKeysThatCome) {
  host.now = 50;
  host.AddKey({'1', 0x02}, 100);
  host.AddKey({0, bioskeys::kScanUp}, 200);
  // The deadline is fixed once, at 50 + 500 = 550. The keys at 100 and 200 cut a wait short, and
  // the next one uses the same deadline instead of a fresh 500.
  Delay(500);
  EXPECT_EQ(host.now, 550u);
  for (const FakeHost::Wait& wait : host.waits) {
    EXPECT_EQ(wait.deadlineMs, 550u);
    EXPECT_FALSE(wait.forKey);
  }
  const size_t waitsAfterDelay = host.waits.size();
  EXPECT_EQ(ReadKey(), '1');
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_EQ(ReadKey(), bioskeys::kScanUp);
  EXPECT_EQ(host.waits.size(), waitsAfterDelay);  // no new wait: they were buffered
}

TEST_F(Console, DelayOfNothingDoesNotWait) {
  Delay(0);
  Delay(-5);
  EXPECT_TRUE(host.waits.empty());
}

TEST_F(Console, WaitKeyUntilSleepsToTheDeadlineOrTheKey) {
  // The argument is a point in time, not a duration; the clock starts at 0 here, so both would
  // give 300, but the later call with 1000 starts from 300.
  EXPECT_FALSE(WaitKeyUntil(300));
  EXPECT_EQ(host.now, 300u);
  ASSERT_FALSE(host.waits.empty());
  EXPECT_TRUE(host.waits.back().forKey);

  host.AddKey({'q', 0x10}, 400);
  EXPECT_TRUE(WaitKeyUntil(1000));
  EXPECT_EQ(host.now, 400u);
  // A key already waiting returns at once.
  const size_t waits = host.waits.size();
  EXPECT_TRUE(WaitKeyUntil(5000));
  EXPECT_EQ(host.waits.size(), waits);
  EXPECT_EQ(ReadKey(), 'q');
}

TEST_F(Console, BiosReadKeyGivesBothCodesAtOnce) {
  host.AddKey(bioskeys::CtrlLetter('c'));
  host.AddKey({0, bioskeys::kScanPgDn});
  const BiosKey ctrlC = BiosReadKey();
  EXPECT_EQ(ctrlC.ch, 3);
  EXPECT_EQ(ctrlC.scan, 0x2E);
  const BiosKey pgDn = BiosReadKey();
  EXPECT_EQ(pgDn.ch, 0);
  EXPECT_EQ(pgDn.scan, 0x51);
}

TEST_F(Console, CtrlBreakIsAnOrdinaryKeyWithBreakCheckingOff) {
  host.AddKey({0, 0});
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_EQ(ReadKey(), 0);
}

TEST_F(Console, CtrlBreakEndsTheProgramWithBreakCheckingOn) {
  CheckBreak = true;
  host.AddKey({0, 0});
  // The call runs in a child process, so the exit does not end the test program. The text comes
  // from the host's Shutdown and shows that the host was told before the exit.
  EXPECT_EXIT(ReadKey(), ::testing::ExitedWithCode(255), "shutdown 255");
}

// Closing the window: in a test it is Ctrl-C, once however often the window
// is closed before the test reads it, also past a full buffer; elsewhere the
// program ends at once with code 0.
TEST_F(Console, ClosingTheWindowAsksInATestAndEndsElsewhere) {
  SetClosingAsks(true);
  for (int i = 0; i < 15; ++i) host.AddKey({'a', 0x1E});
  Delay(1);  // the keys fill the buffer meanwhile
  EXPECT_TRUE(WindowClosed());
  EXPECT_TRUE(WindowClosed());
  int ctrlC = 0, read = 0;
  while (KeyWaiting()) {
    const BiosKey key = BiosReadKey();
    ++read;
    if (key.ch == 3 && key.scan == 0x2E) ++ctrlC;
  }
  EXPECT_EQ(ctrlC, 1);
  EXPECT_EQ(read, 16) << "typed keys kept, the close after them";
  EXPECT_TRUE(WindowClosed()) << "a close after the first was read asks again";
  EXPECT_EQ(BiosReadKey().ch, 3);
  SetClosingAsks(false);
  EXPECT_EXIT(WindowClosed(), ::testing::ExitedWithCode(0), "shutdown 0");
}

TEST_F(Console, HaltLetsTheHostFinishAndExitsWithTheCode) {
  EXPECT_EXIT(Halt(7), ::testing::ExitedWithCode(7), "shutdown 7");
}

TEST_F(Console, SoundStartsAndStopsTheHostsTone) {
  Sound(440);
  NoSound();
  Sound(0);  // no tone of 0 Hz: silence
  EXPECT_EQ(host.tones, (std::vector<int>{440, 0, 0}));
}

TEST_F(Console, WriteGoesToTheTextScreen) {
  Write("Runtime");
  WriteLn(" error");
  EXPECT_EQ(host.written, "Runtime error\n");
}

}  // namespace
