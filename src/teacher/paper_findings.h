// What the sheet reader could not tell, in the teacher's words: the same
// lines for khosob-tst scan and the teacher's page.
#pragma once

#include <string>

#include "paper/sheet_score.h"

namespace tst {

std::string PaperFindingText(const paper::Finding& finding);

}  // namespace tst
