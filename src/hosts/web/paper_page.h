// The teacher's page on paper: พิมพ์ข้อสอบ makes the booklets (HTML) and the
// answer sheets (SVG in millimetres, the layout of src/paper to the tenth of
// a millimetre) that the browser prints, with the versions' orders;
// อ่านกระดาษคำตอบ reads a sheet from the grey pixels the browser decoded,
// tells the page where every circle lies in the picture so that it can draw
// the findings over it, lets the teacher settle each doubtful row, and only
// then gives the sheet's results record. Plain C++; the page's calls are in
// apps/khosob_web_paper.cpp.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "paper/gray_image.h"
#include "platform/host.h"

namespace paperpage {

struct Printed {
  std::string error;  // in the teacher's words; empty when made
  std::string versionsCsv;
  std::vector<std::string> booklets;  // per version, an HTML section of A4 pages
  std::vector<std::string> sheets;    // per version, one SVG page
};

// `codes`: the test in the program's code, `settings` the text of its
// KHOSOB.INI (empty for none), `name` its file name, in the private folder
// `folder`; its pictures (NAME.VUD) are those in `pictureFolder`.
Printed Print(std::string_view codes, std::string_view settings, const std::string& name,
              int versions, const std::string& folder, const std::string& pictureFolder);
std::string ToJson(const Printed& printed);

// Makes ready to read sheets of the print whose VERSIONS.csv is
// `versionsCsv`: "" when ready, else why not (in the teacher's words).
std::string Prepare(std::string_view versionsCsv, std::string_view codes, std::string_view settings,
                    const std::string& name, const std::string& folder);

// Reads one sheet; the reading stays until the next. JSON: {"found", "why",
// "marks": [[x, y] x 4], "version", "studentId", "idWaits", "rows": [{"row",
// "question", "state", "choice", "circles": [[x, y], ...]}], "findings":
// [{"row", "text"}], "radius"} (pixels of the picture; state "blank", "one",
// "two" or "unclear").
std::string Read(const paper::GrayImage& image, const std::string& imageName);

// The teacher's word on row `row` of the last sheet read: `choice` 1 to the
// circles, or 0 for no answer. False for no such row.
bool Settle(int row, int choice);

// The teacher's word on the student number of the last sheet, where the
// reader could not read one: the digits (at most the sheet's columns), or ""
// for a record without a number. False for anything else.
bool SettleStudent(std::string_view id);

// Whether every doubtful row of the last sheet has been settled, and its
// student number read or given.
bool Settled();

// The last sheet's results record (one CSV line), with the rows settled;
// "" while a row waits for the teacher or when the sheet gives no record.
std::string Record(const LocalTime& when);

// The first line of a results file (with its byte-order mark and line end).
std::string ResultsHeader();

}  // namespace paperpage
