/*
 * Converts between indexed pictures and the bytes of a screen-image file: a header of signature,
 * row length and last row number, then row records of equal length. Encoding checks the size first
 * and then appends everything in file order. Decoding checks the header, works out how many rows
 * and columns are really there, and only then fills the picture, so a refused file leaves the
 * caller's picture as it was.
 */
#include "vud_format.h"

#include <algorithm>

#include "shell/screenimage.h"

const uint32_t kEgaPalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

uint8_t NearestEgaColour(uint8_t r, uint8_t g, uint8_t b) {
  uint8_t best = 0;
  long bestDistance = -1;
  for (int i = 0; i < 16; ++i) {
    const long dr = long(r) - long((kEgaPalette[i] >> 16) & 0xFF);
    const long dg = long(g) - long((kEgaPalette[i] >> 8) & 0xFF);
    const long db = long(b) - long(kEgaPalette[i] & 0xFF);
    const long d = dr * dr + dg * dg + db * db;
    // The negative start marks that nothing has been compared yet. The strict comparison lets the
    // lower index win a tie: 0x550000 is equally far from 0x000000 and 0xAA0000, and becomes 0.
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = static_cast<uint8_t>(i);
    }
  }
  return best;
}

namespace {

void PutWord(std::vector<uint8_t>& out, uint16_t w) {
  // Words are stored low byte first: 174 becomes AE 00.
  out.push_back(static_cast<uint8_t>(w & 0xFF));
  out.push_back(static_cast<uint8_t>(w >> 8));
}

uint16_t WordAt(const std::vector<uint8_t>& bytes, size_t at) {
  // The caller must make sure that at + 1 is still inside bytes.
  return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// A row record: width - 1, height - 1 (0), then two pixels a byte, high
// nibble first, the last byte padded with 0.
int RowRecordBytes(int width) {
  // Rounds up for an odd width: 5 pixels need 3 bytes, a record of 7. The widest picture, 644,
  // gives 4 + 322 = 326.
  return 4 + (width + 1) / 2;
}

}  // namespace

bool EncodeVud(const IndexedPicture& picture, std::vector<uint8_t>& bytes, std::string& error) {
  if (picture.width < 1 || picture.height < 1) {
    error = "the picture is empty";
    return false;
  }
  if (picture.width > kMaxVudWidth) {
    error = "the picture is " + std::to_string(picture.width) +
            " pixels wide; a screen-image row holds at most " + std::to_string(kMaxVudWidth);
    return false;
  }
  if (picture.height > kMaxVudHeight) {
    error = "the picture is " + std::to_string(picture.height) +
            " rows high; a screen image holds at most " + std::to_string(kMaxVudHeight);
    return false;
  }
  const int rowBytes = RowRecordBytes(picture.width);
  bytes.clear();
  bytes.reserve(kScreenImageHeaderBytes + size_t(rowBytes) * picture.height);
  // The signature is stored with its length in front, and DecodeVud checks both.
  bytes.push_back(static_cast<uint8_t>(kScreenImageSignature.size()));
  for (char c : kScreenImageSignature) bytes.push_back(static_cast<uint8_t>(c));
  for (int i = 0; i < 5; ++i) bytes.push_back(0);  // the ignored bytes
  PutWord(bytes, static_cast<uint16_t>(rowBytes));
  // The number of the last row, not the count: 173 rows store 172. The greatest height, 32768,
  // stores 32767, which still fits a signed word.
  PutWord(bytes, static_cast<uint16_t>(picture.height - 1));
  for (int y = 0; y < picture.height; ++y) {
    PutWord(bytes, static_cast<uint16_t>(picture.width - 1));
    PutWord(bytes, 0);
    const uint8_t* row = &picture.pixels[size_t(y) * picture.width];
    for (int x = 0; x < picture.width; x += 2) {
      const uint8_t hi = row[x] & 0x0F;
      const uint8_t lo = x + 1 < picture.width ? (row[x + 1] & 0x0F) : 0;
      bytes.push_back(static_cast<uint8_t>((hi << 4) | lo));
    }
  }
  return true;
}

bool DecodeVud(const std::vector<uint8_t>& bytes, IndexedPicture& picture, std::string& error,
               std::string& warning) {
  warning.clear();
  // Every fixed offset read below lies inside the header, so this test has to come first.
  if (bytes.size() < size_t(kScreenImageHeaderBytes)) {
    error = "the file is too short for a screen-image header (" +
            std::to_string(kScreenImageHeaderBytes) + " bytes)";
    return false;
  }
  if (bytes[0] != kScreenImageSignature.size() ||
      !std::equal(kScreenImageSignature.begin(), kScreenImageSignature.end(), bytes.begin() + 1,
                  [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; })) {
    error = "the file does not begin with the screen-image signature";
    return false;
  }
  const int rowBytes = WordAt(bytes, 38);
  // Read as signed, so FFFF is -1 and is refused below as no rows.
  const int lastRow = static_cast<int16_t>(WordAt(bytes, 40));
  // The lower bound leaves room for the two words that open a row, and also keeps the division
  // below from dividing by zero.
  if (rowBytes < 4 || rowBytes > kScreenImageRowBuffer) {
    error = "its rows are " + std::to_string(rowBytes) + " bytes long; the program reads rows of " +
            "4 to " + std::to_string(kScreenImageRowBuffer) + " bytes";
    return false;
  }
  if (lastRow < 0) {
    error = "the header announces no rows";
    return false;
  }
  // The division drops a row cut short: 1000 bytes of 174-byte rows give 5, and the last 130 are
  // left out. Bytes after the announced last row are ignored too.
  const size_t wholeRows = (bytes.size() - kScreenImageHeaderBytes) / size_t(rowBytes);
  const int rows = static_cast<int>(std::min<size_t>(wholeRows, size_t(lastRow) + 1));
  if (rows < lastRow + 1)
    warning = "the file ends after " + std::to_string(rows) + " of its " +
              std::to_string(lastRow + 1) + " rows";
  if (rows == 0) {
    error = "the file holds no whole row";
    return false;
  }
  // As wide as the widest row, each row no wider than the bytes it holds.
  const int room = (rowBytes - 4) * 2;
  int width = 0;
  for (int r = 0; r < rows; ++r) {
    const size_t at = kScreenImageHeaderBytes + size_t(r) * rowBytes;
    // A row's own width word is not taken beyond room: in records of 174 bytes, a row that claims
    // 400 pixels counts as 340.
    width = std::max(width, std::min(int(WordAt(bytes, at)) + 1, room));
  }
  // Happens only with records of 4 bytes, where room is 0.
  if (width == 0) {
    error = "its rows hold no pixels";
    return false;
  }
  picture.width = width;
  picture.height = rows;
  // Filled with 0 first, so a row narrower than the widest one ends in colour 0 on the right.
  picture.pixels.assign(size_t(width) * rows, 0);
  for (int r = 0; r < rows; ++r) {
    const size_t at = kScreenImageHeaderBytes + size_t(r) * rowBytes;
    const int rowWidth = std::min(int(WordAt(bytes, at)) + 1, room);
    for (int x = 0; x < rowWidth; ++x) {
      const uint8_t b = bytes[at + 4 + x / 2];
      // An even x takes the high nibble: the byte A3 gives 10, then 3.
      picture.pixels[size_t(r) * width + x] = (x % 2 == 0) ? (b >> 4) : (b & 0x0F);
    }
  }
  return true;
}
