/*
 * Reads and writes question pictures held in memory, with the same size helpers on both sides so
 * that the two agree on the layout. Reading checks in stages: enough bytes for the first header,
 * its signature, the size range, then the exact file length, after which ReadForm can decode each
 * form without bounds checks of its own. Writing checks the forms first, then appends the size
 * words and both forms through WriteForm.
 */
#include "figure/question_picture.h"

#include <string_view>
#include <utility>

namespace {

// The screen-image header, as the title's: length byte, signature, five
// ignored bytes, rowBytes, lastRow.
constexpr std::string_view kSignature = "QOR_*.FIG  save screen for  QOR ";
constexpr size_t kSizeBytes = 4;
constexpr size_t kHeaderBytes = 42;
constexpr size_t kRowHeaderBytes = 4;

// An odd width rounds up to a whole byte: width 5 gives 4 + 3 = 7.
size_t RowBytes(int width) {
  return kRowHeaderBytes + (static_cast<size_t>(width) + 1) / 2;
}

size_t FormBytes(int width, int height) {
  return kHeaderBytes + static_cast<size_t>(height) * RowBytes(width);
}

bool SizeInRange(int width, int height) {
  return width >= 1 && width <= kQuestionPictureMaxWidth && height >= 1 &&
         height <= kQuestionPictureMaxHeight;
}

// Reads a word at `at`; the caller has checked that two bytes are there.
int Word(const uint8_t* bytes, size_t at) {
  return bytes[at] | (bytes[at + 1] << 8);
}

void PutWord(std::vector<uint8_t>& out, int w) {
  out.push_back(static_cast<uint8_t>(w & 0xFF));
  out.push_back(static_cast<uint8_t>((w >> 8) & 0xFF));
}

bool HasSignature(const uint8_t* bytes, size_t size, size_t at) {
  // The size is tested first, so that the length byte and the signature are read only when all of
  // them are there.
  if (size < at + 1 + kSignature.size() || bytes[at] != kSignature.size()) return false;
  for (size_t i = 0; i < kSignature.size(); ++i)
    if (bytes[at + 1 + i] != static_cast<uint8_t>(kSignature[i])) return false;
  return true;
}

// One form at `at`, whose bytes the caller has checked are all there.
PictureDamage ReadForm(const uint8_t* bytes, size_t at, int width, int height, bool mono,
                       IndexedPicture& form) {
  if (!HasSignature(bytes, at + kHeaderBytes, at)) return PictureDamage::kNotAPicture;
  const size_t rowBytes = RowBytes(width);
  // The two words follow the length byte, the signature and five bytes that are not looked at: 1 +
  // 32 + 5 = 38.
  if (static_cast<size_t>(Word(bytes, at + 38)) != rowBytes || Word(bytes, at + 40) != height - 1)
    return PictureDamage::kBadSize;
  form.width = width;
  form.height = height;
  form.pixels.assign(static_cast<size_t>(width) * height, 0);
  for (int y = 0; y < height; ++y) {
    const size_t row = at + kHeaderBytes + static_cast<size_t>(y) * rowBytes;
    // Checked before the row's pixels are decoded. A failure here leaves `form` partly filled,
    // which is why the caller decodes into a picture of its own.
    if (Word(bytes, row) != width - 1 || Word(bytes, row + 2) != 0)
      return PictureDamage::kBadRowRecord;
    uint8_t* out = &form.pixels[static_cast<size_t>(y) * width];
    for (int x = 0; x < width; ++x) {
      const uint8_t b = bytes[row + kRowHeaderBytes + x / 2];
      const uint8_t nibble = x % 2 == 0 ? b >> 4 : b & 0x0F;
      out[x] = mono ? (nibble != 0 ? 15 : 0) : nibble;
    }
  }
  return PictureDamage::kNone;
}

void WriteForm(const IndexedPicture& form, bool mono, std::vector<uint8_t>& out) {
  out.push_back(static_cast<uint8_t>(kSignature.size()));
  for (char c : kSignature) out.push_back(static_cast<uint8_t>(c));
  for (int i = 0; i < 5; ++i) out.push_back(0);
  PutWord(out, static_cast<int>(RowBytes(form.width)));
  PutWord(out, form.height - 1);
  for (int y = 0; y < form.height; ++y) {
    PutWord(out, form.width - 1);
    PutWord(out, 0);
    const uint8_t* row = &form.pixels[static_cast<size_t>(y) * form.width];
    for (int x = 0; x < form.width; x += 2) {
      // The pixel past an odd width is 0 and is not read from the next row. Colours 3 and 10 side
      // by side make 0x3A.
      auto pixel = [&](int i) -> uint8_t {
        if (i >= form.width) return 0;
        return mono ? (row[i] != 0 ? 15 : 0) : (row[i] & 0x0F);
      };
      out.push_back(static_cast<uint8_t>((pixel(x) << 4) | pixel(x + 1)));
    }
  }
}

}  // namespace

size_t QuestionPictureBytes(int width, int height) {
  // For 640 x 350 a row takes 324 bytes and a form 42 + 350 * 324 = 113442, so the file has
  // 226888.
  return kSizeBytes + 2 * FormBytes(width, height);
}

bool LooksLikeQuestionPicture(const uint8_t* bytes, size_t size) {
  return size >= kSizeBytes + kHeaderBytes && HasSignature(bytes, size, kSizeBytes);
}

PictureDamage ReadQuestionPicture(const uint8_t* bytes, size_t size, QuestionPicture& picture) {
  picture = QuestionPicture{};
  if (bytes == nullptr || size < kSizeBytes + kHeaderBytes) return PictureDamage::kTooShort;
  if (!HasSignature(bytes, size, kSizeBytes)) return PictureDamage::kNotAPicture;
  const int width = Word(bytes, 0);
  const int height = Word(bytes, 2);
  // Comes before the length test, so that a width of 0 is reported as kBadSize and the length is
  // worked out only from sizes in range.
  if (!SizeInRange(width, height)) return PictureDamage::kBadSize;
  if (size != QuestionPictureBytes(width, height)) return PictureDamage::kWrongLength;
  // Both forms go into `read` first; `picture` stays as emptied above unless both are good.
  QuestionPicture read;
  PictureDamage damage = ReadForm(bytes, kSizeBytes, width, height, false, read.colour);
  if (damage == PictureDamage::kNone)
    damage = ReadForm(bytes, kSizeBytes + FormBytes(width, height), width, height, true, read.mono);
  if (damage == PictureDamage::kNone) picture = std::move(read);
  return damage;
}

bool WriteQuestionPicture(const QuestionPicture& picture, std::vector<uint8_t>& bytes) {
  const IndexedPicture& c = picture.colour;
  const IndexedPicture& m = picture.mono;
  if (!SizeInRange(c.width, c.height) || m.width != c.width || m.height != c.height) return false;
  const size_t pixels = static_cast<size_t>(c.width) * c.height;
  if (c.pixels.size() != pixels || m.pixels.size() != pixels) return false;
  // The last check is behind us: a refusal above leaves the caller's `bytes` as they were.
  bytes.clear();
  bytes.reserve(QuestionPictureBytes(c.width, c.height));
  PutWord(bytes, c.width);
  PutWord(bytes, c.height);
  WriteForm(c, false, bytes);
  WriteForm(m, true, bytes);
  return true;
}
