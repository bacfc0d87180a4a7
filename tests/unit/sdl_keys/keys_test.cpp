// The window's keyboard: SDL presses and text to BIOS key pairs.
#include <gtest/gtest.h>

#include <vector>

#include "hosts/sdl/sdl_keys.h"

namespace {

struct PressCase {
  const char* what;
  SDL_Keycode sym;
  SDL_Scancode scancode;
  uint16_t mod;
  KeyDown::Kind kind;
  uint8_t ch, scan;
};

constexpr uint16_t kNone = KMOD_NONE;
constexpr uint16_t kNum = KMOD_NUM;
constexpr uint16_t kCtrl = KMOD_LCTRL;
constexpr uint16_t kAlt = KMOD_LALT;
constexpr uint16_t kShift = KMOD_LSHIFT;

const PressCase kPresses[] = {
    {"Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, kNone, KeyDown::kKey, 0x0D, 0x1C},
    {"keypad Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, kNum, KeyDown::kKey, 0x0D, 0x1C},
    {"Ctrl-Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, kCtrl, KeyDown::kKey, 0x0A, 0x1C},
    {"Esc", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, kNone, KeyDown::kKey, 0x1B, 0x01},
    {"Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, kNone, KeyDown::kKey, 0x08, 0x0E},
    {"Tab", SDLK_TAB, SDL_SCANCODE_TAB, kNone, KeyDown::kKey, 0x09, 0x0F},
    {"Shift-Tab", SDLK_TAB, SDL_SCANCODE_TAB, kShift, KeyDown::kKey, 0, 0x0F},
    {"F1", SDLK_F1, SDL_SCANCODE_F1, kNone, KeyDown::kKey, 0, 0x3B},
    {"F1 with NumLock", SDLK_F1, SDL_SCANCODE_F1, kNum, KeyDown::kKey, 0, 0x3B},
    {"F10", SDLK_F10, SDL_SCANCODE_F10, kNone, KeyDown::kKey, 0, 0x44},
    {"Shift-F1", SDLK_F1, SDL_SCANCODE_F1, kShift, KeyDown::kKey, 0, 0x54},
    {"Ctrl-F1", SDLK_F1, SDL_SCANCODE_F1, kCtrl, KeyDown::kKey, 0, 0x5E},
    {"Alt-F10", SDLK_F10, SDL_SCANCODE_F10, kAlt, KeyDown::kKey, 0, 0x71},
    {"F11", SDLK_F11, SDL_SCANCODE_F11, kNone, KeyDown::kIgnored, 0, 0},
    {"Home", SDLK_HOME, SDL_SCANCODE_HOME, kNone, KeyDown::kKey, 0, 0x47},
    {"End", SDLK_END, SDL_SCANCODE_END, kNum, KeyDown::kKey, 0, 0x4F},
    {"PgUp", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, kNone, KeyDown::kKey, 0, 0x49},
    {"PgDn", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, kNone, KeyDown::kKey, 0, 0x51},
    {"Ins", SDLK_INSERT, SDL_SCANCODE_INSERT, kNone, KeyDown::kKey, 0, 0x52},
    {"Del", SDLK_DELETE, SDL_SCANCODE_DELETE, kNone, KeyDown::kKey, 0, 0x53},
    {"Up", SDLK_UP, SDL_SCANCODE_UP, kNone, KeyDown::kKey, 0, 0x48},
    {"Down", SDLK_DOWN, SDL_SCANCODE_DOWN, kShift, KeyDown::kKey, 0, 0x50},
    {"Left", SDLK_LEFT, SDL_SCANCODE_LEFT, kNone, KeyDown::kKey, 0, 0x4B},
    {"Right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, kNone, KeyDown::kKey, 0, 0x4D},
    {"Ctrl-Left", SDLK_LEFT, SDL_SCANCODE_LEFT, kCtrl, KeyDown::kKey, 0, 0x73},
    {"Ctrl-PgUp", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, kCtrl, KeyDown::kKey, 0, 0x84},
    {"Ctrl-Up (enhanced only)", SDLK_UP, SDL_SCANCODE_UP, kCtrl, KeyDown::kIgnored, 0, 0},
    {"Alt-Home (enhanced only)", SDLK_HOME, SDL_SCANCODE_HOME, kAlt, KeyDown::kIgnored, 0, 0},
    // The keypad with NumLock on types digits, with the keypad's scan codes.
    {"KP4 NumLock on", SDLK_KP_4, SDL_SCANCODE_KP_4, kNum, KeyDown::kKey, '4', 0x4B},
    {"KP0 NumLock on", SDLK_KP_0, SDL_SCANCODE_KP_0, kNum, KeyDown::kKey, '0', 0x52},
    {"KP7 NumLock on", SDLK_KP_7, SDL_SCANCODE_KP_7, kNum, KeyDown::kKey, '7', 0x47},
    {"KP. NumLock on", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, kNum, KeyDown::kKey, '.', 0x53},
    // ... and with it off the cursor keys.
    {"KP4 NumLock off", SDLK_KP_4, SDL_SCANCODE_KP_4, kNone, KeyDown::kKey, 0, 0x4B},
    {"KP7 NumLock off", SDLK_KP_7, SDL_SCANCODE_KP_7, kNone, KeyDown::kKey, 0, 0x47},
    {"KP3 NumLock off", SDLK_KP_3, SDL_SCANCODE_KP_3, kNone, KeyDown::kKey, 0, 0x51},
    {"KP. NumLock off", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, kNone, KeyDown::kKey, 0, 0x53},
    // Shift turns NumLock the other way.
    {"Shift-KP8 NumLock on", SDLK_KP_8, SDL_SCANCODE_KP_8, kNum | kShift, KeyDown::kKey, 0, 0x48},
    {"Shift-KP8 NumLock off", SDLK_KP_8, SDL_SCANCODE_KP_8, kShift, KeyDown::kKey, '8', 0x48},
    {"Ctrl-KP1 is Ctrl-End", SDLK_KP_1, SDL_SCANCODE_KP_1, kNum | kCtrl, KeyDown::kKey, 0, 0x75},
    {"keypad minus", SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, kNone, KeyDown::kKey, '-', 0x4A},
    {"keypad plus", SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, kNum, KeyDown::kKey, '+', 0x4E},
    {"keypad star", SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, kNone, KeyDown::kKey, '*', 0x37},
    {"keypad slash", SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, kNone, KeyDown::kKey, '/', 0x35},
    // Ctrl and Alt with letters; the letter by its label...
    {"Ctrl-C", SDLK_c, SDL_SCANCODE_C, kCtrl, KeyDown::kKey, 3, 0x2E},
    {"right Ctrl-C", SDLK_c, SDL_SCANCODE_C, KMOD_RCTRL, KeyDown::kKey, 3, 0x2E},
    {"Ctrl-Shift-C", SDLK_c, SDL_SCANCODE_C, kCtrl | kShift, KeyDown::kKey, 3, 0x2E},
    {"Ctrl-A", SDLK_a, SDL_SCANCODE_A, kCtrl, KeyDown::kKey, 1, 0x1E},
    {"Ctrl-Z", SDLK_z, SDL_SCANCODE_Z, kCtrl, KeyDown::kKey, 26, 0x2C},
    {"Ctrl-Q on AZERTY (label q)", SDLK_q, SDL_SCANCODE_A, kCtrl, KeyDown::kKey, 17, 0x10},
    // ... or, on a layout without Latin letters (Thai), by its place.
    {"Ctrl-C on a Thai layout", 0x0E41, SDL_SCANCODE_C, kCtrl, KeyDown::kKey, 3, 0x2E},
    {"Ctrl-1 gives nothing", SDLK_1, SDL_SCANCODE_1, kCtrl, KeyDown::kIgnored, 0, 0},
    {"Alt-X", SDLK_x, SDL_SCANCODE_X, kAlt, KeyDown::kKey, 0, 0x2D},
    {"Alt-1", SDLK_1, SDL_SCANCODE_1, kAlt, KeyDown::kKey, 0, 0x78},
    {"Alt-0", SDLK_0, SDL_SCANCODE_0, kAlt, KeyDown::kKey, 0, 0x81},
    {"Ctrl-Space", SDLK_SPACE, SDL_SCANCODE_SPACE, kCtrl, KeyDown::kKey, ' ', 0x39},
    {"Ctrl-Break", SDLK_PAUSE, SDL_SCANCODE_PAUSE, kCtrl, KeyDown::kKey, 0, 0},
    {"Pause alone", SDLK_PAUSE, SDL_SCANCODE_PAUSE, kNone, KeyDown::kIgnored, 0, 0},
    {"Alt-Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, kAlt, KeyDown::kToggleFullScreen, 0, 0},
    {"Alt-keypad Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_RALT,
     KeyDown::kToggleFullScreen, 0, 0},
    // What types comes as text: letters, digits, space, Shift with them, and
    // AltGr combinations (reported as Ctrl+Alt on some systems).
    {"a", SDLK_a, SDL_SCANCODE_A, kNone, KeyDown::kText, 0, 0},
    {"Shift-a", SDLK_a, SDL_SCANCODE_A, kShift | kNum, KeyDown::kText, 0, 0},
    {"space", SDLK_SPACE, SDL_SCANCODE_SPACE, kNone, KeyDown::kText, 0, 0},
    {"digit 4", SDLK_4, SDL_SCANCODE_4, kNum, KeyDown::kText, 0, 0},
    {"AltGr-q", SDLK_q, SDL_SCANCODE_Q, KMOD_MODE, KeyDown::kText, 0, 0},
    {"AltGr-q as Ctrl+Alt", SDLK_q, SDL_SCANCODE_Q, KMOD_MODE | kCtrl | KMOD_RALT, KeyDown::kText,
     0, 0},
};

TEST(SdlKeys, PressesGiveTheBiosPairs) {
  for (const PressCase& c : kPresses) {
    SCOPED_TRACE(c.what);
    KeyDown down = TranslateKeyDown(c.sym, c.scancode, c.mod);
    EXPECT_EQ(down.kind, c.kind);
    if (c.kind == KeyDown::kKey) {
      EXPECT_EQ(down.key.ch, c.ch);
      EXPECT_EQ(down.key.scan, c.scan);
    }
  }
}

TEST(SdlKeys, TextGivesOneKeyPerPrintableCharacter) {
  std::vector<BiosKey> keys;
  TranslateText("aA1 ~", keys);
  const BiosKey expected[] = {{'a', 0x1E}, {'A', 0x1E}, {'1', 0x02}, {' ', 0x39}, {'~', 0x29}};
  ASSERT_EQ(keys.size(), std::size(expected));
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(keys[i].ch, expected[i].ch) << i;
    EXPECT_EQ(keys[i].scan, expected[i].scan) << i;
  }
}

TEST(SdlKeys, TextWithoutAsciiGivesNothing) {
  std::vector<BiosKey> keys;
  TranslateText("\xE0\xB8\x81", keys);  // a Thai letter from a Thai layout
  TranslateText("\xC3\xA9", keys);      // e with an acute accent
  TranslateText("", keys);
  EXPECT_TRUE(keys.empty());
  TranslateText("\xE0\xB8\x81x", keys);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].ch, 'x');
}

}  // namespace
