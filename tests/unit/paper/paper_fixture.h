// A test file for the paper tests: questions of three, four and five
// answers, in the display code, written into a folder of its own.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "screen/displaycode.h"

namespace paperfixture {

inline std::string Encoded(const std::string& utf8) {
  std::string out;
  displaycode::EncodeError error;
  displaycode::EncodeUtf8(utf8, out, error);
  return out;
}

// The i-th question's answers (3 + i % 3 of them) and its key.
inline int AnswersOf(int i) {
  return 3 + i % 3;
}
inline int KeyOf(int i) {
  return 1 + (i * 7) % AnswersOf(i);
}

// A test of `count` questions; KHOSOB.INI beside it shuffles questions and
// answers when `shuffle`.
inline std::string WriteTest(const std::string& folder, int count, bool shuffle) {
  static const char* const kLabels[] = {"ก", "ข", "ค", "ง", "จ"};
  static const char* const kWords[] = {"น้ำ", "ไฟ", "ดิน", "ลม", "ต้นไม้", "ภูเขา", "แม่น้ำ"};
  std::string text;
  for (int i = 1; i <= count; ++i) {
    std::string lines[10];
    lines[0] = "ข้อใดเป็นคำตอบของคำถามที่ " + std::to_string(i) + " เรื่อง" + kWords[i % 7];
    for (int a = 0; a < AnswersOf(i); ++a)
      lines[1 + a] = std::string(kLabels[a]) + ". " + kWords[(i + a) % 7] + "ข้อ " +
                     std::to_string(i) + "." + std::to_string(a + 1);
    for (int k = 1 + AnswersOf(i); k < 9; ++k) lines[k] = "";
    lines[9] = kLabels[KeyOf(i) - 1];
    for (const std::string& l : lines) text += Encoded(l) + "\r\n";
  }
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/PAPER.TST";
  std::ofstream(path, std::ios::binary) << text;
  std::ofstream(folder + "/KHOSOB.INI")
      << (shuffle ? "shuffle-answers = yes\nshuffle-questions = yes\n" : "shuffle-questions = no\n")
      << "school = โรงเรียนบ้านหนองบัว\nsubject = วิทยาศาสตร์\n";
  return path;
}

inline std::string TempFolder(const char* name) {
  std::string base = std::filesystem::temp_directory_path() /
                     ("khosob-paper-" + std::to_string(getpid()) + "-" + name);
  std::filesystem::remove_all(base);
  std::filesystem::create_directories(base);
  return base;
}

}  // namespace paperfixture
