// The pages of a test on paper, drawn with Cairo and Pango: the booklet of
// each version and the answer sheets. The sheet follows
// src/paper/sheet_layout.h to the tenth of a millimetre; Thai is shaped by
// HarfBuzz in a TLWG font.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

#include "paper/gray_image.h"
#include "testengine/questionbank.h"

namespace paperprint {

// The school's words of KHOSOB.INI and the test's name, at the head of
// every page.
struct PageHeader {
  std::string school, subject, className, teacher;
  std::string testName;
};

// One answer sheet.
struct SheetFace {
  int version = 0;   // 0 = ก, printed filled
  int versions = 1;  // circles in the version row
  // Per row of the sheet, the labels of its circles (UTF-8: "ก", "ข", ...).
  std::vector<std::vector<std::string>> labels;
  // A roster's student: the number printed and filled in, and the name.
  std::string studentId, name, className;
};

// Draws one sheet on `cr` in millimetres from the page's top-left corner.
void DrawAnswerSheet(cairo_t* cr, const PageHeader& header, const SheetFace& face);

// The pages of one version's booklet, on `cr` in millimetres (each page
// ended with cairo_show_page). Pictures ("@NAME") come from NAME.VUD in
// `pictureFolder`; one that cannot be read shows as its line's text, as on
// the screen.
void DrawBooklet(cairo_t* cr, const PageHeader& header, int version,
                 const std::vector<QuestionRecord>& shown, const std::string& pictureFolder);

// The circle labels of a record's answer lines (their labels, decoded).
std::vector<std::string> CircleLabels(const QuestionRecord& record);

// A PDF of A4 pages; `draw` gets the context in millimetres. False with the
// reason when the file cannot be written.
bool WritePdf(const std::string& path, const std::function<void(cairo_t*)>& draw, std::string& why);

// A sheet as a scanner sees it: grey pixels at `dpi`.
paper::GrayImage RenderSheet(const PageHeader& header, const SheetFace& face, double dpi);

}  // namespace paperprint
