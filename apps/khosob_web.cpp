// khosob in a browser tab: the page hands over its URL's ?keys= script and
// ?trace= switch, the program runs in its folder of shipped files, and every
// wait gives the browser its thread back.
#include <emscripten.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "hosts/headless/keyscript.h"
#include "hosts/web/web_host.h"
#include "platform/dos.h"
#include "shell/startup.h"

// clang-format off
// A parameter of the page's URL, decoded; malloc'd, empty when absent.
EM_JS(char*, kp_param, (const char* name), {
  const value = khosobPage.param(UTF8ToString(name));
  const size = lengthBytesUTF8(value) + 1;
  const p = _malloc(size);
  stringToUTF8(value, p, size);
  return p;
});
EM_JS(void, kp_problem, (const char* text), { khosobPage.problem(UTF8ToString(text)); });
// clang-format on

namespace {

std::string Param(const char* name) {
  char* raw = kp_param(name);
  std::string value = raw;
  std::free(raw);
  return value;
}

}  // namespace

int main() {
  // The shipped files are embedded in /khosob; kept results come back there
  // from the browser's storage before the program starts.
  constexpr const char* kFolder = "/khosob";
  if (chdir(kFolder) != 0) {
    kp_problem("the program's folder is missing from this build");
    return 1;
  }
  WebOptions options;
  options.folder = kFolder;
  options.trace = Param("trace") == "1";
  std::string error;
  if (!ParseKeyScript(Param("keys"), options.script, error)) {
    kp_problem(("?keys=: " + error).c_str());
    options.script.clear();
  }
  static WebHost host(std::move(options));
  AttachHost(&host);
  static const char* args[] = {"khosob"};
  SetCommandLine(1, args);
  RunProgram();
}
