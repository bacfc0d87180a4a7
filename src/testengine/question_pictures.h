// Pictures in questions: a line of question text "@NAME" shows NAME.VUD from
// the test's folder at that line's place, "@>NAME" at the right of the page.
//
// A picture stands with its top at the line's y (28 x line + 17): at the left
// its top-left corner at x 18, at the right its top-right corner at x 622 (it
// covers the columns up to 621, as the left one leaves 0 to 17). It must end
// above the answer row (y 290), and the lines it covers must be empty, or
// with "@>" end left of it. A picture that is missing, damaged or does not
// fit is not drawn: its line shows as the text it is.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "figure/question_picture.h"
#include "platform/lenstring.h"
#include "testengine/testfile.h"

constexpr int kPictureLeftX = 18;
constexpr int kPictureRightEdge = 622;   // the first column right of a right picture
constexpr int kPictureAnswerRowY = 290;  // the first row below every picture
constexpr int kPictureTopY = 45;         // line 1
constexpr int kPictureMaxPageWidth = kPictureRightEdge - kPictureLeftX;   // 604
constexpr int kPictureMaxPageHeight = kPictureAnswerRowY - kPictureTopY;  // 245
// A line's text reaches up to 5 pixels above its y (marks over a raised
// vowel): a picture covers every line below it whose slot, from 6 pixels
// above the line's y, its rows reach.
constexpr int kLineSlotAbove = 6;

// The y of text line k (1 to 9) of the question page.
constexpr int QuestionLineY(int k) {
  return 28 * k + 17;
}

struct PictureLine {
  int line = 0;        // 1 to 9; 0 when the question names no picture
  bool right = false;  // "@>NAME"
  char name[9] = {};   // NAME as written, 1 to 8 letters or digits
};

// True when the line is exactly "@NAME" or "@>NAME"; fills `at` (but its
// line) when given.
bool IsPictureLine(const LenString<kLineBytes>& line, PictureLine* at = nullptr);
// The question's picture: its first line of question text (line 1, or a line
// 2 to 9 that is no answer) that is a picture line. A question shows one
// picture; a later picture line is text.
PictureLine FindPictureLine(const QuestionRecord& record);

enum class PictureFit {
  kFits,
  kTooWide,        // it runs past the page's side
  kPastAnswerRow,  // it reaches the answer row or below
  kCoversText,     // a line under it is not empty (or, at the right, reaches it)
};
// Where a picture of width x height at `at` stands on the page of `record`.
// `answersMove`: the answer texts may change places (shuffle-answers), so an
// answer line under a right picture counts as wide as the widest answer.
// `coveredLine` (when given) gets the first line in the way.
PictureFit FitOf(const QuestionRecord& record, const PictureLine& at, int width, int height,
                 bool answersMove, int* coveredLine = nullptr);

// The cells a line of display code takes on the page (overlays take none),
// without the blanks at its end.
int ShownCells(const LenString<kLineBytes>& line);

// What reading a picture file found.
enum class PictureFileState { kRead, kMissing, kDamaged };
// Reads NAME.VUD from `folder` ("" for the current folder, else ending in a
// slash) as the session does, the name matched without regard to case.
// `damage` tells why a file that was there is no picture.
PictureFileState ReadPictureFile(const std::string& folder, const char* name,
                                 QuestionPicture& picture, PictureDamage& damage);

// One form of a picture as GetImage stores an area: ready for one PutImage.
std::vector<uint8_t> PutImageBytes(const IndexedPicture& form);

// The session's pictures: after LoadTest, reads the picture of each of the
// positions 1 to count (once per file) that fits its page, in the form for
// the adapter in use; a position whose picture is missing, damaged or does
// not fit shows its line as text. `testName` is the test file's name: the
// pictures are read from its folder.
void LoadQuestionPictures(const LenString<120>& testName, int count);
// Lets go of them (the end of the session).
void ForgetQuestionPictures();
// The line that position's picture stands on, when `record` is the question
// it was loaded for; 0 when the page shows no picture.
int ShownPictureLine(int position, const QuestionRecord& record);
// Draws position's picture (nothing when there is none).
void DrawQuestionPicture(int position);
// The question page of position with its picture: draws the picture when the
// session loaded one for `record`, and empties its line in `record`, so that
// the page draws the rest around it.
void PutQuestionPicture(int position, QuestionRecord& record);
// How many picture files the last LoadQuestionPictures read.
int PictureFilesRead();
