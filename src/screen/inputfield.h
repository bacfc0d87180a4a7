// The text input field: one short line typed at the keyboard.
#pragma once

#include "platform/lenstring.h"

// Runs the field at (x, y) until Enter; `text` returns what was typed.
// Letters and digits are kept while the cell after them is at most
// rightLimit; Backspace removes the last one.
void InputField(int x, int y, int rightLimit, LenString<160>& text);

// The same field, which also takes Esc: true at Enter, false at Esc (`text`
// then holds what had been typed).
bool InputFieldOrEscape(int x, int y, int rightLimit, LenString<160>& text);
