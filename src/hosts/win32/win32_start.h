// How khosob.exe was started: from a shortcut whose working folder is
// another than the program's, or by a double-click on a test, whose path is
// then the one word of its command line.
#pragma once

#include <string>
#include <vector>

struct Win32Start {
  // The command line in UTF-8 (the program's path first), the test named
  // taken out.
  std::vector<std::string> words;
  // The folder of khosob.exe, where its own files are.
  std::string programFolder;
  // The test named, in the folder it lies in, which is now the current
  // folder; empty when none was named.
  std::string firstTest;
};

// Reads the wide command line and the program's path. A first word that is
// not a number and names a file is the test to start on: the current folder
// becomes its folder (where its pictures, KHOSOB.INI and RESULTS are), and
// only a plain name (letters and digits, as the selection screen takes it)
// is started on; the number that slows the tune keeps its place otherwise.
Win32Start ReadWin32Start();
