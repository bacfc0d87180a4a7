// CSV text read record by record (RFC 4180 quoting, line ends inside
// quotes), each record with the line it begins on. The tokenizer beneath is
// libcsv natively and the program's own elsewhere (csv_tokenizer.h).
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tst {

struct CsvRecordSink {
  virtual ~CsvRecordSink() = default;
  // One record: its fields and the lines it stands on, from 1. Returns
  // false when the record is damaged; a damaged record that ran over several
  // lines is read again from the line after its first, so that a quote left
  // open by a line cut short swallows no record after it.
  virtual bool Record(std::span<const std::string> fields, int firstLine, int lastLine) = 0;
  // A record that is not sound CSV (a stray quote): reading goes on at the
  // line after `line`, its first.
  virtual void Broken(int line) = 0;
  // A line longer than kCsvLineLimit, or a record that runs over more than
  // that: no record of this program is so long. It is left out unread, and
  // reading goes on at the line after `line`, as for Broken.
  virtual void TooLong(int line) { Broken(line); }
};

// The most bytes a line, or a record over several lines, may hold.
inline constexpr size_t kCsvLineLimit = 64 * 1024;

// Reads the whole text; a byte-order mark at its start is skipped (unless
// the text is a later piece of a file: `fileStart` false). Empty
// lines are no records. False when a quote was left open at the end of the
// text (the last record then went to Broken): a piece of a larger text cut
// there would have read on into the next piece.
// `lines`, when given, gets the number of lines read (a last line without
// its line end counted too).
bool ReadCsvRecords(std::string_view bytes, CsvRecordSink& sink, int* lines = nullptr,
                    bool fileStart = true);

class CsvTokenizer;
// The same with a tokenizer of one's choice (the tests hold both to the same
// cases).
bool ReadCsvRecordsWith(CsvTokenizer& tokenizer, std::string_view bytes, CsvRecordSink& sink,
                        int* lines = nullptr, bool fileStart = true);

}  // namespace tst
