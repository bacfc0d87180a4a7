// The Windows forms of the platform's files and directory search, on a real
// Windows file system (under wine in the test command): UTF-16 names from
// UTF-8, names that differ in case only, bytes kept as written, folders and
// devices refused, the read-only attribute, drive letters and "\".
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/diskio.h"
#include "platform/dos.h"
#include "platform/files.h"
#include "platform/utf16_win32.h"

namespace {

// A fresh folder that is the current folder while a test runs.
class WindowsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    ASSERT_GT(::GetTempPathW(MAX_PATH, temp), 0u);
    static int count = 0;
    folder_ = std::wstring(temp) + L"khosob-win32-" + std::to_wstring(::GetCurrentProcessId()) +
              L"-" + std::to_wstring(++count);
    ASSERT_TRUE(::CreateDirectoryW(folder_.c_str(), nullptr));
    wchar_t here[MAX_PATH];
    ::GetCurrentDirectoryW(MAX_PATH, here);
    saved_ = here;
    ASSERT_TRUE(::SetCurrentDirectoryW(folder_.c_str()));
    IOChecking = false;
    IOResult();
  }
  void TearDown() override {
    ::SetCurrentDirectoryW(saved_.c_str());
    RemoveTree(folder_);
    IOChecking = true;
  }
  static void RemoveTree(const std::wstring& dir) {
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW((dir + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring path = dir + L"\\" + name;
        ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
          RemoveTree(path);
        } else {
          ::DeleteFileW(path.c_str());
        }
      } while (::FindNextFileW(search, &found));
      ::FindClose(search);
    }
    ::RemoveDirectoryW(dir.c_str());
  }
  // Writes `bytes` to `name` through the W calls, as another program would.
  static void Put(const std::string& name, const std::string& bytes) {
    HANDLE file = ::CreateFileW(Utf16Of(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << name;
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(file);
  }
  static std::string ReadAll(const std::string& name) {
    TextFile f;
    Assign(f, name);
    Reset(f);
    std::string bytes;
    if (IOResult() != 0) return "(not opened)";
    while (!Eof(f)) bytes += static_cast<char>(ReadByte(f));
    Close(f);
    return bytes;
  }
  std::wstring folder_, saved_;
};

TEST_F(WindowsFiles, KeepsEveryByteAsWritten) {
  // Line ends, a lone CR, and a byte 0x1A in the middle, where the text mode
  // of the C run time would stop or change them.
  const std::string bytes =
      "A\r\nB\nC\rD\x1A"
      "E";
  TextFile f;
  Assign(f, "BYTES.TXT");
  Rewrite(f);
  ASSERT_EQ(IOResult(), 0);
  std::fwrite(bytes.data(), 1, bytes.size(), f.fp);
  Close(f);
  ASSERT_EQ(IOResult(), 0);
  ByteFile b;
  Assign(b, "BYTES.TXT");
  Reset(b);
  ASSERT_EQ(IOResult(), 0);
  EXPECT_EQ(FileSize(b), static_cast<int64_t>(bytes.size()));
  std::string back(bytes.size() + 4, '\0');
  uint32_t got = 0;
  BlockRead(b, back.data(), static_cast<uint32_t>(back.size()), got);
  Close(b);
  back.resize(got);
  EXPECT_EQ(back, bytes);
  // The text reader stops at the 0x1A, as on DOS.
  EXPECT_EQ(ReadAll("BYTES.TXT"), "A\r\nB\nC\rD");
}

TEST_F(WindowsFiles, NamesInUtf8ReachWindowsAsTheirCharacters) {
  Put("ทดสอบ.TST", "x");
  EXPECT_EQ(ReadAll("ทดสอบ.TST"), "x");
  // Found by the W search under the same UTF-8 name.
  std::vector<std::string> names;
  ASSERT_TRUE(ListDirectory("", names));
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0], "ทดสอบ.TST");
  // A file the program creates has the name it was given.
  TextFile f;
  Assign(f, "ผล.TXT");
  Rewrite(f);
  Close(f);
  EXPECT_NE(::GetFileAttributesW(L"\u0E1C\u0E25.TXT"), INVALID_FILE_ATTRIBUTES);
}

TEST_F(WindowsFiles, NamesThatDifferInCaseAreOneFile) {
  Put("main.tst", "one");
  EXPECT_EQ(ReadAll("MAIN.TST"), "one");
  EXPECT_EQ(ResolveName("MAIN.TST"), "MAIN.TST");  // Windows finds it as given
  TextFile f;
  Assign(f, "Main.Tst");
  CreateNew(f);
  EXPECT_EQ(IOResult(), kIoAccessDenied);  // the same file: never emptied
  EXPECT_EQ(ReadAll("main.tst"), "one");
}

TEST_F(WindowsFiles, RefusesWhatIsNoFile) {
  ASSERT_TRUE(::CreateDirectoryW(L"FOLDER.TST", nullptr));
  struct Case {
    const char* name;
    int result;
  };
  const Case cases[] = {
      {"FOLDER.TST", kIoAccessDenied},  // a folder, for reading
      {"CON", kIoAccessDenied},         // a device: nothing waits on it
      {"NUL", kIoAccessDenied},
      {"MISSING.TST", kIoFileNotFound},
      {"NOFOLDER\\MISSING.TST", kIoPathNotFound},
      {"NOFOLDER/MISSING.TST", kIoPathNotFound},
  };
  for (const Case& c : cases) {
    TextFile f;
    Assign(f, c.name);
    Reset(f);
    EXPECT_EQ(IOResult(), c.result) << c.name;
    EXPECT_EQ(f.fp, nullptr) << c.name;
  }
  TextFile f;
  Assign(f, "FOLDER.TST");
  Rewrite(f);
  EXPECT_EQ(IOResult(), kIoAccessDenied);
}

TEST_F(WindowsFiles, TheReadOnlyAttributeRefusesAndShows) {
  Put("KEEP.TST", "kept");
  ASSERT_TRUE(::SetFileAttributesW(L"KEEP.TST", FILE_ATTRIBUTE_READONLY));
  TextFile f;
  Assign(f, "KEEP.TST");
  Rewrite(f);
  EXPECT_EQ(IOResult(), kIoAccessDenied);
  EXPECT_EQ(ReadAll("KEEP.TST"), "kept");
  SearchRec rec;
  FindFirst("*.TST", AnyFile, rec);
  ASSERT_EQ(DosError, 0);
  EXPECT_EQ(rec.name.str(), "KEEP.TST");
  EXPECT_NE(rec.attr & ReadOnly, 0);
  EXPECT_EQ(rec.size, 4u);
}

TEST_F(WindowsFiles, SearchesWithDriveLettersAndBackslashes) {
  Put("B.TST", "");
  Put("A.TST", "12");
  ASSERT_TRUE(::CreateDirectoryW(L"SUB", nullptr));
  Put("SUB\\C.TST", "");
  Put("NOTE.TXT", "");
  // The current folder as Windows names it: a drive letter and "\".
  const std::string here = FExpand("");
  ASSERT_GE(here.size(), 3u);
  EXPECT_EQ(here[1], ':');
  EXPECT_EQ(here.back(), '\\');
  struct Case {
    std::string pattern;
    std::vector<std::string> found;
  };
  const Case cases[] = {
      {"*.TST", {"A.TST", "B.TST"}},
      {here + "*.tst", {"A.TST", "B.TST"}},
      {"SUB\\*.TST", {"C.TST"}},
      {"SUB/*.*", {"C.TST"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> found;
    SearchRec rec;
    FindFirst(c.pattern, Archive | ReadOnly, rec);
    while (DosError == 0) {
      found.push_back(rec.name.str());
      FindNext(rec);
    }
    EXPECT_EQ(found, c.found) << c.pattern;
  }
  std::string dir, name, ext;
  FSplit(here + "A.TST", dir, name, ext);
  EXPECT_EQ(dir, here);
  EXPECT_EQ(name, "A");
  EXPECT_EQ(ext, ".TST");
  SearchRec rec;
  FindFirst("NOWHERE\\*.TST", AnyFile, rec);
  EXPECT_EQ(DosError, 3);
}

}  // namespace
