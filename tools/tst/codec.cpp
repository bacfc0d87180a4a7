/*
 * Converts text between UTF-8 and the display code, one input to one output per run. Convert holds
 * both whole texts in memory and writes only once the conversion has succeeded, so a refused text
 * leaves the output alone. EncodeAll restarts the encoder behind each character it refuses, with
 * OffsetOf turning the reported position into a byte offset, and so gathers many problems in one
 * pass. DescribeUnencodable words each of them for the error stream.
 */
#include "codec.h"

#include <cstdio>

#include "tst_files.h"

namespace tst {

using displaycode::EncodeError;

namespace {

// The byte offset of code point `column` (1-based) of line `line`, counted as
// Encode counts them.
size_t OffsetOf(std::string_view text, int line, int column) {
  size_t pos = 0;
  for (int l = 1; l < line && pos < text.size(); ++pos)
    if (text[pos] == '\n') ++l;
  for (int c = 1; c < column && pos < text.size(); ++c) displaycode::NextCodePoint(text, pos);
  return pos;
}

std::string CodePoint(char32_t ch) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(ch));
  return buffer;
}

// A character that shows something when written in a message.
bool Printable(char32_t ch) {
  const bool control = ch < 0x20 || ch == 0x7F || (ch >= 0x80 && ch < 0xA0);
  // Zero-width and direction marks, separators and the byte-order mark: quoted in a message, they
  // would look like nothing at all.
  const bool invisible = (ch >= 0x200B && ch <= 0x200F) || (ch >= 0x2028 && ch <= 0x202E) ||
                         (ch >= 0x2060 && ch <= 0x206F) || ch == 0xFEFF;
  const bool noCharacter = (ch >= 0xD800 && ch <= 0xDFFF) || ch > 0x10FFFF;
  return !control && !invisible && !noCharacter;
}

int Usage() {
  std::fputs(
      "usage: khosob-tst encode [IN [OUT]]   UTF-8 text into the display code\n"
      "       khosob-tst decode [IN [OUT]]   the display code back into UTF-8\n"
      "(standard input or output where a name is left out or is -)\n",
      stderr);
  return 2;
}

int Convert(const std::vector<std::string>& args, bool encode) {
  if (args.size() > 2) return Usage();
  const std::string in = args.size() > 0 ? args[0] : "";
  const std::string out = args.size() > 1 ? args[1] : "";
  std::string bytes, error;
  if (!ReadWhole(in, bytes, error)) {
    std::fprintf(stderr, "khosob-tst: %s: %s\n", ShownName(in).c_str(), error.c_str());
    return 2;
  }
  std::string result;
  if (encode) {
    std::vector<EncodeError> problems;
    // Exit code 1 is for text that was refused, 2 for files and the command line.
    if (!EncodeAll(bytes, result, problems)) {
      for (const EncodeError& p : problems)
        std::fprintf(stderr, "%s:%d:%d: %s\n", ShownName(in).c_str(), p.line, p.column,
                     DescribeUnencodable(p).c_str());
      std::fprintf(stderr,
                   "khosob-tst: %s: %zu character%s without a display code; nothing was "
                   "written\n",
                   ShownName(in).c_str(), problems.size(), problems.size() == 1 ? "" : "s");
      return 1;
    }
  } else {
    result = displaycode::DecodeToUtf8(bytes);
  }
  if (!WriteWhole(out, result, in, error)) {
    std::fprintf(stderr, "khosob-tst: %s\n", error.c_str());
    return 2;
  }
  return 0;
}

}  // namespace

// `out` changes only on success; after a refusal the bytes gathered in `result` are thrown away.
// Reaching `limit` ends the search early.
bool EncodeAll(std::string_view utf8, std::string& out, std::vector<EncodeError>& problems,
               size_t limit) {
  problems.clear();
  std::string result;
  result.reserve(utf8.size());
  size_t start = 0;
  int lineBase = 0, columnBase = 0;  // where `start` stands in the whole text
  while (start <= utf8.size()) {
    const std::string_view rest = utf8.substr(start);
    EncodeError err;
    if (displaycode::Encode(
            rest, [&](uint8_t b) { result.push_back(static_cast<char>(b)); }, err))
      break;
    EncodeError whole = err;
    whole.line = err.line + lineBase;
    // Only the first line of `rest` starts in mid-line. After a problem at 3:5 the bases are 2 and
    // 5, so one at 1:2 of the rest is really at 3:7, and one at 2:1 is at 4:1.
    whole.column = err.line == 1 ? err.column + columnBase : err.column;
    problems.push_back(whole);
    if (problems.size() >= limit) break;
    // Go on after the character, to name every one in a single run.
    size_t at = OffsetOf(rest, err.line, err.column);
    displaycode::NextCodePoint(rest, at);
    start += at;
    lineBase = whole.line - 1;
    columnBase = whole.column;
  }
  if (!problems.empty()) return false;
  out = std::move(result);
  return true;
}

std::string DescribeUnencodable(const EncodeError& p) {
  if (p.malformed) {
    char buffer[96];
    // For malformed input `ch` carries the offending byte, not a character, so it is shown as two
    // hex digits.
    std::snprintf(buffer, sizeof buffer,
                  "byte 0x%02X is not UTF-8: save the file as UTF-8 text and try again",
                  static_cast<unsigned>(p.ch & 0xFF));
    return buffer;
  }
  std::string shown = Printable(p.ch) ? "\"" + displaycode::CharToUtf8(p.ch) + "\" " : "";
  std::string what = shown + "(" + CodePoint(p.ch) + ") has no display code";
  // This mark is not Printable, so the message shows its number alone.
  if (p.ch == 0xFEFF)
    return what +
           ": it is the byte-order mark some editors put first; save the file as "
           "UTF-8 without it";
  if (p.ch == '\\')
    return what +
           ": the program has no backslash; write \\xNN (two hex digits) for a raw "
           "display-code byte, or leave it out";
  return what + ": the program cannot show it; write it another way";
}

int RunEncode(const std::vector<std::string>& args) {
  return Convert(args, true);
}
int RunDecode(const std::vector<std::string>& args) {
  return Convert(args, false);
}

}  // namespace tst
