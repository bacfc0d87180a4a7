// A headless machine for the shell's tests: a fresh current folder, the
// headless host (colour or monochrome) with a key script, graphics mode with
// the program's viewport, and the two image buffers.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "platform/crt.h"
#include "platform/graph.h"
#include "screen/graphics.h"
#include "shell/imagebuffers.h"
#include "shell/startup.h"

struct ScriptEnded : std::runtime_error {
  ScriptEnded() : std::runtime_error("the script ended while the program waits for a key") {}
};

// The current folder for one test, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    std::string templ = (std::filesystem::temp_directory_path() / "khosob-shell-XXXXXX").string();
    if (::mkdtemp(templ.data()) == nullptr) std::abort();
    path_ = templ;
    saved_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~TempFolder() {
    std::filesystem::current_path(saved_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  static void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }

 private:
  std::filesystem::path path_, saved_;
};

class ShellTest : public ::testing::Test {
 protected:
  // Graphics on the colour adapter (or the monochrome one), the viewport as
  // the program sets it, and the buffers allocated and cleared.
  void StartMachine(bool mono = false, LocalTime start = {}) {
    HeadlessOptions options;
    options.mono = mono;
    options.start = start;
    host_ = std::make_unique<HeadlessHost>(options);
    host_->SetOnScriptEnd([] { throw ScriptEnded(); });
    AttachHost(host_.get());
    CheckBreak = false;
    StartGraphics();
    SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
    if (monoMode) SetViewPort(40, 0, GetMaxX(), GetMaxY(), true);
    ClearViewPort();
    AllocateImageBuffers();
    GetImage(titleX, titleY, 500, 300, titleImage);
    screenPage = 1;
    menuItem = 1;
    tunePending = 0;
    started_ = true;
  }
  void TearDown() override {
    if (!started_) return;
    ReleaseImageBuffers();
    CloseGraph();
    monoMode = false;
    started_ = false;
  }

  void Keys(const std::string& script) {
    std::string error;
    ASSERT_TRUE(host_->AddScript(script, error)) << error;
  }

  // The trace's "text" events as (x, y, text).
  struct Drawn {
    int x, y;
    std::string text;
  };
  std::vector<Drawn> TextsDrawn() const {
    std::vector<Drawn> out;
    for (const std::string& line : host_->Trace()) {
      std::vector<std::string> f;
      size_t start = 0;
      for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        f.push_back(line.substr(start, tab - start));
      f.push_back(line.substr(start));
      if (f.size() >= 6 && f[1] == "text") out.push_back({std::stoi(f[2]), std::stoi(f[3]), f[5]});
    }
    return out;
  }
  int CountTrace(const std::string& event) const {
    int n = 0;
    for (const std::string& line : host_->Trace()) {
      const size_t tab = line.find('\t');
      if (tab != std::string::npos && line.compare(tab + 1, event.size(), event) == 0) ++n;
    }
    return n;
  }

  // A pixel of the visible page in viewport coordinates of the layout.
  int VisiblePixel(int x, int y) const {
    const int shift = monoMode ? 40 : 0;
    return PagePixels(GetVisualPage())[y * ScreenWidth() + x + shift];
  }

  TempFolder folder_;
  std::unique_ptr<HeadlessHost> host_;
  bool started_ = false;
};
