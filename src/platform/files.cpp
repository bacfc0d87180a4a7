// Text and byte files with DOS rules: case-free names, I/O result codes, the
// 0x1A end mark, and device failures reported to the critical-error slot.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/crt.h"
#include "platform/diskio.h"
#include "platform/dos.h"
#include "platform/graph.h"

bool IOChecking = true;

namespace {

constexpr uint8_t kCtrlZ = 0x1A;

// Critical-error codes of the device failures the host can report.
constexpr uint8_t kWriteProtected = 0;
constexpr uint8_t kDriveNotReady = 2;
constexpr uint8_t kWriteFault = 10;
constexpr uint8_t kReadFault = 11;
constexpr uint8_t kGeneralFailure = 12;

int ioResult = 0;

// What an operation was doing when the host refused it.
enum class Access { kOpen, kCreate, kRead, kWrite };

bool Reading(Access access) {
  return access == Access::kOpen || access == Access::kRead;
}

// A device failure: the handler in the critical-error slot hears of it first,
// then the operation fails with 150 + the code.
int DeviceFailure(uint8_t code) {
  RaiseCriticalError(code, true);
  return kIoCriticalBase + code;
}

bool ParentExists(const std::string& path) {
  std::string_view dir, base;
  SplitAtLastSeparator(path, dir, base);
  if (dir.empty()) return true;
  struct stat st {};
  return ::stat(std::string(dir).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The I/O result for a host error; a device failure is reported on the way.
int ResultOfErrno(int error, Access access, const std::string& path) {
  switch (error) {
    case EROFS:
      return DeviceFailure(kWriteProtected);
    case ENODEV:
    case ENXIO:
#ifdef ENOMEDIUM
    case ENOMEDIUM:
#endif
      return DeviceFailure(kDriveNotReady);
    case EIO:
      return DeviceFailure(Reading(access) ? kReadFault : kWriteFault);
#ifdef EMEDIUMTYPE
    case EMEDIUMTYPE:
#endif
#ifdef EREMOTEIO
    case EREMOTEIO:
#endif
    case ESTALE:
    case ETIMEDOUT:
      return DeviceFailure(kGeneralFailure);
    case ENOSPC:
    case EDQUOT:
      return kIoDiskWrite;
    case EACCES:
    case EPERM:
    case EISDIR:
      return kIoAccessDenied;
    case EMFILE:
    case ENFILE:
      return kIoTooManyFiles;
    case ENOENT:
      return ParentExists(path) ? kIoFileNotFound : kIoPathNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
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

// A failed operation: with I/O checking on the program ends; with it off the
// code waits for IOResult. The first unread failure is the one reported, as
// the old run time kept it until it was asked for.
void Fail(int code) {
  if (IOChecking) RunError(code);
  if (ioResult == 0) ioResult = code;
}

// True (after reporting it) when a test has queued a device failure for
// this operation.
bool InjectedFailure() {
  uint8_t code = 0;
  if (!TakeInjectedFailure(code)) return false;
  Fail(DeviceFailure(code));
  return true;
}

// Makes a descriptor opened without waiting block again for its reads and
// writes, and gives it a stream.
std::FILE* StreamOf(int fd, const char* mode) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::FILE* fp = ::fdopen(fd, mode);
  if (fp == nullptr) ::close(fd);
  return fp;
}

// Opens `name` for reading, found without regard to case. Only a regular
// file is opened (a symbolic link is followed to one): a folder, a pipe or a
// device is refused as DOS refuses a directory, so that nothing can make the
// program wait for ever on an open or a read. The open itself does not wait,
// in case a pipe takes the file's place after the look at it.
std::FILE* OpenForReading(const std::string& name) {
  if (name.empty()) {
    Fail(kIoNotAssigned);
    return nullptr;
  }
  if (InjectedFailure()) return nullptr;
  const std::string path = ResolveName(name);
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    Fail(kIoAccessDenied);
    return nullptr;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    Fail(ResultOfErrno(errno, Access::kOpen, path));
    return nullptr;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    Fail(kIoAccessDenied);
    return nullptr;
  }
  std::FILE* fp = StreamOf(fd, "rb");
  if (fp == nullptr) Fail(ResultOfErrno(errno, Access::kOpen, path));
  return fp;
}

// Whether a creation may empty a file that is already there.
enum class Creation { kEmptyExisting, kOnlyNew };

// Creates f's file for writing. An existing entry is emptied only when it is
// a regular file of its own, with write permission, and only by Rewrite: a
// symbolic link is never followed (its target may lie anywhere), and a
// folder, a pipe or a device by that name is refused.
void OpenForWriting(TextFile& f, Creation creation) {
  if (f.fp != nullptr) std::fclose(f.fp);
  f.fp = nullptr;
  f.reading = false;
  f.peeked = -1;
  if (f.name.empty()) {
    Fail(kIoNotAssigned);
    return;
  }
  if (InjectedFailure()) return;
  if (int result = 0; TakeInjectedCreateFailure(result)) {
    Fail(result);
    return;
  }
  // An existing file of that name in any case is the one meant; a new file
  // gets the name exactly as given.
  const std::string path = ResolveName(f.name);
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) {
    // The read-only attribute refuses whoever runs the program, as on DOS.
    if (creation == Creation::kOnlyNew || !S_ISREG(st.st_mode) || (st.st_mode & S_IWUSR) == 0) {
      Fail(kIoAccessDenied);
      return;
    }
  }
  int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  flags |= creation == Creation::kOnlyNew ? O_EXCL : O_TRUNC;
  const int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) {
    // A name that appeared or became a link since the look is refused too.
    const int error = errno;
    Fail(error == EEXIST || error == ELOOP ? kIoAccessDenied
                                           : ResultOfErrno(error, Access::kCreate, path));
    return;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    Fail(kIoAccessDenied);
    return;
  }
  f.fp = StreamOf(fd, "wb");
  if (f.fp == nullptr) Fail(ResultOfErrno(errno, Access::kCreate, path));
}

// Closes a file, reporting what the host says about data still to be written.
void CloseStream(std::FILE*& fp, bool written, const std::string& name) {
  if (fp == nullptr) {
    Fail(kIoNotOpen);
    return;
  }
  const int status = std::fclose(fp);
  fp = nullptr;
  if (status != 0 && written) Fail(ResultOfErrno(errno, Access::kWrite, name));
}

const char* Meaning(int code) {
  switch (code) {
    case 2:
      return "File not found";
    case 3:
      return "Path not found";
    case 4:
      return "Too many open files";
    case 5:
      return "File access denied";
    case 100:
      return "Disk read error";
    case 101:
      return "Disk write error";
    case 102:
      return "File not assigned";
    case 103:
      return "File not open";
    case 104:
      return "File not open for input";
    case 105:
      return "File not open for output";
    case 150:
      return "Disk is write-protected";
    case 151:
      return "Unknown unit";
    case 152:
      return "Drive not ready";
    case 153:
      return "Unknown command";
    case 154:
      return "CRC error in data";
    case 155:
      return "Bad drive request structure length";
    case 156:
      return "Disk seek error";
    case 157:
      return "Unknown media type";
    case 158:
      return "Sector not found";
    case 159:
      return "Printer out of paper";
    case 160:
      return "Device write fault";
    case 161:
      return "Device read fault";
    case 162:
      return "Hardware failure";
    case 203:
      return "Heap overflow error";
    case 204:
      return "Invalid pointer operation";
    default:
      return nullptr;
  }
}

}  // namespace

int IOResult() {
  const int result = ioResult;
  ioResult = 0;
  return result;
}

// --- Text files ------------------------------------------------------------------

void Assign(TextFile& f, std::string_view name) {
  // Binding an open file to a new name would lose its handle: close it.
  if (f.fp != nullptr) std::fclose(f.fp);
  f = TextFile{};
  f.name = std::string(name);
}

void Reset(TextFile& f) {
  if (f.fp != nullptr) std::fclose(f.fp);
  f.fp = OpenForReading(f.name);
  f.reading = true;
  f.peeked = -1;
}

void Rewrite(TextFile& f) {
  OpenForWriting(f, Creation::kEmptyExisting);
}

void CreateNew(TextFile& f) {
  OpenForWriting(f, Creation::kOnlyNew);
}

void Close(TextFile& f) {
  CloseStream(f.fp, !f.reading, f.name);
  f.reading = false;
  f.peeked = -1;
}

namespace {

// The next byte from the disk, or -1 at the end (and after a failure, which
// is reported).
int NextByte(TextFile& f) {
  if (f.peeked >= 0) {
    const int b = f.peeked;
    f.peeked = -1;
    return b;
  }
  if (InjectedFailure()) return -1;
  const int b = std::fgetc(f.fp);
  if (b == EOF && std::ferror(f.fp)) {
    const int error = errno;
    std::clearerr(f.fp);
    Fail(ResultOfErrno(error, Access::kRead, f.name));
  }
  return b == EOF ? -1 : b;
}

bool ReadyForInput(TextFile& f) {
  if (f.fp == nullptr) {
    Fail(kIoNotOpen);
    return false;
  }
  if (!f.reading) {
    Fail(kIoNotOpenInput);
    return false;
  }
  return true;
}

}  // namespace

uint8_t ReadByte(TextFile& f) {
  if (!ReadyForInput(f)) return kCtrlZ;
  const int b = NextByte(f);
  return b < 0 ? kCtrlZ : static_cast<uint8_t>(b);
}

bool Eof(TextFile& f) {
  if (!ReadyForInput(f)) return true;
  if (f.peeked < 0) f.peeked = NextByte(f);
  return f.peeked < 0 || f.peeked == kCtrlZ;
}

// --- Untyped files -----------------------------------------------------------------

void Assign(ByteFile& f, std::string_view name) {
  if (f.fp != nullptr) std::fclose(f.fp);
  f = ByteFile{};
  f.name = std::string(name);
}

void Reset(ByteFile& f) {
  if (f.fp != nullptr) std::fclose(f.fp);
  f.fp = OpenForReading(f.name);
}

void Close(ByteFile& f) {
  CloseStream(f.fp, false, f.name);
}

void BlockRead(ByteFile& f, void* buffer, uint32_t count, uint32_t& got) {
  got = 0;
  if (f.fp == nullptr) {
    Fail(kIoNotOpen);
    return;
  }
  if (count == 0 || buffer == nullptr) return;
  if (InjectedFailure()) return;
  got = static_cast<uint32_t>(std::fread(buffer, 1, count, f.fp));
  if (got < count && std::ferror(f.fp)) {
    const int error = errno;
    std::clearerr(f.fp);
    Fail(ResultOfErrno(error, Access::kRead, f.name));
  }
}

int64_t FileSize(ByteFile& f) {
  if (f.fp == nullptr) {
    Fail(kIoNotOpen);
    return 0;
  }
  struct stat st {};
  if (::fstat(fileno(f.fp), &st) != 0) {
    Fail(ResultOfErrno(errno, Access::kRead, f.name));
    return 0;
  }
  return static_cast<int64_t>(st.st_size);
}

// --- Names and the error stop --------------------------------------------------------

std::string ResolveName(std::string_view name) {
  std::string given(name);
  struct stat st {};
  if (given.empty() || ::lstat(given.c_str(), &st) == 0) return given;
  std::string_view dir, base;
  SplitAtLastSeparator(name, dir, base);
  std::vector<std::string> entries;
  if (!ListDirectory(std::string(dir), entries)) return given;
  for (const std::string& entry : entries) {
    if (SameNameNoCase(entry, base)) return std::string(dir) + entry;
  }
  return given;
}

void RunError(int code) {
  if (ScreenWidth() != 0) CloseGraph();
  std::string report = "Runtime error " + std::to_string(code);
  if (const char* meaning = Meaning(code)) report += std::string(": ") + meaning;
  WriteLn(report);
  Halt(code);
}
