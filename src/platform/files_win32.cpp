// The file services' calls of Windows: UTF-16 names through the W calls,
// every stream in binary mode, the DOS codes from Windows' own errors.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>

#include "platform/diskio.h"
#include "platform/files.h"
#include "platform/files_os.h"
#include "platform/utf16_win32.h"

namespace {

bool ParentIsFolder(const std::string& path) {
  std::string_view dir, base;
  SplitAtLastSeparator(path, dir, base);
  return dir.empty() || IsFolder(std::string(dir));
}

// The I/O result for Windows' last error; a device failure is reported on
// the way.
int ResultOfLastError(DWORD error, Access access, const std::string& path) {
  switch (error) {
    case ERROR_WRITE_PROTECT:
      return DeviceFailure(kWriteProtected);
    case ERROR_NOT_READY:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_BAD_UNIT:
      return DeviceFailure(kDriveNotReady);
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_IO_DEVICE:
      return DeviceFailure(access == Access::kOpen || access == Access::kRead ? kReadFault
                                                                              : kWriteFault);
    case ERROR_GEN_FAILURE:
    case ERROR_NETNAME_DELETED:
    case ERROR_UNEXP_NET_ERR:
    case ERROR_SEM_TIMEOUT:
      return DeviceFailure(kGeneralFailure);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return kIoDiskWrite;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return kIoAccessDenied;
    case ERROR_TOO_MANY_OPEN_FILES:
      return kIoTooManyFiles;
    case ERROR_FILE_NOT_FOUND:
      return ParentIsFolder(path) ? kIoFileNotFound : kIoPathNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return kIoPathNotFound;
    default:
      switch (access) {
        case Access::kRead:
          return kIoDiskRead;
        case Access::kWrite:
          return kIoDiskWrite;
        default:
          return kIoAccessDenied;
      }
  }
}

// A stream over an open handle; a handle of anything but a file on a disk
// (a console, a pipe, a printer port) is refused and closed.
std::FILE* StreamOf(HANDLE handle, int flags, const char* mode, int& result) {
  if (::GetFileType(handle) != FILE_TYPE_DISK) {
    ::CloseHandle(handle);
    result = kIoAccessDenied;
    return nullptr;
  }
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
  if (fd < 0) {
    ::CloseHandle(handle);
    result = kIoTooManyFiles;
    return nullptr;
  }
  std::FILE* fp = ::_fdopen(fd, mode);
  if (fp == nullptr) {
    ::_close(fd);
    result = kIoTooManyFiles;
  }
  return fp;
}

}  // namespace

bool IsFolder(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(Utf16Of(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool EntryExists(const std::string& path) {
  return ::GetFileAttributesW(Utf16Of(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A folder cannot be opened this way (Windows refuses it with access
// denied, as DOS does); a device name (CON, NUL, COM1) opens a device,
// which StreamOf refuses.
std::FILE* OpenRegularForReading(const std::string& path, int& result) {
  const DWORD attributes = ::GetFileAttributesW(Utf16Of(path).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    result = kIoAccessDenied;
    return nullptr;
  }
  const HANDLE handle = ::CreateFileW(Utf16Of(path).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    result = ResultOfLastError(::GetLastError(), Access::kOpen, path);
    return nullptr;
  }
  return StreamOf(handle, _O_RDONLY, "rb", result);
}

std::FILE* CreateRegular(const std::string& path, Creation creation, int& result) {
  const std::wstring wide = Utf16Of(path);
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    // The read-only attribute refuses whoever runs the program, as on DOS;
    // a link (a reparse point) is never followed.
    constexpr DWORD kRefused =
        FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_REPARSE_POINT;
    if (creation == Creation::kOnlyNew || (attributes & kRefused) != 0) {
      result = kIoAccessDenied;
      return nullptr;
    }
  }
  // TRUNCATE_EXISTING keeps the file's own attributes; a file that is not
  // there (or no longer) is made new.
  HANDLE handle = INVALID_HANDLE_VALUE;
  const DWORD share = FILE_SHARE_READ;
  if (creation == Creation::kEmptyExisting && attributes != INVALID_FILE_ATTRIBUTES) {
    handle = ::CreateFileW(wide.c_str(), GENERIC_WRITE, share, nullptr, TRUNCATE_EXISTING,
                           FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_NOT_FOUND) {
      result = ResultOfLastError(::GetLastError(), Access::kCreate, path);
      return nullptr;
    }
  }
  if (handle == INVALID_HANDLE_VALUE) {
    // A name that appeared since the look is refused too.
    handle = ::CreateFileW(wide.c_str(), GENERIC_WRITE, share, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_ARCHIVE, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      result = ResultOfLastError(::GetLastError(), Access::kCreate, path);
      return nullptr;
    }
  }
  return StreamOf(handle, _O_WRONLY, "wb", result);
}

bool SizeOfOpenFile(std::FILE* fp, int64_t& size) {
  LARGE_INTEGER bytes{};
  const HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(fp)));
  if (handle == INVALID_HANDLE_VALUE || !::GetFileSizeEx(handle, &bytes)) {
    errno = EIO;
    return false;
  }
  size = bytes.QuadPart;
  return true;
}
