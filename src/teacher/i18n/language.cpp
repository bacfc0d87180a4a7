/*
 * Decides from four environment values whether Thai is wanted, and fills printf formats into
 * strings of whatever length they need.
 */
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "teacher/i18n.h"

namespace teacher {

bool AsksForThai(const char* language, const char* lcAll, const char* lcMessages,
                 const char* lang) {
  // The first non-empty value decides alone: "en" before "th_TH" gives false.
  for (const char* value : {language, lcAll, lcMessages, lang})
    if (value != nullptr && *value != '\0') return std::strncmp(value, "th", 2) == 0;
  return false;
}

bool ThaiAskedFor() {
#ifdef __EMSCRIPTEN__
  return true;  // the page is the Thai teacher's
#else
  // Settled at the first call, so the setenv of LANGUAGE in Bind cannot change the answer later.
  static const bool thai = AsksForThai(std::getenv("LANGUAGE"), std::getenv("LC_ALL"),
                                       std::getenv("LC_MESSAGES"), std::getenv("LANG"));
  return thai;
#endif
}

std::string Fmt(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  // Measuring uses up args; the writing pass needs its own copy.
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string out;
  if (n > 0) {
    // One byte more for vsnprintf's closing null, dropped again below.
    out.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(out.data(), out.size(), format, again);
    out.resize(static_cast<size_t>(n));
  }
  va_end(again);
  return out;
}

}  // namespace teacher
