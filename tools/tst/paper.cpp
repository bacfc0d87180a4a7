// print and scan: a test on paper, and its filled answer sheets back as
// results records.
#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <random>
#include <set>

#include "classroom/records.h"
#include "classroom/settings_reader.h"
#include "classroom/sha256.h"
#include "image_decode.h"
#include "paper/sheet_layout.h"
#include "paper/sheet_reader.h"
#include "paper/sheet_score.h"
#include "paper/version_orders.h"
#include "paper/versions_file.h"
#include "paper_pages.h"
#include "platform/files.h"
#include "platform/host.h"
#include "streams.h"
#include "teacher/i18n.h"
#include "teacher/paper_findings.h"
#include "teacher/report/roster.h"
#include "teacher/tst_files.h"
#include "verbs.h"

namespace fs = std::filesystem;

namespace tst {

using teacher::Fmt;
using teacher::Tr;

namespace {

const char* PrintUsage() {
  return Tr(
      "usage: khosob-tst print [--versions N] [--sheets ROSTER.csv | --sheets N] TEST.TST OUT/\n"
      "Writes into the folder OUT (made when missing) the booklet of each version\n"
      "(BOOKLET-1.pdf for ชุด ก, BOOKLET-2.pdf for ชุด ข, ...), the answer sheets\n"
      "(SHEETS.pdf: one per version, N of them, or one per student of the roster with\n"
      "the number and name printed) and VERSIONS.csv, the versions' orders that scan\n"
      "reads the sheets by. N versions: 1 to 8 (1 when left out). The questions and\n"
      "answers are shuffled per version as KHOSOB.INI beside the test shuffles them.\n"
      "exit code: 0 done; 2 a file could not be read or written, or a wrong command line\n");
}

const char* ScanUsage() {
  return Tr(
      "usage: khosob-tst scan --test TEST.TST --versions OUT/VERSIONS.csv [--roster ROSTER.csv]\n"
      "                       IMAGES... > RESULTS/paper.csv\n"
      "Reads filled answer sheets (PNG or JPEG scans or photographs) and writes one\n"
      "results record per sheet to standard output. What cannot be told for sure (two\n"
      "marks in a row, a mark too light to tell from an erasure, a student number that\n"
      "cannot be read or is not on the roster, a sheet whose corner marks are not\n"
      "found) is named on standard error with the file and the question; such a row is\n"
      "left blank, such a number left out, and a sheet without its marks or version\n"
      "gives no record.\n"
      "exit code: 0 every sheet read clearly; 1 something was named; 2 a file could not\n"
      "be read, or a wrong command line\n");
}

// KHOSOB.INI beside the test, or in the current folder; the defaults
// without one.
ClassroomSettings SettingsFor(const std::string& test) {
  // The error_code forms keep a missing or unreadable folder from throwing: the listing is then
  // empty and control falls through to ReadSettingsFile at the end.
  std::error_code error;
  const fs::path folder = fs::path(test).parent_path();
  // A bare name such as TEST.TST has an empty parent path, which cannot be listed, so "." stands
  // in for it.
  for (const auto& entry : fs::directory_iterator(folder.empty() ? "." : folder, error)) {
    if (!IsSettingsFileName(entry.path().filename().string()) || !entry.is_regular_file(error))
      continue;
    std::string bytes, problem;
    // A settings file that cannot be read does not end the search. At most the first 64 KiB are
    // parsed, and the view points into bytes, which must stay alive until the parse is done.
    if (ReadInput(entry.path().string(), bytes, problem))
      return ReadSettingsText(std::string_view(bytes).substr(0, 64 * 1024)).settings;
  }
  return ReadSettingsFile().settings;
}

// Returns false only when the bytes cannot be read. Notes about the contents are printed and the
// roster is still used, so callers look at roster.given to learn whether there is a list to work
// from.
bool ReadRosterFile(const std::string& path, Roster& roster) {
  std::string bytes, error;
  if (!ReadInput(path, bytes, error)) {
    std::fprintf(stderr, "khosob-tst: %s: %s\n", ShownName(path).c_str(), error.c_str());
    return false;
  }
  std::vector<ReadNote> notes;
  ReadRoster(bytes, ShownName(path), roster, notes);
  for (const ReadNote& note : notes) std::fprintf(stderr, "%s\n", NoteText(note).c_str());
  return true;
}

// The time of the reading, as a session's record gives its times.
::LocalTime Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
  std::tm utc{};
  gmtime_s(&utc, &now);
#else
  localtime_r(&now, &local);
  std::tm utc{};
  gmtime_r(&now, &utc);
#endif
  ::LocalTime t;
  // std::tm counts years from 1900 and months from 0, hence the two corrections. The fields are
  // copied before mktime runs below, since mktime may rewrite the struct it is given.
  t.year = local.tm_year + 1900, t.month = local.tm_mon + 1, t.day = local.tm_mday;
  t.dayOfWeek = local.tm_wday;
  t.hour = local.tm_hour, t.minute = local.tm_min, t.second = local.tm_sec;
  // The offset from UTC: local time read as if it were UTC, less the time.
  utc.tm_isdst = local.tm_isdst;
  // mktime takes both structs as local time, so their difference is the offset: at 14:00 in a
  // UTC+7 zone the UTC struct says 07:00, the difference is 25200 seconds, and the result is 420.
  // Sharing one tm_isdst keeps a summer-time hour from entering on one side only.
  t.utcOffsetMinutes = static_cast<int>(std::difftime(std::mktime(&local), std::mktime(&utc)) / 60);
  return t;
}

// Decides whether a student number can go into the number field of a sheet. The length is that of
// the text, so leading zeros count as digits.
bool AllDigitsShort(const std::string& id) {
  return AllDigits(id) && id.size() <= static_cast<size_t>(paper::kIdDigits);
}

}  // namespace

// Everything that can be refused is checked before the output folder is made. The orders are then
// written first, the booklets next and the answer sheets last, so no PDF exists without the orders
// that scan needs to read it. Any failure returns 2 at once and leaves the files already written
// in place.
int RunPrint(const std::vector<std::string>& args) {
  int versions = 1;
  std::string sheets;
  std::vector<std::string> files;
  for (size_t i = 0; i < args.size(); ++i) {
    if ((args[i] == "--versions" || args[i] == "--sheets") && i + 1 < args.size()) {
      if (args[i] == "--sheets") {
        sheets = args[++i];
        continue;
      }
      const std::string& n = args[++i];
      // Anything but a single digit becomes 0 and fails the range check below: "3" gives 3, while
      // "12" and "x" both give 0.
      versions = AllDigits(n) && n.size() == 1 ? n[0] - '0' : 0;
      if (versions < 1 || versions > paper::kMaxVersions) {
        std::fputs(Tr("khosob-tst print: --versions takes 1 to 8\n"), stderr);
        return 2;
      }
    } else if (args[i] == "--help" || args[i] == "-h") {
      std::fputs(PrintUsage(), stdout);
      return 0;
    } else {
      files.push_back(args[i]);
    }
  }
  if (files.size() != 2) {
    std::fputs(PrintUsage(), stderr);
    return 2;
  }
  const std::string& testPath = files[0];
  const fs::path out = files[1];

  // The students or the count of sheets.
  Roster roster;
  // With no --sheets there is one sheet per version. The value is ignored when a roster is given.
  int blankSheets = versions;
  if (!sheets.empty()) {
    // Up to four digits are a count, anything else is a roster's path: "30" asks for 30 sheets,
    // while "12345" is opened as a file. The length limit also keeps std::stoi from overflowing.
    if (AllDigits(sheets) && sheets.size() <= 4) {
      blankSheets = std::stoi(sheets);
      if (blankSheets < 1) {
        std::fputs(Tr("khosob-tst print: --sheets takes a roster or 1 to 9999\n"), stderr);
        return 2;
      }
    } else if (!ReadRosterFile(sheets, roster)) {
      return 2;
    }
  }

  const ClassroomSettings settings = SettingsFor(testPath);
  paper::PrintedTest test;
  std::string why;
  std::random_device entropy;
  // The seed changes from run to run, so a later run cannot be counted on to repeat the shuffle.
  // Scan therefore works from the saved orders.
  const uint32_t seed = entropy() ^ static_cast<uint32_t>(std::time(nullptr));
  if (!paper::MakeVersions(testPath, settings, versions, seed, test, why)) {
    std::fprintf(stderr, "khosob-tst print: %s: %s\n", ShownName(testPath).c_str(),
                 Tr(why.c_str()));
    return 2;
  }
  // Each version is checked against the rows a sheet has, while nothing has been written yet.
  for (const auto& shown : test.shown)
    if (shown.size() > static_cast<size_t>(paper::kMaxRows)) {
      std::fputs(Tr("khosob-tst print: a sheet holds 50 questions at most\n"), stderr);
      return 2;
    }

  // The orders of sheets already handed out must never be replaced: a
  // folder that holds them is not printed into again.
  std::error_code error;
  // The error is not looked at here: an existing folder is fine, and one that could not be made,
  // for instance because its parent is missing, shows up when VERSIONS.csv is written.
  fs::create_directory(out, error);
  const fs::path versionsPath = out / "VERSIONS.csv";
  if (fs::exists(versionsPath, error)) {
    std::fprintf(stderr,
                 Tr("khosob-tst print: %s already holds the orders of a print; the sheets "
                    "filled on it could no longer be read by them: print into another folder\n"),
                 versionsPath.string().c_str());
    return 2;
  }
  if (!WriteWhole(versionsPath.string(), paper::VersionsText(test.orders), testPath, why)) {
    std::fprintf(stderr, "khosob-tst print: %s: %s\n", versionsPath.string().c_str(), why.c_str());
    return 2;
  }

  paperprint::PageHeader header{settings.school, settings.subject, settings.className,
                                settings.teacher, fs::path(testPath).filename().string()};
  // Pictures are looked up from the test's own folder; this is empty when the test was named
  // without one.
  const std::string pictures = fs::path(testPath).parent_path().string();
  // Versions count from 0 in the code and from 1 in file names, so v = 0 writes BOOKLET-1.pdf.
  for (int v = 0; v < versions; ++v) {
    const fs::path booklet = out / ("BOOKLET-" + std::to_string(v + 1) + ".pdf");
    if (!paperprint::WritePdf(
            booklet.string(),
            [&](cairo_t* cr) { paperprint::DrawBooklet(cr, header, v, test.shown[v], pictures); },
            why)) {
      std::fprintf(stderr, "khosob-tst print: %s: %s\n", booklet.string().c_str(), why.c_str());
      return 2;
    }
  }
  std::vector<paperprint::SheetFace> faces;
  // The labels are gathered in the order this version shows its questions, so the rows of a sheet
  // line up with the booklet of the same version and not with the test file.
  auto faceOf = [&](int v) {
    paperprint::SheetFace face;
    face.version = v;
    face.versions = versions;
    for (const QuestionRecord& r : test.shown[v])
      face.labels.push_back(paperprint::CircleLabels(r));
    return face;
  };
  if (roster.given) {
    for (const RosterEntry* student : roster.order) {
      // The number of faces made so far deals the versions out in turn: with 3 versions the first
      // five students get 0, 1, 2, 0, 1. Each student adds exactly one face, which keeps the turn
      // in step with the roster.
      paperprint::SheetFace face = faceOf(static_cast<int>(faces.size()) % versions);
      face.name = student->name;
      face.className = student->className;
      if (AllDigitsShort(student->id)) {
        face.studentId = student->id;
      } else {
        // Printed as text; the student fills the number in.
        face.name += "  (" + student->id + ")";
        std::fprintf(stderr,
                     Tr("khosob-tst print: %s: the student number \"%s\" is not 1 to 10 digits; "
                        "the sheet leaves it to be filled in\n"),
                     ShownName(sheets).c_str(), student->id.c_str());
      }
      faces.push_back(std::move(face));
    }
  } else {
    for (int i = 0; i < blankSheets; ++i) faces.push_back(faceOf(i % versions));
  }
  const fs::path sheetsPath = out / "SHEETS.pdf";
  // All sheets share one PDF. cairo_show_page ends the page after each face; without it the faces
  // would be drawn over one another.
  if (!paperprint::WritePdf(
          sheetsPath.string(),
          [&](cairo_t* cr) {
            for (const paperprint::SheetFace& face : faces) {
              paperprint::DrawAnswerSheet(cr, header, face);
              cairo_show_page(cr);
            }
          },
          why)) {
    std::fprintf(stderr, "khosob-tst print: %s: %s\n", sheetsPath.string().c_str(), why.c_str());
    return 2;
  }
  // A translation of this text must keep the two %d and the %s in this order, because the
  // arguments are passed by position.
  std::printf(Tr("%d booklets, %d answer sheets and the versions' orders written into %s\n"),
              versions, static_cast<int>(faces.size()), out.string().c_str());
  return 0;
}

namespace {}  // namespace

// The versions file supplies the orders and the test file supplies the keys; once the two are
// shown to belong together, each image is read, scored and added to one CSV text. Problems with
// the setup return 2 before any image is opened, while a bad image only affects the exit code.
int RunScan(const std::vector<std::string>& args) {
  std::string testPath, versionsPath, rosterPath;
  std::vector<std::string> images;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--test" && i + 1 < args.size())
      testPath = args[++i];
    else if (args[i] == "--versions" && i + 1 < args.size())
      versionsPath = args[++i];
    else if (args[i] == "--roster" && i + 1 < args.size())
      rosterPath = args[++i];
    else if (args[i] == "--help" || args[i] == "-h") {
      std::fputs(ScanUsage(), stdout);
      return 0;
    } else
      images.push_back(args[i]);
  }
  if (testPath.empty() || versionsPath.empty() || images.empty()) {
    std::fputs(ScanUsage(), stderr);
    return 2;
  }
  std::string bytes, why;
  paper::PaperTest test;
  if (!ReadInput(versionsPath, bytes, why)) {
    std::fprintf(stderr, "khosob-tst scan: %s: %s\n", ShownName(versionsPath).c_str(), why.c_str());
    return 2;
  }
  int line = 0;
  // The line number stays 0 unless the reader sets it, which selects the message without a line.
  if (!paper::ReadVersions(bytes, test.orders, why, &line)) {
    if (line > 0)
      std::fprintf(stderr,
                   Tr("khosob-tst scan: %s is no versions file of khosob-tst print: line %d: %s\n"),
                   ShownName(versionsPath).c_str(), line, Tr(why.c_str()));
    else
      std::fprintf(stderr, Tr("khosob-tst scan: %s is no versions file of khosob-tst print: %s\n"),
                   ShownName(versionsPath).c_str(), Tr(why.c_str()));
    return 2;
  }
  paper::PrintedTest printed;
  // Only the keys, the hash and the questions value are taken from this result. Its shuffle is
  // dropped, so one version and a fixed seed are enough.
  if (!paper::MakeVersions(testPath, SettingsFor(testPath), 1, 0, printed, why)) {
    std::fprintf(stderr, "khosob-tst scan: %s: %s\n", ShownName(testPath).c_str(), Tr(why.c_str()));
    return 2;
  }
  // Keys from an edited test could mark the sheets by other answers than those printed, so a
  // mismatch stops the scan before the keys are copied.
  if (printed.orders.testSha256 != test.orders.testSha256 ||
      printed.orders.questions != test.orders.questions) {
    std::fprintf(stderr,
                 Tr("khosob-tst scan: %s is not the test file that was printed with %s (it has "
                    "changed since)\n"),
                 ShownName(testPath).c_str(), ShownName(versionsPath).c_str());
    return 2;
  }
  test.keys = printed.keys;
  test.testFile = fs::path(testPath).filename().string();
  Roster roster;
  if (!rosterPath.empty() && !ReadRosterFile(rosterPath, roster)) return 2;
  // Stays empty without a roster, and calling an empty std::function throws, so it has to be
  // tested before use. When set, it refers to the local roster, which must outlive the loop.
  std::function<bool(const std::string&)> onRoster;
  if (roster.given) onRoster = [&](const std::string& id) { return roster.Find(id) != nullptr; };

  const paper::SheetShape shape = paper::ShapeOf(test.orders);
  // The UTF-8 byte order mark lets spreadsheet programs recognise the encoding of Thai text.
  std::string out = "\xEF\xBB\xBF" + std::string(kResultsHeader) + "\r\n";
  int named = 0, unreadable = 0;
  // Taken once, so all records of a run carry the same time.
  const ::LocalTime now = Now();
  for (const std::string& path : images) {
    paper::GrayImage image;
    // The decoder runs only if the file was read, so why holds the reason of whichever step
    // failed. The remaining images are still processed.
    if (!ReadInput(path, bytes, why) || !paperprint::DecodeImage(bytes, image, why)) {
      std::fprintf(stderr, "%s: %s\n", ShownName(path).c_str(), Tr(why.c_str()));
      ++unreadable;
      continue;
    }
    const paper::SheetReading reading = paper::ReadSheet(image, shape);
    const paper::ScoredSheet sheet =
        paper::ScoreSheet(reading, test, fs::path(path).filename().string(), now, onRoster);
    for (const paper::Finding& f : sheet.findings)
      std::fprintf(stderr, "%s: %s\n", ShownName(path).c_str(), PaperFindingText(f).c_str());
    // Counts sheets, not findings. A sheet with findings may still have a record, so the two are
    // tested separately.
    if (!sheet.findings.empty()) ++named;
    if (sheet.recorded) out += RecordLine(sheet.record);
  }
  // The rows go out together after the last image, including those of a run that ends with 2
  // because some other image was unreadable.
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
  // An unreadable image outranks findings: one such file and three sheets with findings give 2,
  // not 1.
  if (unreadable > 0) return 2;
  return named > 0 ? 1 : 0;
}

}  // namespace tst
