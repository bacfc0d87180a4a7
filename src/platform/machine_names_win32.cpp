// The computer's and the user's names as Windows knows them, in UTF-8.
#include <windows.h>

#include "platform/machine_names.h"
#include "platform/utf16_win32.h"

// The computer's host name on the network, as the lab knows it (and in the
// case it was given), else its NetBIOS name, which Windows keeps in capitals.
std::string SystemComputerName() {
  wchar_t name[256] = {};
  DWORD size = 256;
  if (::GetComputerNameExW(ComputerNameDnsHostname, name, &size) && size > 0)
    return Utf8Of(std::wstring_view(name, size));
  size = MAX_COMPUTERNAME_LENGTH + 1;
  if (!::GetComputerNameW(name, &size)) return {};
  return Utf8Of(std::wstring_view(name, size));
}

std::string SystemLoginName() {
  wchar_t name[257] = {};
  DWORD size = 257;
  // The size counts the closing zero.
  if (!::GetUserNameW(name, &size) || size < 2) return {};
  return Utf8Of(std::wstring_view(name, size - 1));
}

uint64_t SystemStartNoise() {
  LARGE_INTEGER counter{};
  ::QueryPerformanceCounter(&counter);
  FILETIME created{}, unused{};
  ::GetProcessTimes(::GetCurrentProcess(), &created, &unused, &unused, &unused);
  uint64_t noise = static_cast<uint64_t>(::GetCurrentProcessId()) << 32;
  noise ^= static_cast<uint64_t>(counter.QuadPart);
  noise ^= (static_cast<uint64_t>(created.dwHighDateTime) << 32 | created.dwLowDateTime) * 31;
  return noise;
}
