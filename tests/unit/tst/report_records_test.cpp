// Reading results records back: sound records with their lines, damaged
// ones named and skipped, files of a later format left out, and the roster.
#include <gtest/gtest.h>

#include <algorithm>

#include "report_fixture.h"
#include "teacher/report/roster.h"

namespace {

using reportfixture::kHeader;
using reportfixture::Line;
using reportfixture::Read;
using reportfixture::Rec;

const Rec kGood{"1", 5, "12-", "123"};

TEST(ReportRecords, ASoundRecordGivesEveryColumn) {
  const Read read(reportfixture::File({{"00123", 7, "13-", "123"}}));
  ASSERT_TRUE(read.notes.empty());
  ASSERT_EQ(read.records.size(), 1u);
  const tst::ResultRecord& r = read.records[0];
  EXPECT_EQ(r.source, "R.csv");
  EXPECT_EQ(r.line, 2);
  EXPECT_EQ(r.studentId, "00123");
  EXPECT_EQ(r.testFile, "T.TST");
  EXPECT_EQ(r.questions, 3);
  EXPECT_EQ(r.right, 1);
  EXPECT_EQ(r.percent, 33);
  EXPECT_EQ(r.band, 5);
  EXPECT_EQ(r.seconds, 420);
  EXPECT_EQ(r.answers, "13-");
  // 09:07 at +07:00 is 02:07 UTC.
  int64_t utc = 0;
  ASSERT_TRUE(tst::ParseTimestamp("2026-01-05T02:07:00+00:00", utc));
  EXPECT_EQ(r.ended, utc);
}

TEST(ReportRecords, TimestampsWithTheirOffset) {
  int64_t a = 0, b = 0;
  ASSERT_TRUE(tst::ParseTimestamp("2026-01-05T09:00:12+07:00", a));
  ASSERT_TRUE(tst::ParseTimestamp("2026-01-04T20:30:12-05:30", b));
  EXPECT_EQ(a, b);
  EXPECT_EQ(a, 1767578412);
  ASSERT_TRUE(tst::ParseTimestamp("2028-02-29T00:00:00+00:00", a));
  for (const char* bad :
       {"2026-01-05T09:00:12Z", "2026-01-05 09:00:12+07:00", "2026-13-05T09:00:12+07:00",
        "2027-02-29T09:00:12+07:00", "2026-01-05T24:00:12+07:00", "2026-01-05T09:00:12+0700",
        "2026-1-05T09:00:12+07:00", "", "x026-01-05T09:00:12+07:00"})
    EXPECT_FALSE(tst::ParseTimestamp(bad, a)) << bad;
}

// One file with a sound record between every kind of damage; each damaged
// line is named with its line, and every sound record is kept.
TEST(ReportRecords, DamagedLinesAreSkippedWithTheirLine) {
  const std::string good = Line(kGood);
  std::string text = "\xEF\xBB\xBF" + kHeader;
  text += good;                                    // 2
  text += "1,2026-01-05T09:00:00+07:00,2026\n";    // 3 too few fields
  text += good.substr(0, good.size() / 2) + "\n";  // 4 cut short, a line end added after it
  text += good;                                    // 5
  std::string lengths = good;                      // 6 answers and keys of different lengths
  lengths.replace(lengths.rfind(",123"), 4, ",1234");
  text += lengths;
  std::string notNumber = good;  // 7 seconds not a number
  notNumber.replace(notNumber.find(",300,"), 5, ",3x0,");
  text += notNumber;
  std::string badTime = good;  // 8 a time that is no time
  badTime.replace(badTime.find("T09:05"), 6, "T29:05");
  text += badTime;
  std::string wrongRight = good;  // 9 right that the answers deny
  wrongRight.replace(wrongRight.find(",2,67,"), 6, ",1,33,");
  text += wrongRight;
  text += "1,\"2026-01-05T09:0";  // 10 cut inside an opened quote
  text += "\n" + good;            // 11 ... which must not swallow this
  text += good;                   // 12
  std::string quoted = good;      // 13-14 a quoted line end is sound
  quoted.replace(quoted.find(",student,"), 9, ",\"stu\ndent\",");
  text += quoted;
  text += "\n\n";  // empty lines are no records
  text += good;    // 17
  const Read read(text);
  std::vector<int> lines;
  for (const tst::ResultRecord& r : read.records) lines.push_back(r.line);
  EXPECT_EQ(lines, (std::vector<int>{2, 5, 11, 12, 13, 17}));
  EXPECT_EQ(read.records[4].user, "stu\ndent");
  const std::vector<std::string> notes = read.NoteTexts();
  ASSERT_EQ(notes.size(), 7u) << ::testing::PrintToString(notes);
  EXPECT_EQ(notes[0], "R.csv:3: 3 fields where a record has 15 (a line cut short?)");
  EXPECT_EQ(notes[1].rfind("R.csv:4: ", 0), 0u) << notes[1];
  EXPECT_EQ(notes[2], "R.csv:6: answers and keys of different lengths (3 and 4)");
  EXPECT_EQ(notes[3], "R.csv:7: seconds \"3x0\" is not a number of seconds");
  EXPECT_EQ(notes[4].rfind("R.csv:8: ended \"2026-01-05T29:05:00+07:00\" is not a time", 0), 0u)
      << notes[4];
  EXPECT_EQ(notes[5], "R.csv:9: answers and keys give 2 right where right says 1");
  EXPECT_EQ(notes[6].rfind("R.csv:10: ", 0), 0u) << notes[6];
}

TEST(ReportRecords, CrLfLinesAndNoByteOrderMarkReadAlike) {
  std::string text = kHeader + Line(kGood) + Line(kGood);
  std::string crlf;
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const Read plain(text), windows(crlf);
  ASSERT_EQ(plain.records.size(), 2u);
  ASSERT_EQ(windows.records.size(), 2u);
  EXPECT_EQ(windows.records[1].line, 3);
  EXPECT_EQ(windows.records[1].keys, "123");
  // The last record without its line end counts too.
  const Read cut(kHeader + Line(kGood).substr(0, Line(kGood).size() - 1));
  EXPECT_EQ(cut.records.size(), 1u);
}

// The same two records in the forms a file takes after an editor saved it
// again: as UTF-16 (Notepad's "Unicode", either byte order, CR LF), or with
// the header's line end lost, so that the first record runs on after
// "keys". Each gives both records, the first on line 1 when it shares it.
std::string AsUtf16(const std::string& utf8, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<uint8_t>(utf8[i]);
    char32_t cp = c;
    size_t len = 1;
    if (c >= 0xE0) {
      cp = (c & 0x0F) << 12 | (utf8[i + 1] & 0x3F) << 6 | (utf8[i + 2] & 0x3F);
      len = 3;
    }
    const char hi = static_cast<char>(cp >> 8), lo = static_cast<char>(cp & 0xFF);
    out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
    i += len;
  }
  return out;
}

TEST(ReportRecords, AFileSavedAgainByAnEditorIsRead) {
  Rec thai = kGood;
  thai.id = "2";
  std::string body = Line(kGood) + Line(thai);
  // A computer of a Thai name, as a lab may call its seats.
  const size_t at = body.find("LAB-01", body.find('\n'));
  body.replace(at, 6, "ห้อง-ม3");
  std::string crlf;
  for (char c : kHeader + body) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  std::string joined = kHeader + body;
  joined.erase(kHeader.size() - 1, 1);
  struct Case {
    const char* what;
    std::string text;
    int firstLine;
    std::vector<std::string> notes;
  };
  const Case cases[] = {
      {"UTF-16 little-endian", AsUtf16(crlf, false), 2, {}},
      {"UTF-16 big-endian", AsUtf16(crlf, true), 2, {}},
      {"header and record on one line",
       joined,
       1,
       {"R.csv:1: the header line runs on into the first record (no line end after keys); the "
        "record is read"}},
  };
  for (const Case& c : cases) {
    const Read read(c.text);
    EXPECT_EQ(read.NoteTexts(), c.notes) << c.what;
    ASSERT_EQ(read.records.size(), 2u) << c.what;
    EXPECT_EQ(read.records[0].studentId, "1") << c.what;
    EXPECT_EQ(read.records[0].line, c.firstLine) << c.what;
    EXPECT_EQ(read.records[0].answers, "12-") << c.what;
    EXPECT_EQ(read.records[1].computer, "ห้อง-ม3") << c.what;
    EXPECT_EQ(read.records[1].keys, "123") << c.what;
  }
  // A lone surrogate or an odd last byte is no character: U+FFFD, and the
  // records around it are read.
  std::string broken = AsUtf16(kHeader + body, false);
  broken.insert(broken.find('2', 2 + 2 * kHeader.size()), std::string("\x00\xD8", 2));
  const Read odd(broken + "x");
  EXPECT_EQ(odd.records.size(), 1u) << ::testing::PrintToString(odd.NoteTexts());
}

TEST(ReportRecords, FilesThatAreNotResultsOfThisFormatAreLeftOut) {
  struct Case {
    std::string text;
    std::string note;
  };
  // (A stray line of a later format under the header of format 1 leaves
  // out that line alone: ReportFaults.)
  const Case cases[] = {
      {"format,started,more\n3,x,y\n",
       "R.csv: results of format 3, newer than this khosob-tst reads (format 2); the file is "
       "left out"},
      {"student_id,name,class\n1,a,b\n",
       "R.csv: not a results file of khosob (its first line is not the header "
       "format,started,...,keys); left out"},
      {"", "R.csv: empty: no results in it"},
      {"\xEF\xBB\xBF", "R.csv: empty: no results in it"},
  };
  for (const Case& c : cases) {
    const Read read(c.text);
    EXPECT_TRUE(read.records.empty()) << c.note;
    ASSERT_EQ(read.notes.size(), 1u) << c.note;
    EXPECT_EQ(read.NoteTexts()[0], c.note);
  }
}

TEST(ReportRoster, NamesAreFoundByStudentNumber) {
  const std::string roster =
      "\xEF\xBB\xBFstudent_id,name,class\r\n"
      "10001,สมชาย ใจดี,ม.3/1\r\n"
      "\"10002\",\"กนกวรรณ, ศรีสุข\",ม.3/2\r\n"
      "A7,Somsri\r\n"
      "10001,someone else,ม.3/9\r\n"
      "only-one-field\r\n";
  tst::Roster r;
  std::vector<tst::ReadNote> notes;
  tst::ReadRoster(roster, "ROSTER.csv", r, notes);
  ASSERT_NE(r.Find("10001"), nullptr);
  EXPECT_EQ(r.Find("10001")->name, "สมชาย ใจดี");
  EXPECT_EQ(r.Find("10001")->className, "ม.3/1");
  EXPECT_EQ(r.Find("10002")->name, "กนกวรรณ, ศรีสุข");
  EXPECT_EQ(r.Find("A7")->className, "");
  // A spreadsheet drops the leading zeros of a number.
  ASSERT_NE(r.Find("010001"), nullptr);
  EXPECT_EQ(r.Find("010001")->name, "สมชาย ใจดี");
  EXPECT_EQ(r.Find("99"), nullptr);
  EXPECT_EQ(r.Find(""), nullptr);
  EXPECT_EQ(r.Find("student_id"), nullptr);
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(tst::NoteText(notes[0]),
            "ROSTER.csv:5: student number 10001 stands in the roster twice; the first is kept");
  EXPECT_EQ(notes[1].line, 6);
}

}  // namespace

namespace {

// What the report prints of a file never carries a control character that
// a terminal would act on.
TEST(ReportRecords, ControlCharactersAreShownAsQuestionMarks) {
  std::string line = Line(kGood);
  line.replace(line.find(",student,1,"), 11, ",student,\"\x1b[2J\",");
  const Read read(kHeader + line);
  ASSERT_EQ(read.records.size(), 1u);
  EXPECT_EQ(read.records[0].studentId, "?[2J");
  EXPECT_EQ(tst::Printable("a\tb\x7f"), "a?b?");
  EXPECT_EQ(tst::Printable("ม.3/1"), "ม.3/1");
}

}  // namespace

namespace {

// A district's file is read in pieces at once: the lines of its damaged
// records are counted from the file's start all the same, and a quote left
// open in one piece swallows nothing of the next.
TEST(ReportRecords, ALargeFileReadsAsASmallOneDoes) {
  const std::string good = Line(kGood);
  const int lines = 60000;  // some 9 MB: several pieces
  // Cut-short records, one of them (29999) in an opened quote.
  for (const std::vector<int>& damaged : {std::vector<int>{7, 12345, 30000, 45678, lines},
                                          std::vector<int>{7, 12345, 29999, 30000, lines}}) {
    std::string text = kHeader;
    for (int line = 2; line <= lines; ++line) {
      if (std::find(damaged.begin(), damaged.end(), line) != damaged.end())
        text += line == 29999 ? "1,\"2026-01-05T09:0\n" : "1,2026-01-05T09:00:00+07:00\n";
      else
        text += good;
    }
    const Read read(text);
    EXPECT_EQ(read.records.size(), static_cast<size_t>(lines - 1 - damaged.size()));
    std::vector<int> noted;
    for (const tst::ReadNote& n : read.notes) noted.push_back(n.line);
    EXPECT_EQ(noted, damaged);
    int last = 1;
    for (const tst::ResultRecord& r : read.records) {
      ASSERT_GT(r.line, last);
      last = r.line;
    }
  }
}

// A record outlives the others it was read with: its student number and
// answers lie in the block that it holds itself, even where they come to
// a block's end.
TEST(ReportRecords, ARecordKeepsItsOwnTextsAloneAcrossBlocks) {
  std::vector<Rec> recs;
  for (int i = 0; i < 8000; ++i)  // some 400 KB of numbers and answers: several blocks
    recs.push_back({std::string(1 + i % 37, static_cast<char>('0' + i % 10)), 5, "12-", "123"});
  std::vector<tst::ResultRecord> kept;
  {
    const Read read(reportfixture::File(recs));
    ASSERT_EQ(read.records.size(), recs.size());
    for (const tst::ResultRecord& r : read.records) {
      ASSERT_FALSE(r.block.empty());
      ASSERT_EQ(r.studentId.data() + r.studentId.size(), r.answers.data());
      ASSERT_GE(r.studentId.data(), r.block.data());
      ASSERT_LE(r.answers.data() + r.answers.size(), r.block.data() + 256 * 1024);
    }
    for (size_t i = 0; i < read.records.size(); i += 97) kept.push_back(read.records[i]);
  }
  for (size_t k = 0; k < kept.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_GE(kept[k].block.holders(), 1u);
    EXPECT_EQ(kept[k].studentId, recs[k * 97].id);
    EXPECT_EQ(kept[k].answers, "12-");
  }
  // The last holder lets go of its block.
  tst::ResultRecord last = kept.back();
  const size_t before = last.block.holders();
  kept.pop_back();
  EXPECT_EQ(last.block.holders(), before - 1);
}

}  // namespace
