// The file services' calls of a POSIX system.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"
#include "platform/files_os.h"

namespace {

// Makes a descriptor opened without waiting block again for its reads and
// writes, and gives it a stream.
std::FILE* StreamOf(int fd, const char* mode) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::FILE* fp = ::fdopen(fd, mode);
  if (fp == nullptr) ::close(fd);
  return fp;
}

}  // namespace

bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool EntryExists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// The open itself does not wait, in case a pipe takes the file's place after
// the look at it.
std::FILE* OpenRegularForReading(const std::string& path, int& result) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    result = kIoAccessDenied;
    return nullptr;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    result = ResultOfErrno(errno, Access::kOpen, path);
    return nullptr;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    result = kIoAccessDenied;
    return nullptr;
  }
  std::FILE* fp = StreamOf(fd, "rb");
  if (fp == nullptr) result = ResultOfErrno(errno, Access::kOpen, path);
  return fp;
}

std::FILE* CreateRegular(const std::string& path, Creation creation, int& result) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) {
    // The read-only attribute refuses whoever runs the program, as on DOS.
    if (creation == Creation::kOnlyNew || !S_ISREG(st.st_mode) || (st.st_mode & S_IWUSR) == 0) {
      result = kIoAccessDenied;
      return nullptr;
    }
  }
  int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  flags |= creation == Creation::kOnlyNew ? O_EXCL : O_TRUNC;
  const int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) {
    // A name that appeared or became a link since the look is refused too.
    const int error = errno;
    result = error == EEXIST || error == ELOOP ? kIoAccessDenied
                                               : ResultOfErrno(error, Access::kCreate, path);
    return nullptr;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    result = kIoAccessDenied;
    return nullptr;
  }
  std::FILE* fp = StreamOf(fd, "wb");
  if (fp == nullptr) result = ResultOfErrno(errno, Access::kCreate, path);
  return fp;
}

bool SizeOfOpenFile(std::FILE* fp, int64_t& size) {
  struct stat st {};
  if (::fstat(fileno(fp), &st) != 0) return false;
  size = static_cast<int64_t>(st.st_size);
  return true;
}
