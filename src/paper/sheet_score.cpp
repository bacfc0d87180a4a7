/*
 * Turns a sheet's reading into a results record by undoing the version's order: the row gives the
 * file's question, the chosen circle gives the answer's place in the file. ShapeOf serves the step
 * before, telling the reader how many circles to measure, and is sized for the widest version
 * because the version is not yet known then. ScoreSheet afterwards narrows each row to the version
 * that was read. Doubts are collected as findings, and only missing marks or an unclear version
 * prevent a record.
 */
#include "paper/sheet_score.h"

#include <algorithm>

#include "testengine/results.h"

namespace paper {

SheetShape ShapeOf(const VersionsFile& orders) {
  SheetShape shape;
  shape.versions = static_cast<int>(orders.versions.size());
  for (const VersionOrder& v : orders.versions) {
    if (shape.circles.size() < v.rows.size()) shape.circles.resize(v.rows.size(), 0);
    // Where one version has four answers in a row and another five, five circles are measured.
    for (size_t r = 0; r < v.rows.size(); ++r)
      shape.circles[r] = std::max(shape.circles[r], static_cast<int>(v.rows[r].answers.size()));
  }
  return shape;
}

ScoredSheet ScoreSheet(const SheetReading& reading, const PaperTest& test,
                       const std::string& imageName, const LocalTime& when,
                       const std::function<bool(const std::string&)>& onRoster) {
  ScoredSheet out;
  if (!reading.marksFound) {
    out.findings.push_back({Doubt::kMarksNotFound, 0, 0, reading.whyNotFound});
    return out;
  }
  const int versions = static_cast<int>(test.orders.versions.size());
  // The choice becomes an index into the versions below, so one beyond the print's count must stop
  // here.
  if (reading.version.state != RowState::kOne || reading.version.choice > versions) {
    out.findings.push_back({Doubt::kVersionUnclear, 0, 0, {}});
    return out;
  }
  out.version = reading.version.choice - 1;
  const VersionOrder& order = test.orders.versions[out.version];

  ResultRecord& r = out.record;
  r.started = r.ended = when;
  r.computer = "paper";
  r.user = imageName;
  r.testFile = test.testFile;
  r.testSha256 = test.orders.testSha256;
  switch (reading.idState) {
    case IdState::kRead:
      // A number the roster does not know goes into the finding, and the record stays without one.
      // With no onRoster given, every number read is taken.
      if (onRoster && !onRoster(reading.studentId))
        out.findings.push_back({Doubt::kIdNotOnRoster, 0, 0, reading.studentId});
      else
        r.studentId = reading.studentId;
      break;
    case IdState::kEmpty:
      out.findings.push_back({Doubt::kIdEmpty, 0, 0, {}});
      break;
    case IdState::kUnclear:
      out.findings.push_back({Doubt::kIdUnclear, 0, 0, {}});
      break;
  }
  r.keys = test.keys;
  // Keys and answers are both brought to one character per question of the file, so that they can
  // be compared by the same index.
  r.keys.resize(static_cast<size_t>(test.orders.questions), '-');
  r.answers.assign(static_cast<size_t>(test.orders.questions), '.');
  for (size_t row = 0; row < order.rows.size(); ++row) {
    const VersionRow& asked = order.rows[row];
    char& answer = r.answers[static_cast<size_t>(asked.question - 1)];
    // Set before the row is judged, so that every way out of this pass leaves an asked question
    // blank instead of not asked.
    answer = '-';
    if (row >= reading.rows.size()) continue;
    // The circles of this version's row alone (another version's row at
    // this place may have more).
    const std::vector<double>& all = reading.rows[row].darkness;
    // Judges anew rather than using the stored state: a smudge at circle 5 does not count against
    // a row with four answers in this version.
    const RowReading seen = JudgeRow(std::vector<double>(
        all.begin(), all.begin() + static_cast<long>(std::min(all.size(), asked.answers.size()))));
    const int sheetRow = static_cast<int>(row) + 1;
    if (seen.state == RowState::kTwoMarks) {
      out.findings.push_back({Doubt::kTwoMarks, sheetRow, asked.question, {}});
    } else if (seen.state == RowState::kUnclear) {
      out.findings.push_back({Doubt::kTooLight, sheetRow, asked.question, {}});
    } else if (seen.state == RowState::kOne) {
      // With answers 3, 1, 2, 4, a filled first circle is recorded as '3', the place in the file.
      if (seen.choice <= static_cast<int>(asked.answers.size()))
        answer = static_cast<char>('0' + asked.answers[static_cast<size_t>(seen.choice - 1)]);
    }
  }
  r.questions = static_cast<int>(order.rows.size());
  r.right = 0;
  for (const VersionRow& asked : order.rows) {
    const size_t q = static_cast<size_t>(asked.question - 1);
    // A blank must be excluded by itself, as a question without a key has '-' too and would match
    // it. The total counts the rows this version asked, not the file's questions.
    if (r.answers[q] != '-' && r.answers[q] == r.keys[q]) ++r.right;
  }
  r.percent = PercentOf(static_cast<int16_t>(r.right), static_cast<int16_t>(r.questions));
  r.band = BandOf(static_cast<int16_t>(r.percent));
  r.seconds = 0;
  out.recorded = true;
  return out;
}

}  // namespace paper
