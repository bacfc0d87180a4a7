// The names that the system gives this computer and its user: the defaults
// of Host::ComputerName and Host::LoginName.
#pragma once

#include <string>

// The host name (gethostname), "" when the system has none.
std::string SystemComputerName();
// The login name of the user the program runs as: the password entry of the
// real user id, else LOGNAME or USER, else "".
std::string SystemLoginName();
