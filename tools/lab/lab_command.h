// The command line of khosob-lab:
//
//   khosob-lab [--listen ADDRESS:PORT] [--pin PIN] [--hold] [--forward URL] [FOLDER]
#pragma once

#include <string>
#include <vector>

namespace lab {

// Runs the server in the foreground until Ctrl-C or SIGTERM. Exit code: 0
// after a stop, 1 when it cannot start, 2 for a mistake in the command.
int RunLabCommand(const std::vector<std::string>& args);

}  // namespace lab
