/*
 * Checks the list of test files from single entries up to the names drawn on the screen. An entry
 * is made from a directory search record and takes heap memory, which the tests measure with
 * HeapInUse. BuildFileList searches the current folder, fills the global fileList and fileCount in
 * sorted order and draws the names. The list stays filled after a build, so a test can inspect it
 * until ReleaseFileList or the next build.
 */
#include "testengine/filelist.h"

#include <sys/stat.h>

#include <algorithm>

#include "fileselect_fixture.h"

namespace {

// The caller owns the entry: it either frees it with FreeFileListEntry or puts it in fileList for
// ReleaseFileList to free.
FileListEntry* EntryNamed(const std::string& name) {
  SearchRec rec;
  rec.attr = Archive;
  rec.time = 0x5A2B4C3D;
  // Four different bytes with the top bit set, so that swapped bytes, a cut value or a signed
  // reading would show.
  rec.size = 0xFEDCBA98;
  rec.name = LenString<12>(name);
  return NewFileListEntry(rec);
}

}  // namespace

class FileListTest : public FileSelectTest {
 protected:
  // The names that one build draws, each as "X Y NAME".
  std::vector<std::string> Build() {
    const size_t before = Texts().size();
    BuildFileList(LenString<12>(".TST"));
    const std::vector<std::string> all = Texts();
    return std::vector<std::string>(all.begin() + before, all.end());
  }
  std::vector<std::string> ShownNames() {
    std::vector<std::string> names;
    // "20 177 MAIN" gives "MAIN"; this holds as long as no listed name contains a space.
    for (const auto& t : Build()) names.push_back(t.substr(t.rfind(' ') + 1));
    return names;
  }
};

TEST_F(FileListTest, NameLessIsByteOrderWithThePrefixFirst) {
  // In byte order '-' (0x2D) comes before '.' (0x2E) and that before '1' (0x31), hence A-B.TST,
  // A.TST, A1.TST. Byte 0xA1 must count as unsigned: as a signed char it would be negative and
  // sort before Z.
  struct Case {
    const char* a;
    const char* b;
    bool less;
  } cases[] = {
      {"A.TST", "A1.TST", true},  {"A.TST", "AB.TST", true},   {"A1.TST", "AB.TST", true},
      {"A-B.TST", "A.TST", true}, {"A.TST", "A-B.TST", false}, {"AB", "ABC", true},
      {"ABC", "AB", false},       {"A.TST", "A.TST", false},   {"Z.TST", "\xA1.TST", true},
  };
  for (const Case& c : cases) {
    FileListEntry* a = EntryNamed(c.a);
    FileListEntry* b = EntryNamed(c.b);
    EXPECT_EQ(NameLess(*a, *b), c.less) << c.a << " < " << c.b;
    FreeFileListEntry(a);
    FreeFileListEntry(b);
  }
}

TEST_F(FileListTest, EntriesHoldTheirFieldsInExactlyTheirBytes) {
  const size_t heap = HeapInUse();
  FileListEntry* e = EntryNamed("abc.tst");
  // Seven characters of name and a fixed ten bytes for the rest, so a longer name costs only its
  // own extra length.
  EXPECT_EQ(HeapInUse() - heap, 7u + 10u);
  EXPECT_EQ(FileListEntryBytes(*e), 17u);
  EXPECT_EQ(EntryAttr(*e), Archive);
  EXPECT_EQ(EntryTime(*e), 0x5A2B4C3Du);
  EXPECT_EQ(EntrySize(*e), 0xFEDCBA98u);
  EXPECT_EQ(EntryName(*e), std::string_view("ABC.TST"));  // as DOS shows names
  FreeFileListEntry(e);
  EXPECT_EQ(HeapInUse(), heap);
}

TEST_F(FileListTest, ShownNameIsThePartBeforeTheFirstFullStop) {
  // A name that starts with the full stop is shown whole, as nothing stands before it. Without a
  // full stop the name is cut at eight characters: NOEXTENSION becomes NOEXTENS.
  const std::pair<const char*, const char*> cases[] = {
      {"MAIN.TST", "MAIN"}, {"ABCDEFGH.TST", "ABCDEFGH"}, {"A.B.TST", "A"},
      {".TST", ".TST"},     {"NOEXTENSION", "NOEXTENS"},  {"X", "X"},
  };
  for (const auto& [name, shown] : cases) {
    FileListEntry* e = EntryNamed(name);
    EXPECT_EQ(ShownName(*e), std::string_view(shown)) << name;
    FreeFileListEntry(e);
  }
}

TEST_F(FileListTest, SortPutsAnyOrderInByteOrder) {
  const std::vector<std::string> sorted = {"A-B.TST",   "A.TST", "A1.TST",  "AB.TST",
                                           "ALPHA.TST", "B.TST", "MAIN.TST"};
  std::vector<std::string> order = sorted;
  // SortFileList is called here without BuildFileList, so the test chooses the comparison itself.
  fileListCompare = NameLess;
  // Every rotation and the reverse of each.
  for (size_t r = 0; r < 2 * sorted.size(); ++r) {
    std::rotate(order.begin(), order.begin() + 1, order.end());
    // Seven rotations bring the order back to sorted. Pass 7 rotates once more and then reverses,
    // and the six passes after it turn the reversed order: 14 orders in all.
    if (r == sorted.size()) std::reverse(order.begin(), order.end());
    for (size_t k = 0; k < order.size(); ++k) fileList[k] = EntryNamed(order[k]);
    fileCount = static_cast<int16_t>(order.size());
    // Both bounds are inclusive: 0 and 6 for seven names.
    SortFileList(0, fileCount - 1);
    for (size_t k = 0; k < sorted.size(); ++k)
      EXPECT_EQ(EntryName(*fileList[k]).str(), sorted[k]) << "rotation " << r << " slot " << k;
    // Frees the entries before the next pass overwrites their slots, which would otherwise lose
    // them.
    ReleaseFileList();
  }
}

TEST_F(FileListTest, ListIsSortedAfterCapitalsAreTaken) {
  // On disk the small letters come after the capitals: b.tst after C.TST.
  for (const char* name : {"MAIN.TST", "b.tst", "C.TST", "ALPHA.TST", "A.TST"}) Write(name);
  // Sorting the names as they stand on disk would give A, ALPHA, C, MAIN, B instead.
  EXPECT_EQ(ShownNames(), (std::vector<std::string>{"A", "ALPHA", "B", "C", "MAIN"}));
}

TEST_F(FileListTest, NamesFillFiveColumnsFifteenPixelsApart) {
  // Columns are 126 pixels apart and fill row by row. The 44th name has index 43: column 43 % 5 =
  // 3 gives x = 20 + 3 * 126 = 398, row 43 / 5 = 8 gives y = 177 + 8 * 15 = 297.
  struct Case {
    int files;
    const char* last;  // where the last name is drawn
  } cases[] = {{1, "20 177"}, {5, "524 177"}, {6, "20 192"}, {44, "398 297"}};
  for (const Case& c : cases) {
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
      std::filesystem::remove(entry.path());
    // Counting from 100 keeps three digits in each name, so byte order is also number order.
    for (int i = 0; i < c.files; ++i) Write("N" + std::to_string(100 + i) + ".TST");
    const auto texts = Build();
    ASSERT_EQ(texts.size(), static_cast<size_t>(c.files)) << c.files;
    EXPECT_EQ(texts.front(), "20 177 N100");
    EXPECT_EQ(texts.back(), c.last + (" N" + std::to_string(100 + c.files - 1))) << c.files;
    ReleaseFileList();
  }
}

TEST_F(FileListTest, FoldersAndReadOnlyFilesAreListedHiddenAndOthersAreNot) {
  Write("F.TST");
  Write("r.tst");
  ::chmod((dir_ / "r.tst").c_str(), 0444);
  std::filesystem::create_directory(dir_ / "X.TST");
  // A leading full stop marks a hidden file, G.TXT has another extension, and TST without a full
  // stop has none, so these three stay out.
  Write(".H.TST");
  Write("G.TXT");
  Write("TST");
  EXPECT_EQ(ShownNames(), (std::vector<std::string>{"F", "R", "X"}));
  // Slots 1 and 2 are R and X by the order just checked. The masks allow other attribute bits to
  // be set as well.
  EXPECT_EQ(EntryAttr(*fileList[1]) & ReadOnly, ReadOnly);
  EXPECT_EQ(EntryAttr(*fileList[2]) & Directory, Directory);
}

TEST_F(FileListTest, NoMatchDrawsNothing) {
  Write("MAIN.TXT");
  EXPECT_TRUE(ShownNames().empty());
  EXPECT_EQ(fileCount, 0);
}

TEST_F(FileListTest, RebuildingUsesNoMoreMemory) {
  for (const char* name : {"A.TST", "BB.TST", "CCC.TST"}) Write(name);
  const size_t before = HeapInUse();
  Build();
  const size_t afterFirst = HeapInUse();
  // Name lengths 5, 6 and 7 plus ten bytes for each entry, 48 in all.
  EXPECT_EQ(afterFirst - before, (5u + 10u) + (6u + 10u) + (7u + 10u));
  Build();
  // Equal only if the second build gave back the entries of the first.
  EXPECT_EQ(HeapInUse(), afterFirst);
  ReleaseFileList();
  EXPECT_EQ(HeapInUse(), before);
}

TEST_F(FileListTest, MoreThanFortyFourKeepsTheFirstFortyFour) {
  for (int i = 0; i < 50; ++i) Write("F" + std::to_string(100 + i) + ".TST");
  const auto names = ShownNames();
  ASSERT_EQ(names.size(), 44u);
  // F100 to F143 are kept; F144 to F149 are dropped.
  EXPECT_EQ(names.back(), "F143");
}

TEST_F(FileListTest, ADeepCurrentFolderIsSearchedWhole) {
  // Far deeper than the 79 characters of a DOS path.
  std::filesystem::path deep = dir_;
  // Each name has 27 characters and a separator, so eight levels add 224 characters to the path.
  for (int i = 0; i < 8; ++i) deep /= "a-folder-with-a-long-name-" + std::to_string(i);
  std::filesystem::create_directories(deep);
  std::ofstream(deep / "DEEP.TST") << "";
  std::filesystem::current_path(deep);
  EXPECT_EQ(ShownNames(), (std::vector<std::string>{"DEEP"}));
  EXPECT_EQ(searchPattern, deep.string() + "/*.TST");
}
