// Records that the program did not write as they stand: a header cut
// short or lost, a stray line, figures that disagree with the answers, a
// line too long, a file name that is no UTF-8. Each is named with its line
// and the sound records around it are kept; and a file read in pieces at
// once gives what reading it whole gives, wherever the pieces are cut.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report_fixture.h"

namespace {

using reportfixture::kHeader;
using reportfixture::Line;
using reportfixture::Read;
using reportfixture::Rec;

const Rec kGood{"1", 5, "12-", "123"};  // 2 of 3 right (67 %, band 4), 300 seconds

std::string With(std::string line, const std::string& from, const std::string& to) {
  const size_t at = line.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return line.replace(at, from.size(), to);
}

struct FaultCase {
  const char* what;
  std::string text;
  std::vector<int> recordLines;
  std::vector<std::string> notes;
};

std::vector<FaultCase> FaultCases() {
  const std::string good = Line(kGood);
  std::string later = good;
  later[0] = '3';
  return {
      {"a stray line of a later format under the header of format 1",
       kHeader + good + later + good + good,
       {2, 4, 5},
       {"R.csv:3: a line of format 3 in a file of format 2: not a record of this file; left "
        "out"}},
      {"a lone digit as a line", kHeader + good + "2\n" + good, {2, 4}, {"R.csv:3: "}},
      {"a header cut short",
       "format,started,en\n" + good + good,
       {2, 3},
       {"R.csv:1: the header line is damaged or missing (not format,started,...,keys): the "
        "file is read by its records"}},
      {"no header at all",
       "\xEF\xBB\xBF" + good + good,
       {1, 2},
       {"R.csv:1: the header line is damaged or missing"}},
      {"a header glued to a record: the record is read, and the glue said",
       kHeader.substr(0, kHeader.size() - 1) + good + good,
       {1, 2},
       {"R.csv:1: the header line runs on into the first record"}},
      {"a percent that the answers deny",
       kHeader + With(good, ",2,67,4,", ",2,100,1,") + good,
       {3},
       {"R.csv:2: percent 100 where 2 of 3 right gives 67"}},
      {"a band that the percent denies",
       kHeader + With(good, ",2,67,4,", ",2,67,1,") + good,
       {3},
       {"R.csv:2: band 1 where 67 percent is band 4"}},
      {"seconds beyond a day",
       kHeader + With(good, ",300,", ",86401,") + With(good, ",300,", ",86400,"),
       {3},
       {"R.csv:2: seconds 86401: a session of more than a day"}},
      {"a test_file that is not UTF-8",
       kHeader + With(good, "T.TST", "T\xE9.TST") + good,
       {3},
       {"R.csv:2: test_file is not valid UTF-8 (the line is damaged)"}},
      {"a line ended by CR CR LF (an editor's slip): the next record keeps its own line",
       kHeader + good.substr(0, good.size() - 1) + "\r\r\n" + good + good,
       {2, 3, 4},
       {}},
      {"a line longer than any record",
       kHeader + good + std::string(70000, 'x') + "\n" + good,
       {2, 4},
       {"R.csv:3: longer than 64 KB, which no record is (a quote left open?); left out"}},
      {"a quote left open over more than the limit",
       kHeader + good + "1,\"" + std::string(40000, 'y') + "\n" + std::string(40000, 'z') + "\n" +
           good,
       {2, 5},
       {"R.csv:3: longer than 64 KB", "R.csv:4: "}},
  };
}

TEST(ReportFaults, EachFaultIsNamedAndTheSoundRecordsKept) {
  for (const FaultCase& c : FaultCases()) {
    const Read read(c.text);
    std::vector<int> lines;
    for (const tst::ResultRecord& r : read.records) lines.push_back(r.line);
    EXPECT_EQ(lines, c.recordLines) << c.what;
    const std::vector<std::string> notes = read.NoteTexts();
    ASSERT_EQ(notes.size(), c.notes.size()) << c.what << ": " << ::testing::PrintToString(notes);
    for (size_t i = 0; i < notes.size(); ++i)
      EXPECT_EQ(notes[i].rfind(c.notes[i], 0), 0u) << c.what << ": " << notes[i];
  }
}

// The records and notes of a file as lines and texts, to compare readings.
std::string Outcome(const std::vector<std::vector<tst::ResultRecord>>& batches,
                    const std::vector<tst::ReadNote>& notes) {
  std::string out;
  for (const auto& batch : batches)
    for (const tst::ResultRecord& r : batch)
      out += std::to_string(r.line) + " " + std::string(r.studentId) + " " + std::string(r.testFile) + " " +
             std::string(r.answers) + "\n";
  for (const tst::ReadNote& n : notes) out += tst::NoteText(n) + "\n";
  return out;
}

// A file of sound records with one kind of damage on a few lines; cut
// before every line in turn, and at every pair of lines around the damage,
// it reads as it reads whole.
TEST(ReportFaults, EveryCutOfAFileReadsAsTheWholeFile) {
  const std::string good = Line(kGood);
  std::string later = good;
  later[0] = '3';
  const std::string damages[] = {
      "\xEF\xBB\xBF" + good,               // a byte-order mark before a record
      later,                               // a stray line of a later format
      "1,2026-01-05T09:00:00+07:00\n",     // cut short
      "1,\"2026-01-05T09:0\n",             // cut inside a quote that a later line closes
      "\"\n",                              // a lone quote
      "1,x\r" + good,                      // a carriage return alone
      std::string(70000, 'x') + "\n",      // too long
      With(good, ",2,67,4,", ",2,99,4,"),  // a figure that disagrees
  };
  for (const std::string& damage : damages) {
    for (const bool header : {true, false}) {
      std::vector<std::string> lines;
      if (header) lines.push_back("\xEF\xBB\xBF" + kHeader);
      for (int i = 0; i < 12; ++i) {
        if (i == 3 || i == 4 || i == 9) {
          lines.push_back(damage);
        } else {
          // Each sound record its own student number, to tell them apart.
          lines.push_back(With(good, ",student,1,", ",student," + std::to_string(100 + i) + ","));
        }
      }
      lines.push_back("\"quoted\nline\"," + good.substr(2));  // closed on its next line
      lines.push_back(good);
      std::string text;
      std::vector<size_t> starts;
      for (const std::string& l : lines) {
        starts.push_back(text.size());
        text += l;
      }
      std::vector<std::vector<tst::ResultRecord>> wholeBatches;
      std::vector<tst::ReadNote> wholeNotes;
      tst::ReadResultsBatchesCut(text, "R.csv", {}, wholeBatches, wholeNotes);
      const std::string whole = Outcome(wholeBatches, wholeNotes);
      auto expectSame = [&](const std::vector<size_t>& cuts) {
        std::vector<std::vector<tst::ResultRecord>> batches;
        std::vector<tst::ReadNote> notes;
        tst::ReadResultsBatchesCut(text, "R.csv", cuts, batches, notes);
        EXPECT_EQ(Outcome(batches, notes), whole)
            << "damage " << ::testing::PrintToString(damage.substr(0, 30)) << ", cuts "
            << ::testing::PrintToString(cuts);
      };
      for (size_t a = 0; a < starts.size(); ++a) {
        expectSame({starts[a]});
        expectSame({starts[a] + 1});  // inside a line: moved on to the next
        for (size_t b = a + 1; b < starts.size(); ++b) expectSame({starts[a], starts[b]});
      }
    }
  }
}

}  // namespace
