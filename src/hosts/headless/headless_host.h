// The headless host: the whole program in virtual time, with scripted keys,
// PNG shots of the visible page and a trace of what it drew and sounded.
//
// Virtual time: Delay and the idle waits advance the clock at once. The
// script's keys come one at a time, each as soon as the program has used the
// one before (and any wait: before it has passed). The host learns that a key
// was used when the program next waits for a key, and hands the next one over
// only then: a script key never lands in the middle of a delay, a beep or the
// opening tune, unless a wait: before it times it to fall due there (a key or
// a click during the tune). A shot is taken when the program next waits for
// a key.
//
// When the script is used up and the program blocks in a key read (or has
// idled 10 virtual seconds waiting for a key), the host writes final.png,
// reports "script ended: the program waits for a key" on standard error and
// ends the program with code 3 (unless a test has set its own script-end
// action).
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "hosts/headless/keyscript.h"
#include "platform/host.h"

struct HeadlessOptions {
  bool mono = false;
  LocalTime start;        // default 2026-01-05 09:00:00, a Monday
  std::string shotsDir;   // empty: no shots are written
  std::string tracePath;  // empty: the trace is kept in memory only
};

class HeadlessHost : public Host {
 public:
  explicit HeadlessHost(HeadlessOptions options = {});
  ~HeadlessHost() override;
  // One host per run: it owns the trace file.
  HeadlessHost(const HeadlessHost&) = delete;
  HeadlessHost& operator=(const HeadlessHost&) = delete;

  // Appends the words of a key script. False (and `error` naming the word and
  // its position) for an unknown word; nothing is appended then.
  bool AddScript(std::string_view script, std::string& error);
  void AddItems(const std::vector<ScriptItem>& items);

  // What to do instead of ending the process when the script is used up and
  // the program waits for a key (tests throw from here).
  void SetOnScriptEnd(std::function<void()> action);

  // The trace lines so far (kept in memory also when written to a file).
  const std::vector<std::string>& Trace() const { return trace_; }
  // The last page handed to ShowPage.
  const ScreenView& LastView() const { return view_; }
  // Writes the visible page as a PNG; false on failure.
  bool WriteShot(const std::string& path) const;

  // Host
  bool WantsMonochrome() override;
  void SetGraphicsMode(bool on) override;
  void ShowPage(const ScreenView& view, bool changed) override;
  uint64_t NowMs() override;
  LocalTime Now() override;
  std::optional<BiosKey> WaitEvent(std::optional<uint64_t> deadlineMs, bool forKey) override;
  void StartTone(int hz) override;
  void StopTone() override;
  void WriteText(std::string_view text) override;
  // Nothing: the run's draws follow from --clock and the computer's name
  // alone, so that a run can be made again.
  uint64_t StartNoise() override { return 0; }
  void NoteText(int x, int y, int colour, std::string_view bytes) override;
  void NoteShowPage(int page) override;
  void Shutdown(int code) override;

 private:
  // Appends one trace line: the virtual time, a tab, then `event`.
  void AddTrace(const std::string& event);
  // The script's items that are due while the program waits for a key, up to
  // the deadline: shots are written, wait: items sit out their time. Returns
  // the next key, or nothing when the deadline came first or the script is
  // used up (then `usedUp` is set).
  // The key of a wait: item that falls due by `deadlineMs`, during a delay.
  // A click that falls due so puts its keys into the buffer instead
  // (`clickedMidDelay` then tells whether it met a region).
  std::optional<BiosKey> TimedKeyDue(uint64_t deadlineMs, bool& clickedMidDelay);
  // A click at page coordinates: the keys of the region there go into the
  // keyboard buffer, and the trace says which. True when it met a region.
  bool Click(int x, int y);
  std::optional<BiosKey> NextScriptKey(std::optional<uint64_t> deadlineMs, bool& usedUp);
  void TakeShot(const std::string& name);
  // The script is used up and the program waits for a key: final.png, the
  // message, and the end (or the test's action).
  void EndScript();

  static constexpr uint64_t kIdleLimitMs = 10000;

  HeadlessOptions options_;
  int utcOffsetMinutes_ = 0;  // of the virtual clock, from TZ at the start
  std::deque<ScriptItem> script_;
  std::function<void()> onScriptEnd_;
  std::vector<std::string> trace_;
  ScreenView view_;
  uint64_t now_ = 0;
  // When the wait: item at the head of the script is over (set when it
  // started, that is when it came to the head while the program waited).
  std::optional<uint64_t> waitDueAt_;
  // When the program first waited for a key with the script used up.
  std::optional<uint64_t> idleSince_;
  bool toneOn_ = false;
  int toneHz_ = 0;
  std::FILE* traceFile_ = nullptr;
};
