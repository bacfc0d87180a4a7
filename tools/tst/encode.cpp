// khosob-tst encode and decode: a test between a teacher's UTF-8 text and
// the display code, through files or the standard streams.
#include <cstdio>
#include <string>
#include <vector>

#include "streams.h"
#include "teacher/check.h"
#include "teacher/check_under_settings.h"
#include "teacher/codec.h"
#include "teacher/i18n.h"
#include "teacher/loaded_test.h"
#include "teacher/source_text.h"
#include "teacher/test_name.h"
#include "verbs.h"

namespace tst {

using displaycode::EncodeError;

namespace {

using teacher::Fmt;
using teacher::Tr;

// Returns the exit code for a wrong command line, so that a caller can print and leave in one
// statement.
int Usage() {
  std::fputs(
      Tr("usage: khosob-tst encode [--from ENCODING] [IN [OUT]]   UTF-8 text into the display "
         "code\n"
         "       khosob-tst decode [IN [OUT]]   the display code back into UTF-8\n"
         "(standard input or output where a name is left out or is -)\n"
         "ENCODING is utf-8 or tis-620 (windows-874); without it, a file that is not UTF-8\n"
         "but reads as TIS-620 is read as TIS-620.\n"
         "exit code: 0 written, 1 refused (nothing written), 2 a file or the command line\n"
         "was wrong\n"),
      stderr);
  return 2;
}

// The names after the command word, and --from ENCODING among them.
bool ParseArgs(const std::vector<std::string>& args, bool encode, std::vector<std::string>& names,
               SourceEncoding& encoding) {
  // Set before anything can fail, since the caller passes the variable uninitialised; it stays the
  // guess unless --from is given.
  encoding = SourceEncoding::kGuess;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string value;
    // Takes the next word as the value, whatever it looks like. A --from that ends the line has no
    // value and falls through to the refusal of unknown options below, as does a --from given to
    // decode.
    if (encode && a == "--from" && i + 1 < args.size()) {
      value = args[++i];
    } else if (encode && a.rfind("--from=", 0) == 0) {
      value = a.substr(7);
    } else if (a.size() > 1 && a[0] == '-') {
      // A lone "-" is one character long and so passes as a name, the one that stands for a
      // standard stream.
      return false;
    } else {
      names.push_back(a);
      continue;
    }
    // Reached only by the two forms of --from, as names have gone on to the next word. When the
    // option is repeated, the last one counts.
    if (!ParseSourceEncoding(value, encoding)) {
      std::fprintf(stderr, Tr("khosob-tst: unknown encoding \"%s\": give utf-8 or tis-620\n"),
                   value.c_str());
      return false;
    }
  }
  return names.size() <= 2;
}

// "1 finding", "2 findings": the message's two forms as formats of %d.
std::string Plural(int n, const char* one, const char* many) {
  // Only 1 takes the first form; 0 takes the second, as in "0 findings". Both formats must hold
  // exactly one %d.
  return Fmt(n == 1 ? one : many, n);
}

std::string Findings(int n) {
  return Plural(n, Tr("%d finding"), Tr("%d findings"));
}

// What the source was and what was dropped from it, one line each.
void TellAboutTheSource(const std::string& in, const SourceText& source, SourceEncoding encoding) {
  const std::string name = ShownName(in);
  // Said only when the encoding was guessed; someone who gave --from tis-620 knows it already.
  if (source.fromTis620 && encoding == SourceEncoding::kGuess)
    std::fprintf(stderr,
                 Tr("%s: note: this file is not UTF-8 but TIS-620 (Windows-874), the Thai code "
                    "that Thai Windows editors save as \"ANSI\": it was read as such\n"),
                 name.c_str());
  if (source.invisible > 0)
    std::fprintf(
        stderr,
        Tr("%s:%d: note: %s dropped (%s and its kind, which text copied from a web page "
           "carries); the first stands on this line\n"),
        name.c_str(), source.firstInvisibleLine,
        Plural(source.invisible, Tr("%d invisible character"), Tr("%d invisible characters"))
            .c_str(),
        CodePointName(source.firstInvisible).c_str());
}

// What check would find in the encoded test, told at once.
// Says what check finds in the test just written. False when the program
// would find it empty (a blank line where a question must begin) and show no
// question at all.
bool TellWhatCheckFinds(const std::string& in, const std::string& out, const std::string& codes) {
  // The check runs on the encoded bytes in memory, so the file just written is not read back for
  // it.
  const LoadedTest loaded = ReadBytesAsProgram(codes);
  if (!loaded.readable) return true;
  // The output's name decides whether this is a help file, which changes both the check and the
  // wording: pages instead of questions.
  const bool help = IsHelpFileName(out);
  CheckReport report = CheckLoaded(loaded, help);
  // The pictures it names, beside the file written.
  AddPictureFindings(out, loaded, SettingsBeside(out), report);
  Finding name;
  // Kept apart from the report's findings because it concerns the output's name: it is printed
  // under that name with no line number, while the others are printed under the source's name.
  const bool badName = TestNameFinding(out, name);
  if (report.findings.empty() && !badName) return true;
  const std::string source = ShownName(in);
  if (badName) std::fprintf(stderr, "%s: %s\n", out.c_str(), name.message.c_str());
  for (const Finding& f : report.findings)
    std::fprintf(stderr, "%s:%d: %s\n", source.c_str(), f.line, f.message.c_str());
  // The name's finding is not in the report, so it is added here: two findings and a bad name make
  // 3.
  const int found = static_cast<int>(report.findings.size()) + (badName ? 1 : 0);
  // The file stays on disk in this case too; the false result only makes Encode return 1.
  if (report.empty) {
    std::fprintf(stderr,
                 help ? Tr("khosob-tst: %s was written (decode turns it back into text), but the "
                           "program finds the test empty and shows no page at all; %s: mend the "
                           "file and encode it again\n")
                      : Tr("khosob-tst: %s was written (decode turns it back into text), but the "
                           "program finds the test empty and shows no question at all; %s: mend "
                           "the file and encode it again\n"),
                 out.c_str(), Findings(found).c_str());
    return false;
  }
  const std::string shows =
      help ? Plural(report.questions, Tr("shows %d page"), Tr("shows %d pages"))
           : Plural(report.questions, Tr("shows %d question"), Tr("shows %d questions"));
  std::fprintf(stderr,
               Tr("khosob-tst: %s was written: the program %s; %s (khosob-tst check tells the "
                  "same)\n"),
               out.c_str(), shows.c_str(), Findings(found).c_str());
  return true;
}

// Refusals come first, each returning 1 before anything is written: UTF-16 input, bytes outside
// TIS-620, then characters without a display code. Once the output is written, 1 can only mean
// that the test shows no question or page.
int Encode(const std::string& in, const std::string& out, SourceEncoding encoding,
           const std::string& bytes) {
  if (TellUtf16(in, bytes)) return 1;
  const SourceText source = ReadSourceText(bytes, encoding);
  TellAboutTheSource(in, source, encoding);
  // One message covers all such bytes: it places the first and counts the rest, so 4 of them read
  // "(and 3 more bytes)".
  if (source.notTis620 > 0) {
    std::fprintf(
        stderr,
        Tr("%s:%d:%d: byte 0x%02X is no character of TIS-620 (Windows-874)%s; nothing "
           "was written\n"),
        ShownName(in).c_str(), source.firstNotTis620Line, source.firstNotTis620Column,
        static_cast<unsigned>(source.firstNotTis620),
        source.notTis620 > 1 ? Fmt(Tr(" (and %d more bytes)"), source.notTis620 - 1).c_str() : "");
    return 1;
  }
  std::string result;
  std::vector<EncodeError> problems;
  // Each problem gets its own line before the total, and `result` is left unused.
  if (!EncodeAll(source.utf8, result, problems)) {
    for (const EncodeError& p : problems)
      std::fprintf(stderr, "%s:%d:%d: %s\n", ShownName(in).c_str(), p.line, p.column,
                   DescribeUnencodable(p).c_str());
    std::fprintf(stderr,
                 problems.size() == 1
                     ? Tr("khosob-tst: %s: %zu character without a display code; nothing was "
                          "written\n")
                     : Tr("khosob-tst: %s: %zu characters without a display code; nothing was "
                          "written\n"),
                 ShownName(in).c_str(), problems.size());
    // This hint is for a file that fits neither encoding: nothing was asked for, it was not taken
    // as TIS-620, and its text is still not valid UTF-8. Valid UTF-8 with an unsupported character
    // gets only the lines above.
    if (encoding == SourceEncoding::kGuess && !source.fromTis620 && !IsValidUtf8(source.utf8))
      std::fprintf(stderr,
                   Tr("khosob-tst: %s is neither UTF-8 nor TIS-620 throughout: save it as UTF-8; "
                      "for a TIS-620 file with a few other bytes, --from tis-620 names them\n"),
                   ShownName(in).c_str());
    return 1;
  }
  std::string error;
  // From here on the input itself was fine, so a failure is one of files and returns 2.
  if (!WriteOutput(out, result, in, error)) {
    std::fprintf(stderr, "khosob-tst: %s\n", error.c_str());
    return 2;
  }
  // A test written to a file is told about at once; text piped on is not a
  // test yet.
  if (!IsStandardStream(out) && !TellWhatCheckFinds(in, out, result)) return 1;
  return 0;
}

// Text that already looks like UTF-8 is refused before the output is touched, since reading it as
// display code would turn it into other characters.
int Decode(const std::string& in, const std::string& out, const std::string& bytes) {
  if (LooksLikeUtf8Text(bytes)) {
    std::fprintf(stderr,
                 Tr("khosob-tst: %s: this file is UTF-8 text already, not the display code: "
                    "there is nothing to decode (encode turns it into a test); nothing was "
                    "written\n"),
                 ShownName(in).c_str());
    return 1;
  }
  std::string error;
  if (!WriteOutput(out, displaycode::DecodeToUtf8(bytes), in, error)) {
    std::fprintf(stderr, "khosob-tst: %s\n", error.c_str());
    return 2;
  }
  return 0;
}

// The shared path of both verbs: sort the words, read the whole input, then hand its bytes to one
// direction. With "--from tis-620 a.txt" the only name is a.txt, so the output name stays empty
// and the result goes to standard output.
int Convert(const std::vector<std::string>& args, bool encode) {
  std::vector<std::string> names;
  SourceEncoding encoding;
  // An unknown encoding has had its own message by now, and the usage follows it.
  if (!ParseArgs(args, encode, names, encoding)) return Usage();
  const std::string in = names.size() > 0 ? names[0] : "";
  const std::string out = names.size() > 1 ? names[1] : "";
  std::string bytes, error;
  if (!ReadInput(in, bytes, error)) {
    std::fprintf(stderr, "khosob-tst: %s: %s\n", ShownName(in).c_str(), error.c_str());
    return 2;
  }
  // Decode takes no encoding, as ParseArgs accepts --from for encode alone.
  return encode ? Encode(in, out, encoding, bytes) : Decode(in, out, bytes);
}

}  // namespace

// The returned value becomes the exit code of the program, since main passes a verb's result
// straight on.
int RunEncode(const std::vector<std::string>& args) {
  return Convert(args, true);
}
int RunDecode(const std::vector<std::string>& args) {
  return Convert(args, false);
}

}  // namespace tst
