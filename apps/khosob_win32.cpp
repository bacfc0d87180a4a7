// khosob.exe: the program in a Windows window.
#include <cstdio>
#include <string>

#include "hosts/win32/win32_host.h"
#include "platform/dos.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  SetCommandLine(argc, argv);
  static Win32Host host;
  std::string error;
  if (!host.Start(error)) {
    std::fprintf(stderr, "khosob: %s\n", error.c_str());
    return 1;
  }
  AttachHost(&host);
  RunProgram();
}
