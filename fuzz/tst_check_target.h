// The teacher's tool reading a test file of any bytes: the check, as a test
// and as the help file, its report, and the test written out as Aiken text
// and read back in.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "teacher/aiken.h"
#include "teacher/check.h"
#include "teacher/csv_import.h"
#include "teacher/loaded_test.h"

namespace fuzzsupport {

inline void CheckAs(const char* name) {
  const tst::CheckReport report = tst::CheckTestFile(name);
  FUZZ_CHECK(report.readable);
  int lastLine = 0;
  for (const tst::Finding& f : report.findings) {
    FUZZ_CHECK(f.line >= 1 && f.line >= lastLine && !f.message.empty());
    lastLine = f.line;
  }
  static std::FILE* sink = std::fopen("/dev/null", "w");
  tst::PrintReport(name, report, sink);
}

inline int FuzzTstCheck(const uint8_t* data, size_t size) {
  ScratchFolder scratch;
  WriteInputFile("FUZZ.TST", Bytes(data, size));
  WriteInputFile("HELP.TXT", Bytes(data, size));
  CheckAs("FUZZ.TST");
  CheckAs("HELP.TXT");

  const tst::LoadedTest test = tst::ReadAsProgram("FUZZ.TST");
  FUZZ_CHECK(test.readable);
  std::vector<tst::LineNote> leftOut, notes;
  int exported = 0;
  const std::string aiken = tst::TestToAiken(test, leftOut, exported);
  // The questions before a blank record start are written too.
  FUZZ_CHECK(exported >= 0 && exported <= static_cast<int>(test.questions.size()));
  int imported = 0;
  leftOut.clear();
  tst::AikenToTest(aiken, leftOut, notes, imported);
  FUZZ_CHECK(imported >= 0 && imported <= kMaxQuestions);
  return 0;
}

// An Aiken question bank of any bytes into a test file, which the program
// then reads with exactly the questions the tool says it wrote.
inline int FuzzTstAiken(const uint8_t* data, size_t size) {
  std::vector<tst::LineNote> leftOut, notes;
  int written = 0;
  const std::string test = tst::AikenToTest(Bytes(data, size), leftOut, notes, written);
  FUZZ_CHECK(written >= 0 && written <= kMaxQuestions);
  if (written == 0) return 0;
  ScratchFolder scratch;
  WriteInputFile("AIKEN.TST", test);
  const tst::LoadedTest loaded = tst::ReadAsProgram("AIKEN.TST");
  FUZZ_CHECK(loaded.readable && !loaded.empty);
  FUZZ_CHECK(loaded.count == written);
  return 0;
}

// A spreadsheet's CSV text as from-csv reads it: whatever is written is a
// test the program reads whole.
inline int FuzzTstFromCsv(const uint8_t* data, size_t size) {
  std::vector<tst::LineNote> leftOut, notes;
  int written = 0;
  std::string error;
  const std::string test = tst::CsvToTest(Bytes(data, size), leftOut, notes, written, error);
  FUZZ_CHECK(written >= 0 && written <= kMaxQuestions);
  FUZZ_CHECK(error.empty() || written == 0);
  if (written == 0) return 0;
  ScratchFolder scratch;
  WriteInputFile("CSV.TST", test);
  const tst::LoadedTest loaded = tst::ReadAsProgram("CSV.TST");
  FUZZ_CHECK(loaded.readable && !loaded.empty);
  FUZZ_CHECK(loaded.count == written);
  return 0;
}

}  // namespace fuzzsupport
