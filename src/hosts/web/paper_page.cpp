/*
 * Makes a printable test as HTML booklets and SVG answer sheets, and turns the image of a
 * filled-in sheet into a line for the results file. Print needs no earlier call and leaves nothing
 * behind in memory. The scanning side shares the one `reading`: Prepare loads the test and the
 * printed orders, Read analyses an image, Settle and SettleStudent answer its doubts, and Record
 * gives the line once Settled agrees. The calls must come in that order; Read may be repeated
 * after one Prepare, and replaces the previous sheet. `reading` has no lock, so these calls must
 * not run at the same time.
 */
#include "hosts/web/paper_page.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "classroom/records.h"
#include "classroom/settings_reader.h"
#include "figure/indexed_picture.h"
#include "figure/png_write.h"
#include "figure/question_picture.h"
#include "hosts/web/json_text.h"
#include "paper/sheet_layout.h"
#include "paper/sheet_reader.h"
#include "paper/sheet_score.h"
#include "paper/version_orders.h"
#include "paper/versions_file.h"
#include "platform/files.h"
#include "screen/displaycode.h"
#include "teacher/i18n.h"
#include "teacher/paper_findings.h"
#include "testengine/question_pictures.h"
#include "testengine/questionpage.h"

namespace paperpage {

using paper::Point;
using teacher::Tr;

namespace {

// The test as a file the loader reads: only a plain file name is taken.
std::string WriteTest(std::string_view codes, const std::string& name, const std::string& folder) {
  // Other characters are dropped, not replaced: "unit 1.tst" becomes "unit1.tst". Without
  // separators the file stays in `folder`, and a leading dot, as in what remains of "../a.tst",
  // gives way to the fixed name.
  std::string safe;
  for (char c : name)
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
        c == '_' || c == '-')
      safe += c;
  if (safe.empty() || safe[0] == '.') safe = "TEST.TST";
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/" + safe;
  // The stream is a temporary, destroyed at the end of this statement, so the file is flushed and
  // closed before the loader opens the path.
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(codes.data(), static_cast<long>(codes.size()));
  return path;
}

// Fit for text and for attributes in double quotes; the single quote is not escaped.
std::string Escaped(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '&')
      out += "&amp;";
    else if (c == '"')
      out += "&quot;";
    else
      out += c;
  }
  return out;
}

// Two decimals: 3.14159 gives "3.14". Pair uses it for positions in the image too, so the number
// is not always millimetres.
std::string Mm(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.2f", v);
  return b;
}

// The layout's positions are measured from the sheet's own origin, and drawing shifts them onto
// the page. Read uses the same positions without this shift, since toImage maps them straight into
// the image.
Point OnPage(Point p) {
  return {p.x + paper::kOriginX, p.y + paper::kOriginY};
}

// `text` is escaped, but `extra` goes in as it is and must be well-formed attributes, as the fixed
// strings of the callers are.
std::string SvgText(Point at, std::string_view text, double size, const char* extra = "") {
  return "<text x=\"" + Mm(at.x) + "\" y=\"" + Mm(at.y) + "\" font-size=\"" + Mm(size) + "\" " +
         extra + ">" + Escaped(text) + "</text>";
}

std::string SvgCircle(Point c, std::string_view label, bool filled) {
  const Point p = OnPage(c);
  if (filled)
    return "<circle cx=\"" + Mm(p.x) + "\" cy=\"" + Mm(p.y) + "\" r=\"" + Mm(paper::kCircleRadius) +
           "\"/>";
  // SVG places text by its baseline, so the label is lowered by 0.8 to sit in the middle of the
  // circle. A filled circle has no label.
  return "<circle cx=\"" + Mm(p.x) + "\" cy=\"" + Mm(p.y) + "\" r=\"" + Mm(paper::kCircleRadius) +
         "\" fill=\"none\" stroke=\"#000\" stroke-width=\"0.25\"/>" +
         SvgText({p.x, p.y + 0.8}, label, 2.3, "fill=\"#b8b8b8\" text-anchor=\"middle\"");
}

std::string Sheet(const ClassroomSettings& s, const std::string& testName, int version,
                  int versions, const std::vector<QuestionRecord>& shown) {
  // The viewBox has the same numbers as the size in millimetres, so one unit in all the drawing
  // below is one millimetre.
  std::string svg =
      "<svg class=\"paper-sheet\" xmlns=\"http://www.w3.org/2000/svg\" width=\"210mm\" "
      "height=\"297mm\" viewBox=\"0 0 210 297\" font-family=\"Loma, Garuda, sans-serif\">"
      "<rect width=\"210\" height=\"297\" fill=\"#fff\"/>";
  // The layout gives the centre of a mark while a rect starts at its top left corner, hence the
  // half side taken off.
  for (int c = 0; c < 4; ++c) {
    const Point m = OnPage(paper::MarkCentre(static_cast<paper::Corner>(c)));
    svg += "<rect x=\"" + Mm(m.x - paper::kMarkSide / 2) + "\" y=\"" +
           Mm(m.y - paper::kMarkSide / 2) + "\" width=\"" + Mm(paper::kMarkSide) + "\" height=\"" +
           Mm(paper::kMarkSide) + "\"/>";
  }
  const double left = paper::kOriginX + 9;
  double y = paper::kOriginY;
  // `y` moves on only after a line that is printed, so empty settings leave no gap: with a school
  // and a class line the test name stands 10.5 mm below the origin, without them at the origin.
  if (!s.school.empty()) svg += SvgText({left, y}, s.school, 4.6, "font-weight=\"bold\""), y += 5.5;
  std::string line;
  for (const std::string* part : {&s.subject, &s.className, &s.teacher})
    if (!part->empty()) line += (line.empty() ? "" : "   ") + *part;
  if (!line.empty()) svg += SvgText({left, y}, line, 3.7), y += 5;
  svg += SvgText({left, y}, testName + "   ชุด " + paper::VersionName(version), 3.7,
                 "font-weight=\"bold\"");
  svg +=
      SvgText({left, paper::kOriginY + 28}, "ชื่อ ..........................................", 3.9);
  svg += SvgText({left, paper::kOriginY + 36}, "ชั้น ....................  เลขที่ ..........", 3.9);
  svg +=
      SvgText({left, OnPage(paper::VersionCircle(0)).y + 1.3}, "ชุด", 3.9, "font-weight=\"bold\"");
  // The sheet's own version is printed already filled, so the reader finds it like an answer.
  // `version` counts from 0: version 1 of 3 fills the second circle.
  for (int v = 0; v < versions; ++v)
    svg += SvgCircle(paper::VersionCircle(v), paper::VersionName(v), v == version);
  const Point box0 = OnPage(paper::IdBox(0));
  svg += SvgText({box0.x - 3, box0.y - 6}, "เลขประจำตัวนักเรียน", 3.5, "font-weight=\"bold\"");
  // One column for each digit of the number: a box to write it in and the circles 0 to 9 to fill.
  for (int c = 0; c < paper::kIdDigits; ++c) {
    const Point b = OnPage(paper::IdBox(c));
    svg += "<rect x=\"" + Mm(b.x - 2.9) + "\" y=\"" + Mm(b.y - 3.2) +
           "\" width=\"5.8\" height=\"6.4\" fill=\"none\" stroke=\"#000\" stroke-width=\"0.25\"/>";
    for (int d = 0; d <= 9; ++d)
      svg += SvgCircle(paper::IdCircle(c, d), std::string(1, static_cast<char>('0' + d)), false);
  }
  // Rows past kMaxRows would have no place on the sheet; Print has refused such a test before it
  // gets here.
  for (size_t r = 0; r < shown.size() && r < static_cast<size_t>(paper::kMaxRows); ++r) {
    // The layout counts rows and answers from 1, the vectors from 0.
    const int row = static_cast<int>(r) + 1;
    const Point end = OnPage(paper::RowNumberEnd(row));
    svg += SvgText({end.x, end.y + 1.2}, std::to_string(row), 3.5,
                   "text-anchor=\"end\" font-weight=\"bold\"");
    // The number of circles follows the question as this version shows it, so rows may differ in
    // length.
    const std::vector<std::string> labels = paper::CircleLabels(shown[r]);
    for (size_t a = 0; a < labels.size(); ++a)
      svg += SvgCircle(paper::AnswerCircle(row, static_cast<int>(a) + 1), labels[a], false);
  }
  svg += SvgText({paper::kPageWidth / 2, paper::kOriginY + paper::kMarkSpanY},
                 "ระบายวงกลมให้เต็มวงด้วยดินสอดำ ข้อละหนึ่งวง หากเปลี่ยนคำตอบให้ลบรอยเดิมให้สะอาด", 3.1,
                 "text-anchor=\"middle\" fill=\"#444\"");
  return svg + "</svg>";
}

// A question's picture as an image of the booklet, at the size it has on
// the page (a screen pixel 0.26 mm wide, and 4:3 high): colour 0, the
// screen's background, is the paper; a picture of one colour is black. ""
// when it cannot be read, and its line shows as text, as on the screen.
std::string PictureImage(const std::string& folder, const PictureLine& at) {
  const std::string path = ResolveName(folder + "/" + at.name + ".VUD");
  std::ifstream in(path, std::ios::binary);
  if (!in) return "";
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  QuestionPicture picture;
  if (ReadQuestionPicture(bytes.data(), bytes.size(), picture) != PictureDamage::kNone) return "";
  bool oneColour = true;
  // Only colours 0 and 15 make a picture of one colour; a single pixel of another colour keeps the
  // full palette.
  for (uint8_t v : picture.colour.pixels) oneColour = oneColour && (v == 0 || v == 15);
  uint32_t palette[16];
  for (int i = 0; i < 16; ++i) palette[i] = oneColour ? 0x000000 : kPicturePalette[i];
  palette[0] = 0xFFFFFF;
  // The factor 480 / 350 stretches the height because the screen's pixels are taller than wide: a
  // picture of 100 x 70 comes out 26.00 mm wide and 24.96 mm high.
  return "<img class=\"" + std::string(at.right ? "right" : "left") +
         "\" alt=\"\" style=\"width:" + Mm(picture.colour.width * 0.26) +
         "mm;height:" + Mm(picture.colour.height * 0.26 * 480 / 350) +
         "mm\" src=\"data:image/png;base64," + Base64(EncodePng(picture.colour, palette)) + "\">";
}

std::string Booklet(const ClassroomSettings& s, const std::string& testName, int version,
                    const std::vector<QuestionRecord>& shown, const std::string& pictureFolder) {
  std::string html = "<section class=\"paper-booklet\"><header>";
  if (!s.school.empty()) html += "<b>" + Escaped(s.school) + "</b><br>";
  html += Escaped(testName) + " ชุด " + paper::VersionName(version) + "</header>";
  for (size_t q = 0; q < shown.size(); ++q) {
    html += "<div class=\"paper-question\">";
    // True until a line has been printed as text. A picture or an empty line before it does not
    // use it up, so the number still goes to the first words of the question.
    bool first = true;
    for (int k = 1; k <= kTextLines; ++k) {
      const LenString<kLineBytes>& line = shown[q].Lines[k];
      PictureLine at;
      // The first line may be a picture even if it looks like an answer; on later lines an answer
      // is never taken for a picture.
      if ((k == 1 || !IsAnswerLine(line)) && IsPictureLine(line, &at)) {
        const std::string image = PictureImage(pictureFolder, at);
        if (!image.empty()) {
          html += "<p class=\"picture\">" + image + "</p>";
          continue;
        }
      }
      std::string text = displaycode::DecodeToUtf8(line.view());
      while (!text.empty() && text.back() == ' ') text.pop_back();
      // A line of nothing but spaces prints no paragraph, and does not end the search for the
      // stem.
      if (text.find_first_not_of(' ') == std::string::npos) continue;
      const bool answer = k >= 2 && IsAnswerLine(line);
      // The sheet numbers its rows from the same `shown` vector, so question 7 of the booklet is
      // row 7 of the sheet of that version.
      if (first) text = std::to_string(q + 1) + ". " + text;
      html += std::string("<p class=\"") +
              (first    ? "stem"
               : answer ? "answer"
                        : "more") +
              "\">" + Escaped(text) + "</p>";
      first = false;
    }
    html += "</div>";
  }
  return html + "</section>";
}

std::string Pair(Point p) {
  return "[" + Mm(p.x) + "," + Mm(p.y) + "]";
}

// What Prepare and Read keep for the page's next calls.
struct Reading {
  // Set as the last step of Prepare; while it is false, Read and Record refuse to work.
  bool ready = false;
  // Put together from two sources: the orders come from the versions file, the keys from the test
  // itself.
  paper::PaperTest test;
  paper::SheetShape shape;
  paper::SheetReading sheet;
  std::string imageName;
  std::vector<bool> waiting;  // per row of the sheet: doubtful and not settled
  bool versionWaits = false;
  bool idWaits = false;  // the student number not read, and not yet given
};
Reading reading;

const char* StateName(paper::RowState s) {
  switch (s) {
    case paper::RowState::kBlank:
      return "blank";
    case paper::RowState::kOne:
      return "one";
    case paper::RowState::kTwoMarks:
      return "two";
    case paper::RowState::kUnclear:
      return "unclear";
  }
  return "";
}

// A blank row is a clear answer, namely none, and does not hold the record back.
bool Doubtful(const paper::RowReading& r) {
  return r.state == paper::RowState::kTwoMarks || r.state == paper::RowState::kUnclear;
}

}  // namespace

Printed Print(std::string_view codes, std::string_view settingsText, const std::string& name,
              int versions, const std::string& folder, const std::string& pictureFolder) {
  Printed out;
  const ClassroomSettings settings = ReadSettingsText(settingsText).settings;
  const std::string path = WriteTest(codes, name, folder);
  paper::PrintedTest test;
  std::string why;
  // A new seed for each call, so printing the same test again may give other orders. The versions
  // text returned must therefore stay with the papers of this printing.
  const uint32_t seed = static_cast<uint32_t>(std::random_device{}());
  if (!paper::MakeVersions(path, settings, versions, seed, test, why)) {
    out.error = Tr(why.c_str());
    return out;
  }
  // Checked before anything is drawn: Sheet stops at kMaxRows without a word, and the questions
  // beyond would be in the booklet but not on the sheet.
  for (const auto& shown : test.shown)
    if (shown.size() > static_cast<size_t>(paper::kMaxRows)) {
      out.error = Tr("a sheet holds 50 questions at most");
      return out;
    }
  out.versionsCsv = paper::VersionsText(test.orders);
  const std::string testName = std::filesystem::path(path).filename().string();
  for (int v = 0; v < versions; ++v) {
    out.booklets.push_back(Booklet(settings, testName, v, test.shown[v], pictureFolder));
    out.sheets.push_back(Sheet(settings, testName, v, versions, test.shown[v]));
  }
  return out;
}

std::string ToJson(const Printed& p) {
  std::string json = "{\"error\":";
  AppendJsonString(json, p.error);
  json += ",\"versions\":";
  AppendJsonString(json, p.versionsCsv);
  for (const auto* list : {&p.booklets, &p.sheets}) {
    // The list's address tells which of the two is being written, and so which name it gets.
    json += list == &p.booklets ? ",\"booklets\":[" : ",\"sheets\":[";
    for (size_t i = 0; i < list->size(); ++i) {
      if (i) json += ',';
      AppendJsonString(json, (*list)[i]);
    }
    json += ']';
  }
  return json + "}";
}

std::string Prepare(std::string_view versionsCsv, std::string_view codes,
                    std::string_view settingsText, const std::string& name,
                    const std::string& folder) {
  // Emptied first, so that after a failed Prepare no earlier test or sheet is left to work with.
  // The result is empty on success and otherwise the message to show.
  reading = {};
  std::string why;
  int line = 0;
  if (!paper::ReadVersions(versionsCsv, reading.test.orders, why, &line))
    return teacher::Fmt(Tr("khosob-tst scan: %s is no versions file of khosob-tst print: %s\n"),
                        "VERSIONS.csv", Tr(why.c_str()));
  const std::string path = WriteTest(codes, name, folder);
  paper::PrintedTest printed;
  // One version with seed 0 is made just to get the test's hash and keys; its order of questions
  // is not used.
  if (!paper::MakeVersions(path, ReadSettingsText(settingsText).settings, 1, 0, printed, why))
    return Tr(why.c_str());
  // The printed orders refer to the questions of the file as it was then. With a changed file they
  // would point at other questions and keys, so the hashes must agree.
  if (printed.orders.testSha256 != reading.test.orders.testSha256)
    return teacher::Fmt(Tr("khosob-tst scan: %s is not the test file that was printed with %s (it "
                           "has changed since)\n"),
                        std::filesystem::path(path).filename().string().c_str(), "VERSIONS.csv");
  reading.test.keys = printed.keys;
  reading.test.testFile = std::filesystem::path(path).filename().string();
  reading.shape = paper::ShapeOf(reading.test.orders);
  reading.ready = true;
  return "";
}

std::string Read(const paper::GrayImage& image, const std::string& imageName) {
  // Clears what belongs to the previous sheet but keeps the test and its shape, so a pile of
  // sheets needs a single Prepare.
  reading.sheet = {};
  reading.waiting.clear();
  reading.versionWaits = false;
  reading.idWaits = false;
  reading.imageName = imageName;
  if (!reading.ready) return "{\"found\":false,\"why\":\"\"}";
  reading.sheet = paper::ReadSheet(image, reading.shape);
  const paper::SheetReading& s = reading.sheet;
  // Scored here for the findings alone, with an empty time. Record scores again, after the doubts
  // are settled and with the real time.
  const paper::ScoredSheet scored = paper::ScoreSheet(s, reading.test, imageName, {});
  std::string json = std::string("{\"found\":") + (s.marksFound ? "true" : "false") + ",\"why\":";
  AppendJsonString(json, s.whyNotFound.empty() ? "" : Tr(s.whyNotFound.c_str()));
  json += ",\"findings\":[";
  for (size_t i = 0; i < scored.findings.size(); ++i) {
    if (i) json += ',';
    json += "{\"row\":" + std::to_string(scored.findings[i].row) + ",\"text\":";
    AppendJsonString(json, tst::PaperFindingText(scored.findings[i]));
    json += '}';
  }
  json += ']';
  // Without the corner marks there are no positions to give, so the answer ends after the
  // findings.
  if (!s.marksFound) return json + "}";
  // The length in the image of a step of one radius to the right: at 8 pixels to the millimetre, 8
  // times kCircleRadius.
  const double radius =
      paper::Apply(s.toImage, {paper::kCircleRadius, 0}).x - paper::Apply(s.toImage, {0, 0}).x;
  json += ",\"radius\":" + Mm(radius) + ",\"marks\":[";
  for (int i = 0; i < 4; ++i) json += (i ? "," : "") + Pair(s.marks[i]);
  json += "],\"version\":" + std::to_string(s.version.choice) + ",\"studentId\":";
  AppendJsonString(json, s.studentId);
  // Anything but a number fully read waits for SettleStudent.
  reading.idWaits = s.idState != paper::IdState::kRead;
  json += std::string(",\"idWaits\":") + (reading.idWaits ? "true" : "false");
  reading.versionWaits = s.version.state != paper::RowState::kOne;
  json += ",\"versionCircles\":[";
  for (int v = 0; v < reading.shape.versions; ++v)
    json += (v ? "," : "") + Pair(paper::Apply(s.toImage, paper::VersionCircle(v)));
  json += "],\"rows\":[";
  // The choice counts from 1, so version 3 is index 2. While the version is unclear the rows are
  // described by the first one; Record scores by the choice that Settle stores.
  const int version = s.version.state == paper::RowState::kOne ? s.version.choice - 1 : 0;
  const auto& rows = reading.test.orders.versions[static_cast<size_t>(version)].rows;
  for (size_t r = 0; r < s.rows.size() && r < rows.size(); ++r) {
    const paper::RowReading& row = s.rows[r];
    // One entry for each row sent to the page, at the index that Settle later clears.
    reading.waiting.push_back(Doubtful(row));
    json += std::string(r ? "," : "") + "{\"row\":" + std::to_string(r + 1) +
            ",\"question\":" + std::to_string(rows[r].question) + ",\"state\":\"" +
            StateName(row.state) + "\",\"choice\":" + std::to_string(row.choice) + ",\"circles\":[";
    for (size_t a = 0; a < rows[r].answers.size(); ++a)
      json += (a ? "," : "") +
              Pair(paper::Apply(s.toImage, paper::AnswerCircle(static_cast<int>(r) + 1,
                                                               static_cast<int>(a) + 1)));
    json += "]}";
  }
  return json + "]}";
}

bool Settle(int row, int choice) {
  paper::SheetReading& s = reading.sheet;
  if (!s.marksFound) return false;
  // Row 0 stands for the version, which needs a choice from 1 up; answer rows count from 1 and
  // also take 0, for blank. Whenever false is returned, nothing has been changed.
  if (row == 0) {  // the version
    if (choice < 1 || choice > reading.shape.versions) return false;
    s.version.state = paper::RowState::kOne;
    s.version.choice = choice;
    reading.versionWaits = false;
    return true;
  }
  if (row < 1 || row > static_cast<int>(s.rows.size())) return false;
  paper::RowReading& r = s.rows[static_cast<size_t>(row - 1)];
  // `darkness` has one value for each circle of the row, so its size is the highest choice.
  if (choice < 0 || choice > static_cast<int>(r.darkness.size())) return false;
  r.state = choice == 0 ? paper::RowState::kBlank : paper::RowState::kOne;
  r.choice = choice;
  // The teacher's word stands as a clear reading of the row.
  r.darkness.assign(r.darkness.size(), 0.0);
  // Settling a row of four circles on choice 2 leaves the values 0, 1, 0, 0.
  if (choice > 0) r.darkness[static_cast<size_t>(choice - 1)] = 1.0;
  // `waiting` may be shorter than the sheet's rows, because Read stops at the end of the version's
  // rows.
  if (static_cast<size_t>(row - 1) < reading.waiting.size())
    reading.waiting[static_cast<size_t>(row - 1)] = false;
  return true;
}

bool SettleStudent(std::string_view id) {
  paper::SheetReading& s = reading.sheet;
  // A number shorter than kIdDigits is accepted; a longer one, or one with anything but digits, is
  // refused and goes on waiting.
  if (!s.marksFound || id.size() > static_cast<size_t>(paper::kIdDigits)) return false;
  for (char c : id)
    if (c < '0' || c > '9') return false;
  // Nothing given: the record goes without a number, as the teacher chose.
  if (!id.empty()) {
    s.studentId = std::string(id);
    s.idState = paper::IdState::kRead;
  }
  // Lifted for an empty number as well, while idState keeps what the reader found.
  reading.idWaits = false;
  return true;
}

bool Settled() {
  // With no sheet read nothing waits and the answer is true, so Record checks for a test and a
  // found sheet first.
  if (reading.versionWaits || reading.idWaits) return false;
  for (bool w : reading.waiting)
    if (w) return false;
  return true;
}

std::string Record(const LocalTime& when) {
  // An empty string means there is nothing to write down. The state stays as it is, so calling
  // again gives the sheet's record once more; the caller must add it to the file a single time.
  if (!reading.ready || !reading.sheet.marksFound || !Settled()) return "";
  const paper::ScoredSheet scored =
      paper::ScoreSheet(reading.sheet, reading.test, reading.imageName, when);
  return scored.recorded ? RecordLine(scored.record) : "";
}

std::string ResultsHeader() {
  // Starts with the UTF-8 byte-order mark, by which spreadsheet programs recognise the encoding of
  // the Thai text, so it belongs at the very beginning of a new file and nowhere else.
  return "\xEF\xBB\xBF" + std::string(kResultsHeader) + "\r\n";
}

}  // namespace paperpage
