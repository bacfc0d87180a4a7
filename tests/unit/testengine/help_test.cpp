/*
 * Runs the help viewer on files of numbered pages with scripted keys and judges it by the texts it
 * drew. A text is recognised by the position it starts with: "18 45 " is the first line of a page,
 * "283 175 " the hint of a box and "30 50 " the page count. The trace keeps growing during a test,
 * so counts cover everything drawn since its start.
 */
#include "help/help.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace {

std::string Pages(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += Question("Page " + std::to_string(i + 1), "-", 0);
  return s;
}

int CountPrefix(const std::vector<std::string>& texts, const std::string& prefix) {
  int n = 0;
  for (const auto& t : texts) n += t.rfind(prefix, 0) == 0 ? 1 : 0;
  return n;
}

}  // namespace

class HelpTest : public EngineTest {
 protected:
  // The keys are queued before ShowHelp, which takes them while it runs; a script that runs out
  // throws ScriptEnded.
  void Run(const std::string& bytes, const std::string& keys) {
    Write("HELP.TXT", bytes);
    Keys(keys);
    std::filesystem::current_path(dir_);
    TextFile f;
    ShowHelp(f, LenString<120>("HELP.TXT"));
  }
};

TEST_F(HelpTest, PagesInFileOrderAndTheEndBox) {
  // PgDn and Enter go on to pages 2 and 3, PgUp returns to 2 and End jumps to 3. Enter on the last
  // page then brings up the end box.
  Run(Pages(3), "PgDn Enter PgUp End Enter x Enter");
  const auto texts = Texts();
  std::vector<std::string> shown;
  for (const auto& t : texts)
    if (t.rfind("18 45 ", 0) == 0) shown.push_back(t.substr(6));
  const std::vector<std::string> expected = {"Page 1", "Page 2", "Page 3", "Page 2", "Page 3"};
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(CountPrefix(texts, "283 175 "), 1);  // the end box's hint
}

TEST_F(HelpTest, NoRedrawAtTheEdgesAndEscLeaves) {
  Run(Pages(2), "PgUp Home KP9 End End Esc");
  // Page 1 once, page 2 once: the other keys left the screen as it was.
  EXPECT_EQ(CountPrefix(Texts(), "18 45 "), 2);
  EXPECT_EQ(CountPrefix(Texts(), "283 175 "), 0);  // Esc shows no end box
}

TEST_F(HelpTest, SixtyPagesShowFifty) {
  Run(Pages(60), "End Esc");
  bool fifty = false;
  for (const auto& t : Texts())
    fifty |= t.find(" 50 ") != std::string::npos && t.rfind("30 50 ", 0) == 0;
  EXPECT_TRUE(fifty);
}

TEST_F(HelpTest, MissingOrEmptyHelpSaysSo) {
  std::filesystem::current_path(dir_);
  Keys("Esc Enter");
  TextFile f;
  ShowHelp(f, LenString<120>("HELP.TXT"));
  EXPECT_EQ(CountPrefix(Texts(), "283 175 "), 1);
  // This adds one more box to the trace of the missing-file run above, which is why the count
  // becomes 2.
  Run("", "Enter");
  EXPECT_EQ(CountPrefix(Texts(), "283 175 "), 2);
  EXPECT_EQ(CountPrefix(Texts(), "30 50 "), 0);  // never a page count
}
