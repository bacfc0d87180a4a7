#include <libintl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "teacher/i18n/catalogue.h"

namespace teacher {

namespace {

constexpr const char* kDomain = "khosob";

bool HasCatalogue(const std::string& localeDir) {
  struct stat st {};
  return ::stat((localeDir + "/th/LC_MESSAGES/" + kDomain + ".mo").c_str(), &st) == 0;
}

// The folder of the running program.
std::string ProgramFolder() {
  char path[4096];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return "";
  std::string exe(path, static_cast<size_t>(n));
  const size_t slash = exe.rfind('/');
  return slash == std::string::npos ? "" : exe.substr(0, slash);
}

// Beside the program in the build folder, then share/locale beside the
// installed bin folder, then where the build was to install it.
std::string LocaleFolder() {
  const std::string here = ProgramFolder();
  if (!here.empty()) {
    if (HasCatalogue(here + "/locale")) return here + "/locale";
    if (HasCatalogue(here + "/../share/locale")) return here + "/../share/locale";
  }
  return KHOSOB_LOCALE_DIR;
}

bool Bind() {
  if (bindtextdomain(kDomain, LocaleFolder().c_str()) == nullptr) return false;
  bind_textdomain_codeset(kDomain, "UTF-8");
  // gettext picks the catalogue by LANGUAGE, which it ignores while the
  // messages locale is "C"; C.UTF-8 is on every system, the Thai locale need
  // not be. Only the messages are switched: the tool's other behaviour stays.
  std::setlocale(LC_MESSAGES, "C.UTF-8");
  setenv("LANGUAGE", "th", 1);
  return true;
}

}  // namespace

const char* ThaiFromCatalogue(const char* english) {
  static const bool bound = Bind();
  if (!bound || english == nullptr || *english == '\0') return english;
  return dgettext(kDomain, english);
}

}  // namespace teacher
