// The inputs that the page's fuzz targets keep, replayed through the same
// target code in every build.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../../../fuzz/web_keys_target.h"
#include "../../../fuzz/web_open_target.h"

namespace {

namespace fs = std::filesystem;

// Runs one fuzz target over every file kept for it, first in the corpus folder and then in the
// regressions folder, and returns how many inputs it ran. A folder that does not exist is skipped,
// so the tests ask for a count above zero: a target with no inputs in either place fails instead
// of passing unnoticed.
int Replay(const std::string& name, int (*target)(const uint8_t*, size_t)) {
  int count = 0;
  for (const char* kind : {"corpus", "regressions"}) {
    const fs::path dir = fs::path(KHOSOB_SOURCE_DIR) / "fuzz" / kind / name;
    if (!fs::is_directory(dir)) continue;
    std::vector<fs::path> files;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) files.push_back(e.path());
    // A directory is listed in no fixed order; sorting gives each run the same sequence.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      std::ifstream in(file, std::ios::binary);
      const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
      // Printed before the call, so that a crash leaves the name of its input on stderr.
      std::fprintf(stderr, "replaying %s\n", file.string().c_str());
      target(bytes.data(), bytes.size());
      ++count;
    }
  }
  return count;
}

TEST(WebFuzzReplay, EveryKeptInputRuns) {
  EXPECT_GT(Replay("web_keys", fuzzsupport::FuzzWebKeys), 0);
  EXPECT_GT(Replay("web_open", fuzzsupport::FuzzWebOpen), 0);
}

}  // namespace
