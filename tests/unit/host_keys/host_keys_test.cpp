// One table of key presses, run against every keyboard of the program: the
// window's (SDL key-down and text events), the page's (KeyboardEvent code,
// key and modifiers) and the Windows window's (WM_KEYDOWN and WM_CHAR). Each
// must give the BIOS pair of the table.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/web/web_keys.h"
#include "hosts/win32/win32_keys.h"
#ifdef KHOSOB_HAVE_SDL
#include "hosts/sdl/sdl_keys.h"
#endif

namespace {

// Takes each row of kPresses, plays it into a keyboard translator and checks the answer against
// the row's own outcome. ThroughPage makes one call with the row's code, key and modifiers.
// ThroughWindow has to rebuild the SDL events first: ScancodeOf turns the code into a scan code,
// and OneCharacter helps decide whether a text event follows. Both end in a Result, which
// ExpectOutcome compares with the row and Describe prints on a mismatch. The constants here are
// single bits joined in Press::mods, so kNum | kShift is 8 + 4 = 12.
constexpr int kNone = 0, kCtrl = 1, kAlt = 2, kShift = 4, kNum = 8, kAltGr = 16, kCaps = 32;

enum class Outcome { kKey, kIgnored, kFullScreen };

// ch and scan default to 0, so rows that end in kIgnored or kFullScreen leave them out;
// ExpectOutcome does not compare them there.
struct Press {
  const char* what;
  const char* code;  // the key's place, in KeyboardEvent.code's names
  const char* key;   // what the layout makes of it, in KeyboardEvent.key's words
  int mods;
  Outcome outcome;
  uint8_t ch = 0, scan = 0;
};

constexpr Outcome K = Outcome::kKey;
constexpr Outcome I = Outcome::kIgnored;

// A row added here runs through both paths, so its code must also be one that ScancodeOf knows, or
// the window test fails for it.
const Press kPresses[] = {
    {"Enter", "Enter", "Enter", kNone, K, 0x0D, 0x1C},
    {"keypad Enter", "NumpadEnter", "Enter", kNum, K, 0x0D, 0x1C},
    {"Ctrl-Enter", "Enter", "Enter", kCtrl, K, 0x0A, 0x1C},
    {"Alt-Enter toggles full screen", "Enter", "Enter", kAlt, Outcome::kFullScreen},
    {"Esc", "Escape", "Escape", kNone, K, 0x1B, 0x01},
    {"Backspace", "Backspace", "Backspace", kNone, K, 0x08, 0x0E},
    {"Ctrl-Backspace", "Backspace", "Backspace", kCtrl, K, 0x7F, 0x0E},
    {"Tab", "Tab", "Tab", kNone, K, 0x09, 0x0F},
    {"Shift-Tab", "Tab", "Tab", kShift, K, 0, 0x0F},
    {"Ctrl-Tab", "Tab", "Tab", kCtrl, I},
    {"Space", "Space", " ", kNone, K, ' ', 0x39},
    {"F1", "F1", "F1", kNone, K, 0, 0x3B},
    {"F1 with NumLock", "F1", "F1", kNum, K, 0, 0x3B},
    {"F10", "F10", "F10", kNone, K, 0, 0x44},
    {"Shift-F1", "F1", "F1", kShift, K, 0, 0x54},
    {"Ctrl-F1", "F1", "F1", kCtrl, K, 0, 0x5E},
    {"Alt-F10", "F10", "F10", kAlt, K, 0, 0x71},
    {"F11 (enhanced only)", "F11", "F11", kNone, I},
    {"F12 (enhanced only)", "F12", "F12", kNone, I},
    {"Home", "Home", "Home", kNone, K, 0, 0x47},
    {"End", "End", "End", kNum, K, 0, 0x4F},
    {"PgUp", "PageUp", "PageUp", kNone, K, 0, 0x49},
    {"PgDn", "PageDown", "PageDown", kNone, K, 0, 0x51},
    {"Ins", "Insert", "Insert", kNone, K, 0, 0x52},
    {"Del", "Delete", "Delete", kNone, K, 0, 0x53},
    {"Up", "ArrowUp", "ArrowUp", kNone, K, 0, 0x48},
    {"Down with Shift", "ArrowDown", "ArrowDown", kShift, K, 0, 0x50},
    {"Left", "ArrowLeft", "ArrowLeft", kNone, K, 0, 0x4B},
    {"Right", "ArrowRight", "ArrowRight", kNone, K, 0, 0x4D},
    {"Ctrl-Left", "ArrowLeft", "ArrowLeft", kCtrl, K, 0, 0x73},
    {"Ctrl-PgUp", "PageUp", "PageUp", kCtrl, K, 0, 0x84},
    {"Ctrl-Up (enhanced only)", "ArrowUp", "ArrowUp", kCtrl, I},
    {"Alt-Home (enhanced only)", "Home", "Home", kAlt, I},
    // The keypad: digits with NumLock on, the cursor keys with it off; Shift
    // turns NumLock the other way.
    {"KP4 NumLock on", "Numpad4", "4", kNum, K, '4', 0x4B},
    {"KP0 NumLock on", "Numpad0", "0", kNum, K, '0', 0x52},
    {"KP. NumLock on", "NumpadDecimal", ".", kNum, K, '.', 0x53},
    {"KP4 NumLock off", "Numpad4", "ArrowLeft", kNone, K, 0, 0x4B},
    {"KP3 NumLock off", "Numpad3", "PageDown", kNone, K, 0, 0x51},
    {"KP. NumLock off", "NumpadDecimal", "Delete", kNone, K, 0, 0x53},
    {"Shift-KP8 NumLock on", "Numpad8", "ArrowUp", kNum | kShift, K, 0, 0x48},
    {"Shift-KP8 NumLock off", "Numpad8", "8", kShift, K, '8', 0x48},
    {"Ctrl-KP1 is Ctrl-End", "Numpad1", "1", kNum | kCtrl, K, 0, 0x75},
    {"keypad minus", "NumpadSubtract", "-", kNone, K, '-', 0x4A},
    {"keypad plus", "NumpadAdd", "+", kNum, K, '+', 0x4E},
    {"keypad star", "NumpadMultiply", "*", kNone, K, '*', 0x37},
    {"keypad slash", "NumpadDivide", "/", kNone, K, '/', 0x35},
    // What types: the character of the layout, with Shift.
    {"a", "KeyA", "a", kNone, K, 'a', 0x1E},
    {"Shift-a", "KeyA", "A", kShift, K, 'A', 0x1E},
    {"1", "Digit1", "1", kNone, K, '1', 0x02},
    {"Shift-1", "Digit1", "!", kShift, K, '!', 0x02},
    {"minus", "Minus", "-", kNone, K, '-', 0x0C},
    {"q on AZERTY", "KeyA", "q", kNone, K, 'q', 0x10},
    {"AltGr-Q on a German layout types @", "KeyQ", "@", kAltGr | kCtrl | kAlt, K, '@', 0x03},
    // Ctrl and Alt with letters: the letter by its label...
    {"Ctrl-C", "KeyC", "c", kCtrl, K, 3, 0x2E},
    {"Ctrl-Shift-C", "KeyC", "C", kCtrl | kShift, K, 3, 0x2E},
    {"Ctrl-A", "KeyA", "a", kCtrl, K, 1, 0x1E},
    {"Ctrl-Z", "KeyZ", "z", kCtrl, K, 26, 0x2C},
    {"Ctrl-Q on AZERTY (label q)", "KeyA", "q", kCtrl, K, 17, 0x10},
    {"Alt-X", "KeyX", "x", kAlt, K, 0, 0x2D},
    {"Alt-1", "Digit1", "1", kAlt, K, 0, 0x78},
    // ... or, on a layout without Latin letters (Thai), by its place.
    {"Ctrl-C on a Thai layout", "KeyC", "แ", kCtrl, K, 3, 0x2E},
    {"Alt-X on a Thai layout", "KeyX", "ป", kAlt, K, 0, 0x2D},
    {"d on a Thai layout", "KeyD", "ก", kNone, K, 'd', 0x20},
    {"Shift-d on a Thai layout", "KeyD", "ฏ", kShift, K, 'D', 0x20},
    {"y on a Thai layout (Y answers a question)", "KeyY", "ั", kNone, K, 'y', 0x15},
    {"1 on a Thai layout", "Digit1", "ๅ", kNone, K, '1', 0x02},
    {"Caps Lock d on a Thai layout", "KeyD", "ก", kCaps, K, 'D', 0x20},
    {"Shift-2 on a Thai layout", "Digit2", "๑", kShift, K, '@', 0x03},
    {"comma on a Thai layout", "Comma", "ม", kNone, K, ',', 0x33},
    {"Shift-1 on a Thai layout types its own +", "Digit1", "+", kShift, K, '+', 0x0D},
    // Ctrl-Break, with break checking off an ordinary key (0, 0).
    {"Ctrl-Break", "Pause", "Cancel", kCtrl, K, 0, 0},
    {"Pause alone", "Pause", "Pause", kNone, I},
    // Keys that give the BIOS nothing.
    {"Shift alone", "ShiftLeft", "Shift", kShift, I},
    {"CapsLock", "CapsLock", "CapsLock", kNone, I},
    {"a dead key", "BracketLeft", "Dead", kNone, I},
    {"Ctrl with a symbol", "Semicolon", ";", kCtrl, I},
};

// key counts only when outcome is kKey; the other outcomes leave it at its empty value.
struct Result {
  Outcome outcome;
  BiosKey key;
};

std::string Describe(const Result& r) {
  if (r.outcome == Outcome::kIgnored) return "ignored";
  if (r.outcome == Outcome::kFullScreen) return "full screen";
  // The character is printed in decimal and the scan code as two hex digits, high nibble first:
  // scan 0x3B gives digit 3, then 11, which is B.
  return "(" + std::to_string(r.key.ch) + ", 0x" +
         std::string(1, "0123456789ABCDEF"[r.key.scan >> 4]) +
         std::string(1, "0123456789ABCDEF"[r.key.scan & 15]) + ")";
}

// The pair is compared only when the row wants a key. The check is an EXPECT, so one bad row is
// reported and the rest of the table still runs.
void ExpectOutcome(const Press& p, const Result& got, const char* keyboard) {
  Result want{p.outcome, {p.ch, p.scan}};
  bool same =
      got.outcome == want.outcome && (want.outcome != Outcome::kKey ||
                                      (got.key.ch == want.key.ch && got.key.scan == want.key.scan));
  EXPECT_TRUE(same) << keyboard << ", " << p.what << ": got " << Describe(got) << ", want "
                    << Describe(want);
}

Result ThroughPage(const Press& p) {
  WebModifiers m;
  m.ctrl = (p.mods & kCtrl) != 0;
  m.alt = (p.mods & kAlt) != 0;
  m.shift = (p.mods & kShift) != 0;
  m.numLock = (p.mods & kNum) != 0;
  m.altGraph = (p.mods & kAltGr) != 0;
  m.capsLock = (p.mods & kCaps) != 0;
  WebKey k = TranslateWebKey(p.code, p.key, m);
  switch (k.kind) {
    case WebKey::kKey:
      return {Outcome::kKey, k.key};
    case WebKey::kToggleFullScreen:
      return {Outcome::kFullScreen, {}};
    case WebKey::kIgnored:
      break;
  }
  // Reached through the break for kIgnored, and also for a kind that the switch does not list.
  return {Outcome::kIgnored, {}};
}

TEST(HostKeys, ThePageGivesTheBiosPairs) {
  for (const Press& p : kPresses) ExpectOutcome(p, ThroughPage(p), "page");
}

// The first code point of UTF-8 text.
char32_t FirstCodePoint(std::string_view s) {
  // The text must not be empty, since its first byte is read at once; ThroughWindow calls this
  // only after OneCharacter has said yes.
  unsigned char b = static_cast<unsigned char>(s[0]);
  if (b < 0x80) return b;
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
  // The longer the sequence, the fewer bits its lead byte carries: with two bytes to follow the
  // mask is 0x3F >> 2 = 0x0F. For E0 B9 81 that leaves 0, then 0x39, then 0x39 * 64 + 1 = 0xE41.
  // The loop also stops at the end of the text if the sequence is cut short.
  char32_t c = b & (0x3F >> extra);
  for (int i = 1; i <= extra && i < static_cast<int>(s.size()); ++i) c = (c << 6) | (s[i] & 0x3F);
  return c;
}

bool OneCharacter(std::string_view key) {
  if (key.empty()) return false;
  unsigned char b = static_cast<unsigned char>(key[0]);
  size_t length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
  return key.size() == length;
}

#ifdef KHOSOB_HAVE_SDL

// The SDL scan code of a key's place.
SDL_Scancode ScancodeOf(std::string_view code) {
  if (code.size() == 4 && code.starts_with("Key")) {
    // SDL numbers the letters in a row from A, so "KeyC" is SDL_SCANCODE_A + 2. The length test
    // comes first, so code[3] exists.
    return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (code[3] - 'A'));
  }
  if (code.size() == 6 && code.starts_with("Digit")) {
    // SDL puts 0 after 9, not before 1, so 0 needs its own case; "Digit3" is SDL_SCANCODE_1 + 2.
    return code[5] == '0' ? SDL_SCANCODE_0
                          : static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (code[5] - '1'));
  }
  // The digit test leaves the other keypad names to the table below. The keypad's 0 also follows
  // its 9 in SDL's order.
  if (code.size() == 7 && code.starts_with("Numpad") && code[6] >= '0' && code[6] <= '9') {
    return code[6] == '0' ? SDL_SCANCODE_KP_0
                          : static_cast<SDL_Scancode>(SDL_SCANCODE_KP_1 + (code[6] - '1'));
  }
  if (code.size() >= 2 && code[0] == 'F' && code[1] >= '1' && code[1] <= '9') {
    int n = std::stoi(std::string(code.substr(1)));
    // "F10" gives n = 10 and so F1 + 9. SDL's run from F1 is unbroken only up to F12, hence the
    // limit.
    return n <= 12 ? static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + n - 1) : SDL_SCANCODE_UNKNOWN;
  }
  struct Named {
    std::string_view code;
    SDL_Scancode scancode;
  };
  // Keys whose scan codes cannot be worked out from their names; a new named key in kPresses needs
  // an entry here.
  static constexpr Named kNamed[] = {
      {"Enter", SDL_SCANCODE_RETURN},
      {"NumpadEnter", SDL_SCANCODE_KP_ENTER},
      {"Escape", SDL_SCANCODE_ESCAPE},
      {"Backspace", SDL_SCANCODE_BACKSPACE},
      {"Tab", SDL_SCANCODE_TAB},
      {"Space", SDL_SCANCODE_SPACE},
      {"Home", SDL_SCANCODE_HOME},
      {"End", SDL_SCANCODE_END},
      {"PageUp", SDL_SCANCODE_PAGEUP},
      {"PageDown", SDL_SCANCODE_PAGEDOWN},
      {"Insert", SDL_SCANCODE_INSERT},
      {"Delete", SDL_SCANCODE_DELETE},
      {"ArrowUp", SDL_SCANCODE_UP},
      {"ArrowDown", SDL_SCANCODE_DOWN},
      {"ArrowLeft", SDL_SCANCODE_LEFT},
      {"ArrowRight", SDL_SCANCODE_RIGHT},
      {"NumpadDecimal", SDL_SCANCODE_KP_PERIOD},
      {"NumpadSubtract", SDL_SCANCODE_KP_MINUS},
      {"NumpadAdd", SDL_SCANCODE_KP_PLUS},
      {"NumpadMultiply", SDL_SCANCODE_KP_MULTIPLY},
      {"NumpadDivide", SDL_SCANCODE_KP_DIVIDE},
      {"Minus", SDL_SCANCODE_MINUS},
      {"Semicolon", SDL_SCANCODE_SEMICOLON},
      {"Comma", SDL_SCANCODE_COMMA},
      {"BracketLeft", SDL_SCANCODE_LEFTBRACKET},
      {"Pause", SDL_SCANCODE_PAUSE},
      {"ShiftLeft", SDL_SCANCODE_LSHIFT},
      {"CapsLock", SDL_SCANCODE_CAPSLOCK},
  };
  for (const Named& n : kNamed)
    if (n.code == code) return n.scancode;
  return SDL_SCANCODE_UNKNOWN;
}

// The press as SDL reports it, through the window's own handling of its
// events: the key-down (its key code is what the layout's key is without
// Shift: its lower-case letter, its digit, a Thai letter's code point), the
// text event for a key that types, the key-up.
Result ThroughWindow(const Press& p) {
  SDL_Scancode scancode = ScancodeOf(p.code);
  EXPECT_NE(scancode, SDL_SCANCODE_UNKNOWN) << p.what << ": no SDL scan code for " << p.code;
  std::string_view key = p.key;
  bool types = OneCharacter(key);
  // The starting value comes from the place alone. Home, the keypad keys and Shift-1 keep it; only
  // a label that passes the test for `own` below replaces it.
  SDL_Keycode sym = SDL_SCANCODE_TO_KEYCODE(scancode);
  // The keypad is left out on purpose: the "4" of Numpad4 must not turn into the key code of the 4
  // in the digit row.
  bool place = std::string_view(p.code).starts_with("Key") ||
               std::string_view(p.code).starts_with("Digit") ||
               std::string_view(p.code) == "Minus" || std::string_view(p.code) == "Comma";
  if (types && place) {
    // A letter's label in lower case, a Thai letter's code point; a shifted
    // or AltGr symbol leaves the key code of the place's own character.
    char32_t c = FirstCodePoint(key);
    if (c >= 'A' && c <= 'Z') c = c - 'A' + 'a';
    // The q typed at KeyA on AZERTY passes and becomes the key code, as does a Thai letter (0x80
    // or above). The "!" of Shift-1 and the "@" of AltGr-Q fail.
    bool own = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c >= 0x80;
    if (own) sym = static_cast<SDL_Keycode>(c);
  }
  uint16_t mod = 0;
  if (p.mods & kCtrl) mod |= KMOD_LCTRL;
  if (p.mods & kAlt) mod |= KMOD_LALT;
  if (p.mods & kShift) mod |= KMOD_LSHIFT;
  if (p.mods & kNum) mod |= KMOD_NUM;
  if (p.mods & kAltGr) mod |= KMOD_MODE;
  if (p.mods & kCaps) mod |= KMOD_CAPS;
  // Both are new for each press and then shared by its three events, so the translator can link
  // the key-down with its text while nothing stays held for the next row.
  KeyboardState state;
  KeyboardResult out;
  SDL_Event down{};
  down.type = SDL_KEYDOWN;
  down.key.keysym.sym = sym;
  down.key.keysym.scancode = scancode;
  down.key.keysym.mod = mod;
  TranslateKeyboardEvent(state, down, out);
  // The text event, which SDL sends only for a key that types without Ctrl
  // or Alt (AltGr selects characters and types).
  bool ctrlOrAlt = (p.mods & (kCtrl | kAlt)) != 0 && (p.mods & kAltGr) == 0;
  // The German AltGr-Q row also sets Ctrl and Alt, yet kAltGr makes ctrlOrAlt false and the text
  // is sent. Ctrl-C gets none, nor does a dead key, whose key is the word "Dead".
  if (types && !ctrlOrAlt) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "%s", p.key);
    TranslateKeyboardEvent(state, text, out);
  }
  SDL_Event up{};
  up.type = SDL_KEYUP;
  // The release carries the same key and modifiers as the press. Its output goes to the same
  // `out`, so a key wrongly given on release is caught by the count below.
  up.key.keysym = down.key.keysym;
  TranslateKeyboardEvent(state, up, out);
  // Looked at before the keys, because a toggle is a result of its own even when no key comes out.
  if (out.toggleFullScreen) return {Outcome::kFullScreen, {}};
  if (out.keys.empty()) return {Outcome::kIgnored, {}};
  // Catches a key given twice, once for the key-down and again for its text event. The empty case
  // has already returned, so front() has an element.
  EXPECT_EQ(out.keys.size(), 1u) << p.what << ": one press, one key";
  return {Outcome::kKey, out.keys.front()};
}

// Built only with KHOSOB_HAVE_SDL; without it the table is run against the page alone.
TEST(HostKeys, TheWindowGivesTheBiosPairs) {
  for (const Press& p : kPresses) ExpectOutcome(p, ThroughWindow(p), "window");
}

#endif

// --- The Windows window -------------------------------------------------------

// Where Windows puts a key: its scan code (set 1) and whether it is one of
// the grey keys (the extended bit), and its virtual-key code.
struct WindowsPlace {
  std::string_view code;
  unsigned scan;
  bool extended;
  unsigned vk;  // 0: found from the key (letters, digits, the keypad)
};
constexpr WindowsPlace kWindowsPlaces[] = {
    {"Enter", 0x1C, false, 0x0D},
    {"NumpadEnter", 0x1C, true, 0x0D},
    {"Escape", 0x01, false, 0x1B},
    {"Backspace", 0x0E, false, 0x08},
    {"Tab", 0x0F, false, 0x09},
    {"Space", 0x39, false, 0x20},
    {"F1", 0x3B, false, 0x70},
    {"F10", 0x44, false, 0x79},
    {"F11", 0x57, false, 0x7A},
    {"F12", 0x58, false, 0x7B},
    {"Home", 0x47, true, 0x24},
    {"End", 0x4F, true, 0x23},
    {"PageUp", 0x49, true, 0x21},
    {"PageDown", 0x51, true, 0x22},
    {"Insert", 0x52, true, 0x2D},
    {"Delete", 0x53, true, 0x2E},
    {"ArrowUp", 0x48, true, 0x26},
    {"ArrowDown", 0x50, true, 0x28},
    {"ArrowLeft", 0x4B, true, 0x25},
    {"ArrowRight", 0x4D, true, 0x27},
    {"Numpad0", 0x52, false, 0},
    {"Numpad1", 0x4F, false, 0},
    {"Numpad3", 0x51, false, 0},
    {"Numpad4", 0x4B, false, 0},
    {"Numpad8", 0x48, false, 0},
    {"NumpadDecimal", 0x53, false, 0},
    {"NumpadSubtract", 0x4A, false, 0x6D},
    {"NumpadAdd", 0x4E, false, 0x6B},
    {"NumpadMultiply", 0x37, false, 0x6A},
    {"NumpadDivide", 0x35, true, 0x6F},
    {"KeyA", 0x1E, false, 0},
    {"KeyC", 0x2E, false, 0},
    {"KeyD", 0x20, false, 0},
    {"KeyQ", 0x10, false, 0},
    {"KeyX", 0x2D, false, 0},
    {"KeyY", 0x15, false, 0},
    {"KeyZ", 0x2C, false, 0},
    {"Digit1", 0x02, false, 0x31},
    {"Digit2", 0x03, false, 0x32},
    {"Minus", 0x0C, false, 0xBD},
    {"Comma", 0x33, false, 0xBC},
    {"Semicolon", 0x27, false, 0xBA},
    {"BracketLeft", 0x1A, false, 0xDB},
    {"Pause", 0x45, false, 0x13},
    {"ShiftLeft", 0x2A, false, 0x10},
    {"CapsLock", 0x3A, false, 0x14},
};

// The navigation keys' virtual keys, which the keypad gives with NumLock off.
unsigned NavigationVk(std::string_view key) {
  for (const WindowsPlace& place : kWindowsPlaces)
    if (place.code == key && place.extended) return place.vk;
  return key == "Delete" ? 0x2E : 0x0C;  // VK_DELETE; VK_CLEAR for the keypad's 5
}

std::u16string Utf16Of(char32_t c) {
  if (c < 0x10000) return std::u16string(1, static_cast<char16_t>(c));
  c -= 0x10000;
  return {static_cast<char16_t>(0xD800 + (c >> 10)), static_cast<char16_t>(0xDC00 + (c & 0x3FF))};
}

// The press as Windows reports it: the key-down with its virtual key and
// scan code, and the characters TranslateMessage makes of it (a control
// character for Ctrl and a letter, nothing for Ctrl and another key; Alt
// and a key give the WM_SYSCHAR of its character).
Win32Press AsWindowsSendsIt(const Press& p) {
  Win32Press press;
  const std::string_view code = p.code, key = p.key;
  const WindowsPlace* place = nullptr;
  for (const WindowsPlace& candidate : kWindowsPlaces)
    if (candidate.code == code) place = &candidate;
  EXPECT_NE(place, nullptr) << p.what << ": no Windows place for " << p.code;
  if (place == nullptr) return press;
  press.scan = place->scan;
  press.extended = place->extended;
  press.vk = place->vk;
  const bool ctrl = (p.mods & kCtrl) != 0 && (p.mods & kAltGr) == 0;
  const bool types = OneCharacter(key);
  const char32_t c = types ? FirstCodePoint(key) : 0;
  if (code.starts_with("Key")) {
    // A letter's virtual key follows the layout's Latin label (AZERTY's q
    // is VK_Q), else its place.
    press.vk = (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : (c >= 'A' && c <= 'Z') ? c : code[3];
  } else if (code.starts_with("Numpad") && code.size() == 7) {
    press.vk = types ? 0x60 + (code[6] - '0') : NavigationVk(key);
  } else if (code == "NumpadDecimal") {
    press.vk = types ? 0x6E : 0x2E;
  } else if (code == "Pause" && ctrl) {
    press.vk = 0x03;  // VK_CANCEL: Ctrl+Break
    press.scan = 0x46;
    press.extended = true;
  }
  if (key == "Dead") {
    press.dead = true;
  } else if (types) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (ctrl && letter) {
      press.chars = std::u16string(1, static_cast<char16_t>(c & 0x1F));
    } else if (!ctrl) {
      press.chars = Utf16Of(c);
    }
    press.plain = static_cast<char16_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  } else if (key == "Enter") {
    press.chars = ctrl ? u"\n" : u"\r";
  } else if (key == "Backspace") {
    press.chars = ctrl ? u"\x7F" : u"\b";
  } else if (key == "Escape") {
    press.chars = u"\x1B";
  } else if (key == "Tab" && !ctrl) {
    press.chars = u"\t";
  }
  press.mods.ctrl = (p.mods & kCtrl) != 0;
  press.mods.alt = (p.mods & kAlt) != 0;
  press.mods.shift = (p.mods & kShift) != 0;
  press.mods.numLock = (p.mods & kNum) != 0;
  press.mods.altGraph = (p.mods & kAltGr) != 0;
  press.mods.capsLock = (p.mods & kCaps) != 0;
  return press;
}

Result ThroughWindows(const Press& p) {
  WebKey k = TranslateWin32Key(AsWindowsSendsIt(p));
  switch (k.kind) {
    case WebKey::kKey:
      return {Outcome::kKey, k.key};
    case WebKey::kToggleFullScreen:
      return {Outcome::kFullScreen, {}};
    case WebKey::kIgnored:
      break;
  }
  return {Outcome::kIgnored, {}};
}

TEST(HostKeys, TheWindowsWindowGivesTheBiosPairs) {
  for (const Press& p : kPresses) ExpectOutcome(p, ThroughWindows(p), "Windows window");
}

TEST(HostKeys, WindowsScanCodesNameTheirPlaces) {
  for (const WindowsPlace& place : kWindowsPlaces) {
    if (place.code == "Pause") continue;  // told by its virtual key
    EXPECT_EQ(CodeOfScan(place.scan, place.extended, place.vk == 0 ? 0x41 : place.vk), place.code);
  }
  EXPECT_EQ(CodeOfScan(0x45, false, 0x13), "Pause");
  EXPECT_EQ(CodeOfScan(0x46, true, 0x03), "Pause");
  EXPECT_EQ(CodeOfScan(0x45, true, 0x90), "NumLock");
  EXPECT_EQ(CodeOfScan(0x7F, false, 0), "");
}

}  // namespace
