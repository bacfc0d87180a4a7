// What the lab server needs of the operating system beyond the standard
// library and cpp-httplib: the end on Ctrl-C or SIGTERM, and the addresses
// a candidate can type. One file per system (lab_system_posix.cpp; the
// Windows one, lab_system_win32.cpp).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace lab {

// From now on Ctrl-C (SIGINT) and SIGTERM call `stop` once, on a thread of
// their own, instead of ending the process. Call before any other thread
// starts.
void StopOnInterrupt(std::function<void()> stop);

// The IPv4 addresses of this computer's network interfaces, the loopback
// address last.
std::vector<std::string> LocalAddresses();

}  // namespace lab

namespace lab {
// The path of this program's own file, "" when the system does not say.
std::string ProgramPath();
}  // namespace lab
