/*
 * Pins down the question picture's file format: a round trip, the exact bytes of a small file, and
 * the answer to each kind of damage. Sample makes a picture of a given size and FileOf turns it
 * into file bytes, which the tests then compare, spoil or read back. A file is two little-endian
 * size words followed by the colour form and the mono form, equally long. The byte offsets written
 * out in the tests all follow from that layout.
 */
#include "figure/question_picture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// A picture whose every pixel tells its place: colour (x + 3y) mod 16, mono
// lit on the diagonals.
QuestionPicture Sample(int width, int height) {
  QuestionPicture p;
  p.colour.width = p.mono.width = width;
  p.colour.height = p.mono.height = height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      p.colour.pixels.push_back(static_cast<uint8_t>((x + 3 * y) % 16));
      p.mono.pixels.push_back((x + y) % 3 == 0 ? 15 : 0);
    }
  return p;
}

std::vector<uint8_t> FileOf(const QuestionPicture& p) {
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(WriteQuestionPicture(p, bytes));
  return bytes;
}

}  // namespace

TEST(QuestionPictureFile, BothFormsComeBackPixelForPixel) {
  // Odd widths leave half of each row's last byte unused. 644 x 350 is the largest size allowed:
  // rows of 4 + 322 bytes, forms of 114142, and 228288 bytes in all, more than 16 bits can count.
  for (auto [w, h] : {std::pair{1, 1}, {7, 3}, {8, 2}, {604, 245}, {644, 350}}) {
    const QuestionPicture p = Sample(w, h);
    const std::vector<uint8_t> bytes = FileOf(p);
    ASSERT_EQ(bytes.size(), QuestionPictureBytes(w, h)) << w << "x" << h;
    QuestionPicture back;
    ASSERT_EQ(ReadQuestionPicture(bytes.data(), bytes.size(), back), PictureDamage::kNone);
    EXPECT_EQ(back.colour.pixels, p.colour.pixels) << w << "x" << h;
    EXPECT_EQ(back.mono.pixels, p.mono.pixels) << w << "x" << h;
    EXPECT_TRUE(LooksLikeQuestionPicture(bytes.data(), bytes.size()));
  }
}

TEST(QuestionPictureFile, TheLayoutIsTheTitlesScreenImageWithTheSizeInFront) {
  QuestionPicture p = Sample(3, 2);
  const std::vector<uint8_t> bytes = FileOf(p);
  // 3 x 2: rows of 4 + 2 bytes, forms of 42 + 12 bytes.
  ASSERT_EQ(bytes.size(), 4u + 2 * 54);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4),
            (std::vector<uint8_t>{3, 0, 2, 0}));
  // The colour form starts after the four size bytes, the mono form 54 bytes later.
  for (size_t form : {4u, 58u}) {
    // A length byte, counting the 32 characters of the signature that follow it.
    EXPECT_EQ(bytes[form], 32);
    EXPECT_EQ(std::string(bytes.begin() + form + 1, bytes.begin() + form + 33),
              "QOR_*.FIG  save screen for  QOR ");
    EXPECT_EQ(bytes[form + 38], 6);  // rowBytes
    EXPECT_EQ(bytes[form + 40], 1);  // lastRow
    EXPECT_EQ(bytes[form + 42], 2);  // width - 1 of the first row record
  }
  // Colours 0 1 2 on the first row, high nibble first, the last padded.
  EXPECT_EQ(bytes[4 + 46], 0x01);
  EXPECT_EQ(bytes[4 + 47], 0x20);
  // Mono: lit, dark, dark.
  EXPECT_EQ(bytes[58 + 46], 0xF0);
  EXPECT_EQ(bytes[58 + 47], 0x00);
}

TEST(QuestionPictureFile, DamageIsNamedAndNothingIsKept) {
  const std::vector<uint8_t> good = FileOf(Sample(5, 4));
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> harm;
    PictureDamage damage;
  };
  // The good file is 5 x 4: rows of 4 + 3 bytes, forms of 42 + 28, 144 bytes in all. Some cases
  // also fix the order of the checks: width 645 does not fit the length either, yet must be called
  // a bad size. The wider size word is 7 because a width of 6 would still take 3 bytes a row and
  // leave the length right. The row record with the wrong width is the second one, so looking at
  // the first alone is not enough.
  const Case cases[] = {
      {"empty", [](auto& b) { b.clear(); }, PictureDamage::kTooShort},
      {"size words only", [](auto& b) { b.resize(4); }, PictureDamage::kTooShort},
      {"a title's image", [](auto& b) { b.erase(b.begin(), b.begin() + 4); },
       PictureDamage::kNotAPicture},
      {"cut in the mono form", [](auto& b) { b.pop_back(); }, PictureDamage::kWrongLength},
      {"one byte more", [](auto& b) { b.push_back(0); }, PictureDamage::kWrongLength},
      {"width 0", [](auto& b) { b[0] = 0; }, PictureDamage::kBadSize},
      {"height 351", [](auto& b) { b[2] = 351 & 0xFF, b[3] = 1; }, PictureDamage::kBadSize},
      {"width 645", [](auto& b) { b[0] = 645 & 0xFF, b[1] = 2; }, PictureDamage::kBadSize},
      {"a wider size word", [](auto& b) { b[0] = 7; }, PictureDamage::kWrongLength},
      {"rowBytes disagrees", [](auto& b) { b[4 + 38] = 9; }, PictureDamage::kBadSize},
      {"lastRow disagrees", [](auto& b) { b[4 + 40] = 2; }, PictureDamage::kBadSize},
      {"mono signature", [](auto& b) { b[4 + 42 + 4 * 7 + 5] = 'X'; }, PictureDamage::kNotAPicture},
      {"a row record's width", [](auto& b) { b[4 + 42 + 7] = 3; }, PictureDamage::kBadRowRecord},
      {"a row record's height", [](auto& b) { b[4 + 42 + 2] = 1; }, PictureDamage::kBadRowRecord},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = good;
    c.harm(bytes);
    // Starts out holding a picture, so that the checks below show that a failed read empties it
    // rather than leaving the old contents.
    QuestionPicture read = Sample(2, 2);
    EXPECT_EQ(ReadQuestionPicture(bytes.data(), bytes.size(), read), c.damage) << c.what;
    EXPECT_EQ(read.colour.width, 0) << c.what;
    EXPECT_TRUE(read.mono.pixels.empty()) << c.what;
  }
}

TEST(QuestionPictureFile, AnyNibbleOfTheMonoFormLightsItsPixel) {
  QuestionPicture p = Sample(2, 1);
  std::vector<uint8_t> bytes = FileOf(p);
  bytes[4 + 47 + 46] = 0x70;  // the mono row (forms of 47 bytes): 7 and 0
  QuestionPicture read;
  ASSERT_EQ(ReadQuestionPicture(bytes.data(), bytes.size(), read), PictureDamage::kNone);
  // The 7 comes back as 15: reading turns mono pixels into 0 or 15, whatever the nibble was.
  EXPECT_EQ(read.mono.pixels, (std::vector<uint8_t>{15, 0}));
}

TEST(QuestionPictureFile, FormsOfDifferentSizesOrBeyondTheLimitsAreNotWritten) {
  std::vector<uint8_t> bytes;
  // The three refusals are a mono form one row shorter than the colour form, a width one past the
  // limit of 644, and a picture with no pixels. They share one buffer, which must still be empty
  // after the last.
  QuestionPicture p = Sample(4, 4);
  p.mono = Sample(4, 3).mono;
  EXPECT_FALSE(WriteQuestionPicture(p, bytes));
  EXPECT_FALSE(WriteQuestionPicture(Sample(645, 1), bytes));
  EXPECT_FALSE(WriteQuestionPicture(QuestionPicture{}, bytes));
  EXPECT_TRUE(bytes.empty());
}
