// The teacher's folder as the lab serves it: its .TST files (by name, with
// their bytes and SHA-256) and its KHOSOB.INI, read again whenever a file
// changed, so that a test put in while the server runs is offered at once.
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "classroom/settings.h"

namespace lab {

struct ServedTest {
  std::string name;  // as the folder has it
  std::string bytes;
  std::string sha256;
  std::filesystem::file_time_type written;
};

class LabFolder {
 public:
  explicit LabFolder(std::filesystem::path folder);

  // The tests now in the folder, by their names in capitals.
  std::vector<ServedTest> Tests();
  // The test of that name (without regard to case), as it is now.
  std::optional<ServedTest> Test(const std::string& name);
  // The question pictures of the folder (NAME.VUD, NAME 1 to 8 letters or
  // digits, the title picture left out), as they are now, by name; the
  // bytes stay unread by the server: the program reads them as ever.
  std::vector<std::string> PictureNames();
  // The bytes of the picture of that name (without regard to case), as it
  // is now; nothing when the folder has no such picture.
  std::optional<std::string> Picture(const std::string& name);
  // KHOSOB.INI's settings ("" text and the defaults when there is none).
  ClassroomSettings Settings();
  // The settings file as the page takes it: the text, without a `results =
  // FOLDER` line (the page keeps its copy of the records in the browser's
  // own RESULTS, the server writes into FOLDER).
  std::string SettingsForPage();
  // The folder the records go into: `results =` of KHOSOB.INI against the
  // folder; nullopt when the settings turn recording off.
  std::optional<std::filesystem::path> ResultsFolder();
  const std::filesystem::path& Path() const { return folder_; }

 private:
  std::string SettingsText();

  std::filesystem::path folder_;
  std::mutex mutex_;
  std::map<std::string, ServedTest> tests_;  // by the name in capitals
};

// The largest question picture served: a whole page of one, with room.
inline constexpr size_t kMaxServedPictureBytes = 512 * 1024;

// The largest test file served.
inline constexpr size_t kMaxServedTestBytes = 8 * 1024 * 1024;

// `name` in ASCII capitals.
std::string Upper(std::string name);

}  // namespace lab
