// The window host: the program in a real window, with the real keyboard,
// clock and sound (SDL2).
//
// The window opens when the program enters graphics mode and closes when it
// leaves it. It shows the visible page as a 4:3 picture with crisp pixels,
// letterboxed in a resizable window; Alt+Enter toggles full screen. Closing
// the window ends the program at once with exit code 0, but in the middle of
// a test, where it asks first whether to end the test, as Ctrl-C does. Every
// wait sleeps in SDL until an event or the deadline, so a program at rest
// costs no CPU.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "hosts/sdl/sdl_keys.h"
#include "hosts/sdl/sdl_speaker.h"
#include "platform/host.h"

class SdlHost : public Host {
 public:
  SdlHost();
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  // Starts SDL's video. False, with `error` saying why, when there is no
  // display to open a window on.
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
  void OpenWindow();
  void CloseWindow();
  void HandleEvent(const SDL_Event& event);
  // A click or a tap at (x, y) in window units: the keys of the region there.
  void PressAtOutput(float x, float y);
  // Converts the last page into the texture (made anew when its size
  // changed or the renderer lost it).
  void Upload();
  // Draws the texture into the window, letterboxed.
  void Redraw();
  void ToggleFullScreen();
  [[noreturn]] void Fail(const char* what);

  std::chrono::steady_clock::time_point start_;
  bool started_ = false;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0, textureHeight_ = 0;

  ScreenView view_;
  bool haveView_ = false;
  bool uploadPending_ = false;
  std::vector<uint32_t> argb_;

  std::deque<BiosKey> keys_;
  // A click or a tap put keys into the program's keyboard buffer: the wait
  // ends without a key of its own.
  bool pressed_ = false;
  KeyboardState keyboard_;  // between the key-down and the text of one press

  SdlSpeaker speaker_;
};
