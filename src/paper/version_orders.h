// The versions of a test for paper: each one the order of questions and
// answers that a session would show, made by the program's own shuffle
// from a seed of its own, so that every version is kept and can be made
// again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "classroom/settings.h"
#include "paper/versions_file.h"
#include "testengine/questionbank.h"

namespace paper {

struct PrintedTest {
  VersionsFile orders;
  // Per version, its questions as the booklet shows them (answers moved).
  std::vector<std::vector<QuestionRecord>> shown;
  std::string keys;  // per record of the file: '1' to '5', or '-' without a key
};

// Reads the test at `path` by the program's loader and makes `count`
// versions (1 to kMaxVersions) under `settings`: the questions shuffled when
// the settings shuffle them, the answers when they shuffle answers, each
// version from seed firstSeed + its number. False with the reason (English)
// when the test cannot be read or holds no question.
bool MakeVersions(const std::string& path, const ClassroomSettings& settings, int count,
                  uint32_t firstSeed, PrintedTest& test, std::string& why);

// The labels of a record's answer lines (UTF-8: "ก", "A"), up to the
// sheet's five circles: what each circle of its row says.
std::vector<std::string> CircleLabels(const QuestionRecord& record);

// The answer lines of a record, in their order: the record's line (2 to 9)
// of each.
std::vector<int> AnswerLinesOf(const QuestionRecord& record);

}  // namespace paper
