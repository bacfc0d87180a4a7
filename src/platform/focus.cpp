/*
 * Reduces repeated attention reports to real changes and stores the new state before calling the
 * listener, so AttentionPresent already agrees inside that call.
 */
#include "platform/focus.h"

#include <utility>

namespace {

bool present = true;
std::function<void(bool, uint64_t)> listener;

}  // namespace

void HostAttentionChanged(bool nowPresent, uint64_t nowMs) {
  if (nowPresent == present) return;
  present = nowPresent;
  if (listener) listener(present, nowMs);
}

void SetAttentionListener(std::function<void(bool, uint64_t)> l) {
  listener = std::move(l);
}

bool AttentionPresent() {
  return present;
}
