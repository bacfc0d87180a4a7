/*
 * Tests file search by pattern and attributes, and the splitting and expanding of file names, on
 * real files in a temporary current directory. A search starts with FindFirst and goes on with
 * FindNext on the same record, while the global DosError tells after each call whether an entry
 * was found. The name tests work on the text of a path, including one far longer than DOS allowed.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fake_host.h"
#include "platform/dos.h"
#include "temp_dir.h"

namespace {

struct Found {
  std::string name;
  uint8_t attr;
  bool operator==(const Found&) const = default;
};

// Lets a failed comparison print names and attributes instead of raw bytes. The cast is needed
// because a uint8_t would be written as a character.
std::ostream& operator<<(std::ostream& out, const Found& f) {
  return out << f.name << "/" << static_cast<int>(f.attr);
}

// Collects the matches until DosError is no longer 0. Ending with 18, no more files, is required
// even when nothing matched; another code, such as 3 for a missing directory, also leaves the loop
// but fails the check.
std::vector<Found> Search(const std::string& path, uint8_t attr) {
  std::vector<Found> found;
  SearchRec rec;
  FindFirst(path, attr, rec);
  while (DosError == 0) {
    found.push_back({rec.name.str(), rec.attr});
    FindNext(rec);
  }
  EXPECT_EQ(DosError, 18) << path;
  return found;
}

class DirectorySearch : public ::testing::Test {
 protected:
  // The member dir is constructed before SetUp runs, so these relative names land in the temporary
  // directory.
  void SetUp() override {
    AttachHost(&host);
    TempCurrentDir::WriteFile("MAIN.TST", "1234");
    TempCurrentDir::WriteFile("alpha.tst", "");
    TempCurrentDir::WriteFile("RO.TST", "");
    ::chmod("RO.TST", 0444);
    TempCurrentDir::WriteFile(".HIDDEN.TST", "");
    TempCurrentDir::WriteFile("VERYLONGNAME.TST", "");  // 16 bytes: DOS never had it
    TempCurrentDir::WriteFile("HELP.TXT", "");
    TempCurrentDir::WriteFile("README", "");
    std::filesystem::create_directory("SUB.TST");
    std::filesystem::create_directory("OTHER");
    ::mkfifo("PIPE.TST", 0644);
  }

  FakeHost host;
  TempCurrentDir dir;
};

TEST_F(DirectorySearch, FollowsTheAttributeRulesInNameOrder) {
  constexpr uint8_t kFile = Archive, kRO = ReadOnly | Archive;
  struct Case {
    const char* pattern;
    uint8_t attr;
    std::vector<Found> expected;
  };
  // Plain and read-only files match whatever attributes are asked for; Directory, Hidden and
  // SysFile each add their own kind, a pipe counting as SysFile. Patterns ignore case, but the
  // order is by byte value, so "SUB.TST" comes before "alpha.tst". A name without a dot still
  // matches "README.*" and "*.*".
  const Case cases[] = {
      {"*.TST", 0, {{"MAIN.TST", kFile}, {"RO.TST", kRO}, {"alpha.tst", kFile}}},
      {"*.TST",
       ReadOnly | Directory | Archive,
       {{"MAIN.TST", kFile}, {"RO.TST", kRO}, {"SUB.TST", Directory}, {"alpha.tst", kFile}}},
      {"*.tst",
       Hidden,
       {{".HIDDEN.TST", Hidden | kFile},
        {"MAIN.TST", kFile},
        {"RO.TST", kRO},
        {"alpha.tst", kFile}}},
      {"*.TST",
       SysFile,
       {{"MAIN.TST", kFile}, {"PIPE.TST", SysFile}, {"RO.TST", kRO}, {"alpha.tst", kFile}}},
      {"?AIN.*", 0, {{"MAIN.TST", kFile}}},
      {"README.*", 0, {{"README", kFile}}},
      {"*.*",
       Directory,
       {{"HELP.TXT", kFile},
        {"MAIN.TST", kFile},
        {"OTHER", Directory},
        {"README", kFile},
        {"RO.TST", kRO},
        {"SUB.TST", Directory},
        {"alpha.tst", kFile}}},
      {"*.DOC", AnyFile, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Search(c.pattern, c.attr), c.expected) << c.pattern << " " << int(c.attr);
  }
}

TEST_F(DirectorySearch, TakesTheDirectoryFromThePatternAndFillsTheRecord) {
  // FExpand of an empty name gives the current directory with its closing slash, so the pattern
  // can simply be appended.
  const std::string pattern = FExpand("") + "*.TST";
  EXPECT_EQ(Search(pattern, 0).size(), 3u);

  SearchRec rec;
  FindFirst(pattern, 0, rec);
  ASSERT_EQ(DosError, 0);
  EXPECT_EQ(rec.name, "MAIN.TST");
  EXPECT_EQ(rec.size, 4u);
  // The upper half of the time is a DOS date: year minus 1980 from bit 9 up, month in bits 5 to 8,
  // day below. For 15 March 2024 it is 44 * 512 + 3 * 32 + 15 = 22639, which shifts back to year
  // 44 and month 3.
  const uint32_t date = rec.time >> 16;
  EXPECT_GE(date >> 9, 2020u - 1980u);  // a year of this century
  EXPECT_GE((date >> 5) & 0x0F, 1u);
  EXPECT_LE((date >> 5) & 0x0F, 12u);
}

TEST_F(DirectorySearch, AMissingDirectoryIsPathNotFound) {
  SearchRec rec;
  FindFirst("NODIR/*.TST", AnyFile, rec);
  EXPECT_EQ(DosError, 3);
}

TEST(FileNames, ExpandWithoutAnyLengthLimit) {
  TempCurrentDir dir;
  // A current directory much deeper than the 79 characters of a DOS path.
  std::string deep;
  // Ten parts of 18 characters and two of 19 make 218, so the path passes 200 wherever the
  // temporary directory lies.
  for (int i = 0; i < 12; ++i) deep += "directory-level-" + std::to_string(i) + "/";
  std::filesystem::create_directories(deep);
  std::filesystem::current_path(deep);
  const std::string cwd = std::filesystem::current_path().string();
  ASSERT_GT(cwd.size(), 200u);

  EXPECT_EQ(FExpand(""), cwd + "/");
  EXPECT_EQ(FExpand("MAIN.TST"), cwd + "/MAIN.TST");
  // No directory x exists here, so the dots are resolved in the text alone and not by asking the
  // disk.
  EXPECT_EQ(FExpand("x/../MAIN.TST"), cwd + "/MAIN.TST");
  EXPECT_EQ(FExpand("./a//b/"), cwd + "/a/b/");
  EXPECT_EQ(FExpand("/tmp/../etc/x"), "/etc/x");

  std::string d, n, e;
  FSplit(FExpand(""), d, n, e);
  EXPECT_EQ(d, cwd + "/");
  EXPECT_EQ(n, "");
  EXPECT_EQ(e, "");
}

TEST(FileNames, SplitIntoDirectoryNameAndExtension) {
  struct Case {
    const char* path;
    const char* dir;
    const char* name;
    const char* ext;
  };
  // The directory runs through the last slash, and the extension starts at the last dot after it,
  // so the dot in "a.b/c" does not count. Joining the three parts gives the path back.
  const Case cases[] = {
      {"/home/k/TESTS/MAIN.TST", "/home/k/TESTS/", "MAIN", ".TST"},
      {"MAIN.TST", "", "MAIN", ".TST"},
      {"README", "", "README", ""},
      {"a.b/c", "a.b/", "c", ""},
      {"ARCHIVE.TAR.GZ", "", "ARCHIVE.TAR", ".GZ"},
      {"/", "/", "", ""},
      {"LONGERTHANEIGHT.EXTENSION", "", "LONGERTHANEIGHT", ".EXTENSION"},
  };
  for (const Case& c : cases) {
    std::string d, n, e;
    FSplit(c.path, d, n, e);
    EXPECT_EQ(d, c.dir) << c.path;
    EXPECT_EQ(n, c.name) << c.path;
    EXPECT_EQ(e, c.ext) << c.path;
  }
}

}  // namespace
