#include "hosts/win32/win32_host.h"

#include <windowsx.h>

#include <algorithm>
#include <climits>
#include <cstdio>

#include "hosts/common/picture.h"
#include "hosts/win32/win32_keys.h"
#include "platform/crt.h"
#include "platform/utf16_win32.h"

namespace {

// The program's name as the desktop shows it, in the title and the task bar.
constexpr char kTitle[] = "ข้อสอบ (khosob)";
constexpr wchar_t kClassName[] = L"khosob";
// The window's picture at 1x: a 4:3 picture 640 pixels wide.
constexpr int kBaseWidth = 640, kBaseHeight = 480;
// The icon in the program's resources (packaging/windows/khosob.rc.in).
constexpr int kIconId = 1;

Win32Host* theHost = nullptr;

// The largest whole multiple of the base size that leaves a margin on the
// desktop's work area.
void DefaultClientSize(int& width, int& height) {
  RECT work{};
  int scale = 1;
  if (::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) {
    const int fit = std::min((work.right - work.left) * 9 / 10 / kBaseWidth,
                             (work.bottom - work.top) * 9 / 10 / kBaseHeight);
    scale = std::max(1, fit);
  }
  width = kBaseWidth * scale;
  height = kBaseHeight * scale;
}

bool Down(int vk) {
  return (::GetKeyState(vk) & 0x8000) != 0;
}

bool Locked(int vk) {
  return (::GetKeyState(vk) & 1) != 0;
}

bool IsKeyDown(UINT message) {
  return message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
}

}  // namespace

Win32Host::Win32Host() : start_(std::chrono::steady_clock::now()) {}

Win32Host::~Win32Host() {
  Shutdown(0);
}

bool Win32Host::Start(std::string& error) {
  instance_ = ::GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{sizeof(WNDCLASSEXW)};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = &Win32Host::WindowProc;
  windowClass.hInstance = instance_;
  windowClass.hIcon = ::LoadIconW(instance_, MAKEINTRESOURCEW(kIconId));
  windowClass.hIconSm = static_cast<HICON>(::LoadImageW(instance_, MAKEINTRESOURCEW(kIconId),
                                                        IMAGE_ICON, ::GetSystemMetrics(SM_CXSMICON),
                                                        ::GetSystemMetrics(SM_CYSMICON), 0));
  windowClass.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hbrBackground = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = kClassName;
  if (!::RegisterClassExW(&windowClass)) {
    error = "cannot make the window (error " + std::to_string(::GetLastError()) + ")";
    return false;
  }
  registered_ = true;
  theHost = this;
  return true;
}

// --- Graphics -------------------------------------------------------------

void Win32Host::SetGraphicsMode(bool on) {
  if (on) {
    OpenWindow();
  } else {
    CloseWindow();
  }
}

void Win32Host::OpenWindow() {
  if (window_) return;
  int width, height;
  DefaultClientSize(width, height);
  const DWORD style = WS_OVERLAPPEDWINDOW;
  RECT frame{0, 0, width, height};
  ::AdjustWindowRectEx(&frame, style, FALSE, 0);
  window_ = ::CreateWindowExW(0, kClassName, Utf16Of(kTitle).c_str(), style, CW_USEDEFAULT,
                              CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top,
                              nullptr, nullptr, instance_, nullptr);
  if (!window_) {
    std::fprintf(stderr, "khosob: cannot open the window (error %lu)\n", ::GetLastError());
    Halt(1);
  }
  fullScreen_ = false;
  ::ShowWindow(window_, SW_SHOWNORMAL);
  ::SetForegroundWindow(window_);
  ::UpdateWindow(window_);
}

void Win32Host::CloseWindow() {
  if (!window_) return;
  HWND window = window_;
  window_ = nullptr;
  ::DestroyWindow(window);
}

void Win32Host::ShowPage(const ScreenView& view, bool changed) {
  const bool differs = !haveView_ || view.pixels != view_.pixels || view.width != view_.width ||
                       view.height != view_.height || view.mono != view_.mono ||
                       view.background != view_.background;
  view_ = view;
  haveView_ = true;
  if (!changed && !differs) return;
  // 0xAARRGGBB words are the blue, green, red bytes of a 32-bit DIB.
  ConvertPage(view_, argb_);
  pictureWidth_ = argb_.empty() ? 0 : view_.width;
  pictureHeight_ = argb_.empty() ? 0 : view_.height;
  if (!window_) return;
  ::InvalidateRect(window_, nullptr, FALSE);
  ::UpdateWindow(window_);
}

void Win32Host::Paint() {
  PAINTSTRUCT paint;
  HDC dc = ::BeginPaint(window_, &paint);
  RECT client{};
  ::GetClientRect(window_, &client);
  const PictureRect fit = FitFourByThree(client.right, client.bottom);
  // The margins black, the picture with every pixel a sharp block.
  HBRUSH black = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
  const RECT bars[] = {{0, 0, client.right, fit.y},
                       {0, fit.y + fit.h, client.right, client.bottom},
                       {0, fit.y, fit.x, fit.y + fit.h},
                       {fit.x + fit.w, fit.y, client.right, fit.y + fit.h}};
  for (const RECT& bar : bars)
    if (bar.right > bar.left && bar.bottom > bar.top) ::FillRect(dc, &bar, black);
  if (pictureWidth_ > 0 && pictureHeight_ > 0) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = pictureWidth_;
    info.bmiHeader.biHeight = -pictureHeight_;  // rows from the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    ::SetStretchBltMode(dc, COLORONCOLOR);
    ::StretchDIBits(dc, fit.x, fit.y, fit.w, fit.h, 0, 0, pictureWidth_, pictureHeight_,
                    argb_.data(), &info, DIB_RGB_COLORS, SRCCOPY);
  } else {
    const RECT picture{fit.x, fit.y, fit.x + fit.w, fit.y + fit.h};
    ::FillRect(dc, &picture, black);
  }
  ::EndPaint(window_, &paint);
}

void Win32Host::ToggleFullScreen() {
  if (!window_) return;
  if (!fullScreen_) {
    MONITORINFO monitor{sizeof(MONITORINFO)};
    if (!::GetWindowPlacement(window_, &placement_) ||
        !::GetMonitorInfoW(::MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &monitor))
      return;
    ::SetWindowLongPtrW(window_, GWL_STYLE, WS_POPUP | WS_VISIBLE);
    const RECT& r = monitor.rcMonitor;
    ::SetWindowPos(window_, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                   SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    // The program has no use for the mouse; on a full screen it only gets in the way.
    ::ShowCursor(FALSE);
    fullScreen_ = true;
  } else {
    ::SetWindowLongPtrW(window_, GWL_STYLE, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ::SetWindowPlacement(window_, &placement_);
    ::SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    ::ShowCursor(TRUE);
    fullScreen_ = false;
  }
  ::InvalidateRect(window_, nullptr, FALSE);
}

// --- Events and time --------------------------------------------------------

uint64_t Win32Host::NowMs() {
  const auto elapsed = std::chrono::steady_clock::now() - start_;
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

LocalTime Win32Host::Now() {
  // One instant, in UTC and in local time: their difference is the offset
  // in force, summer time included.
  FILETIME utc{}, local{};
  ::GetSystemTimeAsFileTime(&utc);
  LocalTime t;
  SYSTEMTIME utcFields{}, localFields{};
  if (!::FileTimeToSystemTime(&utc, &utcFields) ||
      !::SystemTimeToTzSpecificLocalTime(nullptr, &utcFields, &localFields) ||
      !::SystemTimeToFileTime(&localFields, &local))
    return t;
  ULARGE_INTEGER a{}, b{};
  a.LowPart = utc.dwLowDateTime;
  a.HighPart = utc.dwHighDateTime;
  b.LowPart = local.dwLowDateTime;
  b.HighPart = local.dwHighDateTime;
  const int64_t ticks = static_cast<int64_t>(b.QuadPart) - static_cast<int64_t>(a.QuadPart);
  // 100-nanosecond ticks to minutes, to the nearest.
  const int64_t perMinute = 600000000;
  t.utcOffsetMinutes =
      static_cast<int>((ticks + (ticks >= 0 ? 1 : -1) * perMinute / 2) / perMinute);
  t.year = localFields.wYear;
  t.month = localFields.wMonth;
  t.day = localFields.wDay;
  t.dayOfWeek = localFields.wDayOfWeek;
  t.hour = localFields.wHour;
  t.minute = localFields.wMinute;
  t.second = std::min<int>(localFields.wSecond, 59);
  t.hundredths = std::clamp<int>(localFields.wMilliseconds / 10, 0, 99);
  return t;
}

void Win32Host::TakeKey(const MSG& down) {
  // The characters that TranslateMessage makes of the press come right
  // behind it in the queue.
  ::TranslateMessage(&down);
  Win32Press press;
  press.vk = static_cast<unsigned>(down.wParam);
  press.scan = static_cast<unsigned>((down.lParam >> 16) & 0xFF);
  press.extended = ((down.lParam >> 24) & 1) != 0;
  MSG typed;
  while (::PeekMessageW(&typed, down.hwnd, WM_CHAR, WM_SYSDEADCHAR, PM_REMOVE)) {
    if (typed.message == WM_DEADCHAR || typed.message == WM_SYSDEADCHAR) {
      press.dead = true;
    } else {
      press.chars += static_cast<char16_t>(typed.wParam);
    }
  }
  press.plain = static_cast<char16_t>(::MapVirtualKeyW(press.vk, MAPVK_VK_TO_CHAR) & 0xFFFF);
  press.mods.ctrl = Down(VK_CONTROL);
  press.mods.alt = Down(VK_MENU);
  press.mods.shift = Down(VK_SHIFT);
  press.mods.numLock = Locked(VK_NUMLOCK);
  press.mods.capsLock = Locked(VK_CAPITAL);
  // Windows gives AltGr as the left Ctrl with the right Alt.
  press.mods.altGraph = Down(VK_RMENU) && Down(VK_LCONTROL);
  // F11 is the full screen's key, as in the browser; the BIOS has no F11.
  if (press.vk == VK_F11) {
    ToggleFullScreen();
    return;
  }
  // Alt+F4 closes the window, as everywhere on Windows.
  if (press.vk == VK_F4 && press.mods.alt && !press.mods.ctrl) {
    closeRequested_ = true;
    return;
  }
  const WebKey key = TranslateWin32Key(press);
  if (key.kind == WebKey::kKey) keys_.push_back(key.key);
  if (key.kind == WebKey::kToggleFullScreen) ToggleFullScreen();
}

void Win32Host::PumpMessages() {
  MSG message;
  while (keys_.empty() && !pressed_ && !closeRequested_ &&
         ::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      closeRequested_ = true;
    } else if (IsKeyDown(message.message) && message.hwnd == window_ && window_) {
      TakeKey(message);
    } else {
      ::DispatchMessageW(&message);
    }
  }
  if (closeRequested_) {
    // In a test the program asks first whether to end it; else it ends now.
    closeRequested_ = false;
    if (WindowClosed()) pressed_ = true;
  }
}

std::optional<BiosKey> Win32Host::WaitEvent(std::optional<uint64_t> deadlineMs, bool /*forKey*/) {
  for (;;) {
    speaker_.Refill();
    PumpMessages();
    if (pressed_) {
      // The click's keys wait in the platform's buffer already.
      pressed_ = false;
      return std::nullopt;
    }
    if (!keys_.empty()) {
      const BiosKey key = keys_.front();
      keys_.pop_front();
      return key;
    }
    const uint64_t now = NowMs();
    std::optional<uint64_t> wake = speaker_.CloseWhenIdle(now);
    if (deadlineMs) {
      if (now >= *deadlineMs) return std::nullopt;
      wake = wake ? std::min(*wake, *deadlineMs) : *deadlineMs;
    }
    DWORD timeout = INFINITE;
    if (wake)
      timeout = static_cast<DWORD>(std::clamp<uint64_t>(*wake - std::min(*wake, now), 1, INT_MAX));
    HANDLE block = speaker_.BlockDone();
    ::MsgWaitForMultipleObjectsEx(block ? 1 : 0, block ? &block : nullptr, timeout, QS_ALLINPUT,
                                  MWMO_INPUTAVAILABLE);
  }
}

LRESULT CALLBACK Win32Host::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (theHost != nullptr && window == theHost->window_)
    return theHost->Handle(message, wParam, lParam);
  return ::DefWindowProcW(window, message, wParam, lParam);
}

LRESULT Win32Host::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      // The program ends from its own wait, not from inside Windows' call.
      closeRequested_ = true;
      return 0;
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // Paint covers every pixel
    case WM_SIZE:
      ::InvalidateRect(window_, nullptr, FALSE);
      return 0;
    case WM_GETMINMAXINFO: {
      auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
      limits->ptMinTrackSize.x = kBaseWidth / 2;
      limits->ptMinTrackSize.y = kBaseHeight / 2;
      return 0;
    }
    case WM_LBUTTONDOWN: {
      // A click (or a tap, which Windows gives as one) is the key of the
      // region drawn there, through the platform.
      RECT client{};
      ::GetClientRect(window_, &client);
      int px = 0, py = 0;
      if (haveView_ &&
          PagePointAt(FitFourByThree(client.right, client.bottom), view_.width, view_.height,
                      GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), px, py) &&
          !PressAt(px, py).empty())
        pressed_ = true;
      return 0;
    }
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
      // Alt and F10 are the program's keys: no menu of the window takes them.
      return 0;
    case WM_SETCURSOR:
      if (fullScreen_ && LOWORD(lParam) == HTCLIENT) {
        ::SetCursor(nullptr);
        return TRUE;
      }
      break;
    default:
      break;
  }
  return ::DefWindowProcW(window_, message, wParam, lParam);
}

// --- Sound ----------------------------------------------------------------

void Win32Host::StartTone(int hz) {
  speaker_.Set(NowMs(), hz);
}

void Win32Host::StopTone() {
  speaker_.Set(NowMs(), 0);
}

// --- Text mode and the end ------------------------------------------------------

void Win32Host::WriteText(std::string_view text) {
  // Started from a console or with its output sent to a file, the text goes
  // there; started from Explorer, a window program has no console, and the
  // text is shown in a message box at the end.
  const HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
  if (out != nullptr && out != INVALID_HANDLE_VALUE && ::GetFileType(out) != FILE_TYPE_UNKNOWN) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  } else {
    textScreen_ += text;
  }
}

void Win32Host::Shutdown(int /*code*/) {
  speaker_.Close();
  CloseWindow();
  if (!textScreen_.empty()) {
    const std::string text = textScreen_;
    textScreen_.clear();
    ::MessageBoxW(nullptr, Utf16Of(text).c_str(), Utf16Of(kTitle).c_str(),
                  MB_OK | MB_ICONINFORMATION);
  }
  if (registered_) ::UnregisterClassW(kClassName, instance_);
  registered_ = false;
  if (theHost == this) theHost = nullptr;
  std::fflush(stdout);
}
