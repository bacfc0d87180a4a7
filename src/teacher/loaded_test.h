// A test file as the program itself reads it: the loader runs on it with an
// observer, and every question is kept in the order of the file with the
// places its lines came from.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "testengine/testfile.h"

namespace tst {

struct LoadedLine {
  int physicalLine = 0;  // the line of the file it began on
  int question = 0;
  int lineInRecord = 0;  // 1 to 10, 10 the key line
  int keptBytes = 0;
  bool cut = false;  // ended at the 120-byte limit
};

struct LoadedQuestion {
  QuestionRecord record;
  KeyNumber key = kNoKey;
  LoadedLine lines[kTextLines + 2];  // lines[1] to lines[10], 10 the key line
  int linesRead = 0;                 // fewer than 10 when the file ended inside it
};

struct LoadedTest {
  bool readable = false;
  std::string error;  // why it could not be read
  std::string raw;    // the file's bytes, for hints about its line ends and encoding

  bool empty = false;  // the loader found the test empty
  int emptyLine = 0;   // where: the line that had to begin question emptyQuestion
  int emptyQuestion = 0;
  bool emptyAfterCut = false;   // that "line" was the end of a line cut at 120 bytes
  int count = 0;                // questions the program shows (0 when empty)
  bool limitReached = false;    // the 50th question was stored
  bool contentFollows = false;  // and text follows it that is never read
  int limitLine = 0;            // the line after the 50th question

  std::vector<LoadedQuestion> questions;          // in the file's order, as stored
  std::vector<std::vector<LoadedLine>> physical;  // [line]: the lines read from it
};

// True when a byte the loader keeps stands in `raw` from the start of
// physical line `line` on, before the file's end mark.
bool TextFrom(const std::string& raw, int line);

// Reads `path` by the loader's own code path. Names are matched without
// regard to case, as the program matches them.
LoadedTest ReadAsProgram(const std::string& path);

// The same for bytes not yet written anywhere (what encode is about to
// write): they are read from a file of a private temporary folder.
LoadedTest ReadBytesAsProgram(std::string_view bytes);

}  // namespace tst
