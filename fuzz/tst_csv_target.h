// The records reader's two CSV tokenizers on any bytes: the program's own
// (for the builds without libcsv) reads every text exactly as libcsv does,
// record for record, line for line, damaged records and restarts included.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "teacher/report/csv_read.h"
#include "teacher/report/csv_tokenizer.h"

namespace fuzzsupport {

// Every call of the reader written down. A record whose first field begins
// with "x" is refused, as a damaged results record is, so that the reader's
// going back over the lines of a refused record is compared too.
struct CsvLog : tst::CsvRecordSink {
  bool Record(std::span<const std::string> fields, int firstLine, int lastLine) override {
    text += "R " + std::to_string(firstLine) + "-" + std::to_string(lastLine) + ":";
    for (const std::string& f : fields) text += " [" + f + "]";
    text += "\n";
    return fields.empty() || fields[0].rfind('x', 0) != 0;
  }
  void Broken(int line) override { text += "B " + std::to_string(line) + "\n"; }
  std::string text;
};

// The log of the whole reading with `tokenizer`, its result and line count last.
inline std::string ReadCsvLog(tst::CsvTokenizer& tokenizer, std::string_view bytes) {
  CsvLog log;
  int lines = 0;
  const bool closed = tst::ReadCsvRecordsWith(tokenizer, bytes, log, &lines);
  return log.text + (closed ? "closed" : "open") + " " + std::to_string(lines) + "\n";
}

inline int FuzzTstCsv(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto own = tst::NewRfc4180Tokenizer();
  const std::string ownLog = ReadCsvLog(*own, bytes);
#ifdef KHOSOB_HAVE_LIBCSV
  const auto libcsv = tst::NewLibcsvTokenizer();
  const std::string libcsvLog = ReadCsvLog(*libcsv, bytes);
  if (ownLog != libcsvLog) {
    std::fprintf(stderr, "libcsv:\n%s\nown:\n%s\n", libcsvLog.c_str(), ownLog.c_str());
    FUZZ_CHECK(ownLog == libcsvLog);
  }
#endif
  return 0;
}

}  // namespace fuzzsupport
