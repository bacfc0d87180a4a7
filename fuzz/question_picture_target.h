// Question pictures of any bytes: the reader, and the session's loading and
// drawing of the picture at the left and at the right of a page.
#pragma once

#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "figure/question_picture.h"
#include "testengine/question_pictures.h"
#include "testengine/testfile.h"

namespace fuzzsupport {

inline int FuzzQuestionPicture(const uint8_t* data, size_t size) {
  QuestionPicture picture;
  const PictureDamage damage = ReadQuestionPicture(data, size, picture);
  if (damage == PictureDamage::kNone) {
    // A picture read is written back to a file of the same length that reads
    // as the same picture.
    std::vector<uint8_t> again;
    FUZZ_CHECK(WriteQuestionPicture(picture, again));
    FUZZ_CHECK(again.size() == size);
    QuestionPicture back;
    FUZZ_CHECK(ReadQuestionPicture(again.data(), again.size(), back) == PictureDamage::kNone);
    FUZZ_CHECK(back.colour.pixels == picture.colour.pixels);
    FUZZ_CHECK(back.mono.pixels == picture.mono.pixels);
  } else {
    FUZZ_CHECK(picture.colour.pixels.empty() && picture.mono.pixels.empty());
  }

  InputHost machine;
  ScratchFolder scratch;
  StartGraphicsOnce();
  WriteInputFile("P.VUD", Bytes(data, size));
  testQuestions[1] = QuestionRecord{};
  testQuestions[1].Lines[1].Assign("@P");
  testQuestions[2] = QuestionRecord{};
  testQuestions[2].Lines[1].Assign("Q");
  testQuestions[2].Lines[3].Assign("@>p");
  testQuestions[2].Lines[5].Assign("A. one");
  testOrigin[1] = 1;
  testOrigin[2] = 2;
  LoadQuestionPictures(LenString<120>("T.TST"), 2);
  FUZZ_CHECK(PictureFilesRead() == 1);
  for (int l = 1; l <= 2; ++l) {
    const int line = ShownPictureLine(l, testQuestions[l]);
    // Only a whole picture is shown, and only where it fits.
    if (damage != PictureDamage::kNone) FUZZ_CHECK(line == 0);
    DrawQuestionPicture(l);
  }
  ForgetQuestionPictures();
  return 0;
}

}  // namespace fuzzsupport
