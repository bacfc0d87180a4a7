// The keyboard of the page: a browser's key press (KeyboardEvent code, key
// and modifier state) turned into the (character, scan code) pair that the PC
// BIOS keyboard service gives.
//
// A press that types is taken from its `key`, so that the character follows
// the user's layout and Shift; keys that do not type (F1, the arrows, Enter,
// the keypad, Ctrl and Alt combinations) are taken from `code`, the key's
// place on the keyboard. A press that types a character that is not ASCII (a
// letter of a Thai layout) types what its place types on a US keyboard, Shift
// and Caps Lock taken into account: Y and N answer, and names can be typed,
// with the Thai layout switched on.
//
// Plain C++ with no browser in it: the page hands the event's fields over as
// strings, and the tests run the same mapping natively.
#pragma once

#include <string_view>

#include "platform/host.h"

struct WebModifiers {
  bool ctrl = false;
  bool alt = false;
  bool shift = false;
  bool numLock = false;
  bool capsLock = false;
  bool altGraph = false;  // AltGr: selects characters, is neither Ctrl nor Alt
};

struct WebKey {
  enum Kind {
    kKey,               // `key` is the BIOS pair
    kIgnored,           // the BIOS gives nothing for it
    kToggleFullScreen,  // Alt+Enter, handled by the page
  } kind = kIgnored;
  BiosKey key;
};

// `code` and `key` as KeyboardEvent gives them ("KeyA" and "a", "F1" and
// "F1", "Numpad4" and "ArrowLeft").
WebKey TranslateWebKey(std::string_view code, std::string_view key, const WebModifiers& mods);
