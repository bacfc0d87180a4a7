// What the lab server reads of a request before any handler: the names a
// request may give for the server (Host, Origin: no page of another site
// through a name it points at this computer), the %-escapes of a path and
// the fields of a query; and the log's queue, which never holds a request.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>

#include "lab_log.h"
#include "lab_origin.h"
#include "lab_query.h"

namespace {

lab::ServedNames Served() {
  lab::ServedNames names;
  names.addresses = {"0.0.0.0", "192.168.1.20", "10.0.0.7"};
  names.hostName = "Lab-PC";
  return names;
}

TEST(LabNames, HostIsAServedNameOrALoopbackOne) {
  struct Case {
    const char* host;
    bool allowed;
  } cases[] = {
      {"192.168.1.20:8080", true},
      {"192.168.1.20", true},
      {"10.0.0.7:80", true},
      {"127.0.0.1:8080", true},
      {"localhost:8080", true},
      {"LOCALHOST", true},
      {"localhost.:8080", true},
      {"[::1]:8080", true},
      {"[::1]", true},
      {"lab-pc:8080", true},
      {"LAB-PC", true},
      // The name of a site pointed at this computer, and what only looks
      // like a served name.
      {"evil.example:8080", false},
      {"192.168.1.20.evil.example", false},
      {"192.168.1.2", false},
      {"localhost.evil.example", false},
      {"0.0.0.0:8080", false},
      {"[::]:8080", false},
      {"", false},
      {":8080", false},
      {"192.168.1.20:80x", false},
      {"192.168.1.20:", false},
      {"[::1]x", false},
      {"[::1", false},
      {"192.168.1.20:8080:1", false},
  };
  for (const Case& c : cases) EXPECT_EQ(lab::HostAllowed(c.host, Served()), c.allowed) << c.host;
}

TEST(LabNames, OriginIsThePlainHttpOfAServedName) {
  struct Case {
    const char* origin;
    bool allowed;
  } cases[] = {
      {"http://192.168.1.20:8080", true},
      {"HTTP://localhost:8080", true},
      {"http://[::1]:8080", true},
      {"http://evil.example:8080", false},
      {"null", false},
      {"https://192.168.1.20:8080", false},
      {"http://192.168.1.20:8080/", false},
      {"http://", false},
      {"192.168.1.20:8080", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(lab::OriginAllowed(c.origin, Served()), c.allowed) << c.origin;
}

TEST(LabNames, TheAddressListenedOnCountsWithoutOthers) {
  lab::ServedNames names;
  names.addresses = {"172.16.0.5"};
  EXPECT_TRUE(lab::HostAllowed("172.16.0.5:8080", names));
  EXPECT_TRUE(lab::HostAllowed("127.0.0.1:8080", names));
  EXPECT_FALSE(lab::HostAllowed("lab-pc:8080", names));
}

TEST(LabQuery, PercentEscapes) {
  struct Case {
    const char* text;
    bool plusIsSpace;
    bool ok;
    const char* decoded;
  } cases[] = {
      {"/lab/tests/MAIN.TST", false, true, "/lab/tests/MAIN.TST"},
      {"..%2FMAIN.TST", false, true, "../MAIN.TST"},
      {"%e0%B8%81", false, true, "\xe0\xb8\x81"},
      {"a+b", false, true, "a+b"},
      {"a+b", true, true, "a b"},
      {"%", false, false, ""},
      {"%4", false, false, ""},
      {"ab%4", false, false, ""},
      {"%zz", false, false, ""},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(lab::PercentDecode(c.text, c.plusIsSpace, out), c.ok) << c.text;
    if (c.ok) EXPECT_EQ(out, c.decoded) << c.text;
  }
  std::string nul;
  ASSERT_TRUE(lab::PercentDecode("%00", false, nul));
  EXPECT_EQ(nul, std::string(1, '\0'));
}

TEST(LabQuery, FieldsOfAQuery) {
  std::multimap<std::string, std::string> fields;
  lab::AddQueryFields("seat=PC%30&pin=12+34&flag&&bad=%zz&seat=PC02&=x", fields);
  const std::multimap<std::string, std::string> wanted = {
      {"seat", "PC0"}, {"pin", "12 34"}, {"flag", ""}, {"seat", "PC02"}, {"", "x"}};
  EXPECT_EQ(fields, wanted);
  EXPECT_EQ(fields.find("seat")->second, "PC0");  // the first counts
}

// A writer that blocks until it is let go, as a terminal after Ctrl-S.
struct HeldTerminal {
  std::mutex mutex;
  std::condition_variable cv;
  bool held = true;
  std::string written;

  void Write(const std::string& lines) {
    std::unique_lock lock(mutex);
    cv.wait(lock, [this] { return !held; });
    written += lines;
  }
  void LetGo() {
    {
      std::lock_guard lock(mutex);
      held = false;
    }
    cv.notify_all();
  }
};

TEST(LabLog, AHeldTerminalHoldsNoLineAndLosesOnlyWhatItCounts) {
  HeldTerminal terminal;
  std::string result;
  {
    lab::LogQueue queue([&](const std::string& lines) { terminal.Write(lines); },
                        [](size_t count) { return "dropped " + std::to_string(count); }, 100);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 1000; ++i) queue.Push("line " + std::to_string(i));
    // A thousand lines into a full queue cost nothing like a blocked write.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    terminal.LetGo();
  }
  // Every line is either written, in its order, or counted.
  size_t lines = 0, dropped = 0;
  int last = -1;
  bool ordered = true;
  size_t at = 0;
  while (at < terminal.written.size()) {
    const size_t end = terminal.written.find('\n', at);
    ASSERT_NE(end, std::string::npos);
    const std::string line = terminal.written.substr(at, end - at);
    at = end + 1;
    if (line.rfind("dropped ", 0) == 0) {
      dropped += std::stoul(line.substr(8));
    } else {
      const int n = std::stoi(line.substr(5));
      ordered = ordered && n > last;
      last = n;
      ++lines;
    }
  }
  EXPECT_TRUE(ordered);
  EXPECT_EQ(lines + dropped, 1000u);
  EXPECT_GT(dropped, 0u);
  EXPECT_LE(lines, 200u);  // the queue, and the one batch the writer held
}

TEST(LabLog, AllIsWrittenWhenTheTerminalKeepsUp) {
  std::string written;
  {
    lab::LogQueue queue([&](const std::string& lines) { written += lines; },
                        [](size_t count) { return "dropped " + std::to_string(count); });
    for (int i = 0; i < 50; ++i) queue.Push("line " + std::to_string(i));
  }
  std::string wanted;
  for (int i = 0; i < 50; ++i) wanted += "line " + std::to_string(i) + "\n";
  EXPECT_EQ(written, wanted);
}

}  // namespace
