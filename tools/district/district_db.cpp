/*
 * Keeps test files, rosters and result records in PostgreSQL through libpq, in the schema khosob.
 * Open makes the one connection that the other calls share, and EnsureSchema must have succeeded
 * before they can find their tables. Small values go as query parameters, while records go in and
 * out in bulk with COPY, escaped or as hexadecimal digits. Failures come back as false, or a null
 * pointer from Open, with the reason in problem. As the connection is shared, a COPY has to be
 * read to its end before the next statement can run.
 */
#include "district_db.h"

#include <libpq-fe.h>

#include <cstdlib>

#include "district_columns.h"
#include "teacher/i18n.h"
#include "teacher/message_format.h"

namespace district {

namespace {

// Column names such as user and right are reserved words in PostgreSQL, so they work only in
// double quotes. A quote inside a name is not doubled; the names come from kColumns.
std::string Quoted(const char* name) {
  return std::string("\"") + name + "\"";
}

// Each name has a comma before it, so the list can be put straight after a fixed column such as
// line.
std::string ColumnList() {
  std::string list;
  for (const Column& c : kColumns) list += ", " + Quoted(c.name);
  return list;
}

// Every statement leaves alone what is there already. The result columns from kColumns stand
// between line and uploaded, each ending in its own comma, and headers must be made before
// records, which refers to it. The index begins with test_sha256 because ForEachRecord always
// selects by it and by school only at times.
std::string SchemaSql() {
  std::string columns;
  for (const Column& c : kColumns) columns += "  " + Quoted(c.name) + " " + c.type + ",\n";
  return "CREATE SCHEMA IF NOT EXISTS khosob;\n"
         "CREATE TABLE IF NOT EXISTS khosob.tests (\n"
         "  sha256 text PRIMARY KEY,\n"
         "  name text NOT NULL,\n"
         "  bytes bytea NOT NULL,\n"
         "  added timestamptz NOT NULL DEFAULT now());\n"
         "CREATE TABLE IF NOT EXISTS khosob.rosters (\n"
         "  school text PRIMARY KEY,\n"
         "  name text NOT NULL,\n"
         "  bytes bytea NOT NULL,\n"
         "  added timestamptz NOT NULL DEFAULT now());\n"
         "CREATE TABLE IF NOT EXISTS khosob.headers (\n"
         "  id serial PRIMARY KEY,\n"
         "  line text NOT NULL UNIQUE);\n"
         "CREATE TABLE IF NOT EXISTS khosob.records (\n"
         "  record_sha256 text PRIMARY KEY,\n"
         "  school text NOT NULL,\n"
         "  source text NOT NULL,\n"
         "  line_no integer NOT NULL,\n"
         "  header_id integer NOT NULL REFERENCES khosob.headers,\n"
         "  line bytea NOT NULL,\n" +
         columns +
         "  uploaded timestamptz NOT NULL DEFAULT now());\n"
         "CREATE INDEX IF NOT EXISTS records_by_test ON khosob.records (test_sha256, school);\n";
}

// What libpq says, on one line.
std::string Said(PGconn* connection) {
  // libpq's messages end in a line end and may run over several lines; the end is cut first so
  // that it does not become a trailing blank.
  std::string text = PQerrorMessage(connection);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  for (char& c : text)
    if (c == '\n') c = ' ';
  return text;
}

// A text as COPY's text format takes it: valid UTF-8 (a byte that is not
// stands as '?', as the database holds only UTF-8), with its backslashes,
// tabs and line ends escaped.
void AppendCopyText(std::string& out, const std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The lead byte tells the length: 0xE0 >> 4 is 14, so three bytes. A continuation byte such as
    // 0xB8 cannot lead and gives 0.
    int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    bool valid = length > 0 && i + length <= text.size();
    for (int k = 1; valid && k < length; ++k)
      valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    // 0xC0 and 0xC1 could only begin an overlong form of a one-byte character.
    if (valid && length == 2) valid = c >= 0xC2;
    if (valid && length == 3) {
      const unsigned char d = static_cast<unsigned char>(text[i + 1]);
      // After 0xE0 a second byte below 0xA0 is an overlong form; after 0xED one from 0xA0 up is a
      // surrogate, which UTF-8 excludes.
      valid = !(c == 0xE0 && d < 0xA0) && !(c == 0xED && d >= 0xA0);
    }
    if (valid && length == 4) {
      const unsigned char d = static_cast<unsigned char>(text[i + 1]);
      // The same for four bytes: 0xF0 with a second byte below 0x90 is overlong, and 0xF4 with one
      // from 0x90 up lies beyond U+10FFFF.
      valid = c <= 0xF4 && !(c == 0xF0 && d < 0x90) && !(c == 0xF4 && d >= 0x90);
    }
    if (!valid || c == 0) {
      out += '?';
      ++i;
      continue;
    }
    if (c == '\\')
      out += "\\\\";
    else if (c == '\t')
      out += "\\t";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else
      out.append(text, i, length);
    i += length;
  }
}

// Bytes as a bytea value inside COPY text. The literal writes two backslashes and an x; COPY reads
// the pair as one backslash, which leaves the \x that begins bytea's hexadecimal form. The byte
// 0x41 then follows as 41.
void AppendCopyBytes(std::string& out, const std::string& bytes) {
  static const char kHex[] = "0123456789abcdef";
  out += "\\\\x";
  for (unsigned char c : bytes) {
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
}

// Lower case only, which is what PostgreSQL's encode writes; other characters give -1.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Two digits make a byte: 41 gives 4 * 16 + 1 = 65. An odd count or a strange digit gives false,
// and out may then hold the bytes read so far.
bool FromHex(std::string_view hex, std::string& out) {
  out.clear();
  if (hex.size() % 2) return false;
  out.reserve(hex.size() / 2);
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int high = HexValue(hex[i]), low = HexValue(hex[i + 1]);
    if (high < 0 || low < 0) return false;
    out += static_cast<char>(high * 16 + low);
  }
  return true;
}

}  // namespace

// Owns the libpq connection and closes it when destroyed. PQfinish is also due for a connection
// that failed, so Open can simply return and let this clean up.
struct Database::Connection {
  PGconn* pg = nullptr;
  ~Connection() {
    if (pg != nullptr) PQfinish(pg);
  }
  // One statement or several without parameters; false with the reason.
  bool Run(const std::string& sql, std::string& problem) {
    // PQexec stops at the first statement that fails and gives the result of the last one run, so
    // one status answers for the whole string.
    PGresult* result = PQexec(pg, sql.c_str());
    const ExecStatusType status = PQresultStatus(result);
    const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    if (!ok) problem = Said(pg);
    PQclear(result);
    return ok;
  }
  // Runs one statement with its values apart from the SQL, so they need no quoting. The caller
  // must PQclear the result; on failure it is cleared here and null comes back. Text values end at
  // their first zero byte, since libpq ignores lengths for them. With binaryLast the last value
  // goes as raw bytes of binaryLength, zeros included.
  PGresult* Query(const char* sql, std::initializer_list<const std::string*> params,
                  std::string& problem, bool binaryLast = false, int binaryLength = 0) {
    std::vector<const char*> values;
    std::vector<int> lengths, formats;
    for (const std::string* p : params) {
      values.push_back(p->c_str());
      lengths.push_back(static_cast<int>(p->size()));
      formats.push_back(0);
    }
    if (binaryLast && !formats.empty()) {
      formats.back() = 1;
      lengths.back() = binaryLength;
    }
    PGresult* result = PQexecParams(pg, sql, static_cast<int>(values.size()), nullptr,
                                    values.data(), lengths.data(), formats.data(), 0);
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      problem = Said(pg);
      PQclear(result);
      return nullptr;
    }
    return result;
  }
};

// Defined here because destroying the connection needs the complete Connection type.
Database::~Database() = default;

std::unique_ptr<Database> Database::Open(const DatabaseUrl& url, std::string& problem) {
  std::unique_ptr<Database> db(new Database);
  db->connection_ = std::make_unique<Connection>();
  // A connection that does not come within a while is no connection: the
  // lab goes on and tries again later.
  const char* keys[] = {"dbname", "connect_timeout", "client_encoding", "application_name",
                        nullptr};
  const char* values[] = {url.text.c_str(), "10", "UTF8", "khosob", nullptr};
  // The 1 lets dbname hold a whole connection string. Entries after dbname win over the same
  // settings in that string, so the time limit and UTF8 hold whatever the URL says.
  db->connection_->pg = PQconnectdbParams(keys, values, 1);
  if (db->connection_->pg == nullptr || PQstatus(db->connection_->pg) != CONNECTION_OK) {
    problem =
        db->connection_->pg != nullptr ? Said(db->connection_->pg) : teacher::Tr("out of memory");
    return nullptr;
  }
  // Nothing this program sends may be read under another schema first.
  std::string ignored;
  // Only pg_catalog is searched, so the tables must be written with their schema, khosob or
  // pg_temp. Raising the message level silences the notices that IF NOT EXISTS gives.
  db->connection_->Run("SET search_path = pg_catalog; SET client_min_messages = warning", ignored);
  return db;
}

bool Database::EnsureSchema(std::string& problem) {
  // A schema that is there already needs no right to make one: a district's
  // reader may only read.
  PGresult* r = connection_->Query(
      "SELECT to_regclass('khosob.tests') IS NOT NULL AND to_regclass('khosob.rosters') IS NOT "
      "NULL AND to_regclass('khosob.headers') IS NOT NULL AND to_regclass('khosob.records') IS "
      "NOT NULL",
      {}, problem);
  if (r == nullptr) return false;
  // to_regclass gives null for a missing table instead of an error, so the answer is a plain t or
  // f. One table missing is enough to run the whole schema text, which skips those present.
  const bool there = PQntuples(r) == 1 && std::string(PQgetvalue(r, 0, 0)) == "t";
  PQclear(r);
  if (there) return true;
  // Two programs making the schema at once wait for each other.
  if (connection_->Run("BEGIN; SELECT pg_advisory_xact_lock(7368696);\n" + SchemaSql() + "COMMIT;",
                       problem))
    return true;
  // A failed statement stops the string before its COMMIT and leaves the transaction open, so it
  // is ended here. The rollback's own message goes to ignored, to keep the first reason in
  // problem.
  std::string ignored;
  connection_->Run("ROLLBACK", ignored);
  return false;
}

// has is set only when the call returns true.
bool Database::HasTest(const std::string& sha, bool& has, std::string& problem) {
  PGresult* r = connection_->Query("SELECT 1 FROM khosob.tests WHERE sha256 = $1", {&sha}, problem);
  if (r == nullptr) return false;
  has = PQntuples(r) > 0;
  PQclear(r);
  return true;
}

// A sha already stored keeps its first name and bytes, and the call still succeeds. The bytes go
// in binary, as a test file may hold zeros.
bool Database::AddTest(const std::string& sha, const std::string& name, const std::string& bytes,
                       std::string& problem) {
  PGresult* r = connection_->Query(
      "INSERT INTO khosob.tests (sha256, name, bytes) VALUES ($1, $2, $3) "
      "ON CONFLICT (sha256) DO NOTHING",
      {&sha, &name, &bytes}, problem, true, static_cast<int>(bytes.size()));
  if (r == nullptr) return false;
  PQclear(r);
  return true;
}

// Adds the rows in one transaction: header lines first for their ids, then a COPY into a temporary
// table, then an insert that passes over keys already stored. COPY has no ON CONFLICT of its own,
// hence the table between. On failure nothing of the call stays.
bool Database::AddRecords(const std::vector<RecordRow>& rows, int64_t& added,
                          std::string& problem) {
  added = 0;
  if (rows.empty()) return true;
  Connection& c = *connection_;
  // Callers set problem before calling this, because the rollback replaces the connection's last
  // message.
  auto fail = [&c](const std::string&) {
    std::string ignored;
    c.Run("ROLLBACK", ignored);
    return false;
  };
  if (!c.Run("BEGIN", problem)) return false;
  // The header lines first: each file's once.
  std::vector<std::string> headers;
  // Only neighbours are compared, which is enough for rows that come file by file. A header that
  // returns later, as in A, B, A, is caught by the known check below.
  for (const RecordRow& row : rows)
    if (headers.empty() || headers.back() != row.header) headers.push_back(row.header);
  std::string headerIds;
  std::vector<std::pair<std::string, std::string>> ids;
  for (const std::string& header : headers) {
    bool known = false;
    for (const auto& [text, id] : ids) known = known || text == header;
    if (known) continue;
    // A new line gives its id through RETURNING; the second SELECT does not see that insert, and
    // finds only a line stored earlier. Either way row 0 holds the id.
    PGresult* r = c.Query(
        "WITH added AS (INSERT INTO khosob.headers (line) VALUES ($1) ON CONFLICT (line) DO "
        "NOTHING RETURNING id) SELECT id FROM added UNION ALL "
        "SELECT id FROM khosob.headers WHERE line = $1",
        {&header}, problem);
    if (r == nullptr) return fail(problem);
    ids.emplace_back(header, PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "");
    PQclear(r);
  }
  const std::string columns = ColumnList();
  // The defaults are copied because COPY leaves out uploaded, which may not be null. The primary
  // key is not copied, so a key may come twice here and is sorted out by the final insert.
  // Dropping the table at commit lets the next call make it again.
  if (!c.Run("CREATE TEMPORARY TABLE pg_temp.incoming (LIKE khosob.records INCLUDING DEFAULTS) "
             "ON COMMIT DROP",
             problem))
    return fail(problem);
  PGresult* copy = PQexec(c.pg, ("COPY pg_temp.incoming (record_sha256, school, source, line_no, "
                                 "header_id, line" +
                                 columns + ") FROM STDIN")
                                    .c_str());
  const bool copying = PQresultStatus(copy) == PGRES_COPY_IN;
  PQclear(copy);
  if (!copying) {
    problem = Said(c.pg);
    return fail(problem);
  }
  // The values are written in the order of ResultColumns, but the COPY statement names the columns
  // in the order of kColumns, so the two lists must agree in order and number.
  const std::vector<std::string>& names = ResultColumns();
  std::string chunk;
  for (const RecordRow& row : rows) {
    AppendCopyText(chunk, row.key);
    chunk += '\t';
    AppendCopyText(chunk, row.school);
    chunk += '\t';
    AppendCopyText(chunk, row.source);
    chunk += '\t' + std::to_string(row.lineNo) + '\t';
    for (const auto& [text, id] : ids)
      if (text == row.header) chunk += id;
    chunk += '\t';
    AppendCopyBytes(chunk, row.line);
    for (const std::string& name : names) {
      chunk += '\t';
      const std::string* value = nullptr;
      for (const auto& [field, text] : row.fields)
        if (field == name) value = &text;
      // A missing or empty field becomes null: an integer or time column would refuse an empty
      // text, and a later format's columns are simply absent from older records.
      if (value == nullptr || value->empty())
        chunk += "\\N";
      else
        AppendCopyText(chunk, *value);
    }
    chunk += '\n';
    // Sending whenever more than 1,048,576 bytes have gathered keeps memory use small however many
    // rows there are.
    if (chunk.size() > (1 << 20)) {
      if (PQputCopyData(c.pg, chunk.data(), static_cast<int>(chunk.size())) != 1) break;
      chunk.clear();
    }
  }
  if (!chunk.empty()) PQputCopyData(c.pg, chunk.data(), static_cast<int>(chunk.size()));
  if (PQputCopyEnd(c.pg, nullptr) != 1) {
    problem = Said(c.pg);
    return fail(problem);
  }
  // The server checks the rows as it takes them, so whether the copy succeeded is known only from
  // this result. The results must then be read until null before another statement.
  PGresult* ended = PQgetResult(c.pg);
  const bool copied = PQresultStatus(ended) == PGRES_COMMAND_OK;
  if (!copied) problem = Said(c.pg);
  PQclear(ended);
  while (PGresult* more = PQgetResult(c.pg)) PQclear(more);
  if (!copied) return fail(problem);
  const std::string insert =
      "INSERT INTO khosob.records (record_sha256, school, source, "
      "line_no, header_id, line" +
      columns + ") SELECT record_sha256, school, source, line_no, " + "header_id, line" + columns +
      " FROM pg_temp.incoming ON CONFLICT (record_sha256) DO NOTHING";
  PGresult* r = PQexec(c.pg, insert.c_str());
  if (PQresultStatus(r) != PGRES_COMMAND_OK) {
    problem = Said(c.pg);
    PQclear(r);
    return fail(problem);
  }
  // Counts only rows really inserted: of 100 rows with 30 stored before, added is 70.
  added = std::atoll(PQcmdTuples(r));
  PQclear(r);
  if (!c.Run("COMMIT", problem)) return fail(problem);
  return true;
}

// Unlike a test, a school's roster is replaced, with its name and time, when it is sent again.
bool Database::ReplaceRoster(const std::string& school, const std::string& name,
                             const std::string& bytes, std::string& problem) {
  PGresult* r = connection_->Query(
      "INSERT INTO khosob.rosters (school, name, bytes) VALUES ($1, $2, $3) "
      "ON CONFLICT (school) DO UPDATE SET name = excluded.name, bytes = excluded.bytes, "
      "added = now()",
      {&school, &name, &bytes}, problem, true, static_cast<int>(bytes.size()));
  if (r == nullptr) return false;
  PQclear(r);
  return true;
}

// Adds to the end of rosters without clearing it, in the order of the school.
bool Database::Rosters(std::vector<std::pair<std::string, std::string>>& rosters,
                       std::string& problem) {
  // In hexadecimal digits: the bytes as they are, whatever they hold.
  PGresult* r = connection_->Query(
      "SELECT school, encode(bytes, 'hex') FROM khosob.rosters ORDER BY school", {}, problem);
  if (r == nullptr) return false;
  for (int i = 0; i < PQntuples(r); ++i) {
    std::string bytes;
    if (FromHex(PQgetvalue(r, i, 1), bytes)) rosters.emplace_back(PQgetvalue(r, i, 0), bytes);
  }
  PQclear(r);
  return true;
}

bool Database::CountRecords(int64_t& count, std::string& problem) {
  PGresult* r = connection_->Query("SELECT count(*) FROM khosob.records", {}, problem);
  if (r == nullptr) return false;
  count = std::atoll(PQgetvalue(r, 0, 0));
  PQclear(r);
  return true;
}

// Calls each for every record of the test sha, and of one school unless school is empty. headers
// is filled first, and record.header is an index into it. Rows are handed over as they arrive, so
// some may have been given before the call returns false. The callback must not use this
// connection, which is in the middle of a COPY, and must take what it needs from the record, as
// the next row overwrites it.
bool Database::ForEachRecord(const std::string& sha, const std::string& school,
                             std::vector<std::string>& headers, void (*each)(void*, StoredRecord&),
                             void* context, std::string& problem) {
  Connection& c = *connection_;
  std::string schema;
  {
    PGresult* r = c.Query("SELECT id, line FROM khosob.headers ORDER BY id", {}, problem);
    if (r == nullptr) return false;
    headers.clear();
    std::vector<int> ids;
    for (int i = 0; i < PQntuples(r); ++i) {
      ids.push_back(std::atoi(PQgetvalue(r, i, 0)));
      headers.push_back(PQgetvalue(r, i, 1));
    }
    PQclear(r);
    // The header's index stands in its id's place below.
    schema = "CASE header_id";
    // With the ids 4 and 9 this gives WHEN 4 THEN 0 WHEN 9 THEN 1, and any other id gives -1.
    for (size_t i = 0; i < ids.size(); ++i)
      schema += " WHEN " + std::to_string(ids[i]) + " THEN " + std::to_string(i);
    schema += " ELSE -1 END";
  }
  // COPY takes no parameters, so both values are put into the SQL as literals quoted by libpq.
  char* shaLiteral = PQescapeLiteral(c.pg, sha.data(), sha.size());
  char* schoolLiteral = PQescapeLiteral(c.pg, school.data(), school.size());
  if (shaLiteral == nullptr || schoolLiteral == nullptr) {
    problem = Said(c.pg);
    PQfreemem(shaLiteral);
    PQfreemem(schoolLiteral);
    return false;
  }
  // Every text as hexadecimal digits: nothing of COPY's escapes to undo.
  std::string sql =
      "COPY (SELECT encode(convert_to(school, 'UTF8'), 'hex'), "
      "encode(convert_to(source, 'UTF8'), 'hex'), line_no, " +
      schema + ", encode(line, 'hex') FROM khosob.records WHERE test_sha256 = " + shaLiteral +
      (school.empty() ? std::string() : std::string(" AND school = ") + schoolLiteral) +
      " ORDER BY source COLLATE \"C\", school COLLATE \"C\", line_no, record_sha256) TO STDOUT";
  PQfreemem(shaLiteral);
  PQfreemem(schoolLiteral);
  PGresult* started = PQexec(c.pg, sql.c_str());
  const bool copying = PQresultStatus(started) == PGRES_COPY_OUT;
  PQclear(started);
  if (!copying) {
    problem = Said(c.pg);
    return false;
  }
  StoredRecord record;
  bool sound = true;
  for (;;) {
    char* buffer = nullptr;
    const int length = PQgetCopyData(c.pg, &buffer, 0);
    // -1 is the end and -2 an error; both leave the loop, and the result read after it tells them
    // apart.
    if (length < 0) break;
    std::string_view row(buffer, static_cast<size_t>(length));
    if (!row.empty() && row.back() == '\n') row.remove_suffix(1);
    std::string_view parts[5];
    int n = 0;
    // Hexadecimal digits and numbers hold no tab, so each tab is a column's end. A row with fewer
    // than five parts leaves n below 5 and is refused.
    while (n < 5) {
      const size_t tab = row.find('\t');
      parts[n++] = row.substr(0, tab);
      if (tab == std::string_view::npos) break;
      row.remove_prefix(tab + 1);
    }
    if (n == 5 && FromHex(parts[0], record.school) && FromHex(parts[1], record.source) &&
        FromHex(parts[4], record.line)) {
      record.lineNo = std::atoi(std::string(parts[2]).c_str());
      record.header = std::atoi(std::string(parts[3]).c_str());
      each(context, record);
    } else {
      // Reading goes on after a bad row, so that the COPY is drained and the connection can be
      // used again.
      sound = false;
    }
    // The parts point into this buffer, so it is freed only after they are decoded.
    PQfreemem(buffer);
  }
  PGresult* ended = PQgetResult(c.pg);
  const bool ok = PQresultStatus(ended) == PGRES_COMMAND_OK;
  if (!ok) problem = Said(c.pg);
  PQclear(ended);
  while (PGresult* more = PQgetResult(c.pg)) PQclear(more);
  if (ok && !sound) problem = teacher::Tr("the database gave a row this program cannot read");
  return ok && sound;
}

}  // namespace district
