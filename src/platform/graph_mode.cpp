// Graphics mode, the two pages and what the host is shown.
#include <algorithm>

#include "platform/graph.h"
#include "platform/graph_device.h"
#include "platform/host.h"
#include "platform/keyregions.h"

using namespace graphdevice;

namespace {

constexpr int kColourWidth = 640, kColourHeight = 350;
constexpr int kMonoWidth = 720, kMonoHeight = 348;

bool ValidPage(int page) {
  return page >= 0 && page < kPages;
}

}  // namespace

void DetectGraph(int& driver, int& mode) {
  // With no host attached the answer is the colour adapter, so detection also works in a run
  // without one.
  if (HostAttached() && CurrentHost().WantsMonochrome()) {
    driver = kHercMono;
    mode = kHercMonoHi;
  } else {
    driver = kVga;
    mode = kVgaMed;
  }
}

int RegisterBGIdriver(int driver) {
  return driver;
}

void InitGraph(int& driver, int& mode, const char* /*path*/) {
  // Only kDetect asks the host. Any other driver number is kept as the caller gave it, but `mode`
  // is overwritten below in either case.
  if (driver == kDetect) DetectGraph(driver, mode);
  // Both drivers are built in: the monochrome one, and the colour one for
  // everything else, always in its two-page 640 x 350 mode.
  device = Device{};
  // The reset has already restored page 0, clipping and the default colours, so only what depends
  // on the mode is set from here on.
  device.open = true;
  device.mono = driver == kHercMono;
  if (device.mono) {
    mode = kHercMonoHi;
    device.width = kMonoWidth;
    device.height = kMonoHeight;
  } else {
    mode = kVgaMed;
    device.width = kColourWidth;
    device.height = kColourHeight;
  }
  for (int page = 0; page < kPages; ++page) {
    // The full room of both pages is cleared, not just width * height, so nothing remains from a
    // mode with another row length.
    std::fill_n(PageData(page), kMaxWidth * kMaxHeight, uint8_t{0});
  }
  device.viewport = ScreenRect{0, 0, device.width - 1, device.height - 1};
  device.changed = true;
  ClearKeyRegions();
  // The host is told last, when size, viewport and pages are ready for it to ask about.
  if (HostAttached()) CurrentHost().SetGraphicsMode(true);
}

void CloseGraph() {
  // A second call returns here, so the host hears of leaving graphics mode once.
  if (!device.open) return;
  // The pages stay where they are: a host may still hold the last view.
  device = Device{};
  ClearKeyRegions();
  if (HostAttached()) CurrentHost().SetGraphicsMode(false);
}

int GraphResult() {
  // Reading clears the error: after a refused SetViewPort the first call gives -11 and the next 0,
  // so a caller that needs it twice must keep it.
  const int result = device.result;
  device.result = grOk;
  return result;
}

int GetMaxX() {
  return device.width - 1;
}
int GetMaxY() {
  return device.height - 1;
}
int ScreenWidth() {
  return device.width;
}
int ScreenHeight() {
  return device.height;
}
bool GraphicsMonochrome() {
  return device.mono;
}

void SetBkColor(int colour) {
  device.background = colour & 15;
  // No stored pixel changes, only how index 0 is shown, so the flag has to be raised by hand.
  device.changed = true;
}

int GetBkColor() {
  return device.background;
}

void SetActivePage(int page) {
  if (ValidPage(page)) device.activePage = page;
}

void SetVisualPage(int page) {
  if (!ValidPage(page)) return;
  device.visualPage = page;
  // Pixels drawn while this page was hidden did not raise the flag, so the switch itself must.
  device.changed = true;
  if (!HostAttached()) return;
  CurrentHost().NoteShowPage(page);
  PresentVisualPage();
}

int GetActivePage() {
  return device.activePage;
}
int GetVisualPage() {
  return device.visualPage;
}

const uint8_t* PagePixels(int page) {
  // The pixels outlive CloseGraph, but they are no longer handed out here once the device is
  // closed.
  if (!device.open || !ValidPage(page)) return nullptr;
  return PageData(page);
}

void PresentVisualPage() {
  if (!device.open || !HostAttached()) return;
  const ScreenView view{PageData(device.visualPage), device.width, device.height, device.mono,
                        device.background};
  const bool changed = device.changed;
  // Cleared before the host is called, so a change made during ShowPage is kept for the next call.
  device.changed = false;
  CurrentHost().ShowPage(view, changed);
}

ScratchPicture DrawScratch(bool mono, void (*draw)(void*), void* context) {
  const Device saved = device;
  // Both pages are saved because `draw` may switch the active page and paint on page 1 too. Page 1
  // is not cleared for it.
  std::vector<uint8_t> pages(PageData(0), PageData(0) + kMaxWidth * kMaxHeight);
  pages.insert(pages.end(), PageData(1), PageData(1) + kMaxWidth * kMaxHeight);
  device = Device{};
  device.open = true;
  device.mono = mono;
  device.width = mono ? kMonoWidth : kColourWidth;
  device.height = mono ? kMonoHeight : kColourHeight;
  device.viewport = ScreenRect{0, 0, device.width - 1, device.height - 1};
  std::fill_n(PageData(0), kMaxWidth * kMaxHeight, uint8_t{0});
  HoldKeyRegions(true);
  draw(context);
  HoldKeyRegions(false);
  ScratchPicture picture;
  picture.width = device.width;
  picture.height = device.height;
  picture.mono = mono;
  picture.background = device.background;
  // Copied out before the restore below overwrites page 0. The size follows the mode: 640 * 350 =
  // 224000 bytes in colour, 720 * 348 = 250560 in monochrome.
  picture.pixels.assign(PageData(0), PageData(0) + device.width * device.height);
  std::copy(pages.begin(), pages.begin() + kMaxWidth * kMaxHeight, PageData(0));
  std::copy(pages.begin() + kMaxWidth * kMaxHeight, pages.end(), PageData(1));
  // This also brings back the program's own `changed` flag, so the scratch drawing does not count
  // as a change to its visible page.
  device = saved;
  return picture;
}
