// The speaker through waveOut: a square wave at a modest volume, rendered by
// the tone schedule into a few blocks that the program's own thread fills
// again as the device hands them back (its event wakes the host's wait).
//
// The device is opened at the first tone and closed again after a few
// seconds of silence, so that a program at rest has nothing waking it up.
// Without a sound device the program runs silently, and says nothing of it.
#pragma once

#include <windows.h>
// mmsystem.h needs the types of windows.h before it.
#include <mmsystem.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "hosts/common/tone_schedule.h"

class Win32Speaker {
 public:
  Win32Speaker() = default;
  Win32Speaker(const Win32Speaker&) = delete;
  Win32Speaker& operator=(const Win32Speaker&) = delete;
  ~Win32Speaker() { Close(); }

  // The tone from `nowMs` on (0: silence).
  void Set(uint64_t nowMs, int hz);
  // Closes the device once it has been silent long enough. Returns the time
  // at which to call again, if the device is still open and silent.
  std::optional<uint64_t> CloseWhenIdle(uint64_t nowMs);
  // Signalled when the device has played a block; null while it is closed.
  HANDLE BlockDone() const { return event_; }
  // Renders and hands back every block the device has played.
  void Refill();
  void Close();

 private:
  static constexpr int kBlocks = 4;
  bool Open();
  void Queue(int index);

  HWAVEOUT device_ = nullptr;
  HANDLE event_ = nullptr;
  bool unavailable_ = false;
  std::unique_ptr<ToneSchedule> schedule_;
  std::array<WAVEHDR, kBlocks> headers_{};
  std::array<std::vector<int16_t>, kBlocks> blocks_;
  int hz_ = 0;  // what the program last asked for
  uint64_t silentSince_ = 0;
};
