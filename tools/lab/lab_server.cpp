#include "lab_server.h"

// cpp-httplib limits a header line to 8 KB by itself; the body is limited
// below. The page sends its forms as text/plain, which the library leaves
// to the handlers whole (it would cut a urlencoded body at 8 KB).
#include <httplib.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

#include "classroom/records.h"
#include "lab_board.h"
#include "lab_folder.h"
#include "lab_guard.h"
#include "lab_pages.h"
#include "lab_report.h"
#include "lab_request.h"
#include "lab_text.h"
#include "teacher/i18n.h"

namespace lab {
namespace fs = std::filesystem;
using teacher::Tr;

namespace {

// Requests of one seat or one page token: a few a second, a short burst
// more (a page that comes back online sends what it kept at once).
constexpr double kSeatRate = 3, kSeatBurst = 12;
// Wrong PINs tried on the board: one a second, five at once.
constexpr double kPinRate = 1, kPinBurst = 5;
constexpr const char* kBoardCookie = "khosob-board";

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

bool FileHasLine(const fs::path& path, const std::string& line) {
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
  RateLimit pins{kPinRate, kPinBurst};
  Board board;
  Reports reports;
  std::string boardKey = RandomHex(16);
  std::function<void(const std::string&)> log;
  // One writer at a time per seat file: the check that a line is there and
  // the append belong together.
  std::mutex seatsMutex;
  std::map<std::string, std::shared_ptr<std::mutex>> seatLocks;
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

  explicit Lab(const LabOptions& o) : options(o), folder(o.folder) {}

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

void Answer(httplib::Response& res, int status, const std::string& text) {
  res.status = status;
  res.set_content(Printable(text) + "\n", "text/plain; charset=utf-8");
}

// A refusal: one line in the log, the same reason to the page.
void Refuse(Lab& lab, const httplib::Request& req, httplib::Response& res, int status,
            const std::string& what, const std::string& seat, const std::string& reason) {
  LogRefusal(lab, seat.empty() ? what : Format(Tr("%s of seat %s"), {what, seat}), req.remote_addr,
             reason);
  Answer(res, status, reason);
}

bool BoardAllowed(Lab& lab, const httplib::Request& req, httplib::Response& res) {
  const std::string cookies = req.get_header_value("Cookie");
  const std::string wanted = std::string(kBoardCookie) + "=" + lab.boardKey;
  for (size_t at = cookies.find(wanted); at != std::string::npos;
       at = cookies.find(wanted, at + 1)) {
    const size_t end = at + wanted.size();
    if ((at == 0 || cookies[at - 1] == ' ' || cookies[at - 1] == ';') &&
        (end == cookies.size() || cookies[end] == ';'))
      return true;
  }
  if (req.has_param("pin")) {
    // Wrong PINs are limited, for all who try together: a guesser gets a
    // few a second at most.
    if (!lab.pins.Allows("pin")) {
      Refuse(lab, req, res, 429, Tr("the board"), "",
             Tr("too many PINs tried: wait a few seconds"));
      return false;
    }
    if (SameSecret(req.get_param_value("pin"), lab.options.pin)) {
      res.set_header("Set-Cookie", wanted + "; Path=/board; HttpOnly; SameSite=Strict");
      return true;
    }
    lab.pins.Take("pin");
    LogRefusal(lab, Tr("the board"), req.remote_addr, Tr("a wrong PIN"));
    res.status = 401;
    res.set_content(PinPage(true), "text/html; charset=utf-8");
    return false;
  }
  res.status = 401;
  res.set_content(PinPage(false), "text/html; charset=utf-8");
  return false;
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
  return lab.stateJson;
}

// A request of a page: at most a few a second for its seat and its page
// token, and only with a token this server gave. False when it was refused
// (and answered).
bool Admitted(Lab& lab, const httplib::Request& req, httplib::Response& res,
              const std::string& what, const std::string& seat, const std::string& token) {
  if (!lab.perKey.Take("seat:" + Upper(seat)) || !lab.perKey.Take("token:" + token)) {
    Refuse(lab, req, res, 429, what, seat, Tr("too many requests from one seat: sent again later"));
    return false;
  }
  if (!lab.tokens.Valid(token)) {
    Refuse(lab, req, res, 403, what, seat,
           Tr("a page token this server did not give (the page asks for a new one)"));
    return false;
  }
  return true;
}

void TakeRecord(Lab& lab, const httplib::Request& req, httplib::Response& res) {
  const Parsed<HandIn> parsed = ParseHandIn(req.body);
  if (!parsed.value) {
    Refuse(lab, req, res, 400, Tr("a record"), "", parsed.refusal);
    return;
  }
  const HandIn& h = *parsed.value;
  if (!Admitted(lab, req, res, Tr("a record"), h.seat, h.token)) return;
  const std::optional<ServedTest> test = lab.folder.Test(h.testFile);
  if (!test) {
    Refuse(lab, req, res, 422, Tr("a record"), h.seat,
           Format(Tr("a record of a test this server does not serve: %s"), {h.testFile}));
    return;
  }
  if (test->sha256 != h.testSha256) {
    Refuse(lab, req, res, 422, Tr("a record"), h.seat,
           Format(Tr("a record of another version of %s"), {test->name}));
    return;
  }
  const std::optional<fs::path> results = lab.folder.ResultsFolder();
  if (!results) {
    Refuse(lab, req, res, 409, Tr("a record"), h.seat,
           Tr("KHOSOB.INI turns recording off (results =)"));
    return;
  }
  const std::shared_ptr<std::mutex> seatLock = lab.SeatLock(h.seat);
  std::lock_guard lock(*seatLock);
  if (const std::optional<fs::path> file = SeatFile(*results, h.seat);
      file && FileHasLine(*file, h.line)) {
    lab.board.HandedIn(h);
    Answer(res, 200, "written");
    return;
  }
  // The records writer's own call. Nothing is kept on this computer when the
  // folder cannot take the record: the page keeps it and sends it again.
  RecordWriting how;
  how.pendingFolders.clear();
  const RecordOutcome outcome = WriteRecord(h.record, lab.Found(*results), how);
  const std::string& saved = outcome.path;
  if (outcome.fate != RecordFate::kSaved) {
    Refuse(lab, req, res, 503, Tr("a record"), h.seat,
           Format(Tr("the record could not be written into %s (the page sends it again)"),
                  {results->string()}));
    return;
  }
  lab.board.HandedIn(h);
  lab.log(
      LocalTimeText("%H:%M:%S") + " " +
      Format(Tr("seat %s: %s %s/%s written to %s"),
             {h.seat, h.testFile, std::to_string(h.right), std::to_string(h.questions), saved}));
  Answer(res, 200, "written");
}

void TakeStartedNote(Lab& lab, const httplib::Request& req, httplib::Response& res) {
  const Parsed<StartedNote> parsed = ParseStartedNote(req.body);
  if (!parsed.value) {
    Refuse(lab, req, res, 400, Tr("a note"), "", parsed.refusal);
    return;
  }
  const StartedNote& n = *parsed.value;
  if (!Admitted(lab, req, res, Tr("a note"), n.seat, n.token)) return;
  lab.board.Started(n, LocalTimeText("%H:%M:%S"));
  Answer(res, 200, "noted");
}

void Routes(httplib::Server& server, Lab& lab) {
  server.Get("/", [&lab](const httplib::Request&, httplib::Response& res) {
    res.set_header("Cache-Control", "no-cache");
    res.set_content(lab.options.site, "text/html; charset=utf-8");
  });
  server.Get("/index.html", [&lab](const httplib::Request&, httplib::Response& res) {
    res.set_header("Cache-Control", "no-cache");
    res.set_content(lab.options.site, "text/html; charset=utf-8");
  });
  server.Get("/lab/session", [&lab](const httplib::Request&, httplib::Response& res) {
    res.set_header("Cache-Control", "no-store");
    res.set_content("{\"token\":" + JsonString(lab.tokens.Issue()) + "}", "application/json");
  });
  server.Get("/lab/tests", [&lab](const httplib::Request&, httplib::Response& res) {
    std::string out = "[";
    for (const ServedTest& t : lab.folder.Tests())
      out += (out.size() > 1 ? "," : "") + std::string("{\"name\":") + JsonString(t.name) +
             ",\"sha256\":\"" + t.sha256 + "\"}";
    res.set_header("Cache-Control", "no-store");
    res.set_content(out + "]", "application/json");
  });
  // A test by its name in the folder's list: the name is looked up there,
  // it never becomes a path.
  server.Get(R"(/lab/tests/([^/]+))", [&lab](const httplib::Request& req, httplib::Response& res) {
    const std::optional<ServedTest> t = lab.folder.Test(req.matches[1]);
    if (!t) {
      Refuse(lab, req, res, 404, Tr("a test"), "",
             Format(Tr("no such test in the folder: %s"), {std::string(req.matches[1])}));
      return;
    }
    res.set_header("Cache-Control", "no-store");
    res.set_content(t->bytes, "application/octet-stream");
  });
  // The question pictures beside the tests, by name, as the tests are.
  server.Get("/lab/pictures", [&lab](const httplib::Request&, httplib::Response& res) {
    std::string out = "[";
    for (const std::string& name : lab.folder.PictureNames())
      out += (out.size() > 1 ? "," : "") + JsonString(name);
    res.set_header("Cache-Control", "no-store");
    res.set_content(out + "]", "application/json");
  });
  server.Get(
      R"(/lab/pictures/([^/]+))", [&lab](const httplib::Request& req, httplib::Response& res) {
        const std::optional<std::string> bytes = lab.folder.Picture(req.matches[1]);
        if (!bytes) {
          Refuse(lab, req, res, 404, Tr("a picture"), "",
                 Format(Tr("no such picture in the folder: %s"), {std::string(req.matches[1])}));
          return;
        }
        res.set_header("Cache-Control", "no-store");
        res.set_content(*bytes, "application/octet-stream");
      });
  server.Get("/lab/settings", [&lab](const httplib::Request&, httplib::Response& res) {
    res.set_header("Cache-Control", "no-store");
    res.set_content(lab.folder.SettingsForPage(), "text/plain; charset=utf-8");
  });
  server.Post("/lab/record", [&lab](const httplib::Request& req, httplib::Response& res) {
    TakeRecord(lab, req, res);
  });
  server.Post("/lab/started", [&lab](const httplib::Request& req, httplib::Response& res) {
    TakeStartedNote(lab, req, res);
  });

  server.Get("/board", [&lab](const httplib::Request& req, httplib::Response& res) {
    if (!BoardAllowed(lab, req, res)) return;
    res.set_header("Cache-Control", "no-store");
    res.set_content(BoardPage(), "text/html; charset=utf-8");
  });
  server.Get("/board/state", [&lab](const httplib::Request& req, httplib::Response& res) {
    if (!BoardAllowed(lab, req, res)) return;
    res.set_header("Cache-Control", "no-store");
    res.set_content(BoardState(lab), "application/json");
  });
  server.Get("/board/report", [&lab](const httplib::Request& req, httplib::Response& res) {
    if (!BoardAllowed(lab, req, res)) return;
    res.set_header("Cache-Control", "no-store");
    res.set_content(ReportsPage(lab.reports.List(ResultsPaths(lab), lab.folder)),
                    "text/html; charset=utf-8");
  });
  // A report by its key in the server's own list of them, never as a path.
  server.Get(R"(/board/report/([^/]+))",
             [&lab](const httplib::Request& req, httplib::Response& res) {
               if (!BoardAllowed(lab, req, res)) return;
               const std::optional<std::string> page =
                   lab.reports.Page(ResultsPaths(lab), lab.folder, req.matches[1]);
               if (!page) {
                 Refuse(lab, req, res, 404, Tr("a report"), "",
                        Format(Tr("no such report: %s"), {std::string(req.matches[1])}));
                 return;
               }
               res.set_header("Cache-Control", "no-store");
               res.set_content(*page, "text/html; charset=utf-8");
             });
  // A results file by its name in the folder's list, never as a path.
  server.Get(R"(/board/results/([^/]+))",
             [&lab](const httplib::Request& req, httplib::Response& res) {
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
             });
}

// A server started again shows the seats already handed in today: the
// records of the results files that ended today, each on its seat's row.
void ShowTodaysRecords(Lab& lab, const fs::path& results) {
  const std::string today = LocalTimeText("%Y-%m-%d");
  for (const std::string& name : ResultsFiles(results)) {
    std::string bytes;
    if (!ReadFile(results / name, bytes)) continue;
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
      h.seat = (*f)[3];
      h.started = (*f)[1];
      h.ended = (*f)[2];
      h.studentId = (*f)[5];
      h.testFile = (*f)[6];
      h.questions = std::atoi((*f)[8].c_str());
      h.right = std::atoi((*f)[9].c_str());
      h.percent = std::atoi((*f)[10].c_str());
      h.seconds = std::atol((*f)[12].c_str());
      lab.board.HandedIn(h);
    }
  }
}

}  // namespace

int RunLab(const LabOptions& options, const std::function<void(int port)>& ready,
           std::function<void()>* stop, const std::function<void(const std::string&)>& log) {
  Lab lab(options);
  lab.log = log;
  httplib::Server server;
  // Enough workers for a room at once; a connection kept open by a browser
  // holds one only for a moment.
  server.new_task_queue = [] { return new httplib::ThreadPool(32); };
  server.set_keep_alive_timeout(2);
  server.set_keep_alive_max_count(20);
  server.set_read_timeout(5);
  server.set_write_timeout(5);
  server.set_payload_max_length(kMaxBodyBytes);
  // The library's own refusals (ours carry their reason already).
  server.set_error_handler(httplib::Server::HandlerWithResponse([&lab](const httplib::Request& req,
                                                                       httplib::Response& res) {
    if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
    if (res.status == 413) {
      LogRefusal(lab, req.path, req.remote_addr, Tr("a request too large"));
      res.set_content(std::string(Tr("a request too large")) + "\n", "text/plain; charset=utf-8");
    } else if (res.status == 400 || res.status == 414 || res.status == 431) {
      LogRefusal(lab, Tr("a request"), req.remote_addr, Tr("a request the server cannot read"));
    }
    return httplib::Server::HandlerResponse::Handled;
  }));
  Routes(server, lab);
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
  int port = options.port;
  if (port == 0) {
    port = server.bind_to_any_port(options.host.c_str());
    if (port <= 0) return 1;
  } else if (!server.bind_to_port(options.host.c_str(), port)) {
    return 1;
  }
  if (stop) *stop = [&server] { server.stop(); };
  ready(port);
  server.listen_after_bind();
  return 0;
}

}  // namespace lab
