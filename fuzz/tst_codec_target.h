// The teacher's tool between UTF-8 and the display code, on any bytes: as
// UTF-8 text to encode, and as display code to decode. Every byte passes
// through both ways unchanged.
#pragma once

#include <string>
#include <vector>

#include "codec.h"
#include "fuzz_support.h"

namespace fuzzsupport {

// A teacher's text file into the display code.
inline int FuzzTstEncode(const uint8_t* data, size_t size) {
  const std::string_view text = Bytes(data, size);
  std::string codes = "untouched";
  std::vector<displaycode::EncodeError> problems;
  const size_t limit = 50;
  if (!tst::EncodeAll(text, codes, problems, limit)) {
    FUZZ_CHECK(codes == "untouched");  // a failed run leaves the output alone
    FUZZ_CHECK(!problems.empty() && problems.size() <= limit);
    int lastLine = 0;
    for (const displaycode::EncodeError& p : problems) {
      FUZZ_CHECK(p.line >= 1 && p.column >= 1);
      FUZZ_CHECK(p.line >= lastLine);  // named in the order of the text
      lastLine = p.line;
      FUZZ_CHECK(!tst::DescribeUnencodable(p).empty());
    }
    return 0;
  }
  // What encodes, decodes to a text that encodes to the same codes again.
  std::string again;
  FUZZ_CHECK(tst::EncodeAll(displaycode::DecodeToUtf8(codes), again, problems));
  FUZZ_CHECK(again == codes);
  return 0;
}

// A test file in the display code back into UTF-8.
inline int FuzzTstDecode(const uint8_t* data, size_t size) {
  const std::string_view codes = Bytes(data, size);
  const std::string text = displaycode::DecodeToUtf8(codes);
  std::string again;
  std::vector<displaycode::EncodeError> problems;
  FUZZ_CHECK(tst::EncodeAll(text, again, problems));
  FUZZ_CHECK(again == codes);
  return 0;
}

}  // namespace fuzzsupport
