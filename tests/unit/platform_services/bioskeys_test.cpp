/*
 * Checks how characters, Ctrl and Alt combinations, function keys and keypad digits become a pair
 * of character code and scan code. One table compares chosen keys with fixed pairs, a sweep over
 * the 256 byte values finds the limits of AsciiKey, and the last test passes arguments that are
 * out of range. Extended keys carry character 0, so only the scan code tells them apart.
 */
#include "platform/bioskeys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace bioskeys;

struct KeyCase {
  const char* what;
  BiosKey got;
  uint8_t ch;
  uint8_t scan;
};

// Starts with 0xFF in both halves, so that an AsciiKey that reports success without filling the
// key fails the comparison later.
BiosKey Ascii(char c) {
  BiosKey key{0xFF, 0xFF};
  EXPECT_TRUE(AsciiKey(c, key)) << c;
  return key;
}

// The pairs a PC BIOS puts in its keyboard buffer (US layout).
TEST(BiosKeys, GiveThePcBiosPairs) {
  // The scan code names the physical key, not the character: '1' and '!' share 0x02, and keypad 7
  // is 0x47 with NumLock on or off, only its character changing from '7' to 0. Ctrl with a letter
  // gives the letter's place in the alphabet, so C gives 3.
  const KeyCase cases[] = {
      {"a", Ascii('a'), 0x61, 0x1E},
      {"A", Ascii('A'), 0x41, 0x1E},
      {"z", Ascii('z'), 0x7A, 0x2C},
      {"m", Ascii('m'), 0x6D, 0x32},
      {"q", Ascii('q'), 0x71, 0x10},
      {"P", Ascii('P'), 0x50, 0x19},
      {"L", Ascii('L'), 0x4C, 0x26},
      {"r", Ascii('r'), 0x72, 0x13},
      {"1", Ascii('1'), 0x31, 0x02},
      {"0", Ascii('0'), 0x30, 0x0B},
      {"!", Ascii('!'), 0x21, 0x02},
      {")", Ascii(')'), 0x29, 0x0B},
      {"-", Ascii('-'), 0x2D, 0x0C},
      {"+", Ascii('+'), 0x2B, 0x0D},
      {"space", Ascii(' '), 0x20, 0x39},
      {";", Ascii(';'), 0x3B, 0x27},
      {"\"", Ascii('"'), 0x22, 0x28},
      {"`", Ascii('`'), 0x60, 0x29},
      {"\\", Ascii('\\'), 0x5C, 0x2B},
      {"|", Ascii('|'), 0x7C, 0x2B},
      {"{", Ascii('{'), 0x7B, 0x1A},
      {".", Ascii('.'), 0x2E, 0x34},
      {"?", Ascii('?'), 0x3F, 0x35},
      {"~", Ascii('~'), 0x7E, 0x29},
      {"Ctrl-C", CtrlLetter('c'), 0x03, 0x2E},
      {"Ctrl-C capital", CtrlLetter('C'), 0x03, 0x2E},
      {"Ctrl-A", CtrlLetter('a'), 0x01, 0x1E},
      {"Ctrl-Z", CtrlLetter('z'), 0x1A, 0x2C},
      {"Alt-X", AltKey('x'), 0x00, 0x2D},
      {"Alt-Q", AltKey('Q'), 0x00, 0x10},
      {"Alt-1", AltKey('1'), 0x00, 0x78},
      {"Alt-9", AltKey('9'), 0x00, 0x80},
      {"Alt-0", AltKey('0'), 0x00, 0x81},
      {"F1", FunctionKey(1), 0x00, 0x3B},
      {"F2", FunctionKey(2), 0x00, 0x3C},
      {"F10", FunctionKey(10), 0x00, 0x44},
      {"KP0 NumLock", KeypadDigit(0, true), '0', 0x52},
      {"KP1 NumLock", KeypadDigit(1, true), '1', 0x4F},
      {"KP2 NumLock", KeypadDigit(2, true), '2', 0x50},
      {"KP4 NumLock", KeypadDigit(4, true), '4', 0x4B},
      {"KP5 NumLock", KeypadDigit(5, true), '5', 0x4C},
      {"KP7 NumLock", KeypadDigit(7, true), '7', 0x47},
      {"KP9 NumLock", KeypadDigit(9, true), '9', 0x49},
      {"Home (KP7)", KeypadDigit(7, false), 0x00, 0x47},
      {"Up (KP8)", KeypadDigit(8, false), 0x00, 0x48},
      {"PgUp (KP9)", KeypadDigit(9, false), 0x00, 0x49},
      {"Left (KP4)", KeypadDigit(4, false), 0x00, 0x4B},
      {"Right (KP6)", KeypadDigit(6, false), 0x00, 0x4D},
      {"End (KP1)", KeypadDigit(1, false), 0x00, 0x4F},
      {"Down (KP2)", KeypadDigit(2, false), 0x00, 0x50},
      {"PgDn (KP3)", KeypadDigit(3, false), 0x00, 0x51},
      {"Ins (KP0)", KeypadDigit(0, false), 0x00, 0x52},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(c.got.ch, c.ch) << c.what;
    EXPECT_EQ(c.got.scan, c.scan) << c.what;
  }
}

TEST(BiosKeys, EveryPrintableCharacterHasAKeyAndNothingElseDoes) {
  // The counter is an int because an 8-bit one would wrap from 255 to 0 and the loop would not
  // end.
  for (int c = 0; c < 256; ++c) {
    BiosKey key;
    const bool printable = c >= 0x20 && c <= 0x7E;
    EXPECT_EQ(AsciiKey(static_cast<char>(c), key), printable) << c;
    // The key is looked at only after a success; for a refused character it may hold no value.
    if (printable) {
      EXPECT_EQ(key.ch, c);
      EXPECT_NE(key.scan, 0) << c;
    }
  }
}

TEST(BiosKeys, KeysOutsideTheirRangeGiveNothing) {
  // These lie just past the limits: function keys run from 1 to 10 and keypad digits from 0 to 9.
  // The pair 0, 0 is also what the console tests feed in as Ctrl-Break, so a caller should test
  // for it before passing a key on.
  const BiosKey none[] = {FunctionKey(0),         FunctionKey(11), KeypadDigit(-1, true),
                          KeypadDigit(10, false), CtrlLetter('1'), AltKey('-')};
  for (const BiosKey& key : none) {
    EXPECT_EQ(key.ch, 0);
    EXPECT_EQ(key.scan, 0);
  }
}

}  // namespace
