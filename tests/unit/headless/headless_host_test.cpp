// The headless host on its own, called as the platform calls it.
#include "hosts/headless/headless_host.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "png_reader.h"

namespace fs = std::filesystem;

namespace {

struct ScriptEnded {};

fs::path FreshDir(const std::string& name) {
  fs::path dir =
      fs::temp_directory_path() / ("khosob_headless_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A page of one colour with a few marked pixels, as the platform hands it over.
struct Page {
  explicit Page(int w = 640, int h = 350, uint8_t fill = 0) : width(w), height(h) {
    pixels.assign(size_t(w) * size_t(h), fill);
  }
  ScreenView View(bool mono = false, int background = 0) const {
    return ScreenView{pixels.data(), width, height, mono, background};
  }
  int width, height;
  std::vector<uint8_t> pixels;
};

// Gives the host a script and makes the script's end throw.
void UseScript(HeadlessHost& host, const std::string& script) {
  std::string error;
  EXPECT_TRUE(host.AddScript(script, error)) << error;
  host.SetOnScriptEnd([] { throw ScriptEnded{}; });
}

// --- The trace -----------------------------------------------------------------

TEST(HeadlessTrace, EventsBecomeTabSeparatedLinesStampedWithVirtualTime) {
  fs::path dir = FreshDir("trace");
  HeadlessOptions options;
  options.tracePath = (dir / "trace.txt").string();
  HeadlessHost host(options);
  host.NoteShowPage(1);
  host.NoteText(112, 40, 14, "KH\xA1\xCE");  // "KH" and the display codes of ก and ะ
  host.WaitEvent(250, false);                // a Delay of 250 ms
  host.StartTone(494);
  host.StartTone(494);  // the speaker already sounds so: no line
  host.WaitEvent(541, false);
  host.StopTone();
  host.StopTone();  // already silent: no line
  host.StartTone(440);
  host.Shutdown(0);
  const std::vector<std::string> expected = {
      "0\tshow\t1",      "0\ttext\t112\t40\t14\tKHกะ",
      "250\tsound\t494", "541\tnosound",
      "541\tsound\t440", "541\texit\t0",
  };
  EXPECT_EQ(host.Trace(), expected);
  std::string file;
  for (const std::string& line : expected) file += line + "\n";
  EXPECT_EQ(ReadFile(dir / "trace.txt"), file);
}

TEST(HeadlessTrace, TextThatCannotBreakTheLine) {
  HeadlessHost host;
  // A tab, a line end, a byte without a character and the underline toggle.
  host.NoteText(-8, 0, 0, std::string("a\tb\nc\x60\x13 \xFF", 9));
  ASSERT_EQ(host.Trace().size(), 1u);
  EXPECT_EQ(host.Trace()[0], "0\ttext\t-8\t0\t0\ta\\x09b\\x0Ac\\x60\\x13 \\xFF");
}

// --- The virtual clock -------------------------------------------------------------

TEST(HeadlessClock, StartsOnTheDefaultMondayMorning) {
  HeadlessHost host;
  LocalTime t = host.Now();
  EXPECT_EQ(t.year, 2026);
  EXPECT_EQ(t.month, 1);
  EXPECT_EQ(t.day, 5);
  EXPECT_EQ(t.dayOfWeek, 1);
  EXPECT_EQ(t.hour, 9);
  EXPECT_EQ(t.minute, 0);
  EXPECT_EQ(t.second, 0);
  EXPECT_EQ(host.NowMs(), 0u);
}

TEST(HeadlessClock, DelaysMoveTimeAndTheDateFollows) {
  struct Case {
    LocalTime start;
    uint64_t ms;
    LocalTime expected;
  };
  const Case cases[] = {
      // 15 h 2.37 s later: Tuesday, just past midnight.
      {{2026, 1, 5, 1, 9, 0, 0, 0}, 54002370, {2026, 1, 6, 2, 0, 0, 2, 37}},
      // The year turns.
      {{2026, 12, 31, 4, 23, 59, 59, 0}, 1500, {2027, 1, 1, 5, 0, 0, 0, 50}},
      // A leap day, whatever day of the week the start claimed.
      {{2028, 2, 28, 0, 12, 0, 0, 0}, 86400000, {2028, 2, 29, 2, 12, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    HeadlessOptions options;
    options.start = c.start;
    HeadlessHost host(options);
    host.WaitEvent(c.ms, false);
    LocalTime t = host.Now();
    SCOPED_TRACE(std::to_string(c.expected.year) + "-" + std::to_string(c.expected.day));
    EXPECT_EQ(host.NowMs(), c.ms);
    EXPECT_EQ(t.year, c.expected.year);
    EXPECT_EQ(t.month, c.expected.month);
    EXPECT_EQ(t.day, c.expected.day);
    EXPECT_EQ(t.dayOfWeek, c.expected.dayOfWeek);
    EXPECT_EQ(t.hour, c.expected.hour);
    EXPECT_EQ(t.minute, c.expected.minute);
    EXPECT_EQ(t.second, c.expected.second);
    EXPECT_EQ(t.hundredths, c.expected.hundredths);
  }
}

TEST(HeadlessClock, APollOrAPastDeadlineNeverMovesTimeBack) {
  HeadlessHost host;
  host.WaitEvent(1000, false);
  host.WaitEvent(400, false);
  host.WaitEvent(1000, false);
  EXPECT_EQ(host.NowMs(), 1000u);
}

// --- Keys ---------------------------------------------------------------------------

TEST(HeadlessKeys, KeysComeOnlyWhileTheProgramWaitsForOne) {
  HeadlessHost host;
  UseScript(host, "a Up");
  // A delay and a poll get nothing: the key would land in a beep or a tune.
  EXPECT_FALSE(host.WaitEvent(100, false));
  EXPECT_FALSE(host.WaitEvent(100, false));
  std::optional<BiosKey> a = host.WaitEvent(std::nullopt, true);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->ch, 'a');
  // The program used the key and polls again: the next key waits for the
  // next key wait.
  EXPECT_FALSE(host.WaitEvent(host.NowMs(), false));
  std::optional<BiosKey> up = host.WaitEvent(5000, true);
  ASSERT_TRUE(up);
  EXPECT_EQ(up->ch, 0);
  EXPECT_EQ(up->scan, 0x48);
  EXPECT_EQ(host.NowMs(), 100u);
}

TEST(HeadlessKeys, AWaitCountsFromTheStartAndItsKeyComesOnTime) {
  HeadlessHost host;
  UseScript(host, "wait:1500 x wait:300 y");
  host.WaitEvent(200, false);  // the program starts with a delay
  // An idle wait of the clock, one second at a time.
  EXPECT_FALSE(host.WaitEvent(1000, true));
  EXPECT_EQ(host.NowMs(), 1000u);
  std::optional<BiosKey> x = host.WaitEvent(host.NowMs() + 1000, true);
  ASSERT_TRUE(x);
  EXPECT_EQ(x->ch, 'x');
  EXPECT_EQ(host.NowMs(), 1500u);
  // A timed key comes in the middle of a delay, as a key pressed during a
  // tune would.
  std::optional<BiosKey> y = host.WaitEvent(2000, false);
  ASSERT_TRUE(y);
  EXPECT_EQ(y->ch, 'y');
  EXPECT_EQ(host.NowMs(), 1800u);
}

TEST(HeadlessKeys, ABlockingReadSitsOutTheWholeWait) {
  HeadlessHost host;
  UseScript(host, "Enter wait:750 Esc");
  ASSERT_TRUE(host.WaitEvent(std::nullopt, true));
  std::optional<BiosKey> esc = host.WaitEvent(std::nullopt, true);
  ASSERT_TRUE(esc);
  EXPECT_EQ(esc->ch, 27);
  EXPECT_EQ(host.NowMs(), 750u);
}

// --- Shots -------------------------------------------------------------------------

TEST(HeadlessShots, AShotWaitsForTheNextKeyWaitAndShowsThatPicture) {
  fs::path dir = FreshDir("shots");
  HeadlessOptions options;
  options.shotsDir = dir.string();
  HeadlessHost host(options);
  UseScript(host, "shot:first Enter shot:second");
  Page blue(640, 350, 1), red(640, 350, 4);
  host.ShowPage(blue.View(), true);
  host.WaitEvent(300, false);
  EXPECT_FALSE(fs::exists(dir / "first.png"));  // not during a delay
  host.ShowPage(red.View(), true);
  ASSERT_TRUE(host.WaitEvent(std::nullopt, true));  // Enter, after the shot
  host.ShowPage(blue.View(), true);
  EXPECT_FALSE(fs::exists(dir / "second.png"));
  EXPECT_THROW(host.WaitEvent(std::nullopt, true), ScriptEnded);
  PngPicture first, second;
  ASSERT_TRUE(ReadPng((dir / "first.png").string(), first));
  ASSERT_TRUE(ReadPng((dir / "second.png").string(), second));
  EXPECT_EQ(first.At(0, 0), 0xAA0000u);
  EXPECT_EQ(second.At(0, 0), 0x0000AAu);
}

TEST(HeadlessShots, ColourShotsUseTheEgaPaletteWithTheBackgroundForColourZero) {
  fs::path dir = FreshDir("palette");
  HeadlessHost host;
  Page page(640, 350, 0);
  for (int c = 0; c < 16; ++c) page.pixels[size_t(c)] = uint8_t(c);
  host.ShowPage(page.View(false, 1), true);
  std::string path = (dir / "p.png").string();
  ASSERT_TRUE(host.WriteShot(path));
  PngPicture png;
  ASSERT_TRUE(ReadPng(path, png));
  EXPECT_EQ(png.width, 640);
  EXPECT_EQ(png.height, 350);
  EXPECT_EQ(PngColourType(path), PNG_COLOR_TYPE_RGB);
  const uint32_t ega[16] = {0x0000AA, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                            0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                            0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  for (int c = 0; c < 16; ++c) EXPECT_EQ(png.At(c, 0), ega[c]) << "colour " << c;
  EXPECT_EQ(png.At(639, 349), 0x0000AAu);  // colour 0 shows the background, blue

  host.ShowPage(page.View(false, 0), true);
  ASSERT_TRUE(host.WriteShot(path));
  ASSERT_TRUE(ReadPng(path, png));
  EXPECT_EQ(png.At(0, 0), 0x000000u);
  EXPECT_EQ(png.At(1, 0), 0x0000AAu);
}

TEST(HeadlessShots, MonochromeShotsAreBlackAndWhiteAtTheirOwnSize) {
  fs::path dir = FreshDir("mono");
  HeadlessHost host;
  Page page(720, 348, 0);
  page.pixels[1] = 15;
  page.pixels[2] = 7;
  page.pixels[size_t(720) * 348 - 1] = 15;
  host.ShowPage(page.View(true, 1), true);
  std::string path = (dir / "m.png").string();
  ASSERT_TRUE(host.WriteShot(path));
  PngPicture png;
  ASSERT_TRUE(ReadPng(path, png));
  EXPECT_EQ(png.width, 720);
  EXPECT_EQ(png.height, 348);
  EXPECT_EQ(png.At(0, 0), 0x000000u);  // no blue background on this adapter
  EXPECT_EQ(png.At(1, 0), 0xFFFFFFu);
  EXPECT_EQ(png.At(2, 0), 0xFFFFFFu);
  EXPECT_EQ(png.At(719, 347), 0xFFFFFFu);
}

TEST(HeadlessShots, NoPictureNoShot) {
  fs::path dir = FreshDir("nopicture");
  HeadlessHost host;
  EXPECT_FALSE(host.WriteShot((dir / "x.png").string()));
  EXPECT_FALSE(fs::exists(dir / "x.png"));
}

// --- The script's end -------------------------------------------------------------------

TEST(HeadlessScriptEnd, ABlockingReadEndsTheRunAtOnceWithAFinalShot) {
  fs::path dir = FreshDir("end_blocking");
  HeadlessOptions options;
  options.shotsDir = dir.string();
  HeadlessHost host(options);
  UseScript(host, "Enter");
  Page page(640, 350, 2);
  host.ShowPage(page.View(), true);
  ASSERT_TRUE(host.WaitEvent(std::nullopt, true));
  host.WaitEvent(2000, false);  // a delay after the last key runs out as it would
  testing::internal::CaptureStderr();
  EXPECT_THROW(host.WaitEvent(std::nullopt, true), ScriptEnded);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "script ended: the program waits for a key\n");
  EXPECT_EQ(host.NowMs(), 2000u);
  PngPicture png;
  ASSERT_TRUE(ReadPng((dir / "final.png").string(), png));
  EXPECT_EQ(png.At(10, 10), 0x00AA00u);
}

TEST(HeadlessScriptEnd, AnIdleClockEndsTenVirtualSecondsAfterItBeganToWait) {
  HeadlessHost host;
  UseScript(host, "Enter");
  ASSERT_TRUE(host.WaitEvent(std::nullopt, true));
  host.WaitEvent(500, false);
  // The menu's clock: waits for a key until the next second, again and again.
  bool ended = false;
  int waits = 0;
  try {
    for (; waits < 100; ++waits) host.WaitEvent(host.NowMs() + 1000, true);
  } catch (const ScriptEnded&) {
    ended = true;
  }
  EXPECT_TRUE(ended);
  EXPECT_EQ(waits, 10);
  EXPECT_EQ(host.NowMs(), 10500u);
}

TEST(HeadlessScriptEnd, ABoundedWaitShorterThanTenSecondsRunsOut) {
  HeadlessHost host;
  UseScript(host, "");
  EXPECT_FALSE(host.WaitEvent(4000, true));  // the exit screen's wait
  EXPECT_EQ(host.NowMs(), 4000u);
  EXPECT_FALSE(host.WaitEvent(9999, true));
  EXPECT_THROW(host.WaitEvent(10001, true), ScriptEnded);
  EXPECT_EQ(host.NowMs(), 10000u);
}

TEST(HeadlessScriptEnd, WithoutATestActionTheRunEndsWithCodeThree) {
  fs::path dir = FreshDir("end_exit");
  fs::path trace = dir / "trace.txt";
  EXPECT_EXIT(
      {
        HeadlessOptions options;
        options.tracePath = trace.string();
        options.shotsDir = dir.string();
        HeadlessHost host(options);
        Page page;
        host.ShowPage(page.View(), true);
        AttachHost(&host);
        host.WaitEvent(std::nullopt, true);
      },
      testing::ExitedWithCode(3), "script ended: the program waits for a key");
  EXPECT_EQ(ReadFile(trace), "0\texit\t3\n");
  EXPECT_TRUE(fs::exists(dir / "final.png"));
}

}  // namespace
