// khosob.exe: the program in a Windows window.
#include <cstdio>
#include <string>
#include <vector>

#include "hosts/win32/win32_host.h"
#include "hosts/win32/win32_start.h"
#include "platform/dos.h"
#include "platform/files.h"
#include "shell/startup.h"

int main(int, char**) {
  // Started from a shortcut with another working folder, or on a test: the
  // program's own files are beside khosob.exe, the test is the one named.
  const Win32Start start = ReadWin32Start();
  SetProgramFolder(start.programFolder);
  std::vector<const char*> words;
  for (const std::string& word : start.words) words.push_back(word.c_str());
  SetCommandLine(static_cast<int>(words.size()), words.data());
  static Win32Host host;
  std::string error;
  if (!host.Start(error)) {
    std::fprintf(stderr, "khosob: %s\n", error.c_str());
    return 1;
  }
  AttachHost(&host);
  StartOptions options;
  options.firstTest = start.firstTest;
  options.removeMadeDefaultTest = true;
  RunProgram(options);
}
