#include "hosts/sdl/sdl_host.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <ctime>
#include <thread>

#include "hosts/common/picture.h"
#include "hosts/sdl/bench_log.h"
#include "hosts/sdl/quiet_stderr.h"
#include "hosts/sdl/sdl_keys.h"
#include "platform/crt.h"

namespace {

// The program's name as a desktop shows it: in the window's title, and for
// the sound it plays (SDL gives the audio server this name).
constexpr char kTitle[] = "ข้อสอบ (khosob)";
// The window's size at 1x: a 4:3 picture 640 pixels wide.
constexpr int kBaseWidth = 640, kBaseHeight = 480;

// The largest whole multiple of the base size that leaves a margin on the
// desktop.
void DefaultWindowSize(int& width, int& height) {
  int scale = 1;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    int fit = std::min(usable.w * 9 / 10 / kBaseWidth, usable.h * 9 / 10 / kBaseHeight);
    scale = std::max(1, fit);
  }
  width = kBaseWidth * scale;
  height = kBaseHeight * scale;
}

}  // namespace

SdlHost::SdlHost() : start_(std::chrono::steady_clock::now()) {}

SdlHost::~SdlHost() {
  Shutdown(0);
}

bool SdlHost::Start(std::string& error) {
  SDL_SetHint(SDL_HINT_APP_NAME, kTitle);
  // The picture is small and changes rarely: drawing it in software, into
  // the window's own framebuffer, keeps the program light (no GL driver is
  // loaded). The environment's SDL_RENDER_DRIVER and
  // SDL_FRAMEBUFFER_ACCELERATION still win.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  int failed;
  {
    QuietStderr quiet;
    failed = SDL_Init(SDL_INIT_VIDEO);
  }
  if (failed != 0) {
    error = std::string("cannot start the display: ") + SDL_GetError();
    return false;
  }
  started_ = true;
  // With no window system SDL falls back to a window nobody can see or type
  // into; the program would wait for a key for ever. Only a user who asks
  // for such a driver gets it.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
      !(asked && *asked)) {
    const char* display = SDL_getenv("DISPLAY");
    error = display && *display
                ? std::string("cannot open a window: no connection to the display ") + display
                : std::string("cannot open a window: there is no display (DISPLAY is not set)");
    Shutdown(1);
    return false;
  }
  // Events the program has no use for would only wake it up: of the mouse
  // and the touch screen it takes only the press.
  for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL, SDL_FINGERUP,
                      SDL_FINGERMOTION, SDL_TEXTEDITING}) {
    SDL_EventState(type, SDL_IGNORE);
  }
  return true;
}

void SdlHost::Fail(const char* what) {
  std::fprintf(stderr, "khosob: %s: %s\n", what, SDL_GetError());
  Halt(1);
}

// --- Graphics -------------------------------------------------------------

void SdlHost::SetGraphicsMode(bool on) {
  if (on) {
    OpenWindow();
  } else {
    CloseWindow();
  }
}

void SdlHost::OpenWindow() {
  if (window_) return;
  int width, height;
  DefaultWindowSize(width, height);
  window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) Fail("cannot open the window");
  SDL_SetWindowMinimumSize(window_, kBaseWidth / 2, kBaseHeight / 2);
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) Fail("cannot draw in the window");
  if (haveView_) uploadPending_ = true;
  if (uploadPending_) Upload();
  Redraw();
}

void SdlHost::CloseWindow() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  textureWidth_ = textureHeight_ = 0;
}

void SdlHost::ShowPage(const ScreenView& view, bool changed) {
  bool differs = !haveView_ || view.pixels != view_.pixels || view.width != view_.width ||
                 view.height != view_.height || view.mono != view_.mono ||
                 view.background != view_.background;
  view_ = view;
  haveView_ = true;
  if (changed || differs) uploadPending_ = true;
  if (!uploadPending_ || !window_) return;
  Upload();
  Redraw();
}

void SdlHost::Upload() {
  uploadPending_ = false;
  ConvertPage(view_, argb_);
  if (argb_.empty()) return;
  if (texture_ && (textureWidth_ != view_.width || textureHeight_ != view_.height)) {
    SDL_DestroyTexture(texture_);
    texture_ = nullptr;
  }
  if (!texture_) {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 view_.width, view_.height);
    if (!texture_) Fail("cannot draw in the window");
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    textureWidth_ = view_.width;
    textureHeight_ = view_.height;
  }
  SDL_UpdateTexture(texture_, nullptr, argb_.data(), view_.width * 4);
}

void SdlHost::Redraw() {
  if (!renderer_) return;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  int width = 0, height = 0;
  if (texture_ && SDL_GetRendererOutputSize(renderer_, &width, &height) == 0) {
    PictureRect fit = FitFourByThree(width, height);
    SDL_Rect dst{fit.x, fit.y, fit.w, fit.h};
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  }
  SDL_RenderPresent(renderer_);
  BenchNoteFrame(texture_ && haveView_ ? &view_ : nullptr);
}

void SdlHost::ToggleFullScreen() {
  if (!window_) return;
  bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  Redraw();
}

// --- Events and time --------------------------------------------------------

uint64_t SdlHost::NowMs() {
  auto elapsed = std::chrono::steady_clock::now() - start_;
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

LocalTime SdlHost::Now() {
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  auto sinceSecond = now - std::chrono::system_clock::from_time_t(seconds);
  int ms =
      static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceSecond).count());
  std::tm local{};
  LocalTime t;
  if (!localtime_r(&seconds, &local)) return t;
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.dayOfWeek = local.tm_wday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = std::min(local.tm_sec, 59);  // a leap second reads as :59
  t.hundredths = std::clamp(ms / 10, 0, 99);
  t.utcOffsetMinutes = static_cast<int>(local.tm_gmtoff / 60);
  return t;
}

std::optional<BiosKey> SdlHost::WaitEvent(std::optional<uint64_t> deadlineMs, bool /*forKey*/) {
  for (;;) {
    SDL_Event event;
    while (keys_.empty() && !pressed_ && SDL_PollEvent(&event)) HandleEvent(event);
    if (pressed_) {
      pressed_ = false;
      return std::nullopt;
    }
    if (!keys_.empty()) {
      BiosKey key = keys_.front();
      keys_.pop_front();
      return key;
    }
    uint64_t now = NowMs();
    std::optional<uint64_t> wake = speaker_.CloseWhenIdle(now);
    if (deadlineMs) {
      if (now >= *deadlineMs) return std::nullopt;
      wake = wake ? std::min(*wake, *deadlineMs) : *deadlineMs;
    }
    int timeout = -1;  // SDL: until an event comes
    if (wake)
      timeout = static_cast<int>(std::clamp<uint64_t>(*wake - std::min(*wake, now), 1, INT_MAX));
    if (!window_) {
      // No window, no keyboard: only the time can pass. (The program does
      // not wait in text mode; an endless wait here still wakes once a
      // second to notice a signal to quit.)
      std::this_thread::sleep_for(std::chrono::milliseconds(timeout < 0 ? 1000 : timeout));
      continue;
    }
    if (SDL_WaitEventTimeout(&event, timeout)) HandleEvent(event);
  }
}

void SdlHost::PressAtOutput(float x, float y) {
  int width = 0, height = 0, windowWidth = 0, windowHeight = 0;
  if (!renderer_ || !haveView_ || SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) {
    return;
  }
  // Events come in window units, the picture in output pixels (they differ
  // on a high-density screen).
  SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
  if (windowWidth <= 0 || windowHeight <= 0) return;
  const int ox = static_cast<int>(x * width / windowWidth);
  const int oy = static_cast<int>(y * height / windowHeight);
  int px = 0, py = 0;
  if (!PagePointAt(FitFourByThree(width, height), view_.width, view_.height, ox, oy, px, py)) {
    return;
  }
  if (!PressAt(px, py).empty()) pressed_ = true;
}

void SdlHost::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      // The window's close button or Alt+F4 (SDL sends this after the
      // window's own close), or an end asked of the process: in a test the
      // program asks first, else it ends now.
      if (WindowClosed()) pressed_ = true;
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          if (WindowClosed()) pressed_ = true;
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
          Redraw();
          break;
        default:
          break;
      }
      break;
    case SDL_RENDER_DEVICE_RESET:
      // The renderer lost its textures: make the picture again.
      if (texture_) SDL_DestroyTexture(texture_);
      texture_ = nullptr;
      if (haveView_) Upload();
      Redraw();
      break;
    case SDL_RENDER_TARGETS_RESET:
      Redraw();
      break;
    case SDL_MOUSEBUTTONDOWN:
      // A tap comes as a finger event below; SDL's mouse copy of it is left.
      if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
        PressAtOutput(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      }
      break;
    case SDL_FINGERDOWN: {
      int windowWidth = 0, windowHeight = 0;
      if (window_) SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
      PressAtOutput(event.tfinger.x * static_cast<float>(windowWidth),
                    event.tfinger.y * static_cast<float>(windowHeight));
      break;
    }
    case SDL_KEYDOWN:
      BenchNoteKey();
      [[fallthrough]];
    case SDL_KEYUP:
    case SDL_TEXTINPUT: {
      KeyboardResult result;
      TranslateKeyboardEvent(keyboard_, event, result);
      keys_.insert(keys_.end(), result.keys.begin(), result.keys.end());
      if (result.toggleFullScreen) ToggleFullScreen();
      break;
    }
    default:
      break;
  }
}

// --- Sound ----------------------------------------------------------------

void SdlHost::StartTone(int hz) {
  BenchNoteTone();
  speaker_.Set(NowMs(), hz);
}

void SdlHost::StopTone() {
  speaker_.Set(NowMs(), 0);
}

// --- Text mode and the end ------------------------------------------------------

void SdlHost::WriteText(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void SdlHost::Shutdown(int /*code*/) {
  speaker_.Close();
  CloseWindow();
  if (started_) SDL_Quit();
  started_ = false;
  std::fflush(stdout);
}

// SDL's session bus connection (screen saver, input methods) keeps memory in
// libdbus until the process ends; the leak checker of sanitized builds is
// told so, as nothing of the program's own is there.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}
