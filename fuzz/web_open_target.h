// A file of any bytes opened into the page, under a name of any bytes: the
// program's folder changes only when a test is kept, and then by that one
// file under a name the selection screen can take.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "fuzz_support.h"
#include "hosts/web/opened_file.h"

namespace fuzzsupport {

inline int FuzzWebOpen(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  // The first byte picks the file's name and the name the teacher gives; the
  // highest values open a question picture.
  static const char* const kNames[] = {"quiz.txt", "QUIZ.TST", "แบบทดสอบ.txt", "x.doc", "a.tst"};
  static const char* const kGiven[] = {"", "sci2", "x", "MATH.TST", "a/b"};
  uint8_t pick = size > 0 ? data[0] : 0;
  std::string_view bytes = size > 0 ? Bytes(data + 1, size - 1) : std::string_view{};
  // A folder of this process: fuzzers running side by side never share one.
  const fs::path folder =
      fs::temp_directory_path() / ("khosob-fuzz-web-open-" + std::to_string(::getpid()));
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder);
  const bool picture = pick >= 250;
  OpenOutcome out = OpenTeacherFile(picture ? "fig.vud" : kNames[pick % 5], bytes,
                                    kGiven[(pick / 5) % 5], folder.string());
  size_t files = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
    ++files;
    FUZZ_CHECK(out.status == OpenOutcome::kSaved && e.path().filename() == out.savedAs);
  }
  if (out.status == OpenOutcome::kSaved) {
    FUZZ_CHECK(files == 1);
    FUZZ_CHECK(picture ? out.savedAs == "FIG.VUD" : TestNameFor(out.savedAs) == out.savedAs);
  } else {
    FUZZ_CHECK(files == 0);
    FUZZ_CHECK(!out.headline.empty());
  }
  fs::remove_all(folder, ec);
  return 0;
}

}  // namespace fuzzsupport
