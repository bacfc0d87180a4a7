// `shuffle-answers = yes`: the answer texts of a question change places for
// each session while their labels stay where they are.
//
// A question keeps its order whenever moving the texts could change what it
// asks; the rules are the ones HELP.TXT teaches and `khosob-tst check` shows.
#pragma once

#include "testengine/questionbank.h"

enum class AnswerOrder {
  kMayShuffle,
  kTooFewAnswers,     // fewer than two answer lines: nothing to move
  kLabelsRepeat,      // two answer lines have the same label (or more than five)
  kOtherLineBetween,  // a line that is no answer stands between or after them
  kNamesOthers,       // an answer speaks of the others ("ถูกทุกข้อ", "both", ...)
  kMarked,            // the teacher's mark: the key line ends with '='
};

// Why a record keeps its answer order, or kMayShuffle. `marked`: its key
// line ended with '='.
AnswerOrder AnswerOrderOf(const QuestionRecord& record, bool marked);

// True when an answer text (the part after "ก.") names other answers.
bool NamesOtherAnswers(const LenString<kLineBytes>& answerText);

// Moves the answer texts of position l by `order`: the answer line with the
// i-th label (in the order of the lines) gets the text of the order[i]-th
// (i and order[i] from 0; order holds a permutation of 0 to lines-1, where
// lines is the number of answer lines). Updates testAnswerOrigin[l] and the
// key of position l so that the key follows its text.
void MoveAnswerTexts(int position, const int* order);

// Shuffles position l's answers at random unless its record keeps its order
// (the mark is read from bankKeepsOrder of the record it came from).
void ShuffleAnswers(int position);

// Puts back the answer places of position l as an earlier session showed
// them (an attempt resumed): places[s] is the file's place of the answer
// shown at place s (1 to 5). False, with nothing moved, when they are no
// order this record's answer lines allow.
bool RestoreAnswerPlaces(int position, const int8_t* places);
