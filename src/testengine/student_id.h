// The student number: with `student-id = yes` in KHOSOB.INI, a panel asks
// for it after the test file has been loaded and before the intro, and the
// results record keeps it.
#pragma once

#include <string>

// Asks for the student number when the teacher wants it: true with the
// number taken (Enter with at least one character), false when the candidate
// pressed Esc, which goes back to the menu without a session. Without the
// setting: true at once, nothing drawn, and the number is "".
bool AskStudentId();
// The number taken for the session in progress ("" when none was asked for).
const std::string& CurrentStudentId();

// The number of an attempt resumed after a cut, as its journal kept it.
void ResumeStudentId(const std::string& id);
