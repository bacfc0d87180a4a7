// khosob-tst: the teacher's tool for test files.
//
//   khosob-tst encode [IN [OUT]]          UTF-8 text into the display code
//   khosob-tst decode [IN [OUT]]          the display code back into UTF-8
//   khosob-tst check FILE...              what the program will make of a test
//                                         (or of the settings in KHOSOB.INI)
//   khosob-tst from-aiken IN.txt OUT.TST  an Aiken question bank as a test
//   khosob-tst to-aiken IN.TST OUT.txt    a test as an Aiken question bank
//   khosob-tst to-csv IN.TST OUT.csv      a test as a spreadsheet of questions
//   khosob-tst report RESULTS...          the teacher's report on the results records
//   khosob-tst upload --to URL RESULTS... the records into a district's database
//   khosob-tst print TEST.TST OUT/        the test on paper: booklets, answer sheets
//   khosob-tst scan --test ... IMAGES...  filled answer sheets as results records
#include <cstdio>
#include <string>
#include <vector>

#include "command_line.h"
#include "teacher/i18n.h"
#include "verbs.h"

namespace {

// The usage, in the language asked for.
const char* Usage() {
  return teacher::Tr(
      "usage: khosob-tst encode [IN [OUT]]          UTF-8 text into the display code\n"
      "       khosob-tst decode [IN [OUT]]          the display code back into UTF-8\n"
      "       khosob-tst check FILE...              what the program will make of a test\n"
      "                                             (or of the settings in KHOSOB.INI)\n"
      "       khosob-tst from-aiken IN.txt OUT.TST  an Aiken question bank as a test file\n"
      "       khosob-tst to-aiken IN.TST OUT.txt    a test file as an Aiken question bank\n"
      "       khosob-tst from-csv IN.csv OUT.TST    a spreadsheet of questions as a test file\n"
      "       khosob-tst to-csv IN.TST OUT.csv      a test file as a spreadsheet of questions\n"
      "       khosob-tst report [--test FILE.TST] [--roster ROSTER.csv] [--csv ITEMS.csv]\n"
      "                         [--html REPORT.html] RESULTS...\n"
      "                                             class results and item analysis\n"
      "       khosob-tst upload --to postgresql://USER@HOST/DATABASE [--school NAME] RESULTS...\n"
      "                                             the records into a district's database\n"
      "Where IN or OUT is left out or is -, standard input or output is used.\n"
      "An output is never written over its input, and a refused run changes nothing.\n"
      "encode also reads a file saved as TIS-620 (Windows-874); --from tis-620 or\n"
      "--from utf-8 before IN says which it is. Writing a test file, it tells at once\n"
      "what check finds in it.\n"
      "Exit codes of encode, decode, check, from-aiken, to-aiken, from-csv and to-csv:\n"
      "0 done; 2 a file could not be read or written, or a wrong command line; 1 as\n"
      "follows:\n"
      "  encode, decode: the input was refused and nothing was written; encode also\n"
      "  when the test it wrote shows no question (the file is written all the same);\n"
      "  check: something was found;\n"
      "  from-aiken, to-aiken, from-csv, to-csv: questions were left out (named on\n"
      "  standard error) and the others written, or there was none to write and\n"
      "  nothing was written.\n");
}

// The verbs of the test on paper, after the others.
std::string FullUsage() {
  return std::string(Usage()) +
         teacher::Tr(
             "Tests on paper:\n"
             "       khosob-tst print [--versions N] [--sheets ROSTER.csv | --sheets N] "
             "TEST.TST OUT/\n"
             "                                             booklets and answer sheets as PDF\n"
             "       khosob-tst scan --test TEST.TST --versions OUT/VERSIONS.csv IMAGES...\n"
             "                                             filled answer sheets as results "
             "records\n"
             "khosob-tst print --help and khosob-tst scan --help tell more.\n");
}

struct Verb {
  const char* name;
  int (*run)(const std::vector<std::string>& args);
};

const Verb kVerbs[] = {
    {"encode", tst::RunEncode},         // tools/tst/encode.cpp
    {"decode", tst::RunDecode},         // tools/tst/encode.cpp
    {"check", tst::RunCheckFiles},      // tools/tst/check.cpp
    {"from-aiken", tst::RunFromAiken},  // tools/tst/aiken.cpp
    {"to-aiken", tst::RunToAiken},      // tools/tst/aiken.cpp
    {"from-csv", tst::RunFromCsv},      // tools/tst/aiken.cpp
    {"to-csv", tst::RunToCsv},          // tools/tst/aiken.cpp
    {"report", tst::RunReport},         // tools/tst/report.cpp
    {"upload", tst::RunUpload},         // tools/district/upload.cpp
    {"print", tst::RunPrint},           // tools/tst/paper.cpp
    {"scan", tst::RunScan},             // tools/tst/paper.cpp
};

}  // namespace

int main(int argc, char** argv) {
  tst::PrepareStandardStreams();
  const std::vector<std::string> words = tst::CommandLineWords(argc, argv);
  if (words.empty()) {
    std::fputs(FullUsage().c_str(), stderr);
    return 2;
  }
  const std::string command = words.front();
  const std::vector<std::string> args(words.begin() + 1, words.end());
  for (const Verb& verb : kVerbs)
    if (command == verb.name) return verb.run(args);
  if (command == "--help" || command == "-h" || command == "help") {
    std::fputs(FullUsage().c_str(), stdout);
    return 0;
  }
  std::fprintf(stderr, teacher::Tr("khosob-tst: unknown command \"%s\"\n%s"), command.c_str(),
               FullUsage().c_str());
  return 2;
}
