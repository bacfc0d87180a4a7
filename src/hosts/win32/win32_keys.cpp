/*
 * Names one key press twice and lets the shared web mapping decide what it means. CodeOfScan finds
 * the place of the key from its scan code, while KeyOfPress finds what the press typed, or the
 * name of a key that typed nothing. TranslateWin32Key asks for the place first, gives a default
 * WebKey when there is none, and otherwise passes both strings and the modifiers to
 * TranslateWebKey. Nothing is remembered between presses: the tables are constant and all input
 * arrives in Win32Press.
 */
#include "hosts/win32/win32_keys.h"

namespace {

// Windows' virtual-key codes of the keys that type nothing.
struct NamedKey {
  unsigned vk;
  std::string_view name;
};
// KeyOfPress searches this only after the typed character has been tried, so Enter, which types
// the control character 0x0D, still gets its name here. Left and right variants such as 0xA0 and
// 0xA1 share one name, because the side is told by the place.
constexpr NamedKey kNamedKeys[] = {
    {0x03, "Cancel"},   {0x08, "Backspace"},  {0x09, "Tab"},       {0x0C, "Clear"},
    {0x0D, "Enter"},    {0x10, "Shift"},      {0x11, "Control"},   {0x12, "Alt"},
    {0x13, "Pause"},    {0x14, "CapsLock"},   {0x1B, "Escape"},    {0x21, "PageUp"},
    {0x22, "PageDown"}, {0x23, "End"},        {0x24, "Home"},      {0x25, "ArrowLeft"},
    {0x26, "ArrowUp"},  {0x27, "ArrowRight"}, {0x28, "ArrowDown"}, {0x2D, "Insert"},
    {0x2E, "Delete"},   {0x5B, "Meta"},       {0x5C, "Meta"},      {0x5D, "ContextMenu"},
    {0x90, "NumLock"},  {0x91, "ScrollLock"}, {0xA0, "Shift"},     {0xA1, "Shift"},
    {0xA2, "Control"},  {0xA3, "Control"},    {0xA4, "Alt"},       {0xA5, "Alt"},
};
constexpr unsigned kVkF1 = 0x70, kVkF24 = 0x87;
constexpr unsigned kVkCancel = 0x03, kVkPause = 0x13, kVkNumLock = 0x90;

// The places by their scan codes (set 1, as Windows reports them); the grey
// keys share a code with the keypad and differ by the extended bit.
struct Place {
  unsigned scan;
  std::string_view plain, extended;
};
// An empty name means that this form of the scan code is not known, and TranslateWin32Key then
// gives a default WebKey. Code 0x47 is Numpad7 when plain and Home when extended. There is no row
// for 0x45, since CodeOfScan settles NumLock and Pause by virtual key before it looks here.
constexpr Place kPlaces[] = {
    {0x01, "Escape", ""},
    {0x02, "Digit1", ""},
    {0x03, "Digit2", ""},
    {0x04, "Digit3", ""},
    {0x05, "Digit4", ""},
    {0x06, "Digit5", ""},
    {0x07, "Digit6", ""},
    {0x08, "Digit7", ""},
    {0x09, "Digit8", ""},
    {0x0A, "Digit9", ""},
    {0x0B, "Digit0", ""},
    {0x0C, "Minus", ""},
    {0x0D, "Equal", ""},
    {0x0E, "Backspace", ""},
    {0x0F, "Tab", ""},
    {0x10, "KeyQ", ""},
    {0x11, "KeyW", ""},
    {0x12, "KeyE", ""},
    {0x13, "KeyR", ""},
    {0x14, "KeyT", ""},
    {0x15, "KeyY", ""},
    {0x16, "KeyU", ""},
    {0x17, "KeyI", ""},
    {0x18, "KeyO", ""},
    {0x19, "KeyP", ""},
    {0x1A, "BracketLeft", ""},
    {0x1B, "BracketRight", ""},
    {0x1C, "Enter", "NumpadEnter"},
    {0x1D, "ControlLeft", "ControlRight"},
    {0x1E, "KeyA", ""},
    {0x1F, "KeyS", ""},
    {0x20, "KeyD", ""},
    {0x21, "KeyF", ""},
    {0x22, "KeyG", ""},
    {0x23, "KeyH", ""},
    {0x24, "KeyJ", ""},
    {0x25, "KeyK", ""},
    {0x26, "KeyL", ""},
    {0x27, "Semicolon", ""},
    {0x28, "Quote", ""},
    {0x29, "Backquote", ""},
    {0x2A, "ShiftLeft", ""},
    {0x2B, "Backslash", ""},
    {0x2C, "KeyZ", ""},
    {0x2D, "KeyX", ""},
    {0x2E, "KeyC", ""},
    {0x2F, "KeyV", ""},
    {0x30, "KeyB", ""},
    {0x31, "KeyN", ""},
    {0x32, "KeyM", ""},
    {0x33, "Comma", ""},
    {0x34, "Period", ""},
    {0x35, "Slash", "NumpadDivide"},
    {0x36, "ShiftRight", ""},
    {0x37, "NumpadMultiply", "PrintScreen"},
    {0x38, "AltLeft", "AltRight"},
    {0x39, "Space", ""},
    {0x3A, "CapsLock", ""},
    {0x3B, "F1", ""},
    {0x3C, "F2", ""},
    {0x3D, "F3", ""},
    {0x3E, "F4", ""},
    {0x3F, "F5", ""},
    {0x40, "F6", ""},
    {0x41, "F7", ""},
    {0x42, "F8", ""},
    {0x43, "F9", ""},
    {0x44, "F10", ""},
    {0x46, "ScrollLock", "Pause"},
    {0x47, "Numpad7", "Home"},
    {0x48, "Numpad8", "ArrowUp"},
    {0x49, "Numpad9", "PageUp"},
    {0x4A, "NumpadSubtract", ""},
    {0x4B, "Numpad4", "ArrowLeft"},
    {0x4C, "Numpad5", ""},
    {0x4D, "Numpad6", "ArrowRight"},
    {0x4E, "NumpadAdd", ""},
    {0x4F, "Numpad1", "End"},
    {0x50, "Numpad2", "ArrowDown"},
    {0x51, "Numpad3", "PageDown"},
    {0x52, "Numpad0", "Insert"},
    {0x53, "NumpadDecimal", "Delete"},
    {0x56, "IntlBackslash", ""},
    {0x57, "F11", ""},
    {0x58, "F12", ""},
    {0x5B, "", "MetaLeft"},
    {0x5C, "", "MetaRight"},
    {0x5D, "", "ContextMenu"},
};

// Writes one to four bytes by the size of the character, six bits in each byte after the first.
// U+0E01 (ก) takes the three-byte branch and becomes E0 B8 81. Callers test Printable first, so
// half a surrogate pair is never encoded.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The first character of UTF-16 units (a surrogate pair joined), 0 for none.
char32_t FirstCharacter(std::u16string_view units) {
  if (units.empty()) return 0;
  const char32_t first = units[0];
  // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. A half without
  // its partner is returned as it stands, and Printable then refuses it.
  if (first >= 0xD800 && first < 0xDC00 && units.size() > 1 && units[1] >= 0xDC00 &&
      units[1] < 0xE000)
    return 0x10000 + ((first - 0xD800) << 10) + (units[1] - 0xDC00);
  return first;
}

// Refuses both control ranges, DEL and the surrogates. The 0 that stands for no character fails
// here too, so KeyOfPress needs no separate test for it.
bool Printable(char32_t c) {
  return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0) && !(c >= 0xD800 && c < 0xE000);
}

}  // namespace

std::string_view CodeOfScan(unsigned scan, bool extended, unsigned vk) {
  // Pause and Ctrl+Break come with scan codes of their own kind: the
  // virtual key tells them, and NumLock shares Pause's scan code.
  if (vk == kVkPause || vk == kVkCancel) return "Pause";
  if (vk == kVkNumLock) return "NumLock";
  for (const Place& place : kPlaces) {
    if (place.scan == scan) return extended ? place.extended : place.plain;
  }
  return {};
}

std::string KeyOfPress(const Win32Press& press) {
  // This comes before the characters are read, so a dead key is named "Dead" whatever chars holds.
  if (press.dead) return "Dead";
  std::string key;
  const char32_t typed = FirstCharacter(press.chars);
  if (Printable(typed)) {
    AppendUtf8(key, typed);
    return key;
  }
  for (const NamedKey& named : kNamedKeys) {
    if (named.vk == press.vk) return std::string(named.name);
  }
  // Virtual key 0x7B gives 0x7B - 0x70 + 1 = 12, hence "F12".
  if (press.vk >= kVkF1 && press.vk <= kVkF24) return "F" + std::to_string(press.vk - kVkF1 + 1);
  // A combination that types a control character (Ctrl-C) or nothing: the
  // key's own character in the layout, in lower case.
  char32_t plain = press.plain;
  // Ctrl-C arrives with the character 0x03, which is not printable, and 0x43 is in no table, so
  // the plain 'C' becomes "c". Only ASCII letters are folded; other characters keep the form the
  // layout gives.
  if (plain >= 'A' && plain <= 'Z') plain = plain - 'A' + 'a';
  if (Printable(plain)) {
    AppendUtf8(key, plain);
    return key;
  }
  return "Unidentified";
}

WebKey TranslateWin32Key(const Win32Press& press) {
  const std::string_view code = CodeOfScan(press.scan, press.extended, press.vk);
  if (code.empty()) return WebKey{};
  return TranslateWebKey(code, KeyOfPress(press), press.mods);
}
