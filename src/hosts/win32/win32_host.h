// The Windows host: the program in a real window, with the real keyboard,
// clock and sound, through Win32 alone.
//
// The window opens when the program enters graphics mode and closes when it
// leaves it. It shows the visible page with StretchDIBits as a 4:3 picture
// with crisp pixels, letterboxed in a resizable window; Alt+Enter and F11
// toggle full screen; a click is the key of the region drawn there. Closing
// the window (its close button, Alt+F4) ends the program at once with exit
// code 0, but in the middle of a test, where it asks first whether to end
// the test, as Ctrl-C does. Every wait sleeps in MsgWaitForMultipleObjectsEx
// until a message, the speaker's next block or the deadline, so a program at
// rest costs no CPU.
#pragma once

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "hosts/win32/win32_speaker.h"
#include "platform/host.h"

class Win32Host : public Host {
 public:
  Win32Host();
  ~Win32Host() override;
  Win32Host(const Win32Host&) = delete;
  Win32Host& operator=(const Win32Host&) = delete;

  // Registers the window's class. False, with `error` saying why, when
  // Windows refuses it.
  bool Start(std::string& error);

  // Host
  bool WantsMonochrome() override { return false; }
  void SetGraphicsMode(bool on) override;
  void ShowPage(const ScreenView& view, bool changed) override;
  uint64_t NowMs() override;
  LocalTime Now() override;
  std::optional<BiosKey> WaitEvent(std::optional<uint64_t> deadlineMs, bool forKey) override;
  void StartTone(int hz) override;
  void StopTone() override;
  void WriteText(std::string_view text) override;
  void Shutdown(int code) override;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void OpenWindow();
  void CloseWindow();
  // Takes the messages waiting for the program's thread: keys into keys_.
  void PumpMessages();
  void TakeKey(const MSG& down);
  void Paint();
  void ToggleFullScreen();

  std::chrono::steady_clock::time_point start_;
  HINSTANCE instance_ = nullptr;
  bool registered_ = false;
  HWND window_ = nullptr;
  bool closeRequested_ = false;
  bool fullScreen_ = false;
  WINDOWPLACEMENT placement_{sizeof(WINDOWPLACEMENT)};

  ScreenView view_;
  bool haveView_ = false;
  std::vector<uint32_t> argb_;
  int pictureWidth_ = 0, pictureHeight_ = 0;

  std::deque<BiosKey> keys_;
  bool pressed_ = false;    // a click gave its keys to the platform
  std::string textScreen_;  // what text mode wrote, for a program without a console
  Win32Speaker speaker_;
};
