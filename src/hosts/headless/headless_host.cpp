#include "hosts/headless/headless_host.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "hosts/headless/shot_png.h"
#include "hosts/headless/virtual_clock.h"
#include "platform/crt.h"
#include "platform/focus.h"
#include "platform/utf8_path.h"
#include "screen/displaycode.h"

HeadlessHost::HeadlessHost(HeadlessOptions options)
    : options_(std::move(options)), utcOffsetMinutes_(ZoneOffsetMinutes(options_.start)) {
  if (!options_.tracePath.empty()) traceFile_ = std::fopen(options_.tracePath.c_str(), "w");
}

HeadlessHost::~HeadlessHost() {
  if (traceFile_ != nullptr) std::fclose(traceFile_);
}

bool HeadlessHost::AddScript(std::string_view script, std::string& error) {
  std::vector<ScriptItem> items;
  if (!ParseKeyScript(script, items, error)) return false;
  AddItems(items);
  return true;
}

void HeadlessHost::AddItems(const std::vector<ScriptItem>& items) {
  script_.insert(script_.end(), items.begin(), items.end());
  // More script: the program is no longer at the script's end.
  if (!items.empty()) idleSince_.reset();
}

void HeadlessHost::SetOnScriptEnd(std::function<void()> action) {
  onScriptEnd_ = std::move(action);
}

bool HeadlessHost::WriteShot(const std::string& path) const {
  std::string error;
  return WriteRgbPng(path, view_.width, view_.height, ViewToRgb(view_), error);
}

bool HeadlessHost::WantsMonochrome() {
  return options_.mono;
}

void HeadlessHost::SetGraphicsMode(bool) {}

void HeadlessHost::ShowPage(const ScreenView& view, bool) {
  view_ = view;
}

uint64_t HeadlessHost::NowMs() {
  return now_;
}

LocalTime HeadlessHost::Now() {
  LocalTime t = AddMilliseconds(options_.start, now_);
  t.utcOffsetMinutes = utcOffsetMinutes_;
  return t;
}

std::optional<BiosKey> HeadlessHost::WaitEvent(std::optional<uint64_t> deadlineMs, bool forKey) {
  // Without a deadline the program can only be waiting for a key.
  if (!deadlineMs) forKey = true;
  if (!forKey) {
    // A delay or a poll: virtual time jumps to its end. A key (or a click)
    // comes here only when the script timed it with a wait: that falls due
    // meanwhile, like a key pressed during a tune; other keys wait for the
    // next key wait, so that a beep or a tune never swallows them.
    bool clicked = false;
    if (std::optional<BiosKey> key = TimedKeyDue(*deadlineMs, clicked)) return key;
    if (clicked) return std::nullopt;
    if (*deadlineMs > now_) now_ = *deadlineMs;
    return std::nullopt;
  }
  bool usedUp = false;
  std::optional<BiosKey> key = NextScriptKey(deadlineMs, usedUp);
  if (key || !usedUp) return key;

  // The script is used up and the program waits for a key: a blocking read
  // ends the run now; an idle wait with a deadline runs on for a while, as
  // the program may still end by itself (the exit screen's bounded wait).
  if (!idleSince_) idleSince_ = now_;
  const uint64_t endAt = *idleSince_ + kIdleLimitMs;
  if (deadlineMs && *deadlineMs <= endAt) {
    if (*deadlineMs > now_) now_ = *deadlineMs;
    return std::nullopt;
  }
  if (deadlineMs && endAt > now_) now_ = endAt;
  EndScript();
  // A test's action that returns instead of throwing: end as the runner would.
  Halt(3);
}

std::optional<BiosKey> HeadlessHost::TimedKeyDue(uint64_t deadlineMs, bool& clickedMidDelay) {
  if (KeyWaiting() || script_.empty() || script_.front().kind != ScriptItem::kWait) {
    return std::nullopt;
  }
  // Waits in a row add up; the key after the last of them is the timed key.
  size_t next = 0;
  uint64_t due = waitDueAt_ ? *waitDueAt_ : now_ + script_.front().waitMs;
  waitDueAt_ = due;
  while (next + 1 < script_.size() && script_[next + 1].kind == ScriptItem::kWait) {
    due += script_[++next].waitMs;
  }
  if (next + 1 >= script_.size() || due > deadlineMs) return std::nullopt;
  const ScriptItem item = script_[next + 1];
  if (item.kind != ScriptItem::kKey && item.kind != ScriptItem::kClick) return std::nullopt;
  if (due > now_) now_ = due;
  script_.erase(script_.begin(), script_.begin() + static_cast<long>(next) + 2);
  waitDueAt_.reset();
  if (item.kind == ScriptItem::kKey) return item.key;
  // A timed click: its keys are in the buffer now, the delay goes on.
  clickedMidDelay = Click(item.x, item.y);
  return std::nullopt;
}

bool HeadlessHost::Click(int x, int y) {
  // The keys of the region go into the keyboard buffer; a click that meets
  // none is used up.
  const std::vector<BiosKey> keys = PressAt(x, y);
  std::string names;
  for (BiosKey key : keys) names += (names.empty() ? "" : " ") + NameOfKey(key);
  AddTrace("click\t" + std::to_string(x) + "\t" + std::to_string(y) + "\t" +
           (names.empty() ? "-" : names));
  return !keys.empty();
}

std::optional<BiosKey> HeadlessHost::NextScriptKey(std::optional<uint64_t> deadlineMs,
                                                   bool& usedUp) {
  while (!script_.empty()) {
    ScriptItem& item = script_.front();
    switch (item.kind) {
      case ScriptItem::kShot:
        TakeShot(item.name);
        script_.pop_front();
        break;
      case ScriptItem::kWait: {
        if (!waitDueAt_) waitDueAt_ = now_ + item.waitMs;
        if (now_ < *waitDueAt_) {
          if (deadlineMs && *deadlineMs < *waitDueAt_) {
            if (*deadlineMs > now_) now_ = *deadlineMs;
            return std::nullopt;
          }
          now_ = *waitDueAt_;
        }
        waitDueAt_.reset();
        script_.pop_front();
        break;
      }
      case ScriptItem::kAway: {
        // The focus goes now; the absence is a wait that ends in its return.
        AddTrace("away\t" + std::to_string(item.waitMs));
        HostAttentionChanged(false, now_);
        item.kind = ScriptItem::kWait;
        ScriptItem back;
        back.kind = ScriptItem::kBack;
        script_.insert(script_.begin() + 1, back);
        break;
      }
      case ScriptItem::kBack:
        AddTrace("back");
        HostAttentionChanged(true, now_);
        script_.pop_front();
        break;
      case ScriptItem::kKey: {
        BiosKey key = item.key;
        script_.pop_front();
        return key;
      }
      case ScriptItem::kCut:
        // As the power goes: no handler, no flush, no trace of the end.
        std::_Exit(kCutExitCode);
      case ScriptItem::kClick: {
        const int x = item.x, y = item.y;
        script_.pop_front();
        // A click that meets no region is used up and the script goes on.
        if (Click(x, y)) return std::nullopt;
        break;
      }
    }
  }
  usedUp = true;
  return std::nullopt;
}

void HeadlessHost::TakeShot(const std::string& name) {
  if (options_.shotsDir.empty()) return;
  std::string path = Utf8Name(Utf8Path(options_.shotsDir) / Utf8Path(name + ".png"));
  std::string error;
  if (!WriteRgbPng(path, view_.width, view_.height, ViewToRgb(view_), error)) {
    std::fprintf(stderr, "khosob-headless: cannot write the shot %s: %s\n", path.c_str(),
                 error.c_str());
  }
}

void HeadlessHost::EndScript() {
  TakeShot("final");
  std::fflush(stdout);
  std::fprintf(stderr, "script ended: the program waits for a key\n");
  std::fflush(stderr);
  if (onScriptEnd_) onScriptEnd_();
}

void HeadlessHost::StartTone(int hz) {
  // The trace follows the speaker: a tone that already sounds is not news.
  if (toneOn_ && toneHz_ == hz) return;
  toneOn_ = true;
  toneHz_ = hz;
  AddTrace("sound\t" + std::to_string(hz));
}

void HeadlessHost::StopTone() {
  if (!toneOn_) return;
  toneOn_ = false;
  AddTrace("nosound");
}

void HeadlessHost::WriteText(std::string_view text) {
  if (text.empty()) return;
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void HeadlessHost::NoteText(int x, int y, int colour, std::string_view bytes) {
  AddTrace("text\t" + std::to_string(x) + "\t" + std::to_string(y) + "\t" + std::to_string(colour) +
           "\t" + displaycode::DecodeForTrace(bytes));
}

void HeadlessHost::NoteShowPage(int page) {
  AddTrace("show\t" + std::to_string(page));
}

void HeadlessHost::Shutdown(int code) {
  AddTrace("exit\t" + std::to_string(code));
  if (traceFile_ != nullptr) {
    std::fclose(traceFile_);
    traceFile_ = nullptr;
  }
  std::fflush(stdout);
}

void HeadlessHost::AddTrace(const std::string& event) {
  std::string line = std::to_string(now_) + "\t" + event;
  if (traceFile_ != nullptr) {
    std::fputs(line.c_str(), traceFile_);
    std::fputc('\n', traceFile_);
    std::fflush(traceFile_);
  }
  trace_.push_back(std::move(line));
}
