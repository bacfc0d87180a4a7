// The check of KHOSOB.INI: what it names in a settings file, and the
// settings it says are in force.
#include "teacher/check_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tst_fixture.h"

namespace {

struct IniCase {
  const char* name;
  std::string bytes;                // of KHOSOB.INI
  int outcome;                      // 0 nothing found, 1 a finding, 2 unreadable
  std::vector<std::string> saying;  // each somewhere in the output
  std::vector<std::string> files;   // made beside KHOSOB.INI first
};

// UTF-8 text (of the Basic Multilingual Plane) as UTF-16 with its byte-order
// mark, little-endian as Windows editors save it, or big-endian.
std::string Utf16(const std::string& utf8, bool bigEndian = false) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<uint8_t>(utf8[i]);
    unsigned cp = b, n = 1;
    if (b >= 0xE0) {
      cp = b & 0x0F;
      n = 3;
    } else if (b >= 0xC0) {
      cp = b & 0x1F;
      n = 2;
    }
    for (unsigned k = 1; k < n; ++k) cp = cp << 6 | (static_cast<uint8_t>(utf8[i + k]) & 0x3F);
    i += n;
    const char hi = static_cast<char>(cp >> 8), lo = static_cast<char>(cp & 0xFF);
    out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
  }
  return out;
}

// What khosob-tst check does with a settings file: 0 nothing found, 1 a
// finding.
int CheckSettingsFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const SettingsReading reading = tst::CheckSettingsText(path, bytes);
  tst::PrintSettingsReport(path, reading, stdout);
  return reading.problems.empty() ? 0 : 1;
}

void PrintTo(const IniCase& c, std::ostream* os) {
  *os << c.name;
}

class CheckIni : public ::testing::TestWithParam<IniCase> {};

TEST_P(CheckIni, NamesWhatTheProgramWillDo) {
  const IniCase& c = GetParam();
  tstfixture::TempDir dir;
  for (const std::string& f : c.files) dir.Write(f, "x");
  const std::string path = dir.Write("KHOSOB.INI", c.bytes);
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  const int outcome = CheckSettingsFile(path);
  const std::string out =
      ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(outcome, c.outcome) << out;
  for (const std::string& words : c.saying)
    EXPECT_NE(out.find(words), std::string::npos) << "no \"" << words << "\" in:\n" << out;
}

INSTANTIATE_TEST_SUITE_P(
    Files, CheckIni,
    ::testing::Values(
        IniCase{"the defaults shuffle the questions",
                "",
                0,
                {"shuffle-questions = yes", "nothing to mend"}},
        IniCase{"the question order of the file",
                "shuffle-questions = no\n",
                0,
                {"shuffle-questions = no", "nothing to mend"}},
        IniCase{"a bad value of the question order",
                "shuffle-questions = sometimes\n",
                1,
                {":1: shuffle-questions = \"sometimes\" is left out", "shuffle-questions = yes"}},
        // The results folder: the program makes it, but never the folders above.
        IniCase{
            "a results folder beside KHOSOB.INI", "results = RESULTS\n", 0, {"nothing to mend"}},
        IniCase{"a results folder in a folder that is missing",
                "# lab\nresults = /nonexistent/khosob/RESULTS\n",
                1,
                {":2: results = /nonexistent/khosob/RESULTS: the folder above it, "
                 "/nonexistent/khosob, does not exist",
                 "1 finding"}},
        IniCase{"a relative results folder in a missing folder",
                "results = share/RESULTS/\n",
                1,
                {":1: results = share/RESULTS/: the folder above it", "does not exist"}},
        IniCase{"a results folder that is a file",
                "results = NOTES\n",
                1,
                {":1: results = NOTES: this is a file, not a folder"},
                {"NOTES"}},
        IniCase{"results turned off is not looked for", "results =\n", 0, {"results = (off)"}},
        // UTF-16, as Windows Notepad may save it, is read as the program reads it.
        IniCase{
            "UTF-16 little-endian",
            Utf16("# ห้อง 2\r\nstudent-id = yes\r\nshuffle-questions = no\r\n"),
            0,
            {"saved as UTF-16", "student-id = yes", "shuffle-questions = no", "nothing to mend"}},
        IniCase{"TIS-620, as Thai Windows' Notepad saves ANSI",
                "# \xCB\xE9\xCD\xA7 2\r\nstudent-id = yes\r\n",
                0,
                {"saved as TIS-620", "student-id = yes", "nothing to mend"}},
        IniCase{"UTF-16 big-endian",
                Utf16("time-limit = 45\n", true),
                0,
                {"time-limit = 45", "nothing to mend"}},
        IniCase{"UTF-16 with a lone surrogate",
                Utf16("student-id = yes\n") + std::string("\x00\xD8\n\x00", 4),
                1,
                {":2: this line is not UTF-8 text", "student-id = yes"}}));

}  // namespace
