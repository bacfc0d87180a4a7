/*
 * Reads whole files and replaces output files through a temporary neighbour. WriteWholeFrom first
 * refuses a folder or the input itself, then writes the pieces, sets the permissions, syncs,
 * closes and renames, in that order. A failure at any step skips the later ones, and the temporary
 * file is removed. Until the rename, whatever stood at the path is untouched.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "teacher/i18n.h"
#include "teacher/tst_files.h"

namespace tst {

namespace {

// Reads errno, so it must be called before another system call can change it.
std::string Reason() {
  return std::strerror(errno);
}

// A write may take fewer bytes than it was given, so the loop goes on from `done`; one interrupted
// by a signal is tried again.
bool WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// "a/b.tst" gives "a", "b.tst" gives "." and "/b.tst" gives "/", so a file name can be joined to
// the result.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool ReadWhole(const std::string& path, std::string& bytes, std::string& error) {
  bytes.clear();
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) {
    error = teacher::Fmt(teacher::Tr("cannot open: %s"), Reason().c_str());
    return false;
  }
  struct stat st {};
  // Opening a folder for reading succeeds, so it has to be recognised here to get a message of its
  // own.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    error = teacher::Tr("is a folder, not a file");
    return false;
  }
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      // The reason is taken before the close, which could overwrite errno.
      error = teacher::Fmt(teacher::Tr("cannot read: %s"), Reason().c_str());
      ::close(fd);
      return false;
    }
    bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

bool WriteWhole(const std::string& path, std::string_view bytes, const std::string& input,
                std::string& error) {
  return WriteWholeFrom(
      path, [bytes](const PutBytes& put) { put(bytes); }, input, error);
}

bool WriteWholeFrom(const std::string& path, const std::function<void(const PutBytes&)>& produce,
                    const std::string& input, std::string& error) {
  struct stat out {};
  const bool exists = ::stat(path.c_str(), &out) == 0;
  if (exists && S_ISDIR(out.st_mode)) {
    error = teacher::Fmt(teacher::Tr("%s is a folder: give the name of the file to write"),
                         path.c_str());
    return false;
  }
  struct stat in {};
  if (exists && !input.empty() && ::stat(input.c_str(), &in) == 0 && in.st_dev == out.st_dev &&
      in.st_ino == out.st_ino) {
    error = teacher::Fmt(
        teacher::Tr("%s is the input file itself: give another name, so that the input is kept"),
        path.c_str());
    return false;
  }

  // A hidden neighbour, so that the rename stays on one file system.
  std::string temp = FolderOf(path) + "/." + BaseOf(path) + ".XXXXXX";
  // mkstemp writes the name it chose over the X's, so it needs a writable buffer ending in a null.
  std::vector<char> name(temp.begin(), temp.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    error = teacher::Fmt(teacher::Tr("cannot write %s: %s"), path.c_str(), Reason().c_str());
    return false;
  }
  temp = name.data();
  mode_t mode;
  if (exists) {
    mode = out.st_mode & 07777;
  } else {
    // The mask can be read only by setting it, so it is put back at once; a mask of 022 gives a
    // new file 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  bool ok = true;
  std::string why;
  // The first failure sticks: `why` keeps its reason and later pieces are dropped.
  produce([&ok, &why, fd](std::string_view piece) {
    if (!ok) return;
    ok = WriteAll(fd, piece);
    if (!ok) why = Reason();
  });
  if (ok) {
    // mkstemp made the file readable by its owner alone, hence the fchmod. The sync comes before
    // the rename so that the name is not given to data still waiting to be written.
    ok = ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    if (!ok) why = Reason();
  }
  // Closing can report a late write error. It happens in either case, but its reason is taken only
  // when nothing failed earlier.
  if (::close(fd) != 0 && ok) {
    ok = false;
    why = Reason();
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    why = Reason();
  }
  if (!ok) {
    ::unlink(temp.c_str());
    error = teacher::Fmt(teacher::Tr("cannot write %s: %s (nothing was changed)"), path.c_str(),
                         why.c_str());
  }
  return ok;
}

}  // namespace tst
