// A headless machine in graphics mode for driving the test engine's screens
// with scripted keys, and a folder of its own for the test files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

#include "classroom/settings.h"
#include "hosts/headless/headless_host.h"
#include "platform/graph.h"
#include "platform/system.h"
#include "screen/graphics.h"
#include "shell/startup.h"
#include "trace_texts.h"

struct ScriptEnded : std::runtime_error {
  ScriptEnded() : std::runtime_error("script ended") {}
};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_.SetOnScriptEnd([] { throw ScriptEnded(); });
    AttachHost(&host_);
    StartGraphics();
    highlightBuffer = static_cast<uint8_t*>(GetMem(ImageSize(0, 0, GetMaxX(), 90)));
    dir_ = std::filesystem::temp_directory_path() /
           ("khosob-engine-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    cwd_ = std::filesystem::current_path();
    // The sessions' results records go into the test's own folder.
    ClassroomSettings settings;
    settings.resultsFolder = (dir_ / "RESULTS").string();
    UseSettings(settings);
    // Records kept on the computer stay in the test's folder too.
    const char* data = std::getenv("XDG_DATA_HOME");
    savedDataHome_ = data ? std::optional<std::string>(data) : std::nullopt;
    ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
  }
  void TearDown() override {
    FreeMem(highlightBuffer, ImageSize(0, 0, GetMaxX(), 90));
    highlightBuffer = nullptr;
    CloseGraph();
    std::filesystem::current_path(cwd_);
    std::filesystem::remove_all(dir_);
    UseSettings(ClassroomSettings{});
    if (savedDataHome_)
      ::setenv("XDG_DATA_HOME", savedDataHome_->c_str(), 1);
    else
      ::unsetenv("XDG_DATA_HOME");
  }

  void Keys(const std::string& script) {
    std::string error;
    ASSERT_TRUE(host_.AddScript(script, error)) << error;
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    const auto path = dir_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  // The texts drawn so far, as "X Y TEXT".
  std::vector<std::string> Texts() const { return TracedTexts(host_.Trace()); }
  bool Drew(const std::string& xyText) const {
    for (const auto& t : Texts())
      if (t == xyText) return true;
    return false;
  }

  HeadlessHost host_;
  std::filesystem::path dir_;
  std::filesystem::path cwd_;
  std::optional<std::string> savedDataHome_;
};

// One question of ten lines with the given first line, answers and key.
inline std::string Question(const std::string& first, const std::string& key, int answers = 4,
                            char label = 'A') {
  std::string s = first + "\r\n";
  for (int i = 0; i < 8; ++i) {
    if (i < answers)
      s += std::string(1, char(label + i)) + ". answer\r\n";
    else
      s += "\r\n";
  }
  return s + key + "\r\n";
}
