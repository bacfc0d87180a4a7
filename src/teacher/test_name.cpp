/*
 * Judges a file by its name, never by its contents: one check weighs the spelling of the name
 * alone, the other lists the folder for names equal but for case. Both pass over an empty path and
 * "-", return true only once the finding's line and message are filled, and leave the finding
 * untouched when they return false. Nothing is kept between calls, so the checks may run in either
 * order.
 */
#include "teacher/test_name.h"

#include <vector>

#include "classroom/settings_reader.h"
#include "platform/diskio.h"
#include "platform/files.h"
#include "screen/displaycode.h"
#include "teacher/i18n.h"

namespace tst {

namespace {

using teacher::Fmt;
using teacher::Tr;

// The last part as the system parts names ("\" and a drive's ":" too on
// Windows).
std::string BaseName(const std::string& path) {
  std::string_view folder, base;
  SplitAtLastSeparator(path, folder, base);
  return std::string(base);
}

// Changes the bytes a to z alone, so the UTF-8 bytes of a Thai name pass through whole.
std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

bool IsLetterOrDigit(char32_t ch) {
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9');
}

std::string Join(const std::vector<std::string>& parts) {
  std::string s;
  for (size_t i = 0; i < parts.size(); ++i) {
    // Three parts read "a, b and c", two "a and b"; a single part gets no joiner.
    if (i > 0) s += i + 1 == parts.size() ? Tr(" and ") : ", ";
    s += parts[i];
  }
  return s;
}

}  // namespace

bool IsHelpFileName(const std::string& path) {
  return Upper(BaseName(path)) == "HELP.TXT";
}

bool IsProgramFileName(const std::string& path) {
  return IsHelpFileName(path) || IsSettingsFileName(path);
}

// Gathers every entry of the folder that equals the name without regard to case. A folder that
// cannot be listed gives no finding.
bool CaseTwinsFinding(const std::string& path, Finding& finding) {
  if (path.empty() || path == "-") return false;
  std::string_view dir, base;
  SplitAtLastSeparator(path, dir, base);
  std::vector<std::string> entries, twins;
  if (!ListDirectory(std::string(dir), entries)) return false;
  for (const std::string& entry : entries)
    if (SameNameNoCase(entry, base)) twins.push_back(entry);
  // The file at `path` is itself among the entries when it exists, so one match is no twin.
  if (twins.size() < 2) return false;
  // The selection screen types the name in capitals: the program opens the
  // file of that very name, or else the first of the others in byte order
  // (capitals before small letters), as it resolves every name.
  const std::string opened = BaseName(ResolveName(std::string(dir) + Upper(std::string(base))));
  // Without a full stop `dot` is npos, and substr then takes the whole name.
  const size_t dot = base.rfind('.');
  const std::string listed = Upper(std::string(base.substr(0, dot)));
  finding.line = 0;
  // Both texts take the same four arguments in the same order, so a change to one format must be
  // made in the other too.
  finding.message =
      Fmt(opened == base
              ? Tr("the folder holds %d files whose names differ only in case (%s): the "
                   "selection screen lists them all as \"%s\", and the program opens only %s; "
                   "rename or remove the others, so that one name is one test")
              : Tr("the folder holds %d files whose names differ only in case (%s): the "
                   "selection screen lists them all as \"%s\", and the program opens only %s, "
                   "never this file; rename or remove the others, so that one name is one test"),
          static_cast<int>(twins.size()), Join(twins).c_str(), listed.c_str(), opened.c_str());
  return true;
}

bool TestNameFinding(const std::string& path, Finding& finding) {
  if (path.empty() || path == "-" || IsProgramFileName(path)) return false;
  const std::string base = BaseName(path);
  // The last full stop divides the name: "A.B.TST" has the stem "A.B", whose own full stop then
  // counts as a sign, and ".TST" has an empty stem of 0 characters.
  const size_t dot = base.rfind('.');
  const std::string stem = dot == std::string::npos ? base : base.substr(0, dot);
  const bool tst = dot != std::string::npos && Upper(base.substr(dot)) == ".TST";

  // Counted in code points, not bytes: a Thai letter is three bytes of UTF-8 but one character
  // here. The loop ends because NextCodePoint moves `pos` on.
  int characters = 0;
  bool thai = false, other = false;
  size_t pos = 0;
  while (pos < stem.size()) {
    const char32_t ch = displaycode::NextCodePoint(stem, pos);
    ++characters;
    if (ch >= 0x0E01 && ch <= 0x0E5B)
      thai = true;
    else if (!IsLetterOrDigit(ch))
      other = true;
  }
  // Reasons are collected, not stopped at the first: "my test.txt" has 7 characters, so its length
  // passes, but it gets both the ending and the blank as reasons.
  std::vector<std::string> wrong;
  if (!tst) wrong.push_back(Tr("does not end in .TST"));
  if (thai) wrong.push_back(Tr("holds Thai letters"));
  if (other) wrong.push_back(Tr("holds signs or blanks, not only letters and digits"));
  if (characters < 2) wrong.push_back(Tr("has fewer than two characters before the full stop"));
  if (characters > 8)
    wrong.push_back(Fmt(Tr("has %d characters before the full stop"), characters));
  if (wrong.empty()) return false;
  finding.line = 0;
  finding.message =
      Fmt(Tr("the selection screen cannot take this file's name, which %s: the screen lists only "
             "files ending in .TST, and a test is chosen by typing its name of 2 to 8 letters (A "
             "to Z) or digits; rename the file, for example to PHYSICS1.TST"),
          Join(wrong).c_str());
  return true;
}

}  // namespace tst
