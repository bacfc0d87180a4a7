// A host for the platform's own tests: keys arrive at scripted virtual
// times, time moves only when the platform waits, and every wait is noted.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/host.h"

class FakeHost : public Host {
 public:
  struct Wait {
    std::optional<uint64_t> deadlineMs;
    bool forKey;
  };
  struct TimedKey {
    uint64_t atMs;
    BiosKey key;
  };

  // A key that comes at virtual time `atMs` (or as soon as it is waited for).
  void AddKey(BiosKey key, uint64_t atMs = 0) { keys.push_back({atMs, key}); }

  bool WantsMonochrome() override { return false; }
  void SetGraphicsMode(bool) override {}
  void ShowPage(const ScreenView&, bool) override {}
  uint64_t NowMs() override { return now; }
  LocalTime Now() override { return clock; }

  std::optional<BiosKey> WaitEvent(std::optional<uint64_t> deadlineMs, bool forKey) override {
    waits.push_back({deadlineMs, forKey});
    if (!keys.empty() && (!deadlineMs || keys.front().atMs <= *deadlineMs)) {
      now = std::max(now, keys.front().atMs);
      const BiosKey key = keys.front().key;
      keys.pop_front();
      return key;
    }
    // Nothing will ever come: a test that waits here would hang.
    if (!deadlineMs) throw std::runtime_error("waits for a key that no script gives");
    now = std::max(now, *deadlineMs);
    return std::nullopt;
  }

  void StartTone(int hz) override { tones.push_back(hz); }
  void StopTone() override { tones.push_back(0); }
  void WriteText(std::string_view text) override { written += text; }
  void Shutdown(int code) override {
    // Seen by the death tests, which watch the child's standard error.
    std::fprintf(stderr, "shutdown %d\n", code);
  }

  std::deque<TimedKey> keys;
  uint64_t now = 0;
  LocalTime clock;
  std::vector<Wait> waits;
  std::vector<int> tones;  // 0 for a stop
  std::string written;
};
