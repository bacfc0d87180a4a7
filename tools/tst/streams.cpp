/*
 * Routes a command's input and output either to the standard streams or to named files.
 * IsStandardStream makes that choice for reading, writing and the names in messages, so they agree
 * on what a path means. The standard streams are handled here with plain read and write calls;
 * named files go to ReadWhole, WriteWhole and WriteWholeFrom. The readers and writers return false
 * with a translated reason in `error`.
 */
#include "streams.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "teacher/i18n.h"
#include "teacher/tst_files.h"

namespace tst {

namespace {

std::string Reason() {
  return std::strerror(errno);
}

bool ReadStandardInput(std::string& bytes, std::string& error) {
  bytes.clear();
  struct stat st {};
  // Opening a folder as standard input succeeds and only reading it fails, so it is caught here
  // with a clearer message. If fstat itself fails, the read below decides.
  if (::fstat(STDIN_FILENO, &st) == 0 && S_ISDIR(st.st_mode)) {
    error = teacher::Tr("is a folder, not a file");
    return false;
  }
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n == 0) return true;
    if (n < 0) {
      // A signal came before any byte was read: nothing is lost, so read again.
      if (errno == EINTR) continue;
      error = teacher::Fmt(teacher::Tr("cannot read: %s"), Reason().c_str());
      return false;
    }
    bytes.append(buffer, static_cast<size_t>(n));
  }
}

bool WriteStandardOutput(std::string_view bytes, std::string& error) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = teacher::Fmt(teacher::Tr("cannot write to standard output: %s"), Reason().c_str());
      return false;
    }
    // A write may take only part of the bytes, as a pipe often does: of 100,000 with 65,536 taken,
    // the next round starts at 65,536 and offers 34,464.
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool IsStandardStream(const std::string& path) {
  return path.empty() || path == "-";
}

std::string ShownName(const std::string& path) {
  return IsStandardStream(path) ? std::string(teacher::Tr("(standard input)")) : path;
}

bool ReadInput(const std::string& path, std::string& bytes, std::string& error) {
  return IsStandardStream(path) ? ReadStandardInput(bytes, error) : ReadWhole(path, bytes, error);
}

bool TellUtf16(const std::string& path, std::string_view bytes) {
  // With fewer than two bytes substr gives a shorter view, which matches neither mark.
  const std::string_view mark = bytes.substr(0, 2);
  if (mark != "\xFF\xFE" && mark != "\xFE\xFF") return false;
  std::fprintf(stderr,
               teacher::Tr("khosob-tst: %s is saved as UTF-16 (what Notepad calls \"Unicode\"): "
                           "save it as UTF-8 (in Notepad: Save As, Encoding UTF-8) and try "
                           "again; nothing was written\n"),
               ShownName(path).c_str());
  return true;
}

bool WriteOutput(const std::string& path, std::string_view bytes, const std::string& input,
                 std::string& error) {
  if (IsStandardStream(path)) return WriteStandardOutput(bytes, error);
  return WriteWhole(path, bytes, IsStandardStream(input) ? "" : input, error);
}

bool WriteOutputFrom(
    const std::string& path,
    const std::function<void(const std::function<void(std::string_view)>&)>& produce,
    const std::string& input, std::string& error) {
  if (IsStandardStream(path)) {
    std::string bytes;
    // The pieces are gathered first, so nothing reaches standard output until `produce` has
    // returned.
    produce([&bytes](std::string_view piece) { bytes += piece; });
    return WriteStandardOutput(bytes, error);
  }
  return WriteWholeFrom(path, produce, IsStandardStream(input) ? "" : input, error);
}

}  // namespace tst
