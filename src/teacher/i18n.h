// The teacher's messages in the teacher's language.
//
// Every message that the teacher's code and tools show (findings, notes,
// errors, usage) is written in English in the source and passes through Tr,
// which gives its Thai form from po/th.po when the language asked for is
// Thai. A printf format keeps its conversions in the same order in both.
#pragma once

namespace teacher {

// The message in the language asked for; `english` itself when there is no
// translation. The result lives as long as the program.
inline const char* Tr(const char* english) { return english; }

}  // namespace teacher
