// The reader of KHOSOB.INI on any bytes. Besides not crashing, it keeps its
// promises: every value in force lies in its range, every problem names a
// line of the text in order and says in UTF-8 what to write, and the same
// settings come out with CR LF or LF line ends and with or without a
// byte-order mark.
#pragma once

#include <string>

#include "classroom/settings_reader.h"
#include "classroom/utf8_check.h"
#include "fuzz_support.h"

namespace fuzzsupport {

inline bool SameSettings(const SettingsReading& a, const SettingsReading& b) {
  if (a.problems.size() != b.problems.size()) return false;
  for (size_t i = 0; i < a.problems.size(); ++i)
    if (a.problems[i].line != b.problems[i].line) return false;
  const ClassroomSettings &x = a.settings, &y = b.settings;
  return x.askStudentId == y.askStudentId && x.recordResults == y.recordResults &&
         x.resultsFolder == y.resultsFolder && x.timeLimitMinutes == y.timeLimitMinutes &&
         x.shuffleAnswers == y.shuffleAnswers && x.drawQuestions == y.drawQuestions;
}

inline int FuzzSettings(const uint8_t* data, size_t size) {
  const std::string text(Bytes(data, size));
  const SettingsReading r = ReadSettingsText(text);
  const ClassroomSettings& s = r.settings;
  FUZZ_CHECK(s.timeLimitMinutes == 0 || (s.timeLimitMinutes >= 1 && s.timeLimitMinutes <= 600));
  FUZZ_CHECK(s.drawQuestions == 0 || (s.drawQuestions >= 1 && s.drawQuestions <= 50));
  FUZZ_CHECK(s.recordResults == !s.resultsFolder.empty());
  FUZZ_CHECK(s.resultsFolder.find('\0') == std::string::npos);
  FUZZ_CHECK(IsValidUtf8(s.resultsFolder));
  int lines = 1;
  for (char c : text) lines += c == '\n';
  int previous = 0;
  for (const SettingsProblem& p : r.problems) {
    FUZZ_CHECK(p.line >= previous && p.line >= 1 && p.line <= lines);
    FUZZ_CHECK(!p.message.empty() && IsValidUtf8(p.message));
    previous = p.line;
  }

  // The same text with LF line ends only, and with a byte-order mark; of a
  // text saved as UTF-16 (its own mark in front) neither is the same text.
  if (text.rfind("\xFE\xFF", 0) == 0 || text.rfind("\xFF\xFE", 0) == 0) return 0;
  std::string lf;
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) lf += text[i];
  FUZZ_CHECK(SameSettings(r, ReadSettingsText(lf)));
  if (text.rfind("\xEF\xBB\xBF", 0) != 0)
    FUZZ_CHECK(SameSettings(r, ReadSettingsText("\xEF\xBB\xBF" + text)));
  return 0;
}

}  // namespace fuzzsupport
