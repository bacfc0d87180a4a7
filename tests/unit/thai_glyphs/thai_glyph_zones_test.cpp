// Where the Thai glyphs sit in the cell, and how the marks meet the letters:
// on the baseline of the Latin letters, marks above clear of the letter and
// of one another, marks below inside the cell.
#include <gtest/gtest.h>

#include <string_view>

#include "thai_art.h"

namespace {

using thaiart::Bottom;
using thaiart::CodeOf;
using thaiart::Name;
using thaiart::Pixels;
using thaiart::PixelsOf;
using thaiart::Top;
using thaiart::Touch;

constexpr std::u32string_view kLetters = U"กขฃคฅฆงจฉชซฌญฎฏฐฑฒณดตถทธนบปผฝพฟภมยรฤลฦวศษสหฬอฮ";
constexpr std::u32string_view kMarksAbove = U"๎ัิีึื็่้๊๋์ํ";
constexpr std::u32string_view kMarksBelow = U"ฺุู";
constexpr std::u32string_view kUpperVowels = U"ัิีึื็";  // the marks that lift the next
constexpr std::u32string_view kRaisedMarks = U"๎็่้๊๋์ํ";  // the marks that rise after them
constexpr std::u32string_view kToneMarks = U"่้๊๋";

TEST(ThaiGlyphZones, LettersAndVowelsStandOnTheLatinBaseline) {
  struct Rule {
    std::u32string_view chars;
    int top, bottom;
  };
  const Rule rules[] = {
      {U"กขฃคฅฆงจฉฌฑฒณดตถทธนบผพภมยรลวษหอ", 5, 11},
      {U"ะาเแฯ๐๑๓", 5, 11},
      {U"ปฝฟฬ", 2, 11},  // tall strokes
      {U"โใไ", 2, 11},
      {U"ชซศสฮ", 4, 11},     // the flag above the right stem
      {U"ญฎฏฐฤฦๅๆ", 5, 13},  // tails below the line
      {U"ำ", 0, 11},         // the ring stands over the stem of the letter before
  };
  for (const Rule& rule : rules)
    for (char32_t ch : rule.chars) {
      Pixels p = PixelsOf(CodeOf(ch));
      SCOPED_TRACE(Name(CodeOf(ch)));
      EXPECT_EQ(Top(p), rule.top);
      EXPECT_EQ(Bottom(p), rule.bottom);
    }
  // The Latin small letters stand on the same row.
  const GlyphArt* x = nullptr;
  for (int i = 0; i < AsciiGlyphArt().count; ++i)
    if (AsciiGlyphArt().entries[i].code == 'x') x = &AsciiGlyphArt().entries[i];
  ASSERT_NE(x, nullptr);
  EXPECT_NE(std::string_view(x->rows[11]).find('#'), std::string_view::npos);
  EXPECT_EQ(std::string_view(x->rows[12]).find('#'), std::string_view::npos);
}

TEST(ThaiGlyphZones, OwnCellGlyphsKeepTheGapColumnAndTheUnderlineRowClear) {
  GlyphTable table = ExtendedGlyphArt();
  for (int i = 0; i < table.count; ++i) {
    uint8_t code = table.entries[i].code;
    SCOPED_TRACE(Name(code));
    for (auto [c, r] : PixelsOf(code)) {
      EXPECT_LE(r, 13) << "row 14 belongs to the underline, row 15 to the gap between lines";
      bool wholeCell = code == CodeOf(U'—');  // the em dash joins its neighbours
      if (!wholeCell) {
        EXPECT_FALSE(c == 0 && r >= 4) << "column 0 is the gap between letters";
      }
    }
  }
}

TEST(ThaiGlyphZones, MarksAboveStayOverTheLetterClearOfItsBody) {
  for (char32_t ch : kMarksAbove) {
    SCOPED_TRACE(Name(CodeOf(ch)));
    Pixels p = PixelsOf(CodeOf(ch));
    ASSERT_FALSE(p.empty());
    EXPECT_GE(Top(p), 0);
    EXPECT_LE(Bottom(p), 3);  // row 4 stays empty above the body
    if (ch == U'ํ') {
      // The ring of ํ (and of ำ) sits over the right stem of the letter, a
      // row above the upper vowels, clear of the flags on row 4.
      EXPECT_LE(Bottom(p), 2);
      for (auto [c, r] : p) EXPECT_TRUE(c >= 4 && c <= 7) << "over the right stem";
      continue;
    }
    for (auto [c, r] : p) {
      EXPECT_GE(c, 1) << "column 0 is the gap before the letter";
      // Tall strokes start on row 2 in column 7: a mark reaches column 6 on
      // row 0 at most, and column 5 above the bend of a flag.
      EXPECT_LE(c, r == 0 ? 6 : 5) << "columns 6 and 7 belong to tall strokes";
      if (c == 5) EXPECT_LE(r, 2) << "the flags of ช ซ ศ ส bend left over column 6 on row 4";
    }
  }
}

TEST(ThaiGlyphZones, MarksBelowHangUnderTheLetterInsideTheCell) {
  for (char32_t ch : kMarksBelow) {
    SCOPED_TRACE(Name(CodeOf(ch)));
    Pixels p = PixelsOf(CodeOf(ch));
    ASSERT_FALSE(p.empty());
    EXPECT_GE(Top(p), 12);
    EXPECT_LE(Bottom(p), 13);  // row 14 is the underline's
    for (auto [c, r] : p) EXPECT_TRUE(c >= 1 && c <= 7);
  }
}

// กตัญญู, ฐุ, ฎุ: a lower vowel hangs beside the tail of the letter, not on it
// (ฤ and ฦ are vowels themselves and take none).
TEST(ThaiGlyphZones, LowerVowelsStayClearOfTails) {
  for (char32_t letter : std::u32string_view(U"ญฐฎฏ")) {
    Pixels tail;
    for (auto [c, r] : PixelsOf(CodeOf(letter)))
      if (r >= 12) tail.insert({c, r});
    ASSERT_FALSE(tail.empty()) << Name(CodeOf(letter));
    for (char32_t mark : kMarksBelow)
      EXPECT_FALSE(Touch(PixelsOf(CodeOf(mark)), tail))
          << Name(CodeOf(mark)) << " under " << Name(CodeOf(letter));
  }
}

// Every mark over every letter stays a shape of its own. ฬ is left out: its
// hook stands where the marks go, and Thai puts none over it. The ring of ํ
// stands over the right stem, where the tall strokes of ป ฝ ฟ rise: Thai
// writes neither ํ nor ำ after them.
TEST(ThaiGlyphZones, MarksAboveNeverTouchTheLetterUnderThem) {
  for (char32_t letter : kLetters) {
    if (letter == U'ฬ') continue;
    for (char32_t mark : kMarksAbove) {
      if (mark == U'ํ' && std::u32string_view(U"ปฝฟ").find(letter) != std::u32string_view::npos)
        continue;
      EXPECT_FALSE(Touch(PixelsOf(CodeOf(mark)), PixelsOf(CodeOf(letter))))
          << Name(CodeOf(mark)) << " over " << Name(CodeOf(letter));
    }
  }
}

// ที่, ปั้น, ศักดิ์: after an upper vowel the renderer draws the next mark 5 rows
// higher; it must then stand wholly above the vowel with a clear row between.
TEST(ThaiGlyphZones, ARaisedMarkStandsAboveTheUpperVowel) {
  for (char32_t vowel : kUpperVowels)
    for (char32_t mark : kRaisedMarks) {
      if (vowel == mark) continue;
      Pixels v = PixelsOf(CodeOf(vowel)), m = PixelsOf(CodeOf(mark), 0, -5);
      SCOPED_TRACE(Name(CodeOf(mark)) + " after " + Name(CodeOf(vowel)));
      EXPECT_LT(Bottom(m) + 1, Top(v));
      EXPECT_FALSE(Touch(m, v));
    }
}

// ำ puts its ring over the right stem of the letter before it, at the height
// of the upper vowels, as Thai fonts put it: a reader takes a ring further
// left for a stray mark and reads า. A tone lifted over it stands just above
// it, as in น้ำ, and the ring stays clear of the letter and of the flags of
// สำ ชำ ซ้ำ.
TEST(ThaiGlyphZones, TheRingOfSaraAmStandsOverTheStemOfTheLetterBefore) {
  Pixels ring;
  for (auto [c, r] : PixelsOf(CodeOf(U'ำ'), 8, 0))
    if (c < 8) ring.insert({c, r});
  ASSERT_FALSE(ring.empty());
  Pixels vowel = PixelsOf(CodeOf(U'ิ'));
  EXPECT_LT(Top(ring), Bottom(vowel));
  EXPECT_LE(Bottom(ring), Bottom(vowel));
  bool overStem = false;
  for (auto [c, r] : ring) {
    EXPECT_TRUE(c >= 4 && c <= 7) << "the right part of the letter";
    overStem = overStem || c >= 6;
  }
  EXPECT_TRUE(overStem) << "over the right stem";
  for (char32_t letter : kLetters) {
    if (std::u32string_view(U"ปฝฟฬ").find(letter) != std::u32string_view::npos) continue;
    EXPECT_FALSE(Touch(ring, PixelsOf(CodeOf(letter)))) << "the ring over " << Name(CodeOf(letter));
  }
  for (char32_t tone : kToneMarks) {
    Pixels m = PixelsOf(CodeOf(tone), 0, -5);
    SCOPED_TRACE(Name(CodeOf(tone)));
    EXPECT_LT(Bottom(m) + 1, Top(ring));
    EXPECT_LE(Bottom(m) + 3, Top(ring)) << "it floats apart";
    bool over = false;
    for (auto [c, r] : m)
      for (auto [rc, rr] : ring) over = over || c == rc;
    EXPECT_TRUE(over) << "the tone stands over the ring";
  }
}

// น้ำ: the tone mark is written before ำ but drawn after it, one cell further
// left and 5 rows higher: over the letter, clear of the letter and of the ring
// of ำ in the next cell.
TEST(ThaiGlyphZones, AToneMarkBeforeSaraAmStandsOverTheLetter) {
  Pixels am = PixelsOf(CodeOf(U'ำ'), 8, 0);
  for (char32_t tone : kToneMarks) {
    Pixels m = PixelsOf(CodeOf(tone), 0, -5);
    for (auto [c, r] : m) EXPECT_TRUE(c >= 1 && c <= 7) << Name(CodeOf(tone));
    EXPECT_FALSE(Touch(m, am)) << Name(CodeOf(tone));
    for (char32_t letter : kLetters)
      EXPECT_FALSE(Touch(m, PixelsOf(CodeOf(letter))))
          << Name(CodeOf(tone)) << " over " << Name(CodeOf(letter));
  }
}

}  // namespace
