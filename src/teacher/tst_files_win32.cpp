// Reading and writing the teacher's files on Windows: UTF-16 names through
// the W calls; the output written beside its place under a temporary name,
// brought to the disk, and put in place by MoveFileExW.
#include <windows.h>

#include <string>
#include <vector>

#include "platform/utf16_win32.h"
#include "teacher/tst_files.h"

namespace tst {

namespace {

// Windows' own words for its last error, in English as the rest of the
// tool's messages.
std::string Reason(DWORD error = ::GetLastError()) {
  // The default argument is evaluated at the call, so the error code is fixed before anything in
  // here can change it.
  wchar_t* text = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text and stores its address in `text`, hence the
  // cast of a pointer to the pointer; LocalFree gives it back below.
  const DWORD n = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
      reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  // A code without a message text is shown by its number, as in "error 1234".
  std::string reason =
      n > 0 ? Utf8Of(std::wstring_view(text, n)) : "error " + std::to_string(error);
  if (text) ::LocalFree(text);
  while (!reason.empty() &&
         (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.'))
    reason.pop_back();
  return reason;
}

// "dir\a.tst" gives "dir" and a bare name gives ".". The separator is kept where dropping it would
// change the place: "C:\a.tst" gives "C:\", since "C:" alone means the current folder of that
// drive.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of("/\\:");
  if (slash == std::string::npos) return ".";
  if (path[slash] == ':') return path.substr(0, slash + 1);
  if (slash == 0 || (slash == 2 && path[1] == ':')) return path.substr(0, slash + 1);
  return path.substr(0, slash);
}

// The colon counts as a separator too, so "C:a.tst" gives "a.tst".
std::string BaseOf(const std::string& path) {
  const size_t slash = path.find_last_of("/\\:");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The volume and file number that name one file, whatever its spelling.
bool Identity(const std::wstring& path, BY_HANDLE_FILE_INFORMATION& info) {
  // Access 0 asks only for the file's data about itself, not for its contents, and sharing
  // everything keeps this open from getting in the way of other users of the file. The backup flag
  // lets a folder be opened as well.
  const HANDLE file =
      ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool known = ::GetFileInformationByHandle(file, &info) != 0;
  ::CloseHandle(file);
  return known;
}

}  // namespace

bool ReadWhole(const std::string& path, std::string& bytes, std::string& error) {
  bytes.clear();
  const std::wstring wide = Utf16Of(path);
  // CreateFileW without the backup flag refuses a folder with a plain access error, so folders are
  // told apart first.
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    error = "is a folder, not a file";
    return false;
  }
  // Sharing reads, writes and deletes lets a file be read while another program, such as an
  // editor, has it open for writing.
  const HANDLE file = ::CreateFileW(wide.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error = "cannot open: " + Reason();
    return false;
  }
  char buffer[65536];
  for (;;) {
    DWORD got = 0;
    if (!::ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
      // The reason is taken before CloseHandle, which could change the last error.
      error = "cannot read: " + Reason();
      ::CloseHandle(file);
      return false;
    }
    // The end of the file is a successful read of 0 bytes.
    if (got == 0) break;
    bytes.append(buffer, got);
  }
  ::CloseHandle(file);
  return true;
}

bool WriteWhole(const std::string& path, std::string_view bytes, const std::string& input,
                std::string& error) {
  return WriteWholeFrom(
      path, [bytes](const PutBytes& put) { put(bytes); }, input, error);
}

// Checks the target, fills a temporary neighbour, flushes and closes it, and moves it into place
// last, so a failure before the move leaves the old file as it was.
bool WriteWholeFrom(const std::string& path, const std::function<void(const PutBytes&)>& produce,
                    const std::string& input, std::string& error) {
  const std::wstring wide = Utf16Of(path);
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    error = path + " is a folder: give the name of the file to write";
    return false;
  }
  BY_HANDLE_FILE_INFORMATION out{}, in{};
  // Only a file that exists can be the input. Volume and index together name it, so "A.TST" and
  // ".\a.tst" are found to be the same file.
  if (exists && !input.empty() && Identity(wide, out) && Identity(Utf16Of(input), in) &&
      out.dwVolumeSerialNumber == in.dwVolumeSerialNumber &&
      out.nFileIndexHigh == in.nFileIndexHigh && out.nFileIndexLow == in.nFileIndexLow) {
    error = path + " is the input file itself: give another name, so that the input is kept";
    return false;
  }

  // A neighbour of a name of its own, so that the move stays on one volume.
  const std::string folder = FolderOf(path);
  std::wstring temp;
  HANDLE file = INVALID_HANDLE_VALUE;
  // Tries names such as "~SCI.TST.1234.0", made from the process id and a counter. CREATE_NEW
  // never opens an existing file, so a name already taken leads to the next number; another error
  // would come again for each name and ends the search.
  for (unsigned n = 0; n < 100 && file == INVALID_HANDLE_VALUE; ++n) {
    // No backslash is added after "C:", where it would turn the current folder of the drive into
    // its root.
    temp = Utf16Of(
        folder +
        (folder.back() == '\\' || folder.back() == '/' || folder.back() == ':' ? "" : "\\") + "~" +
        BaseOf(path) + "." + std::to_string(::GetCurrentProcessId()) + "." + std::to_string(n));
    file = ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_TEMPORARY, nullptr);
    if (file == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (file == INVALID_HANDLE_VALUE) {
    error = "cannot write " + path + ": " + Reason();
    return false;
  }
  bool ok = true;
  std::string why;
  produce([&ok, &why, file](std::string_view bytes) {
    while (ok && !bytes.empty()) {
      DWORD written = 0;
      // WriteFile takes a 32-bit count, so a piece goes out in steps of at most 1 MiB: 2.5 MiB
      // takes steps of 1, 1 and 0.5 when each is written in full.
      const DWORD want = bytes.size() > (1u << 20) ? (1u << 20) : static_cast<DWORD>(bytes.size());
      // A write of 0 bytes counts as a failure, or the loop would never end.
      ok = ::WriteFile(file, bytes.data(), want, &written, nullptr) && written > 0;
      if (!ok) why = Reason();
      bytes.remove_prefix(written);
    }
  });
  if (ok) {
    // The data is brought to the disk before the move gives it the final name.
    ok = ::FlushFileBuffers(file);
    if (!ok) why = Reason();
  }
  ::CloseHandle(file);
  // The file takes the place of the old one with its attributes as they were.
  if (ok && exists)
    ::SetFileAttributesW(temp.c_str(),
                         (attributes & ~FILE_ATTRIBUTE_READONLY) | FILE_ATTRIBUTE_NORMAL);
  // The handle must be closed by now: it was opened without sharing, and the move would fail while
  // it was open.
  if (ok && !::MoveFileExW(temp.c_str(), wide.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    ok = false;
    why = Reason();
  }
  // `why` was filled at the step that failed, so deleting the temporary file cannot change the
  // reason reported.
  if (!ok) {
    ::DeleteFileW(temp.c_str());
    error = "cannot write " + path + ": " + why + " (nothing was changed)";
  }
  return ok;
}

}  // namespace tst
