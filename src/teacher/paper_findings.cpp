/*
 * Turns a doubt of the sheet reader into one translated sentence, with the row and question or the
 * detail filled in where the message has a place for them.
 */
#include "teacher/paper_findings.h"

#include "teacher/i18n.h"

namespace tst {

using teacher::Fmt;
using teacher::Tr;

std::string PaperFindingText(const paper::Finding& f) {
  switch (f.doubt) {
    case paper::Doubt::kMarksNotFound:
      // The detail is itself an English message here, so it passes through Tr too; without a Thai
      // form it appears in English.
      return Fmt(Tr("%s; no record"), Tr(f.detail.c_str()));
    case paper::Doubt::kVersionUnclear:
      return Tr("the version cannot be read; no record");
    case paper::Doubt::kIdUnclear:
      return Tr(
          "the student number cannot be read (two marks or a light one in a column); the "
          "record is written without it");
    case paper::Doubt::kIdEmpty:
      return Tr("no student number filled in; the record is written without it");
    case paper::Doubt::kIdNotOnRoster:
      // The detail is the student number in this case and goes in untranslated.
      return Fmt(Tr("the student number %s is not on the roster; the record is written without "
                    "it"),
                 f.detail.c_str());
    case paper::Doubt::kTwoMarks:
      return Fmt(Tr("row %d (question %d of the file): more than one mark; left blank"), f.row,
                 f.question);
    case paper::Doubt::kTooLight:
      return Fmt(Tr("row %d (question %d of the file): a mark too light to tell from an "
                    "erasure; left blank"),
                 f.row, f.question);
  }
  // Reached only by a value that no case names.
  return "";
}

}  // namespace tst
