// khosob-headless: the program in virtual time, driven by a key script,
// with PNG shots of the screen and a trace of what it drew and sounded.
#include <cstdio>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "hosts/headless/runner.h"
#include "platform/dos.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  static RunnerSetup setup;
  std::string message;
  switch (ParseRunnerCommandLine(argc, argv, setup, message)) {
    case RunnerParse::kRun:
      break;
    case RunnerParse::kHelp:
      std::fputs(RunnerUsage().c_str(), stdout);
      return 0;
    case RunnerParse::kUsageError:
      std::fprintf(stderr, "khosob-headless: %s\n%s", message.c_str(), RunnerUsage().c_str());
      return 2;
    case RunnerParse::kScriptError:
      std::fprintf(stderr, "khosob-headless: %s\n", message.c_str());
      return 2;
  }
  if (!PrepareRunner(setup, message)) {
    std::fprintf(stderr, "khosob-headless: %s\n", message.c_str());
    return 2;
  }
  static HeadlessHost host(setup.host);
  host.AddItems(setup.script);
  AttachHost(&host);
  std::vector<const char*> args;
  for (const std::string& arg : setup.programArgs) args.push_back(arg.c_str());
  SetCommandLine(static_cast<int>(args.size()), args.data());
  RunProgram();
}
