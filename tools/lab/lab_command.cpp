/*
 * Turns the command line into LabOptions, checks what can be checked before serving, and runs the
 * server until it stops. What an interrupt does is held in one function object that changes with
 * the stage: it ends the program at first, stops the server once that is ready, and does nothing
 * after the server has gone. Messages of a running server go through a queue, while errors that
 * end the command go straight to stderr. The exit code is 2 for wrong usage and 1 for a missing
 * site or an address that can't be listened on.
 */
#include "lab_command.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>

#include "district_url.h"
#include "lab_guard.h"
#include "lab_log.h"
#include "lab_server.h"
#include "lab_system.h"
#include "lab_text.h"
#include "teacher/i18n.h"

namespace lab {
namespace fs = std::filesystem;
using teacher::Tr;

namespace {

// Returns the exit code, so that a caller can print and leave in one statement.
int Usage(const std::string& problem) {
  std::fprintf(stderr, "khosob-lab: %s\n%s\n", problem.c_str(),
               Tr("usage: khosob-lab [--listen ADDRESS:PORT] [--pin PIN] [--hold] [--forward "
                  "postgresql://USER@HOST/DB] [FOLDER]"));
  return 2;
}

// The one-file site: KHOSOB_LAB_SITE, or where a build or the package puts it.
std::string FindSite(std::string& bytes) {
  // Tried in order, the first file with content winning. A KHOSOB_LAB_SITE that is set is the only
  // place tried, so a wrong path there is reported instead of being hidden by another copy; an
  // empty one counts as unset.
  std::vector<fs::path> places;
  if (const char* env = std::getenv("KHOSOB_LAB_SITE"); env && *env) {
    places.push_back(env);
  } else {
    const fs::path self = ProgramPath();
    if (!self.empty()) {
      places.push_back(self.parent_path() / "site" / "index.html");
      // The Windows zip: web\index.html beside khosob-lab.exe.
      places.push_back(self.parent_path() / "web" / "index.html");
      places.push_back(self.parent_path().parent_path() / "build-web" / "site" / "index.html");
      // For a program at /opt/k/bin/khosob-lab this is /opt/k/share/khosob/web/index.html.
      places.push_back(self.parent_path().parent_path() / "share" / "khosob" / "web" /
                       "index.html");
    }
    places.push_back("/usr/share/khosob/web/index.html");
  }
  for (const fs::path& p : places) {
    std::ifstream in(p, std::ios::binary);
    if (!in) continue;
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    if (!bytes.empty()) return p.string();
  }
  return {};
}

bool ParseListen(const std::string& text, LabOptions& o) {
  // The last colon parts the port, so an IPv6 address keeps its own: "[::1]:8080" gives port 8080
  // and, with the brackets taken off below, host "::1".
  const size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  const std::string port = text.substr(colon + 1);
  // Five digits at most keep atoi within int; 99999 gets through here and is refused by the range
  // test after it.
  if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos)
    return false;
  o.port = std::atoi(port.c_str());
  if (o.port > 65535) return false;
  o.host = text.substr(0, colon);
  if (o.host.size() > 2 && o.host.front() == '[' && o.host.back() == ']')
    o.host = o.host.substr(1, o.host.size() - 2);
  return true;
}

}  // namespace

int RunLabCommand(const std::vector<std::string>& args) {
  LabOptions o;
  bool folderGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      std::printf("%s\n", Tr("usage: khosob-lab [--listen ADDRESS:PORT] [--pin PIN] [--hold] "
                             "[--forward postgresql://USER@HOST/DB] [FOLDER]"));
      return 0;
    }
    if (a == "--listen" || a == "--pin" || a == "--forward") {
      if (i + 1 >= args.size()) return Usage(Format(Tr("%s needs a value"), {a}));
      // The next argument is the value whatever it looks like: "--pin --hold" takes "--hold" as
      // the PIN and is refused for not being digits.
      const std::string& v = args[++i];
      if (a == "--listen" && !ParseListen(v, o))
        return Usage(Tr("--listen takes ADDRESS:PORT, for example 0.0.0.0:8080"));
      if (a == "--forward") o.forward = v;
      if (a == "--pin") {
        if (v.size() < 4 || v.size() > 12 || v.find_first_not_of("0123456789") != std::string::npos)
          return Usage(Tr("the PIN is 4 to 12 digits"));
        o.pin = v;
      }
      continue;
    }
    if (a == "--hold") {
      o.hold = true;
      continue;
    }
    // An empty argument isn't an option: it is taken as FOLDER and then fails the folder test.
    if (!a.empty() && a[0] == '-') return Usage(Format(Tr("unknown option: %s"), {a}));
    if (folderGiven) return Usage(Tr("one FOLDER only"));
    o.folder = a;
    folderGiven = true;
  }
  // Read here only to refuse a bad URL before the server starts; the text itself stays in
  // o.forward.
  if (!o.forward.empty()) {
    district::DatabaseUrl url;
    std::string problem;
    if (!district::ReadDatabaseUrl(o.forward, url, problem)) return Usage("--forward: " + problem);
  }
  std::error_code ec;
  if (!fs::is_directory(o.folder, ec))
    return Usage(Format(Tr("%s: not a folder"), {o.folder.string()}));
  // Made absolute so that the folder shown in the log is clear without knowing where the command
  // was started.
  o.folder = fs::absolute(o.folder, ec);
  if (o.pin.empty()) o.pin = RandomPin();
  const std::string site = FindSite(o.site);
  if (site.empty()) {
    std::fprintf(stderr, "khosob-lab: %s\n",
                 Tr("the site (index.html) is not there: build it with scripts/web.sh --build, "
                    "or name it in KHOSOB_LAB_SITE"));
    return 1;
  }

  // Before the server listens, an interrupt simply ends the program.
  std::function<void()> stop = [] { std::exit(130); };
  // Guards `stop`, which is replaced while an interrupt may be calling it. The call is made with
  // the lock held, so whoever replaces `stop` waits for a running call to end.
  std::mutex stopMutex;
  StopOnInterrupt([&stop, &stopMutex] {
    std::lock_guard lock(stopMutex);
    stop();
  });
  // The log never holds a request, whatever the terminal does. Its thread
  // starts after the signals are taken, as every thread must.
  LogQueue queue(
      [](const std::string& lines) {
        // Flushed at once, because stdout into a pipe is otherwise buffered and a script waiting
        // for the address would not see it.
        std::fwrite(lines.data(), 1, lines.size(), stdout);
        std::fflush(stdout);
      },
      [](size_t count) {
        return std::string("khosob-lab: ") +
               Format(Tr("%s lines of the log left out: the terminal did not take them in time"),
                      {std::to_string(count)});
      });
  const auto log = [&queue](const std::string& line) { queue.Push(line); };
  AllowManyConnections();
  // RunLab gets a pointer to this and must fill it before it calls `ready`, which copies it into
  // `stop`.
  std::function<void()> serverStop;
  const auto ready = [&](int port) {
    {
      // The inner block lets go of the lock before the addresses are looked up and logged, so an
      // interrupt need not wait for that.
      std::lock_guard lock(stopMutex);
      stop = serverStop;
    }
    std::vector<std::string> hosts;
    // A wildcard address is for listening, not for typing into a browser, so the computer's own
    // addresses are shown; if none is found, the wildcard itself is.
    if (o.host == "0.0.0.0" || o.host == "::") hosts = LocalAddresses();
    if (hosts.empty()) hosts.push_back(o.host);
    std::string urls;
    for (const std::string& h : hosts) {
      const std::string shown = h.find(':') != std::string::npos ? "[" + h + "]" : h;
      urls += (urls.empty() ? "" : " ") + ("http://" + shown + ":" + std::to_string(port) + "/");
    }
    // The first line stays in English whatever the language: the menu's
    // starter and scripts read it.
    log(std::string("khosob-lab: serving on ") + urls);
    if (teacher::ThaiAskedFor())
      log(std::string("khosob-lab: ") + Format(Tr("serving on %s"), {urls}));
    log(std::string("khosob-lab: ") + Format(Tr("the folder: %s"), {o.folder.string()}));
    const std::string first =
        hosts.front().find(':') != std::string::npos ? "[" + hosts.front() + "]" : hosts.front();
    log(std::string("khosob-lab: ") +
        Format(Tr("the board: %s, PIN %s"),
               {"http://" + first + ":" + std::to_string(port) + "/board", o.pin}));
    if (o.hold)
      log(std::string("khosob-lab: ") +
          Tr("the tests are held: the pages wait until Start the test on the board"));
    log(std::string("khosob-lab: ") +
        Tr("on each candidate's computer, open the first address in the browser; Ctrl-C ends"));
  };
  const int code = RunLab(o, ready, &serverStop, log);
  {
    // The server is gone: a late Ctrl-C has nothing left to stop.
    std::lock_guard lock(stopMutex);
    stop = [] {};
  }
  // Code 3 becomes the exit code of wrong usage, with no message added here; the other failures
  // are reported as a port that can't be used.
  if (code == 3) return 2;
  if (code != 0) {
    std::fprintf(stderr, "khosob-lab: %s\n",
                 Format(Tr("cannot listen on %s (another program may use the port)"),
                        {o.host + ":" + std::to_string(o.port)})
                     .c_str());
    return 1;
  }
  log(std::string("khosob-lab: ") + Tr("stopped; the records written stay in the folder"));
  return 0;
}

}  // namespace lab
