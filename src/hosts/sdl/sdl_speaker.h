// The speaker through SDL audio: a square wave at a modest volume.
//
// The audio device is opened at the first tone and closed again after a few
// seconds of silence, so that a program at rest has no audio thread waking
// up. With no audio device at all the program runs silently.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "hosts/common/tone_schedule.h"

class SdlSpeaker {
 public:
  SdlSpeaker() = default;
  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;
  ~SdlSpeaker() { Close(); }

  // The tone from `nowMs` on (0: silence).
  void Set(uint64_t nowMs, int hz);
  // Closes the device once it has been silent long enough. Returns the time
  // at which to call again, if the device is still open and silent.
  std::optional<uint64_t> CloseWhenIdle(uint64_t nowMs);
  void Close();

 private:
  bool Open();
  static void Fill(void* speaker, Uint8* stream, int bytes);

  SDL_AudioDeviceID device_ = 0;
  bool unavailable_ = false;
  std::unique_ptr<ToneSchedule> schedule_;
  int hz_ = 0;  // what the program last asked for
  uint64_t silentSince_ = 0;
};
