// Screen-image files: the title's size test, the header checks, and files
// that end early or announce more than they hold.
#include "shell/screenimage.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "shell_fixture.h"

namespace {

constexpr char kSignature[] = "QOR_*.FIG  save screen for  QOR ";

void PutWord(std::string& s, int w) {
  s.push_back(static_cast<char>(w & 0xFF));
  s.push_back(static_cast<char>((w >> 8) & 0xFF));
}

// A screen-image file of the rows given as colour digits ("0123", "fa00"),
// each row a record of width - 1, 0, then two pixels a byte, high nibble first.
std::string ImageFile(const std::vector<std::string>& rows, int lastRow, int rowBytes = -1) {
  const int width = rows.empty() ? 1 : static_cast<int>(rows[0].size());
  if (rowBytes < 0) rowBytes = 4 + (width + 1) / 2;
  std::string s;
  s.push_back(32);
  s += kSignature;
  s += std::string(5, '\0');
  PutWord(s, rowBytes);
  PutWord(s, lastRow);
  for (const std::string& row : rows) {
    std::string record;
    PutWord(record, width - 1);
    PutWord(record, 0);
    for (int x = 0; x < width; x += 2) {
      const int hi = std::stoi(row.substr(x, 1), nullptr, 16);
      const int lo = x + 1 < width ? std::stoi(row.substr(x + 1, 1), nullptr, 16) : 0;
      record.push_back(static_cast<char>(hi << 4 | lo));
    }
    record.resize(rowBytes, '\0');
    s += record;
  }
  return s;
}

const std::vector<std::string> kThreeRows = {"1234", "5678", "9abc"};

class ScreenImageTest : public ShellTest {
 protected:
  void SetUp() override { StartMachine(); }

  // What the file draws at (10, 20): each row of the area as colour digits,
  // '.' for the untouched ground.
  std::vector<std::string> Drawn(const std::string& bytes, int rows = 4, int width = 6) {
    // A ground of colour 14, which no test picture uses, so that a drawn 0
    // shows too.
    SetFillStyle(SolidFill, 14);
    Bar(0, 0, 639, 349);
    TempFolder::Write("PIC.VUD", bytes);
    LoadScreenImage(10, 20, LenString<255>("PIC.VUD"));
    std::vector<std::string> out;
    const uint8_t* page = PagePixels(GetActivePage());
    for (int y = 20; y < 20 + rows; ++y) {
      std::string row;
      for (int x = 10; x < 10 + width; ++x) {
        const int c = page[y * ScreenWidth() + x];
        row += c == 14 ? '.' : "0123456789abcdef"[c];
      }
      out.push_back(row);
    }
    return out;
  }
};

using Rows = std::vector<std::string>;

TEST_F(ScreenImageTest, DrawsLastRowPlusOneRowsAtThePosition) {
  EXPECT_EQ(Drawn(ImageFile(kThreeRows, 2)), (Rows{"1234..", "5678..", "9abc..", "......"}));
}

TEST_F(ScreenImageTest, LastRowZeroDrawsOneRowAndANegativeOneNone) {
  EXPECT_EQ(Drawn(ImageFile({"1234"}, 0)), (Rows{"1234..", "......", "......", "......"}));
  EXPECT_EQ(Drawn(ImageFile(kThreeRows, -1)), (Rows{"......", "......", "......", "......"}));
}

TEST_F(ScreenImageTest, AnotherSignatureDrawsNothing) {
  const std::string good = ImageFile(kThreeRows, 2);
  std::string lengthByte = good, oneLetter = good, spacing = good;
  lengthByte[0] = 31;
  oneLetter[1 + 4] = 'f';  // "QOR_f.FIG"
  // One blank moved: "QOR_*.FIG save screen for   QOR ".
  spacing.replace(1, 32, "QOR_*.FIG save screen for   QOR ");
  const Rows nothing = {"......", "......", "......", "......"};
  EXPECT_EQ(Drawn(lengthByte), nothing);
  EXPECT_EQ(Drawn(oneLetter), nothing);
  EXPECT_EQ(Drawn(spacing), nothing);
}

// Files that are cut short or announce more than they hold never read past
// what they have: the whole rows are drawn, then the drawing stops.
TEST_F(ScreenImageTest, AFileThatEndsEarlyDrawsItsWholeRows) {
  const std::string full = ImageFile(kThreeRows, 2);
  const int rowBytes = 4 + 2;
  const Rows nothing = {"......", "......", "......", "......"};
  EXPECT_EQ(Drawn(full.substr(0, 20)), nothing);  // inside the signature
  EXPECT_EQ(Drawn(full.substr(0, 39)), nothing);  // inside rowBytes
  EXPECT_EQ(Drawn(full.substr(0, 42)), nothing);  // the header alone
  EXPECT_EQ(Drawn(full.substr(0, 42 + rowBytes + 3)),
            (Rows{"1234..", "......", "......", "......"}));
  EXPECT_EQ(Drawn(ImageFile(kThreeRows, 1000)), (Rows{"1234..", "5678..", "9abc..", "......"}));
}

TEST_F(ScreenImageTest, RowsLongerThanTheRowBufferAreNotRead) {
  EXPECT_EQ(Drawn(ImageFile(kThreeRows, 2, 327)), (Rows{"......", "......", "......", "......"}));
  // 326 is the longest row record the loader takes.
  EXPECT_EQ(Drawn(ImageFile(kThreeRows, 2, 326)), (Rows{"1234..", "5678..", "9abc..", "......"}));
}

TEST_F(ScreenImageTest, ARowRecordClaimingMoreThanItHoldsStaysInsideIt) {
  // rowBytes 6, but each record claims a width of 600 pixels: only the
  // pixels that its bytes hold can be drawn.
  std::string bytes = ImageFile({"1234", "5678"}, 1);
  for (int r = 0; r < 2; ++r) {
    bytes[42 + r * 6] = static_cast<char>(599 & 0xFF);
    bytes[42 + r * 6 + 1] = static_cast<char>(599 >> 8);
  }
  const Rows drawn = Drawn(bytes, 2, 4);
  EXPECT_EQ(drawn[0], "1234");
  EXPECT_EQ(drawn[1], "5678");
  // A record too short for its own two words draws nothing.
  EXPECT_EQ(Drawn(ImageFile({"1234"}, 0, 3), 1), (Rows{"......"}));
}

TEST_F(ScreenImageTest, TheTitleSizeTestLooksAtTheLengthAlone) {
  const struct {
    size_t size;
    bool validHeader;
    int16_t result;
  } cases[] = {
      {30144, true, 0}, {30144, false, 0}, {30143, true, 9}, {30145, true, 9}, {0, false, 9},
  };
  for (const auto& c : cases) {
    std::string bytes = c.validHeader ? ImageFile({"12"}, 0) : std::string(42, 'x');
    bytes.resize(c.size, '\0');
    TempFolder::Write("title.vud", bytes);  // found whatever its case
    int16_t result = -1;
    CheckTitleFile(result);
    EXPECT_EQ(result, c.result) << c.size << " bytes";
  }
}

// The not-found report goes to the text screen; here standard output is sent
// to the error stream, which the death test reads.
TEST_F(ScreenImageTest, AMissingTitleFileIsReportedInTextModeAndEndsWithZero) {
  int16_t result = 0;
  EXPECT_EXIT(
      {
        ::dup2(2, 1);
        CheckTitleFile(result);
      },
      ::testing::ExitedWithCode(0), "\nfile TITLE\\.VUD not found\n\n");
  EXPECT_EXIT(
      {
        ::dup2(2, 1);
        LoadScreenImage(0, 0, LenString<255>("NONE.VUD"));
      },
      ::testing::ExitedWithCode(0), "\nfile NONE\\.VUD not found\n\n");
}

// The shipped title picture: its size, its header and its rows.
TEST_F(ScreenImageTest, TheShippedTitlePictureIs340By173) {
  std::ifstream in(std::string(KHOSOB_SOURCE_DIR) + "/data/TITLE.VUD", std::ios::binary);
  ASSERT_TRUE(in);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), 30144u);
  EXPECT_EQ(bytes[0], 32);
  EXPECT_EQ(bytes.substr(1, 32), kSignature);
  auto word = [&](size_t at) {
    return static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8;
  };
  EXPECT_EQ(word(38), 174);
  EXPECT_EQ(word(40), 172);
  for (int r = 0; r < 173; ++r) {
    EXPECT_EQ(word(42 + r * 174), 339) << "row " << r;
    EXPECT_EQ(word(42 + r * 174 + 2), 0) << "row " << r;
  }

  // Drawn at the title's place it covers (150, 100) to (489, 272) and
  // nothing outside.
  TempFolder::Write("TITLE.VUD", bytes);
  ClearViewPort();
  ShowTitlePicture();
  const uint8_t* page = PagePixels(GetActivePage());
  int inside = 0, outside = 0;
  for (int y = 0; y < ScreenHeight(); ++y)
    for (int x = 0; x < ScreenWidth(); ++x)
      if (page[y * ScreenWidth() + x] != 0)
        (x >= 150 && x <= 489 && y >= 100 && y <= 272 ? inside : outside)++;
  EXPECT_GT(inside, 5000);
  EXPECT_EQ(outside, 0);
}

}  // namespace
