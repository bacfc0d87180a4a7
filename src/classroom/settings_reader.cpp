#include "classroom/settings_reader.h"

#include <cstdio>
#include <filesystem>

#include "classroom/ascii_case.h"
#include "classroom/tis620.h"
#include "classroom/utf8_check.h"
#include "platform/diskio.h"

namespace {

// An English message that the teacher's tools show in the teacher's language
// (teacher::Tr, in a room above this one): marked here, translated there.
constexpr const char* TeacherMessage(const char* english) {
  return english;
}

// A file bigger than this is no settings file: it is read as far as this.
constexpr size_t kLargestFile = 64 * 1024;

// A CR counts as a blank, so that CR CR LF (an editor's slip) ends a line
// as CR LF does.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

// The result is a view into the caller's text, valid only as long as that text; a line of blanks
// alone comes back empty.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// A value as the teacher wrote it, for a message: cut when it is long, and
// with control characters shown as \xNN, so that none reaches the terminal.
std::string Quoted(std::string_view value) {
  constexpr size_t kShown = 40;
  size_t cut = value.size();
  // A Thai character takes three bytes: with 40 bytes of such text, byte 40 is never looked at,
  // but with 60 it is the second byte of the character begun at 39, so the cut moves back to 39.
  if (cut > kShown) {
    // Cut in front of a character, never inside one.
    cut = kShown;
    while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) --cut;
  }
  std::string shown = "\"";
  for (char c : value.substr(0, cut)) {
    // Where char is signed, the bytes of Thai text are negative and would pass for control
    // characters below 0x20.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      shown += escape;
    } else {
      shown += c;
    }
  }
  return shown + (cut < value.size() ? "...\"" : "\"");
}

// yes or no, in any case.
bool ReadYesNo(std::string_view value, bool& out) {
  if (SameTextNoCase(value, "yes")) {
    out = true;
    return true;
  }
  if (SameTextNoCase(value, "no")) {
    out = false;
    return true;
  }
  return false;
}

// A whole number of digits alone, from low to high.
bool ReadWholeNumber(std::string_view value, int low, int high, int& out) {
  // Six digits keep n at 999,999 or less, so the sum below can't overflow an int. Leading zeros
  // count: "045" is 45, but "0000045" is refused.
  if (value.empty() || value.size() > 6) return false;
  int n = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  if (n < low || n > high) return false;
  // Written only once the whole value has passed, so a bad value leaves the default or an earlier
  // good line standing.
  out = n;
  return true;
}

// The report's header texts are names, not essays.
constexpr size_t kLongestReportText = 200;  // as its message says

// Seven whole numbers from 100 down to 0, each lower than the one before,
// between blanks or commas; `bounds` unchanged unless all are sound.
bool ReadGradeBounds(std::string_view value, int (&bounds)[7]) {
  int read[7];
  int n = 0;
  size_t at = 0;
  while (at < value.size()) {
    if (value[at] == ' ' || value[at] == '\t' || value[at] == ',') {
      ++at;
      continue;
    }
    size_t end = at;
    while (end < value.size() && value[end] != ' ' && value[end] != '\t' && value[end] != ',')
      ++end;
    if (n == 7 || !ReadWholeNumber(value.substr(at, end - at), 0, 100, read[n])) return false;
    if (n > 0 && read[n] >= read[n - 1]) return false;
    ++n;
    at = end;
  }
  if (n != 7) return false;
  for (int k = 0; k < 7; ++k) bounds[k] = read[k];
  return true;
}

struct Reader {
  SettingsReading reading;
  int line = 0;

  // The text setting of the report that `key` names, or nullptr.
  std::string* ReportText(std::string_view key) {
    ClassroomSettings& s = reading.settings;
    if (SameTextNoCase(key, "school")) return &s.school;
    if (SameTextNoCase(key, "subject")) return &s.subject;
    if (SameTextNoCase(key, "class")) return &s.className;
    if (SameTextNoCase(key, "teacher")) return &s.teacher;
    return nullptr;
  }

  void Problem(const char* format) { Problem(format, "", false); }
  // A message with the value as written in its %s.
  void Problem(const char* format, std::string_view value) { Problem(format, Quoted(value), true); }
  void Problem(const char* format, const std::string& argument, bool hasArgument) {
    SettingsProblem p;
    p.line = line;
    p.format = format;
    p.argument = argument;
    p.hasArgument = hasArgument;
    if (hasArgument) {
      const std::string f = format;
      const size_t at = f.find("%s");
      p.message = at == std::string::npos ? f : f.substr(0, at) + argument + f.substr(at + 2);
    } else {
      p.message = format;
    }
    reading.problems.push_back(std::move(p));
  }

  void Setting(std::string_view key, std::string_view value) {
    ClassroomSettings& s = reading.settings;
    if (SameTextNoCase(key, "student-id")) {
      if (!ReadYesNo(value, s.askStudentId))
        Problem(TeacherMessage("student-id = %s is left out: write \"student-id = yes\" to ask for "
                               "the student number before each test, or \"student-id = no\""),
                value);
    } else if (SameTextNoCase(key, "results")) {
      if (value.empty()) {
        s.recordResults = false;
        s.resultsFolder.clear();
      } else if (value.find('\0') != std::string_view::npos) {
        Problem(TeacherMessage(
            "results = ... holds a zero byte and is left out: write the folder's name"));
      } else {
        s.recordResults = true;
        s.resultsFolder = std::string(value);
      }
      reading.resultsLine = line;
    } else if (SameTextNoCase(key, "time-limit")) {
      if (!ReadWholeNumber(value, 1, 600, s.timeLimitMinutes))
        Problem(TeacherMessage("time-limit = %s is left out: write the minutes as a whole number "
                               "from 1 to 600 (\"time-limit = 45\"), or leave the line out for no "
                               "limit"),
                value);
    } else if (SameTextNoCase(key, "shuffle-answers")) {
      if (!ReadYesNo(value, s.shuffleAnswers))
        Problem(
            TeacherMessage("shuffle-answers = %s is left out: write \"shuffle-answers = yes\" to "
                           "put the answers of each question in a new order for each session, "
                           "or \"shuffle-answers = no\""),
            value);
    } else if (SameTextNoCase(key, "shuffle-questions")) {
      if (!ReadYesNo(value, s.shuffleQuestions))
        Problem(
            TeacherMessage("shuffle-questions = %s is left out: write \"shuffle-questions = no\" "
                           "to keep the questions in the order of the file, or "
                           "\"shuffle-questions = yes\" for a new order in each session"),
            value);
    } else if (SameTextNoCase(key, "resume")) {
      if (!ReadYesNo(value, s.resumeAttempts))
        Problem(TeacherMessage("resume = %s is left out: write \"resume = no\" to start every "
                               "attempt afresh after a power cut, or \"resume = yes\" (the "
                               "default) to offer to go on with it"),
                value);
    } else if (SameTextNoCase(key, "questions")) {
      if (!ReadWholeNumber(value, 1, 50, s.drawQuestions))
        Problem(TeacherMessage("questions = %s is left out: write how many questions each session "
                               "draws, a whole number from 1 to 50 (\"questions = 20\"), or leave "
                               "the line out to use the test as it is"),
                value);
    } else if (SameTextNoCase(key, "integrity")) {
      if (SameTextNoCase(value, "note"))
        s.integrity = Integrity::kNote;
      else if (SameTextNoCase(value, "full-screen"))
        s.integrity = Integrity::kFullScreen;
      else if (SameTextNoCase(value, "off"))
        s.integrity = Integrity::kOff;
      else
        Problem(TeacherMessage("integrity = %s is left out: write \"integrity = note\" to note "
                               "each time a candidate leaves the test, \"integrity = full-screen\" "
                               "to take the full screen as well, or \"integrity = off\""),
                value);
    } else if (std::string* text = ReportText(key)) {
      if (value.size() > kLongestReportText)
        Problem(TeacherMessage("%s = ... is longer than 200 bytes and is left out: write a shorter "
                               "name"),
                std::string(key), true);
      else
        *text = std::string(value);
    } else if (SameTextNoCase(key, "grades")) {
      if (ReadGradeBounds(value, s.gradeBounds))
        s.gradesGiven = true;
      else
        Problem(
            TeacherMessage("grades = %s is left out: write the lowest percent of the grades 4, "
                           "3.5, 3, 2.5, 2, 1.5 and 1, seven whole numbers from high to low "
                           "(\"grades = 80 75 70 65 60 55 50\"); below the last the grade is 0"),
            value);
    } else if (SameTextNoCase(key, "indicator-pass")) {
      if (ReadWholeNumber(value, 1, 100, s.indicatorPass))
        s.indicatorPassGiven = true;
      else
        Problem(TeacherMessage("indicator-pass = %s is left out: write the lowest percent that "
                               "reaches an indicator, a whole number from 1 to 100 "
                               "(\"indicator-pass = 60\")"),
                value);
    } else {
      Problem(
          TeacherMessage("the key %s is unknown and the line is left out: the keys are "
                         "student-id, results, time-limit, shuffle-answers, shuffle-questions, "
                         "questions, resume, integrity, and for the report school, subject, class, "
                         "teacher, grades and indicator-pass"),
          key);
    }
  }

  void Line(std::string_view text) {
    ++line;
    const std::string_view trimmed = Trim(text);
    if (trimmed.empty() || trimmed.front() == '#') return;
    if (!IsValidUtf8(trimmed)) {
      Problem(
          TeacherMessage("this line is not UTF-8 text and is left out: save KHOSOB.INI as UTF-8"));
      return;
    }
    const size_t equals = trimmed.find('=');
    if (equals == std::string_view::npos) {
      Problem(
          TeacherMessage("this line is left out: write a setting as key = value "
                         "(\"student-id = yes\"), and begin a comment with #"));
      return;
    }
    const std::string_view key = Trim(trimmed.substr(0, equals));
    if (key.empty()) {
      Problem(
          TeacherMessage("this line has no key before its = and is left out: write key = value"));
      return;
    }
    Setting(key, Trim(trimmed.substr(equals + 1)));
  }
};

// UTF-16 after its byte-order mark, as UTF-8. A lone surrogate or an odd
// last byte becomes a byte that is no UTF-8, so that its line is named and
// left out like any line that is not text.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  std::string out;
  out.reserve(bytes.size());
  const auto unit = [&](size_t i) {
    const auto a = static_cast<uint8_t>(bytes[i]), b = static_cast<uint8_t>(bytes[i + 1]);
    return static_cast<char32_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
  };
  size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    const char32_t u = unit(i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
      const char32_t low = unit(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    if (u >= 0xD800 && u <= 0xDFFF)
      out += '\xFF';
    else
      AppendUtf8(out, u);
  }
  if (i < bytes.size()) out += '\xFF';
  return out;
}

// A file that is not UTF-8 and whose every byte above 0x7F is a character
// of TIS-620 / Windows-874 (Notepad's "ANSI" on a Thai Windows), as UTF-8;
// false for any other file.
bool FromTis620(std::string_view text, std::string& out) {
  if (IsValidUtf8(text)) return false;
  out.clear();
  out.reserve(text.size() * 3);
  for (const char c : text) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte < 0x80) {
      out += c;
      continue;
    }
    const char32_t ch = Tis620Character(byte);
    if (ch == 0) return false;
    AppendUtf8(out, ch);
  }
  return true;
}

}  // namespace

SettingsReading ReadSettingsText(std::string_view text) {
  static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  static constexpr std::string_view kUtf16Le = "\xFF\xFE", kUtf16Be = "\xFE\xFF";
  std::string fromUtf16;
  const bool utf16 = text.substr(0, 2) == kUtf16Le || text.substr(0, 2) == kUtf16Be;
  if (utf16) {
    fromUtf16 = Utf16ToUtf8(text.substr(2), text.substr(0, 2) == kUtf16Be);
    text = fromUtf16;
  } else if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    text.remove_prefix(kByteOrderMark.size());
  }
  std::string fromTis620;
  const bool tis620 = !utf16 && FromTis620(text, fromTis620);
  if (tis620) text = fromTis620;
  Reader reader;
  reader.reading.tis620 = tis620;
  reader.reading.utf16 = utf16;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    reader.Line(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return reader.reading;
}

bool IsSettingsFileName(std::string_view path) {
  // The last part as the system parts names ("\" too on Windows).
  std::string_view folder, name;
  SplitAtLastSeparator(path, folder, name);
  return SameTextNoCase(name, kSettingsFileName);
}

SettingsReading ReadSettingsFile(bool* found) {
  if (found) *found = false;
  namespace fs = std::filesystem;
  std::error_code ec;
  // The name as given first, then the same name in any other case.
  fs::path path;
  if (fs::is_regular_file(kSettingsFileName, ec)) path = kSettingsFileName;
  for (fs::directory_iterator it(".", ec), end; path.empty() && !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (IsSettingsFileName(name) && it->is_regular_file(ec)) path = it->path();
  }
  if (path.empty()) return {};
  std::FILE* fp = std::fopen(path.string().c_str(), "rb");
  if (fp == nullptr) return {};
  std::string text(kLargestFile, '\0');
  text.resize(std::fread(text.data(), 1, text.size(), fp));
  const bool failed = std::ferror(fp) != 0;
  std::fclose(fp);
  if (failed) return {};
  if (found) *found = true;
  return ReadSettingsText(text);
}

void LoadClassroomSettings() {
  UseSettings(ReadSettingsFile().settings);
}
