// khosob: the program in a window.
#include <cstdio>
#include <string>

#include "hosts/sdl/sdl_host.h"
#include "platform/dos.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  SetCommandLine(argc, argv);
  SdlHost host;
  std::string error;
  if (!host.Start(error)) {
    std::fprintf(stderr, "khosob: %s\n", error.c_str());
    return 1;
  }
  // The host is attached only after Start succeeds and before RunProgram; it stays on this stack
  // frame throughout the run.
  AttachHost(&host);
  RunProgram();
}
