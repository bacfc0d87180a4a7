#include "hosts/common/tone_schedule.h"

#include <algorithm>

ToneSchedule::ToneSchedule(int sampleRate, int latencyFrames, int16_t amplitude)
    : rate_(sampleRate), latency_(latencyFrames), amplitude_(amplitude) {}

uint64_t ToneSchedule::FrameAt(uint64_t ms) const {
  return anchorFrame_ + (ms - anchorMs_) * static_cast<uint64_t>(rate_) / 1000;
}

void ToneSchedule::Change(uint64_t nowMs, int hz) {
  hz = std::max(hz, 0);
  // A tone above half the sample rate cannot be played; it is as inaudible
  // as the speaker's own highest tones were.
  if (hz * 2 > rate_) hz = 0;

  // Drift allowance beyond the latency before the placement is renewed.
  const uint64_t slack = static_cast<uint64_t>(rate_) / 10;
  bool renew = !anchored_ || nowMs < anchorMs_;
  if (!renew) {
    uint64_t frame = FrameAt(nowMs);
    renew = frame < rendered_ || frame > rendered_ + latency_ + slack;
  }
  if (renew) {
    anchored_ = true;
    anchorMs_ = nowMs;
    anchorFrame_ = rendered_ + latency_;
  }
  Push(Step{FrameAt(nowMs), hz});
}

void ToneSchedule::Push(Step step) {
  if (count_ > 0) {
    Step& last = steps_[(first_ + count_ - 1) % kCapacity];
    step.frame = std::max(step.frame, last.frame);
    // Two changes at one frame, or no room: the later one wins.
    if (step.frame == last.frame || count_ == kCapacity) {
      last.hz = step.hz;
      return;
    }
  }
  steps_[(first_ + count_) % kCapacity] = step;
  ++count_;
}

void ToneSchedule::Render(int16_t* out, int frames) {
  for (int i = 0; i < frames; ++i) {
    while (count_ > 0 && steps_[first_].frame <= rendered_) {
      int hz = steps_[first_].hz;
      if (hz_ == 0) phase_ = 0;  // a tone begins at the start of its period
      hz_ = hz;
      first_ = (first_ + 1) % kCapacity;
      --count_;
    }
    if (hz_ == 0) {
      out[i] = 0;
    } else {
      out[i] = 2 * phase_ < rate_ ? amplitude_ : static_cast<int16_t>(-amplitude_);
      phase_ += hz_;
      if (phase_ >= rate_) phase_ -= rate_;
    }
    ++rendered_;
  }
}
