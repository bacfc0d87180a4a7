// khosob-tst check KHOSOB.INI: what it names in a settings file, and the
// settings it says are in force.
#include "check_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tst_fixture.h"

namespace {

struct IniCase {
  const char* name;
  std::string bytes;                // of KHOSOB.INI
  int outcome;                      // 0 nothing found, 1 a finding, 2 unreadable
  std::vector<std::string> saying;  // each somewhere in the output
};

void PrintTo(const IniCase& c, std::ostream* os) {
  *os << c.name;
}

class CheckIni : public ::testing::TestWithParam<IniCase> {};

TEST_P(CheckIni, NamesWhatTheProgramWillDo) {
  const IniCase& c = GetParam();
  tstfixture::TempDir dir;
  const std::string path = dir.Write("KHOSOB.INI", c.bytes);
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  const int outcome = tst::CheckSettingsFile(path);
  const std::string out =
      ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(outcome, c.outcome) << out;
  for (const std::string& words : c.saying)
    EXPECT_NE(out.find(words), std::string::npos) << "no \"" << words << "\" in:\n" << out;
}

INSTANTIATE_TEST_SUITE_P(Files, CheckIni,
                         ::testing::Values(IniCase{"the defaults shuffle the questions",
                                                   "",
                                                   0,
                                                   {"shuffle-questions = yes", "nothing to mend"}},
                                           IniCase{"the question order of the file",
                                                   "shuffle-questions = no\n",
                                                   0,
                                                   {"shuffle-questions = no", "nothing to mend"}},
                                           IniCase{
                                               "a bad value of the question order",
                                               "shuffle-questions = sometimes\n",
                                               1,
                                               {":1: shuffle-questions = \"sometimes\" is left out",
                                                "shuffle-questions = yes"}}));

}  // namespace
