// Small test files written for one case each, in a folder of their own.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "screen/displaycode.h"

namespace tstfixture {

namespace fs = std::filesystem;

class TempDir {
 public:
  TempDir() {
    static int serial = 0;
    dir_ = fs::temp_directory_path() /
           ("khosob-tst-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    fs::create_directories(dir_);
  }
  ~TempDir() { fs::remove_all(dir_); }

  std::string Write(const std::string& name, const std::string& bytes) const {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

 private:
  fs::path dir_;
};

// UTF-8 text in the display code; a fixture that cannot be encoded is a
// fault of the test.
inline std::string Dc(const std::string& utf8) {
  std::string out;
  displaycode::EncodeError err;
  EXPECT_TRUE(displaycode::EncodeUtf8(utf8, out, err))
      << "line " << err.line << " column " << err.column;
  return out;
}

// One question: its text lines (padded with empty lines to nine), then the
// key line; every line ended by a line feed.
inline std::string Record(const std::vector<std::string>& text, const std::string& key) {
  std::string r;
  for (size_t i = 0; i < 9; ++i) r += (i < text.size() ? text[i] : "") + "\n";
  return r + key + "\n";
}

inline std::string Good(const std::string& first = "Which one?") {
  return Record({first, "A. one", "B. two", "C. three"}, "B");
}

inline std::string Goods(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += Good("Question " + std::to_string(i + 1));
  return s;
}

}  // namespace tstfixture
