// The records writer's system calls on a POSIX system (Linux, the browser's
// file system): what record_io.h promises, with open(2), flock(2), fsync(2).
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "classroom/record_io.h"

namespace {

int Fd(const RecordFile& file) {
  return static_cast<int>(file.handle);
}

// open(2) for appending, repeated when a signal cut it short.
int OpenForAppend(const std::string& path, int access) {
  int fd;
  do {
    // O_CLOEXEC matters for the lock too: a child program that inherited the descriptor would
    // share the lock and could keep it held after this program closes the file. The mode 0666 is
    // narrowed by the umask.
    fd = ::open(path.c_str(),
                access | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

RecordOpen OpenRecordFile(const std::string& path, RecordFile& file) {
  file = RecordFile{};
  bool readable = true;
  int fd = OpenForAppend(path, O_RDWR);
  // Any other error keeps its errno for the choice below; after a second try, that try's errno
  // decides.
  if (fd < 0 && errno == EACCES) {
    readable = false;
    fd = OpenForAppend(path, O_WRONLY);
  }
  if (fd < 0) {
    // A link as the last part (ELOOP), a folder (EISDIR), a pipe with no
    // reader (ENXIO) are no results file; anything else is a failure to
    // reach one.
    return errno == ELOOP || errno == EISDIR || errno == ENXIO || errno == EMLINK
               ? RecordOpen::kNotRegular
               : RecordOpen::kFailed;
  }
  struct stat st {};
  // A pipe opened for reading and writing can succeed on Linux, and so can a device, so success
  // alone proves nothing. The check asks the descriptor, not the path, so it is about the very
  // file that was opened.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return RecordOpen::kNotRegular;
  }
  // From here on a write to the disk may wait for the disk, as it should.
  const int flags = ::fcntl(fd, F_GETFL);
  // F_SETFL replaces the status flags as a set, so the ones just read are passed back without
  // O_NONBLOCK; O_APPEND must survive here.
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return RecordOpen::kFailed;
  }
  file.handle = fd;
  file.readable = readable;
  return RecordOpen::kOpened;
}

RecordLock TryLockRecordFile(RecordFile& file) {
  int locked;
  do {
    // The lock belongs to this opening of the file: a second open of the same file in this program
    // is refused as well.
    locked = ::flock(Fd(file), LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked == 0) return RecordLock::kHeld;
  if (errno == EWOULDBLOCK || errno == EAGAIN) return RecordLock::kBusy;
  if (errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL) return RecordLock::kUnsupported;
  return RecordLock::kFailed;
}

bool RecordFileSize(const RecordFile& file, std::uint64_t& size) {
  struct stat st {};
  // A negative size would turn into a huge unsigned number in the cast.
  if (::fstat(Fd(file), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) return false;
  size = static_cast<std::uint64_t>(st.st_size);
  return true;
}

bool ReadRecordByte(const RecordFile& file, std::uint64_t offset, char& byte) {
  if (!file.readable) return false;
  ssize_t n;
  do {
    n = ::pread(Fd(file), &byte, 1, static_cast<off_t>(offset));
  } while (n < 0 && errno == EINTR);
  return n == 1;
}

bool ReadRecordFile(const RecordFile& file, std::string& bytes) {
  bytes.clear();
  if (!file.readable) return false;
  char block[65536];
  for (off_t at = 0;;) {
    // A file of 70000 bytes comes as 65536, then 4464, then 0, which ends the loop. After a
    // failure `bytes` keeps the blocks read so far.
    const ssize_t n = ::pread(Fd(file), block, sizeof block, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    bytes.append(block, static_cast<size_t>(n));
    at += n;
  }
}

bool AppendRecordBytes(RecordFile& file, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(Fd(file), bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    // Zero bytes taken counts as failure, else the loop might never end.
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool SyncRecordFile(RecordFile& file) {
  int synced;
  do {
    synced = ::fsync(Fd(file));
  } while (synced != 0 && errno == EINTR);
  return synced == 0;
}

bool TruncateRecordFile(RecordFile& file, std::uint64_t size) {
  // A `size` beyond the present end would lengthen the file with zero bytes.
  return ::ftruncate(Fd(file), static_cast<off_t>(size)) == 0;
}

void UnlockRecordFile(RecordFile& file) {
  ::flock(Fd(file), LOCK_UN);
}

bool CloseRecordFile(RecordFile& file) {
  if (file.handle < 0) return true;
  // Not repeated after a signal: Linux has already freed the number, which another open may have
  // taken since.
  const bool closed = ::close(Fd(file)) == 0;
  file = RecordFile{};
  return closed;
}

bool RecordFileIsAt(const RecordFile& file, const std::string& path) {
  struct stat open {
  }, named{};
  // Inode numbers are unique only within one device, so both must match; lstat makes a link put
  // under the name count as a different file.
  return ::fstat(Fd(file), &open) == 0 && ::lstat(path.c_str(), &named) == 0 &&
         open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

bool RemoveRecordFile(const std::string& path) {
  return ::unlink(path.c_str()) == 0;
}

void SyncRecordFolder(const std::string& folder) {
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  ::fsync(dir);
  ::close(dir);
}

bool RecordFolderDevice(const std::string& path, std::uint64_t& device) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  device = static_cast<std::uint64_t>(st.st_dev);
  return true;
}
