/*
 * Plays whole test sessions from scripted keys and checks what they drew. Each case writes a small
 * test file, queues its keys and only then calls RunTestSession, which reads them as it goes. The
 * trace of drawn texts, each as "x y text", then shows the pages visited, the score or the message
 * boxes.
 */
#include "testengine/session.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "screen/displaycode.h"
#include "testengine/questionpage.h"
#include "testengine/testfile.h"

namespace {

std::string TestOf(int n, const std::string& key) {
  std::string s;
  for (int i = 0; i < n; ++i) s += Question("Q" + std::to_string(i + 1), key);
  return s;
}

// The page numbers shown in the header, in order.
std::vector<std::string> Headers(const std::vector<std::string>& texts) {
  std::vector<std::string> out;
  for (const auto& t : texts)
    if (t.rfind("570 14 ", 0) == 0) out.push_back(t.substr(7));
  return out;
}

}  // namespace

class SessionTest : public EngineTest {
 protected:
  void Run(const std::string& path) {
    TextFile f;
    RunTestSession(f, LenString<120>(path));
  }
};

TEST_F(SessionTest, AWholeTestIsScored) {
  // Every question's key is A: two answered right, one left unanswered.
  const std::string path = Write("T.TST", TestOf(3, "A"));
  // The third Enter leaves question 3 unanswered and wraps to question 1; Ctrl-C y ends the test
  // and the last Enter closes the results. Two of three is 66.7, shown as 67.
  Keys("Right Enter Right Enter Enter Ctrl-C y Enter");
  Run(path);
  EXPECT_TRUE(Drew(std::string("120 62 ข้อสอบ 3 ข้อ ตอบถูก\u00A02 ข้อ")));
  EXPECT_TRUE(Drew("470 62 67"));
}

TEST_F(SessionTest, NavigationWrapsAndDeclinedEndStays) {
  const std::string path = Write("T.TST", TestOf(3, "B"));
  Keys("Enter Enter Enter PgUp Home PgUp End Ctrl-C n Ctrl-C Y Enter");
  Run(path);
  const auto headers = Headers(Texts());
  ASSERT_EQ(headers.size(), 9u);
  // The opening page, then one for each key up to End: Enter on 3 wraps to 1, but PgUp on 1 stays
  // there. The last 3 is the page drawn again after n.
  const char* expected[] = {"1", "2", "3", "1", "1", "1", "1", "3", "3"};
  for (size_t i = 0; i < headers.size(); ++i)
    EXPECT_EQ(headers[i].back(), expected[i][0]) << i << ": " << headers[i];
}

TEST_F(SessionTest, KeyLineWithoutKeyIsNeverRight) {
  // "?" is no key, and a missing answer must not match it and count as right.
  const std::string path = Write("T.TST", TestOf(1, "?"));
  Keys("Ctrl-C y Enter");  // unanswered
  Run(path);
  EXPECT_TRUE(Drew("470 62 0"));
}

TEST_F(SessionTest, MissingAndEmptyFilesGetTheirBoxes) {
  Keys("Esc x Enter");
  Run((dir_ / "NONE.TST").string());
  bool saidMissing = false;
  for (const auto& t : Texts()) saidMissing |= t.find("ไม่พบไฟล์ข้อสอบที่เลือก") != std::string::npos;
  EXPECT_TRUE(saidMissing);
  const std::string empty = Write("E.TST", "\r\n");
  Keys("Enter");
  Run(empty);
  bool saidEmpty = false;
  for (const auto& t : Texts()) saidEmpty |= t.find("ไม่มีข้อสอบ") != std::string::npos;
  EXPECT_TRUE(saidEmpty);
}

TEST_F(SessionTest, TheClockRunsPastMidnight) {
  // The session starts at 23:59:30 virtual time; answering takes 90 s.
  HeadlessOptions late;
  late.start.hour = 23;
  late.start.minute = 59;
  late.start.second = 30;
  HeadlessHost host(late);
  host.SetOnScriptEnd([] { throw ScriptEnded(); });
  AttachHost(&host);
  StartGraphics();
  const std::string path = Write("T.TST", TestOf(1, "A"));
  std::string error;
  // 23:59:30 plus 90 s is 00:01:00, so the end reads earlier than the start.
  ASSERT_TRUE(host.AddScript("wait:90000 Ctrl-C y Enter", error));
  Run(path);
  bool minutes = false;
  for (const auto& line : host.Trace())
    minutes |= line.find("ใช้เวลา\u00A01 นาที") != std::string::npos;
  EXPECT_TRUE(minutes);
  // The local host is about to go out of scope, so the fixture's own is attached again.
  AttachHost(&host_);
}
