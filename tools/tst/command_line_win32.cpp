// The command line from CommandLineToArgvW, its wildcards expanded here.
#include <fcntl.h>
#include <io.h>
// windows.h before shellapi.h, which needs its types.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "command_line.h"
#include "platform/utf16_win32.h"
#include "teacher/command_text.h"

namespace tst {

namespace {

// The names a word stands for: the files of its folder that match its last
// part (the word itself when it has no wildcard there, or matches nothing).
std::vector<std::string> Expanded(const std::string& word) {
  const size_t slash = word.find_last_of("/\\:");
  const std::string folder = slash == std::string::npos ? "" : word.substr(0, slash + 1);
  const std::string pattern = word.substr(folder.size());
  if (word.empty() || word[0] == '-' || pattern.find_first_of("*?") == std::string::npos)
    return {word};
  std::vector<std::string> names;
  WIN32_FIND_DATAW found;
  const HANDLE search = ::FindFirstFileW(Utf16Of(word).c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = Utf8Of(found.cFileName);
      // The system matches short names too ("*.csv" finds DATA.CSVX by its
      // DATA~1.CSV): the long name must match.
      if (name != "." && name != ".." && MatchesWildcard(pattern, name))
        names.push_back(folder + name);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
  }
  if (names.empty()) return {word};
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

std::vector<std::string> CommandLineWords(int, char**) {
  int count = 0;
  wchar_t** words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::string> out;
  if (words == nullptr) return out;
  for (int i = 1; i < count; ++i)
    for (std::string& word : Expanded(Utf8Of(words[i]))) out.push_back(std::move(word));
  ::LocalFree(words);
  return out;
}

void PrepareStandardStreams() {}

}  // namespace tst
