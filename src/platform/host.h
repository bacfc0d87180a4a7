// The host: everything the emulated machine needs of the real computer.
//
// The platform layer (graph.h, crt.h, dos.h, files.h) keeps the state of the
// machine the program was written for: two graphics pages, the keyboard
// buffer, the speaker, the clock. It reaches the world through exactly one
// Host, attached once at start (AttachHost). Three hosts exist: the window
// host (hosts/sdl), the headless host (hosts/headless) with virtual time,
// scripted keys, PNG shots and a trace, and the web host (hosts/web), a
// browser page. A reader of this file knows all the program needs of a
// computer.
//
// Threading: every call comes from the program's one thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// One key as a PC BIOS reports it: the character code (0 for an extended key
// such as F1 or the arrows) and the scan code.
struct BiosKey {
  uint8_t ch = 0;
  uint8_t scan = 0;
};

// The wall clock of the machine, as DOS reports it, and how far the local
// time stands ahead of UTC (minutes, +420 in Thailand), which DOS never knew
// and only the results record tells.
struct LocalTime {
  int year = 2026, month = 1, day = 5, dayOfWeek = 1;  // dayOfWeek 0 = Sunday
  int hour = 9, minute = 0, second = 0, hundredths = 0;
  int utcOffsetMinutes = 0;
};

// What the host shows: the visible page, one byte per pixel, each a colour
// index 0 to 15, row by row. In monochrome mode 0 is dark and any other value
// lit; in colour mode colour 0 shows as `background` (SetBkColor) and the
// other colours as the standard EGA palette.
struct ScreenView {
  const uint8_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  bool mono = false;
  int background = 0;
};

class Host {
 public:
  virtual ~Host() = default;

  // --- Graphics -------------------------------------------------------------

  // True when the host wants the program to find a monochrome adapter
  // (720 x 348) rather than the colour one (640 x 350). Asked once, by
  // DetectGraph.
  virtual bool WantsMonochrome() = 0;

  // Graphics mode was entered (true) or left for text mode (false). A window
  // host opens or closes its window here.
  virtual void SetGraphicsMode(bool on) = 0;

  // The visible page may have changed. The platform calls this before every
  // wait and after SetVisualPage; `view` stays valid until the next call.
  // The host must show exactly this picture when it next gets the chance;
  // it may skip work when nothing changed (`changed` false).
  virtual void ShowPage(const ScreenView& view, bool changed) = 0;

  // --- Events and time --------------------------------------------------------

  // Milliseconds since the program started, never going backwards.
  virtual uint64_t NowMs() = 0;

  // The local date and time of day, with the offset from UTC in force.
  virtual LocalTime Now() = 0;

  // Waits until a key arrives or `deadlineMs` (NowMs time) passes, whichever
  // comes first, and returns the key, if any. No deadline means: until a key
  // comes. `forKey` tells whether the program is waiting for a key (a key
  // read, or the idle wait of a polling loop with no key waiting) rather than
  // sitting out a delay or polling; the headless host takes shots then.
  // A deadline that has already passed makes this a poll: it returns at once.
  // Waiting must cost no CPU: sleep until an event or the deadline.
  // The host may end the program from here (the window was closed) by calling
  // Halt (crt.h).
  virtual std::optional<BiosKey> WaitEvent(std::optional<uint64_t> deadlineMs, bool forKey) = 0;

  // A field that takes typing (the student number, the file name) opened
  // (true) or closed (false). A host on a device that may have no keyboard
  // (a touch screen in the browser) brings up its on-screen keyboard; others
  // ignore it. A click or a tap itself reaches the program through PressAt
  // (crt.h), which the host calls from WaitEvent; WaitEvent then returns
  // without a key of its own.
  virtual void TextEntry(bool /*open*/) {}

  // The teacher wants the test in the full screen (integrity = full-screen):
  // a window host takes it now, the browser asks the candidate with a button
  // (a page may not take it by itself). From now on the host reports leaving
  // the full screen as leaving the test (platform/focus.h), as it reports a
  // lost focus or a minimised window.
  virtual void WantFullScreen() {}

  // --- Sound ----------------------------------------------------------------

  // Starts a speaker tone of `hz` hertz (a square wave), replacing any tone;
  // it sounds from now until StopTone.
  virtual void StartTone(int hz) = 0;
  virtual void StopTone() = 0;

  // --- Text mode --------------------------------------------------------------

  // Text written to the text screen (standard output) after graphics mode.
  virtual void WriteText(std::string_view text) = 0;

  // --- Kept files -------------------------------------------------------------

  // A file that the program keeps for the school (a results record) was
  // appended to and flushed to the disk at `path`. A host whose files live
  // elsewhere (the browser's storage) saves it there now; others ignore it.
  virtual void FileSaved(std::string_view /*path*/) {}
  // A file kept that way was removed (an attempt's journal once its record
  // is written): the host forgets its copy too.
  virtual void FileRemoved(std::string_view /*path*/) {}

  // --- A lab server (the browser served by khosob-lab; others have none) -------

  // A test has begun: the host may tell the teacher's board. Nothing else is
  // sent while the test runs.
  virtual void SessionStarted(std::string_view /*testFile*/, std::string_view /*studentId*/) {}
  // The candidate left the test (`away` true) or came back; `count` times
  // so far, `seconds` away in all before this absence (integrity = note).
  // A lab's page tells the board.
  virtual void LeavingChanged(int /*count*/, long /*seconds*/, bool /*away*/) {}
  // The record just written (one line, its line end included) is handed in
  // to the lab server. The host keeps it until the server says it is
  // written, and sends it again at its next chance.
  enum class HandIn {
    kNoServer,  // there is no lab server: nothing to hand in
    kHandedIn,  // the server has written it
    kWaiting,   // kept to be sent again
    kRefused,   // the server refused it: kept here, HandInRefusal() says why
  };
  virtual HandIn HandInRecord(std::string_view /*line*/) { return HandIn::kNoServer; }
  // The journal of the attempt in progress was written (its whole bytes):
  // a lab server may keep a copy, so that the teacher can move the attempt
  // to another seat when this computer dies. The host sends it at most
  // every few seconds; "" when the attempt ended.
  virtual void AttemptJournalWritten(std::string_view /*bytes*/) {}
  // Why the server refused the record just handed in, in Thai (UTF-8).
  virtual std::string HandInRefusal() { return {}; }
  // The test the program starts on, when the host names one (a lab's page
  // whose folder has no MAIN.TST: its first test); "" for MAIN.TST.
  virtual std::string StartTestName() { return {}; }

  // --- Who is here (the results record) -------------------------------------------

  // The computer's host name and the login name of the user who runs the
  // program; "" when there is none. The defaults ask the system; a host on a
  // machine without either (the browser) gives its own.
  virtual std::string ComputerName();
  virtual std::string LoginName();

  // --- What sets this start apart (the random generator's seed) ----------------

  // A number that differs between two starts of the program on one
  // computer, even in the same hundredth of a second: the default asks the
  // system (its process id, a high-resolution clock and its random source).
  // The headless host gives 0: a run with the same --clock on the same
  // computer draws the same numbers.
  virtual uint64_t StartNoise();

  // --- Observation (the headless host's trace; others ignore it) ---------------

  // A text drawn by DrawText at viewport coordinates in a colour index.
  virtual void NoteText(int /*x*/, int /*y*/, int /*colour*/, std::string_view /*bytes*/) {}
  // SetVisualPage was called.
  virtual void NoteShowPage(int /*page*/) {}

  // The program ends with `code`; the host flushes what it keeps (the trace,
  // the audio device) before the process exits. Called by Halt.
  virtual void Shutdown(int /*code*/) {}
};

// Attaches the host for the rest of the run (the platform does not own it).
void AttachHost(Host* host);
Host& CurrentHost();
// True once a host is attached (a tool that only reads files runs without one).
bool HostAttached();
