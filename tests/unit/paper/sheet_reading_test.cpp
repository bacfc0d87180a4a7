// Answer sheets made by the print, filled by a program at the layout's
// coordinates, photographed in every way a classroom does it, and read back:
// no wrong answer, no wrong student number, every doubtful row named.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <thread>

#include "classroom/settings_reader.h"
#include "paper/sheet_score.h"
#include "paper/version_orders.h"
#include "paper_fixture.h"
#include "paper_pages.h"
#include "sheet_photos.h"

namespace {

using sheetphotos::Fill;
using sheetphotos::RowTruth;

// Shared by the reading threads, which take it by const reference; nothing changes it once
// ThePrint has returned.
struct Print {
  paper::PrintedTest test;
  paper::PaperTest paperTest;
  paper::SheetShape shape;
  std::vector<paper::GrayImage> blankSheets;  // per version, at the photographs' base resolution
  paperprint::PageHeader header;
  std::string folder;  // the test file and its KHOSOB.INI
};

// Hands the whole file to the settings parser as one text. A file that cannot be opened gives an
// empty text, not an error here.
ClassroomSettings SettingsIn(const std::string& folder) {
  std::ifstream in(folder + "/KHOSOB.INI");
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  return ReadSettingsText(text).settings;
}

// Built on the first call and kept for the rest of the run, so every sheet is filled from the same
// rendered blanks. It is never deleted, which leaves nothing to destroy at exit.
const Print& ThePrint() {
  static Print* print = [] {
    auto* p = new Print;
    const std::string folder = paperfixture::TempFolder("print");
    p->folder = folder;
    const std::string path = paperfixture::WriteTest(folder, 45, true);
    std::string why;
    EXPECT_TRUE(paper::MakeVersions(path, SettingsIn(folder), 3, 1234, p->test, why)) << why;
    p->paperTest.orders = p->test.orders;
    p->paperTest.keys = p->test.keys;
    p->paperTest.testFile = "PAPER.TST";
    p->shape = paper::ShapeOf(p->test.orders);
    p->header = {"โรงเรียนบ้านหนองบัว", "วิทยาศาสตร์", "ม.2/1", "", "PAPER.TST"};
    // The index here must cover every version RandomTruth can draw (0 to 2), because FilledSheet
    // uses the drawn version to pick its blank.
    for (int v = 0; v < 3; ++v) {
      paperprint::SheetFace face;
      face.version = v;
      face.versions = 3;
      for (const QuestionRecord& r : p->test.shown[v])
        face.labels.push_back(paperprint::CircleLabels(r));
      p->blankSheets.push_back(paperprint::RenderSheet(p->header, face, sheetphotos::kDpi));
    }
    return p;
  }();
  return *print;
}

// What was put on one sheet. The rows stand in the order printed for that version, not in the
// order of the test's questions.
struct SheetTruth {
  int version = 0;
  std::string studentId;
  bool idDoubt = false;  // a column of the number with two marks
  std::vector<RowTruth> rows;
};

// Every draw comes from the caller's generator in a fixed order, so a seed always gives the same
// sheet. A draw added or moved here changes everything drawn after it.
SheetTruth RandomTruth(std::mt19937& rng, const Print& print) {
  SheetTruth t;
  t.version = static_cast<int>(rng() % 3);
  // 4 to 10 digits, so the second column, where a doubtful number gets its two marks, is always
  // filled.
  const int digits = 4 + static_cast<int>(rng() % 7);
  for (int i = 0; i < digits; ++i) t.studentId += static_cast<char>('0' + rng() % 10);
  t.idDoubt = rng() % 20 == 0;
  const auto& rows = print.test.orders.versions[t.version].rows;
  for (const paper::VersionRow& row : rows) {
    const int n = static_cast<int>(row.answers.size());
    RowTruth r;
    const int kind = static_cast<int>(rng() % 100);
    r.choice = 1 + static_cast<int>(rng() % n);
    // Always a different choice from the first; a row needs at least two answers, as n - 1 is a
    // divisor. With n = 4 and choice 4 the draws 0, 1, 2 give 1, 2, 3.
    r.other = 1 + (r.choice + static_cast<int>(rng() % (n - 1))) % n;
    // Out of 100: 8 blank, 80 with one mark, and 4 each of two marks, a light mark, and a mark
    // beside an erased one.
    r.fill = kind < 8    ? Fill::kBlank
             : kind < 88 ? Fill::kOne
             : kind < 92 ? Fill::kTwo
             : kind < 96 ? Fill::kLight
                         : Fill::kOneAndErased;
    t.rows.push_back(r);
  }
  return t;
}

paper::GrayImage FilledSheet(const Print& print, const SheetTruth& t, std::mt19937& rng) {
  // Filled on its own copy, since the blank serves other sheets and the other thread.
  paper::GrayImage sheet = print.blankSheets[t.version];
  for (size_t c = 0; c < t.studentId.size(); ++c) {
    // Choices count from 1, so digit 0 is choice 1, and the lambda below takes the 1 off again to
    // find the circle.
    RowTruth digit{Fill::kOne, t.studentId[c] - '0' + 1, 0};
    // The second mark goes on the next digit, and 9 wraps to 0: choice 10 gives 10 % 10 + 1 = 1.
    if (t.idDoubt && c == 1) digit = {Fill::kTwo, digit.choice, digit.choice % 10 + 1};
    sheetphotos::FillRow(
        sheet, digit, [c](int d) { return paper::IdCircle(static_cast<int>(c), d - 1); }, rng);
  }
  for (size_t r = 0; r < t.rows.size(); ++r)
    sheetphotos::FillRow(
        sheet, t.rows[r], [r](int a) { return paper::AnswerCircle(static_cast<int>(r) + 1, a); },
        rng);
  return sheet;
}

// One tally for all threads. CheckSheet holds the lock while it writes; the test reads the counts
// only after the joins.
struct Tally {
  std::mutex lock;
  int sheets = 0, wrongAnswers = 0, wrongIds = 0, unnamedDoubts = 0, cleanRowsNotRead = 0,
      marksNotFound = 0, wrongVersions = 0;
  std::vector<std::string> failures;
  void Fail(const std::string& what) {
    // Only the first 12 messages are kept for the report; the counters still count every failure.
    if (failures.size() < 12) failures.push_back(what);
  }
};

// Both the kind of doubt and the row must match; row 0 stands for the student number.
bool Named(const paper::ScoredSheet& s, paper::Doubt doubt, int row) {
  for (const paper::Finding& f : s.findings)
    if (f.doubt == doubt && f.row == row) return true;
  return false;
}

void CheckSheet(const Print& print, const SheetTruth& truth, const paper::GrayImage& photo,
                const std::string& name, Tally& tally) {
  const paper::SheetReading reading = paper::ReadSheet(photo, print.shape);
  const paper::ScoredSheet s = paper::ScoreSheet(reading, print.paperTest, name, {});
  // Taken only after the slow reading and scoring, so the threads do that work side by side.
  std::lock_guard<std::mutex> hold(tally.lock);
  ++tally.sheets;
  if (!reading.marksFound) {
    ++tally.marksNotFound;
    tally.Fail(name + ": " + reading.whyNotFound);
    return;
  }
  // With the wrong version the rows belong to other questions, so comparing them would only pile
  // up false errors.
  if (s.version != truth.version) {
    ++tally.wrongVersions;
    tally.Fail(name + ": version");
    return;
  }
  if (truth.idDoubt) {
    if (!s.record.studentId.empty())
      ++tally.wrongIds, tally.Fail(name + ": a doubtful number read");
    if (!Named(s, paper::Doubt::kIdUnclear, 0))
      ++tally.unnamedDoubts, tally.Fail(name + ": number");
  } else if (s.record.studentId != truth.studentId) {
    ++tally.wrongIds;
    tally.Fail(name + ": number " + s.record.studentId + " for " + truth.studentId);
  }
  const auto& rows = print.test.orders.versions[truth.version].rows;
  for (size_t r = 0; r < rows.size(); ++r) {
    const RowTruth& t = truth.rows[r];
    const int row = static_cast<int>(r) + 1;
    // The record is indexed by question number, while r is the place on the sheet, so the
    // version's row translates between them.
    const char got = s.record.answers[rows[r].question - 1];
    // The circle's place is turned back into the test's own answer number: choice 2 in a row
    // ordered 3, 1, 4, 2 expects '1'. Anything but one plain mark must be left as '-'.
    const char right =
        t.fill == Fill::kOne ? static_cast<char>('0' + rows[r].answers[t.choice - 1]) : '-';
    if (got != '-' && got != right) {
      ++tally.wrongAnswers;
      tally.Fail(name + ": row " + std::to_string(row) + " read " + got + " for " + right);
    }
    const bool doubtful =
        t.fill == Fill::kTwo || t.fill == Fill::kLight || t.fill == Fill::kOneAndErased;
    const paper::Doubt expected =
        t.fill == Fill::kTwo ? paper::Doubt::kTwoMarks : paper::Doubt::kTooLight;
    if (doubtful && !Named(s, expected, row)) {
      ++tally.unnamedDoubts;
      tally.Fail(name + ": row " + std::to_string(row) + " not named");
    }
    // A misread clean row is counted here as well as under the wrong answers.
    if (t.fill == Fill::kOne && got != right) {
      ++tally.cleanRowsNotRead;
      tally.Fail(name + ": clean row " + std::to_string(row) + " left unread");
    }
    // For a blank row the expected doubt is kTooLight, so this catches an empty row reported as a
    // faint mark.
    if (t.fill == Fill::kBlank && (got != '-' || Named(s, expected, row))) {
      ++tally.cleanRowsNotRead;
      tally.Fail(name + ": empty row " + std::to_string(row) + " read or named");
    }
  }
}

// How many sheets: a few dozen in the test command, 1,000 in scripts/bench.sh.
int SheetCount() {
  const char* n = std::getenv("KHOSOB_PAPER_SHEETS");
  // Text that is not a number gives 0 and is raised to 1, so the test never runs without a sheet.
  return n ? std::max(1, std::atoi(n)) : 36;
}

TEST(SheetReading, PhotographedAndScannedSheetsReadWithoutAWrongAnswerAndEveryDoubtNamed) {
  const Print& print = ThePrint();
  ASSERT_EQ(print.test.orders.versions.size(), 3u);
  const int count = SheetCount();
  Tally tally;
  std::atomic<int> next{0};
  auto work = [&] {
    for (int i; (i = next++) < count;) {
      // Seeded by the sheet's number, not by the thread, so a failing "sheet-7.jpg" can be made
      // again from seed 1007.
      std::mt19937 rng(1000 + i);
      const SheetTruth truth = RandomTruth(rng, print);
      const paper::GrayImage sheet = FilledSheet(print, truth, rng);
      sheetphotos::PhotoStyle style;
      if (i % 3 == 2) {  // a scanner: straight, the page filling the picture
        style.width = sheet.width;
        style.height = sheet.height;
        style.maxTurnDegrees = 1.5;
        style.perspective = 0.002;
      }
      CheckSheet(print, truth, sheetphotos::Photograph(sheet, style, rng),
                 "sheet-" + std::to_string(i) + ".jpg", tally);
    }
  };
  // scripts/bench.sh times the reading of one such photograph by the tool.
  if (const char* dir = std::getenv("KHOSOB_PAPER_PHOTO_DIR")) {
    // A generator of its own, so writing these files does not alter the sheets under test.
    std::mt19937 rng(7);
    const SheetTruth truth = RandomTruth(rng, print);
    const paper::GrayImage photo =
        sheetphotos::Photograph(FilledSheet(print, truth, rng), sheetphotos::PhotoStyle{}, rng);
    std::ofstream(std::string(dir) + "/photo.jpg", std::ios::binary)
        << paperprint::EncodeJpeg(photo, 85);
    std::ofstream(std::string(dir) + "/VERSIONS.csv", std::ios::binary)
        << paper::VersionsText(print.test.orders);
    std::filesystem::copy_file(print.folder + "/PAPER.TST", std::string(dir) + "/PAPER.TST",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(print.folder + "/KHOSOB.INI", std::string(dir) + "/KHOSOB.INI",
                               std::filesystem::copy_options::overwrite_existing);
  }
  std::vector<std::thread> workers;
  for (int t = 0; t < 2; ++t) workers.emplace_back(work);
  // The workers use the tally and counter by reference, so both must finish before the results are
  // read.
  for (std::thread& t : workers) t.join();
  std::string failures;
  for (const std::string& f : tally.failures) failures += f + "\n";
  // Without this the zero counts below would also pass if no sheet had been checked.
  EXPECT_EQ(tally.sheets, count);
  EXPECT_EQ(tally.wrongAnswers, 0) << failures;
  EXPECT_EQ(tally.wrongIds, 0) << failures;
  EXPECT_EQ(tally.wrongVersions, 0) << failures;
  EXPECT_EQ(tally.unnamedDoubts, 0) << failures;
  EXPECT_EQ(tally.marksNotFound, 0) << failures;
  EXPECT_EQ(tally.cleanRowsNotRead, 0) << failures;
}

}  // namespace
