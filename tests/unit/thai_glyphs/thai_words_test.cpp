// Thai words drawn through the renderer: each glyph of a word keeps to its
// own pixels, so no mark lands on a letter or on another mark.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "null_host.h"
#include "platform/graph.h"
#include "platform/host.h"
#include "screen/displaycode.h"
#include "screen/glyphs.h"
#include "screen/text.h"
#include "thai_art.h"

namespace {

class ThaiWords : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    AttachHost(&host_);
    int driver = kVga, mode = kVgaMed;
    InitGraph(driver, mode, "");
    SetColor(15);
  }
  void TearDown() override { CloseGraph(); }

  static int LitPixels() {
    const uint8_t* page = PagePixels(GetActivePage());
    int lit = 0;
    for (int i = 0; i < ScreenWidth() * ScreenHeight(); ++i) lit += page[i] != 0;
    return lit;
  }

  NullHost host_;
};

// The pixels a code's routine draws (ำ adds the ring of ํ to its own art).
int ArtPixelCount(uint8_t code) {
  if (code >= 0x80) return int(thaiart::PixelsOf(code).size());
  if (const GlyphArt* art = thaiart::Find(AsciiGlyphArt(), code)) {
    int n = 0;
    for (int r = 0; r < 16; ++r)
      for (const char* p = art->rows[r]; p != nullptr && *p != '\0'; ++p) n += *p == '#';
    return n;
  }
  return 0;
}

TEST_P(ThaiWords, EveryGlyphOfTheWordKeepsItsOwnPixels) {
  std::string codes;
  displaycode::EncodeError err;
  ASSERT_TRUE(displaycode::EncodeUtf8(GetParam(), codes, err));
  int expected = 0;
  for (char c : codes) expected += ArtPixelCount(uint8_t(c));
  ClearViewPort();
  DrawText(40, 40, LenString<160>(codes));
  EXPECT_EQ(LitPixels(), expected) << "glyphs overlap";
}

// Marks over letters, raised tone marks over upper vowels, a tone mark before
// ำ, lower vowels, tails and tall strokes.
INSTANTIATE_TEST_SUITE_P(Words, ThaiWords,
                         ::testing::Values("น้ำ", "ที่", "กุ้ง", "ปี่", "ฎีกา", "ญาติ", "ฤๅษี", "สำคัญ", "ก็",
                                           "เป็น", "ผู้ใหญ่", "ฝั่ง", "ฟื้น", "เรื่อง", "ปัญหา", "ข้อสอบ",
                                           "คะแนน", "กรุงเทพมหานคร", "ศักดิ์สิทธิ์", "ซื้อขึ้นปั้น",
                                           "ข้อ 12: ได้ 45 จาก 50 (90%)"));

}  // namespace
