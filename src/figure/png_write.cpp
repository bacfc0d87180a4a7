/*
 * Builds a whole PNG file in memory from a picture of 16 palette colours, and turns bytes into
 * base64 text. EncodePng packs the rows two pixels to a byte and filters them, Deflate compresses
 * that stream through Bits, and Chunk wraps each part with its length and checksum. Adler-32
 * covers the uncompressed rows, CRC-32 each chunk. Nothing is kept between calls but the CRC
 * table, built on first use.
 */
#include "figure/png_write.h"

#include <algorithm>
#include <array>

namespace {

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  // The inversions on entry and exit cancel out between calls, so an earlier result passed as
  // `crc` carries the same checksum on.
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

uint32_t Adler32(const std::vector<uint8_t>& data) {
  uint32_t a = 1, b = 0;
  for (uint8_t byte : data) {
    // Reducing at each byte keeps both sums below 65521, so neither overflows and each fits its 16
    // bits of the result.
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

void PutBig32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// The length counts the data alone, while the CRC covers the type and the data. `type` must have
// at least four characters.
void Chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
  PutBig32(png, static_cast<uint32_t>(data.size()));
  std::vector<uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  png.insert(png.end(), body.begin(), body.end());
  PutBig32(png, Crc32(body.data(), body.size()));
}

// Deflate's bit stream: least significant bit first; Huffman codes go in
// from their most significant bit.
class Bits {
 public:
  void Put(uint32_t value, int count) {
    for (int i = 0; i < count; ++i) PutBit((value >> i) & 1);
  }
  void PutCode(uint32_t code, int length) {
    for (int i = length - 1; i >= 0; --i) PutBit((code >> i) & 1);
  }
  std::vector<uint8_t> Done() {
    // A last byte that is not full goes out with its upper bits 0. The buffer is moved away, so
    // this is called once, at the end.
    if (used_ > 0) bytes_.push_back(current_);
    return std::move(bytes_);
  }

 private:
  void PutBit(uint32_t bit) {
    current_ |= static_cast<uint8_t>(bit << used_);
    if (++used_ == 8) {
      bytes_.push_back(current_);
      current_ = 0;
      used_ = 0;
    }
  }
  std::vector<uint8_t> bytes_;
  uint8_t current_ = 0;
  int used_ = 0;
};

// A literal/length symbol in the fixed code.
void PutSymbol(Bits& bits, int symbol) {
  // Each range has its own first code and length: symbol 200 goes out as 0x190 + 56 = 0x1C8 in
  // nine bits.
  if (symbol < 144)
    bits.PutCode(0x30 + symbol, 8);
  else if (symbol < 256)
    bits.PutCode(0x190 + (symbol - 144), 9);
  else if (symbol < 280)
    bits.PutCode(symbol - 256, 7);
  else
    bits.PutCode(0xC0 + (symbol - 280), 8);
}

// A copy of the byte before, `length` (3 to 258) times: the length's code and
// extra bits, then distance 1 (code 0, no extra bits).
void PutRun(Bits& bits, int length) {
  static constexpr int kBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                    31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
  static constexpr int kExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                     2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
  // The search stops at code 0 only because `length` is at least 3. Length 12 stops at code 8
  // (base 11): symbol 265, then one extra bit holding 1.
  int code = 28;
  while (kBase[code] > length) --code;
  PutSymbol(bits, 257 + code);
  bits.Put(static_cast<uint32_t>(length - kBase[code]), kExtra[code]);
  bits.PutCode(0, 5);
}

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data) {
  Bits bits;
  bits.Put(1, 1);  // the last block
  bits.Put(1, 2);  // fixed codes
  size_t i = 0;
  while (i < data.size()) {
    PutSymbol(bits, data[i]);
    // The byte itself is already out as a literal; `run` counts its repeats, up to the longest
    // copy. Ten equal bytes give one literal and a copy of 9; three equal bytes give three
    // literals, as a run of 2 is too short for a copy.
    size_t run = 0;
    while (i + 1 + run < data.size() && data[i + 1 + run] == data[i] && run < 258) ++run;
    if (run >= 3) {
      PutRun(bits, static_cast<int>(run));
      i += 1 + run;
    } else {
      ++i;
    }
  }
  PutSymbol(bits, 256);
  return bits.Done();
}

}  // namespace

std::vector<uint8_t> EncodePng(const IndexedPicture& picture, const uint32_t (&palette)[16]) {
  const int w = picture.width, h = picture.height;
  if (w < 1 || h < 1 || picture.pixels.size() != size_t(w) * h) return {};
  // The rows, four bits a pixel, each with its filter byte: "up" (the
  // difference to the row above) where that leaves more zeros, else none.
  const size_t rowBytes = (size_t(w) + 1) / 2;
  std::vector<uint8_t> raw, above(rowBytes, 0), row(rowBytes);
  raw.reserve((rowBytes + 1) * h);
  for (int y = 0; y < h; ++y) {
    // The pixels are put in with OR, so the bits of the row before must go first.
    std::fill(row.begin(), row.end(), 0);
    for (int x = 0; x < w; ++x) {
      const uint8_t c = picture.pixels[size_t(y) * w + x] & 0x0F;
      row[x / 2] |= x % 2 == 0 ? c << 4 : c;
    }
    size_t zerosNone = 0, zerosUp = 0;
    for (size_t i = 0; i < rowBytes; ++i) {
      zerosNone += row[i] == 0;
      // A byte equal to the one above is one that "up" would turn into 0.
      zerosUp += row[i] == above[i];
    }
    const bool up = y > 0 && zerosUp > zerosNone;
    raw.push_back(up ? 2 : 0);
    for (size_t i = 0; i < rowBytes; ++i)
      raw.push_back(up ? static_cast<uint8_t>(row[i] - above[i]) : row[i]);
    // The filter refers to the unfiltered row above, so `row` is kept and not what went into
    // `raw`.
    above = row;
  }
  std::vector<uint8_t> zlib = {0x78, 0x01};
  const std::vector<uint8_t> deflated = Deflate(raw);
  zlib.insert(zlib.end(), deflated.begin(), deflated.end());
  PutBig32(zlib, Adler32(raw));

  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  PutBig32(header, static_cast<uint32_t>(w));
  PutBig32(header, static_cast<uint32_t>(h));
  header.insert(header.end(), {4, 3, 0, 0, 0});  // 4 bits, palette, deflate, no interlace
  Chunk(png, "IHDR", header);
  std::vector<uint8_t> colours;
  for (uint32_t c : palette)
    colours.insert(colours.end(), {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                                   static_cast<uint8_t>(c)});
  Chunk(png, "PLTE", colours);
  Chunk(png, "IDAT", zlib);
  Chunk(png, "IEND", {});
  return png;
}

std::string Base64(const std::vector<uint8_t>& bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // Missing bytes count as 0 and their digits become '='. The single byte 0x4D gives 0x4D0000,
    // digits 19 and 16, so "TQ==".
    const uint32_t n = (uint32_t(bytes[i]) << 16) |
                       (i + 1 < bytes.size() ? uint32_t(bytes[i + 1]) << 8 : 0) |
                       (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    out += kDigits[(n >> 18) & 63];
    out += kDigits[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
  }
  return out;
}
