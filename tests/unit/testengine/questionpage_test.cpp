/*
 * Checks how answer lines are counted and their label style found, then drives the question page
 * with scripted keys. A page run takes its starting answer from the shared givenAnswers[1], leaves
 * the new one there and hands back the action that ended the page. What was drawn is checked
 * through traced texts and single pixels.
 */
#include "testengine/questionpage.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace {

// Lines is filled from index 1, the question itself, so the first possible answer is Lines[2].
QuestionRecord Record(std::initializer_list<const char*> lines) {
  QuestionRecord r;
  int k = 1;
  for (const char* line : lines) r.Lines[k++].Assign(line);
  return r;
}

}  // namespace

TEST(AnswerLines, CountAndLabelStyle) {
  struct Case {
    QuestionRecord record;
    int answers;
    LabelStyle style;
  };
  // A label counts only with its full stop right behind it, so of "A.one", "A", "A ." and ".A"
  // just the first does, and F is past the last letter. One small letter among digits makes the
  // style small, and a capital outweighs all the other kinds in the mixed record. Without any
  // answers the style is digits. Repeated labels each count, which is how the last record reaches
  // 8.
  const Case cases[] = {
      {Record({"Q", "A. one", "B. two", "C. three", "D. four"}), 4, kCapitalLabels},
      {Record({"Q", "1. one", "2. two", "3. three", "a. four"}), 4, kSmallLabels},
      {Record({"Q", "1. one", "2. two", "3. three"}), 3, kDigitLabels},
      {Record({"Q", "\xA1. one", "\xA2. two", "\xA3. three"}), 3, kThaiLabels},
      {Record({"Q", "A.one", "A", "A .", ".A", "F. no"}), 1, kCapitalLabels},
      {Record({"A. line 1 is never an answer", "text", "more"}), 0, kDigitLabels},
      {Record({"Q", "1. a", "B. b", "c. c", "\xA5. d", "E. e", "5. f", "a. g", "b. h"}), 8,
       kCapitalLabels},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CountAnswerLines(c.record), c.answers) << c.record.Lines[2].str();
    EXPECT_EQ(FindLabelStyle(c.record), c.style) << c.record.Lines[2].str();
  }
}

class PageTest : public EngineTest {
 protected:
  // Shows the record at position 1 and gives the action.
  PageAction Show(const QuestionRecord& record, const std::string& keys, int16_t answer = 0) {
    // The array outlives a single page, so without this each case would start from the answer the
    // one before it left.
    givenAnswers[1] = answer;
    Keys(keys);
    PageAction action = -1;
    SetDrawColor(14);
    ShowQuestionPage(record, 1, action);
    return action;
  }
  const QuestionRecord four_ = Record({"Q", "A. one", "B. two", "C. three", "D. four"});
};

TEST_F(PageTest, KeysMoveTheHighlightAndLeave) {
  struct Case {
    const char* keys;
    int16_t startAnswer;
    int16_t answer;
    PageAction action;
  };
  // With four answers the highlight goes round: Right from 4 gives 1, and Left from 1 or from
  // unanswered gives 4. Keys without a meaning here, such as Esc or Up, change neither the answer
  // nor the page.
  const Case cases[] = {
      {"Right Right Enter", 0, 2, kActionNext},
      {"Left Enter", 0, 4, kActionNext},     // from unanswered to the last
      {"Right PgDn", 4, 1, kActionNext},     // wraps to the first
      {"Left PgUp", 1, 4, kActionPrevious},  // wraps to the last
      {"Esc Up Down x Home", 2, 2, kActionFirst},
      {"End", 0, 0, kActionLast},
      {"Right Ctrl-C", 0, 1, kActionEnd},   // the answer is kept before the end
      {"KP6 KP6 KP7", 0, 2, kActionFirst},  // keypad digits act by their scan codes
      {"KP9", 3, 3, kActionPrevious},
      {"KP1", 3, 3, kActionLast},
      {"KP3", 3, 3, kActionNext},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Show(four_, c.keys, c.startAnswer), c.action) << c.keys;
    EXPECT_EQ(givenAnswers[1], c.answer) << c.keys;
  }
}

TEST_F(PageTest, FewAnswersStillMoveTheStrip) {
  const QuestionRecord none = Record({"Q", "no answers here"});
  EXPECT_EQ(Show(none, "Right Enter"), kActionNext);
  EXPECT_EQ(givenAnswers[1], 1);
  // With no answer lines, Left from 1 ends at 0, unanswered, where a page of four answers would
  // wrap to 4.
  Show(none, "Right Left Enter");
  EXPECT_EQ(givenAnswers[1], 0);
  const QuestionRecord two = Record({"Q", "A. yes", "B. no"});
  Show(two, "Left Enter");
  EXPECT_EQ(givenAnswers[1], 2);
}

TEST_F(PageTest, MoreThanFiveAnswersOfferTheFirstFive) {
  const QuestionRecord seven =
      Record({"Q", "1. a", "2. b", "3. c", "4. d", "5. e", "6. f", "7. g"});
  // Left from unanswered goes to the last answer offered, which is 5 here although the record has
  // seven.
  Show(seven, "Left Enter");
  EXPECT_EQ(givenAnswers[1], 5);
  EXPECT_TRUE(Drew("130 297   1    2    3    4    5"));
}

TEST_F(PageTest, DrawsLinesLabelsAndBoxes) {
  // Lines are 28 pixels apart: the question is at y 45, the first answer at 73 and the fourth at
  // 157.
  Show(four_, "Enter");
  EXPECT_TRUE(Drew("18 45 Q"));
  EXPECT_TRUE(Drew("42 73 A. one"));
  EXPECT_TRUE(Drew("42 157 D. four"));
  EXPECT_TRUE(Drew("132 297   A    B    C    D"));
  // Box 4's corners are drawn in yellow; box 5 is not drawn.
  EXPECT_EQ(GetPixel(256, 295), 14);
  EXPECT_EQ(GetPixel(296, 313), 14);
  // Boxes are 42 pixels apart, so this is where the lower right corner of box 5 would be, 42 to
  // the right of box 4's at 296.
  EXPECT_NE(GetPixel(338, 313), 14);
}

TEST_F(PageTest, HighlightInvertsTheStripOfTheAnswer) {
  Show(four_, "Enter", 2);
  // The strip of answer 2 is inverted: the background inside box 2 is lit.
  EXPECT_NE(GetPixel(180, 304), 0);
  // This point lies left of box 1, in the strip that is highlighted while the answer is 0.
  EXPECT_EQ(GetPixel(120, 304), 0);  // the unanswered strip is not
}
