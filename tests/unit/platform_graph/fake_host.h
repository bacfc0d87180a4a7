// A host that only records what the graphics device and the console ask of
// it: enough to run the device on either adapter without a window.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <vector>

#include "platform/host.h"

class FakeHost : public Host {
 public:
  bool mono = false;

  bool graphicsOn = false;
  std::vector<int> notedPages;
  int shows = 0;
  ScreenView lastView;
  bool lastChanged = false;
  std::deque<BiosKey> keys;  // given out one per wait
  uint64_t now = 0;

  bool WantsMonochrome() override { return mono; }
  void SetGraphicsMode(bool on) override { graphicsOn = on; }
  void ShowPage(const ScreenView& view, bool changed) override {
    ++shows;
    lastView = view;
    lastChanged = changed;
  }
  uint64_t NowMs() override { return now; }
  LocalTime Now() override { return LocalTime{}; }
  std::optional<BiosKey> WaitEvent(std::optional<uint64_t> deadlineMs, bool /*forKey*/) override {
    if (!keys.empty()) {
      const BiosKey key = keys.front();
      keys.pop_front();
      return key;
    }
    if (deadlineMs) {
      now = std::max(now, *deadlineMs);
      return std::nullopt;
    }
    ADD_FAILURE() << "the program waits for a key that the test never gives";
    return BiosKey{13, 0x1C};
  }
  void StartTone(int /*hz*/) override {}
  void StopTone() override {}
  void WriteText(std::string_view /*text*/) override {}
  void NoteShowPage(int page) override { notedPages.push_back(page); }
};
