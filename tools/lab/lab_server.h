// khosob-lab: the server of a computer lab. It serves the one-file site with
// the tests and settings of the teacher's folder, takes each record handed
// in and writes it through the records writer, and shows the room on the
// board behind the PIN. Its HTTP side is lab_http.h.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace lab {

struct LabOptions {
  std::string host = "0.0.0.0";
  int port = 8080;  // 0: any free port
  std::string pin;  // "" draws one
  std::filesystem::path folder = ".";
  std::string site;     // the bytes of index.html
  bool hold = false;    // --hold: no test is served until the board's start
  std::string forward;  // --forward: the district's database, "" for none
};

// Serves until `stop` is called from any thread (or the listening fails).
// `ready` gets the port actually listened on, once connections are taken.
// The log lines go to `log`. Exit code: 0 after a stop, 1 when it could not
// listen, 3 when --forward cannot be taken (said in the log).
int RunLab(const LabOptions& options, const std::function<void(int port)>& ready,
           std::function<void()>* stop, const std::function<void(const std::string&)>& log);

}  // namespace lab
