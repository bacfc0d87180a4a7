// The question page: one question, its answer row, and the choice of an
// answer with the arrow keys.
#pragma once

#include <cstdint>

#include "testengine/questionbank.h"

// The answer of each position of the running test, indexed 1 to 50:
// 0 unanswered, else the number of the chosen answer.
extern int16_t givenAnswers[kMaxQuestions + 1];

// What the candidate asked for when leaving the page.
using PageAction = int16_t;
constexpr PageAction kActionEnd = 2;
constexpr PageAction kActionFirst = 3;
constexpr PageAction kActionLast = 4;
constexpr PageAction kActionPrevious = 5;
constexpr PageAction kActionNext = 6;

enum LabelStyle : int16_t {
  kDigitLabels = 1,
  kCapitalLabels = 2,
  kSmallLabels = 3,
  kThaiLabels = 4
};

// An answer line: at least two bytes, an answer label, then a full stop.
bool IsAnswerLine(const LenString<kLineBytes>& line);
// The number of answer lines among lines 2 to 9 (0 to 8).
int CountAnswerLines(const QuestionRecord& record);
LabelStyle FindLabelStyle(const QuestionRecord& record);

// Draws the nine text lines of a record: line 1 at (18, 45), line k below at
// y = 28k + 17, answer lines indented to x = 42.
void DrawQuestionLines(const QuestionRecord& record);

// Draws the question, its answer row and legend in the current colour, with
// the strip of answer `sel` (0: unanswered) inverted; gives the number of
// answers the row offers (at most five).
int DrawQuestionPage(const QuestionRecord& record, int sel);

// Draws the question of `position` on the framed screen in the current colour,
// lets the candidate choose, records the answer and gives the action.
void ShowQuestionPage(QuestionRecord record, int16_t position, PageAction& action);

// Called when the candidate moves the strip to another answer, after the
// page shows it (the strip's answer is the position's answer from then on):
// the attempt's journal notes it. nullptr: nothing is called.
void SetAnswerMovedHook(void (*hook)(int16_t position));
