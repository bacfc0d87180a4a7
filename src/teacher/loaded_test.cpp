#include "teacher/loaded_test.h"

#include <unistd.h>
#ifdef _WIN32
#include <process.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "teacher/i18n.h"
#include "teacher/tst_files.h"

namespace tst {

namespace {

class Recorder : public LoadObserver {
 public:
  explicit Recorder(LoadedTest& test) : test_(test) {}

  void LineRead(int physicalLine, int question, int lineInRecord, int keptBytes,
                bool cut) override {
    const LoadedLine line{physicalLine, question, lineInRecord, keptBytes, cut};
    if (lineInRecord >= 1 && lineInRecord <= kTextLines + 1) {
      current_.lines[lineInRecord] = line;
      current_.linesRead = lineInRecord;
    }
    if (static_cast<int>(test_.physical.size()) <= physicalLine)
      test_.physical.resize(physicalLine + 1);
    test_.physical[physicalLine].push_back(line);
    last_ = line;
  }

  void RecordStored(int question) override {
    current_.record = testQuestions[question];
    current_.key = testKeys[question];
    test_.questions.push_back(current_);
    current_ = LoadedQuestion{};
  }

  void EmptyRecordStart(int physicalLine, int question) override {
    test_.empty = true;
    test_.emptyLine = physicalLine;
    test_.emptyQuestion = question;
    // The empty line shares its physical line with a line cut before it.
    const auto& pieces = test_.physical[physicalLine];
    test_.emptyAfterCut = pieces.size() >= 2 && pieces[pieces.size() - 2].cut;
  }

  void LimitReached(bool moreFollows) override {
    test_.limitReached = true;
    test_.limitLine = last_.physicalLine + 1;
    test_.contentFollows = moreFollows;
  }

  // The loader's "the file goes on" counts line ends too: after the 50th
  // question only bytes the loader keeps are text that is never read.
  void SettleWhatFollows() {
    if (!test_.contentFollows) return;
    if (last_.cut) return;  // the rest of that very line follows
    test_.contentFollows = TextFrom(test_.raw, test_.limitLine);
  }

 private:
  LoadedTest& test_;
  LoadedQuestion current_;
  LoadedLine last_;
};

std::string MeaningOf(int io) {
  switch (io) {
    case kIoFileNotFound:
      return teacher::Tr("no such file");
    case kIoPathNotFound:
      return teacher::Tr("no such folder");
    case kIoAccessDenied:
      return teacher::Tr("access denied (or it is a folder)");
    case kIoTooManyFiles:
      return teacher::Tr("too many open files");
    default:
      return teacher::Fmt(teacher::Tr("read error (I/O result %d)"), io);
  }
}

}  // namespace

bool TextFrom(const std::string& raw, int line) {
  size_t pos = 0;
  for (int l = 1; l < line && pos < raw.size(); ++pos)
    if (raw[pos] == '\n') ++l;
  for (; pos < raw.size(); ++pos) {
    const uint8_t c = static_cast<uint8_t>(raw[pos]);
    if (c == 0x1A && pos > 0) return false;  // the end mark
    if (!IsSkippedByte(c)) return true;
  }
  return false;
}

LoadedTest ReadAsProgram(const std::string& path) {
  LoadedTest test;
  TextFile f;
  Assign(f, path);
  std::string rawError;
  const bool opens = FileExists(f);
  if (!ReadWhole(ResolveName(path), test.raw, rawError) || !opens) {
    // "-" is no file the program could open (to the command line it is
    // standard input).
    const bool noName = path.empty() || path == "-";
    test.error =
        rawError.empty() || noName ? std::string(teacher::Tr("cannot be opened")) : rawError;
    return test;
  }
  // A read error must not end the tool as it ends the program: with
  // checking off it is kept for IOResult, and the reading is the same.
  const bool checking = IOChecking;
  IOChecking = false;
  Recorder recorder(test);
  testEmpty = false;
  int16_t count = 0;
  // Under this name the loader keeps the file's order.
  LoadTestObserved(f, LenString<120>("HELP.TXT"), count, &recorder);
  const int io = IOResult();
  IOChecking = checking;
  if (io != 0) {
    test.error = MeaningOf(io);
    return test;
  }
  test.readable = true;
  test.empty = testEmpty;
  test.count = testEmpty ? 0 : count;
  recorder.SettleWhatFollows();
  return test;
}

#ifdef _WIN32
// Windows has no mkdtemp: a folder of a name of this process's own, made
// new (never one that is there already).
LoadedTest ReadBytesAsProgram(std::string_view bytes) {
  namespace fs = std::filesystem;
  LoadedTest test;
  std::error_code ec;
  const fs::path temp = fs::temp_directory_path(ec);
  fs::path folder;
  static unsigned count = 0;
  for (int tries = 0; tries < 100 && folder.empty(); ++tries) {
    const fs::path candidate =
        temp / ("khosob-tst." + std::to_string(::_getpid()) + "." + std::to_string(++count));
    if (fs::create_directory(candidate, ec)) folder = candidate;
  }
  if (folder.empty()) {
    test.error = "cannot make a temporary folder to read the text in";
    return test;
  }
  const fs::path path = folder / "TEXT.TST";
  const std::u8string name = path.u8string();
  std::string error;
  if (WriteWhole(std::string(name.begin(), name.end()), bytes, "", error))
    test = ReadAsProgram(std::string(name.begin(), name.end()));
  else
    test.error = error;
  fs::remove_all(folder, ec);
  return test;
}
#else
LoadedTest ReadBytesAsProgram(std::string_view bytes) {
  const char* tmp = std::getenv("TMPDIR");
  std::string folder =
      std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/khosob-tst.XXXXXX";
  std::vector<char> name(folder.begin(), folder.end());
  name.push_back('\0');
  LoadedTest test;
  if (::mkdtemp(name.data()) == nullptr) {
    test.error = teacher::Tr("cannot make a temporary folder to read the text in");
    return test;
  }
  folder = name.data();
  const std::string path = folder + "/TEXT.TST";
  std::string error;
  if (WriteWhole(path, bytes, "", error))
    test = ReadAsProgram(path);
  else
    test.error = error;
  ::unlink(path.c_str());
  ::rmdir(folder.c_str());
  return test;
}
#endif

}  // namespace tst
