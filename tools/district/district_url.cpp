/*
 * Checks a database URL for its scheme, then control characters, then a password before the @ or
 * in the query, and fills the result only when these checks pass. On a refusal the caller's url is
 * untouched and the message doesn't repeat the text given.
 */
#include "district_url.h"

#include <algorithm>

#include "teacher/i18n.h"

namespace district {

namespace {

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

// The name of a query parameter, lower case, with its %-escapes as they are.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace

bool ReadDatabaseUrl(std::string_view text, DatabaseUrl& url, std::string& problem) {
  using teacher::Tr;
  std::string_view rest;
  for (std::string_view scheme : {"postgresql://", "postgres://"})
    if (StartsWith(text, scheme)) rest = text.substr(scheme.size());
  // Null means no scheme matched; a scheme with nothing after it leaves rest empty but not null,
  // and passes here.
  if (rest.data() == nullptr) {
    problem = Tr("the database is named as postgresql://USER@HOST/DATABASE");
    return false;
  }
  // Without the cast, UTF-8 bytes above 0x7f would be negative where char is signed, and be
  // refused.
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      problem = Tr("the database's URL holds a control character");
      return false;
    }
  const size_t authorityEnd = rest.find_first_of("/?#");
  const std::string_view authority = rest.substr(0, authorityEnd);
  // Only a colon before the last @ counts, so a port after the host is not taken for a password.
  const size_t at = authority.rfind('@');
  if (at != std::string_view::npos && authority.substr(0, at).find(':') != std::string_view::npos) {
    problem =
        Tr("a password does not belong on the command line, where others see it; put it in "
           "~/.pgpass (or the file PGPASSFILE names), or in PGPASSWORD");
    return false;
  }
  const size_t query = rest.find('?');
  if (query != std::string_view::npos) {
    std::string_view params = rest.substr(query + 1);
    while (!params.empty()) {
      const size_t amp = params.find('&');
      const std::string_view param = params.substr(0, amp);
      const std::string name = Lower(param.substr(0, param.find('=')));
      if (name == "password") {
        problem =
            Tr("a password does not belong on the command line, where others see it; put it in "
               "~/.pgpass (or the file PGPASSFILE names), or in PGPASSWORD");
        return false;
      }
      if (amp == std::string_view::npos) break;
      params.remove_prefix(amp + 1);
    }
  }
  url.text = std::string(text);
  // Stops before the query: with a scheme of 11 characters and the ? at 6 in rest, 17 are kept.
  // Without a ?, min turns npos into the length of rest.
  url.shown = std::string(text.substr(0, text.size() - rest.size() + std::min(query, rest.size())));
  return true;
}

}  // namespace district
