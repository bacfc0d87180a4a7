// A fresh directory that is the current directory while a test runs.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class TempCurrentDir {
 public:
  TempCurrentDir() {
    std::string templ =
        (std::filesystem::temp_directory_path() / "khosob-services-XXXXXX").string();
    if (::mkdtemp(templ.data()) == nullptr) std::abort();
    path_ = templ;
    saved_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~TempCurrentDir() {
    std::filesystem::current_path(saved_);
    std::error_code ignored;
    // Read-only files left by a test must not stop the clean-up.
    for (auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(path_, ignored);
  }
  TempCurrentDir(const TempCurrentDir&) = delete;
  TempCurrentDir& operator=(const TempCurrentDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Writes `bytes` to the file `name` (relative to this directory).
  static void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream out(name, std::ios::binary);
    out << bytes;
  }

 private:
  std::filesystem::path path_;
  std::filesystem::path saved_;
};
