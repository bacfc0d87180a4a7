// The two forms of the Thai catalogue behind Tr: gettext's, where the tool
// links libintl, and the table compiled from the same po/th.po. Both give
// `english` itself when it has no Thai form.
#pragma once

namespace teacher {

// From the .mo that CMake builds: beside the program in the build folder
// (locale/), or in the installed share/locale. Not in the browser's and the
// Windows builds.
const char* ThaiFromCatalogue(const char* english);

// From the table that po/po_table.py makes of po/th.po at build time.
const char* ThaiFromTable(const char* english);

// Every entry of the table, for the tests: its count, and entry i.
int TableSize();
const char* TableEnglish(int i);

}  // namespace teacher
