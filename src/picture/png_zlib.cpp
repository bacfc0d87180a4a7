#include "picture/png_zlib.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

namespace {

// libpng's IDAT chunks hold its 8 KiB compression buffer each.
constexpr size_t kIdatBytes = 8192;
constexpr int kBpp = 3;

enum Filter : uint8_t { kNone = 0, kSub = 1, kUp = 2, kAverage = 3, kPaeth = 4 };

void PutBig32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

void PutChunk(std::vector<uint8_t>& out, std::string_view type, const uint8_t* data, size_t size) {
  PutBig32(out, uint32_t(size));
  const size_t start = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data, data + size);
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, out.data() + start, uInt(out.size() - start));
  PutBig32(out, uint32_t(crc));
}

// The cost libpng weighs a filtered row by: each byte as a signed distance
// from zero.
size_t Cost(const std::vector<uint8_t>& row) {
  size_t sum = 0;
  for (size_t i = 1; i < row.size(); ++i) sum += row[i] < 128 ? row[i] : 256 - row[i];
  return sum;
}

int PaethPredictor(int a, int b, int c) {
  const int p = b - c;
  const int q = a - c;
  const int pa = std::abs(p), pb = std::abs(q), pc = std::abs(p + q);
  return (pa <= pb && pa <= pc) ? a : pb <= pc ? b : c;
}

// `row` and `prior` are the raw bytes of this row and the one above (zeros
// above the first); `out` gets the filter byte and the filtered bytes.
void ApplyFilter(Filter filter, const uint8_t* row, const uint8_t* prior, size_t n,
                 std::vector<uint8_t>& out) {
  out.resize(n + 1);
  out[0] = filter;
  for (size_t i = 0; i < n; ++i) {
    const int a = i >= kBpp ? row[i - kBpp] : 0;
    const int b = prior[i];
    const int c = i >= kBpp ? prior[i - kBpp] : 0;
    int predicted = 0;
    switch (filter) {
      case kNone:
        break;
      case kSub:
        predicted = a;
        break;
      case kUp:
        predicted = b;
        break;
      case kAverage:
        predicted = (a + b) / 2;
        break;
      case kPaeth:
        predicted = PaethPredictor(a, b, c);
        break;
    }
    out[i + 1] = uint8_t((row[i] - predicted) & 0xFF);
  }
}

}  // namespace

std::vector<uint8_t> EncodeRgbPng(int width, int height, const std::vector<uint8_t>& rgb) {
  if (width <= 0 || height <= 0 || rgb.size() != size_t(width) * size_t(height) * kBpp) return {};
  const size_t rowBytes = size_t(width) * kBpp;
  // Every row with the filter of least cost, the first of equals winning,
  // in libpng's order of trying them. The first row has nothing above it:
  // libpng tries only the filters that do not look up there.
  std::vector<uint8_t> filtered;
  filtered.reserve((rowBytes + 1) * size_t(height));
  const std::vector<uint8_t> zeros(rowBytes, 0);
  std::vector<uint8_t> best, trial;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = rgb.data() + size_t(y) * rowBytes;
    const uint8_t* prior = y > 0 ? row - rowBytes : zeros.data();
    ApplyFilter(kNone, row, prior, rowBytes, best);
    size_t least = Cost(best);
    for (Filter f : {kSub, kUp, kAverage, kPaeth}) {
      if (y == 0 && f != kSub) continue;
      ApplyFilter(f, row, prior, rowBytes, trial);
      if (const size_t cost = Cost(trial); cost < least) {
        least = cost;
        best.swap(trial);
      }
    }
    filtered.insert(filtered.end(), best.begin(), best.end());
  }

  // libpng's defaults: level 6, the filtered strategy, a window of 32 KiB,
  // made as small as a small picture allows.
  int windowBits = 15;
  if (filtered.size() <= 16384) {
    size_t half = size_t(1) << (windowBits - 1);
    while (filtered.size() + 262 <= half) {
      half >>= 1;
      --windowBits;
    }
  }
  z_stream z{};
  if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_FILTERED) != Z_OK)
    return {};
  std::vector<uint8_t> compressed(deflateBound(&z, uLong(filtered.size())));
  z.next_in = filtered.data();
  z.avail_in = uInt(filtered.size());
  z.next_out = compressed.data();
  z.avail_out = uInt(compressed.size());
  const int status = deflate(&z, Z_FINISH);
  compressed.resize(z.total_out);
  deflateEnd(&z);
  if (status != Z_STREAM_END) return {};
  // libpng then names, in the stream's header, the smallest window that
  // covers a small picture's data.
  if (filtered.size() <= 16384 && compressed.size() >= 2 && (compressed[0] & 0x0F) == 8 &&
      (compressed[0] & 0xF0) <= 0x70) {
    unsigned info = compressed[0] >> 4;
    size_t half = size_t(1) << (info + 7);
    if (filtered.size() <= half) {
      do {
        half >>= 1;
        --info;
      } while (info > 0 && filtered.size() <= half);
      const unsigned cmf = (compressed[0] & 0x0Fu) | (info << 4);
      unsigned flags = compressed[1] & 0xE0u;
      flags += 0x1F - ((cmf << 8) + flags) % 0x1F;
      compressed[0] = uint8_t(cmf);
      compressed[1] = uint8_t(flags);
    }
  }

  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  PutBig32(header, uint32_t(width));
  PutBig32(header, uint32_t(height));
  // 8 bits, RGB, deflate, adaptive filtering, not interlaced.
  header.insert(header.end(), {8, 2, 0, 0, 0});
  PutChunk(png, "IHDR", header.data(), header.size());
  for (size_t at = 0; at < compressed.size(); at += kIdatBytes)
    PutChunk(png, "IDAT", compressed.data() + at, std::min(kIdatBytes, compressed.size() - at));
  PutChunk(png, "IEND", nullptr, 0);
  return png;
}
