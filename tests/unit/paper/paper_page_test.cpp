// The teacher's page on paper: the sheet it prints (SVG, rendered here by
// librsvg as a browser would print it) is read by the same reader, the
// doubtful rows wait for the teacher, and the record comes only when they
// are settled.
#include "hosts/web/paper_page.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "image_decode.h"
#include "paper/versions_file.h"
#include "paper_fixture.h"
#include "sheet_photos.h"

namespace {

// Takes one paper through the teacher's page: Print makes sheets, booklets and the versions file,
// Prepare loads that file with the test, Read reads a filled sheet, and Settle, SettleStudent and
// Record finish it. These calls share state held by the page and pass no handle, so their order
// matters. Record gives an empty string until Settled is true. The second test prints booklets
// with and without the folder that holds the picture.
std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty string, so its absence shows only in a later
  // check.
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

TEST(PaperPage, ItsPrintedSheetIsReadAndADoubtfulRowWaitsForTheTeacher) {
  if (std::system("command -v rsvg-convert >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "no rsvg-convert (librsvg2-bin)";
  const std::string folder = paperfixture::TempFolder("page");
  // WriteTest also writes KHOSOB.INI, which the next line reads, so it must run first.
  const std::string codes = FileBytes(paperfixture::WriteTest(folder, 20, true));
  const std::string settings = FileBytes(folder + "/KHOSOB.INI");
  const paperpage::Printed printed =
      paperpage::Print(codes, settings, "PAPER.TST", 2, folder + "/vfs", folder);
  ASSERT_TRUE(printed.error.empty()) << printed.error;
  ASSERT_EQ(printed.sheets.size(), 2u);
  EXPECT_NE(printed.booklets[0].find("ข้อใดเป็นคำตอบของคำถามที่"), std::string::npos);
  EXPECT_NE(paperpage::ToJson(printed).find("\"sheets\":[\"\\u003csvg"), std::string::npos);

  // The temporary stream closes at the end of this statement, so the file is complete before
  // rsvg-convert opens it. With the second sheet, a reader that took everything for version 1
  // would fail.
  std::ofstream(folder + "/sheet.svg") << printed.sheets[1];
  ASSERT_EQ(std::system(("rsvg-convert -d 150 -p 150 -b white -o " + folder + "/sheet.png " +
                         folder + "/sheet.svg")
                            .c_str()),
            0);
  paper::GrayImage sheet;
  std::string why;
  ASSERT_TRUE(paperprint::DecodeImage(FileBytes(folder + "/sheet.png"), sheet, why)) << why;
  // A4 is 210 mm wide: 210 / 25.4 * 150 dots per inch is 1240.2.
  ASSERT_NEAR(sheet.width, 1240, 1);
  paper::VersionsFile orders;
  ASSERT_TRUE(paper::ReadVersions(printed.versionsCsv, orders, why)) << why;
  // Row 1 answered with its first circle, row 2 with two marks, the
  // student number 5.
  std::mt19937 rng(1);
  // The inner function copies row, since the outer call's own is gone by the time FillRow uses it.
  auto at = [](int row) { return [row](int a) { return paper::AnswerCircle(row, a); }; };
  sheetphotos::FillRow(sheet, {sheetphotos::Fill::kOne, 1, 0}, at(1), rng);
  sheetphotos::FillRow(sheet, {sheetphotos::Fill::kTwo, 1, 2}, at(2), rng);
  // Choices count from 1 and digits from 0, so choice 6 becomes digit circle 5.
  sheetphotos::FillRow(
      sheet, {sheetphotos::Fill::kOne, 6, 0}, [](int d) { return paper::IdCircle(0, d - 1); }, rng);

  EXPECT_EQ(paperpage::Prepare("not a versions file", codes, settings, "PAPER.TST", folder + "/vfs")
                .empty(),
            false);
  ASSERT_EQ(paperpage::Prepare(printed.versionsCsv, codes, settings, "PAPER.TST", folder + "/vfs"),
            "");
  const std::string json = paperpage::Read(sheet, "sheet.png");
  EXPECT_NE(json.find("\"found\":true"), std::string::npos) << json;
  EXPECT_NE(json.find("\"version\":2"), std::string::npos) << json;
  EXPECT_NE(json.find("\"studentId\":\"5\""), std::string::npos) << json;
  EXPECT_NE(json.find("{\"row\":2,\"question\":" +
                      std::to_string(orders.versions[1].rows[1].question) + ",\"state\":\"two\""),
            std::string::npos)
      << json;
  EXPECT_FALSE(paperpage::Settled());
  EXPECT_EQ(paperpage::Record({}), "");
  EXPECT_FALSE(paperpage::Settle(2, 9));
  ASSERT_TRUE(paperpage::Settle(2, 2));
  EXPECT_TRUE(paperpage::Settled());
  const std::string line = paperpage::Record({});
  // Rows 1 and 2 in the file's order: the answers their circles stand for.
  std::string answers(20, '.');
  // Every printed question starts as unanswered, a hyphen. Rows 3 to 20 stay so, and such blank
  // rows do not hold the record back.
  for (const paper::VersionRow& row : orders.versions[1].rows) answers[row.question - 1] = '-';
  // If row 1 held question 7 with its answers in the order 3, 1, 2, its first circle would put a 3
  // at answers[6].
  answers[orders.versions[1].rows[0].question - 1] =
      static_cast<char>('0' + orders.versions[1].rows[0].answers[0]);
  answers[orders.versions[1].rows[1].question - 1] =
      static_cast<char>('0' + orders.versions[1].rows[1].answers[1]);
  EXPECT_NE(line.find(",paper,sheet.png,5,PAPER.TST,"), std::string::npos) << line;
  EXPECT_NE(line.find("," + answers + ","), std::string::npos) << line << "\n" << answers;

  // Two marks in the number's second column: the number cannot be read, and
  // the record waits for the teacher's word on it as for a row.
  sheetphotos::FillRow(
      sheet, {sheetphotos::Fill::kTwo, 3, 7}, [](int d) { return paper::IdCircle(1, d - 1); }, rng);
  const std::string unread = paperpage::Read(sheet, "sheet.png");
  EXPECT_NE(unread.find("\"idWaits\":true"), std::string::npos) << unread;
  // Reading the sheet again undid the earlier choice, so row 2 is settled once more; after that
  // the number alone holds the record back.
  ASSERT_TRUE(paperpage::Settle(2, 2));
  EXPECT_FALSE(paperpage::Settled());
  EXPECT_EQ(paperpage::Record({}), "");
  EXPECT_FALSE(paperpage::SettleStudent("5x"));
  EXPECT_FALSE(paperpage::SettleStudent("12345678901"));
  ASSERT_TRUE(paperpage::SettleStudent("57"));
  EXPECT_TRUE(paperpage::Settled());
  EXPECT_NE(paperpage::Record({}).find(",paper,sheet.png,57,PAPER.TST,"), std::string::npos);
  // Given as nothing, the record goes without a number.
  paperpage::Read(sheet, "sheet.png");
  ASSERT_TRUE(paperpage::Settle(2, 2));
  // An empty number is a decision too, unlike no call at all: it leaves the field blank and lets
  // the record go.
  ASSERT_TRUE(paperpage::SettleStudent(""));
  EXPECT_NE(paperpage::Record({}).find(",paper,sheet.png,,PAPER.TST,"), std::string::npos);
  std::filesystem::remove_all(folder);
}

TEST(PaperPage, ABookletShowsTheQuestionsPictureInPlaceAndItsLineWithoutIt) {
  const std::string data = std::string(KHOSOB_SOURCE_DIR) + "/data";
  const std::string folder = paperfixture::TempFolder("pictures");
  const std::string codes = FileBytes(data + "/SCIENCE.TST");
  for (const std::string& pictures : {data, folder}) {
    const paperpage::Printed printed =
        paperpage::Print(codes, "shuffle-questions = no\n", "SCIENCE.TST", 1, folder, pictures);
    ASSERT_TRUE(printed.error.empty()) << printed.error;
    const std::string& booklet = printed.booklets[0];
    // Only the first pass finds the picture, and this turns all three checks below. A missing
    // picture is no printing error: its line stays in the text.
    const bool found = pictures == data;
    EXPECT_EQ(booklet.find("<img class=\"right\"") != std::string::npos, found);
    EXPECT_EQ(booklet.find("data:image/png;base64,iVBORw0KGgo") != std::string::npos, found);
    EXPECT_EQ(booklet.find("@&gt;CIRCUIT") != std::string::npos, !found) << booklet.substr(0, 400);
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
