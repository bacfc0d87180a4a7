// Text and byte files with DOS rules: case-free names, I/O result codes, the
// 0x1A end mark, and device failures reported to the critical-error slot.
// What the operating system is asked lives in files_posix.cpp and
// files_win32.cpp.
#include "platform/files.h"

#include <cerrno>
#include <string>
#include <vector>

#include "platform/crt.h"
#include "platform/diskio.h"
#include "platform/dos.h"
#include "platform/files_os.h"
#include "platform/graph.h"

bool IOChecking = true;

namespace {

constexpr uint8_t kCtrlZ = 0x1A;

int ioResult = 0;

bool Reading(Access access) {
  return access == Access::kOpen || access == Access::kRead;
}

bool ParentExists(const std::string& path) {
  std::string_view dir, base;
  SplitAtLastSeparator(path, dir, base);
  return dir.empty() || IsFolder(std::string(dir));
}

}  // namespace

// A device failure: the handler in the critical-error slot hears of it first,
// then the operation fails with 150 + the code.
int DeviceFailure(uint8_t code) {
  RaiseCriticalError(code, true);
  return kIoCriticalBase + code;
}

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
#ifdef ESTALE
    case ESTALE:
#endif
    case ETIMEDOUT:
      return DeviceFailure(kGeneralFailure);
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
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

namespace {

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

std::string programFolder;

// The name a file to be read is found by: as ResolveName finds it, or else,
// for one of the program's own files, the one in the program's folder.
std::string NameToRead(const std::string& name) {
  std::string found = ResolveName(name);
  if (programFolder.empty() || EntryExists(found)) return found;
  std::string_view dir, base;
  SplitAtLastSeparator(name, dir, base);
  if (!dir.empty() || !(SameNameNoCase(base, "TITLE.VUD") || SameNameNoCase(base, "HELP.TXT")))
    return found;
  const std::string beside = ResolveName(programFolder + "/" + name);
  return EntryExists(beside) ? beside : found;
}

// Opens `name` for reading, found without regard to case: a regular file
// only (see OpenRegularForReading).
std::FILE* OpenForReading(const std::string& name) {
  if (name.empty()) {
    Fail(kIoNotAssigned);
    return nullptr;
  }
  if (InjectedFailure()) return nullptr;
  int result = 0;
  std::FILE* fp = OpenRegularForReading(NameToRead(name), result);
  if (fp == nullptr) Fail(result);
  return fp;
}

// Creates f's file for writing (see CreateRegular).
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
  int result = 0;
  f.fp = CreateRegular(ResolveName(f.name), creation, result);
  if (f.fp == nullptr) Fail(result);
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
  int64_t size = 0;
  if (!SizeOfOpenFile(f.fp, size)) {
    Fail(ResultOfErrno(errno, Access::kRead, f.name));
    return 0;
  }
  return size;
}

// --- Names and the error stop --------------------------------------------------------

void SetProgramFolder(std::string folder) {
  programFolder = std::move(folder);
}

std::string ResolveName(std::string_view name) {
  std::string given(name);
  if (given.empty() || EntryExists(given)) return given;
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
