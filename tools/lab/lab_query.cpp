/*
 * Decodes %-escapes and splits query or form text at '&' into a multimap, both halves of a field
 * going through the same decoder. A bad escape fails a whole decode but costs the splitter only
 * that field.
 */
#include "lab_query.h"

namespace lab {
namespace {

int HexValue(char h) {
  if (h >= '0' && h <= '9') return h - '0';
  if (h >= 'a' && h <= 'f') return h - 'a' + 10;
  if (h >= 'A' && h <= 'F') return h - 'A' + 10;
  return -1;
}

}  // namespace

bool PercentDecode(const std::string& text, bool plusIsSpace, std::string& out) {
  out.clear();
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+' && plusIsSpace) {
      out += ' ';
    } else if (c == '%') {
      // Both hex digits must lie inside the text: in "a%4", i is 1 and 1 + 2 reaches the size 3,
      // so the cut escape fails.
      if (i + 2 >= text.size()) return false;
      const int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
      if (hi < 0 || lo < 0) return false;
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += c;
    }
  }
  return true;
}

void AddQueryFields(const std::string& text, std::multimap<std::string, std::string>& into) {
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('&', at);
    if (end == std::string::npos) end = text.size();
    const std::string piece = text.substr(at, end - at);
    at = end + 1;
    if (piece.empty()) continue;
    // Only the first '=' splits: "a=b=c" gives "a" the value "b=c".
    const size_t eq = piece.find('=');
    std::string name, value;
    if (PercentDecode(piece.substr(0, eq), true, name) &&
        PercentDecode(eq == std::string::npos ? "" : piece.substr(eq + 1), true, value))
      into.emplace(std::move(name), std::move(value));
  }
}

}  // namespace lab
