// The speaker's wave: tones change at exact frames, whatever the block size
// of the audio device.
#include "hosts/common/tone_schedule.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kRate = 48000;
constexpr int kLatency = 1536;
constexpr int16_t kAmp = 3000;

// Renders `frames` samples in blocks of `block`.
std::vector<int16_t> RenderFrames(ToneSchedule& s, int frames, int block = 512) {
  std::vector<int16_t> out(frames);
  for (int done = 0; done < frames; done += block) {
    s.Render(out.data() + done, std::min(block, frames - done));
  }
  return out;
}

// Index of the first and one past the last sounding sample.
std::pair<size_t, size_t> SoundingSpan(const std::vector<int16_t>& wave) {
  size_t first = wave.size(), last = 0;
  for (size_t i = 0; i < wave.size(); ++i) {
    if (wave[i] != 0) {
      first = std::min(first, i);
      last = i + 1;
    }
  }
  return {first, last};
}

TEST(ToneSchedule, ANoteLastsExactlyItsTime) {
  for (int block : {256, 512, 1000, 4096}) {
    SCOPED_TRACE(block);
    ToneSchedule s(kRate, kLatency, kAmp);
    RenderFrames(s, 3 * block, block);  // the device has been running a while
    s.Change(1000, 440);
    s.Change(1100, 0);  // 100 ms later
    std::vector<int16_t> wave = RenderFrames(s, 16384, block);
    auto [first, last] = SoundingSpan(wave);
    EXPECT_EQ(last - first, 4800u);                   // 100 ms at 48 kHz
    EXPECT_EQ(first, static_cast<size_t>(kLatency));  // placed one latency ahead
    EXPECT_TRUE(s.Silent());
  }
}

TEST(ToneSchedule, ChangesMadeBetweenBlocksKeepTheirDistances) {
  // A tune as the program plays it: each change comes while the device is
  // busy with its own blocks; the changes keep their millisecond distances.
  ToneSchedule s(kRate, kLatency, kAmp);
  std::vector<int16_t> wave;
  auto render = [&](int frames) {
    std::vector<int16_t> part = RenderFrames(s, frames, 480);
    wave.insert(wave.end(), part.begin(), part.end());
  };
  s.Change(0, 1000);  // note 1: 50 ms
  render(700);
  s.Change(50, 0);  // rest: 20 ms
  render(1300);
  s.Change(70, 2000);  // note 2: 30 ms
  render(500);
  s.Change(100, 0);
  render(10000);

  std::vector<size_t> edges;  // frames where sound starts or stops
  for (size_t i = 0; i < wave.size(); ++i) {
    bool now = wave[i] != 0, before = i > 0 && wave[i - 1] != 0;
    if (now != before) edges.push_back(i);
  }
  ASSERT_EQ(edges.size(), 4u);
  EXPECT_EQ(edges[1] - edges[0], 50u * 48);
  EXPECT_EQ(edges[2] - edges[1], 20u * 48);
  EXPECT_EQ(edges[3] - edges[2], 30u * 48);
}

TEST(ToneSchedule, SquareWaveHasTheToneFrequency) {
  ToneSchedule s(kRate, 0, kAmp);
  s.Change(0, 1000);  // 48 frames a period: 24 high, 24 low
  std::vector<int16_t> wave = RenderFrames(s, 480);
  int rises = 0;
  for (size_t i = 1; i < wave.size(); ++i) rises += wave[i - 1] < 0 && wave[i] > 0;
  EXPECT_EQ(rises, 9);  // ten periods, the first starting high
  EXPECT_EQ(wave[0], kAmp);
  EXPECT_EQ(wave[23], kAmp);
  EXPECT_EQ(wave[24], -kAmp);
}

TEST(ToneSchedule, ALateChangeIsPlacedAfresh) {
  ToneSchedule s(kRate, kLatency, kAmp);
  s.Change(0, 440);
  s.Change(10, 0);
  RenderFrames(s, 48000);  // the device ran a second with no changes
  // The program's clock says 20 ms later, the device has rendered a second:
  // the change cannot go back in time; it is placed one latency ahead.
  s.Change(20, 880);
  EXPECT_FALSE(s.Silent());
  std::vector<int16_t> wave = RenderFrames(s, 4000);
  EXPECT_EQ(SoundingSpan(wave).first, static_cast<size_t>(kLatency));
}

TEST(ToneSchedule, UnplayableTonesAreSilent) {
  ToneSchedule s(kRate, 0, kAmp);
  s.Change(0, 30000);  // above half the sample rate
  s.Change(1, -5);
  EXPECT_EQ(SoundingSpan(RenderFrames(s, 1000)).second, 0u);
  EXPECT_TRUE(s.Silent());
}

TEST(ToneSchedule, AFloodOfChangesStaysBoundedAndEndsWithTheLast) {
  ToneSchedule s(kRate, kLatency, kAmp);
  for (int i = 0; i < 1000; ++i) s.Change(static_cast<uint64_t>(i) / 4, i % 2 ? 500 : 0);
  s.Change(300, 0);
  RenderFrames(s, 48000);
  EXPECT_TRUE(s.Silent());
}

}  // namespace
