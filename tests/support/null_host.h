// A host that does nothing: no window, no time passing, no keys. Tests that
// need only the graphics device derive from it and override what they watch.
#pragma once

#include <optional>
#include <string_view>

#include "platform/host.h"

class NullHost : public Host {
 public:
  bool WantsMonochrome() override { return false; }
  void SetGraphicsMode(bool) override {}
  void ShowPage(const ScreenView&, bool) override {}
  uint64_t NowMs() override { return 0; }
  LocalTime Now() override { return {}; }
  std::optional<BiosKey> WaitEvent(std::optional<uint64_t>, bool) override { return std::nullopt; }
  void StartTone(int) override {}
  void StopTone() override {}
  void WriteText(std::string_view) override {}
};
