#include "teacher/check_settings.h"

namespace tst {

namespace {

std::string YesNo(bool b) {
  return b ? "yes" : "no";
}

// The settings in force, as they would be written.
std::string InForce(const ClassroomSettings& s) {
  std::string text = "student-id = " + YesNo(s.askStudentId);
  text += s.recordResults ? ", results = " + s.resultsFolder : ", results = (off)";
  text += s.timeLimitMinutes > 0 ? ", time-limit = " + std::to_string(s.timeLimitMinutes)
                                 : ", no time limit";
  text += ", shuffle-answers = " + YesNo(s.shuffleAnswers);
  text += s.drawQuestions > 0 ? ", questions = " + std::to_string(s.drawQuestions)
                              : ", every question of the test";
  return text;
}

}  // namespace

void PrintSettingsReport(const std::string& path, const SettingsReading& reading, std::FILE* out) {
  for (const SettingsProblem& p : reading.problems)
    std::fprintf(out, "%s:%d: %s\n", path.c_str(), p.line, p.message.c_str());
  const size_t n = reading.problems.size();
  const std::string found =
      n == 0 ? "nothing to mend" : std::to_string(n) + " finding" + (n == 1 ? "" : "s");
  std::fprintf(out, "%s: the program uses %s; %s\n", path.c_str(),
               InForce(reading.settings).c_str(), found.c_str());
}

}  // namespace tst
