/*
 * Plays a queue of script items against the caller's clock. Every query first runs Settle, which
 * works off shots, focus changes and finished waits until a key, click, cut or running wait heads
 * the queue. The Take calls then remove that head only if it is of their own kind, so items leave
 * strictly in script order.
 */
#include "hosts/web/script_feed.h"

#include "platform/focus.h"

void ScriptFeed::Add(const std::vector<ScriptItem>& items) {
  items_.insert(items_.end(), items.begin(), items.end());
}

void ScriptFeed::Settle(uint64_t nowMs) {
  while (!items_.empty()) {
    ScriptItem& head = items_.front();
    if (head.kind == ScriptItem::kShot) {
      items_.pop_front();
      continue;
    }
    if (head.kind == ScriptItem::kAway) {
      // The page loses the focus now; the absence is a wait ended by its
      // return.
      HostAttentionChanged(false, nowMs);
      // The item keeps its waitMs and becomes the wait itself. The insertion below invalidates
      // `head`, so the loop must fetch it again.
      head.kind = ScriptItem::kWait;
      ScriptItem back;
      back.kind = ScriptItem::kBack;
      items_.insert(items_.begin() + 1, back);
      continue;
    }
    if (head.kind == ScriptItem::kBack) {
      // Dated by the wait's end, not by this call: an away of 500 ms begun at 1000 and noticed at
      // 1700 reports 1500.
      HostAttentionChanged(true, backAt_.value_or(nowMs));
      backAt_.reset();
      items_.pop_front();
      continue;
    }
    if (head.kind != ScriptItem::kWait) return;
    if (!waitEndsAt_) waitEndsAt_ = nowMs + head.waitMs;
    if (nowMs < *waitEndsAt_) return;
    // Over: the next item starts from the moment this one ended, so that
    // waits in a row add up whatever the program did meanwhile.
    uint64_t endedAt = *waitEndsAt_;
    items_.pop_front();
    waitEndsAt_.reset();
    afterWait_ = true;
    backAt_ = endedAt;
    // Waits of 100 and 50 begun at 1000, the first noticed over at 1130, end at 1150, not 1180.
    if (!items_.empty() && items_.front().kind == ScriptItem::kWait) {
      waitEndsAt_ = endedAt + items_.front().waitMs;
    }
  }
}

std::optional<BiosKey> ScriptFeed::Take(uint64_t nowMs, bool forKey) {
  Settle(nowMs);
  if (items_.empty() || items_.front().kind != ScriptItem::kKey) return std::nullopt;
  if (!forKey && !afterWait_) return std::nullopt;
  BiosKey key = items_.front().key;
  items_.pop_front();
  afterWait_ = false;
  // Starts a wait behind the key now rather than at the next query.
  Settle(nowMs);
  return key;
}

std::optional<uint64_t> ScriptFeed::NextDueMs(uint64_t nowMs) {
  Settle(nowMs);
  return waitEndsAt_;
}

std::optional<ScriptItem> ScriptFeed::TakeClick(uint64_t nowMs, bool forKey) {
  Settle(nowMs);
  // Unlike a key, a click right after a wait still needs forKey.
  if (!forKey || items_.empty() || items_.front().kind != ScriptItem::kClick) return std::nullopt;
  ScriptItem click = items_.front();
  items_.pop_front();
  afterWait_ = false;
  Settle(nowMs);
  return click;
}

bool ScriptFeed::TakeCut(uint64_t nowMs, bool forKey) {
  Settle(nowMs);
  if (!forKey || items_.empty() || items_.front().kind != ScriptItem::kCut) return false;
  items_.pop_front();
  return true;
}
