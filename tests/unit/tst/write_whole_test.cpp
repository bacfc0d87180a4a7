// Writing an output in pieces: the file holds them joined, in order, or is
// left as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "teacher/tst_files.h"

namespace {

// A folder of its own, let go of with the test.
struct TempFolder {
  std::string path;
  TempFolder() {
    // A writable array, as mkdtemp puts the real name over the six X's in place; the string then
    // takes its own copy before the array goes.
    char name[] = "/tmp/khosob-write-XXXXXX";
    path = ::mkdtemp(name);
  }
  ~TempFolder() { std::filesystem::remove_all(path); }
};

std::string Content(const std::string& path) {
  std::string bytes, error;
  EXPECT_TRUE(tst::ReadWhole(path, bytes, error)) << error;
  return bytes;
}

TEST(WriteWholeFrom, PiecesAreJoinedInOrderOverAnOldFileKeepingItsMode) {
  const TempFolder folder;
  const std::string path = folder.path + "/list.csv";
  std::string error;
  ASSERT_TRUE(tst::WriteWhole(path, "old", "", error)) << error;
  // Set by hand after the first write, so the check at the end can tell a kept mode from one given
  // to a new file.
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  std::string expected;
  ASSERT_TRUE(tst::WriteWholeFrom(
      path,
      [&expected](const tst::PutBytes& put) {
        // Pieces run from two bytes ("1,") to six ("2996\r\n"), 14,319 bytes in all, so a lost,
        // doubled or swapped piece shows in the comparison.
        for (int i = 0; i < 3000; ++i) {
          const std::string piece = std::to_string(i) + (i % 7 ? "," : "\r\n");
          expected += piece;
          put(piece);
        }
        // An empty piece must add nothing and must not end the output.
        put("");
      },
      "", error))
      << error;
  EXPECT_EQ(Content(path), expected);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The mask takes off the file type bits, which st_mode holds as well.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(WriteWholeFrom, TheInputItselfOrAFolderIsLeftAsItWas) {
  const TempFolder temp;
  const std::string folder = temp.path;
  const std::string input = folder + "/R.csv";
  std::string error;
  ASSERT_TRUE(tst::WriteWhole(input, "records", "", error)) << error;
  // The first path is the same file as the input argument, the second is a directory. Both must
  // fail with a message, and the records must survive even though the callback offers other bytes.
  for (const std::string& path : {input, folder}) {
    SCOPED_TRACE(path);
    error.clear();
    EXPECT_FALSE(tst::WriteWholeFrom(
        path, [](const tst::PutBytes& put) { put("list"); }, input, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Content(input), "records");
  }
}

}  // namespace
