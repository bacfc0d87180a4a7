// Program start, the main loop and shutdown. The state the screens share is
// in shell/sharedstate.h (and testengine/screenstate.h), the screens of the
// end in shell/exitscreens.h; both come with this header.
#pragma once

#include <string>

#include "shell/exitscreens.h"
#include "shell/sharedstate.h"

// What a host may ask of the start beyond the command line.
struct StartOptions {
  // The test to start on instead of MAIN.TST: a name of the current folder,
  // in the display code, which a host knows to be there. Nothing is made
  // then. Empty: MAIN.TST, made empty when it is missing.
  std::string firstTest;
  // A MAIN.TST that the start-up made is taken away at the end when it is
  // still empty, so that the folder the program ran in keeps nothing of its
  // making.
  bool removeMadeDefaultTest = false;
};

// The whole program, from start-up to the exit code (after a host has been
// attached and the command line set). Does not return: it ends with Halt.
[[noreturn]] void RunProgram(const StartOptions& options = {});
