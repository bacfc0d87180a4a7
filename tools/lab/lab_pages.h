// The teacher's pages of the lab server: the PIN form and the board.
#pragma once

#include <string>
#include <vector>

#include "lab_report.h"

namespace lab {

// The page that asks for the PIN (answered with 401); `wrong` when a PIN
// was given and it was not the one.
std::string PinPage(bool wrong);
// The board: the table of seats, refreshed every few seconds from
// /board/state.
std::string BoardPage();
// The list of the reports the records so far give, one link each.
std::string ReportsPage(const std::vector<ReportEntry>& reports);

}  // namespace lab
