// The command line from CommandLineToArgvW, its wildcards expanded here, and
// a console written through WriteConsoleW: the C run time's streams are
// turned into a pipe that a thread of the program empties into the console.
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

// What the relay thread needs: the pipe's end it reads, the console it writes.
struct Relay {
  int readEnd = -1;
  HANDLE console = INVALID_HANDLE_VALUE;
  HANDLE thread = nullptr;
  bool out = false, err = false;  // the streams that go through it
};
Relay relay;

void WriteToConsole(std::string_view bytes) {
  const std::wstring wide = Utf16Of(bytes);
  size_t done = 0;
  while (done < wide.size()) {
    DWORD written = 0;
    const DWORD want = static_cast<DWORD>(std::min<size_t>(wide.size() - done, 8192));
    if (!::WriteConsoleW(relay.console, wide.data() + done, want, &written, nullptr) ||
        written == 0)
      return;
    done += written;
  }
}

DWORD WINAPI RelayToConsole(void*) {
  std::string pending;
  char buffer[4096];
  for (;;) {
    const int got = _read(relay.readEnd, buffer, sizeof buffer);
    if (got <= 0) break;
    pending.append(buffer, static_cast<size_t>(got));
    const size_t whole = WholeUtf8Length(pending);
    WriteToConsole(std::string_view(pending).substr(0, whole));
    pending.erase(0, whole);
  }
  WriteToConsole(pending);
  _close(relay.readEnd);
  return 0;
}

// At the end of the program: what is buffered goes into the pipe, the pipe
// is closed, and the thread has written all of it before the program goes.
void FinishRelay() {
  std::fflush(stdout);
  std::fflush(stderr);
  if (relay.out) _close(1);
  if (relay.err) _close(2);
  ::WaitForSingleObject(relay.thread, 10000);
}

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && handle != nullptr && ::GetConsoleMode(handle, &mode);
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

void PrepareStandardStreams() {
  const HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
  const HANDLE err = ::GetStdHandle(STD_ERROR_HANDLE);
  relay.out = IsConsole(out);
  relay.err = IsConsole(err);
  if (!relay.out && !relay.err) return;
  // A handle of the console's own: the C run time closes the one it had
  // when its descriptor is made the pipe's.
  int ends[2];
  if (!::DuplicateHandle(::GetCurrentProcess(), relay.out ? out : err, ::GetCurrentProcess(),
                         &relay.console, 0, FALSE, DUPLICATE_SAME_ACCESS) ||
      _pipe(ends, 65536, _O_BINARY) != 0) {
    relay.out = relay.err = false;
    return;
  }
  // Both streams through one pipe keep their order on the screen; the
  // output unbuffered, as it is on a console, so that it stays in step with
  // the errors.
  std::fflush(stdout);
  std::fflush(stderr);
  if (relay.out) _dup2(ends[1], 1);
  if (relay.err) _dup2(ends[1], 2);
  _close(ends[1]);
  if (relay.out) std::setvbuf(stdout, nullptr, _IONBF, 0);
  relay.readEnd = ends[0];
  relay.thread = ::CreateThread(nullptr, 0, RelayToConsole, nullptr, 0, nullptr);
  if (relay.thread == nullptr) {
    // No thread to empty it: the streams go to the console as bytes again.
    const int console = _open_osfhandle(reinterpret_cast<intptr_t>(relay.console), _O_BINARY);
    if (relay.out) _dup2(console, 1);
    if (relay.err) _dup2(console, 2);
    _close(console);
    _close(relay.readEnd);
    relay.out = relay.err = false;
    return;
  }
  std::atexit(FinishRelay);
}

}  // namespace tst
