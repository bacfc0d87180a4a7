// The CSV tokenizer under the records reader (csv_read.h): it turns the text
// it is fed into fields and record ends. Natively it is Debian's libcsv
// (csv_libcsv.cpp); the browser and Windows builds use the program's own
// RFC 4180 tokenizer (csv_rfc4180.cpp), which reads every text alike (the
// unit tests hold the two to the same cases). Both are strict: a quote inside
// an unquoted field, or text right after a closing quote, is an error, and so
// is a quote still open at the end. Blanks and tabs around an unquoted field
// and after a closing quote are dropped; a carriage return or a line feed
// outside quotes ends a record; empty lines are no records.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace tst {

struct CsvTokenSink {
  virtual ~CsvTokenSink() = default;
  virtual void Field(std::string_view text) = 0;
  // `terminator` is the carriage return or line feed that ended the
  // record, or -1 for the end of the text.
  virtual void RecordEnd(int terminator) = 0;
};

class CsvTokenizer {
 public:
  virtual ~CsvTokenizer() = default;
  // False at a CSV error in `text`: the tokenizer must then be restarted.
  virtual bool Feed(std::string_view text, CsvTokenSink& sink) = 0;
  // The end of the text: ends the record left open. False when a quote is
  // still open.
  virtual bool Finish(CsvTokenSink& sink) = 0;
  // Back to the start of a text.
  virtual void Restart() = 0;
  // True when no record is begun: what was fed ended with a record's end
  // (or with blanks and empty lines after it).
  virtual bool BetweenRecords() const = 0;
};

std::unique_ptr<CsvTokenizer> NewRfc4180Tokenizer();
#ifdef KHOSOB_HAVE_LIBCSV
std::unique_ptr<CsvTokenizer> NewLibcsvTokenizer();
#endif

}  // namespace tst
