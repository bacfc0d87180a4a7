// A key script played in real time, for the page's ?keys= automation.
//
// The words are those of the headless runner's key script. Each key is
// handed over when the program next waits for a key, after the one before it
// was used; `wait:MS` lets MS milliseconds of the page's clock pass first,
// and the key right after a wait comes at its time even in the middle of a
// delay or a tune. `click:X,Y` comes as a key does, when the program waits
// for one. `away:MS` tells the program that the page lost the focus, and
// MS milliseconds later that it came back. `shot:` words are skipped: screenshots are the browser's
// business. When the script is used up the keyboard alone drives the program.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "hosts/headless/keyscript.h"

class ScriptFeed {
 public:
  void Add(const std::vector<ScriptItem>& items);

  // The key due at `nowMs`, if any. `forKey` tells whether the program waits
  // for a key (a key read or an idle wait) rather than sitting out a delay.
  std::optional<BiosKey> Take(uint64_t nowMs, bool forKey);
  // The click (a `click:X,Y` item) at the head, when the program waits for a
  // key: it comes as the next key would.
  std::optional<ScriptItem> TakeClick(uint64_t nowMs, bool forKey);
  // True when a `cut` is at the head and the program waits for a key: the
  // page ends there, as the power would.
  bool TakeCut(uint64_t nowMs, bool forKey);

  // When the next key may fall due by the clock alone (the end of a running
  // wait:), if a wait is under way; the host sleeps no longer than that. A
  // wait: starts when the feed first finds it at its head.
  std::optional<uint64_t> NextDueMs(uint64_t nowMs);

  bool UsedUp() const { return items_.empty(); }

 private:
  // Drops the shots at the head and starts the wait there, if any.
  void Settle(uint64_t nowMs);

  std::deque<ScriptItem> items_;
  std::optional<uint64_t> waitEndsAt_;  // of the wait: item at the head
  bool afterWait_ = false;              // the key at the head followed a wait:
  std::optional<uint64_t> backAt_;      // when the wait of an away: ended
};
