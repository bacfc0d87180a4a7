// The text input field: what it keeps, what it refuses and what it leaves on
// the screen.
#include "screen/inputfield.h"

#include <gtest/gtest.h>

#include <string>

#include "fake_host.h"
#include "platform/bioskeys.h"

namespace {

// Types scripted keys into the input field on the fake host and checks the returned text, the
// beeps and the pixels left in the character cells. A cell is 8 pixels wide and 16 high, so the
// field holds (194 - 130) / 8 = 8 characters. The script has to end with the key that closes the
// field, because the host throws when the program waits for a key and none is left. The fixture
// draws in colour 14 on a ground of 0.
constexpr int kStartX = 130, kLimit = 194, kRow = 200;

class InputFieldTest : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    SetColor(14);
  }
  LenString<160> Run() {
    // The text starts out filled, to show that the field does not keep what the caller's variable
    // held.
    LenString<160> text("left over");
    InputField(kStartX, kRow, kLimit, text);
    EXPECT_TRUE(host.AllKeysDelivered());
    return text;
  }
  int Beeps(int hz) const {
    int n = 0;
    // The host also records the end of a tone, with hz 0, so each beep is counted once.
    for (const ToneEvent& t : host.tones) n += t.hz == hz;
    return n;
  }
  bool CellEmpty(int x) const {
    for (int y = kRow; y < kRow + 16; ++y)
      for (int c = x; c < x + 8; ++c)
        if (GetPixel(c, y) != 0) return false;
    return true;
  }
  bool CellHasInk(int x) const {
    for (int y = kRow; y < kRow + 16; ++y)
      for (int c = x; c < x + 8; ++c)
        if (GetPixel(c, y) == 14) return true;
    return false;
  }
};

TEST_F(InputFieldTest, EnterAtOnceGivesAnEmptyTextAndLeavesNothingDrawn) {
  host.Type("\r");
  EXPECT_EQ(Run(), "");
  // The range takes in one cell before the field and two from the limit on, so a stray cursor
  // would be found too.
  for (int x = kStartX - 8; x < kLimit + 16; x += 8) EXPECT_TRUE(CellEmpty(x)) << x;
  EXPECT_TRUE(host.tones.empty());
  EXPECT_EQ(GetColor(), 14);
}

TEST_F(InputFieldTest, EighthCharacterIsKeptTheNinthRefusedAndErased) {
  // The ninth letter would start at 130 + 8 * 8 = 194, which is the limit. It gets the low beep of
  // a full field, not the high one of a key that is not allowed.
  host.Type("ABCDEFGHI\r");
  EXPECT_EQ(Run(), "ABCDEFGH");
  EXPECT_EQ(Beeps(440), 1);
  EXPECT_EQ(Beeps(1500), 0);
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(CellHasInk(kStartX + 8 * i)) << i;
  EXPECT_TRUE(CellEmpty(kLimit));  // the ninth glyph and the cursor are gone
  EXPECT_EQ(GetColor(), 14);
}

TEST_F(InputFieldTest, TheCursorUnderlinesTheNextFreeCell) {
  host.Type("AB");
  // While the field waits for the third key, look at the cursor.
  bool looked = false;
  // The hook runs before a key is handed out. Once both letters are delivered, the field has drawn
  // them and its cursor. Enter is added only here, since with Enter already queued the check for
  // delivered keys would not be true at this wait. The flag keeps a later wait from adding a
  // second Enter.
  host.onWait = [&] {
    if (looked || !host.AllKeysDelivered()) return;
    looked = true;
    // After two letters the free cell starts at 130 + 16 = 146. The cursor covers 147 to 153 on
    // rows 10 and 11 and leaves the cell's first column blank.
    for (int x = kStartX + 16; x < kStartX + 24; ++x) {
      EXPECT_EQ(GetPixel(x, kRow + 10), x == kStartX + 16 ? 0 : 14) << x;
      EXPECT_EQ(GetPixel(x, kRow + 11), x == kStartX + 16 ? 0 : 14) << x;
      EXPECT_EQ(GetPixel(x, kRow + 9), 0);
      EXPECT_EQ(GetPixel(x, kRow + 12), 0);
    }
    host.CharAt(host.now, '\r');
  };
  EXPECT_EQ(Run(), "AB");
  EXPECT_TRUE(looked);
}

TEST_F(InputFieldTest, BackspaceOnEmptyBeepsLowAndAfterThreeRemovesTheThird) {
  host.Type("\babc\b\r");
  EXPECT_EQ(Run(), "ab");
  EXPECT_EQ(Beeps(440), 1);
  EXPECT_EQ(host.tones.front().hz, 440);
  EXPECT_TRUE(CellHasInk(kStartX + 8));
  EXPECT_TRUE(CellEmpty(kStartX + 16));
  // The cursor stood in this cell while three letters were in the field.
  EXPECT_TRUE(CellEmpty(kStartX + 24));
}

TEST_F(InputFieldTest, SmallLettersAndDigitsAreKeptAsTyped) {
  host.Type("aZ09z\r");
  EXPECT_EQ(Run(), "aZ09z");
}

struct RefusedKey {
  const char* name;
  BiosKey key;
};

TEST_F(InputFieldTest, EveryOtherKeyIsOneHighBeepAndAddsNothing) {
  using namespace bioskeys;
  // A key with character 0 is read in two steps, the 0 and then its scan code. A field that took
  // only the first would leave the second waiting, to be read as a key of its own.
  const RefusedKey keys[] = {
      {"Space", {' ', kScanSpace}}, {"full stop", {'.', 0x34}}, {"backslash", {'\\', 0x2B}},
      {"Esc", {27, kScanEsc}},      {"Tab", {9, kScanTab}},     {"exclamation", {'!', 0x02}},
      {"Ctrl-C", CtrlLetter('c')},  {"Left", {0, kScanLeft}},   {"Home", {0, kScanHome}},
      {"End", {0, kScanEnd}},       {"Del", {0, kScanDel}},     {"F1", FunctionKey(1)},
      {"Alt-X", AltKey('x')},       {"Alt-1", AltKey('1')},
  };
  for (const RefusedKey& k : keys) {
    SCOPED_TRACE(k.name);
    // All the keys run on the same host, so the tones of the one before must go.
    host.tones.clear();
    host.KeyAt(host.now, k.key);
    host.CharAt(host.now, '\r');
    EXPECT_EQ(Run(), "");
    EXPECT_EQ(Beeps(1500), 1);
    EXPECT_EQ(Beeps(440), 0);
    EXPECT_FALSE(KeyPressed());  // nothing of the key is left over
  }
}

TEST_F(InputFieldTest, BeepsHaveTheirLengths) {
  host.Type("!\b\r");
  Run();
  // Two beeps, each with an entry for its start and one for its end.
  ASSERT_EQ(host.tones.size(), 4u);
  EXPECT_EQ(host.tones[0].hz, 1500);
  EXPECT_EQ(host.tones[1].atMs - host.tones[0].atMs, 50u);
  EXPECT_EQ(host.tones[2].hz, 440);
  EXPECT_EQ(host.tones[3].atMs - host.tones[2].atMs, 100u);
}

TEST_F(InputFieldTest, AFieldWiderThanTheTextCapacityStopsAtTheCapacity) {
  std::string many(170, 'a');
  // Of the 170 letters 160 fit and 10 are refused with a low beep; the backspace then brings the
  // length to 159. The limit of 100000 is far beyond the last letter, so only the capacity can
  // stop the typing.
  host.Type(many + "\b\r");
  LenString<160> text;
  InputField(0, kRow, 100000, text);
  EXPECT_EQ(text.length(), 159);
  EXPECT_EQ(Beeps(440), 10);
}

TEST_F(InputFieldTest, TheFieldThatTakesEscEndsThereAndOtherwiseWorksTheSame) {
  // Esc after two letters: false, the letters as typed, the cursor gone.
  host.Type("AB");
  host.KeyAt(host.now, {27, bioskeys::kScanEsc});
  LenString<160> text;
  EXPECT_FALSE(InputFieldOrEscape(kStartX, kRow, kLimit, text));
  EXPECT_EQ(text, "AB");
  EXPECT_TRUE(host.tones.empty());
  EXPECT_TRUE(CellEmpty(kStartX + 16));
  // Enter: true; what the field refuses is refused as before.
  host.Type("1.ABCDEFGHI\r");
  EXPECT_TRUE(InputFieldOrEscape(kStartX, kRow, kLimit, text));
  EXPECT_EQ(text, "1ABCDEFG");
  EXPECT_EQ(Beeps(1500), 1);
  EXPECT_EQ(Beeps(440), 2);
  EXPECT_TRUE(host.AllKeysDelivered());
}

}  // namespace
