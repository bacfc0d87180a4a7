// A teacher's own test opened into the page: a test file (.TST) as it is, or
// UTF-8 text (.txt) encoded on the way in by the encoder of khosob-tst; and
// the pictures of its questions (.VUD), kept under their own names. The
// file is read as the program reads it before it is kept: what is not a test,
// is too big or cannot be encoded is refused with the reasons, and the
// program's folder stays as it was.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The largest file taken: a bank of 1,000 questions of full lines fits.
constexpr size_t kMaxOpenedBytes = 2 * 1024 * 1024;

// The name the selection screen can take for a file: its own name (without
// the folder and extension) in capitals with ".TST", when that is 2 to 8
// letters or digits; empty otherwise.
std::string TestNameFor(std::string_view fileName);

struct OpenOutcome {
  enum Status {
    kSaved,      // kept in the folder as `savedAs`
    kNeedsName,  // the file's own name cannot be used: ask for one and open again
    kRefused,    // not kept: `headline` and `details` say why
  } status = kRefused;
  std::string savedAs;               // "MYTEST.TST"
  std::string headline;              // one line for the page, in Thai
  std::vector<std::string> details;  // the reasons, or what the teacher may mend
};

// The refusal of a file of `size` bytes, more than kMaxOpenedBytes: the page
// gives it without reading a file that large.
OpenOutcome RefuseTooBig(size_t size);

// Opens `bytes`, the contents of the teacher's file `fileName`, into `folder`.
// `name` is the name the teacher gave when asked (2 to 8 letters or digits,
// with or without ".TST"); empty: the file's own.
OpenOutcome OpenTeacherFile(std::string_view fileName, std::string_view bytes,
                            std::string_view name, const std::string& folder);
