// The lab server's reading of what a page sends, on any bytes: a record
// handed in, the note that a test began, the form around them, the record
// line alone. Besides not crashing, it keeps its promises: a record taken is
// exactly one line of the results format, as the program's own writer
// quotes it, of a seat whose name is a plain file name; a form read back
// from its own encoding is the same form.
#pragma once

#include <algorithm>
#include <string>

#include "classroom/records.h"
#include "fuzz_support.h"
#include "lab_request.h"

namespace fuzzsupport {

inline std::string FormEscape(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    out += '%';
    out += hex[c >> 4];
    out += hex[c & 15];
  }
  return out;
}

inline void CheckRecordLine(const std::string& line) {
  const auto fields = lab::SplitRecordLine(line);
  if (!fields) return;
  // As many fields as the header of the present format names.
  const size_t columns = 1 + std::count(kResultsHeader.begin(), kResultsHeader.end(), ',');
  FUZZ_CHECK(fields->size() == columns);
  std::string again;
  for (size_t i = 0; i < fields->size(); ++i) again += (i ? "," : "") + CsvField((*fields)[i]);
  FUZZ_CHECK(again + "\r\n" == line);
}

inline int FuzzLabRequest(const uint8_t* data, size_t size) {
  const std::string body(Bytes(data, size));

  const auto handIn = lab::ParseHandIn(body);
  FUZZ_CHECK(handIn.value.has_value() == handIn.refusal.empty());
  if (handIn.value) {
    const lab::HandIn& h = *handIn.value;
    FUZZ_CHECK(lab::SeatIsClean(h.seat));
    FUZZ_CHECK(ResultsFileName(h.seat) == h.seat + ".csv");
    FUZZ_CHECK(h.line.size() <= lab::kMaxRecordBytes);
    const auto fields = lab::SplitRecordLine(h.line);
    FUZZ_CHECK(fields && (*fields)[3] == h.seat && (*fields)[6] == h.testFile);
    FUZZ_CHECK(h.testSha256.size() == 64);
    FUZZ_CHECK(h.right <= h.questions && h.percent <= 100);
    // One line: its only line end is the last.
    FUZZ_CHECK(h.line.find_first_of("\r\n") == h.line.size() - 2);
    FUZZ_CHECK(RecordLine(h.record) == h.line);
  }
  const auto note = lab::ParseStartedNote(body);
  FUZZ_CHECK(note.value.has_value() == note.refusal.empty());
  if (note.value) FUZZ_CHECK(lab::SeatIsClean(note.value->seat));

  if (const auto form = lab::ParseForm(body)) {
    std::string encoded;
    for (const auto& [name, value] : *form)
      encoded += (encoded.empty() ? "" : "&") + FormEscape(name) + "=" + FormEscape(value);
    FUZZ_CHECK(lab::ParseForm(encoded) == form);
    if (const auto record = form->find("record"); record != form->end())
      CheckRecordLine(record->second);
  }
  CheckRecordLine(body);
  // The same bytes as a browser's Accept-Language.
  lab::ThaiWanted(body);
  return 0;
}

}  // namespace fuzzsupport
