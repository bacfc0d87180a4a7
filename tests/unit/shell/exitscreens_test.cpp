// The end of the program: the leave confirmation and the exit screen's wait.
#include "shell/exitscreens.h"

#include <gtest/gtest.h>

#include "shell_fixture.h"

namespace {

class ExitTest : public ShellTest {
 protected:
  void SetUp() override { StartMachine(); }
};

TEST_F(ExitTest, EnterInTheConfirmationStaysEscLeaves) {
  const struct {
    const char* keys;
    char choice;
  } cases[] = {
      {"Enter", '1'},
      {"Esc", '3'},
      {"a Space F1 Left y Enter", '1'},  // every other key is ignored
      {"n Up Esc", '3'},
  };
  for (const auto& c : cases) {
    menuChoice = '3';
    Keys(c.keys);
    ConfirmExit();
    EXPECT_EQ(menuChoice, c.choice) << c.keys;
    EXPECT_FALSE(KeyPressed()) << c.keys;
  }
}

TEST_F(ExitTest, AnExtendedKeyIsNeverTakenForEnterOrEsc) {
  // Alt-] and Alt-= give the scan codes 27 and 13 after their 0.
  host_->AddItems({ScriptItem{ScriptItem::kKey, {0, 0x1B}}, ScriptItem{ScriptItem::kKey, {0, 0x0D}},
                   ScriptItem{ScriptItem::kKey, {13, 0x1C}}});
  menuChoice = '3';
  ConfirmExit();
  EXPECT_EQ(menuChoice, '1');
}

TEST_F(ExitTest, TheExitScreenWaitsAboutThreeSecondsWithoutAKey) {
  ShowExitScreen();
  const uint64_t start = NowMs();
  WaitKeyOrTimeout();
  EXPECT_GE(NowMs() - start, static_cast<uint64_t>(kExitScreenMs));
  EXPECT_LE(NowMs() - start, static_cast<uint64_t>(kExitScreenMs) + 100);
}

TEST_F(ExitTest, AKeyEndsTheExitScreenAtOnceAndIsUsedUp) {
  Keys("F5");
  const uint64_t start = NowMs();
  WaitKeyOrTimeout();
  EXPECT_LT(NowMs() - start, 100u);
  EXPECT_FALSE(KeyPressed());
}

}  // namespace
