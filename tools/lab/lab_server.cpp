#include "lab_server.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

#include "classroom/records.h"
#include "lab_attempts.h"
#include "lab_board.h"
#include "lab_folder.h"
#include "lab_forward.h"
#include "lab_guard.h"
#include "lab_hold.h"
#include "lab_http.h"
#include "lab_origin.h"
#include "lab_pages.h"
#include "lab_report.h"
#include "lab_request.h"
#include "lab_system.h"
#include "lab_text.h"
#include "teacher/i18n.h"

namespace lab {
namespace fs = std::filesystem;
using teacher::Tr;

namespace {

// Requests of one seat from one address: a few a second, a short burst more
// (a page that comes back online sends what it kept at once). Another
// address's requests under the same seat spend nothing of them.
constexpr double kSeatRate = 3, kSeatBurst = 12;
// Page tokens given to one address: a room of pages at once (a room behind
// one address too), then a few a second.
constexpr double kSessionRate = 5, kSessionBurst = 300;
// Wrong PINs tried on the board, for each address apart: one a second, five
// at once. A guesser slows only itself; the teacher's computer stays free.
constexpr double kPinRate = 1, kPinBurst = 5;
constexpr const char* kBoardCookie = "khosob-board";
// What one seat may write in one run of the server: hundreds of records.
constexpr uintmax_t kMaxSeatBytes = 1u << 20;
// The largest results file read to see whether a record is there already.
constexpr uintmax_t kMaxSeatFileRead = 64u << 20;

bool ReadFile(const fs::path& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), {});
  return !in.bad();
}

// The results files of the folder, by name.
std::vector<std::string> ResultsFiles(const std::optional<fs::path>& folder) {
  std::vector<std::string> names;
  if (!folder) return names;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(*folder, ec)) {
    const std::string name = e.path().filename().string();
    std::error_code fileEc;
    if (name.size() > 4 && Upper(name.substr(name.size() - 4)) == ".CSV" && name[0] != '.' &&
        e.is_regular_file(fileEc))
      names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The existing results file of a seat in any case, as the writer finds it.
std::optional<fs::path> SeatFile(const fs::path& folder, const std::string& seat) {
  const std::string wanted = Upper(ResultsFileName(seat));
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
    if (Upper(e.path().filename().string()) == wanted) return e.path();
  return std::nullopt;
}

// True when the file holds the line as a record. Only a regular file of a
// bounded size is read (a pipe would never end, a link to a device never
// stop): anything else is left to the writer, which refuses it.
bool FileHasLine(const fs::path& path, const std::string& line) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(path, ec);
  if (ec || !fs::is_regular_file(status) || fs::file_size(path, ec) > kMaxSeatFileRead || ec)
    return false;
  std::string bytes;
  if (!ReadFile(path, bytes)) return false;
  // Each record of the file begins after a line end (or at the start, after
  // a byte-order mark and the header).
  for (size_t at = bytes.find(line); at != std::string::npos; at = bytes.find(line, at + 1))
    if (at == 0 || bytes[at - 1] == '\n') return true;
  return false;
}

struct Lab {
  LabOptions options;
  LabFolder folder;
  PageTokens tokens;
  RateLimit perKey{kSeatRate, kSeatBurst};
  RateLimit sessions{kSessionRate, kSessionBurst};
  RateLimit pins{kPinRate, kPinBurst};
  CountedRefusals counted;
  Board board;
  Attempts attempts;
  Reports reports;
  Hold hold{options.hold};
  LeftMarks left;
  std::string boardKey = RandomHex(16);
  std::function<void(const std::string&)> log;
  // One writer at a time per seat file: the check that a line is there and
  // the append belong together.
  std::mutex seatsMutex;
  std::map<std::string, std::shared_ptr<std::mutex>> seatLocks;
  std::map<std::string, uintmax_t> seatBytes;  // written in this run, by seat
  // Each results folder as the server first found it (at its start for the
  // one of KHOSOB.INI): a share that goes away later must not turn into a
  // folder of this computer's disk.
  std::mutex foldersMutex;
  std::map<std::string, ResultsFolder> foldersFound;
  // The board's state as last made: forty open boards look every three
  // seconds, and the table changes only when a seat does (or, on a shared
  // folder, when another server adds a file: seen within two seconds).
  std::mutex stateMutex;
  std::string stateJson;
  uint64_t stateVersion = 0;
  std::chrono::steady_clock::time_point stateMade;

  // --forward: each record written goes to the district's database too.
  std::unique_ptr<Forwarder> forward;

  // The site as this server serves it: marked as the lab's page.
  std::string site;

  // The names a request may give for this server (Host, Origin), made
  // again when one is not among them: the computer may have a new address.
  std::mutex namesMutex;
  ServedNames names;
  std::chrono::steady_clock::time_point namesMade;

  explicit Lab(const LabOptions& o) : options(o), folder(o.folder), site(LabSite(o.site)) {}

  ResultsFolder Found(const fs::path& path) {
    std::lock_guard lock(foldersMutex);
    const auto known = foldersFound.find(path.string());
    if (known != foldersFound.end()) return known->second;
    return foldersFound[path.string()] = FindResultsFolder(path.string());
  }

  std::shared_ptr<std::mutex> SeatLock(const std::string& seat) {
    std::lock_guard lock(seatsMutex);
    std::shared_ptr<std::mutex>& m = seatLocks[Upper(seat)];
    if (!m) m = std::make_shared<std::mutex>();
    return m;
  }
};

// One line of the log for a refusal: what was refused, from where, why.
void LogRefusal(Lab& lab, const std::string& what, const std::string& address,
                const std::string& reason) {
  lab.log(LocalTimeText("%H:%M:%S") + " " +
          Printable(Format(Tr("refused %s from %s: %s"), {what, address, reason})));
}

void Answer(Response& res, int status, const std::string& text) {
  res.status = status;
  res.set_content(Printable(text) + "\n", "text/plain; charset=utf-8");
}

// A refusal: one line in the log, the same reason to the page.
void Refuse(Lab& lab, const Request& req, Response& res, int status, const std::string& what,
            const std::string& seat, const std::string& reason) {
  LogRefusal(lab, seat.empty() ? what : Format(Tr("%s of seat %s"), {what, seat}), req.remote_addr,
             reason);
  Answer(res, status, reason);
}

// A refusal that a script may repeat thousands of times before anything
// lets it in (a request the server cannot read, a made-up token, a wrong
// PIN, a request over its pace): counted, and in the log one line a minute
// at most for each kind.
void RefuseCounted(Lab& lab, const Request& req, Response& res, int status, const std::string& what,
                   const std::string& reason) {
  if (const std::optional<std::string> line = lab.counted.Count(what, reason, req.remote_addr))
    lab.log(LocalTimeText("%H:%M:%S") + " " + Printable(*line));
  Answer(res, status, reason);
}

// A hand-in refused once its page token was good: the board lists it, and
// the page hears the kind of refusal (X-Khosob-Refusal: test, keys,
// recording, student or full) to tell the candidate why in Thai.
void RefuseHandIn(Lab& lab, const Request& req, Response& res, int status, const HandIn& h,
                  const char* kind, const std::string& reason) {
  lab.board.Refused(h.seat, h.studentId, h.testFile, reason, LocalTimeText("%H:%M:%S"));
  res.set_header("X-Khosob-Refusal", kind);
  Refuse(lab, req, res, status, Tr("a record"), h.seat, reason);
}

bool ThaiPage(const Request& req) {
  return ThaiWanted(req.get_header_value("Accept-Language"));
}

bool BoardAllowed(Lab& lab, const Request& req, Response& res) {
  const std::string cookies = req.get_header_value("Cookie");
  const std::string wanted = std::string(kBoardCookie) + "=" + lab.boardKey;
  for (size_t at = cookies.find(wanted); at != std::string::npos;
       at = cookies.find(wanted, at + 1)) {
    const size_t end = at + wanted.size();
    if ((at == 0 || cookies[at - 1] == ' ' || cookies[at - 1] == ';') &&
        (end == cookies.size() || cookies[end] == ';'))
      return true;
  }
  // The PIN comes by POST alone (TakePin): in an address it would show on
  // the projector and stay in the browser's history.
  res.status = 401;
  res.set_content(PinPage(ThaiPage(req), false), "text/html; charset=utf-8");
  return false;
}

// The PIN form sent: the right PIN gives the board's cookie and the board.
// Wrong PINs are limited for each address apart, so that a candidate's
// script slows only itself, and counted rather than logged one by one.
void TakePin(Lab& lab, const Request& req, Response& res) {
  const bool thai = ThaiPage(req);
  const std::string source = "pin:" + req.remote_addr;
  if (!lab.pins.Allows(source)) {
    RefuseCounted(lab, req, res, 429, Tr("the board"),
                  Tr("too many PINs tried: wait a few seconds"));
    return;
  }
  const std::optional<std::map<std::string, std::string>> form =
      req.body.size() <= 1024 ? ParseForm(req.body) : std::nullopt;
  const auto pin = form ? form->find("pin") : std::map<std::string, std::string>::const_iterator{};
  if (form && pin != form->end() && SameSecret(pin->second, lab.options.pin)) {
    res.set_header("Set-Cookie", std::string(kBoardCookie) + "=" + lab.boardKey +
                                     "; Path=/board; HttpOnly; SameSite=Strict");
    // Back to the board's own address: a reload asks nothing again.
    res.status = 303;
    res.set_header("Location", "/board");
    res.set_content(BoardPage(thai), "text/html; charset=utf-8");
    return;
  }
  lab.pins.Take(source);
  if (const std::optional<std::string> line =
          lab.counted.Count(Tr("the board"), Tr("a wrong PIN"), req.remote_addr))
    lab.log(LocalTimeText("%H:%M:%S") + " " + Printable(*line));
  res.status = 401;
  res.set_content(PinPage(thai, true), "text/html; charset=utf-8");
}

// The teacher gives a student number to another seat (POST /board/settle,
// student=NUMBER&seat=NAME, from the board with its cookie).
void SettleClash(Lab& lab, const Request& req, Response& res) {
  if (!BoardAllowed(lab, req, res)) return;
  const std::optional<std::map<std::string, std::string>> form =
      req.body.size() <= 1024 ? ParseForm(req.body) : std::nullopt;
  const auto field = [&form](const char* name) {
    const auto it = form ? form->find(name) : std::map<std::string, std::string>::const_iterator{};
    return form && it != form->end() ? it->second : std::string();
  };
  const std::string student = field("student"), seat = field("seat");
  if (student.empty() || !StudentIdIsClean(student) || !SeatIsClean(seat)) {
    Answer(res, 400, Tr("not a form the page sends"));
    return;
  }
  if (!lab.board.Settle(student, seat)) {
    Answer(res, 409, Tr("the server takes no more seats or student numbers from this seat"));
    return;
  }
  lab.log(LocalTimeText("%H:%M:%S") + " " +
          Format(Tr("the teacher gave student number %s to seat %s"), {student, seat}));
  Answer(res, 200, "settled");
}

std::string FilesJson(Lab& lab) {
  std::string out = "[";
  for (const std::string& name : ResultsFiles(lab.folder.ResultsFolder()))
    out += (out.size() > 1 ? "," : "") + JsonString(name);
  return out + "]";
}

// The results files of the folder, as paths.
std::vector<fs::path> ResultsPaths(Lab& lab) {
  const std::optional<fs::path> results = lab.folder.ResultsFolder();
  std::vector<fs::path> files;
  if (results)
    for (const std::string& name : ResultsFiles(results)) files.push_back(*results / name);
  return files;
}

// The reports the records so far give, as the board lists them.
std::string ReportsJson(Lab& lab) {
  std::string out = "[";
  for (const ReportEntry& e : lab.reports.List(ResultsPaths(lab), lab.folder))
    out += (out.size() > 1 ? "," : "") + std::string("{\"key\":\"") + e.key +
           "\",\"name\":" + JsonString(e.name) + ",\"sha256\":\"" + e.sha +
           "\",\"records\":" + std::to_string(e.records) +
           ",\"current\":" + (e.current ? "true" : "false") + "}";
  return out + "]";
}

std::string BoardState(Lab& lab) {
  const auto now = std::chrono::steady_clock::now();
  std::lock_guard lock(lab.stateMutex);
  const uint64_t version = lab.board.Version();
  if (lab.stateJson.empty() || version != lab.stateVersion ||
      now - lab.stateMade > std::chrono::seconds(2)) {
    lab.stateJson = lab.board.Json(FilesJson(lab), ReportsJson(lab));
    lab.stateVersion = version;
    lab.stateMade = now;
  }
  // The hold and the marks of leaving change apart from the seats' table,
  // and so do the records waiting for the district.
  std::string json = lab.stateJson;
  json.pop_back();
  json += ",\"hold\":" + lab.hold.Json() + ",\"left\":" + lab.left.Json();
  if (lab.forward != nullptr)
    json += ",\"districtWaiting\":" + std::to_string(lab.forward->Waiting());
  return json + "}";
}

// A request of a page: only with a token this server gave for its seat
// (checked first, so that a made-up token spends nothing of anyone's), then
// at most a few a second for that seat from that address. False when it
// was refused (and answered).
bool Admitted(Lab& lab, const Request& req, Response& res, const std::string& what,
              const std::string& seat, const std::string& token) {
  if (!lab.tokens.Valid(token, seat)) {
    RefuseCounted(lab, req, res, 403, what,
                  Tr("a page token this server did not give for this seat (the page asks for a "
                     "new one)"));
    return false;
  }
  if (!lab.perKey.Take("seat:" + Upper(seat) + "@" + req.remote_addr)) {
    RefuseCounted(lab, req, res, 429, what,
                  Tr("too many requests from one seat: sent again later"));
    return false;
  }
  return true;
}

// A page token for the seat the page names (GET /lab/session?seat=NAME).
void GiveSession(Lab& lab, const Request& req, Response& res) {
  const std::string seat = req.has_param("seat") ? req.get_param_value("seat") : "";
  if (!SeatIsClean(seat)) {
    RefuseCounted(lab, req, res, 400, Tr("a page token"),
                  Tr("a seat name may hold only letters, digits, '-' and '_' (at most 32)"));
    return;
  }
  if (!lab.sessions.Take("session:" + req.remote_addr)) {
    RefuseCounted(lab, req, res, 429, Tr("a page token"),
                  Tr("too many page tokens asked for: wait a few seconds"));
    return;
  }
  if (!lab.board.HasRoomFor(seat)) {
    Refuse(lab, req, res, 503, Tr("a page token"), seat,
           Tr("the server takes no more seats: a room's seats are all taken"));
    return;
  }
  res.set_header("Cache-Control", "no-store");
  // The server keeps the attempts in progress (the page sends its journal).
  res.set_content("{\"token\":" + JsonString(lab.tokens.Issue(seat)) + ",\"attempts\":true}",
                  "application/json");
}

// The fields of a small form, or nothing.
std::map<std::string, std::string> SmallForm(const Request& req, size_t limit) {
  std::optional<std::map<std::string, std::string>> form =
      req.body.size() <= limit ? ParseForm(req.body) : std::nullopt;
  return form ? *form : std::map<std::string, std::string>{};
}
std::string FieldOf(const std::map<std::string, std::string>& form, const char* name) {
  const auto it = form.find(name);
  return it == form.end() ? std::string() : it->second;
}

// POST /lab/attempt (token, seat, journal): the journal of the seat's
// attempt in progress, "" once it ended.
void TakeAttempt(Lab& lab, const Request& req, Response& res) {
  const std::map<std::string, std::string> form = SmallForm(req, 3 * kMaxJournalBytes + 1024);
  const std::string seat = FieldOf(form, "seat");
  if (!SeatIsClean(seat)) {
    RefuseCounted(lab, req, res, 400, Tr("an attempt"), Tr("not a form the page sends"));
    return;
  }
  if (!Admitted(lab, req, res, Tr("an attempt"), seat, FieldOf(form, "token"))) return;
  const std::optional<std::string> journal = JournalOfForm(FieldOf(form, "journal"));
  if (!journal) {
    Refuse(lab, req, res, 400, Tr("an attempt"), seat, Tr("not the journal of an attempt"));
    return;
  }
  lab.attempts.Note(seat, *journal);
  Answer(res, 200, "kept");
}

// GET /lab/attempt?seat=NAME&token=T, at a page's start: the attempt moved
// to this seat (200, the journal), its own moved away (410), or none (204).
void GiveAttempt(Lab& lab, const Request& req, Response& res) {
  const std::string seat = req.has_param("seat") ? req.get_param_value("seat") : "";
  const std::string token = req.has_param("token") ? req.get_param_value("token") : "";
  if (!SeatIsClean(seat)) {
    RefuseCounted(lab, req, res, 400, Tr("an attempt"), Tr("not a form the page sends"));
    return;
  }
  if (!Admitted(lab, req, res, Tr("an attempt"), seat, token)) return;
  res.set_header("Cache-Control", "no-store");
  if (lab.attempts.TakeMovedAway(seat)) {
    Answer(res, 410, "moved");
    return;
  }
  if (const std::optional<std::string> journal = lab.attempts.TakeMovedTo(seat)) {
    res.set_content(*journal, "text/plain; charset=utf-8");
    return;
  }
  // No body at all: an answer of 204 has none.
  res.status = 204;
}

// POST /board/move (from, to): the teacher moves the attempt of a computer
// that died to a spare seat; its student number goes with it.
void MoveAttempt(Lab& lab, const Request& req, Response& res) {
  if (!BoardAllowed(lab, req, res)) return;
  const std::map<std::string, std::string> form = SmallForm(req, 1024);
  const std::string from = FieldOf(form, "from"), to = FieldOf(form, "to");
  if (!SeatIsClean(from) || !SeatIsClean(to)) {
    Answer(res, 400, Tr("not a form the page sends"));
    return;
  }
  std::string student;
  if (!lab.attempts.Move(from, to, student)) {
    Answer(res, 409, Tr("no attempt of that seat to move, or one on the other seat already"));
    return;
  }
  if (!student.empty()) lab.board.Settle(student, to);
  lab.log(LocalTimeText("%H:%M:%S") + " " +
          Format(Tr("the teacher moved the attempt of seat %s to seat %s"), {from, to}));
  Answer(res, 200, "moved");
}

// GET /board/attempts: the seats with an attempt in progress.
std::string AttemptsJson(Lab& lab) {
  std::string out = "[";
  for (const std::string& seat : lab.attempts.Seats())
    out += (out.size() > 1 ? "," : "") + JsonString(seat);
  return out + "]";
}

// The fields of a page's small form, "" for one not sent.
std::string Field(const std::optional<std::map<std::string, std::string>>& form, const char* name) {
  if (!form) return {};
  const auto it = form->find(name);
  return it != form->end() ? it->second : std::string();
}

// A page waits for the teacher's start (POST /lab/hold: token, seat,
// student): the board lists it; the answer says whether the hold still holds.
void PageWaits(Lab& lab, const Request& req, Response& res) {
  const auto form = req.body.size() <= 1024 ? ParseForm(req.body) : std::nullopt;
  const std::string seat = Field(form, "seat"), student = Field(form, "student");
  if (!form || !SeatIsClean(seat) || (!student.empty() && !StudentIdIsClean(student))) {
    RefuseCounted(lab, req, res, 400, Tr("a wait"), Tr("not a form the page sends"));
    return;
  }
  if (!Admitted(lab, req, res, Tr("a wait"), seat, Field(form, "token"))) return;
  lab.hold.Waiting(seat, student);
  res.set_header("Cache-Control", "no-store");
  res.set_content(std::string("{\"held\":") + (lab.hold.Held() ? "true" : "false") + "}",
                  "application/json");
}

// The board's start (POST /board/start with its cookie): every seat gets the
// test now, and a late one at once on arrival.
void TeacherStarts(Lab& lab, const Request& req, Response& res) {
  if (!BoardAllowed(lab, req, res)) return;
  if (lab.hold.Release())
    lab.log(LocalTimeText("%H:%M:%S") + " " + Tr("the teacher started the test"));
  Answer(res, 200, "started");
}

// A page says that its candidate left the test or came back (POST /lab/left:
// token, seat, count, seconds, away).
void SeatLeft(Lab& lab, const Request& req, Response& res) {
  const auto form = req.body.size() <= 1024 ? ParseForm(req.body) : std::nullopt;
  const std::string seat = Field(form, "seat");
  const std::string count = Field(form, "count"), seconds = Field(form, "seconds");
  const auto number = [](const std::string& digits, long max, long& value) {
    if (digits.empty() || digits.size() > 9 ||
        digits.find_first_not_of("0123456789") != std::string::npos)
      return false;
    value = std::stol(digits);
    return value <= max;
  };
  long c = 0, s = 0;
  if (!form || !SeatIsClean(seat) || !number(count, 100000, c) || !number(seconds, 100000000, s)) {
    RefuseCounted(lab, req, res, 400, Tr("a note of leaving"), Tr("not a form the page sends"));
    return;
  }
  if (!Admitted(lab, req, res, Tr("a note of leaving"), seat, Field(form, "token"))) return;
  lab.left.Note(seat, static_cast<int>(c), s, Field(form, "away") == "1");
  Answer(res, 200, "noted");
}

void TakeRecord(Lab& lab, const Request& req, Response& res) {
  const Parsed<HandIn> parsed = ParseHandIn(req.body);
  if (!parsed.value) {
    RefuseCounted(lab, req, res, 400, Tr("a record"), parsed.refusal);
    return;
  }
  const HandIn& h = *parsed.value;
  if (!Admitted(lab, req, res, Tr("a record"), h.seat, h.token)) return;
  const std::optional<ServedTest> test = lab.folder.Test(h.testFile);
  if (!test) {
    RefuseHandIn(lab, req, res, 422, h, "test",
                 Format(Tr("a record of a test this server does not serve: %s"), {h.testFile}));
    return;
  }
  if (test->sha256 != h.testSha256) {
    RefuseHandIn(lab, req, res, 422, h, "test",
                 Format(Tr("a record of another version of %s"), {test->name}));
    return;
  }
  // The score is the server's own: the keys are those of the test it
  // served (the record's answers then give its right answers, percent and
  // band, which the reading checked).
  const std::optional<std::string> keys = TestKeys(lab.folder, *test);
  if (!keys || !KeysOfTest(h.record.keys, *keys)) {
    RefuseHandIn(lab, req, res, 422, h, "keys",
                 Format(Tr("a record whose keys are not those of %s"), {test->name}));
    return;
  }
  const std::optional<fs::path> results = lab.folder.ResultsFolder();
  if (!results) {
    RefuseHandIn(lab, req, res, 409, h, "recording",
                 Tr("KHOSOB.INI turns recording off (results =)"));
    return;
  }
  // A student number is the seat's that began the test with it.
  std::string owner;
  switch (lab.board.ClaimStudent(h.seat, h.studentId, "record", LocalTimeText("%H:%M:%S"), owner)) {
    case Board::Claim::kTaken:
      break;
    case Board::Claim::kOtherSeat:
      RefuseHandIn(lab, req, res, 409, h, "student",
                   Format(Tr("student number %s began on seat %s: the teacher settles it"),
                          {h.studentId, owner}));
      return;
    case Board::Claim::kFull:
      RefuseHandIn(lab, req, res, 409, h, "full",
                   Tr("the server takes no more seats or student numbers from this seat"));
      return;
  }
  const std::shared_ptr<std::mutex> seatLock = lab.SeatLock(h.seat);
  std::lock_guard lock(*seatLock);
  const std::optional<fs::path> file = SeatFile(*results, h.seat);
  if (file && FileHasLine(*file, h.line)) {
    lab.board.HandedIn(h);
    lab.attempts.Note(h.seat, "");
    Answer(res, 200, "written");
    return;
  }
  {
    std::lock_guard seats(lab.seatsMutex);
    uintmax_t& written = lab.seatBytes[Upper(h.seat)];
    if (written + h.line.size() > kMaxSeatBytes) {
      RefuseHandIn(lab, req, res, 409, h, "full",
                   Tr("this seat has handed in more than 1 MB since the server started"));
      return;
    }
    written += h.line.size();
  }
  // The records writer's own call. Nothing is kept on this computer when the
  // folder cannot take the record: the page keeps it and sends it again.
  RecordWriting how;
  how.pendingFolders.clear();
  const RecordOutcome outcome = WriteRecord(h.record, lab.Found(*results), how);
  const std::string& saved = outcome.path;
  if (outcome.fate != RecordFate::kSaved) {
    {
      // Not written: the page's next try counts once again.
      std::lock_guard seats(lab.seatsMutex);
      lab.seatBytes[Upper(h.seat)] -= h.line.size();
    }
    Refuse(lab, req, res, 503, Tr("a record"), h.seat,
           Format(Tr("the record could not be written into %s (the page sends it again)"),
                  {results->string()}));
    return;
  }
  lab.board.HandedIn(h);
  if (lab.forward != nullptr) {
    std::error_code error;
    const fs::path shown = fs::relative(saved, lab.options.folder, error);
    lab.forward->Written(saved, h.line, error ? saved : shown.generic_string());
  }
  lab.attempts.Note(h.seat, "");
  lab.log(
      LocalTimeText("%H:%M:%S") + " " +
      Format(Tr("seat %s: %s %s/%s written to %s"),
             {h.seat, h.testFile, std::to_string(h.right), std::to_string(h.questions), saved}));
  Answer(res, 200, "written");
}

void TakeStartedNote(Lab& lab, const Request& req, Response& res) {
  const Parsed<StartedNote> parsed = ParseStartedNote(req.body);
  if (!parsed.value) {
    RefuseCounted(lab, req, res, 400, Tr("a note"), parsed.refusal);
    return;
  }
  const StartedNote& n = *parsed.value;
  if (!Admitted(lab, req, res, Tr("a note"), n.seat, n.token)) return;
  std::string owner;
  const std::string now = LocalTimeText("%H:%M:%S");
  switch (lab.board.ClaimStudent(n.seat, n.studentId, "note", now, owner)) {
    case Board::Claim::kTaken:
      break;
    case Board::Claim::kOtherSeat:
      Refuse(lab, req, res, 409, Tr("a note"), n.seat,
             Format(Tr("student number %s began on seat %s: the teacher settles it"),
                    {n.studentId, owner}));
      return;
    case Board::Claim::kFull:
      Refuse(lab, req, res, 409, Tr("a note"), n.seat,
             Tr("the server takes no more seats or student numbers from this seat"));
      return;
  }
  lab.board.Started(n, now);
  lab.left.Clear(n.seat);
  Answer(res, 200, "noted");
}

ServedNames Names(const std::string& host) {
  ServedNames names;
  names.addresses = LocalAddresses();
  names.addresses.push_back(host);
  names.hostName = HostName();
  return names;
}

// A request that names this server in its Host (and its Origin, when a
// page sent it): any other name is a page of another site that has pointed
// its name at this computer, and is refused (counted: such a page may
// repeat it by the thousand).
bool AddressedHere(Lab& lab, const Request& req, Response& res) {
  const std::string host = req.get_header_value("Host");
  const std::string origin = req.get_header_value("Origin");
  const auto allowed = [&](const ServedNames& names) {
    return HostAllowed(host, names) && (origin.empty() || OriginAllowed(origin, names));
  };
  {
    std::lock_guard lock(lab.namesMutex);
    if (allowed(lab.names)) return true;
    const auto now = std::chrono::steady_clock::now();
    if (now - lab.namesMade > std::chrono::seconds(5)) {
      lab.names = Names(lab.options.host);
      lab.namesMade = now;
      if (allowed(lab.names)) return true;
    }
  }
  RefuseCounted(lab, req, res, 403, Tr("a request"),
                Tr("a request for another name than this server's (a page of another site)"));
  return false;
}

// Every address the server answers, one line each: the method, the pattern
// of the whole path (its bracketed parts are req.matches[1], ...) and the
// handler. A new address is one more line here.
std::vector<Route> Routes(Lab& lab) {
  return {
      {"GET", "/",
       [&lab](const Request&, Response& res) {
         res.set_header("Cache-Control", "no-cache");
         res.set_content(lab.site, "text/html; charset=utf-8");
       }},
      {"GET", "/index.html",
       [&lab](const Request&, Response& res) {
         res.set_header("Cache-Control", "no-cache");
         res.set_content(lab.site, "text/html; charset=utf-8");
       }},
      {"GET", "/lab/session",
       [&lab](const Request& req, Response& res) { GiveSession(lab, req, res); }},
      {"GET", "/lab/tests",
       [&lab](const Request&, Response& res) {
         std::string out = "[";
         for (const ServedTest& t : lab.folder.Tests())
           out += (out.size() > 1 ? "," : "") + std::string("{\"name\":") + JsonString(t.name) +
                  ",\"sha256\":\"" + t.sha256 + "\"}";
         res.set_header("Cache-Control", "no-store");
         res.set_content(out + "]", "application/json");
       }},
      // A test by its name in the folder's list: the name is looked up there,
      // it never becomes a path.
      {"GET", R"(/lab/tests/([^/]+))",
       [&lab](const Request& req, Response& res) {
         if (lab.hold.Held()) {
           Answer(res, 423, Tr("the test is held until the teacher starts it"));
           return;
         }
         const std::optional<ServedTest> t = lab.folder.Test(req.matches[1]);
         if (!t) {
           Refuse(lab, req, res, 404, Tr("a test"), "",
                  Format(Tr("no such test in the folder: %s"), {std::string(req.matches[1])}));
           return;
         }
         res.set_header("Cache-Control", "no-store");
         res.set_content(t->bytes, "application/octet-stream");
       }},
      // The question pictures beside the tests, by name, as the tests are.
      {"GET", "/lab/pictures",
       [&lab](const Request&, Response& res) {
         std::string out = "[";
         for (const std::string& name : lab.folder.PictureNames())
           out += (out.size() > 1 ? "," : "") + JsonString(name);
         res.set_header("Cache-Control", "no-store");
         res.set_content(out + "]", "application/json");
       }},
      {"GET", R"(/lab/pictures/([^/]+))",
       [&lab](const Request& req, Response& res) {
         if (lab.hold.Held()) {
           Answer(res, 423, Tr("the test is held until the teacher starts it"));
           return;
         }
         const std::optional<std::string> bytes = lab.folder.Picture(req.matches[1]);
         if (!bytes) {
           Refuse(lab, req, res, 404, Tr("a picture"), "",
                  Format(Tr("no such picture in the folder: %s"), {std::string(req.matches[1])}));
           return;
         }
         res.set_header("Cache-Control", "no-store");
         res.set_content(*bytes, "application/octet-stream");
       }},
      {"GET", "/lab/settings",
       [&lab](const Request&, Response& res) {
         res.set_header("Cache-Control", "no-store");
         res.set_content(lab.folder.SettingsForPage(), "text/plain; charset=utf-8");
       }},
      {"GET", "/lab/roster",
       [&lab](const Request&, Response& res) {
         res.set_header("Cache-Control", "no-store");
         res.set_content(ExtraTimesForPage(lab.folder.Path()), "text/csv; charset=utf-8");
       }},
      {"POST", "/lab/record",
       [&lab](const Request& req, Response& res) { TakeRecord(lab, req, res); }},
      {"POST", "/lab/started",
       [&lab](const Request& req, Response& res) { TakeStartedNote(lab, req, res); }},
      {"POST", "/lab/attempt",
       [&lab](const Request& req, Response& res) { TakeAttempt(lab, req, res); }},
      {"GET", "/lab/attempt",
       [&lab](const Request& req, Response& res) { GiveAttempt(lab, req, res); }},

      {"GET", "/board",
       [&lab](const Request& req, Response& res) {
         if (!BoardAllowed(lab, req, res)) return;
         res.set_header("Cache-Control", "no-store");
         res.set_content(BoardPage(ThaiPage(req)), "text/html; charset=utf-8");
       }},
      {"POST", "/board", [&lab](const Request& req, Response& res) { TakePin(lab, req, res); }},
      {"POST", "/lab/hold",
       [&lab](const Request& req, Response& res) { PageWaits(lab, req, res); }},
      {"POST", "/lab/left", [&lab](const Request& req, Response& res) { SeatLeft(lab, req, res); }},
      {"POST", "/board/start",
       [&lab](const Request& req, Response& res) { TeacherStarts(lab, req, res); }},
      {"POST", "/board/settle",
       [&lab](const Request& req, Response& res) { SettleClash(lab, req, res); }},
      {"POST", "/board/move",
       [&lab](const Request& req, Response& res) { MoveAttempt(lab, req, res); }},
      {"GET", "/board/attempts",
       [&lab](const Request& req, Response& res) {
         if (!BoardAllowed(lab, req, res)) return;
         res.set_header("Cache-Control", "no-store");
         res.set_content(AttemptsJson(lab), "application/json");
       }},
      {"GET", "/board/state",
       [&lab](const Request& req, Response& res) {
         if (!BoardAllowed(lab, req, res)) return;
         res.set_header("Cache-Control", "no-store");
         res.set_content(BoardState(lab), "application/json");
       }},
      {"GET", "/board/report",
       [&lab](const Request& req, Response& res) {
         if (!BoardAllowed(lab, req, res)) return;
         res.set_header("Cache-Control", "no-store");
         res.set_content(
             ReportsPage(ThaiPage(req), lab.reports.List(ResultsPaths(lab), lab.folder)),
             "text/html; charset=utf-8");
       }},
      // A report by its key in the server's own list of them, never as a path.
      {"GET", R"(/board/report/([^/]+))",
       [&lab](const Request& req, Response& res) {
         if (!BoardAllowed(lab, req, res)) return;
         // The page's own form to score again sends its choices here.
         const std::vector<std::pair<std::string, std::string>> form(req.params.begin(),
                                                                     req.params.end());
         const std::optional<std::string> page =
             lab.reports.Page(ResultsPaths(lab), lab.folder, req.matches[1], form);
         if (!page) {
           Refuse(lab, req, res, 404, Tr("a report"), "",
                  Format(Tr("no such report: %s"), {std::string(req.matches[1])}));
           return;
         }
         res.set_header("Cache-Control", "no-store");
         res.set_content(*page, "text/html; charset=utf-8");
       }},
      // A results file by its name in the folder's list, never as a path.
      {"GET", R"(/board/results/([^/]+))",
       [&lab](const Request& req, Response& res) {
         if (!BoardAllowed(lab, req, res)) return;
         const std::optional<fs::path> results = lab.folder.ResultsFolder();
         for (const std::string& name : ResultsFiles(results)) {
           if (name != req.matches[1]) continue;
           std::string bytes;
           if (ReadFile(*results / name, bytes)) {
             res.set_header("Content-Disposition", "attachment; filename=\"" + name + "\"");
             res.set_content(bytes, "text/csv; charset=utf-8");
             return;
           }
         }
         Refuse(lab, req, res, 404, Tr("a download"), "",
                Format(Tr("no such results file: %s"), {std::string(req.matches[1])}));
       }},
  };
}

// A server started again shows the seats already handed in today: the
// records of the results files that ended today, each on its seat's row.
void ShowTodaysRecords(Lab& lab, const fs::path& results) {
  const std::string today = LocalTimeText("%Y-%m-%d");
  for (const std::string& name : ResultsFiles(results)) {
    std::string bytes;
    std::error_code ec;
    if (fs::file_size(results / name, ec) > kMaxSeatFileRead || ec ||
        !ReadFile(results / name, bytes))
      continue;
    size_t at = 0;
    while (at < bytes.size()) {
      size_t end = bytes.find('\n', at);
      end = end == std::string::npos ? bytes.size() : end + 1;
      const std::string line = bytes.substr(at, end - at);
      at = end;
      const std::optional<std::vector<std::string>> f = SplitRecordLine(line);
      if (!f || (*f)[0] != std::to_string(kResultsFormat) || (*f)[2].rfind(today, 0) != 0 ||
          !SeatIsClean((*f)[3]))
        continue;
      HandIn h;
      h.line = line;
      h.seat = (*f)[3];
      h.started = (*f)[1];
      h.ended = (*f)[2];
      h.studentId = (*f)[5];
      h.testFile = (*f)[6];
      h.questions = std::atoi((*f)[8].c_str());
      h.right = std::atoi((*f)[9].c_str());
      h.percent = std::atoi((*f)[10].c_str());
      h.seconds = std::atol((*f)[12].c_str());
      // Today's records keep their student numbers on the seats that wrote
      // them.
      std::string owner;
      if (lab.board.ClaimStudent(h.seat, StudentIdIsClean(h.studentId) ? h.studentId : "", "record",
                                 TimeOfDay(h.ended), owner) == Board::Claim::kFull)
        continue;
      lab.board.HandedIn(h);
      lab.attempts.Note(h.seat, "");
    }
  }
}

}  // namespace

int RunLab(const LabOptions& options, const std::function<void(int port)>& ready,
           std::function<void()>* stop, const std::function<void(const std::string&)>& log) {
  Lab lab(options);
  lab.log = log;
  if (!options.forward.empty()) {
    std::string problem;
    lab.forward = StartForwarding(
        options.forward, lab.folder.Settings().school, options.folder,
        [log](const std::string& line) { log(std::string("khosob-lab: ") + line); }, problem);
    if (lab.forward == nullptr) {
      log(std::string("khosob-lab: --forward: ") + problem);
      return 3;
    }
  }
  if (const std::optional<fs::path> results = lab.folder.ResultsFolder()) {
    ShowTodaysRecords(lab, *results);
    if (!lab.Found(*results).found)
      log(std::string("khosob-lab: ") +
          Format(Tr("the results folder %s is not there: no record can be written until the server "
                    "is started again with it there"),
                 {results->string()}));
  } else {
    log(std::string("khosob-lab: ") + Tr("KHOSOB.INI turns recording off (results =)"));
  }
  HttpLimits limits;
  limits.maxBody = kMaxBodyBytes;
  HttpHooks hooks;
  hooks.admit = [&lab](const Request& req, Response& res) { return AddressedHere(lab, req, res); };
  // The HTTP layer's own refusals: a script may repeat them by the
  // thousand, so they are counted as the handlers' such refusals are.
  hooks.refused = [&lab](Refusal why, const std::string&, const std::string& address) {
    const char* reason = why == Refusal::kTooLarge       ? Tr("a request too large")
                         : why == Refusal::kHeadTooLarge ? Tr("a request with too long a head")
                         : why == Refusal::kTooSlow      ? Tr("a request too slow to arrive")
                                                         : Tr("a request the server cannot read");
    if (const std::optional<std::string> line = lab.counted.Count(Tr("a request"), reason, address))
      lab.log(LocalTimeText("%H:%M:%S") + " " + Printable(*line));
    return std::string(reason);
  };
  HttpServer server(Routes(lab), limits, std::move(hooks));
  std::string error;
  // The command says that it cannot listen, and why most often.
  if (!server.Listen(options.host, options.port, error)) return 1;
  {
    std::lock_guard lock(lab.namesMutex);
    lab.names = Names(options.host);
    lab.namesMade = std::chrono::steady_clock::now();
  }
  if (stop) *stop = [&server] { server.Stop(); };
  ready(server.Port());
  server.Run();
  return 0;
}

}  // namespace lab
