// The teacher's page's calls on paper (page/paper.js calls them by these
// names): print the test, read a filled sheet from the browser's pixels,
// settle its doubtful rows, give its results record.
#include <emscripten.h>

#include <ctime>
#include <string>

#include "hosts/web/paper_page.h"

namespace {

constexpr const char* kPaperFolder = "/tmp/khosob-paper";
// Where the page keeps the pictures opened with the test (teacher.js).
constexpr const char* kPictureFolder = "/tmp/khosob-teacher";
std::string json;

}  // namespace

extern "C" {

// The booklets, sheets and VERSIONS.csv of `versions` versions of the test
// in `codes` (the program's code, as khosob_teacher_encoded gives it), as
// JSON (valid until the next call).
EMSCRIPTEN_KEEPALIVE const char* khosob_paper_print(const char* codes, int size,
                                                    const char* settings, const char* name,
                                                    int versions) {
  json =
      paperpage::ToJson(paperpage::Print(std::string_view(codes, static_cast<size_t>(size)),
                                         settings, name, versions, kPaperFolder, kPictureFolder));
  return json.c_str();
}

// Makes ready to read the sheets of the print of `versionsCsv`: "" or why not.
EMSCRIPTEN_KEEPALIVE const char* khosob_paper_prepare(const char* versionsCsv, const char* codes,
                                                      int size, const char* settings,
                                                      const char* name) {
  json = paperpage::Prepare(versionsCsv, std::string_view(codes, static_cast<size_t>(size)),
                            settings, name, kPaperFolder);
  return json.c_str();
}

// Reads a sheet of `width` x `height` grey pixels; JSON as paper_page.h says.
EMSCRIPTEN_KEEPALIVE const char* khosob_paper_read(const uint8_t* grey, int width, int height,
                                                   const char* name) {
  paper::GrayImage image;
  if (width > 0 && height > 0 && static_cast<long long>(width) * height <= 64LL * 1000 * 1000) {
    image.width = width;
    image.height = height;
    image.pixels.assign(grey, grey + static_cast<size_t>(width) * height);
  }
  json = paperpage::Read(image, name);
  return json.c_str();
}

EMSCRIPTEN_KEEPALIVE int khosob_paper_settle(int row, int choice) {
  return paperpage::Settle(row, choice) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int khosob_paper_settle_student(const char* id) {
  return paperpage::SettleStudent(id) ? 1 : 0;
}

// The sheet's record line, "" while a row waits for the teacher.
EMSCRIPTEN_KEEPALIVE const char* khosob_paper_record() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  LocalTime t;
  t.year = local.tm_year + 1900, t.month = local.tm_mon + 1, t.day = local.tm_mday;
  t.dayOfWeek = local.tm_wday, t.hour = local.tm_hour, t.minute = local.tm_min;
  t.second = local.tm_sec;
  t.utcOffsetMinutes = static_cast<int>(local.tm_gmtoff / 60);
  json = paperpage::Record(t);
  return json.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* khosob_paper_header() {
  json = paperpage::ResultsHeader();
  return json.c_str();
}

}  // extern "C"
