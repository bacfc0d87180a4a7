// The teacher's tool between UTF-8 and the display code, on any bytes: as
// an editor's file (UTF-8 or TIS-620) to encode, and as display code to decode. Every byte passes
// through both ways unchanged.
#pragma once

#include <string>
#include <vector>

#include "fuzz_support.h"
#include "teacher/codec.h"
#include "teacher/source_text.h"

namespace fuzzsupport {

// What an editor saved, read in each way encode reads it: TIS-620 is
// converted whole, and what comes out is UTF-8 with nothing invisible left.
inline std::string ReadAsSource(std::string_view bytes) {
  using tst::SourceEncoding;
  const tst::SourceText asTis = tst::ReadSourceText(bytes, SourceEncoding::kTis620);
  FUZZ_CHECK(asTis.fromTis620 && tst::IsValidUtf8(asTis.utf8));
  FUZZ_CHECK((asTis.notTis620 == 0) == (asTis.firstNotTis620Line == 0));
  const tst::SourceText asUtf8 = tst::ReadSourceText(bytes, SourceEncoding::kUtf8);
  FUZZ_CHECK(!asUtf8.fromTis620 && asUtf8.utf8.size() <= bytes.size());
  const tst::SourceText guessed = tst::ReadSourceText(bytes, SourceEncoding::kGuess);
  if (guessed.fromTis620) FUZZ_CHECK(guessed.utf8 == asTis.utf8 && !tst::IsValidUtf8(bytes));
  // Reading UTF-8 again finds nothing more to drop. Not so in bytes that
  // are not UTF-8: a dropped character may leave two broken pieces side by
  // side, or join them into a whole one (EF BB, a dropped U+200B, BF: a
  // byte-order mark that only the second reading drops).
  if (tst::IsValidUtf8(bytes) && tst::IsValidUtf8(guessed.utf8)) {
    const tst::SourceText again = tst::ReadSourceText(guessed.utf8, SourceEncoding::kUtf8);
    FUZZ_CHECK(again.invisible == 0 && again.utf8 == guessed.utf8);
  }
  return guessed.utf8;
}

// A teacher's text file into the display code.
inline int FuzzTstEncode(const uint8_t* data, size_t size) {
  const std::string source = ReadAsSource(Bytes(data, size));
  const std::string_view text = source;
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
