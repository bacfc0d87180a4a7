// PNG files on Windows, which links no libpng: read through the Windows
// Imaging Component, written by the project's own encoder (the same file as
// libpng writes).
#include <wincodec.h>
#include <windows.h>

#include <vector>

#include "picture/png_writer.h"
#include "platform/utf16_win32.h"
#include "png_io.h"

namespace {

// Releases a COM object when it goes out of scope.
template <typename T>
struct Held {
  // Stays null until a COM call fills it in, so a step that failed or was never reached leaves
  // nothing to release.
  T* p = nullptr;
  ~Held() {
    if (p) p->Release();
  }
};

}  // namespace

// On success rgba holds width * height * 4 bytes, rows without padding. On failure width and
// height keep their old values, but rgba may already have been overwritten.
bool ReadPngRgba(const std::string& path, int maxWidth, int maxHeight, int& width, int& height,
                 std::vector<uint8_t>& rgba, std::string& error) {
  // Failure is not fatal: a thread already in a single-threaded apartment gets RPC_E_CHANGED_MODE,
  // yet COM works there.
  const HRESULT started = ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  const bool ours = SUCCEEDED(started);
  bool read = false;
  {
    // This inner scope releases the COM objects before CoUninitialize runs below.
    Held<IWICImagingFactory> factory;
    Held<IWICBitmapDecoder> decoder;
    Held<IWICBitmapFrameDecode> frame;
    Held<IWICFormatConverter> converter;
    UINT w = 0, h = 0;
    // The || chain stops at the first failure, so each step can rely on the pointers filled in
    // before it.
    if (FAILED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IWICImagingFactory, reinterpret_cast<void**>(&factory.p))) ||
        FAILED(factory.p->CreateDecoderFromFilename(Utf16Of(path).c_str(), nullptr, GENERIC_READ,
                                                    WICDecodeMetadataCacheOnDemand, &decoder.p)) ||
        FAILED(decoder.p->GetFrame(0, &frame.p)) || FAILED(frame.p->GetSize(&w, &h))) {
      error = "cannot read " + path + ": it is no picture that Windows can read";
    } else if (w > unsigned(maxWidth) || h > unsigned(maxHeight)) {
      // The size is tested before the pixel buffer is allocated, so an oversized picture costs no
      // memory for pixels.
      error = path + " is " + std::to_string(w) + " x " + std::to_string(h) +
              " pixels; it may be at most " + std::to_string(maxWidth) + " x " +
              std::to_string(maxHeight);
    } else if (FAILED(factory.p->CreateFormatConverter(&converter.p)) ||
               FAILED(converter.p->Initialize(frame.p, GUID_WICPixelFormat32bppBGRA,
                                              WICBitmapDitherTypeNone, nullptr, 0.0,
                                              WICBitmapPaletteTypeCustom))) {
      error = "cannot read " + path + ": its pixels cannot be converted";
    } else {
      // Every Windows has BGRA with straight alpha; the bytes are put in
      // RGBA order here.
      rgba.assign(size_t(w) * h * 4, 0);
      // The null rectangle means the whole picture. At 3 x 2 pixels the stride is 12 and the
      // buffer 24 bytes.
      if (FAILED(converter.p->CopyPixels(nullptr, w * 4, static_cast<UINT>(rgba.size()),
                                         rgba.data()))) {
        error = "cannot read " + path + ": its pixels cannot be read";
      } else {
        // Swaps blue and red: 10 20 30 255 becomes 30 20 10 255.
        for (size_t i = 0; i < rgba.size(); i += 4) std::swap(rgba[i], rgba[i + 2]);
        width = static_cast<int>(w);
        height = static_cast<int>(h);
        read = true;
      }
    }
  }
  // Each successful CoInitializeEx, S_FALSE included, needs one matching call.
  if (ours) ::CoUninitialize();
  return read;
}

bool WriteRgbFile(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb,
                  std::string& error) {
  return WriteRgbPng(path, width, height, rgb, error);
}
