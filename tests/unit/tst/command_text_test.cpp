// The wildcards khosob-tst expands on Windows, and the cut of UTF-8 text
// arriving in pieces on its way to the console.
#include "teacher/command_text.h"

#include <gtest/gtest.h>

#include <string>

namespace tst {
namespace {

TEST(Wildcard, MatchesAsWindowsUsersWriteThem) {
  const struct {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      {"*.csv", "vm.csv", true},
      {"*.csv", "VM.CSV", true},
      {"*.csv", "vm.csvx", false},  // a short name's match is not the long name's
      {"*.csv", ".csv", true},
      {"*.csv", "vm.cs", false},
      {"LAB-??.csv", "LAB-07.csv", true},
      {"LAB-??.csv", "LAB-7.csv", false},
      {"*", "anything", true},
      {"a*b*c", "aXbYbZc", true},
      {"a*b*c", "aXbYbZ", false},
      {"**.TST", "SCIM2.TST", true},
      {"", "", true},
      {"", "x", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MatchesWildcard(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

TEST(WholeUtf8, KeepsBackOnlyACharacterNotYetWhole) {
  const std::string ko = "\xE0\xB8\x81";         // ก, three bytes
  const std::string emoji = "\xF0\x9F\x98\x80";  // four bytes
  const struct {
    std::string bytes;
    size_t whole;
  } cases[] = {
      {"", 0},
      {"abc", 3},
      {"a" + ko, 4},
      {"a" + ko.substr(0, 1), 1},
      {"a" + ko.substr(0, 2), 1},
      {"a" + emoji.substr(0, 3), 1},
      {"a" + emoji, 5},
      {"a\xC3", 1},
      {"a\xC3\xA9", 3},
      // Bytes that are no UTF-8 go on at once, to be shown as such.
      {"a\x80\x80\x80", 4},
      {"a\xFF", 2},
      {"a\xC0", 2},
  };
  for (const auto& c : cases) EXPECT_EQ(WholeUtf8Length(c.bytes), c.whole) << c.bytes.size();
}

}  // namespace
}  // namespace tst
