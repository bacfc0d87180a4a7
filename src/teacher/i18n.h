// The teacher's messages in the teacher's language.
//
// Every message that the teacher's code and tools show (findings, notes,
// errors, usage) is written in English in the source and passes through Tr,
// which gives its Thai form from po/th.po when the language asked for is
// Thai. A printf format keeps its conversions in the same order in both.
//
// Natively the catalogue is GNU gettext's, built by CMake from po/th.po; the
// browser's and the Windows builds, which link no libintl, carry the same
// catalogue compiled into a table (src/teacher/i18n/).
#pragma once

#include <string>

namespace teacher {

// The message in the language asked for; `english` itself when there is no
// translation. The result lives as long as the program.
const char* Tr(const char* english);

// A printf format (most often one that Tr gave) filled in, as a string.
std::string Fmt(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Whether the language asked for is Thai: the first of LANGUAGE, LC_ALL,
// LC_MESSAGES and LANG that is set (and not empty) begins with "th", whether
// or not that locale is installed. The browser's page always asks for Thai.
bool ThaiAskedFor();
bool AsksForThai(const char* language, const char* lcAll, const char* lcMessages, const char* lang);

}  // namespace teacher
