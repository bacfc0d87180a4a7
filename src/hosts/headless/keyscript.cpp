#include "hosts/headless/keyscript.h"

#include <charconv>

#include "platform/bioskeys.h"

namespace {

using namespace bioskeys;

struct NamedKey {
  std::string_view name;
  BiosKey key;
};

// The keys with a name of their own. F1 to F10 and KP0 to KP9 are read apart.
constexpr NamedKey kNamedKeys[] = {
    {"Enter", {13, kScanEnter}},
    {"Esc", {27, kScanEsc}},
    {"Backspace", {8, kScanBackspace}},
    {"Tab", {9, kScanTab}},
    {"Space", {' ', kScanSpace}},
    {"Up", {0, kScanUp}},
    {"Down", {0, kScanDown}},
    {"Left", {0, kScanLeft}},
    {"Right", {0, kScanRight}},
    {"Home", {0, kScanHome}},
    {"End", {0, kScanEnd}},
    {"PgUp", {0, kScanPgUp}},
    {"PgDn", {0, kScanPgDn}},
    {"Ins", {0, kScanIns}},
    {"Del", {0, kScanDel}},
    {"Ctrl-C", {3, 0x2E}},
    // With break checking off the BIOS hands Ctrl-Break over as (0, 0).
    {"Ctrl-Break", {0, 0}},
};

// The number that fills all of `digits`, or false (no digits, anything else
// in them, or more than `max`).
bool WholeNumber(std::string_view digits, uint64_t max, uint64_t& value) {
  if (digits.empty()) return false;
  for (char c : digits)
    if (c < '0' || c > '9') return false;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return ec == std::errc() && end == digits.data() + digits.size() && value <= max;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The word as it can be shown in a message: bytes outside printable ASCII as
// \xNN, so that a stray control byte cannot garble the terminal.
std::string Quoted(std::string_view word) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out = "\"";
  for (char c : word) {
    uint8_t b = static_cast<uint8_t>(c);
    if (b >= 0x20 && b < 0x7F) {
      out.push_back(c);
    } else {
      out += {'\\', 'x', hex[b >> 4], hex[b & 15]};
    }
  }
  return out + "\"";
}

// The longest wait a script may ask for: 49 days of virtual time.
constexpr uint64_t kMaxWaitMs = 0xFFFFFFFFu;

// One word into items; false with the reason when it is no word of a script.
bool ParseWord(std::string_view word, std::vector<ScriptItem>& items, std::string& why) {
  BiosKey key;
  if (KeyByName(word, key)) {
    items.push_back({ScriptItem::kKey, key});
    return true;
  }
  if (word.starts_with("type:")) {
    std::string_view text = word.substr(5);
    if (text.empty()) {
      why = "type: needs the characters to type";
      return false;
    }
    std::vector<ScriptItem> typed;
    for (char c : text) {
      if (!AsciiKey(c, key)) {
        why = "type: takes printable ASCII characters only";
        return false;
      }
      typed.push_back({ScriptItem::kKey, key});
    }
    items.insert(items.end(), typed.begin(), typed.end());
    return true;
  }
  if (word.starts_with("wait:")) {
    uint64_t ms = 0;
    if (!WholeNumber(word.substr(5), kMaxWaitMs, ms)) {
      why = "wait: needs a whole number of milliseconds up to 4294967295";
      return false;
    }
    ScriptItem item;
    item.kind = ScriptItem::kWait;
    item.waitMs = ms;
    items.push_back(item);
    return true;
  }
  if (word.starts_with("away:")) {
    uint64_t ms = 0;
    if (!WholeNumber(word.substr(5), kMaxWaitMs, ms)) {
      why = "away: needs a whole number of milliseconds up to 4294967295";
      return false;
    }
    ScriptItem item;
    item.kind = ScriptItem::kAway;
    item.waitMs = ms;
    items.push_back(item);
    return true;
  }
  if (word.starts_with("shot:")) {
    std::string_view name = word.substr(5);
    // The name becomes a file in the shots folder and nowhere else.
    if (name.empty() || name.find('/') != std::string_view::npos ||
        name.find('\\') != std::string_view::npos || name == "." || name == "..") {
      why = "shot: needs a file name without a folder";
      return false;
    }
    ScriptItem item;
    item.kind = ScriptItem::kShot;
    item.name = std::string(name);
    items.push_back(item);
    return true;
  }
  if (word == "cut") {
    ScriptItem item;
    item.kind = ScriptItem::kCut;
    items.push_back(item);
    return true;
  }
  if (word.starts_with("click:")) {
    // X,Y: two whole numbers within the larger of the two screens.
    std::string_view place = word.substr(6);
    const size_t comma = place.find(',');
    uint64_t x = 0, y = 0;
    if (comma == std::string_view::npos || !WholeNumber(place.substr(0, comma), 9999, x) ||
        !WholeNumber(place.substr(comma + 1), 9999, y)) {
      why = "click: needs the page coordinates X,Y as two whole numbers";
      return false;
    }
    ScriptItem item;
    item.kind = ScriptItem::kClick;
    item.x = static_cast<int>(x);
    item.y = static_cast<int>(y);
    items.push_back(item);
    return true;
  }
  why = "not a key name, type:, wait:, shot:, click:, away: or cut";
  return false;
}

}  // namespace

bool KeyByName(std::string_view name, BiosKey& key) {
  for (const NamedKey& named : kNamedKeys) {
    if (named.name == name) {
      key = named.key;
      return true;
    }
  }
  uint64_t n = 0;
  if (name.size() >= 2 && name[0] == 'F' && WholeNumber(name.substr(1), 10, n) && n >= 1 &&
      name[1] != '0') {
    key = FunctionKey(static_cast<int>(n));
    return true;
  }
  if (name.size() == 3 && name.starts_with("KP") && name[2] >= '0' && name[2] <= '9') {
    key = KeypadDigit(name[2] - '0', true);
    return true;
  }
  if (name.size() == 1) return AsciiKey(name[0], key);
  return false;
}

std::string NameOfKey(BiosKey key) {
  for (const NamedKey& named : kNamedKeys) {
    if (named.key.ch == key.ch && named.key.scan == key.scan) return std::string(named.name);
  }
  for (int n = 1; n <= 10; ++n) {
    const BiosKey f = FunctionKey(n);
    if (f.ch == key.ch && f.scan == key.scan) return "F" + std::to_string(n);
  }
  BiosKey ascii;
  if (key.ch >= 0x20 && key.ch < 0x7F && AsciiKey(static_cast<char>(key.ch), ascii) &&
      ascii.scan == key.scan) {
    return std::string(1, static_cast<char>(key.ch));
  }
  static const char hex[] = "0123456789ABCDEF";
  return std::string{'0', 'x', hex[key.ch >> 4],   hex[key.ch & 15],  '/',
                     '0', 'x', hex[key.scan >> 4], hex[key.scan & 15]};
}

bool ParseKeyScript(std::string_view script, std::vector<ScriptItem>& items, std::string& error) {
  std::vector<ScriptItem> parsed;
  int position = 0;
  size_t pos = 0;
  while (pos < script.size()) {
    if (IsBlank(script[pos])) {
      ++pos;
      continue;
    }
    size_t end = pos;
    while (end < script.size() && !IsBlank(script[end])) ++end;
    std::string_view word = script.substr(pos, end - pos);
    pos = end;
    ++position;
    std::string why;
    if (!ParseWord(word, parsed, why)) {
      error = "unknown key-script word " + Quoted(word) + " at position " +
              std::to_string(position) + ": " + why;
      return false;
    }
  }
  items.insert(items.end(), parsed.begin(), parsed.end());
  return true;
}
