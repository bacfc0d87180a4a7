// The screens of the program's end: the leave confirmation, the exit screen
// with its short wait, and the box for a damaged title picture file.
#pragma once

void ConfirmExit();
void ShowExitScreen();
void WaitKeyOrTimeout();

// How long the exit screen stays when no key is pressed.
inline constexpr int kExitScreenMs = 3000;

// The damaged-title box: waits for Enter, then releases the image buffers,
// closes graphics mode and ends the program with exit code 0.
[[noreturn]] void ShowDamagedTitleBox();
