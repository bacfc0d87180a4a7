/*
 * Reads a class list from CSV into a map by student number and looks entries up in it. The reading
 * and Find both pass numbers through Key, so "00123" and "123" meet in one entry whichever side
 * lost its zeros. ReadRoster turns the bytes into UTF-8 first, then RosterSink takes them record
 * by record and fills `byId` and `order` together.
 */
#include "teacher/report/roster.h"

#include "teacher/i18n.h"
#include "teacher/report/csv_read.h"
#include "teacher/source_text.h"

namespace tst {

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

namespace {

std::string WithoutLeadingZeros(const std::string& s) {
  const size_t first = s.find_first_not_of('0');
  // A number of zeros alone becomes "0", so it keeps a key that is not empty.
  return first == std::string::npos ? "0" : s.substr(first);
}

// Worked on as text, so a long number cannot overflow. An id with any other character is kept
// exactly: "A007" stays "A007".
std::string Key(const std::string& studentId) {
  return AllDigits(studentId) ? WithoutLeadingZeros(studentId) : studentId;
}

class RosterSink : public CsvRecordSink {
 public:
  RosterSink(const std::string& source, Roster& roster, std::vector<ReadNote>& notes)
      : source_(source), roster_(roster), notes_(notes) {}

  bool Record(std::span<const std::string> f, int firstLine, int) override {
    // The first record is known by its line, with 0 standing for none read yet; only there can
    // "student_id" be a header.
    const bool first = firstLine == firstRecordLine_ || firstRecordLine_ == 0;
    if (firstRecordLine_ == 0) firstRecordLine_ = firstLine;
    if (first && !f.empty() && f[0] == "student_id") return true;  // the header line
    // The class may be missing, but not the name's field or the student number.
    if (f.size() < 2 || f.size() > 3 || f[0].empty()) {
      notes_.push_back({source_, firstLine,
                        teacher::Fmt(f.empty() || f[0].empty()
                                         ? teacher::Tr("a roster line is student_id,name,class; "
                                                       "this one has %d fields and no student "
                                                       "number")
                                         : teacher::Tr("a roster line is student_id,name,class; "
                                                       "this one has %d fields"),
                                     static_cast<int>(f.size()))});
      return false;
    }
    const std::string key = Key(f[0]);
    // Tested by key, so "0123" after "123" is a repeat too.
    if (roster_.byId.count(key)) {
      notes_.push_back(
          {source_, firstLine,
           teacher::Fmt(teacher::Tr("student number %s stands in the roster twice; the first is "
                                    "kept"),
                        f[0].c_str())});
      return true;
    }
    // References to the elements of an unordered_map survive a rehash, which is why `order` can
    // hold pointers while the map still grows.
    RosterEntry& entry = roster_.byId[key];
    entry = RosterEntry{Printable(f[0]), Printable(f[1]), f.size() == 3 ? Printable(f[2]) : ""};
    roster_.order.push_back(&entry);
    return true;
  }
  void Broken(int line) override {
    notes_.push_back(
        {source_, line, teacher::Tr("a quote out of place: the line is not sound CSV")});
  }

 private:
  const std::string& source_;
  Roster& roster_;
  std::vector<ReadNote>& notes_;
  int firstRecordLine_ = 0;
};

}  // namespace

const RosterEntry* Roster::Find(std::string_view studentId) const {
  // A record without a student number matches nobody.
  if (studentId.empty() || byId.empty()) return nullptr;
  const auto found = byId.find(Key(std::string(studentId)));
  return found == byId.end() ? nullptr : &found->second;
}

void ReadRoster(std::string_view bytes, const std::string& source, Roster& roster,
                std::vector<ReadNote>& notes) {
  // Set before reading, so a roster without a usable line still counts as given.
  roster.given = true;
  // A Thai spreadsheet saves "CSV" in the Windows code page: read as the
  // tool reads a test file saved so.
  const SourceText text = ReadSourceText(bytes, SourceEncoding::kGuess);
  roster.fromTis620 = text.fromTis620;
  RosterSink sink(source, roster, notes);
  ReadCsvRecords(text.utf8, sink);
}

}  // namespace tst
