// The teacher's page's calls into the browser's program (page/teacher.js
// calls them by these names): check the text being written, draw a
// question's page, give the encoded test, read an opened file as text, read
// the results files chosen as the report reads them, and khosob-tst report
// itself on the files chosen.
#include <emscripten.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "classroom/sha256.h"
#include "figure/make_picture.h"
#include "figure/question_picture.h"
#include "hosts/web/json_text.h"
#include "hosts/web/page_records.h"
#include "hosts/web/teacher_page.h"
#include "screen/displaycode.h"
#include "teacher/aiken.h"
#include "teacher/codec.h"
#include "teacher/csv_import.h"
#include "teacher/source_text.h"
#include "verbs.h"

namespace {

constexpr const char* kCheckFolder = "/tmp/khosob-teacher";

std::string json;
teacherpage::Checked checked;
teacherpage::Picture picture;
std::vector<uint8_t> made;  // the last picture file made
std::string keptRecords;    // the last results file kept to one test
std::string text;

}  // namespace

extern "C" {

// The findings of `utf8` as the test `name` with `settings` beside it, as
// JSON (valid until the next call).
EMSCRIPTEN_KEEPALIVE const char* khosob_teacher_check(const char* utf8, const char* settings,
                                                      const char* name) {
  checked = teacherpage::Check(utf8, settings, name, kCheckFolder);
  json = teacherpage::ToJson(checked);
  return json.c_str();
}

// The last checked text in the program's code (nothing when it could not be
// encoded).
EMSCRIPTEN_KEEPALIVE const char* khosob_teacher_encoded() {
  return checked.codes.data();
}
EMSCRIPTEN_KEEPALIVE int khosob_teacher_encoded_size() {
  return static_cast<int>(checked.codes.size());
}

// A question picture file (NAME.VUD) made of `width` x `height` RGBA pixels
// as khosob-vud make makes it (`dither` 0: as --no-dither): its size in
// bytes, 0 when there is none; the bytes are then at khosob_teacher_made.
EMSCRIPTEN_KEEPALIVE int khosob_teacher_make_picture(const uint8_t* rgba, int width, int height,
                                                     int dither) {
  made.clear();
  if (width < 1 || height < 1 || width > kQuestionPictureMaxWidth ||
      height > kQuestionPictureMaxHeight)
    return 0;
  const std::vector<uint8_t> pixels(rgba, rgba + static_cast<size_t>(width) * height * 4);
  if (!WriteQuestionPicture(MakeQuestionPicture(pixels, width, height, dither != 0), made))
    made.clear();
  return static_cast<int>(made.size());
}
EMSCRIPTEN_KEEPALIVE const uint8_t* khosob_teacher_made() {
  return made.data();
}

// Draws question `question` of the last check: 1 when drawn, and then
// its pixels, size and background are there to take.
EMSCRIPTEN_KEEPALIVE int khosob_teacher_preview(int question, int mono) {
  return teacherpage::Preview(question, mono != 0, picture) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE const uint8_t* khosob_teacher_pixels() {
  return picture.pixels.data();
}
EMSCRIPTEN_KEEPALIVE int khosob_teacher_width() {
  return picture.width;
}
EMSCRIPTEN_KEEPALIVE int khosob_teacher_height() {
  return picture.height;
}
EMSCRIPTEN_KEEPALIVE int khosob_teacher_background() {
  return picture.background;
}

// A file opened into the text area, as UTF-8 text. `kind` 1: a test file
// (.TST, in the program's code) decoded; 2: a spreadsheet's CSV; else text.
// Text and CSV are read in UTF-8 or TIS-620 as khosob-tst encode reads
// them; an Aiken bank (its "ANSWER:" lines) and a CSV are made a test as
// from-aiken and from-csv make it. JSON: {"text", "tis620", "invisible",
// "from", "written", "leftOut": [{"line", "message"}], "notes": [the same],
// "error"}: `notes` tells of questions kept that look other than written.
EMSCRIPTEN_KEEPALIVE const char* khosob_teacher_read(const uint8_t* bytes, int size, int kind) {
  const std::string_view raw(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size));
  json = "{\"text\":";
  if (kind == 1 && !tst::LooksLikeUtf8Text(raw)) {
    AppendJsonString(json, displaycode::DecodeToUtf8(raw));
    json += ",\"tis620\":false,\"invisible\":0}";
    return json.c_str();
  }
  const tst::SourceText source = tst::ReadSourceText(raw, tst::SourceEncoding::kGuess);
  const bool aiken = kind != 2 && (source.utf8.starts_with("ANSWER:") ||
                                   source.utf8.find("\nANSWER:") != std::string::npos);
  std::string from, error;
  std::vector<tst::LineNote> leftOut, notes;
  int written = 0;
  std::string text = source.utf8;
  if (kind == 2 || aiken) {
    from = kind == 2 ? "CSV" : "Aiken";
    const std::string test = kind == 2 ? tst::CsvToTest(source.utf8, leftOut, notes, written, error)
                                       : tst::AikenToTest(source.utf8, leftOut, notes, written);
    text = displaycode::DecodeToUtf8(test);
  }
  AppendJsonString(json, text);
  json += std::string(",\"tis620\":") + (source.fromTis620 ? "true" : "false") +
          ",\"invisible\":" + std::to_string(source.invisible);
  if (!from.empty()) {
    json += ",\"from\":\"" + from + "\",\"written\":" + std::to_string(written);
    for (const auto& [name, list] : {std::pair{"leftOut", &leftOut}, std::pair{"notes", &notes}}) {
      json += std::string(",\"") + name + "\":[";
      for (size_t i = 0; i < list->size(); ++i) {
        if (i) json += ',';
        json += "{\"line\":" + std::to_string((*list)[i].line) + ",\"message\":";
        AppendJsonString(json, (*list)[i].message);
        json += '}';
      }
      json += ']';
    }
  }
  if (!error.empty()) {
    json += ",\"error\":";
    AppendJsonString(json, error);
  }
  json += '}';
  return json.c_str();
}

// The tests the records of a results file name, read as khosob-tst report
// reads them: JSON [{"file", "sha", "records"}] (valid until the next call).
EMSCRIPTEN_KEEPALIVE const char* khosob_teacher_tests_recorded(const uint8_t* bytes, int size) {
  json = teacherpage::TestsRecordedJson(teacherpage::TestsRecorded(
      std::string_view(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size))));
  return json.c_str();
}

// A results file without the records of every test but `file` of content
// `sha`: its size; the bytes are then at khosob_teacher_kept_records.
EMSCRIPTEN_KEEPALIVE int khosob_teacher_keep_records(const uint8_t* bytes, int size,
                                                     const char* file, const char* sha) {
  keptRecords = teacherpage::KeepRecordsOf(
      std::string_view(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size)), file, sha);
  return static_cast<int>(keptRecords.size());
}
EMSCRIPTEN_KEEPALIVE const char* khosob_teacher_kept_records() {
  return keptRecords.data();
}

// The SHA-256 of the bytes in hex, as a results record names its test.
EMSCRIPTEN_KEEPALIVE const char* khosob_teacher_sha256(const uint8_t* bytes, int size) {
  json =
      Sha256Hex(std::string_view(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size)));
  return json.c_str();
}

// khosob-tst report with `args` (one a line) run in `folder`, where the page
// has put the files chosen under their own names, so that the report names
// them as the teacher knows them: its exit code. What it prints comes to the
// page as the program's standard output and error. The program's own folder
// is its current one again afterwards.
EMSCRIPTEN_KEEPALIVE int khosob_teacher_report(const char* folder, const char* args) {
  std::vector<std::string> list;
  std::string_view rest = args;
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    list.emplace_back(rest.substr(0, end));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  char here[4096];
  if (getcwd(here, sizeof here) == nullptr || chdir(folder) != 0) return 2;
  const int code = tst::RunReport(list);
  std::fflush(stdout);
  std::fflush(stderr);
  if (chdir(here) != 0) std::fputs("khosob: cannot go back to the program's folder\n", stderr);
  return code;
}

}  // extern "C"
