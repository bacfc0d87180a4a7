// The pictures of a test (@NAME and @>NAME lines), read as the program reads
// them: which are missing, damaged, or do not fit their page.
#pragma once

#include <string>
#include <vector>

#include "classroom/settings.h"
#include "figure/question_picture.h"
#include "teacher/findings.h"
#include "teacher/loaded_test.h"

namespace tst {

// Where the teacher makes a question picture: with khosob-vud make, or on the
// teacher's page (its button ทำรูปภาพจาก PNG…). A finding's mend names it.
enum class PictureMaker { kTool, kPage };

// A finding for each picture line of `test` (read from `path`, its pictures
// from the same folder) that the page shows as text, with why, and for each
// line that looks meant as a picture line but is none. `settings`: a
// question whose answers change places keeps every answer line as wide as
// its widest answer beside a picture at the right.
std::vector<Finding> CheckPictures(const std::string& path, const LoadedTest& test,
                                   const ClassroomSettings& settings,
                                   PictureMaker maker = PictureMaker::kTool);

// Why a picture file cannot be shown, in the teacher's language: "it is cut
// short or ...", to follow "the picture X cannot be shown, ".
const char* PictureDamageText(PictureDamage damage, PictureMaker maker = PictureMaker::kTool);

// The picture that question `q` of `test` (read from `path`) shows on its
// page, when it shows one: readable, and fitting its page under `settings`.
bool ShownPicture(const std::string& path, const LoadedTest& test, const LoadedQuestion& q,
                  const ClassroomSettings& settings, QuestionPicture& picture);

}  // namespace tst
