// The whole program on a headless machine whose disk or window fails at a
// chosen moment. Each run happens in a child process (a death test), since
// the program ends the process; the child writes its trace to a file that
// the test reads afterwards.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "platform/crt.h"
#include "platform/dos.h"
#include "shell/startup.h"

// The headless host with actions at chosen moments: after a number of the
// script's keys have been used, or once a number of tones have sounded. The
// window host ends the program from its wait when the window is closed;
// an action that calls Halt(0) here does the same.
class FaultHost : public HeadlessHost {
 public:
  enum class Moment {
    kKeyWait,  // the program waits for a key
    kAnyWait,  // any wait: a delay, a beep, a note of the tune, a poll
  };

  explicit FaultHost(HeadlessOptions options) : HeadlessHost(std::move(options)) {}

  // `action` runs once, at the first wait of that kind after `keysUsed` keys
  // of the script have been handed over.
  void At(int keysUsed, Moment moment, std::function<void()> action) {
    actions_.push_back({keysUsed, -1, moment, std::move(action)});
  }
  // `action` runs once, at the first wait after tone number `tone` (from 1)
  // has started.
  void AtTone(int tone, std::function<void()> action) {
    actions_.push_back({-1, tone, Moment::kAnyWait, std::move(action)});
  }

  std::optional<BiosKey> WaitEvent(std::optional<uint64_t> deadlineMs, bool forKey) override {
    const bool keyWait = forKey || !deadlineMs;
    for (Action& a : actions_) {
      if (a.done) continue;
      const bool due = a.tone > 0 ? tones_ >= a.tone : keysUsed_ >= a.keysUsed;
      if (due && (a.moment == Moment::kAnyWait || keyWait)) {
        a.done = true;
        a.run();
      }
    }
    std::optional<BiosKey> key = HeadlessHost::WaitEvent(deadlineMs, forKey);
    if (key) ++keysUsed_;
    return key;
  }
  void StartTone(int hz) override {
    ++tones_;
    HeadlessHost::StartTone(hz);
  }

 private:
  struct Action {
    int keysUsed;
    int tone;
    Moment moment;
    std::function<void()> run;
    bool done = false;
  };
  std::vector<Action> actions_;
  int keysUsed_ = 0;
  int tones_ = 0;
};

// What a run left in its trace.
class RunTrace {
 public:
  explicit RunTrace(const std::string& path) {
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines_.push_back(line);
  }

  // The fields after the time of each line.
  std::vector<std::vector<std::string>> Events() const {
    std::vector<std::vector<std::string>> out;
    for (const std::string& line : lines_) {
      std::vector<std::string> fields;
      size_t start = line.find('\t') + 1;
      for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        fields.push_back(line.substr(start, tab - start));
      fields.push_back(line.substr(start));
      out.push_back(fields);
    }
    return out;
  }
  // How many texts drawn contain `part` (UTF-8).
  int Drawn(const std::string& part) const {
    int n = 0;
    for (const auto& e : Events())
      if (e.size() >= 5 && e[0] == "text" && e[4].find(part) != std::string::npos) ++n;
    return n;
  }
  // The exit code of the trace's "exit" line, or -1 without one.
  int ExitCode() const {
    for (const auto& e : Events())
      if (e.size() >= 2 && e[0] == "exit") return std::stoi(e[1]);
    return -1;
  }
  // True when the last speaker event before the end switched it off.
  bool SpeakerOffAtEnd() const {
    bool on = false;
    for (const auto& e : Events()) {
      if (e[0] == "sound") on = true;
      if (e[0] == "nosound") on = false;
    }
    return !on;
  }
  int Tones() const {
    int n = 0;
    for (const auto& e : Events()) n += e[0] == "sound";
    return n;
  }
  bool Empty() const { return lines_.empty(); }
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

// Texts of the screens that the fault tests look for.
namespace shown {
inline const std::string kSessionMissing = "ไม่พบไฟล์ข้อสอบที่เลือก";
inline const std::string kHelpMissing = "ไม่พบข้อมูลของคู่มือวิธีใช้โปรแกรมข้อสอบ";
inline const std::string kNameNotFound = "หาไฟล์ข้อสอบนี้ไม่พบ";
inline const std::string kDriveLine = "พบปัญหาของดิสก์ที่ไดรฟ์ C";
inline const std::string kListHeading = "รายชื่อไฟล์ข้อสอบซึ่งมีในโฟลเดอร์ปัจจุบัน";
inline const std::string kExitLine1 = "ขอบคุณที่ใช้โปรแกรมข้อสอบ";
inline const std::string kFolderNotWritable = "บันทึกผลสอบในโฟลเดอร์นี้ไม่ได้";
}  // namespace shown

class FaultTest : public ::testing::Test {
 protected:
  // The death tests fork: the child runs in the folders the parent made.
  void SetUp() override {
    saved_ = std::filesystem::current_path();
    std::string templ = (std::filesystem::temp_directory_path() / "khosob-faults-XXXXXX").string();
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    root_ = templ;
    dir_ = root_ / "run";
    std::filesystem::create_directory(dir_);
    CopyShipped("TITLE.VUD");
    CopyShipped("HELP.TXT");
    Write("MAIN.TST", kSmallTest);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::current_path(saved_, ignored);
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(root_, ignored);
  }

  // Two questions, ten lines each.
  static constexpr const char* kSmallTest =
      "2 + 2 = ?\nA. 3\nB. 4\nC. 5\n \n \n \n \n \nB\n"
      "3 + 3 = ?\nA. 6\nB. 7\nC. 8\n \n \n \n \n \nA\n";

  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  void CopyShipped(const std::string& name) {
    std::filesystem::copy_file(std::filesystem::path(KHOSOB_SOURCE_DIR) / "data" / name,
                               dir_ / name, std::filesystem::copy_options::overwrite_existing);
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(dir_ / name); }
  static bool RunningAsRoot() { return ::geteuid() == 0; }

  // The whole program in this process, in the program's folder, with the key
  // script; `prepare` sets up the faults on the host before it starts. Its
  // text-mode output goes to standard error, where the death test sees it.
  [[noreturn]] void RunProgramHere(const std::string& script,
                                   const std::function<void(FaultHost&)>& prepare = {}) {
    ::dup2(2, 1);
    std::filesystem::current_path(dir_);
    HeadlessOptions options;
    options.tracePath = (root_ / "trace").string();
    // Reachable to the end, so that the leak check of the child is content.
    static FaultHost* host = nullptr;
    host = new FaultHost(options);
    std::string error;
    if (!host->AddScript(script, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::_Exit(99);
    }
    if (prepare) prepare(*host);
    AttachHost(host);
    const char* args[] = {"khosob"};
    SetCommandLine(1, args);
    RunProgram();
  }

  RunTrace Trace() const { return RunTrace((root_ / "trace").string()); }

  std::filesystem::path root_;  // holds the program's folder and the trace
  std::filesystem::path dir_;   // the program's current folder
  std::filesystem::path saved_;
};
