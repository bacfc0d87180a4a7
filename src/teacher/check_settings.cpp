#include "teacher/check_settings.h"

#include "platform/files.h"
#include "teacher/check.h"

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

int CheckSettingsFile(const std::string& path) {
  std::string text;
  // Found without regard to case, as the program finds it.
  std::FILE* fp = std::fopen(ResolveName(path).c_str(), "rb");
  bool readable = fp != nullptr;
  if (fp != nullptr) {
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, fp)) > 0) text.append(chunk, got);
    readable = std::ferror(fp) == 0;  // a folder of that name fails here
    std::fclose(fp);
  }
  if (!readable) {
    std::fprintf(stderr, "%s: cannot be read\n", path.c_str());
    return 2;
  }
  const SettingsReading reading = ReadSettingsText(text);
  PrintSettingsReport(path, reading, stdout);
  return reading.problems.empty() ? 0 : 1;
}

int RunCheckFiles(const std::vector<std::string>& files) {
  if (files.empty()) return RunCheck(files);
  int worst = 0;
  for (const std::string& file : files) {
    const int outcome = IsSettingsFileName(file) ? CheckSettingsFile(file) : RunCheck({file});
    if (outcome == 2 || (outcome == 1 && worst == 0)) worst = outcome;
  }
  return worst;
}

}  // namespace tst
