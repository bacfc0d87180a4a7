// The command line and the standard streams of khosob-tst, as each system
// gives them: command_line_posix.cpp, command_line_win32.cpp.
#pragma once

#include <string>
#include <vector>

namespace tst {

// The words after the program's name, in UTF-8. On Windows they are read
// from the wide command line, whatever the code page; and since Command
// Prompt leaves wildcards to the program, a word with * or ? in its last
// part becomes the names it matches, in order (a pattern that matches
// nothing stays as written, for the verb to name).
std::vector<std::string> CommandLineWords(int argc, char** argv);

// On Windows, standard output and error that are a console are written with
// the console's wide-character call until the program ends, so that Thai
// shows whatever the console's code page; to a file or a pipe they stay
// UTF-8. Elsewhere nothing changes.
void PrepareStandardStreams();

}  // namespace tst
