// The names that the system gives this computer and its user, and what sets
// one start of the program apart from another: the defaults of
// Host::ComputerName, Host::LoginName and Host::StartNoise.
#pragma once

#include <cstdint>
#include <string>

// The host name (gethostname), "" when the system has none.
std::string SystemComputerName();
// The login name of the user the program runs as: the password entry of the
// real user id, else LOGNAME or USER, else "".
std::string SystemLoginName();
// The process id, a high-resolution clock and a few bytes of the system's
// random source, mixed into one number.
uint64_t SystemStartNoise();
