// The records writer's calls of Windows: UTF-16 names, a lock of the whole
// file by LockFileEx that never waits (the writer waits between tries),
// writes at the file's end, FlushFileBuffers for the disk or the share.
#include <windows.h>

#include <cstdint>

#include "classroom/record_io.h"
#include "platform/utf16_win32.h"

namespace {

HANDLE HandleOf(const RecordFile& file) {
  return reinterpret_cast<HANDLE>(file.handle);
}

// Offsets in an OVERLAPPED, which a synchronous handle reads and writes at.
OVERLAPPED At(std::uint64_t offset) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return at;
}

// Both offsets all ones: the write goes to the end of the file, wherever
// another program's append has left it.
OVERLAPPED AtEnd() {
  OVERLAPPED at{};
  at.Offset = 0xFFFFFFFF;
  at.OffsetHigh = 0xFFFFFFFF;
  return at;
}

// A file on a disk (or a share) that is no folder and no link.
bool IsRegular(HANDLE handle) {
  if (::GetFileType(handle) != FILE_TYPE_DISK) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(handle, &info)) return false;
  return (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
}

HANDLE OpenForAppending(const std::wstring& path, DWORD access) {
  // Others may read, append and lock the same file at once: the lock, not
  // the sharing mode, keeps two records apart.
  return ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
                       nullptr);
}

}  // namespace

RecordOpen OpenRecordFile(const std::string& path, RecordFile& file) {
  file = RecordFile{};
  const std::wstring wide = Utf16Of(path);
  // A folder or a link by that name is refused before anything is opened.
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
    return RecordOpen::kNotRegular;
  bool readable = true;
  HANDLE handle = OpenForAppending(wide, GENERIC_READ | GENERIC_WRITE);
  if (handle == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_ACCESS_DENIED) {
    readable = false;
    handle = OpenForAppending(wide, GENERIC_WRITE);
  }
  if (handle == INVALID_HANDLE_VALUE) return RecordOpen::kFailed;
  if (!IsRegular(handle)) {
    ::CloseHandle(handle);
    return RecordOpen::kNotRegular;
  }
  file.handle = reinterpret_cast<std::intptr_t>(handle);
  file.readable = readable;
  return RecordOpen::kOpened;
}

RecordLock TryLockRecordFile(RecordFile& file) {
  OVERLAPPED whole = At(0);
  if (::LockFileEx(HandleOf(file), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                   MAXDWORD, &whole))
    return RecordLock::kHeld;
  switch (::GetLastError()) {
    case ERROR_LOCK_VIOLATION:
    case ERROR_IO_PENDING:
      return RecordLock::kBusy;
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION:
      return RecordLock::kUnsupported;
    default:
      return RecordLock::kFailed;
  }
}

bool RecordFileSize(const RecordFile& file, std::uint64_t& size) {
  LARGE_INTEGER bytes{};
  if (!IsRegular(HandleOf(file)) || !::GetFileSizeEx(HandleOf(file), &bytes)) return false;
  size = static_cast<std::uint64_t>(bytes.QuadPart);
  return true;
}

bool ReadRecordByte(const RecordFile& file, std::uint64_t offset, char& byte) {
  if (!file.readable) return false;
  OVERLAPPED at = At(offset);
  DWORD got = 0;
  return ::ReadFile(HandleOf(file), &byte, 1, &got, &at) && got == 1;
}

bool ReadRecordFile(const RecordFile& file, std::string& bytes) {
  bytes.clear();
  if (!file.readable) return false;
  char buffer[65536];
  for (;;) {
    OVERLAPPED at = At(bytes.size());
    DWORD got = 0;
    if (!::ReadFile(HandleOf(file), buffer, sizeof buffer, &got, &at))
      return ::GetLastError() == ERROR_HANDLE_EOF;
    if (got == 0) return true;
    bytes.append(buffer, got);
  }
}

bool AppendRecordBytes(RecordFile& file, std::string_view bytes) {
  while (!bytes.empty()) {
    OVERLAPPED end = AtEnd();
    DWORD written = 0;
    const DWORD want = bytes.size() > 1u << 20 ? 1u << 20 : static_cast<DWORD>(bytes.size());
    if (!::WriteFile(HandleOf(file), bytes.data(), want, &written, &end) || written == 0)
      return false;
    bytes.remove_prefix(written);
  }
  return true;
}

bool SyncRecordFile(RecordFile& file) {
  return ::FlushFileBuffers(HandleOf(file)) != 0;
}

bool TruncateRecordFile(RecordFile& file, std::uint64_t size) {
  LARGE_INTEGER to{};
  to.QuadPart = static_cast<LONGLONG>(size);
  return ::SetFilePointerEx(HandleOf(file), to, nullptr, FILE_BEGIN) &&
         ::SetEndOfFile(HandleOf(file));
}

void UnlockRecordFile(RecordFile& file) {
  OVERLAPPED whole = At(0);
  ::UnlockFileEx(HandleOf(file), 0, MAXDWORD, MAXDWORD, &whole);
}

bool CloseRecordFile(RecordFile& file) {
  if (file.handle == -1) return true;
  const bool closed = ::CloseHandle(HandleOf(file)) != 0;
  file = RecordFile{};
  return closed;
}

bool RecordFileIsAt(const RecordFile& file, const std::string& path) {
  BY_HANDLE_FILE_INFORMATION open{}, named{};
  if (!::GetFileInformationByHandle(HandleOf(file), &open)) return false;
  // A name whose file is being deleted cannot be opened: it is gone.
  const HANDLE handle = ::CreateFileW(
      Utf16Of(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const bool known = ::GetFileInformationByHandle(handle, &named) != 0;
  ::CloseHandle(handle);
  return known && open.dwVolumeSerialNumber == named.dwVolumeSerialNumber &&
         open.nFileIndexHigh == named.nFileIndexHigh && open.nFileIndexLow == named.nFileIndexLow;
}

bool RemoveRecordFile(const std::string& path) {
  return ::DeleteFileW(Utf16Of(path).c_str()) != 0;
}

void SyncRecordFolder(const std::string& folder) {
  // Windows' file systems keep their names themselves; a folder handle can
  // be flushed only with rights a candidate does not have. A try costs
  // nothing.
  const HANDLE dir = ::CreateFileW(Utf16Of(folder).c_str(), GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (dir == INVALID_HANDLE_VALUE) return;
  ::FlushFileBuffers(dir);
  ::CloseHandle(dir);
}

bool RecordFolderDevice(const std::string& path, std::uint64_t& device) {
  const HANDLE handle = ::CreateFileW(Utf16Of(path).c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = ::GetFileInformationByHandle(handle, &info) != 0;
  ::CloseHandle(handle);
  if (known) device = info.dwVolumeSerialNumber;
  return known;
}
