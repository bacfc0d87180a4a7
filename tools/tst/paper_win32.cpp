// print and scan on Windows: the PDF pages need Pango and Cairo and the
// scans libjpeg, which the Windows build does not have. The teacher's page
// prints and reads the sheets in the browser.
#include <cstdio>

#include "teacher/i18n.h"
#include "verbs.h"

namespace tst {

namespace {

int NotHere() {
  std::fputs(teacher::Tr("khosob-tst: print and scan are in the Linux build; on Windows the "
                         "teacher's page prints the test and reads the sheets\n"),
             stderr);
  return 2;
}

}  // namespace

int RunPrint(const std::vector<std::string>&) {
  return NotHere();
}
int RunScan(const std::vector<std::string>&) {
  return NotHere();
}

}  // namespace tst
