// The district's database as the command line names it:
// postgresql://USER@HOST[:PORT]/DB[?PARAM=VALUE&...], or the same as
// "postgres://". What the connection needs beyond that is libpq's to read
// (sslmode=, host=/path for a socket folder). A password never stands in it:
// a command line is seen by every user of the computer and kept in shell
// histories, so a URL with one is refused, and libpq takes the password from
// PGPASSFILE, ~/.pgpass or PGPASSWORD as PostgreSQL's own tools do.
#pragma once

#include <string>
#include <string_view>

namespace district {

struct DatabaseUrl {
  std::string text;   // the URL as given, to hand to libpq
  std::string shown;  // what a message names: the URL without its parameters
};

// True with `url` filled when `text` names a database; else false with
// `problem` in words (already translated).
bool ReadDatabaseUrl(std::string_view text, DatabaseUrl& url, std::string& problem);

}  // namespace district
