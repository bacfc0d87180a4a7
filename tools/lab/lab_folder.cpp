#include "lab_folder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "classroom/settings_reader.h"
#include "classroom/sha256.h"

namespace lab {
namespace fs = std::filesystem;

std::string Upper(std::string name) {
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return name;
}

namespace {

bool ReadWhole(const fs::path& path, std::string& bytes, size_t limit) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), {});
  return !in.bad() && bytes.size() <= limit;
}

bool IsTestName(const std::string& name) {
  return name.size() > 4 && Upper(name.substr(name.size() - 4)) == ".TST";
}

// NAME.VUD with NAME 1 to 8 letters or digits, as a question names it; the
// title picture is the program's own.
bool IsPictureName(const std::string& name) {
  if (name.size() < 5 || name.size() > 12 || Upper(name.substr(name.size() - 4)) != ".VUD")
    return false;
  const std::string stem = name.substr(0, name.size() - 4);
  for (char c : stem)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  return Upper(stem) != "TITLE";
}

}  // namespace

std::vector<std::string> LabFolder::PictureNames() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(folder_, ec)) {
    const std::string name = e.path().filename().string();
    std::error_code fileEc;
    if (!IsPictureName(name) || !e.is_regular_file(fileEc)) continue;
    const uintmax_t size = e.file_size(fileEc);
    if (fileEc || size > kMaxServedPictureBytes) continue;
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<std::string> LabFolder::Picture(const std::string& name) {
  // Looked up in the folder's own listing: the name never becomes a path.
  for (const std::string& listed : PictureNames()) {
    if (Upper(listed) != Upper(name)) continue;
    std::string bytes;
    if (ReadWhole(folder_ / listed, bytes, kMaxServedPictureBytes)) return bytes;
  }
  return std::nullopt;
}

LabFolder::LabFolder(fs::path folder) : folder_(std::move(folder)) {}

std::vector<ServedTest> LabFolder::Tests() {
  std::lock_guard lock(mutex_);
  std::map<std::string, ServedTest> now;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(folder_, ec)) {
    const std::string name = e.path().filename().string();
    std::error_code fileEc;
    if (!IsTestName(name) || !e.is_regular_file(fileEc) || name[0] == '.') continue;
    const fs::file_time_type written = e.last_write_time(fileEc);
    const uintmax_t size = e.file_size(fileEc);
    if (fileEc || size > kMaxServedTestBytes) continue;
    const std::string key = Upper(name);
    const auto known = tests_.find(key);
    if (known != tests_.end() && known->second.name == name && known->second.written == written &&
        known->second.bytes.size() == size) {
      now.emplace(key, std::move(known->second));
      continue;
    }
    ServedTest t;
    t.name = name;
    t.written = written;
    if (!ReadWhole(e.path(), t.bytes, kMaxServedTestBytes)) continue;
    t.sha256 = Sha256Hex(t.bytes);
    // Two names that differ in case only: the program would find one of them.
    now.emplace(key, std::move(t));
  }
  tests_ = std::move(now);
  std::vector<ServedTest> out;
  for (const auto& [key, t] : tests_) out.push_back(t);
  return out;
}

std::optional<ServedTest> LabFolder::Test(const std::string& name) {
  for (ServedTest& t : Tests())
    if (Upper(t.name) == Upper(name)) return std::move(t);
  return std::nullopt;
}

std::string LabFolder::SettingsText() {
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(folder_, ec)) {
    if (!IsSettingsFileName(e.path().filename().string())) continue;
    std::string text;
    if (ReadWhole(e.path(), text, 1024 * 1024)) return text;
  }
  return {};
}

ClassroomSettings LabFolder::Settings() {
  return ReadSettingsText(SettingsText()).settings;
}

std::string LabFolder::SettingsForPage() {
  std::istringstream in(SettingsText());
  std::string out, line;
  while (std::getline(in, line)) {
    // A `results = FOLDER` line names a folder of this computer, not of the
    // candidate's browser.
    const SettingsReading alone = ReadSettingsText(line);
    if (alone.settings.recordResults && alone.settings.resultsFolder != "RESULTS") continue;
    out += line + "\n";
  }
  return out;
}

std::optional<fs::path> LabFolder::ResultsFolder() {
  const ClassroomSettings s = Settings();
  if (!s.recordResults) return std::nullopt;
  const fs::path results = fs::path(s.resultsFolder);
  return results.is_absolute() ? results : folder_ / results;
}

}  // namespace lab
