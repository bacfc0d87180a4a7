// The console: keyboard, delays, the speaker, the text screen, the end.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/host.h"

// Waits for one key. An extended key (F1, the arrows, ...) gives 0, and its
// scan code on the next call.
uint8_t ReadKey();
// True while a key is waiting (the scan code half of an extended key
// included); does not consume it. A poll: it never waits.
bool KeyPressed();
// True when a key is in the keyboard buffer; unlike KeyPressed it asks the
// host nothing (the headless host hands on a scripted key only once the last
// one has been used).
bool KeyWaiting();
// Waits `ms` milliseconds (nothing for 0 or less). Keys that come meanwhile
// wait in the keyboard buffer.
void Delay(int ms);
// The idle wait of a polling loop: returns at once when a key is waiting,
// otherwise sleeps until a key comes or NowMs() reaches `deadlineMs`.
// Returns KeyPressed().
bool WaitKeyUntil(uint64_t deadlineMs);
// Milliseconds since the program started (the host's clock).
uint64_t NowMs();

// A click or a tap at screen coordinates (x, y) of the visible page: the keys
// of the region drawn there (keyregions.h) go into the keyboard buffer as if
// typed, and are returned; nothing happens, and nothing is returned, where no
// region lies. The hosts call it for the mouse and the touch screen.
std::vector<BiosKey> PressAt(int x, int y);

// A field that takes typing is open and holds `typed` characters (it says
// so before each key it reads), or has closed (open false): a host on a
// device without a keyboard brings up its on-screen keyboard, and a click
// on a list entry knows what to clear.
void TextEntry(bool open, int typed = 0);

// BIOS keyboard service 16h, function 0: waits for one key and gives both
// codes at once. Shares the buffer with ReadKey.
BiosKey BiosReadKey();

void Sound(int hz);
void NoSound();

// Clears the text screen (there is none to clear while graphics is on).
void ClrScr();
// Ctrl-Break checking; the program switches it off at start. With it off,
// Ctrl-Break is read as an ordinary extended key (0, 0).
extern bool CheckBreak;

// Writes to the text screen (standard output once graphics mode is closed).
void Write(std::string_view text);
void WriteLn(std::string_view text = {});

// While a test runs, closing the window (its close button, Alt+F4) asks
// first, as Ctrl-C does: the session turns this on for its questions and off
// after them.
void SetClosingAsks(bool asks);
// The window was closed. While closing asks, Ctrl-C goes into the keyboard
// buffer (not a second one while the first still waits there), so that the
// test asks whether to end, and true is returned: the host's wait then ends
// as for a click. Otherwise the program ends at once with exit code 0.
bool WindowClosed();

// Ends the program at once with the exit code: stops the speaker, lets the
// host finish (the trace's "exit" line, the window), and exits the process.
[[noreturn]] void Halt(int code);
