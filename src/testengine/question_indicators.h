// The curriculum's indicators a question measures: a line of its text that
// holds only codes, each '#' and the code ("#ว2.1-ม.2/3 #ว2.1-ม.2/4"),
// apart by blanks. It stands on a line of its own that is no answer, as a
// picture line does; the question page shows that line empty, and only the
// teacher's report reads it.
#pragma once

#include <string>
#include <vector>

#include "platform/lenstring.h"
#include "testengine/questionbank.h"

// True when the line holds one code or more and nothing else.
bool IsIndicatorLine(const LenString<kLineBytes>& line);
// The codes of a question's indicator lines (without their '#'), in the
// display code of the file, each once, in the order they stand.
std::vector<std::string> IndicatorCodes(const QuestionRecord& record);
// Empties the question's indicator lines: the page as without them.
void HideIndicatorLines(QuestionRecord& record);
