// khosob-tst check: what the program will make of each test file (and of
// the settings in KHOSOB.INI), one line per finding.
#include "teacher/check.h"

#include <cstdio>
#include <string>
#include <vector>

#include "classroom/settings_reader.h"
#include "platform/files.h"
#include "teacher/check_settings.h"
#include "teacher/i18n.h"
#include "teacher/test_name.h"
#include "teacher/tst_files.h"
#include "verbs.h"

namespace tst {

namespace {

using teacher::Fmt;
using teacher::Tr;

// Names also a test file's name that the selection screen cannot take:
// 0 nothing found, 1 something found, 2 a file could not be read.
int RunCheck(const std::vector<std::string>& files) {
  if (files.empty()) {
    std::fputs(Tr("usage: khosob-tst check FILE...\n"), stderr);
    return 2;
  }
  bool unreadable = false, found = false;
  for (const std::string& file : files) {
    CheckReport report = CheckTestFile(file);
    Finding name;
    if (report.readable && TestNameFinding(file, name))
      report.findings.insert(report.findings.begin(), name);
    Finding twins;
    if (report.readable && CaseTwinsFinding(file, twins))
      report.findings.insert(report.findings.begin(), twins);
    PrintReport(file, report, report.readable ? stdout : stderr);
    if (!report.readable) unreadable = true;
    if (!report.findings.empty()) found = true;
  }
  return unreadable ? 2 : found ? 1 : 0;
}

// Checks one settings file: 0 nothing found, 1 something found, 2 unreadable.
int CheckSettingsFile(const std::string& path) {
  std::string text, error;
  // Found without regard to case, as the program finds it; read through the
  // system's own calls, so that a Thai folder's name is read right on
  // Windows too. A folder of that name is no settings file.
  if (!ReadWhole(ResolveName(path), text, error)) {
    std::fprintf(stderr, Tr("%s: cannot be read\n"), path.c_str());
    return 2;
  }
  const SettingsReading reading = CheckSettingsText(path, text);
  PrintPending(path, stdout);
  PrintSettingsReport(path, reading, stdout);
  return reading.problems.empty() ? 0 : 1;
}

}  // namespace

// Test files and settings files alike, each by its own rules: the worst
// outcome of them all (2, then 1, then 0).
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
