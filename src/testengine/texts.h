// Texts that several screens of the test engine and the help share.
#pragma once

#include "screen/displaycode.h"

// Beside an Enter button: Enter goes back to the main menu.
inline constexpr auto kContinueHint = "-เพื่อกลับสู่เมนูหลัก"_dc;
static_assert(kContinueHint.length() == 21);
