// What the lab server needs of the operating system beyond the standard
// library and Boost.Asio: the end on Ctrl-C or SIGTERM, the addresses a
// candidate can type, and room for a class's connections. One file per system
// (lab_system_posix.cpp; the Windows one, lab_system_win32.cpp).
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

// This computer's name, "" when the system does not say.
std::string HostName();

// Lets the process hold as many open files as the system allows it (each
// connection is one): a room of browsers and slow ones beside them.
void AllowManyConnections();
}  // namespace lab
