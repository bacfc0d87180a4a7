// The teacher's page's calls into the program (page/teacher.js calls them by
// these names): check the text being written, draw a question's page, give
// the encoded test, read an opened file as text.
#include <emscripten.h>

#include <string>

#include "codec.h"
#include "hosts/web/teacher_page.h"
#include "screen/displaycode.h"
#include "source_text.h"

namespace {

constexpr const char* kCheckFolder = "/tmp/khosob-teacher";

std::string json;
teacherpage::Checked checked;
teacherpage::Picture picture;
std::string text;

void AddString(std::string& out, std::string_view s) {
  out += '"';
  for (char c : s) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (b < 0x20) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\u%04x", b);
      out += hex;
    } else {
      out += c;
    }
  }
  out += '"';
}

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

// A file opened into the text area, as UTF-8 text: a test file (.TST, in
// the program's code) decoded; text in UTF-8 or TIS-620 read as khosob-tst
// encode reads it. JSON: {"text": ..., "tis620": bool, "invisible": n}.
EMSCRIPTEN_KEEPALIVE const char* khosob_teacher_read(const uint8_t* bytes, int size, int testFile) {
  const std::string_view raw(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size));
  json = "{\"text\":";
  if (testFile && !tst::LooksLikeUtf8Text(raw)) {
    AddString(json, displaycode::DecodeToUtf8(raw));
    json += ",\"tis620\":false,\"invisible\":0}";
    return json.c_str();
  }
  const tst::SourceText source = tst::ReadSourceText(raw, tst::SourceEncoding::kGuess);
  AddString(json, source.utf8);
  json += std::string(",\"tis620\":") + (source.fromTis620 ? "true" : "false") +
          ",\"invisible\":" + std::to_string(source.invisible) + "}";
  return json.c_str();
}

}  // extern "C"
