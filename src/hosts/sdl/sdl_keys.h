// The keyboard of the window: SDL key presses and typed text turned into the
// (character, scan code) pairs that the PC BIOS keyboard service gives.
//
// A press reaches SDL as a key-down event and, for a key that types
// something, a text event right after it. Keys that do not type (F1, the
// arrows, Enter, the keypad, Ctrl and Alt combinations) are translated from
// the key-down event; the text event that may follow such a press (the digit
// of a keypad key with NumLock on, the letter of an Alt combination) is then
// dropped. Everything that types is translated from the text, so the
// character follows the user's keyboard layout and Shift. A press whose text
// is not ASCII (a letter of a Thai layout) gives the key of its place on a US
// keyboard instead, so that every key works with any layout: Y and N answer,
// and names can be typed, with the Thai layout switched on.
#pragma once

#include <SDL.h>

#include <string_view>
#include <vector>

#include "platform/host.h"

struct KeyDown {
  enum Kind {
    kText,              // nothing yet: the text event that follows gives the key
    kKey,               // `key` is the key; drop the text this press types
    kIgnored,           // the BIOS gives nothing for it; drop its text too
    kToggleFullScreen,  // Alt+Enter, handled by the window
  } kind = kText;
  BiosKey key;
};

// The key-down half. `mod` is the SDL modifier state of the event (KMOD_NUM
// for NumLock included).
KeyDown TranslateKeyDown(SDL_Keycode sym, SDL_Scancode scancode, uint16_t mod);

// The text half: one key per printable ASCII character of the UTF-8 `text`,
// in order; other characters give nothing.
void TranslateText(std::string_view text, std::vector<BiosKey>& keys);

// The character that the key at `scancode` types on a US keyboard, Shift
// (and Caps Lock for letters) taken into account; 0 for a key that types
// nothing there.
char UsCharacterAt(SDL_Scancode scancode, uint16_t mod);

// What the window remembers between the events of one press.
struct KeyboardState {
  bool dropText = false;  // the press was a key already: its text is not
  // The press that waits for its text, to be read by its place when the text
  // is not ASCII.
  bool pressTyping = false;
  SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
  uint16_t mod = 0;
};

// What one keyboard event gives the program.
struct KeyboardResult {
  std::vector<BiosKey> keys;
  bool toggleFullScreen = false;
};

// Any SDL event: key-downs, key-ups and text give their keys in `out`;
// every other event gives nothing.
void TranslateKeyboardEvent(KeyboardState& state, const SDL_Event& event, KeyboardResult& out);
