// std::filesystem paths from and to the program's names, which are UTF-8.
// On Windows a path made from a std::string reads it in the C run time's
// code page, not as UTF-8: these read and give UTF-8 in every build.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

inline std::filesystem::path Utf8Path(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string Utf8Name(const std::filesystem::path& path) {
  const std::u8string name = path.u8string();
  return std::string(name.begin(), name.end());
}
