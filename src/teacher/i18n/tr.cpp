// Tr: the catalogue of this build when Thai is asked for.
#include "teacher/i18n.h"
#include "teacher/i18n/catalogue.h"

namespace teacher {

const char* Tr(const char* english) {
  if (!ThaiAskedFor()) return english;
#ifdef KHOSOB_I18N_TABLE
  return ThaiFromTable(english);
#else
  return ThaiFromCatalogue(english);
#endif
}

}  // namespace teacher
