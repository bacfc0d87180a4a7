// The teacher's pages of the lab server: the PIN form and the board.
#pragma once

#include <string>
#include <vector>

#include "lab_report.h"

namespace lab {

// The start of a teacher's page up to its <head>, with the language its
// texts are in ("th" or "en"), so that the browser breaks and reads them as
// such.
std::string PageStart(bool thai);

// The one-file site as the lab serves it: marked as the lab's page
// (<meta name="khosob-lab">) in its head.
std::string LabSite(const std::string& site);

// The page that asks for the PIN, sent by POST to /board (answered with
// 401); `wrong` when a PIN was given and it was not the one.
std::string PinPage(bool thai, bool wrong);
// The board: one row per record and per test at work, the clashes of
// student numbers and the refused hand-ins, refreshed every few seconds
// from /board/state.
std::string BoardPage(bool thai);
// The list of the reports the records so far give, one link each.
std::string ReportsPage(bool thai, const std::vector<ReportEntry>& reports);

}  // namespace lab
