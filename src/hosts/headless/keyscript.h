// The headless runner's key script: words separated by blanks.
//
//   key names   Enter Esc Backspace Tab Space F1 ... F10 Up Down Left Right
//               Home End PgUp PgDn Ins Del Ctrl-C Ctrl-Break KP0 ... KP9
//               (keypad with NumLock on), any single printable ASCII character
//   type:TEXT   the characters of TEXT one by one
//   wait:MS     MS virtual milliseconds pass before the next key comes
//   shot:NAME   the visible page to DIR/NAME.png when the program next
//               waits for a key
//   click:X,Y   a click (or a tap) at page coordinates X,Y, as the next key:
//               it becomes the keys of the region drawn there, or nothing
//   away:MS     the window loses the focus for MS milliseconds of the clock,
//               then gets it back, as Alt+Tab there and back would
//   cut         the process ends at once, as a power cut ends it: no
//               handler runs and nothing is flushed that the program had
//               not written (exit code 137, as a killed process)
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"

// The exit code of `cut`.
inline constexpr int kCutExitCode = 137;

struct ScriptItem {
  // kBack is no word of a script: away: becomes a wait ended by it.
  enum Kind { kKey, kWait, kShot, kClick, kAway, kBack, kCut } kind = kKey;
  BiosKey key;          // kKey
  int x = 0, y = 0;     // kClick
  uint64_t waitMs = 0;  // kWait, kAway
  std::string name;     // kShot
};

// Parses a script. False for an unknown or malformed word; `error` then
// names the word and its 1-based position among the words.
bool ParseKeyScript(std::string_view script, std::vector<ScriptItem>& items, std::string& error);

// The BIOS pair of a key name ("Enter", "F1", "a", ...), false if unknown.
bool KeyByName(std::string_view name, BiosKey& key);

// The script's name of a key ("Enter", "Right", "y"); a pair without a name
// as "0xCC/0xSS".
std::string NameOfKey(BiosKey key);
