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

namespace {

// One event of a press as SDL delivers it.
struct Event {
  enum Type { kDown, kText, kUp } type;
  SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
  SDL_Keycode sym = 0;
  uint16_t mod = KMOD_NONE;
  const char* text = "";
};

SDL_Event ToSdl(const Event& e) {
  SDL_Event out{};
  switch (e.type) {
    case Event::kDown:
    case Event::kUp:
      out.type = e.type == Event::kDown ? SDL_KEYDOWN : SDL_KEYUP;
      out.key.keysym.scancode = e.scancode;
      out.key.keysym.sym = e.sym;
      out.key.keysym.mod = e.mod;
      break;
    case Event::kText:
      out.type = SDL_TEXTINPUT;
      SDL_strlcpy(out.text.text, e.text, sizeof(out.text.text));
      break;
  }
  return out;
}

// A press of a key that types `text`: its key-down, its text, its key-up.
std::vector<Event> Press(SDL_Scancode scancode, SDL_Keycode sym, const char* text,
                         uint16_t mod = KMOD_NONE) {
  return {{Event::kDown, scancode, sym, mod},
          {Event::kText, scancode, 0, 0, text},
          {Event::kUp, scancode, sym, mod}};
}

std::vector<Event> Then(std::vector<Event> a, const std::vector<Event>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The characters of the keys that the events give.
std::string Typed(const std::vector<Event>& events, std::vector<BiosKey>* keys = nullptr) {
  KeyboardState state;
  std::string out;
  for (const Event& e : events) {
    KeyboardResult result;
    TranslateKeyboardEvent(state, ToSdl(e), result);
    for (const BiosKey& k : result.keys) {
      out += static_cast<char>(k.ch);
      if (keys) keys->push_back(k);
    }
  }
  return out;
}

// Keycodes of the Thai layout (the Thai character that SDL reports as the
// key's label) and the Thai text that the keys type.
constexpr SDL_Keycode kThaiSym = 0x0E00;

}  // namespace

// With a Thai layout switched on, the letter keys type Thai text, which no
// screen of the program takes: each such press gives the key at its place
// on a US keyboard, so Y and N answer and names can be typed.
TEST(SdlKeyEvents, ThaiTextGivesTheKeyOfItsPlace) {
  const struct {
    const char* what;
    std::vector<Event> events;
    std::string typed;
  } cases[] = {
      {"Y of the end question", Press(SDL_SCANCODE_Y, kThaiSym + 0x31, "ั"), "y"},
      {"N of the end question", Press(SDL_SCANCODE_N, kThaiSym + 0x37, "ื"), "n"},
      {"Shift-Y", Press(SDL_SCANCODE_Y, kThaiSym + 0x4D, "ํ", KMOD_LSHIFT), "Y"},
      {"Caps Lock", Press(SDL_SCANCODE_Y, kThaiSym + 0x31, "ั", KMOD_CAPS), "Y"},
      {"a name typed on the Thai layout",
       Then(Then(Press(SDL_SCANCODE_M, kThaiSym + 0x17, "ท"), Press(SDL_SCANCODE_A, 0, "ฟ")),
            Then(Press(SDL_SCANCODE_I, 0, "ร"), Press(SDL_SCANCODE_N, 0, "ื"))),
       "main"},
      {"a digit of the top row", Press(SDL_SCANCODE_1, kThaiSym + 0x45, "ๅ"), "1"},
      {"zero", Press(SDL_SCANCODE_0, 0, "จ"), "0"},
      {"punctuation by its place", Press(SDL_SCANCODE_SLASH, 0, "ฝ", KMOD_LSHIFT), "?"},
      // What types ASCII follows the layout as before.
      {"a US letter", Press(SDL_SCANCODE_A, SDLK_a, "a"), "a"},
      {"q of an AZERTY layout", Press(SDL_SCANCODE_A, SDLK_q, "q"), "q"},
      {"ASCII from the Thai layout", Press(SDL_SCANCODE_Q, 0, "+", KMOD_LSHIFT), "+"},
      // A key translated at its key-down gives its key once, whatever text
      // follows.
      {"Ctrl-C on the Thai layout", Press(SDL_SCANCODE_C, kThaiSym + 0x41, "แ", KMOD_LCTRL),
       "\x03"},
      {"keypad 4 with NumLock", Press(SDL_SCANCODE_KP_4, SDLK_KP_4, "4", KMOD_NUM), "4"},
      // Thai text without a press of its own (an input method, a paste):
      // nothing, as before.
      {"text alone", {{Event::kText, SDL_SCANCODE_UNKNOWN, 0, 0, "ก"}}, ""},
      {"a key that has no US character", Press(SDL_SCANCODE_NONUSBACKSLASH, kThaiSym + 0x05, "ฅ"),
       ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Typed(c.events), c.typed) << c.what;
}

TEST(SdlKeyEvents, KeysByPlaceCarryTheUsScanCodes) {
  std::vector<BiosKey> keys;
  Typed(Then(Press(SDL_SCANCODE_Y, kThaiSym + 0x31, "ั"), Press(SDL_SCANCODE_N, 0, "ื")), &keys);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].ch, 'y');
  EXPECT_EQ(keys[0].scan, 0x15);
  EXPECT_EQ(keys[1].ch, 'n');
  EXPECT_EQ(keys[1].scan, 0x31);
}

// Held down, a key repeats its key-down and text; each repeat is one key.
TEST(SdlKeyEvents, RepeatsOfAThaiKeyGiveOneKeyEach) {
  const std::vector<Event> held = {{Event::kDown, SDL_SCANCODE_Y, kThaiSym + 0x31},
                                   {Event::kText, SDL_SCANCODE_Y, 0, 0, "ั"},
                                   {Event::kDown, SDL_SCANCODE_Y, kThaiSym + 0x31},
                                   {Event::kText, SDL_SCANCODE_Y, 0, 0, "ั"},
                                   {Event::kUp, SDL_SCANCODE_Y, kThaiSym + 0x31}};
  EXPECT_EQ(Typed(held), "yy");
}

TEST(SdlKeyEvents, AltEnterTogglesFullScreenOncePerPress) {
  KeyboardState state;
  int toggles = 0;
  for (const bool repeat : {false, true, true}) {
    SDL_Event e = ToSdl({Event::kDown, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT});
    e.key.repeat = repeat;
    KeyboardResult result;
    TranslateKeyboardEvent(state, e, result);
    toggles += result.toggleFullScreen;
    EXPECT_TRUE(result.keys.empty());
  }
  EXPECT_EQ(toggles, 1);
}
