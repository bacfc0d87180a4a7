/*
 * Small text helpers that each build and return a new string and keep no state between calls.
 */
#include "lab_text.h"

#include <ctime>

namespace lab {

// Missing values leave nothing and spare ones are ignored: "%s of %s" with only "3" gives "3 of ".
// Any other '%' is copied as it stands.
std::string Format(const char* message, const std::vector<std::string>& values) {
  std::string out;
  size_t next = 0;
  for (const char* p = message; *p; ++p) {
    if (p[0] == '%' && p[1] == 's') {
      if (next < values.size()) out += values[next++];
      ++p;
    } else if (p[0] == '%' && p[1] == '%') {
      out += '%';
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

std::string Printable(const std::string& text) {
  std::string out = text;
  // Without the unsigned cast, UTF-8 bytes would be negative where char is signed and turn into
  // '?'.
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return out;
}

std::string LocalTimeText(const char* format) {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &t);
#else
  localtime_r(&t, &local);
#endif
  char text[64];
  if (std::strftime(text, sizeof text, format, &local) == 0) return "";
  return text;
}

}  // namespace lab
