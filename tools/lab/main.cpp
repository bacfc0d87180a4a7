// khosob-lab: the lab server (lab_command.h).
#include <string>
#include <vector>

#include "lab_command.h"

int main(int argc, char** argv) {
  return lab::RunLabCommand(std::vector<std::string>(argv + 1, argv + argc));
}
