// The speaker's sound in the window hosts (SDL, Windows): a square wave
// whose tone changes at exact sample frames, so that a note lasts exactly as
// long as the program held it.
//
// The program changes the tone at times of its clock (NowMs); the audio
// device asks for samples in blocks, ahead of time, from its own thread.
// The first change after the device opens is placed `latency` frames after
// what has been rendered; every later change keeps its distance in time to
// that one, to the frame. Only when the two clocks have drifted apart so far
// that a change would fall before what is already rendered (or far beyond
// the latency) is the placement taken afresh.
//
// Not thread-safe by itself: the owner locks the audio device around every
// call.
#pragma once

#include <array>
#include <cstdint>

class ToneSchedule {
 public:
  ToneSchedule(int sampleRate, int latencyFrames, int16_t amplitude);

  // From `nowMs` on, the wave has `hz` hertz; 0 (or less) is silence.
  void Change(uint64_t nowMs, int hz);
  // The next `frames` samples (mono).
  void Render(int16_t* out, int frames);

  // Silent now, with nothing waiting to sound.
  bool Silent() const { return hz_ == 0 && count_ == 0; }
  uint64_t RenderedFrames() const { return rendered_; }

 private:
  struct Step {
    uint64_t frame;
    int hz;
  };
  static constexpr int kCapacity = 64;

  uint64_t FrameAt(uint64_t ms) const;
  void Push(Step step);

  int rate_;
  int latency_;
  int16_t amplitude_;
  bool anchored_ = false;
  uint64_t anchorMs_ = 0, anchorFrame_ = 0;
  uint64_t rendered_ = 0;
  int hz_ = 0;
  int phase_ = 0;  // within the period, in 1 / rate_ of it: counted exactly
  std::array<Step, kCapacity> steps_{};
  int first_ = 0, count_ = 0;
};
