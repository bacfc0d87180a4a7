// The checking tool: each thing that would surprise a test's writer is named
// at its line, and the tool counts the questions as the program does.
#include "teacher/check.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "platform/host.h"
#include "tst_fixture.h"

using tstfixture::Dc;
using tstfixture::Good;
using tstfixture::Goods;
using tstfixture::Record;

namespace {

struct Case {
  const char* what;
  std::string bytes;
  std::vector<int> lines;  // of every finding, in order
  // With nullptr no wording is compared, though the line numbers and the count still are.
  const char* says;        // part of the first finding
  int questions;           // -1: the program finds the test empty
};

std::vector<int> LinesOf(const tst::CheckReport& r) {
  std::vector<int> lines;
  for (const auto& f : r.findings) lines.push_back(f.line);
  return lines;
}

// Compares one report with its case. The ASSERT returns from this helper alone, so after an
// unreadable file the caller's loop still goes on to the next case.
void Expect(const Case& c, const tst::CheckReport& r) {
  ASSERT_TRUE(r.readable) << c.what;
  EXPECT_EQ(LinesOf(r), c.lines) << c.what;
  // findings[0] exists only if something was found. A finding that should be there and is not has
  // already failed the comparison of the line lists.
  if (!r.findings.empty() && c.says) {
    EXPECT_NE(r.findings[0].message.find(c.says), std::string::npos)
        << c.what << ": " << r.findings[0].message;
  }
  // An empty test is folded into -1, so r.questions is not looked at when r.empty is set.
  EXPECT_EQ(r.empty ? -1 : r.questions, c.questions) << c.what;
}

const std::vector<std::string> kThree = {"Q", "A. 1", "B. 2", "C. 3"};

}  // namespace

TEST(Check, NamesEachFindingAtItsLine) {
  const std::vector<Case> cases = {
      {"a clean test", Goods(3), {}, nullptr, 3},
      {"a blank line between questions", Good() + "\n" + Good(), {11}, "must begin", -1},
      {"a blank line after the last key", Goods(2) + "\n", {21}, "after the last key line", -1},
      {"a blank first line", "\n" + Good(), {1}, "begins with a blank line", -1},
      {"an empty file", "", {1}, "holds no text", -1},
      {"a blank key line", Record(kThree, ""), {10}, "is blank", 1},
      {"a key that is no label", Record(kThree, "X"), {10}, "names no answer", 1},
      {"a key past the answers", Record(kThree, "D"), {10}, "names answer 4", 1},
      {"a line of 130",
       Record({std::string(130, 'x'), "A. a", "B. b", "C. c"}, "B"),
       {1},
       "the other 10 as the next line",
       2},
      {"a line of exactly 120",
       Record({"Q", std::string(120, 'y'), "A. a", "B. b", "C. c"}, "B"),
       {2},
       "the line end after them",
       2},
      {"51 questions", Goods(51), {501}, "after its 50th", 50},
      {"50 questions and a blank line", Goods(50) + "\n", {}, nullptr, 50},
      {"no answer line", Record({"Q", "text", "more"}, "A"), {1}, "no answer line", 1},
      {"six answer lines",
       Record({"Q", "A. 1", "B. 2", "C. 3", "D. 4", "E. 5", "A. 6"}, "A"),
       {7},
       "only the first five",
       1},
      {"mixed labels",
       Record({"Q", "A. 1", "B. 2", "3. 3"}, "A"),
       {4},
       "mix capital letters and digits",
       1},
      {"labels out of order",
       Record({"Q", "A. 1", "C. 2", "B. 3"}, "A"),
       {3},
       "\"C\" is the 2nd",
       1},
      {"two answers", Record({"Q", "A. yes", "B. no"}, "A"), {2}, "only two answer lines", 1},
      {"a line wider than the page",
       Record({std::string(80, 'w'), "A. a", "B. b", "C. c"}, "A"),
       {1},
       "takes 80 cells",
       1},
      {"an answer wider than its line",
       Record({"Q", "A. " + std::string(71, 'w'), "B. b", "C. c"}, "A"),
       {2},
       "answer line",
       1},
      {"Thai marks take no cell",
       Record({Dc(std::string("ก") +
                  [] {
                    // The line holds 115 characters, under the limit of 120, but only the 39
                    // consonants take a cell; the vowel and tone marks stand above them.
                    std::string s;
                    for (int i = 0; i < 38; ++i) s += "กี้";
                    return s;
                  }()),
               "A. a", "B. b", "C. c"},
              "A"),
       {},
       nullptr,
       1},
      {"a carriage return alone",
       Record({"Q\rstill Q", "A. 1", "B. 2", "C. 3"}, "A"),
       {1},
       "carriage return",
       1},
      {"UTF-8, not encoded",
       Record({"ข้อใด", "ก. หนึ่ง", "ข. สอง", "ค. สาม"}, "ข"),
       {1},
       "UTF-8 text",
       1},
      {"ends inside a question", Good() + "Q2\nA. x\n", {12}, "after its line 2 of 10", 2},
      {"a line of blanks at the end", Good() + "   \n", {11}, "a line of blanks after", 2},
      {"a first line like an answer",
       Record({"A. Q?", "A. 1", "B. 2", "C. 3"}, "A"),
       {1},
       "looks like an answer",
       1},
      {"a key line with more", Record(kThree, "B. two"), {10}, "holds 6 characters", 1},
      {"a key and a full stop", Record(kThree, "b."), {}, nullptr, 1},
      {"a line of blanks between questions",
       Good() + Record({"  ", "A. 1", "B. 2", "C. 3"}, "A"),
       {11},
       "begins with a line of blanks",
       2},
      // What follows a line cut in two is told once, with that line.
      {"a long first line of ten questions",
       Record({std::string(130, 'x'), "A. a", "B. b", "C. c"}, "B") + Goods(9),
       {1},
       "11 questions follow from question 1 on, 10 of them with no right answer",
       11},
      {"a long line in the third question",
       Goods(2) + Record({"Q", "A. a", "B. b", "C. " + std::string(125, 'c')}, "C") + Goods(2),
       {24},
       "4 questions follow from question 3 on, 3 of them with no right answer (their key lines "
       "hold other text), and the file ends inside the last one",
       6},
      // A sixth answer is question text.
      {"ฉ. after five answers",
       Record({"Q", "A. 1", "B. 2", "C. 3", "D. 4", "E. 5", "F. 6"}, "A"),
       {7},
       "begins with \"F.\", an answer beyond the fifth",
       1},
      {"ฉ. in Thai",
       Record(
           {Dc("ข้อใด"), Dc("ก. 1"), Dc("ข. 2"), Dc("ค. 3"), Dc("ง. 4"), Dc("จ. 5"), "", Dc("ฉ. 6")},
           Dc("ก")),
       {8},
       "begins with \"ฉ.\", an answer beyond the fifth",
       1},
      {"F. after four answers is question text as meant",
       Record({"Q", "A. 1", "B. 2", "C. 3", "D. 4", "F. fine"}, "A"),
       {},
       nullptr,
       1},
      {"a key line of 120",
       Record(kThree, std::string(120, 'B')) + Good(),
       {10, 10, 10},
       nullptr,
       -1},
  };
  tstfixture::TempDir dir;
  // CheckTestFile does not judge the file's name: TestNameFinding objects to T.TST as too short,
  // yet the clean cases here have no finding.
  for (const Case& c : cases) Expect(c, tst::CheckTestFile(dir.Write("T.TST", c.bytes)));
}

// A question of ten lines of text, or of eight, moves every line after it:
// the line that did it is named once, not each key line out of step after it.
TEST(Check, NamesTheLineThatMovedTheRestOnce) {
  // Joins lines as they are. Record always makes ten lines with the key last, so it cannot build a
  // question that is too long or too short.
  const auto lines = [](const std::vector<std::string>& all) {
    std::string s;
    for (const std::string& l : all) s += l + "\n";
    return s;
  };
  // A question with no empty line: two lines out of step still begin a
  // question with text.
  const std::string full =
      Record({"Q", "A. a", "B. b", "C. c", "one", "two", "three", "four", "five"}, "B");
  const std::vector<Case> cases = {
      {"a question's line broken in two",
       Goods(2) +
           lines({"Which animal", "gives milk?", "A. cat", "B. fish", "C. frog", "", "", "", "", "",
                  "A"}) +
           Goods(12),
       {22},
       "question 3 has 10 lines of text before its key \"A\" (line 31), one more than nine: the "
       "program reads line 30, the last of its text, as its key line, and every line after it "
       "stands one place lower; as the program reads it, 13 questions follow from question 4 on, "
       "12 of them with no right answer (their key lines hold other text), and the file ends "
       "inside the last one; line 22 looks like the rest of line 21",
       16},
      {"an answer broken in two among question lines",
       lines({"Q", "two lines", "A. a long", "answer", "B. b", "C. c", "", "", "", "", "B"}) +
           Goods(3),
       {4},
       "line 4 looks like the rest of line 3",
       5},
      {"an empty line too many",
       Good() + lines({"Q", "", "A. a", "B. b", "C. c", "", "", "", "", "", "B"}) + Goods(2),
       {11},
       "take one line out of question 2 (a line broken in two, or an empty line too many)",
       5},
      {"the last question broken",
       Goods(2) + lines({"Which", "one?", "A. a", "B. b", "C. c", "", "", "", "", "", "B"}),
       {22},
       "line 22 looks like the rest of line 21",
       4},
      {"a line broken in three",
       Good() +
           lines({"Q", "A. a", "B. b", "C. c", "", "", "", "", "", "see", "the picture", "B"}) +
           full + full,
       {11},
       "question 2 has 11 lines of text before its key \"B\" (line 22), 2 more than nine",
       5},
      {"a line missing",
       Goods(2) + lines({"Q", "A. a", "B. b", "C. c", "", "", "", "", "C"}) + Goods(3),
       {29},
       "question 3 has only 8 lines of text before its key \"C\" (line 29), where nine must be: "
       "the program reads line 30, the first line of the next question, as its key line",
       6},
      // Each finding of the questions before the step stays.
      {"a fault before the step",
       Record(kThree, "X") + lines({"Q", "more", "A. a", "B. b", "C. c", "", "", "", "", "", "B"}) +
           Goods(2),
       {10, 12},
       "names no answer",
       5},
      // A key line holding more than its key, with nothing moved.
      {"a key line with text, in step",
       Record(kThree, "B. two") + Goods(2),
       {10},
       "holds 6 characters",
       3},
  };
  tstfixture::TempDir dir;
  for (const Case& c : cases) Expect(c, tst::CheckTestFile(dir.Write("T.TST", c.bytes)));
}

TEST(Check, TheHelpFileHasPagesNotQuestions) {
  tstfixture::TempDir dir;
  // In a test this page would have two things to report: only two answer lines, and a key that
  // names no answer.
  const std::string page = Record({"Title", "1. one thing", "2. another"}, "-");
  // The name decides, in small letters too: the same bytes are checked as a test when they are
  // called T.TST.
  const tst::CheckReport help = tst::CheckTestFile(dir.Write("help.txt", page + page));
  EXPECT_TRUE(help.help);
  EXPECT_TRUE(help.findings.empty());
  EXPECT_EQ(help.questions, 2);
  // The same file as a test has two findings a page.
  EXPECT_EQ(tst::CheckTestFile(dir.Write("T.TST", page + page)).findings.size(), 4u);
}

TEST(Check, TheShippedFilesAreClean) {
  for (const char* name : {"MAIN.TST", "ENGLISH.TST", "HELP.TXT"}) {
    // The files come from the source tree, by a path that the build passes in as
    // KHOSOB_SOURCE_DIR.
    const tst::CheckReport r = tst::CheckTestFile(std::string(KHOSOB_SOURCE_DIR) + "/data/" + name);
    ASSERT_TRUE(r.readable) << name;
    EXPECT_FALSE(r.empty) << name;
    // One failure for each finding, with file and line, so a single run lists everything to mend
    // in the shipped files.
    for (const auto& f : r.findings) ADD_FAILURE() << name << ":" << f.line << ": " << f.message;
  }
}

TEST(Check, AFileThatCannotBeReadIsSaidSo) {
  tstfixture::TempDir dir;
  EXPECT_FALSE(tst::CheckTestFile(dir.Path("NONE.TST")).readable);
  // A folder differs from a missing file: on Linux it can be opened for reading, and only the read
  // fails.
  EXPECT_FALSE(tst::CheckTestFile(dir.Path("")).readable);  // the folder itself
}

TEST(Check, ReportsLineByLineThenASummary) {
  tstfixture::TempDir dir;
  // The first question has a key that names no answer and the second is good, so the report holds
  // one finding, while both questions count.
  const std::string path = dir.Write("T.TST", Record(kThree, "X") + Good());
  const tst::CheckReport r = tst::CheckTestFile(path);
  char* text = nullptr;
  size_t size = 0;
  // PrintReport writes to a FILE, so the text is caught in memory. The stream allocates the buffer
  // and sets text and size, and the caller must free the buffer.
  std::FILE* out = open_memstream(&text, &size);
  tst::PrintReport("T.TST", r, out);
  // text and size are settled only once the stream is flushed or closed, so this must come before
  // they are read.
  std::fclose(out);
  const std::string printed(text, size);
  std::free(text);
  // rfind from position 0 can match only at the start, so the finding has to be the first thing
  // printed.
  EXPECT_EQ(printed.rfind("T.TST:10: the key line of question 1 begins with \"X\"", 0), 0u)
      << printed;
  // The line break in front makes sure that the summary begins a line of its own.
  EXPECT_NE(printed.find("\nT.TST: the program shows 2 questions; 1 finding\n"), std::string::npos)
      << printed;
}

// The count the tool gives is the program's own, for each shape of file the
// loader knows.
TEST(Check, CountsAsTheProgramCounts) {
  // The loader shuffles by the clock: the headless host keeps one.
  static HeadlessHost host;
  // The loader works through whichever host is attached, so this must come before the first
  // LoadTest. The host is static, so the pointer stays good even if an ASSERT leaves the test
  // early.
  AttachHost(&host);
  // Ten lines as in Record, but ended with CR and LF: the question, three answers, five empty
  // lines and the key.
  auto question = [](const std::string& first) {
    return first + "\r\nA. one\r\nB. two\r\nC. three\r\n\r\n\r\n\r\n\r\n\r\nB\r\n";
  };
  auto repeat = [&](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += question("Q" + std::to_string(i + 1));
    return s;
  };
  // No count is written beside these files, because LoadTest itself supplies the number to compare
  // with. They cover leading, middle and trailing blank lines, the limit of 50 questions, a last
  // question cut off or without a line end, overlong lines, a CR alone, and the byte 0x1A, the DOS
  // end-of-file mark, at the start and in the middle.
  const std::vector<std::string> files = {
      "",
      "\r\n\t\r\n\n",
      "\r\n" + repeat(2),
      question("Q1") + "\r\n" + question("Q2"),
      repeat(3) + "\r\n",
      repeat(50) + "\r\n",
      repeat(51),
      repeat(2) + "   \r\n",
      repeat(2) + "Q3\r\nA. x",
      repeat(1) + "Q2\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\nB",
      "\x1A" + repeat(2),
      repeat(2) + "\x1A" + repeat(2),
      std::string(130, 'x') + "\r\n" + repeat(2),
      std::string(300, 'x') + "\r" + repeat(3),
      repeat(1) + std::string(120, 'k') + "\r\n" + repeat(1),
  };
  tstfixture::TempDir dir;
  for (size_t i = 0; i < files.size(); ++i) {
    const std::string path = dir.Write("T.TST", files[i]);
    TextFile f;
    Assign(f, path);
    ASSERT_TRUE(FileExists(f));
    // testEmpty is a global of the program and outlives each round. It is cleared here so that an
    // empty file does not make the next one look empty too.
    testEmpty = false;
    int16_t count = -1;
    LoadTest(f, LenString<120>("T.TST"), count);
    // Folded as in Expect: an empty test is -1 whatever count holds, so one comparison covers both
    // the verdict and the number.
    const int program = testEmpty ? -1 : count;
    const tst::CheckReport r = tst::CheckTestFile(path);
    EXPECT_EQ(r.empty ? -1 : r.questions, program) << "file " << i;
  }
  // The host is taken off again, so that later tests in the same process do not run with it.
  AttachHost(nullptr);
}
