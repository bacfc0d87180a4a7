// What the KHOSOB.INI beside a test changes in its check: a test read as a
// bank for `questions = N`, and the questions whose answers keep their order
// under `shuffle-answers = yes`.
#pragma once

#include <string>

#include "classroom/settings.h"
#include "teacher/findings.h"
#include "teacher/loaded_test.h"

namespace tst {

// The finding of a file that goes on after its 50th question (or page).
std::string LimitFinding(bool help);

// The settings of the KHOSOB.INI in the folder of `testPath` (its name
// matched without regard to case), as the program reads them; the defaults
// when there is none.
ClassroomSettings SettingsBeside(const std::string& testPath);

// Adds to `report` (the check of `test`, read from `path`) what `settings`
// change: with a draw the bank's size against N and its limit of 1,000 in
// place of the test's limit of 50; with shuffled answers a note for each
// question that keeps its order, and why.
void CheckWithSettings(const std::string& path, const LoadedTest& test,
                       const ClassroomSettings& settings, CheckReport& report);

}  // namespace tst
