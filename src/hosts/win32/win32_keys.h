// The keyboard of the Windows window: a WM_KEYDOWN (or WM_SYSKEYDOWN) and
// the WM_CHAR that TranslateMessage makes of it, turned into the
// (character, scan code) pair that the PC BIOS keyboard service gives.
//
// The press is named as a browser names it, its place (the scan code) as
// KeyboardEvent.code and what it types as KeyboardEvent.key, and goes
// through the one mapping that the page uses too (hosts/web/web_keys.h): a
// key that types gives its character, following the layout and Shift; a
// letter of a Thai layout gives what its place types on a US keyboard;
// F1, the arrows, the keypad and the Ctrl and Alt combinations go by place.
//
// Plain C++ with the Windows numbers written out, so that the tests run the
// same mapping on every system.
#pragma once

#include <string>
#include <string_view>

#include "hosts/web/web_keys.h"

struct Win32Press {
  unsigned vk = 0;        // the virtual-key code (wParam of WM_KEYDOWN)
  unsigned scan = 0;      // the scan code (bits 16 to 23 of lParam)
  bool extended = false;  // bit 24 of lParam: the grey keys, the right Ctrl and Alt
  // The UTF-16 units of the WM_CHAR or WM_SYSCHAR messages of this press
  // (none for a key that types nothing); `dead` when it was a WM_DEADCHAR.
  std::u16string chars;
  bool dead = false;
  // What the key types in the layout without any modifier (MapVirtualKeyW
  // MAPVK_VK_TO_CHAR), for a combination that types a control character.
  char16_t plain = 0;
  WebModifiers mods;  // GetKeyState of Ctrl, Alt (right Alt: AltGr), Shift, the locks
};

// The place of the key, as KeyboardEvent.code names it ("KeyA", "Numpad4",
// "ArrowLeft"); "" for a key the program does not know.
std::string_view CodeOfScan(unsigned scan, bool extended, unsigned vk);

// What the press types or names, as KeyboardEvent.key gives it ("a", "ก",
// "Enter", "F1", "ArrowLeft", "Dead").
std::string KeyOfPress(const Win32Press& press);

WebKey TranslateWin32Key(const Win32Press& press);
