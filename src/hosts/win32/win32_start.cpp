#include "hosts/win32/win32_start.h"

// windows.h before shellapi.h, which needs its types.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

#include "platform/utf16_win32.h"

namespace {

// The number the command line may carry (leading blanks, a sign, digits).
bool IsNumber(const std::string& word) {
  size_t i = word.find_first_not_of(' ');
  if (i == std::string::npos) return false;
  if (word[i] == '+' || word[i] == '-') ++i;
  if (i == word.size()) return false;
  for (; i < word.size(); ++i)
    if (word[i] < '0' || word[i] > '9') return false;
  return true;
}

// A name the program's screens and records take as it is: ASCII letters,
// digits and one full stop, as the selection screen types it.
bool IsPlainName(const std::string& name) {
  if (name.empty() || name.size() > 12) return false;
  for (char c : name)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
          c == '_' || c == '-'))
      return false;
  return true;
}

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

}  // namespace

Win32Start ReadWin32Start() {
  Win32Start start;
  int count = 0;
  wchar_t** words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (words != nullptr) {
    for (int i = 0; i < count; ++i) start.words.push_back(Utf8Of(words[i]));
    ::LocalFree(words);
  }
  // The program's own path, whatever the command line says of it.
  std::wstring exe(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, exe.data(), static_cast<DWORD>(exe.size()));
    if (n == 0) {
      exe.clear();
      break;
    }
    if (n < exe.size()) {
      exe.resize(n);
      break;
    }
    exe.resize(exe.size() * 2);
  }
  const size_t slash = exe.find_last_of(L"\\/");
  if (slash != std::wstring::npos) start.programFolder = Utf8Of(exe.substr(0, slash));
  if (start.words.empty()) start.words.push_back(Utf8Of(exe));

  if (start.words.size() < 2 || IsNumber(start.words[1])) return start;
  const std::wstring named = Utf16Of(start.words[1]);
  const DWORD attributes = ::GetFileAttributesW(named.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return start;
  // The test's full path, so that its folder is known whatever the form.
  std::wstring full(MAX_PATH, L'\0');
  DWORD n =
      ::GetFullPathNameW(named.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (n >= full.size()) {
    full.resize(n + 1);
    n = ::GetFullPathNameW(named.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  }
  if (n == 0 || n >= full.size()) return start;
  full.resize(n);
  const size_t cut = full.find_last_of(L"\\/");
  if (cut == std::wstring::npos) return start;
  const std::wstring folder = full.substr(0, cut + 1);
  const std::string name = Utf8Of(full.substr(cut + 1));
  if (!::SetCurrentDirectoryW(folder.c_str())) return start;
  start.words.erase(start.words.begin() + 1);
  if (IsPlainName(name)) start.firstTest = Upper(name);
  return start;
}
