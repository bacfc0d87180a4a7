// The Aiken format of question banks, to and from test files.
//
//   What is the capital of Thailand?
//   A. Chiang Mai
//   B) Bangkok
//   ANSWER: B
//
// A question line (or several), its answers labelled "A. " or "A) " (or with
// Thai letters, "ก. " or "ก) "), the line "ANSWER: X" ("ANSWER: ข"), and a
// blank line before the next question.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "teacher/loaded_test.h"

namespace tst {

// Something about one line of the input: why a question was left out, or a
// note about one that was kept.
struct LineNote {
  int line = 0;
  std::string message;
  int questions = 1;  // of a note that leaves questions out: how many
};

struct AikenQuestion {
  int line = 0;                   // where its first line stands
  std::vector<std::string> stem;  // the question's lines, UTF-8
  std::vector<int> stemLines;
  std::vector<int> stemColumns;      // where each text begins in its line, from 1
  std::vector<std::string> answers;  // without their labels
  std::vector<int> answerLines;
  std::vector<int> answerColumns;
  std::vector<std::string> labels;  // UTF-8: "B" or "ข"
  bool thaiLabels = false;          // its first answer is labelled with a Thai letter
  int key = 0;                      // 1-based: the answer that ANSWER names
  int keyLine = 0;
};

// True when a line of UTF-8 text holds indicator codes alone: "#CODE",
// several apart by blanks.
bool IsIndicatorText(std::string_view text);
// Codes apart by blanks or commas, with or without their '#', as such a
// line: "ว2.1-ม.2/3, #ว2.1-ม.2/4" gives "#ว2.1-ม.2/3 #ว2.1-ม.2/4"; "" for none.
std::string IndicatorLineOf(std::string_view codes);

// The well-formed questions of an Aiken text; each malformed one is named in
// `leftOut` and not returned.
std::vector<AikenQuestion> ParseAiken(std::string_view text, std::vector<LineNote>& leftOut);

// The ten lines of one question in the display code: its text wrapped into
// the nine text lines, its answers as "A." lines, its key line. A line of
// the question that holds indicator codes alone stands in the slot right
// after the answers, which the question page leaves empty. False with
// the reason when it cannot be written without losing some of it.
bool LayOutQuestion(const AikenQuestion& q, std::vector<std::string>& lines, LineNote& why);

// Questions as a test file: at most 50, each laid out by LayOutQuestion;
// every question left out is named in `leftOut` and `notes` tells of
// questions that were kept but will look odd.
std::string QuestionsToTest(const std::vector<AikenQuestion>& questions,
                            std::vector<LineNote>& leftOut, std::vector<LineNote>& notes,
                            int& written);

// A whole Aiken text as a test file: at most 50 questions; every question left
// out is named in `leftOut`, and `notes` tells of questions that were kept
// but will look odd. A line "@NAME" or "@>NAME" of a question's text stays a
// line of its own; with `pictureFolder`, a picture at the left whose file is
// there gets the empty lines it covers, where the nine lines have room.
std::string AikenToTest(std::string_view aiken, std::vector<LineNote>& leftOut,
                        std::vector<LineNote>& notes, int& written,
                        const std::string* pictureFolder = nullptr);

// Questions (of an Aiken bank, of a spreadsheet) as a test file by the same
// rules: at most 50, each laid out by LayOutQuestion.
std::string QuestionsToTest(const std::vector<AikenQuestion>& questions,
                            std::vector<LineNote>& leftOut, std::vector<LineNote>& notes,
                            int& written, const std::string* pictureFolder = nullptr);

// A test as the program reads it, as Aiken text (UTF-8). Questions that
// Aiken cannot hold (no answer, no valid key) are named in `leftOut`.
std::string TestToAiken(const LoadedTest& test, std::vector<LineNote>& leftOut, int& written);
// The same questions as a spreadsheet's CSV, as from-csv reads it:
// question,answer1,...,answer5,key,indicators (the key a Thai letter when
// the answers are labelled in Thai), UTF-8 with CRLF line ends.
std::string TestToCsv(const LoadedTest& test, std::vector<LineNote>& leftOut, int& written);

}  // namespace tst
