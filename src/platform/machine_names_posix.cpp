/*
 * Asks a POSIX system for the computer's and the user's names and mixes a start number from
 * process id, clock and random bytes. A name that can't be found comes back empty.
 */
#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "platform/machine_names.h"

std::string SystemComputerName() {
  char name[256] = {};
  // Offering one byte less keeps the last zero in place, so a name cut short still ends.
  if (::gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

std::string SystemLoginName() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when it has no limit to report; 16384 bytes serve then. The entry's strings
  // live in this buffer.
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  struct passwd entry {};
  struct passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
      found != nullptr && found->pw_name != nullptr && found->pw_name[0] != '\0')
    return found->pw_name;
  for (const char* variable : {"LOGNAME", "USER"})
    if (const char* value = std::getenv(variable); value != nullptr && value[0] != '\0')
      return value;
  return {};
}

uint64_t SystemStartNoise() {
  uint64_t noise = static_cast<uint64_t>(::getpid()) << 32;
  struct timespec now {};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  noise ^= static_cast<uint64_t>(now.tv_sec) * 1000000000ull + static_cast<uint64_t>(now.tv_nsec);
  // The system's random source where there is one; the rest stands without.
  uint64_t bytes = 0;
  if (std::FILE* f = std::fopen("/dev/urandom", "rb")) {
    if (std::fread(&bytes, sizeof bytes, 1, f) != 1) bytes = 0;
    std::fclose(f);
  }
  return noise ^ bytes;
}
