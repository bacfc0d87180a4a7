#include "hosts/web/web_keys.h"

#include "platform/bioskeys.h"

namespace {

using namespace bioskeys;

constexpr BiosKey Extended(uint8_t scan) {
  return BiosKey{0, scan};
}

WebKey Key(BiosKey key) {
  return WebKey{WebKey::kKey, key};
}
WebKey Ignored() {
  return WebKey{WebKey::kIgnored, {}};
}

// The BIOS looks at Alt first, then Ctrl, then Shift and NumLock. Some
// systems report AltGr as Ctrl and Alt held together: with AltGr down both
// are left to the character it selects.
struct Mods {
  bool alt, ctrl, shift, numLock;
};

Mods ModsOf(const WebModifiers& m) {
  return Mods{!m.altGraph && m.alt, !m.altGraph && m.ctrl, m.shift, m.numLock};
}

// The one character `key` types, when it is a single printable ASCII
// character; 0 otherwise (a key name such as "Enter", or a Thai letter).
char AsciiOf(std::string_view key) {
  if (key.size() != 1) return 0;
  char c = key[0];
  return c >= 0x20 && c < 0x7F ? c : 0;
}

// True when `key` is one character of any script (its UTF-8 bytes), not the
// name of a key that types nothing ("Shift", "Dead", "Unidentified").
bool TypesOneCharacter(std::string_view key) {
  if (key.empty()) return false;
  unsigned char lead = static_cast<unsigned char>(key[0]);
  size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  return length != 0 && length == key.size();
}

// The letter of a key on a US keyboard ("KeyA" gives 'a'), 0 for another key.
char LetterPlace(std::string_view code) {
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z') {
    return static_cast<char>(code[3] - 'A' + 'a');
  }
  return 0;
}

// The digit of a key of the top row ("Digit1" gives '1'), 0 for another key.
char DigitPlace(std::string_view code) {
  if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9') {
    return code[5];
  }
  return 0;
}

// The letter a key stands for: by its label where the layout has Latin
// letters, by its place on a US keyboard otherwise.
char LetterOf(std::string_view code, std::string_view key) {
  char c = AsciiOf(key);
  if (c >= 'a' && c <= 'z') return c;
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  return LetterPlace(code);
}

char DigitOf(std::string_view code, std::string_view key) {
  char c = AsciiOf(key);
  if (c >= '0' && c <= '9') return c;
  return DigitPlace(code);
}

// The US keyboard's keys that type, by place: without and with Shift.
struct UsKey {
  std::string_view code;
  char plain, shifted;
};
constexpr UsKey kUsTypingKeys[] = {
    {"Digit1", '1', '!'},      {"Digit2", '2', '@'},       {"Digit3", '3', '#'},
    {"Digit4", '4', '$'},      {"Digit5", '5', '%'},       {"Digit6", '6', '^'},
    {"Digit7", '7', '&'},      {"Digit8", '8', '*'},       {"Digit9", '9', '('},
    {"Digit0", '0', ')'},      {"Minus", '-', '_'},        {"Equal", '=', '+'},
    {"BracketLeft", '[', '{'}, {"BracketRight", ']', '}'}, {"Backslash", '\\', '|'},
    {"Semicolon", ';', ':'},   {"Quote", '\'', '"'},       {"Backquote", '`', '~'},
    {"Comma", ',', '<'},       {"Period", '.', '>'},       {"Slash", '/', '?'},
};

// What the key at `code` types on a US keyboard; 0 for a key that types
// nothing there.
char UsCharacterAt(std::string_view code, bool shift, bool capsLock) {
  if (char c = LetterPlace(code)) {
    return shift != capsLock ? static_cast<char>(c - 'a' + 'A') : c;
  }
  for (const UsKey& k : kUsTypingKeys)
    if (k.code == code) return shift ? k.shifted : k.plain;
  return 0;
}

// The cursor block between the main keys and the keypad, by its codes.
struct CursorKey {
  std::string_view code;
  uint8_t scan;
};
constexpr CursorKey kCursorKeys[] = {
    {"Home", kScanHome},      {"ArrowUp", kScanUp},       {"PageUp", kScanPgUp},
    {"ArrowLeft", kScanLeft}, {"ArrowRight", kScanRight}, {"End", kScanEnd},
    {"ArrowDown", kScanDown}, {"PageDown", kScanPgDn},    {"Insert", kScanIns},
    {"Delete", kScanDel},
};

WebKey Maybe(std::optional<BiosKey> key) {
  return key ? Key(*key) : Ignored();
}

WebKey KeypadKey(int digit, const Mods& m) {
  return Maybe(KeypadBlockKey(digit, m.alt, m.ctrl, m.shift, m.numLock));
}

int KeypadDigitOf(std::string_view code) {
  if (code.size() == 7 && code.starts_with("Numpad") && code[6] >= '0' && code[6] <= '9') {
    return code[6] - '0';
  }
  return -1;
}

// The keypad's operators: their character and scan code, whatever NumLock.
struct KeypadOperator {
  std::string_view code;
  BiosKey key;
};
constexpr KeypadOperator kKeypadOperators[] = {
    {"NumpadDivide", {'/', 0x35}},
    {"NumpadMultiply", {'*', 0x37}},
    {"NumpadSubtract", {'-', 0x4A}},
    {"NumpadAdd", {'+', 0x4E}},
};

// The function key number of "F1" to "F12", 0 for another key.
int FunctionNumber(std::string_view code) {
  if (code.size() < 2 || code.size() > 3 || code[0] != 'F') return 0;
  int n = 0;
  for (char c : code.substr(1)) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n >= 1 && n <= 12 && code[1] != '0' ? n : 0;
}

}  // namespace

WebKey TranslateWebKey(std::string_view code, std::string_view key, const WebModifiers& mods) {
  const Mods m = ModsOf(mods);

  if (code == "Enter" || code == "NumpadEnter") {
    if (m.alt) return WebKey{WebKey::kToggleFullScreen, {}};
    return Key(BiosKey{static_cast<uint8_t>(m.ctrl ? 0x0A : 0x0D), kScanEnter});
  }
  if (code == "Escape") return m.alt ? Ignored() : Key(BiosKey{0x1B, kScanEsc});
  if (code == "Backspace") {
    if (m.alt) return Ignored();
    return Key(BiosKey{static_cast<uint8_t>(m.ctrl ? 0x7F : 0x08), kScanBackspace});
  }
  if (code == "Tab") {
    if (m.alt || m.ctrl) return Ignored();
    return Key(m.shift ? Extended(kScanTab) : BiosKey{0x09, kScanTab});
  }
  if (code == "Space") return Key(BiosKey{' ', kScanSpace});
  // Ctrl-Break; with break checking off the program reads it as (0, 0).
  // Browsers report Ctrl with Pause as "Pause" or as "Cancel".
  if (code == "Pause" || key == "Cancel") return m.ctrl ? Key(BiosKey{0, 0}) : Ignored();
  if (code == "NumpadDecimal") return KeypadKey(-1, m);
  for (const KeypadOperator& op : kKeypadOperators) {
    if (op.code == code) return m.alt || m.ctrl ? Ignored() : Key(op.key);
  }

  if (int n = FunctionNumber(code)) {
    if (n > 10) return Ignored();  // only the enhanced service knows F11 and F12
    int i = n - 1;
    if (m.alt) return Key(Extended(static_cast<uint8_t>(0x68 + i)));
    if (m.ctrl) return Key(Extended(static_cast<uint8_t>(0x5E + i)));
    if (m.shift) return Key(Extended(static_cast<uint8_t>(0x54 + i)));
    return Key(FunctionKey(n));
  }
  for (const CursorKey& k : kCursorKeys) {
    if (k.code == code) return Maybe(CursorBlockKey(k.scan, m.alt, m.ctrl));
  }
  if (int digit = KeypadDigitOf(code); digit >= 0) return KeypadKey(digit, m);

  if (m.alt) {
    char c = LetterOf(code, key);
    if (!c) c = DigitOf(code, key);
    return c ? Key(AltKey(c)) : Ignored();
  }
  if (m.ctrl) {
    char c = LetterOf(code, key);
    return c ? Key(CtrlLetter(c)) : Ignored();
  }

  // What the key types.
  BiosKey typed;
  if (char c = AsciiOf(key); c && AsciiKey(c, typed)) return Key(typed);
  if (!TypesOneCharacter(key)) return Ignored();
  // A character of another script: what the key's place types on a US
  // keyboard.
  if (char c = UsCharacterAt(code, mods.shift, mods.capsLock); c && AsciiKey(c, typed)) {
    return Key(typed);
  }
  return Ignored();
}
