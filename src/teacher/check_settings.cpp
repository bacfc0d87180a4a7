/*
 * Turns the text of a settings file into a report: the problems in line order, then one line with
 * the settings in force. CheckSettingsText reads the text and adds the finding that needs the
 * disk, whether the results folder can take records; PrintSettingsReport then prints that reading.
 * PrintPending works apart from them and needs only the path of the settings file. The folder
 * tests ask the system and create nothing, so their answer holds for the user who runs the check,
 * at that moment.
 */
#include "teacher/check_settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

#include "classroom/records.h"
#include "platform/diskio.h"
#include "platform/files.h"
#include "teacher/check.h"
#include "teacher/i18n.h"

namespace tst {

namespace {

using teacher::Fmt;
using teacher::Tr;

// Left untranslated, unlike the phrases around it, because these are values as the settings file
// spells them.
std::string YesNo(bool b) {
  return b ? "yes" : "no";
}

// The settings in force, as they would be written.
std::string InForce(const ClassroomSettings& s) {
  std::string text = "student-id = " + YesNo(s.askStudentId);
  text += s.recordResults ? ", results = " + s.resultsFolder : Tr(", results = (off)");
  // Zero stands for no limit, and likewise below for the number of questions, so these get a
  // phrase in place of "= 0".
  text += s.timeLimitMinutes > 0 ? ", time-limit = " + std::to_string(s.timeLimitMinutes)
                                 : Tr(", no time limit");
  text += ", shuffle-answers = " + YesNo(s.shuffleAnswers);
  text += ", shuffle-questions = " + YesNo(s.shuffleQuestions);
  text += s.drawQuestions > 0 ? ", questions = " + std::to_string(s.drawQuestions)
                              : Tr(", every question of the test");
  // What the report alone uses, when it is set.
  const std::pair<const char*, const std::string*> texts[] = {{"school", &s.school},
                                                              {"subject", &s.subject},
                                                              {"class", &s.className},
                                                              {"teacher", &s.teacher}};
  for (const auto& [key, value] : texts)
    if (!value->empty()) text += std::string(", ") + key + " = " + *value;
  // The grades are listed when the file gave them or when a bound differs from these, so a test
  // with the usual scale gets a shorter line. The order is that of kGrades below, highest grade
  // first.
  static const int kDefault[7] = {80, 75, 70, 65, 60, 55, 50};
  if (s.gradesGiven || !std::equal(s.gradeBounds, s.gradeBounds + 7, kDefault)) {
    static const char* const kGrades[7] = {"4", "3.5", "3", "2.5", "2", "1.5", "1"};
    text += Tr(", the report's grades:");
    for (int k = 0; k < 7; ++k)
      text +=
          std::string(k ? "," : "") + " " + Fmt(Tr("%s from %d%%"), kGrades[k], s.gradeBounds[k]);
    // The lowest bound serves twice: with 50 the list ends "1 from 50%, 0 below 50%".
    text += Fmt(Tr(", 0 below %d%%"), s.gradeBounds[6]);
  }
  return text;
}

// stat follows symbolic links, so a link to a folder counts as a folder.
bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Also false when stat fails for another reason, such as a folder on the way that this user may
// not search.
bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

bool MayWriteIn(const std::string& folder) {
  // Making a file in a folder takes both rights, to write in it and to pass through it; write
  // permission alone is not enough.
  return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

#ifdef _WIN32
// Windows parts a path at "\\" too, and "C:\\" and "\\\\server" begin at no folder.
constexpr const char* kSeparators = "/\\";
bool IsAbsolute(const std::string& path) {
  // A colon in second place marks a drive, so "D:/results" is not joined to the folder of the
  // settings file.
  return !path.empty() &&
         (path[0] == '/' || path[0] == '\\' || (path.size() > 1 && path[1] == ':'));
}
#else
constexpr const char* kSeparators = "/";
bool IsAbsolute(const std::string& path) {
  return !path.empty() && path[0] == '/';
}
#endif

// What keeps the results folder from taking records: the program makes the
// folder itself when it is missing, but never the folders above it. The
// folder is found from the folder of KHOSOB.INI, where the program runs.
// Empty when nothing does.
std::string ResultsFolderProblem(const std::string& iniPath, const std::string& folder) {
  std::string path = folder;
  // With "lab/KHOSOB.INI" the folder "results" becomes "lab/results"; with a bare "KHOSOB.INI" it
  // becomes "./results".
  if (!IsAbsolute(path)) {
    const size_t slash = iniPath.find_last_of(kSeparators);
    path = (slash == std::string::npos ? std::string(".") : iniPath.substr(0, slash)) + "/" + path;
  }
  // Separators at the end must go before the parent is cut off: "lab/results/" would otherwise
  // give "lab/results" as its own parent. The size test keeps a lone "/" whole.
  while (path.size() > 1 && std::string_view(kSeparators).find(path.back()) != std::string::npos)
    path.pop_back();
  // Messages quote the folder as the teacher wrote it, not the joined path.
  const char* name = folder.c_str();
  // A folder that exists is judged by itself; the one above it matters only when the program would
  // have to make this one.
  if (Exists(path)) {
    if (!IsFolder(path))
      return Fmt(Tr("results = %s: this is a file, not a folder, so no results can be written "
                    "there; name a folder"),
                 name);
    if (!MayWriteIn(path))
      return Fmt(Tr("results = %s: the folder cannot be written to (by whoever runs this "
                    "check), so the results would be lost; let the user of the lab's computers "
                    "write to it, or name another"),
                 name);
    return "";
  }
  const size_t slash = path.find_last_of(kSeparators);
  // For "/results" the separator is at 0 and cutting there would leave nothing, so the root is
  // named outright.
  std::string parent = slash == 0 ? "/" : path.substr(0, slash);
#ifdef _WIN32
  // "C:\results" has its separator at 2; three characters are kept, because "C:" alone means the
  // current folder on that drive and not its root.
  if (slash == 2 && path[1] == ':') parent = path.substr(0, 3);  // the drive's root
#endif
  // Asked before the write test, which would fail for a missing folder too and give the wrong
  // remedy.
  if (!IsFolder(parent))
    return Fmt(Tr("results = %s: the folder above it, %s, does not exist: the program makes only "
                  "the last folder, so no results would be written; make %s first (or mount the "
                  "school's share there), or name another folder"),
               name, parent.c_str(), parent.c_str());
  if (!MayWriteIn(parent))
    return Fmt(Tr("results = %s: the folder above it, %s, cannot be written to, so the program "
                  "cannot make the results folder in it; make the folder yourself, or name "
                  "another"),
               name, parent.c_str());
  return "";
}

// The folders where the program run beside the settings file keeps the
// records that could not reach their folder: its pending/, then the user's
// data folder.
std::vector<std::string> PendingFoldersBeside(const std::string& settingsPath) {
  std::string_view folderPart, name;
  // Both parts are views into settingsPath, so the folder is copied into a string before it is
  // extended.
  SplitAtLastSeparator(settingsPath, folderPart, name);
  const std::string folder = folderPart.empty() ? "." : std::string(folderPart);
  std::vector<std::string> folders = PendingFolders();
  // Only the first folder is placed beside the settings file; the others stay as PendingFolders
  // gives them. The list must not be empty, since front() is used unchecked.
  folders.front() = folder + (folder.back() == '/' ? "" : "/") + folders.front();
  return folders;
}

// A problem in the teacher's language.
std::string ProblemText(const SettingsProblem& p) {
  // A problem without a format already holds its finished text. One with a format but no argument
  // skips Fmt, so a percent sign in it is kept as it stands.
  if (p.format == nullptr) return p.message;
  return p.hasArgument ? Fmt(Tr(p.format), p.argument.c_str()) : std::string(Tr(p.format));
}

}  // namespace

// Prints nothing when no record waits. The singular and plural formats take the same arguments in
// the same order, path then count, and translations must keep to it.
void PrintPending(const std::string& path, std::FILE* out) {
  const int pending = CountPending(PendingFoldersBeside(path));
  if (pending == 0) return;
  std::fprintf(out,
               pending == 1 ? teacher::Tr("%s: %d record is kept on this computer (pending/) and "
                                          "waits to be delivered into the results folder; the "
                                          "program delivers it when it starts and can write "
                                          "there\n")
                            : teacher::Tr("%s: %d records are kept on this computer (pending/) "
                                          "and wait to be delivered into the results folder; the "
                                          "program delivers them when it starts and can write "
                                          "there\n"),
               path.c_str(), pending);
}

void PrintSettingsReport(const std::string& path, const SettingsReading& reading, std::FILE* out) {
  if (reading.utf16)
    std::fprintf(out,
                 Tr("%s: note: the file is saved as UTF-16 (as some Windows editors save it); "
                    "the program reads it as such, and UTF-8 is the form to keep\n"),
                 path.c_str());
  if (reading.tis620)
    std::fprintf(out,
                 Tr("%s: note: the file is saved as TIS-620 (Windows-874, what Notepad calls "
                    "ANSI); the program reads it as such, and UTF-8 is the form to keep\n"),
                 path.c_str());
  // The problems are printed in the order given, so sorting is left to whoever made the reading.
  for (const SettingsProblem& p : reading.problems)
    std::fprintf(out, "%s:%d: %s\n", path.c_str(), p.line, ProblemText(p).c_str());
  const size_t n = reading.problems.size();
  // The count is cast because %d expects an int and size() gives a size_t.
  const std::string found = n == 0   ? std::string(Tr("nothing to mend"))
                            : n == 1 ? Fmt(Tr("%d finding"), static_cast<int>(n))
                                     : Fmt(Tr("%d findings"), static_cast<int>(n));
  std::fprintf(out, Tr("%s: the program uses %s; %s\n"), path.c_str(),
               InForce(reading.settings).c_str(), found.c_str());
}

// `path` is not opened here; it only tells where a relative results folder begins, so text that
// has not been saved can be checked as if it were in that file.
SettingsReading CheckSettingsText(const std::string& path, std::string_view text) {
  SettingsReading reading = ReadSettingsText(text);
  // The folder is examined only when results are recorded and a line of the text names it; a
  // finding needs that line to point to.
  if (reading.settings.recordResults && reading.resultsLine > 0) {
    const std::string problem = ResultsFolderProblem(path, reading.settings.resultsFolder);
    if (!problem.empty()) {
      reading.problems.push_back({reading.resultsLine, problem});
      std::stable_sort(
          reading.problems.begin(), reading.problems.end(),
          [](const SettingsProblem& a, const SettingsProblem& b) { return a.line < b.line; });
    }
  }
  return reading;
}

}  // namespace tst
