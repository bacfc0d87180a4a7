/*
 * Turns indices into positions on the sheet by fixed spacings, and version numbers into names and
 * back. Rows and places count from 1; versions, columns and digits count from 0.
 */
#include "paper/sheet_layout.h"

namespace paper {

namespace {

// The Thai letters ก ข ค ง จ ฉ ช ซ, which name the versions.
const char* const kVersionNames[kMaxVersions] = {"ก", "ข", "ค", "ง", "จ", "ฉ", "ช", "ซ"};

}  // namespace

Point MarkCentre(Corner corner) {
  switch (corner) {
    case kTopLeft:
      return {0, 0};
    case kTopRight:
      return {kMarkSpanX, 0};
    case kBottomLeft:
      return {0, kMarkSpanY};
    case kBottomRight:
      return {kMarkSpanX, kMarkSpanY};
  }
  return {};
}

Point VersionCircle(int version) {
  return {24 + 7.5 * version, 58};
}

Point IdCircle(int column, int digit) {
  return {108 + 6.5 * column, 20 + 5.6 * digit};
}

Point IdBox(int column) {
  return {108 + 6.5 * column, 12};
}

Point AnswerCircle(int row, int place) {
  const int column = (row - 1) / kRowsPerColumn;
  const int line = (row - 1) % kRowsPerColumn;
  return {4 + 60.0 * column + 16 + 7.5 * (place - 1), 86 + 10.5 * line};
}

// Uses the same column and line as AnswerCircle, ending 5 mm left of the first circle's centre.
Point RowNumberEnd(int row) {
  const int column = (row - 1) / kRowsPerColumn;
  const int line = (row - 1) % kRowsPerColumn;
  return {4 + 60.0 * column + 11, 86 + 10.5 * line};
}

std::string VersionName(int version) {
  if (version < 0 || version >= kMaxVersions) return "?";
  return kVersionNames[version];
}

int VersionOfName(const std::string& name) {
  for (int v = 0; v < kMaxVersions; ++v)
    if (name == kVersionNames[v]) return v;
  return -1;
}

}  // namespace paper
