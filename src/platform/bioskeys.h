// The keys of a PC keyboard as the BIOS reports them: (character, scan code).
#pragma once

#include <cstdint>
#include <optional>

#include "platform/host.h"

namespace bioskeys {
constexpr uint8_t kScanEsc = 0x01, kScanBackspace = 0x0E, kScanTab = 0x0F, kScanEnter = 0x1C;
constexpr uint8_t kScanSpace = 0x39, kScanF1 = 0x3B;  // F1 to F10: 0x3B to 0x44
constexpr uint8_t kScanHome = 0x47, kScanUp = 0x48, kScanPgUp = 0x49, kScanLeft = 0x4B;
constexpr uint8_t kScanKeypad5 = 0x4C, kScanRight = 0x4D, kScanEnd = 0x4F, kScanDown = 0x50;
constexpr uint8_t kScanPgDn = 0x51, kScanIns = 0x52, kScanDel = 0x53;

// The pair for a printable ASCII character (0x20 to 0x7E) typed on a US
// keyboard, Shift included: 'a' is (0x61, 0x1E), 'A' is (0x41, 0x1E).
// False for any other byte.
bool AsciiKey(char c, BiosKey& key);
// Ctrl with a letter: (letter - 'a' + 1, the letter's scan code); Ctrl-C is (3, 0x2E).
BiosKey CtrlLetter(char letter);
// Alt with a letter: (0, the letter's scan code); Alt with a top-row digit:
// (0, 0x78 for 1 ... 0x80 for 9, 0x81 for 0), as the BIOS reports them.
BiosKey AltKey(char c);
// The keypad's digit keys 0 to 9: with NumLock on the digit and its keypad
// scan code ('4' and 0x4B); with it off the cursor key (0, 0x4B).
BiosKey KeypadDigit(int digit, bool numLock);
// F1 to F10.
BiosKey FunctionKey(int n);

// A key of the cursor block (Home, Up, PgUp, Left, Right, End, Down, PgDn,
// Ins, Del: its scan code) with the modifiers held. With Ctrl the BIOS gives
// its own codes for six of them; the others, and every Alt combination,
// exist only on the enhanced service and give nothing, as function 0 drops
// them.
std::optional<BiosKey> CursorBlockKey(uint8_t scan, bool alt, bool ctrl);
// A digit key of the keypad (0 to 9, or -1 for its point) with the
// modifiers held: digits with NumLock on, the cursor block with it off;
// Shift turns NumLock the other way while held. Alt with keypad digits
// composes a character code, which is not supported: nothing.
std::optional<BiosKey> KeypadBlockKey(int digit, bool alt, bool ctrl, bool shift, bool numLock);
}  // namespace bioskeys
