// What the fuzz targets share: a private current folder for the files that
// the program reads, and a fresh headless machine for every input.
//
// The target bodies live in headers (<name>_target.h) so that the same code
// runs under libFuzzer and in the unit test that replays the inputs kept in
// fuzz/corpus and fuzz/regressions in every build (the teacher's tool's
// inputs are replayed through khosob-tst itself).
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "hosts/headless/headless_host.h"
#include "platform/graph.h"
#include "screen/graphics.h"

namespace fuzzsupport {

// A fault that the sanitizers cannot see (a broken promise of the code under
// test): reported plainly and then aborted, which libFuzzer and the unit test
// both count as a failure.
#define FUZZ_CHECK(condition)                                                            \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (0)

inline std::string_view Bytes(const uint8_t* data, size_t size) {
  return std::string_view(reinterpret_cast<const char*>(data), size);
}

// A temporary folder, made once per process and removed when it ends
// normally. While a ScratchFolder lives it is the current folder, so that
// the program finds its files by their plain names; the folder before comes
// back afterwards (libFuzzer itself works with paths relative to it).
class ScratchFolder {
 public:
  ScratchFolder() : saved_(std::filesystem::current_path()) {
    std::filesystem::current_path(Path());
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::current_path(saved_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

 private:
  struct Made {
    std::filesystem::path path;
    Made() {
      std::string templ = (std::filesystem::temp_directory_path() / "khosob-fuzz-XXXXXX").string();
      if (::mkdtemp(templ.data()) == nullptr) std::abort();
      path = templ;
    }
    ~Made() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  };
  static const std::filesystem::path& Path() {
    static Made made;
    return made.path;
  }
  std::filesystem::path saved_;
};

// Writes the input as a file of the scratch folder (a ScratchFolder must be
// alive).
inline void WriteInputFile(const char* name, std::string_view bytes) {
  std::FILE* f = std::fopen(name, "wb");
  if (f == nullptr) std::abort();
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
  std::fclose(f);
}

// A headless host that lives for one input, so that its trace never grows
// past what one input makes. Waiting for a key with nothing to give is a
// fault of the target: no reader of a file may wait for the keyboard.
class InputHost {
 public:
  InputHost() : host_(std::make_unique<HeadlessHost>()) {
    host_->SetOnScriptEnd([] {
      std::fputs("the code under test waits for a key\n", stderr);
      std::abort();
    });
    AttachHost(host_.get());
  }
  ~InputHost() { AttachHost(nullptr); }
  InputHost(const InputHost&) = delete;
  InputHost& operator=(const InputHost&) = delete;

  HeadlessHost& host() { return *host_; }

 private:
  std::unique_ptr<HeadlessHost> host_;
};

// Graphics mode on the colour adapter, entered once per process (its pages
// start black), with page 0 active and shown and the whole screen as the
// viewport. The pages are not cleared between inputs: clearing costs more
// than most inputs, and no target's result depends on what an earlier one
// drew.
inline void StartGraphicsOnce() {
  static bool started = false;
  if (!started) {
    StartGraphics();
    started = true;
  }
  SetActivePage(0);
  SetVisualPage(0);
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
}

}  // namespace fuzzsupport
