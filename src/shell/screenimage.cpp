#include "shell/screenimage.h"

#include <array>

#include "platform/crt.h"
#include "platform/files.h"
#include "platform/graph.h"
#include "shell/imagebuffers.h"
#include "shell/sharedstate.h"

namespace {

// Opens `name` for reading as a file of bytes; false when it cannot be
// opened (the failure is consumed).
bool OpenImageFile(ByteFile& file, std::string_view name) {
  Assign(file, name);
  const bool checking = IOChecking;
  IOChecking = false;
  Reset(file);
  IOChecking = checking;
  return IOResult() == 0;
}

void CloseImageFile(ByteFile& file) {
  const bool checking = IOChecking;
  IOChecking = false;
  Close(file);
  IOChecking = checking;
  IOResult();
}

// Reads exactly `count` bytes; false when the file ends (or fails) first.
bool ReadExactly(ByteFile& file, uint8_t* buffer, uint32_t count) {
  const bool checking = IOChecking;
  IOChecking = false;
  uint32_t got = 0;
  BlockRead(file, buffer, count, got);
  IOChecking = checking;
  return IOResult() == 0 && got == count;
}

uint16_t Word(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

struct ImageHeader {
  uint16_t rowBytes = 0;
  int16_t lastRow = -1;
};

// The signature, then the fields after it. False for another signature or a
// file too short to hold a header.
bool ReadHeader(ByteFile& file, ImageHeader& header) {
  std::array<uint8_t, kScreenImageHeaderBytes> bytes{};
  if (!ReadExactly(file, bytes.data(), 33)) return false;
  if (bytes[0] != kScreenImageSignature.size()) return false;
  for (size_t i = 0; i < kScreenImageSignature.size(); ++i)
    if (bytes[1 + i] != static_cast<uint8_t>(kScreenImageSignature[i])) return false;
  // One ignored byte, four ignored bytes, rowBytes, lastRow.
  if (!ReadExactly(file, bytes.data() + 33, kScreenImageHeaderBytes - 33)) return false;
  header.rowBytes = Word(&bytes[38]);
  header.lastRow = static_cast<int16_t>(Word(&bytes[40]));
  return true;
}

}  // namespace

void ReportMissingImageFile(std::string_view fileName) {
  ReleaseImageBuffers();
  CloseGraph();
  WriteLn("");
  WriteLn("file " + std::string(fileName) + " not found");
  WriteLn("");
  Halt(0);
}

void LoadScreenImage(int16_t x, int16_t y, const LenString<255>& fileName) {
  ByteFile file;
  if (!OpenImageFile(file, fileName.view())) ReportMissingImageFile(fileName.view());
  ImageHeader header;
  // A row record shorter than its own two header words holds nothing to
  // draw; one longer than the row buffer is not read at all.
  if (ReadHeader(file, header) && header.rowBytes >= 4 &&
      header.rowBytes <= kScreenImageRowBuffer) {
    std::array<uint8_t, kScreenImageRowBuffer> row{};
    // Only whole rows are drawn: a file that ends inside a row stops there.
    for (int r = 0; r <= header.lastRow; ++r) {
      if (!ReadExactly(file, row.data(), header.rowBytes)) break;
      PutImage(x, y + r, row.data(), CopyPut, header.rowBytes);
    }
  }
  CloseImageFile(file);
}

void ShowTitlePicture() {
  LoadScreenImage(titleX, titleY, LenString<255>(kTitleFileName));
}

void CheckTitleFile(int16_t& result) {
  result = 0;
  ByteFile file;
  if (!OpenImageFile(file, kTitleFileName)) ReportMissingImageFile(kTitleFileName);
  const bool checking = IOChecking;
  IOChecking = false;
  const int64_t size = FileSize(file);
  IOChecking = checking;
  IOResult();
  if (size != kTitleFileBytes) result = kTitleDamaged;
  CloseImageFile(file);
}
