#include "hosts/sdl/sdl_keys.h"

#include "platform/bioskeys.h"

namespace {

using namespace bioskeys;

constexpr BiosKey Extended(uint8_t scan) {
  return BiosKey{0, scan};
}

KeyDown Key(BiosKey key) {
  return KeyDown{KeyDown::kKey, key};
}
KeyDown Ignored() {
  return KeyDown{KeyDown::kIgnored, {}};
}

// The BIOS looks at Alt first, then Ctrl, then Shift and NumLock; AltGr (the
// mode key of European layouts) only selects characters and is left to the
// text.
struct Mods {
  bool alt, ctrl, shift, numLock;
};

Mods ModsOf(uint16_t mod) {
  bool altGr = (mod & KMOD_MODE) != 0;
  return Mods{!altGr && (mod & KMOD_ALT) != 0, !altGr && (mod & KMOD_CTRL) != 0,
              (mod & KMOD_SHIFT) != 0, (mod & KMOD_NUM) != 0};
}

// The letter a key stands for: by its label where the layout has Latin
// letters, by its place on a US keyboard otherwise (a Thai layout).
char LetterOf(SDL_Keycode sym, SDL_Scancode scancode) {
  if (sym >= 'a' && sym <= 'z') return static_cast<char>(sym);
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    return static_cast<char>('a' + (scancode - SDL_SCANCODE_A));
  }
  return 0;
}

char DigitOf(SDL_Keycode sym, SDL_Scancode scancode) {
  if (sym >= '0' && sym <= '9') return static_cast<char>(sym);
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
    return static_cast<char>('1' + (scancode - SDL_SCANCODE_1));
  }
  if (scancode == SDL_SCANCODE_0) return '0';
  return 0;
}

// The cursor block between the main keys and the keypad. With Ctrl the BIOS
// gives its own codes for six of them; the others (and every Alt
// combination) exist only on the enhanced service and are dropped here, as
// function 0 drops them.
struct CursorKey {
  SDL_Scancode scancode;
  uint8_t scan;
  uint8_t ctrlScan;  // 0: none
};
constexpr CursorKey kCursorKeys[] = {
    {SDL_SCANCODE_HOME, kScanHome, 0x77},   {SDL_SCANCODE_UP, kScanUp, 0},
    {SDL_SCANCODE_PAGEUP, kScanPgUp, 0x84}, {SDL_SCANCODE_LEFT, kScanLeft, 0x73},
    {SDL_SCANCODE_RIGHT, kScanRight, 0x74}, {SDL_SCANCODE_END, kScanEnd, 0x75},
    {SDL_SCANCODE_DOWN, kScanDown, 0},      {SDL_SCANCODE_PAGEDOWN, kScanPgDn, 0x76},
    {SDL_SCANCODE_INSERT, kScanIns, 0},     {SDL_SCANCODE_DELETE, kScanDel, 0},
};

KeyDown CursorBlock(uint8_t scan, uint8_t ctrlScan, const Mods& m) {
  if (m.alt) return Ignored();
  if (m.ctrl) return ctrlScan ? Key(Extended(ctrlScan)) : Ignored();
  return Key(Extended(scan));
}

// The keypad's digit keys and its point: digits with NumLock on, the cursor
// block with it off; Shift turns NumLock the other way while held.
KeyDown KeypadKey(int digit, const Mods& m) {
  bool asDigit = m.numLock != m.shift;
  bool point = digit < 0;
  BiosKey nav = point ? Extended(kScanDel) : KeypadDigit(digit, false);
  if (m.alt) return Ignored();  // Alt with keypad digits composes a code: not supported
  if (m.ctrl) {
    for (const CursorKey& k : kCursorKeys) {
      if (k.scan == nav.scan) return CursorBlock(k.scan, k.ctrlScan, m);
    }
    return Ignored();
  }
  if (!asDigit) return Key(nav);
  return Key(point ? BiosKey{'.', kScanDel} : KeypadDigit(digit, true));
}

int KeypadDigitOf(SDL_Scancode scancode) {
  if (scancode == SDL_SCANCODE_KP_0) return 0;
  if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) {
    return 1 + (scancode - SDL_SCANCODE_KP_1);
  }
  return -1;
}

}  // namespace

KeyDown TranslateKeyDown(SDL_Keycode sym, SDL_Scancode scancode, uint16_t mod) {
  const Mods m = ModsOf(mod);

  switch (scancode) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      if (m.alt) return KeyDown{KeyDown::kToggleFullScreen, {}};
      return Key(BiosKey{static_cast<uint8_t>(m.ctrl ? 0x0A : 0x0D), kScanEnter});
    case SDL_SCANCODE_ESCAPE:
      return m.alt ? Ignored() : Key(BiosKey{0x1B, kScanEsc});
    case SDL_SCANCODE_BACKSPACE:
      if (m.alt) return Ignored();
      return Key(BiosKey{static_cast<uint8_t>(m.ctrl ? 0x7F : 0x08), kScanBackspace});
    case SDL_SCANCODE_TAB:
      if (m.alt || m.ctrl) return Ignored();
      return Key(m.shift ? Extended(kScanTab) : BiosKey{0x09, kScanTab});
    case SDL_SCANCODE_SPACE:
      // Plain and shifted spaces come as text.
      if (m.alt || m.ctrl) return Key(BiosKey{' ', kScanSpace});
      return KeyDown{};
    case SDL_SCANCODE_PAUSE:
      // Ctrl-Break; with break checking off the program reads it as (0, 0).
      return m.ctrl ? Key(BiosKey{0, 0}) : Ignored();
    case SDL_SCANCODE_KP_PERIOD:
      return KeypadKey(-1, m);
    case SDL_SCANCODE_KP_DIVIDE:
      return m.alt || m.ctrl ? Ignored() : Key(BiosKey{'/', 0x35});
    case SDL_SCANCODE_KP_MULTIPLY:
      return m.alt || m.ctrl ? Ignored() : Key(BiosKey{'*', 0x37});
    case SDL_SCANCODE_KP_MINUS:
      return m.alt || m.ctrl ? Ignored() : Key(BiosKey{'-', 0x4A});
    case SDL_SCANCODE_KP_PLUS:
      return m.alt || m.ctrl ? Ignored() : Key(BiosKey{'+', 0x4E});
    case SDL_SCANCODE_F11:
    case SDL_SCANCODE_F12:
      return Ignored();  // only the enhanced service knows them
    default:
      break;
  }

  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10) {
    int n = scancode - SDL_SCANCODE_F1;  // 0 for F1
    if (m.alt) return Key(Extended(static_cast<uint8_t>(0x68 + n)));
    if (m.ctrl) return Key(Extended(static_cast<uint8_t>(0x5E + n)));
    if (m.shift) return Key(Extended(static_cast<uint8_t>(0x54 + n)));
    return Key(FunctionKey(n + 1));
  }
  for (const CursorKey& k : kCursorKeys) {
    if (k.scancode == scancode) return CursorBlock(k.scan, k.ctrlScan, m);
  }
  if (int digit = KeypadDigitOf(scancode); digit >= 0) return KeypadKey(digit, m);

  if (m.alt) {
    char c = LetterOf(sym, scancode);
    if (!c) c = DigitOf(sym, scancode);
    return c ? Key(AltKey(c)) : Ignored();
  }
  if (m.ctrl) {
    char c = LetterOf(sym, scancode);
    return c ? Key(CtrlLetter(c)) : Ignored();
  }
  return KeyDown{};
}

void TranslateText(std::string_view text, std::vector<BiosKey>& keys) {
  for (char c : text) {
    BiosKey key;
    if (AsciiKey(c, key)) keys.push_back(key);
  }
}

namespace {

// The US keyboard's keys that type, by place: without and with Shift.
struct UsKey {
  SDL_Scancode scancode;
  char plain, shifted;
};
constexpr UsKey kUsTypingKeys[] = {
    {SDL_SCANCODE_1, '1', '!'},           {SDL_SCANCODE_2, '2', '@'},
    {SDL_SCANCODE_3, '3', '#'},           {SDL_SCANCODE_4, '4', '$'},
    {SDL_SCANCODE_5, '5', '%'},           {SDL_SCANCODE_6, '6', '^'},
    {SDL_SCANCODE_7, '7', '&'},           {SDL_SCANCODE_8, '8', '*'},
    {SDL_SCANCODE_9, '9', '('},           {SDL_SCANCODE_0, '0', ')'},
    {SDL_SCANCODE_MINUS, '-', '_'},       {SDL_SCANCODE_EQUALS, '=', '+'},
    {SDL_SCANCODE_LEFTBRACKET, '[', '{'}, {SDL_SCANCODE_RIGHTBRACKET, ']', '}'},
    {SDL_SCANCODE_BACKSLASH, '\\', '|'},  {SDL_SCANCODE_SEMICOLON, ';', ':'},
    {SDL_SCANCODE_APOSTROPHE, '\'', '"'}, {SDL_SCANCODE_GRAVE, '`', '~'},
    {SDL_SCANCODE_COMMA, ',', '<'},       {SDL_SCANCODE_PERIOD, '.', '>'},
    {SDL_SCANCODE_SLASH, '/', '?'},       {SDL_SCANCODE_SPACE, ' ', ' '},
};

bool IsAscii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace

char UsCharacterAt(SDL_Scancode scancode, uint16_t mod) {
  const bool shift = (mod & KMOD_SHIFT) != 0;
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    const bool capital = shift != ((mod & KMOD_CAPS) != 0);
    return static_cast<char>((capital ? 'A' : 'a') + (scancode - SDL_SCANCODE_A));
  }
  for (const UsKey& k : kUsTypingKeys)
    if (k.scancode == scancode) return shift ? k.shifted : k.plain;
  return 0;
}

void TranslateKeyboardEvent(KeyboardState& state, const SDL_Event& event, KeyboardResult& out) {
  switch (event.type) {
    case SDL_KEYDOWN: {
      const SDL_Keysym& sym = event.key.keysym;
      const KeyDown down = TranslateKeyDown(sym.sym, sym.scancode, sym.mod);
      state.dropText = down.kind != KeyDown::kText;
      state.pressTyping = down.kind == KeyDown::kText;
      state.scancode = sym.scancode;
      state.mod = sym.mod;
      if (down.kind == KeyDown::kKey) out.keys.push_back(down.key);
      if (down.kind == KeyDown::kToggleFullScreen && !event.key.repeat) out.toggleFullScreen = true;
      break;
    }
    case SDL_KEYUP:
      state.dropText = false;
      state.pressTyping = false;
      break;
    case SDL_TEXTINPUT: {
      const std::string_view text = event.text.text;
      if (state.dropText) {
        state.dropText = false;
      } else if (!IsAscii(text) && state.pressTyping) {
        // One press, one key: the one at its place on a US keyboard.
        BiosKey key;
        if (AsciiKey(UsCharacterAt(state.scancode, state.mod), key)) out.keys.push_back(key);
      } else {
        TranslateText(text, out.keys);
      }
      state.pressTyping = false;
      break;
    }
    default:
      break;
  }
}
