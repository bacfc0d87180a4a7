// The versions' orders file, the image decoding, the rule of a row, a
// picture without a sheet in it, a roster's printed number, and a read
// sheet as the results record that the report reads.
#include <cairo.h>
#include <gtest/gtest.h>

#include <fstream>

#include "classroom/records.h"
#include "classroom/settings_reader.h"
#include "image_decode.h"
#include "paper/sheet_score.h"
#include "paper/version_orders.h"
#include "paper/versions_file.h"
#include "paper_fixture.h"
#include "paper_pages.h"
#include "sheet_photos.h"
#include "teacher/report/records.h"

namespace {

// Follows a test from its shuffled versions to the results that the report reads. TheTest makes
// one test of two versions, which the reading tests share; FaceOf and RenderSheet draw a sheet of
// it, FillRow marks circles, ReadSheet finds the marks and ScoreSheet turns them into a record and
// findings. The last test sends that record through RecordLine and back through tst::ReadResults.
// The earlier tests check the versions file, the rule for one row and the image decoder alone.
const std::string kSha(64, 'a');

// The argument holds the last three of seven fields: row, question and the answers in circle
// order. In "1,1,12", row 1 shows question 1 and its circles stand for answers 1 and 2.
std::string Line(const std::string& rest) {
  return "ก,7," + kSha + ",5," + rest + "\r\n";
}

TEST(VersionsFile, WrittenAndReadBackTheSame) {
  paper::VersionsFile file;
  file.testSha256 = kSha;
  file.questions = 5;
  // Row 1 is the file's question 3, and its first circle stands for answer 2. Two rows are enough
  // for a file of five questions: a version need not print them all.
  file.versions.push_back({"ก", 7, {{3, {2, 1, 3}}, {1, {1, 2, 3, 4}}}});
  // A seed past 2^31: a long of 32 bits (the browser, Windows) must read it too.
  file.versions.push_back({"ข", 4000000000u, {{1, {4, 3, 2, 1}}, {5, {}}}});
  paper::VersionsFile back;
  std::string why;
  // The three bytes are the UTF-8 byte order mark, which the reader has to pass over to find the
  // header.
  ASSERT_TRUE(paper::ReadVersions("\xEF\xBB\xBF" + paper::VersionsText(file), back, why)) << why;
  EXPECT_EQ(paper::VersionsText(back), paper::VersionsText(file));
  EXPECT_EQ(back.versions[1].rows[0].answers, (std::vector<int>{4, 3, 2, 1}));
}

TEST(VersionsFile, RefusesWhatDoesNotHoldTogether) {
  const std::string header = std::string(paper::kVersionsHeader) + "\r\n";
  // Against five questions, "1,6,12" asks for a sixth; "1,1,122" gives two circles the same
  // answer; 99999999999 is past 4294967295, the most that 32 bits hold.
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"no header", Line("1,1,12")},
      {"only the header", header},
      {"six fields", header + "ก,7," + kSha + ",5,1,1\r\n"},
      {"an unknown version", header + "x,7," + kSha + ",5,1,1,12\r\n"},
      {"a short digest", header + "ก,7,abc,5,1,1,12\r\n"},
      {"rows not from 1", header + Line("2,1,12")},
      {"a question past the file", header + Line("1,6,12")},
      {"question 0", header + Line("1,0,12")},
      {"an answer twice", header + Line("1,1,122")},
      {"answer 6", header + Line("1,1,16")},
      {"six answers", header + Line("1,1,123456")},
      {"a question twice", header + Line("1,1,12") + Line("2,1,12")},
      {"version ข before ก", header + "ข,7," + kSha + ",5,1,1,12\r\n"},
      {"another test", header + Line("1,1,12") + "ก,7," + std::string(64, 'b') + ",5,2,2,12\r\n"},
      {"a seed too large", header + "ก,99999999999," + kSha + ",5,1,1,12\r\n"},
      {"a negative row", header + Line("-1,1,12")},
  };
  for (const auto& c : cases) {
    // New for each case, so a reason left by the one before cannot satisfy the check below.
    paper::VersionsFile file;
    std::string why;
    EXPECT_FALSE(paper::ReadVersions(c.text, file, why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
  }
}

TEST(SheetRow, OneClearMarkIsAnAnswerAndNothingElseIs) {
  // One darkness per circle; choice counts from 1 and is 0 when there is no single answer. 0.45
  // already counts as a mark and 0.2199 still as blank, while 0.3 lies between and makes the row
  // unclear even next to a clear 0.9.
  const struct {
    std::vector<double> darkness;
    paper::RowState state;
    int choice;
  } cases[] = {
      {{0.02, 0.05, 0.9, 0.03}, paper::RowState::kOne, 3},
      {{0.02, 0.05, 0.1, 0.03}, paper::RowState::kBlank, 0},
      {{0.8, 0.05, 0.9, 0.03}, paper::RowState::kTwoMarks, 0},
      {{0.02, 0.3, 0.03, 0.03}, paper::RowState::kUnclear, 0},  // light alone
      {{0.02, 0.3, 0.9, 0.03}, paper::RowState::kUnclear, 0},   // beside an erasure
      {{0.45, 0.0}, paper::RowState::kOne, 1},                  // the bounds
      {{0.2199, 0.0}, paper::RowState::kBlank, 0},
      {{}, paper::RowState::kBlank, 0},
  };
  for (const auto& c : cases) {
    const paper::RowReading r = paper::JudgeRow(c.darkness);
    EXPECT_EQ(r.state, c.state) << ::testing::PrintToString(c.darkness);
    EXPECT_EQ(r.choice, c.choice) << ::testing::PrintToString(c.darkness);
  }
}

paper::GrayImage Blank(int w, int h, uint8_t v) {
  paper::GrayImage image;
  image.width = w;
  image.height = h;
  image.pixels.assign(static_cast<size_t>(w) * h, v);
  return image;
}

TEST(ImageDecode, RefusesAnythingButWholePngAndJpeg) {
  const paper::GrayImage grey = Blank(40, 30, 200);
  const std::string jpeg = paperprint::EncodeJpeg(grey, 60);
  // A photograph's file cut short past its headers.
  paper::GrayImage noisy = Blank(400, 300, 0);
  // Noise compresses badly, so the file is mostly picture data and the cut at two thirds lands
  // there.
  std::mt19937 rng(5);
  for (uint8_t& p : noisy.pixels) p = static_cast<uint8_t>(rng());
  const std::string photo = paperprint::EncodeJpeg(noisy, 60);
  // A PNG by Cairo.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 40, 30);
  std::string png;
  cairo_surface_write_to_png_stream(
      s,
      [](void* out, const unsigned char* data, unsigned int n) {
        // Cairo may hand over the file in several pieces, so each is appended. The lambda must
        // capture nothing to serve as a C callback; the string comes in through the pointer
        // instead.
        static_cast<std::string*>(out)->append(reinterpret_cast<const char*>(data), n);
        return CAIRO_STATUS_SUCCESS;
      },
      &png);
  cairo_surface_destroy(s);
  paper::GrayImage image;
  std::string why;
  ASSERT_TRUE(paperprint::DecodeImage(jpeg, image, why)) << why;
  EXPECT_EQ(image.width, 40);
  EXPECT_NEAR(image.at(5, 5), 200, 3);
  ASSERT_TRUE(paperprint::DecodeImage(png, image, why)) << why;
  EXPECT_EQ(image.height, 30);
  EXPECT_EQ(image.at(3, 3), 0);  // Cairo's new surface is black
  for (const std::string& bad :
       {std::string(), std::string("GIF89a"), jpeg.substr(0, 3), jpeg.substr(0, jpeg.size() / 2),
        png.substr(0, 8), png.substr(0, png.size() - 20), photo.substr(0, photo.size() * 2 / 3),
        std::string("\xFF\xD8\xFF\xE0", 4) + "xx"}) {
    EXPECT_FALSE(paperprint::DecodeImage(bad, image, why)) << bad.size();
    // The image still held the decoded PNG before the first of these, so a failure has to clear
    // it.
    EXPECT_TRUE(image.pixels.empty());
  }
}

struct Made {
  paper::PrintedTest test;
  paper::PaperTest paperTest;
  std::string folder;
};

// Built at the first call and kept until the process ends, so references to it stay good. It is
// const because a change by one test would reach the others.
const Made& TheTest() {
  static Made* made = [] {
    auto* m = new Made;
    m->folder = paperfixture::TempFolder("files");
    const std::string path = paperfixture::WriteTest(m->folder, 12, true);
    std::ifstream in(m->folder + "/KHOSOB.INI");
    const std::string ini((std::istreambuf_iterator<char>(in)), {});
    std::string why;
    EXPECT_TRUE(paper::MakeVersions(path, ReadSettingsText(ini).settings, 2, 99, m->test, why))
        << why;
    m->paperTest = {m->test.orders, m->test.keys, "PAPER.TST"};
    return m;
  }();
  return *made;
}

// version counts from 0 and must be 0 or 1, the two that TheTest makes; a reading reports them as
// choice 1 or 2. The labels come from the questions as this version shows them, one set per row.
paperprint::SheetFace FaceOf(const Made& m, int version) {
  paperprint::SheetFace face;
  face.version = version;
  face.versions = 2;
  for (const QuestionRecord& r : m.test.shown[version])
    face.labels.push_back(paperprint::CircleLabels(r));
  return face;
}

TEST(SheetReading, APictureWithoutASheetGivesNoRecordAndSaysSo) {
  const Made& m = TheTest();
  std::mt19937 rng(3);
  paper::GrayImage noise = Blank(800, 600, 0);
  for (uint8_t& p : noise.pixels) p = static_cast<uint8_t>(rng());
  // The sheet on its side: the marks are there, but not as on an upright page.
  const paper::GrayImage sheet = paperprint::RenderSheet({}, FaceOf(m, 0), 60);
  paper::GrayImage turned = Blank(sheet.height, sheet.width, 255);
  // A quarter turn clockwise: the pixel at (x, y) goes to row x, column height - 1 - y, so the top
  // left corner lands at the top right.
  for (int y = 0; y < sheet.height; ++y)
    for (int x = 0; x < sheet.width; ++x)
      turned.pixels[static_cast<size_t>(x) * turned.width + (sheet.height - 1 - y)] =
          sheet.at(x, y);
  const paper::GrayImage cases[] = {Blank(800, 600, 255), Blank(5, 5, 0), noise, turned, {}};
  for (const paper::GrayImage& image : cases) {
    const paper::SheetReading reading = paper::ReadSheet(image, paper::ShapeOf(m.test.orders));
    EXPECT_FALSE(reading.marksFound) << image.width;
    const paper::ScoredSheet s = paper::ScoreSheet(reading, m.paperTest, "x.jpg", {});
    EXPECT_FALSE(s.recorded);
    ASSERT_EQ(s.findings.size(), 1u);
    EXPECT_EQ(s.findings[0].doubt, paper::Doubt::kMarksNotFound);
    EXPECT_FALSE(s.findings[0].detail.empty());
  }
}

TEST(SheetReading, ASheetUpsideDownIsReadTheRightWayRound) {
  const Made& m = TheTest();
  paperprint::SheetFace face = FaceOf(m, 1);
  face.studentId = "3170";
  paper::GrayImage sheet = paperprint::RenderSheet({}, face, sheetphotos::kDpi);
  std::mt19937 rng(2);
  // Row r gets circle r, which exists because each question has at least three answers. With a
  // different circle in each row, a mirrored or reordered reading would show.
  for (int r = 1; r <= 3; ++r)
    sheetphotos::FillRow(
        sheet, {sheetphotos::Fill::kOne, r, 0}, [r](int a) { return paper::AnswerCircle(r, a); },
        rng);
  // The rows are stored one after another, so reversing all pixels moves (x, y) to (width - 1 - x,
  // height - 1 - y).
  std::reverse(sheet.pixels.begin(), sheet.pixels.end());  // turned half a circle
  const paper::SheetReading reading = paper::ReadSheet(sheet, paper::ShapeOf(m.test.orders));
  ASSERT_TRUE(reading.marksFound) << reading.whyNotFound;
  EXPECT_EQ(reading.version.choice, 2);
  EXPECT_EQ(reading.studentId, "3170");
  for (int r = 1; r <= 3; ++r) {
    EXPECT_EQ(reading.rows[r - 1].state, paper::RowState::kOne) << r;
    EXPECT_EQ(reading.rows[r - 1].choice, r) << r;
  }
  // Nothing was filled here, so the printed circles alone must not count as marks.
  EXPECT_EQ(reading.rows[3].state, paper::RowState::kBlank);
}

TEST(SheetReading, ARostersPrintedNumberIsReadAndOneOffTheRosterIsLeftOutAndNamed) {
  const Made& m = TheTest();
  paperprint::SheetFace face = FaceOf(m, 1);
  // The leading zero has to survive, so the number is handled as text.
  face.studentId = "0420731";
  face.name = "เด็กหญิงสมหญิง รักเรียน";
  const paper::GrayImage sheet =
      paperprint::RenderSheet({"โรงเรียน", "", "", "", "PAPER.TST"}, face, 100);
  const paper::SheetReading reading = paper::ReadSheet(sheet, paper::ShapeOf(m.test.orders));
  ASSERT_TRUE(reading.marksFound) << reading.whyNotFound;
  EXPECT_EQ(reading.studentId, "0420731");
  EXPECT_EQ(reading.version.choice, 2);
  const auto onRoster = [](const std::string& id) { return id == "0420731"; };
  paper::ScoredSheet s = paper::ScoreSheet(reading, m.paperTest, "a.png", {}, onRoster);
  EXPECT_EQ(s.record.studentId, "0420731");
  EXPECT_TRUE(s.findings.empty());
  // The same reading with a roster that knows nobody: the sheet is still recorded, the number is
  // left blank and the finding carries it.
  s = paper::ScoreSheet(reading, m.paperTest, "a.png", {},
                        [](const std::string&) { return false; });
  ASSERT_TRUE(s.recorded);
  EXPECT_EQ(s.record.studentId, "");
  ASSERT_EQ(s.findings.size(), 1u);
  EXPECT_EQ(s.findings[0].doubt, paper::Doubt::kIdNotOnRoster);
  EXPECT_EQ(s.findings[0].detail, "0420731");
}

TEST(SheetReading, ASheetOfEveryKeyScoresFullInTheFilesOrderAsTheReportReadsIt) {
  const Made& m = TheTest();
  for (int version = 0; version < 2; ++version) {
    paper::GrayImage sheet = paperprint::RenderSheet({}, FaceOf(m, version), sheetphotos::kDpi);
    std::mt19937 rng(version);
    const auto& rows = m.test.orders.versions[version].rows;
    for (size_t r = 0; r < rows.size(); ++r) {
      // The circle of this version's row that stands for the file's key.
      const int key = m.test.keys[rows[r].question - 1] - '0';
      // With answers in the order 2, 1, 3 and key 3, the match is at index 2 and circle 3 is
      // filled; with key 1 it is circle 2.
      const auto at = std::find(rows[r].answers.begin(), rows[r].answers.end(), key);
      ASSERT_NE(at, rows[r].answers.end());
      sheetphotos::FillRow(
          sheet, {sheetphotos::Fill::kOne, static_cast<int>(at - rows[r].answers.begin()) + 1, 0},
          [r](int a) { return paper::AnswerCircle(static_cast<int>(r) + 1, a); }, rng);
    }
    const paper::SheetReading reading = paper::ReadSheet(sheet, paper::ShapeOf(m.test.orders));
    LocalTime when;
    when.utcOffsetMinutes = 420;
    const paper::ScoredSheet s = paper::ScoreSheet(reading, m.paperTest, "scan, 1.png", when);
    ASSERT_TRUE(s.recorded);
    // Whatever the version's shuffle, the answers come back as the file's numbers in the file's
    // order, so both versions must give this same string.
    EXPECT_EQ(s.record.answers, m.test.keys);
    EXPECT_EQ(s.record.right, 12);
    EXPECT_EQ(s.record.percent, 100);
    EXPECT_EQ(s.record.band, 1);
    // Without a number filled in, the record is written without one and
    // the sheet named.
    ASSERT_EQ(s.findings.size(), 1u);
    EXPECT_EQ(s.findings[0].doubt, paper::Doubt::kIdEmpty);

    const std::string file =
        "\xEF\xBB\xBF" + std::string(kResultsHeader) + "\r\n" + RecordLine(s.record);
    std::vector<tst::ResultRecord> records;
    std::vector<tst::ReadNote> notes;
    // A separate reader with its own record type, so writer and report must agree on the format.
    // The comma in "scan, 1.png" puts the quoting to the test.
    tst::ReadResults(file, "paper.csv", records, notes);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(notes.empty());
    EXPECT_EQ(records[0].computer, "paper");
    EXPECT_EQ(records[0].user, "scan, 1.png");
    EXPECT_EQ(records[0].answers, m.test.keys);
    EXPECT_EQ(records[0].testSha256, m.test.orders.testSha256);
  }
}

}  // namespace
