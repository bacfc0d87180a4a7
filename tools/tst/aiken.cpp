// khosob-tst from-aiken and to-aiken: a question bank in the Aiken format
// to and from a test file.
#include "teacher/aiken.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "streams.h"
#include "teacher/csv_import.h"
#include "teacher/i18n.h"
#include "teacher/loaded_test.h"
#include "teacher/source_text.h"
#include "teacher/thai_words.h"
#include "verbs.h"

namespace tst {

namespace {

using teacher::Fmt;
using teacher::Tr;

// Thai is wrapped and joined at its word boundaries: without a word list,
// only at blanks, and the teacher is told so, and by which rule.
void TellWithoutWordList() {
  // Only a note: the work goes on and the exit code stays as it is.
  if (!ThaiWordListFound()) std::fprintf(stderr, "khosob-tst: %s\n", Tr(ThaiWordsMissingNote()));
}

// What an import of `in` (from-aiken, from-csv) tells on standard error, and
// `test` written to `out` when it holds a question: the exit code.
int WriteImported(const std::string& in, const std::string& out, const std::string& test,
                  const std::vector<LineNote>& leftOut, const std::vector<LineNote>& notes,
                  int written) {
  std::string error;
  std::vector<LineNote> all;
  // Both lists go into one, so that the messages can follow the order of the input file.
  for (const LineNote& n : leftOut)
    all.push_back({n.line, Fmt(Tr("question left out: %s"), n.message.c_str())});
  for (const LineNote& n : notes) all.push_back({n.line, Tr("note: ") + n.message});
  // The sort must be stable: on the same line, a question left out is told before a note. Left out
  // at 12 with notes at 5 and 12 prints 5, then 12 left out, then 12 note.
  std::stable_sort(all.begin(), all.end(),
                   [](const LineNote& a, const LineNote& b) { return a.line < b.line; });
  for (const LineNote& n : all)
    std::fprintf(stderr, "%s:%d: %s\n", ShownName(in).c_str(), n.line, n.message.c_str());
  // Returns before the output is touched, so a file already at `out` stays as it was. The messages
  // above have told why by then.
  if (written == 0) {
    std::fprintf(stderr, Tr("khosob-tst: %s: no question to write; nothing was written\n"),
                 ShownName(in).c_str());
    return 1;
  }
  if (!WriteOutput(out, test, in, error)) {
    std::fprintf(stderr, "khosob-tst: %s\n", error.c_str());
    return 2;
  }
  size_t left = 0;
  // One message can stand for several questions, so the counts are added up, not the messages: two
  // messages for 1 and 3 questions give ", 4 left out".
  for (const LineNote& n : leftOut) left += static_cast<size_t>(n.questions);
  const std::string leftText = left == 0 ? "" : Fmt(Tr(", %d left out"), static_cast<int>(left));
  // Singular and plural are whole sentences, so that each can be translated by itself.
  std::fprintf(stderr,
               written == 1 ? Tr("khosob-tst: %s: %d question written%s\n")
                            : Tr("khosob-tst: %s: %d questions written%s\n"),
               out.c_str(), written, leftText.c_str());
  // The file is written in both cases; 1 tells a script that it does not hold all the questions.
  return leftOut.empty() ? 0 : 1;
}

}  // namespace

int RunFromAiken(const std::vector<std::string>& args) {
  if (args.size() != 2) {
    std::fputs(
        Tr("usage: khosob-tst from-aiken IN.txt OUT.TST\n"
           "exit code: 0 every question written; 1 questions left out (named) and the others\n"
           "written, or none to write and nothing written; 2 a file could not be read or\n"
           "written, or a wrong command line\n"),
        stderr);
    return 2;
  }
  const std::string& in = args[0];
  const std::string& out = args[1];
  std::string text, error;
  if (!ReadInput(in, text, error)) {
    std::fprintf(stderr, "khosob-tst: %s: %s\n", ShownName(in).c_str(), error.c_str());
    return 2;
  }
  // UTF-16 is caught before the text is parsed, and ends the run with 1, not with the 2 of an
  // unreadable file.
  if (TellUtf16(in, text)) return 1;
  TellWithoutWordList();
  std::vector<LineNote> leftOut, notes;
  int written = 0;
  // The pictures the questions name, beside the test written.
  std::string folder = std::filesystem::path(out).parent_path().string();
  // The folder is passed on with its slash: "tests/OUT.TST" gives "tests/", a bare "OUT.TST" gives
  // an empty text.
  if (!folder.empty()) folder += '/';
  // Works in memory only and fills leftOut, notes and written; WriteImported then decides whether
  // a file is made.
  const std::string test = AikenToTest(text, leftOut, notes, written, &folder);
  return WriteImported(in, out, test, leftOut, notes, written);
}

namespace {

// A test written out as a question bank of another form (`toText`): the
// same reading, notes and exit codes for every form.
using ExportText = std::string (*)(const LoadedTest&, std::vector<LineNote>&, int&);

// Everything but the conversion is the same for each form, so a new export needs only its usage
// text and a `toText` that fills the notes and the count of questions written.
int ExportTest(const std::vector<std::string>& args, const char* usage, ExportText toText) {
  if (args.size() != 2) {
    std::fputs(usage, stderr);
    return 2;
  }
  const std::string& in = args[0];
  const std::string& out = args[1];
  const LoadedTest test = ReadAsProgram(in);
  // With no readable test there is nothing to convert, so this ends with 2 before any question is
  // looked at.
  if (!test.readable) {
    std::fprintf(stderr, "khosob-tst: %s: %s\n", in.c_str(), test.error.c_str());
    return 2;
  }
  TellWithoutWordList();
  std::vector<LineNote> leftOut;
  int written = 0;
  const std::string text = toText(test, leftOut, written);
  // These are printed in the order `toText` added them; unlike an import, there is no second list
  // to merge.
  for (const LineNote& n : leftOut)
    std::fprintf(stderr, Tr("%s:%d: question left out: %s\n"), in.c_str(), n.line,
                 n.message.c_str());
  // Not an end to the run: what was read before the blank line is still written, but the exit code
  // becomes 1.
  if (test.empty)
    std::fprintf(stderr,
                 Tr("%s:%d: the program finds this test empty (a blank line where question %d "
                    "must begin); the questions before it are written (khosob-tst check says "
                    "more)\n"),
                 in.c_str(), test.emptyLine, test.emptyQuestion);
  // Reached also when the test is empty from its first question; the output file is not touched.
  if (written == 0) {
    std::fprintf(stderr, Tr("khosob-tst: %s: no question to write; nothing was written\n"),
                 in.c_str());
    return 1;
  }
  std::string error;
  if (!WriteOutput(out, text, in, error)) {
    std::fprintf(stderr, "khosob-tst: %s\n", error.c_str());
    return 2;
  }
  // Zero needs both: no question left out and a test the program does not find empty.
  return leftOut.empty() && !test.empty ? 0 : 1;
}

}  // namespace

int RunToAiken(const std::vector<std::string>& args) {
  return ExportTest(
      args,
      Tr("usage: khosob-tst to-aiken IN.TST OUT.txt\n"
         "exit code: 0 every question written; 1 questions left out (named) and the others\n"
         "written, or none to write and nothing written; 2 a file could not be read or\n"
         "written, or a wrong command line\n"),
      TestToAiken);
}

// Differs from to-aiken only in the usage text and the converter.
int RunToCsv(const std::vector<std::string>& args) {
  return ExportTest(
      args,
      Tr("usage: khosob-tst to-csv IN.TST OUT.csv\n"
         "exit code: 0 every question written; 1 questions left out (named) and the others\n"
         "written, or none to write and nothing written; 2 a file could not be read or\n"
         "written, or a wrong command line\n"),
      TestToCsv);
}

int RunFromCsv(const std::vector<std::string>& args) {
  if (args.size() != 2) {
    std::fputs(
        Tr("usage: khosob-tst from-csv IN.csv OUT.TST\n"
           "IN.csv: a spreadsheet saved as CSV (UTF-8 or TIS-620) with the columns\n"
           "question,answer1,answer2,answer3,answer4,answer5,key\n"
           "exit code: 0 every question written; 1 questions left out (named) and the others\n"
           "written, or none to write and nothing written; 2 a file could not be read or\n"
           "written, or a wrong command line\n"),
        stderr);
    return 2;
  }
  const std::string& in = args[0];
  const std::string& out = args[1];
  std::string bytes, error;
  if (!ReadInput(in, bytes, error)) {
    std::fprintf(stderr, "khosob-tst: %s: %s\n", ShownName(in).c_str(), error.c_str());
    return 2;
  }
  // Looks at the raw bytes, so it has to come before the encoding is guessed and the text
  // converted.
  if (TellUtf16(in, bytes)) return 1;
  TellWithoutWordList();
  // From here on only source.utf8 is used, whichever encoding the file had.
  const SourceText source = ReadSourceText(bytes, SourceEncoding::kGuess);
  // The encoding was guessed, so the user is told when the guess was TIS-620 and can check the
  // Thai text.
  if (source.fromTis620)
    std::fprintf(stderr, Tr("khosob-tst: %s: read as TIS-620 (Windows-874)\n"),
                 ShownName(in).c_str());
  std::vector<LineNote> leftOut, notes;
  int written = 0;
  // The pictures the questions name, beside the test written.
  std::string folder = std::filesystem::path(out).parent_path().string();
  if (!folder.empty()) folder += '/';
  const std::string test = CsvToTest(source.utf8, leftOut, notes, written, error, &folder);
  // An error here concerns the file as a whole, unlike the notes on single questions. It ends the
  // run with 1 and leaves the output untouched, even if questions were counted.
  if (!error.empty()) {
    std::fprintf(stderr, Tr("khosob-tst: %s: %s; nothing was written\n"), ShownName(in).c_str(),
                 error.c_str());
    return 1;
  }
  return WriteImported(in, out, test, leftOut, notes, written);
}

}  // namespace tst
