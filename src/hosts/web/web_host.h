// The web host: the program in a browser tab, compiled with Emscripten.
//
// The page (page.js) owns the canvas, the keyboard events, Web Audio, the
// browser's storage and the buttons; this host is the program's side of it.
// Every blocking call of the program (a key read, a delay, the clock's idle
// wait) becomes an Asyncify sleep: the browser gets its thread back until the
// next key, the next file opened or the deadline, whichever comes first. A
// tab at rest runs no code at all.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "hosts/headless/keyscript.h"
#include "hosts/web/script_feed.h"
#include "platform/host.h"

struct WebOptions {
  std::vector<ScriptItem> script;  // ?keys=
  bool trace = false;              // ?trace=1: lines into <pre id="trace">
  std::string folder;              // the program's folder, where opened tests go
};

class WebHost : public Host {
 public:
  explicit WebHost(WebOptions options);

  bool WantsMonochrome() override;
  void SetGraphicsMode(bool on) override;
  void ShowPage(const ScreenView& view, bool changed) override;
  uint64_t NowMs() override;
  LocalTime Now() override;
  std::optional<BiosKey> WaitEvent(std::optional<uint64_t> deadlineMs, bool forKey) override;
  void StartTone(int hz) override;
  void StopTone() override;
  void WriteText(std::string_view text) override;
  // A field that takes typing: on a touch screen the page brings up the
  // device's own keyboard.
  void TextEntry(bool open) override;
  void WantFullScreen() override;
  void LeavingChanged(int count, long seconds, bool away) override;
  void FileSaved(std::string_view path) override;
  void FileRemoved(std::string_view path) override;
  void AttemptJournalWritten(std::string_view bytes) override;
  // The record's computer is "browser" and its user empty: a page knows
  // neither the machine's name nor who logged in. Served by a lab server, or
  // opened as a class site, the computer is the seat.
  std::string ComputerName() override;
  void SessionStarted(std::string_view testFile, std::string_view studentId) override;
  HandIn HandInRecord(std::string_view line) override;
  std::string HandInRefusal() override;
  std::string StartTestName() override;
  std::string LoginName() override;
  void NoteText(int x, int y, int colour, std::string_view bytes) override;
  void NoteShowPage(int page) override;
  void Shutdown(int code) override;

 private:
  // Takes what the page has gathered: keys into pending_, files opened
  // into the folder.
  void TakePageEvents();
  void OpenFile();
  // A click or a tap at page coordinates: the keys of the region there go
  // to the program, and the trace says so.
  void Press(int x, int y);
  void AddTrace(const std::string& event);

  WebOptions options_;
  ScriptFeed feed_;
  std::deque<BiosKey> pending_;
  bool pressed_ = false;  // a click put keys into the program's buffer
  bool toneOn_ = false;
  int toneHz_ = 0;
};
