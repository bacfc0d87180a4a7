// Scoring again from a page: the report page's form with a row per question
// (a box per answer that counts as right, one to leave the question out),
// sent back as fields "k<N>" (an answer 1 to 5, as often as boxes are
// ticked) and "d<N>" (left out), with "rescore" telling that the form was
// sent at all.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "teacher/report/analysis.h"
#include "teacher/report/rescore.h"

namespace tst {

struct ReportFacts;

// The form as HTML, its boxes ticked as the report scores; sent by GET to
// `action` (a path of the server's own).
std::string RescoreFormHtml(const TestAnalysis& test, const ReportFacts& facts,
                            const std::string& action);

// The changes a sent form asks for: a question whose ticked answers are its
// recorded key (`recordedKeys`, '1' to '5' or '-' per question) is no
// change. Fields it does not know are passed over; `from` names the changes.
Rescore RescoreFromForm(const std::vector<std::pair<std::string, std::string>>& fields,
                        std::string_view recordedKeys, const std::string& from);

// The keys the records hold: those of the record with the most places.
std::string_view RecordedKeys(const std::vector<const ResultRecord*>& records);

}  // namespace tst
