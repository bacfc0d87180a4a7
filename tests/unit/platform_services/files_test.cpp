/*
 * Tests text and byte files on a real temporary directory: opening, reading, creating, matching
 * names without regard to case, and failing. A file is given its name by Assign, then opened, used
 * and closed, and a failure either waits for IOResult or, with IOChecking on, ends the program.
 * Device failures are injected and reach the installed critical error handler before the caller
 * sees a result. These settings are global, so the fixture resets them around each test, and calls
 * that end the program run in a child process.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "fake_host.h"
#include "platform/dos.h"
#include "temp_dir.h"

namespace {

// The set sorts the names, as a directory is listed in no fixed order. Comparing the whole set
// also reveals a second file made beside one whose name differs only in case.
std::set<std::string> NamesIn(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    AttachHost(&host);
    // With checking off, a failure is kept for IOResult instead of ending the test program. The
    // call after it discards a result that an earlier test may have left.
    IOChecking = false;
    IOResult();
    ClearInjectedFailures();
    SetIntVec24(nullptr);
  }
  void TearDown() override {
    IOChecking = true;
    ClearInjectedFailures();
    SetIntVec24(nullptr);
  }

  FakeHost host;
  TempCurrentDir dir;
};

// One step of reading: what Eof says, then the byte ReadByte gives.
struct Step {
  // Eof is asked before the byte is read, so it must look ahead without using that byte up.
  bool eof;
  uint8_t byte;
};

TEST_F(Files, TextFilesGiveTheirBytesRawWithTheEndMarkRules) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<Step> steps;
  };
  // A 0x1A in the data makes Eof true, yet reading goes past it and Eof turns false again for the
  // 'B'. At the real end, 0x1A comes back however often it is asked for. The literal with the mark
  // is split because "\x1AB" would be taken as one hex escape.
  const Case cases[] = {
      {"plain bytes, then 0x1A for good",
       "AB",
       {{false, 'A'}, {false, 'B'}, {true, 0x1A}, {true, 0x1A}}},
      {"line ends untranslated",
       "\r\n\n",
       {{false, 0x0D}, {false, 0x0A}, {false, 0x0A}, {true, 0x1A}}},
      {"an empty file is at its end", "", {{true, 0x1A}, {true, 0x1A}}},
      {"end before a 0x1A, which is still read",
       std::string("A\x1A"
                   "B",
                   3),
       {{false, 'A'}, {true, 0x1A}, {false, 'B'}, {true, 0x1A}}},
      {"bytes of the display code", "\x80\xFF", {{false, 0x80}, {false, 0xFF}, {true, 0x1A}}},
  };
  for (const Case& c : cases) {
    TempCurrentDir::WriteFile("T.TXT", c.bytes);
    TextFile f;
    Assign(f, "T.TXT");
    Reset(f);
    ASSERT_EQ(IOResult(), 0) << c.what;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      EXPECT_EQ(Eof(f), c.steps[i].eof) << c.what << ", step " << i;
      EXPECT_EQ(ReadByte(f), c.steps[i].byte) << c.what << ", step " << i;
    }
    Close(f);
    EXPECT_EQ(IOResult(), 0) << c.what;
  }
}

TEST_F(Files, ReadingWithoutEofGivesTheSameBytes) {
  TempCurrentDir::WriteFile("T.TXT", "xy");
  TextFile f;
  Assign(f, "T.TXT");
  Reset(f);
  // Eof may fetch a byte in advance, so reading has to work equally well when nobody called it.
  EXPECT_EQ(ReadByte(f), 'x');
  EXPECT_EQ(ReadByte(f), 'y');
  EXPECT_EQ(ReadByte(f), 0x1A);
  EXPECT_TRUE(Eof(f));
  Close(f);
}

TEST_F(Files, FailuresGiveTheirIoResultOnceAndTheFirstIsKept) {
  std::filesystem::create_directory("SUB");
  struct Case {
    const char* what;
    std::string name;
    int result;
  };
  const Case cases[] = {
      {"missing file", "NONE.TST", kIoFileNotFound},
      {"missing directory", "NODIR/MAIN.TST", kIoPathNotFound},
      {"a directory is no file", "SUB", kIoAccessDenied},
      {"no name", "", kIoNotAssigned},
  };
  for (const Case& c : cases) {
    TextFile f;
    Assign(f, c.name);
    Reset(f);
    // A null fp is how the tests recognise a file that did not open.
    EXPECT_EQ(f.fp, nullptr) << c.what;
    EXPECT_EQ(IOResult(), c.result) << c.what;
    EXPECT_EQ(IOResult(), 0) << c.what << ": reading the result clears it";
  }

  TextFile closed;
  Assign(closed, "NONE.TST");
  // Reading a file that was not opened looks like the end of a text, so a loop that runs until Eof
  // still stops. The failure shows up only in IOResult.
  EXPECT_EQ(ReadByte(closed), 0x1A);
  EXPECT_TRUE(Eof(closed));
  Close(closed);
  EXPECT_EQ(IOResult(), kIoNotOpen);

  // Reset leaves "file not found" pending; Close then fails because the file is not open, but that
  // result is dropped.
  Reset(closed);
  Close(closed);  // a second failure does not hide the first
  EXPECT_EQ(IOResult(), kIoFileNotFound);
}

TEST_F(Files, ReadingAFileMadeForWritingIsRefused) {
  TextFile f;
  Assign(f, "OUT.TXT");
  Rewrite(f);
  ASSERT_EQ(IOResult(), 0);
  // The refused read leaves the file open, which is why the Close below succeeds.
  EXPECT_EQ(ReadByte(f), 0x1A);
  EXPECT_EQ(IOResult(), kIoNotOpenInput);
  Close(f);
  EXPECT_EQ(IOResult(), 0);
}

TEST_F(Files, WithIoCheckingOnAFailureStopsTheProgram) {
  IOChecking = true;
  TextFile f;
  Assign(f, "NONE.TST");
  // The I/O result becomes the exit code of the program.
  EXPECT_EXIT(Reset(f), ::testing::ExitedWithCode(kIoFileNotFound), "shutdown 2");
}

// Shows on standard error what reached the text screen before the end.
struct ReportingHost : FakeHost {
  // The report is collected in the child process, where the parent cannot read it, so it is sent
  // out through standard error.
  void Shutdown(int code) override { std::fprintf(stderr, "[%s] %d\n", written.c_str(), code); }
};

TEST_F(Files, TheErrorStopWritesItsReportToTheTextScreen) {
  ReportingHost reporter;
  AttachHost(&reporter);
  // Code 2 has a text of its own, while 77 gives only its number. The brackets are escaped because
  // the expected output is a regular expression, and they show that the report ends with a line
  // break.
  EXPECT_EXIT(RunError(2), ::testing::ExitedWithCode(2),
              "\\[Runtime error 2: File not found\n\\] 2");
  EXPECT_EXIT(RunError(77), ::testing::ExitedWithCode(77), "\\[Runtime error 77\n\\] 77");
}

TEST_F(Files, NamesAreFoundWithoutRegardToCase) {
  TempCurrentDir::WriteFile("main.tst", "q");
  // ResolveName gives the name as it stands on disk when one matches, and the given name unchanged
  // when none does, so that a new file can still be created under it.
  EXPECT_EQ(ResolveName("MAIN.TST"), "main.tst");
  EXPECT_EQ(ResolveName("Main.Tst"), "main.tst");
  EXPECT_EQ(ResolveName("main.tst"), "main.tst");
  EXPECT_EQ(ResolveName("OTHER.TST"), "OTHER.TST");

  std::filesystem::create_directory("sub");
  TempCurrentDir::WriteFile("sub/help.txt", "h");
  EXPECT_EQ(ResolveName("sub/HELP.TXT"), "sub/help.txt");

  TextFile f;
  Assign(f, "MAIN.TST");
  Reset(f);
  ASSERT_EQ(IOResult(), 0);
  EXPECT_EQ(ReadByte(f), 'q');
  Close(f);

  ByteFile b;
  Assign(b, "MAIN.TST");
  Reset(b);
  EXPECT_EQ(IOResult(), 0);
  EXPECT_EQ(FileSize(b), 1);
  Close(b);
}

TEST_F(Files, ACreatedFileGetsTheNameGivenAndAnExistingOneIsEmptied) {
  TextFile f;
  Assign(f, "DUMMY.FIL");
  Rewrite(f);
  Close(f);
  EXPECT_EQ(IOResult(), 0);
  EXPECT_EQ(NamesIn(dir.path()), (std::set<std::string>{"DUMMY.FIL"}));

  TempCurrentDir::WriteFile("old.fil", "content");
  // The same variable can be assigned a new name once it is closed. Rewrite finds "old.fil" for
  // "OLD.FIL" and empties that file, so no second one appears.
  Assign(f, "OLD.FIL");
  Rewrite(f);
  Close(f);
  EXPECT_EQ(IOResult(), 0);
  EXPECT_EQ(NamesIn(dir.path()), (std::set<std::string>{"DUMMY.FIL", "old.fil"}));
  EXPECT_EQ(std::filesystem::file_size("old.fil"), 0u);
}

TEST_F(Files, AReadOnlyFileIsNotRewrittenAndRaisesNoCriticalError) {
  // A lambda that serves as a plain function cannot capture a local variable, but it can use a
  // static one. The separate assignment resets the count when the test is repeated in one run.
  static int calls;
  calls = 0;
  SetIntVec24([](const CritErrorRegs&) { ++calls; });
  TempCurrentDir::WriteFile("DUMMY.FIL", "keep");
  ::chmod("DUMMY.FIL", 0444);
  TextFile f;
  Assign(f, "DUMMY.FIL");
  Rewrite(f);
  // A refusal by file permissions is an ordinary result and not a device failure, so the handler
  // is not called.
  EXPECT_EQ(IOResult(), kIoAccessDenied);
  EXPECT_EQ(f.fp, nullptr);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(std::filesystem::file_size("DUMMY.FIL"), 4u);
}

// What a folder may hold under a file's name besides a regular file. Rewrite
// must leave every one of them, and whatever a link points at, as it was.
enum class Entry { kLinkToFileOutside, kDanglingLink, kPipe, kFolder };

// Puts an entry of the given kind under the name; outside is the file a link leads to. The
// function returns void because ASSERT_EQ leaves it with a bare return.
void Make(Entry entry, const std::string& name, const std::filesystem::path& outside) {
  switch (entry) {
    case Entry::kLinkToFileOutside:
      std::filesystem::create_symlink(outside, name);
      break;
    case Entry::kDanglingLink:
      // The target does not exist but its folder does, so a Rewrite that followed the link would
      // create "nowhere", and the test looks for that.
      std::filesystem::create_symlink(outside.parent_path() / "nowhere", name);
      break;
    case Entry::kPipe:
      ASSERT_EQ(::mkfifo(name.c_str(), 0666), 0);
      break;
    case Entry::kFolder:
      std::filesystem::create_directory(name);
      break;
  }
}

TEST_F(Files, RewriteEmptiesOnlyARegularFileAndFollowsNoLink) {
  // The target lies outside the folder, as a link may lead anywhere.
  TempCurrentDir elsewhere;
  const std::filesystem::path outside = elsewhere.path() / "precious.txt";
  // Makes dir the current directory, so that the relative names below lie in the folder whose
  // contents are checked.
  std::filesystem::current_path(dir.path());
  const struct {
    const char* what;
    Entry entry;
  } cases[] = {{"a link to a file elsewhere", Entry::kLinkToFileOutside},
               {"a link to nothing", Entry::kDanglingLink},
               {"a pipe", Entry::kPipe},
               {"a folder", Entry::kFolder}};
  for (const auto& c : cases) {
    // Clears what a failed earlier round may have created under the capital name, so that one
    // failure does not spread to the next case.
    std::filesystem::remove_all("DUMMY.FIL");
    { std::ofstream(outside, std::ios::binary) << "keep"; }
    // The entry is in small letters while Rewrite asks for capitals, so the refusal has to work on
    // the name found on disk too.
    Make(c.entry, "dummy.fil", outside);
    TextFile f;
    Assign(f, "DUMMY.FIL");
    Rewrite(f);
    EXPECT_EQ(IOResult(), kIoAccessDenied) << c.what;
    EXPECT_EQ(f.fp, nullptr) << c.what;
    EXPECT_EQ(std::filesystem::file_size(outside), 4u) << c.what;
    EXPECT_FALSE(std::filesystem::exists(elsewhere.path() / "nowhere")) << c.what;
    EXPECT_EQ(NamesIn(dir.path()), (std::set<std::string>{"dummy.fil"})) << c.what;
    // For a link this removes the link itself and not its target.
    std::filesystem::remove_all("dummy.fil");
  }
}

TEST_F(Files, CreateNewMakesAMissingFileAndNeverEmptiesOne) {
  TempCurrentDir::WriteFile("main.tst", "teacher's test");
  TextFile f;
  Assign(f, "MAIN.TST");
  // The taken name differs in case from the one assigned, and still counts as taken. The 14 bytes
  // of content must survive.
  CreateNew(f);
  EXPECT_EQ(IOResult(), kIoAccessDenied);
  EXPECT_EQ(f.fp, nullptr);
  EXPECT_EQ(std::filesystem::file_size("main.tst"), 14u);
  // Without permissions too: the name is taken, whatever its file allows.
  ::chmod("main.tst", 0200);
  CreateNew(f);
  EXPECT_EQ(IOResult(), kIoAccessDenied);
  ::chmod("main.tst", 0600);
  EXPECT_EQ(std::filesystem::file_size("main.tst"), 14u);
  EXPECT_EQ(NamesIn(dir.path()), (std::set<std::string>{"main.tst"}));

  std::filesystem::remove("main.tst");
  // The name given by Assign is still in force after the refusals. With nothing on disk to match,
  // the new file gets it exactly as written.
  CreateNew(f);
  Close(f);
  EXPECT_EQ(IOResult(), 0);
  EXPECT_EQ(NamesIn(dir.path()), (std::set<std::string>{"MAIN.TST"}));
  EXPECT_EQ(std::filesystem::file_size("MAIN.TST"), 0u);
}

// Opens each name as a text file and as a byte file; the number of results
// that differ from the one expected.
int WrongOpenResults() {
  // Reset follows a link when a regular file is at its end, unlike Rewrite, which refuses links. A
  // link to a pipe is refused like the pipe itself.
  const struct {
    const char* name;
    int result;
  } cases[] = {{"pipe.tst", kIoAccessDenied},
               {"FOLDER.TST", kIoAccessDenied},
               {"TOPIPE.TST", kIoAccessDenied},
               {"/dev/null", kIoAccessDenied},
               {"LINK.TST", 0},
               {"REAL.TST", 0}};
  int wrong = 0;
  for (const auto& c : cases) {
    TextFile t;
    Assign(t, c.name);
    Reset(t);
    // IOResult clears what it returns, so it is called once per open and compared on the spot.
    if (IOResult() != c.result) {
      std::fprintf(stderr, "text %s\n", c.name);
      ++wrong;
    }
    // Closing a file that did not open would leave a new failure pending, and the next open would
    // seem to give the wrong result.
    if (t.fp != nullptr) Close(t);
    ByteFile b;
    Assign(b, c.name);
    Reset(b);
    if (IOResult() != c.result) {
      std::fprintf(stderr, "bytes %s\n", c.name);
      ++wrong;
    }
    if (b.fp != nullptr) Close(b);
  }
  // Six names opened in two ways give at most 12, which fits in an exit code.
  return wrong;
}

// Opening anything but a regular file is refused at once. The opens run in
// a child with an alarm, so that an open that waits for a writer fails the
// test instead of hanging it.
TEST_F(Files, OnlyRegularFilesOpenAndNothingWaits) {
  TempCurrentDir::WriteFile("REAL.TST", "Q");
  ASSERT_EQ(::mkfifo("PIPE.TST", 0666), 0);
  std::filesystem::create_directory("FOLDER.TST");
  std::filesystem::create_symlink("REAL.TST", "LINK.TST");
  std::filesystem::create_symlink("PIPE.TST", "TOPIPE.TST");
  // The exit code is the number of wrong results, so 0 means that they all agree. If an open
  // blocks, the alarm kills the child after ten seconds, and death by a signal does not count as
  // an exit with code 0.
  EXPECT_EXIT(
      {
        ::alarm(10);
        std::_Exit(WrongOpenResults());
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(Files, BlockReadGivesWhatThereIs) {
  TempCurrentDir::WriteFile("TITLE.VUD", std::string("\x01\x02\x03\x04\x05", 5));
  ByteFile f;
  Assign(f, "title.vud");
  Reset(f);
  ASSERT_EQ(IOResult(), 0);
  EXPECT_EQ(FileSize(f), 5);
  uint8_t buffer[8] = {};
  uint32_t got = 0;
  // Three of the five bytes come first, then the two that remain although eight are asked for.
  // Each call fills the buffer from its start, so the fifth byte lands in buffer[1]. A short read
  // is no failure; got tells how many bytes are valid.
  BlockRead(f, buffer, 3, got);
  EXPECT_EQ(got, 3u);
  EXPECT_EQ(buffer[2], 3);
  BlockRead(f, buffer, 8, got);
  EXPECT_EQ(got, 2u);
  EXPECT_EQ(buffer[1], 5);
  Close(f);
  EXPECT_EQ(IOResult(), 0);

  // On a closed file the count is set to 0, so the 2 from the last read does not linger.
  BlockRead(f, buffer, 8, got);
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(IOResult(), kIoNotOpen);
}

// --- Device failures ------------------------------------------------------------

std::vector<CritErrorRegs> heard;
// A plain function has no test object to write to, so it adds to a list shared by the tests; each
// one that uses it clears the list first.
void Record(const CritErrorRegs& regs) {
  heard.push_back(regs);
}

TEST_F(Files, AnInjectedDeviceFailureReachesTheHandlerThenTheCaller) {
  heard.clear();
  SetIntVec24(Record);
  EXPECT_EQ(GetIntVec24(), &Record);
  InjectDeviceFailure(0, 2);  // write-protected, twice

  TextFile f;
  Assign(f, "DUMMY.FIL");
  for (int attempt = 0; attempt < 2; ++attempt) {
    Rewrite(f);
    EXPECT_EQ(f.fp, nullptr);
    // The result is the device code added to kIoCriticalBase. Reading it inside the loop matters,
    // as a pending result would otherwise hide that of the second attempt.
    EXPECT_EQ(IOResult(), kIoCriticalBase + 0) << attempt;
  }
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].al, 2);  // drive C
  // Bit 7 of ah is clear for a disk error, and the low byte of di carries the device code.
  EXPECT_EQ(heard[0].ah & 0x80, 0);
  EXPECT_EQ(heard[0].di & 0xFF, 0);
  EXPECT_FALSE(std::filesystem::exists("DUMMY.FIL"));

  // Then the disk works again.
  Rewrite(f);
  // Both injected failures are used up, so this attempt succeeds and the handler hears nothing
  // more.
  Close(f);
  EXPECT_EQ(IOResult(), 0);
  EXPECT_EQ(heard.size(), 2u);
  EXPECT_TRUE(std::filesystem::exists("DUMMY.FIL"));
}

TEST_F(Files, AnInjectedReadFaultEndsTheTextAndGivesItsCode) {
  heard.clear();
  SetIntVec24(Record);
  TempCurrentDir::WriteFile("MAIN.TST", "abc");
  TextFile f;
  Assign(f, "MAIN.TST");
  Reset(f);
  ASSERT_EQ(IOResult(), 0);
  EXPECT_EQ(ReadByte(f), 'a');
  // Injected after Reset and a first read, so that it strikes a read and not the opening. Without
  // a count it fails one operation.
  InjectDeviceFailure(11);
  // The 0x1A here does not mean the end of the data; only IOResult tells the difference, with 150
  // + 11 = 161. The failed read uses up no byte, so 'b' comes next.
  EXPECT_EQ(ReadByte(f), 0x1A);
  EXPECT_EQ(IOResult(), 161);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].di, 11);
  EXPECT_EQ(ReadByte(f), 'b');  // the next read reaches the disk again
  Close(f);
}

TEST_F(Files, ADeviceFailureWithIoCheckingOnStopsTheProgramAfterTheHandler) {
  SetIntVec24([](const CritErrorRegs& regs) { std::fprintf(stderr, "handler %d\n", regs.di); });
  IOChecking = true;
  InjectDeviceFailure(2);
  TextFile f;
  Assign(f, "DUMMY.FIL");
  // The order of the two lines shows that the handler runs before the program stops, with 150 + 2
  // = 152 as its exit code.
  EXPECT_EXIT(Rewrite(f), ::testing::ExitedWithCode(152), "handler 2\nshutdown 152");
}

TEST_F(Files, AFailureThatIsNoDiskErrorSetsBitSevenOfAh) {
  heard.clear();
  SetIntVec24(Record);
  // The false marks the failure as not coming from a disk. The handler learns this from bit 7 of
  // ah and finds the code in di as before.
  RaiseCriticalError(12, false);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_NE(heard[0].ah & 0x80, 0);
  EXPECT_EQ(heard[0].di, 12);
}

}  // namespace
