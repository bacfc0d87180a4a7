// OUT/VERSIONS.csv: the orders of the versions a print made, so that a
// filled sheet of any version is scored in the file's order.
//
//   version,seed,test_sha256,questions,row,question,answers
//   ก,1234567,9f86...,20,1,7,3124
//
// One line per row of each version's sheet: the question of the file that
// row asks (from 1, of `questions` that the file holds), and for each of its
// circles in turn the place in the file of the answer it stands for. `seed`
// is the generator's seed the version was shuffled with; `test_sha256` the
// digest of the test file printed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace paper {

struct VersionRow {
  int question = 0;          // in the file, from 1
  std::vector<int> answers;  // per circle: the answer's place in the file, from 1
};

struct VersionOrder {
  std::string name;  // ก, ข, ...
  uint32_t seed = 0;
  std::vector<VersionRow> rows;
};

struct VersionsFile {
  std::string testSha256;
  int questions = 0;  // the records of the test file
  std::vector<VersionOrder> versions;
};

inline constexpr std::string_view kVersionsHeader =
    "version,seed,test_sha256,questions,row,question,answers";

// The file's text, UTF-8 with CR LF line ends.
std::string VersionsText(const VersionsFile& file);

// Reads the text back; false with the reason (English, for the teacher's
// messages) when it is not such a file or does not hold together, and the
// line it is about in `whyLine` (0: the whole file).
bool ReadVersions(std::string_view text, VersionsFile& file, std::string& why,
                  int* whyLine = nullptr);

}  // namespace paper
