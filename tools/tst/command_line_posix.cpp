// A POSIX shell has expanded the wildcards and the terminal takes UTF-8:
// the words and streams are used as they come.
#include "command_line.h"

namespace tst {

std::vector<std::string> CommandLineWords(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void PrepareStandardStreams() {}

}  // namespace tst
