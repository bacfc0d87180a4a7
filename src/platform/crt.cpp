// The console: the keyboard buffer, delays, the speaker, the text screen and
// the end of the program. Every wait goes through the host, which sleeps.
#include "platform/crt.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <optional>

#include "platform/bioskeys.h"
#include "platform/graph.h"
#include "platform/keyregions.h"

bool CheckBreak = true;

namespace {

// The BIOS keyboard buffer holds 15 keys; a key typed into a full buffer is
// dropped, as on the PC.
constexpr size_t kBufferKeys = 15;
std::deque<BiosKey> keyBuffer;

// The second half of an extended key that ReadKey has begun to give.
std::optional<uint8_t> pendingScan;

bool closingAsks = false;

bool IsCtrlBreak(BiosKey key) {
  return key.ch == 0 && key.scan == 0;
}

void Store(BiosKey key) {
  // With break checking on, Ctrl-Break ends the program, as the old run
  // time's break handler did; with it off it is an ordinary key.
  if (CheckBreak && IsCtrlBreak(key)) Halt(255);
  if (keyBuffer.size() < kBufferKeys) keyBuffer.push_back(key);
}

// One call of the host's wait; a key that comes goes into the buffer.
void WaitOnce(std::optional<uint64_t> deadlineMs, bool forKey) {
  PresentVisualPage();
  if (std::optional<BiosKey> key = CurrentHost().WaitEvent(deadlineMs, forKey)) Store(*key);
}

// Blocks until the buffer holds a key.
void WaitForBufferedKey() {
  while (keyBuffer.empty()) WaitOnce(std::nullopt, true);
}

BiosKey TakeKey() {
  WaitForBufferedKey();
  BiosKey key = keyBuffer.front();
  keyBuffer.pop_front();
  return key;
}

}  // namespace

uint8_t ReadKey() {
  if (pendingScan) {
    uint8_t scan = *pendingScan;
    pendingScan.reset();
    return scan;
  }
  BiosKey key = TakeKey();
  if (key.ch == 0) pendingScan = key.scan;
  return key.ch;
}

bool KeyWaiting() {
  return pendingScan || !keyBuffer.empty();
}

bool KeyPressed() {
  if (pendingScan || !keyBuffer.empty()) return true;
  WaitOnce(CurrentHost().NowMs(), false);
  return !keyBuffer.empty();
}

void Delay(int ms) {
  if (ms <= 0) return;
  const uint64_t deadline = CurrentHost().NowMs() + static_cast<uint64_t>(ms);
  while (CurrentHost().NowMs() < deadline) WaitOnce(deadline, false);
}

bool WaitKeyUntil(uint64_t deadlineMs) {
  if (pendingScan || !keyBuffer.empty()) return true;
  do {
    WaitOnce(deadlineMs, true);
  } while (keyBuffer.empty() && CurrentHost().NowMs() < deadlineMs);
  return !keyBuffer.empty();
}

std::vector<BiosKey> PressAt(int x, int y) {
  std::optional<std::vector<BiosKey>> keys = KeysAtPoint(x, y);
  if (!keys) return {};
  // A click's keys go in together, past the buffer's 15 if need be: the
  // buffer's limit is the keyboard's, and a click is no typing ahead.
  for (BiosKey key : *keys) {
    if (CheckBreak && IsCtrlBreak(key)) continue;
    keyBuffer.push_back(key);
  }
  return *keys;
}

void TextEntry(bool open, int typed) {
  static bool wasOpen = false;
  SetOpenFieldLength(open ? typed : -1);
  if (open == wasOpen) return;
  wasOpen = open;
  if (HostAttached()) CurrentHost().TextEntry(open);
}

uint64_t NowMs() {
  return CurrentHost().NowMs();
}

BiosKey BiosReadKey() {
  return TakeKey();
}

void Sound(int hz) {
  if (hz <= 0) {
    NoSound();
    return;
  }
  CurrentHost().StartTone(hz);
}

void NoSound() {
  CurrentHost().StopTone();
}

// Graphics mode owns the screen from the start on; the text screen has
// nothing on it to clear.
void ClrScr() {}

void Write(std::string_view text) {
  if (text.empty()) return;  // an empty view may hold no pointer at all
  if (HostAttached()) {
    CurrentHost().WriteText(text);
  } else {
    std::fwrite(text.data(), 1, text.size(), stdout);
  }
}

void WriteLn(std::string_view text) {
  Write(text);
  Write("\n");
}

void SetClosingAsks(bool asks) {
  closingAsks = asks;
}

bool WindowClosed() {
  if (!closingAsks) Halt(0);
  const BiosKey ctrlC = bioskeys::CtrlLetter('c');
  const bool waiting = std::any_of(keyBuffer.begin(), keyBuffer.end(), [&](BiosKey k) {
    return k.ch == ctrlC.ch && k.scan == ctrlC.scan;
  });
  // Past the buffer's limit if need be, as a click's keys are: the question
  // must come however much was typed ahead.
  if (!waiting) keyBuffer.push_back(ctrlC);
  return true;
}

void Halt(int code) {
  static bool halting = false;
  // A host that ends the program from its Shutdown must not loop back here.
  if (!halting && HostAttached()) {
    halting = true;
    Host& host = CurrentHost();
    host.StopTone();
    host.Shutdown(code);
  }
  std::fflush(stdout);
  std::exit(code);
}
