// Program start, the main loop and shutdown. The state the screens share is
// in shell/sharedstate.h (and testengine/screenstate.h), the screens of the
// end in shell/exitscreens.h; both come with this header.
#pragma once

#include "shell/exitscreens.h"
#include "shell/sharedstate.h"

// The whole program, from start-up to the exit code (after a host has been
// attached and the command line set). Does not return: it ends with Halt.
[[noreturn]] void RunProgram();
