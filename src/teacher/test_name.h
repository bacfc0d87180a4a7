// The name of a test file: the selection screen offers a test by a name of
// two to eight letters or digits before ".TST", typed at the keyboard, so a
// test under any other name can never be chosen.
#pragma once

#include <string>

#include "teacher/findings.h"

namespace tst {

// HELP.TXT and KHOSOB.INI (in any case, in any folder): the program's own
// files, which are no tests and need no test's name.
bool IsHelpFileName(const std::string& path);
bool IsProgramFileName(const std::string& path);

// A finding (on line 0: about the file, not a line of it) when `path` names
// a test that the selection screen cannot take; false when the name is fine.
bool TestNameFinding(const std::string& path, Finding& finding);

// A finding (on line 0) when the folder of `path` holds other files whose
// names differ from its name only in case (sci.tst and SCI.TST): the
// selection screen lists them all under one name, and the program opens only
// one of them, which the finding names.
bool CaseTwinsFinding(const std::string& path, Finding& finding);

}  // namespace tst
