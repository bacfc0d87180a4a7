// The PC keyboard's (character, scan code) pairs, as the BIOS reports them
// for a US layout.
#include "platform/bioskeys.h"

#include <array>
#include <string_view>

namespace bioskeys {
namespace {

// One physical key: the character it types alone and with Shift.
struct KeyCap {
  uint8_t scan;
  char plain;
  char shifted;
};

// The printing keys of the main block, row by row.
constexpr std::array<KeyCap, 48> kKeyCaps = {{
    // Top row.
    {0x29, '`', '~'},
    {0x02, '1', '!'},
    {0x03, '2', '@'},
    {0x04, '3', '#'},
    {0x05, '4', '$'},
    {0x06, '5', '%'},
    {0x07, '6', '^'},
    {0x08, '7', '&'},
    {0x09, '8', '*'},
    {0x0A, '9', '('},
    {0x0B, '0', ')'},
    {0x0C, '-', '_'},
    {0x0D, '=', '+'},
    // Q row.
    {0x10, 'q', 'Q'},
    {0x11, 'w', 'W'},
    {0x12, 'e', 'E'},
    {0x13, 'r', 'R'},
    {0x14, 't', 'T'},
    {0x15, 'y', 'Y'},
    {0x16, 'u', 'U'},
    {0x17, 'i', 'I'},
    {0x18, 'o', 'O'},
    {0x19, 'p', 'P'},
    {0x1A, '[', '{'},
    {0x1B, ']', '}'},
    {0x2B, '\\', '|'},
    // A row.
    {0x1E, 'a', 'A'},
    {0x1F, 's', 'S'},
    {0x20, 'd', 'D'},
    {0x21, 'f', 'F'},
    {0x22, 'g', 'G'},
    {0x23, 'h', 'H'},
    {0x24, 'j', 'J'},
    {0x25, 'k', 'K'},
    {0x26, 'l', 'L'},
    {0x27, ';', ':'},
    {0x28, '\'', '"'},
    // Z row.
    {0x2C, 'z', 'Z'},
    {0x2D, 'x', 'X'},
    {0x2E, 'c', 'C'},
    {0x2F, 'v', 'V'},
    {0x30, 'b', 'B'},
    {0x31, 'n', 'N'},
    {0x32, 'm', 'M'},
    {0x33, ',', '<'},
    {0x34, '.', '>'},
    {0x35, '/', '?'},
    // The space bar.
    {kScanSpace, ' ', ' '},
}};

// Scan codes of the keypad digits 0 to 9 (Ins, End, Down, PgDn, Left, 5,
// Right, Home, Up, PgUp).
constexpr std::array<uint8_t, 10> kKeypadScans = {kScanIns,  kScanEnd,     kScanDown,  kScanPgDn,
                                                  kScanLeft, kScanKeypad5, kScanRight, kScanHome,
                                                  kScanUp,   kScanPgUp};

// Alt with a top-row digit does not give the digit's scan code: the BIOS
// reports Alt-1 to Alt-9 and Alt-0 as the codes 0x78 to 0x81.
constexpr uint8_t kScanAlt1 = 0x78;

const KeyCap* FindCap(char c) {
  for (const KeyCap& cap : kKeyCaps) {
    if (cap.plain == c || cap.shifted == c) return &cap;
  }
  return nullptr;
}

char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
bool IsLetter(char c) {
  return Lower(c) >= 'a' && Lower(c) <= 'z';
}

}  // namespace

bool AsciiKey(char c, BiosKey& key) {
  const KeyCap* cap = FindCap(c);
  if (cap == nullptr) return false;
  key = {static_cast<uint8_t>(c), cap->scan};
  return true;
}

BiosKey CtrlLetter(char letter) {
  if (!IsLetter(letter)) return {};
  const char lower = Lower(letter);
  return {static_cast<uint8_t>(lower - 'a' + 1), FindCap(lower)->scan};
}

BiosKey AltKey(char c) {
  if (c >= '1' && c <= '9') return {0, static_cast<uint8_t>(kScanAlt1 + (c - '1'))};
  if (c == '0') return {0, static_cast<uint8_t>(kScanAlt1 + 9)};
  if (!IsLetter(c)) return {};
  return {0, FindCap(Lower(c))->scan};
}

BiosKey KeypadDigit(int digit, bool numLock) {
  if (digit < 0 || digit > 9) return {};
  const uint8_t scan = kKeypadScans[static_cast<size_t>(digit)];
  if (numLock) return {static_cast<uint8_t>('0' + digit), scan};
  return {0, scan};
}

BiosKey FunctionKey(int n) {
  if (n < 1 || n > 10) return {};
  return {0, static_cast<uint8_t>(kScanF1 + n - 1)};
}

std::optional<BiosKey> CursorBlockKey(uint8_t scan, bool alt, bool ctrl) {
  struct WithCtrl {
    uint8_t scan, ctrlScan;
  };
  static constexpr WithCtrl kCtrlCodes[] = {{kScanHome, 0x77}, {kScanPgUp, 0x84},
                                            {kScanLeft, 0x73}, {kScanRight, 0x74},
                                            {kScanEnd, 0x75},  {kScanPgDn, 0x76}};
  if (alt) return std::nullopt;
  if (!ctrl) return BiosKey{0, scan};
  for (const WithCtrl& k : kCtrlCodes)
    if (k.scan == scan) return BiosKey{0, k.ctrlScan};
  return std::nullopt;
}

std::optional<BiosKey> KeypadBlockKey(int digit, bool alt, bool ctrl, bool shift, bool numLock) {
  const bool point = digit < 0;
  if (!point && digit > 9) return std::nullopt;
  const BiosKey nav = point ? BiosKey{0, kScanDel} : KeypadDigit(digit, false);
  if (alt) return std::nullopt;
  // With Ctrl the key is its cursor key; the keypad 5 has none.
  if (ctrl) return nav.scan == kScanKeypad5 ? std::nullopt : CursorBlockKey(nav.scan, false, true);
  if (numLock == shift) return nav;
  return point ? BiosKey{'.', kScanDel} : KeypadDigit(digit, true);
}

}  // namespace bioskeys
