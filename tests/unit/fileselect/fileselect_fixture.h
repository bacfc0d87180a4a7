// A headless machine in graphics mode, working in a folder of its own, for
// the file selection, the directory list and the disk-error dialog.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "diskerr/diskerr.h"
#include "hosts/headless/headless_host.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/system.h"
#include "screen/graphics.h"
#include "shell/startup.h"
#include "testengine/filelist.h"
#include "trace_texts.h"

// Thrown when the program asks for input after the last scripted key. It unwinds out of a wait
// that would otherwise have no end, and a test may catch it to look at the screen as it stood.
struct ScriptEnded : std::runtime_error {
  ScriptEnded() : std::runtime_error("script ended") {}
};

// The headless host that also keeps the visible page each time the program
// waits for a key, to compare the screen between two moments.
class SnapshotHost : public HeadlessHost {
 public:
  std::optional<BiosKey> WaitEvent(std::optional<uint64_t> deadlineMs, bool forKey) override {
    // Pure time waits are skipped, and so is a moment without a visible page to copy.
    if (forKey && GetVisualPage() >= 0 && PagePixels(GetVisualPage()) != nullptr) {
      const uint8_t* page = PagePixels(GetVisualPage());
      // One byte per pixel, copied because the program goes on drawing on the page. The copy
      // precedes the wait, so the first snapshot is the screen at the first key wait.
      snapshots.emplace_back(page, page + ScreenWidth() * ScreenHeight());
    }
    return HeadlessHost::WaitEvent(deadlineMs, forKey);
  }
  std::vector<std::vector<uint8_t>> snapshots;
};

class FileSelectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_.SetOnScriptEnd([] { throw ScriptEnded(); });
    AttachHost(&host_);
    StartGraphics();
    // ImageSize depends on the screen width, so graphics must already run. TearDown frees with the
    // same size and therefore does so before CloseGraph.
    highlightBuffer = static_cast<uint8_t*>(GetMem(ImageSize(0, 0, GetMaxX(), 90)));
    cwd_ = std::filesystem::current_path();
    // Process id and test name keep tests that run side by side out of each other's folder.
    dir_ = std::filesystem::temp_directory_path() /
           ("khosob-fileselect-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
    InstallCritErrorHandler();
    ClearInjectedFailures();
    // The selection tests rely on these values: they expect page 0 after the screen is shown, and
    // menuItem 2 with MAIN.TST when nothing new is chosen.
    screenPage = 1;
    menuItem = 2;
    testFileName = LenString<120>("MAIN.TST");
  }
  void TearDown() override {
    ReleaseFileList();
    ClearInjectedFailures();
    FreeMem(highlightBuffer, ImageSize(0, 0, GetMaxX(), 90));
    highlightBuffer = nullptr;
    CloseGraph();
    // Leaves the scratch folder before it is deleted.
    std::filesystem::current_path(cwd_);
    std::error_code ignored;
    // A test may have made the folder read-only; without the owner's rights its files could not be
    // deleted.
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(dir_, ignored);
  }

  void Keys(const std::string& script) {
    std::string error;
    // A failed ASSERT returns from Keys only; the calling test runs on.
    ASSERT_TRUE(host_.AddScript(script, error)) << error;
  }
  void Write(const std::string& name, const std::string& bytes = "") {
    // The temporary stream closes at the end of the statement, so the file is complete when Write
    // returns.
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  // The texts drawn so far, as "X Y TEXT".
  std::vector<std::string> Texts() const { return TracedTexts(host_.Trace()); }
  bool Drew(const std::string& xyText) const {
    for (const auto& t : Texts())
      if (t == xyText) return true;
    return false;
  }
  bool DrewSomewhere(const std::string& part) const {
    for (const auto& t : Texts())
      if (t.find(part) != std::string::npos) return true;
    return false;
  }
  // Root is not held back by permission bits, so a test that needs a refused write must skip
  // itself.
  static bool RunningAsRoot() { return ::geteuid() == 0; }

  SnapshotHost host_;
  std::filesystem::path dir_;
  std::filesystem::path cwd_;
};
