// Every input that the fuzz targets keep, replayed through the very same
// target code in every build: the seed corpora, which show that each target
// still runs, and the inputs that once found a fault, which must never find
// it again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../../../fuzz/attempt_journal_target.h"
#include "../../../fuzz/extra_time_target.h"
#include "../../../fuzz/keyscript_target.h"
#include "../../../fuzz/lab_names_target.h"
#include "../../../fuzz/lab_request_target.h"
#include "../../../fuzz/paper_sheet_target.h"
#include "../../../fuzz/pending_target.h"
#include "../../../fuzz/question_picture_target.h"
#include "../../../fuzz/screenimage_target.h"
#include "../../../fuzz/settings_target.h"
#include "../../../fuzz/testfile_target.h"
#include "../../../fuzz/text_target.h"
#include "../../../fuzz/tunes_target.h"
#include "../../../fuzz/web_keys_target.h"
#include "../../../fuzz/web_open_target.h"
#include "../../../fuzz/web_records_target.h"

namespace {

namespace fs = std::filesystem;

using Target = int (*)(const uint8_t*, size_t);

// The files of fuzz/<kind>/<name>/, in name order.
std::vector<fs::path> Inputs(const std::string& kind, const std::string& name) {
  std::vector<fs::path> files;
  const fs::path dir = fs::path(KHOSOB_SOURCE_DIR) / "fuzz" / kind / name;
  if (!fs::is_directory(dir)) return files;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// Runs every kept input of the target; returns how many there were. A fault
// aborts the test program, which names the input last started on stderr.
int Replay(const std::string& name, Target target) {
  std::vector<fs::path> files = Inputs("corpus", name);
  const std::vector<fs::path> regressions = Inputs("regressions", name);
  files.insert(files.end(), regressions.begin(), regressions.end());
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    std::fprintf(stderr, "replaying %s\n", file.string().c_str());
    target(bytes.data(), bytes.size());
  }
  return static_cast<int>(files.size());
}

struct Case {
  const char* name;
  Target target;
};
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class FuzzReplay : public ::testing::TestWithParam<Case> {};

TEST_P(FuzzReplay, EveryKeptInputRunsCleanly) {
  EXPECT_GT(Replay(GetParam().name, GetParam().target), 0)
      << "fuzz/corpus/" << GetParam().name << " holds no input";
}

INSTANTIATE_TEST_SUITE_P(
    Targets, FuzzReplay,
    ::testing::Values(Case{"testfile", fuzzsupport::FuzzTestLoader},
                      Case{"screenimage", fuzzsupport::FuzzScreenImage},
                      Case{"question_picture", fuzzsupport::FuzzQuestionPicture},
                      Case{"keyscript", fuzzsupport::FuzzKeyScript},
                      Case{"tunes", fuzzsupport::FuzzTune}, Case{"text", fuzzsupport::FuzzDrawText},
                      Case{"settings", fuzzsupport::FuzzSettings},
                      Case{"attempt_journal", fuzzsupport::FuzzAttemptJournal},
                      Case{"pending", fuzzsupport::FuzzPendingDelivery},
                      Case{"web_keys", fuzzsupport::FuzzWebKeys},
                      Case{"web_open", fuzzsupport::FuzzWebOpen},
                      Case{"web_records", fuzzsupport::FuzzWebRecords},
                      Case{"lab_request", fuzzsupport::FuzzLabRequest},
                      Case{"extra_time", fuzzsupport::FuzzExtraTime},
                      Case{"lab_names", fuzzsupport::FuzzLabNames},
                      Case{"paper_sheet", fuzzsupport::FuzzPaperSheet},
                      Case{"paper_versions", fuzzsupport::FuzzPaperVersions}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
