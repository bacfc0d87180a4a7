// A host for the tests of the screen building blocks and the tunes: virtual
// time, keys that arrive at chosen moments, and a record of the tones, the
// texts drawn and the waits.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/bioskeys.h"
#include "platform/crt.h"
#include "platform/host.h"
#include "screen/graphics.h"

struct ToneEvent {
  uint64_t atMs;
  int hz;  // 0: the speaker went off
};

struct TextEvent {
  int x, y, colour;
  std::string bytes;
};

class FakeHost : public Host {
 public:
  // The clock shows hour:minute:second.000 at virtual time 0.
  explicit FakeHost(bool mono = false, int hour = 9, int minute = 0, int second = 0)
      : mono_(mono), startMs_((uint64_t(hour) * 3600 + minute * 60 + second) * 1000) {}

  // A key that arrives at virtual time atMs (keys must be added in order).
  void KeyAt(uint64_t atMs, BiosKey key) { keys_.push_back({atMs, key, false}); }
  // A printable character, or '\r' for Enter and '\b' for Backspace.
  void CharAt(uint64_t atMs, char c) {
    BiosKey key;
    if (c == '\r') {
      key = {13, bioskeys::kScanEnter};
    } else if (c == '\b') {
      key = {8, bioskeys::kScanBackspace};
    } else if (!bioskeys::AsciiKey(c, key)) {
      throw std::invalid_argument("no key for this character");
    }
    KeyAt(atMs, key);
  }
  // Keys typed one after the other, each as soon as the program waits for a
  // key (not while it sits out a delay or polls).
  void Type(const std::string& chars) {
    for (char c : chars) {
      CharAt(0, c);
      keys_.back().onDemand = true;
    }
  }

  uint64_t now = 0;
  std::vector<ToneEvent> tones;
  std::vector<TextEvent> texts;
  int waits = 0;
  int timeReads = 0;
  // Called at the start of every wait, before a key can come.
  std::function<void()> onWait;
  ScreenView view;

  bool WantsMonochrome() override { return mono_; }
  void SetGraphicsMode(bool) override {}
  void ShowPage(const ScreenView& v, bool) override { view = v; }
  uint64_t NowMs() override { return now; }
  LocalTime Now() override {
    ++timeReads;
    const uint64_t ms = (startMs_ + now) % kDay;
    LocalTime t;
    t.hour = int(ms / 3600000);
    t.minute = int(ms / 60000 % 60);
    t.second = int(ms / 1000 % 60);
    t.hundredths = int(ms / 10 % 100);
    return t;
  }
  std::optional<BiosKey> WaitEvent(std::optional<uint64_t> deadlineMs, bool forKey) override {
    ++waits;
    if (onWait) onWait();
    if (next_ < keys_.size() && (forKey || !keys_[next_].onDemand) &&
        (!deadlineMs || keys_[next_].atMs <= *deadlineMs)) {
      if (keys_[next_].atMs > now) now = keys_[next_].atMs;
      return keys_[next_++].key;
    }
    if (!deadlineMs) throw std::runtime_error("the program waits for a key and none is left");
    if (*deadlineMs > now) now = *deadlineMs;
    return std::nullopt;
  }
  void StartTone(int hz) override { tones.push_back({now, hz}); }
  void StopTone() override {
    if (!tones.empty() && tones.back().hz == 0) return;  // already off
    tones.push_back({now, 0});
  }
  void WriteText(std::string_view) override {}
  void NoteText(int x, int y, int colour, std::string_view bytes) override {
    texts.push_back({x, y, colour, std::string(bytes)});
  }

  bool AllKeysDelivered() const { return next_ == keys_.size(); }
  void SetMono(bool mono) { mono_ = mono; }
  // The clock shows hour:minute:second.000 at the present virtual time.
  void SetClock(int hour, int minute, int second) {
    startMs_ = (uint64_t(hour) * 3600 + minute * 60 + second) * 1000 + kDay - now % kDay;
  }

 private:
  static constexpr uint64_t kDay = 24ull * 3600 * 1000;
  struct TimedKey {
    uint64_t atMs;
    BiosKey key;
    bool onDemand = false;
  };
  bool mono_;
  uint64_t startMs_;
  std::vector<TimedKey> keys_;
  size_t next_ = 0;
};

// Each test runs on a fresh host in graphics mode, with an empty keyboard.
class HostFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    AttachHost(&host);
    CheckBreak = false;              // as the program runs
    while (KeyPressed()) ReadKey();  // nothing left over from an earlier test
    StartGraphics();
  }
  void TearDown() override { AttachHost(nullptr); }

  // Graphics mode again, on the monochrome adapter.
  void UseMono() {
    host.SetMono(true);
    StartGraphics();
  }

  // A pixel of the active page at screen coordinates.
  int Pixel(int x, int y) const { return GetPixel(x, y); }

  FakeHost host;
};
