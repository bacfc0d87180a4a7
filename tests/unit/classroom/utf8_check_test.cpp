// Well-formed UTF-8 as the settings reader accepts it.
#include "classroom/utf8_check.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8Check, TellsWellFormedTextFromTheRest) {
  const struct {
    const char* bytes;
    bool valid;
  } cases[] = {
      {"", true},
      {"plain ASCII", true},
      {"ห้อง ๒", true},
      {"\xC2\xA0", true},           // the smallest two-byte form
      {"\xF0\x9F\x98\x80", true},   // four bytes
      {"\xF4\x8F\xBF\xBF", true},   // U+10FFFF
      {"\x80", false},              // a continuation byte alone
      {"\xC0\xAF", false},          // overlong
      {"\xE0\x80\xAF", false},      // overlong
      {"\xF0\x80\x80\xAF", false},  // overlong
      {"\xED\xA0\x80", false},      // a surrogate
      {"\xF4\x90\x80\x80", false},  // above U+10FFFF
      {"\xE0\xB8", false},          // cut short at the end
      {"\xE0\xB8"
       "a",
       false},  // cut short before ASCII
      {"\xFF", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.bytes;
}

}  // namespace
