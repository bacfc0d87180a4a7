/*
 * Decides for each question of a loaded test whether its picture can be drawn, and words a finding
 * with a remedy for picture lines that stay text. CheckPictures and ShownPicture take the same
 * steps: FindPictureLine picks the line, ReadPictureFile loads the capitalised name from the
 * test's folder, and FitOf measures the picture against the page. The two must keep the same
 * conditions, or a picture could be reported as refused while ShownPicture returns it. A step that
 * fails ends the work on that question's picture, because the next step needs its result.
 */
#include "teacher/check_pictures.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <filesystem>

#include "teacher/i18n.h"
#include "testengine/answer_order.h"
#include "testengine/question_pictures.h"
#include "testengine/questionpage.h"

namespace tst {

namespace {

using teacher::Tr;

// A message from its translated printf format.
std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // vsnprintf stores at most 1023 bytes and a closing zero here, so a longer message is cut and
  // not written past the buffer. Thai letters take three bytes each in UTF-8, so a translation
  // fills the room sooner than its English.
  char buffer[1024];
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

// Changes only a to z, whatever the locale: @circuit and @Circuit both ask for CIRCUIT, and digits
// stay as they are.
std::string Capitals(const char* name) {
  std::string s(name);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

}  // namespace

// The maker alters only the wording for kNotAPicture. The switch has no default, so a compiler
// that warns about unhandled enum values can point here when a new kind of damage is added; kNone
// gives an empty text.
const char* PictureDamageText(PictureDamage damage, PictureMaker maker) {
  switch (damage) {
    case PictureDamage::kTooShort:
      return Tr("it is too short for a picture");
    case PictureDamage::kNotAPicture:
      return maker == PictureMaker::kPage
                 ? Tr("it is not a question picture file (a title picture, perhaps)")
                 : Tr("it is not a picture file made by khosob-vud make (a title picture, "
                      "perhaps)");
    case PictureDamage::kBadSize:
      return Tr("its size does not agree with its contents");
    case PictureDamage::kWrongLength:
      return Tr("it is cut short or has bytes after the picture");
    case PictureDamage::kBadRowRecord:
      return Tr("one of its rows is damaged");
    case PictureDamage::kNone:
      break;
  }
  return "";
}

namespace {

// "@NAME " (a blank after it), "@NAME.VUD", a name of nine letters: a line
// that begins with '@' and a letter or digit is meant as a picture line.
bool LooksMeantAsPicture(const LenString<kLineBytes>& line) {
  if (line.length() < 2 || line[0] != '@') return false;
  // Looks past the '>' only when something follows it: "@>A B" is judged by 'A', while a bare "@>"
  // is judged by '>' itself and so is refused.
  const uint8_t next = line[line[1] == '>' && line.length() > 2 ? 2 : 1];
  return (next >= '0' && next <= '9') || (next >= 'A' && next <= 'Z') ||
         (next >= 'a' && next <= 'z');
}

// Goes back to the raw bytes of the file for the line after the question's text lines, and lets
// KeyLineMarksOrder judge it. A question that ended before that line has no mark.
bool KeyLineMarked(const LoadedTest& test, const LoadedQuestion& q) {
  if (q.linesRead < kTextLines + 1) return false;
  const int physical = q.lines[kTextLines + 1].physicalLine;
  size_t pos = 0;
  for (int l = 1; l < physical && pos < test.raw.size(); ++pos)
    if (test.raw[pos] == '\n') ++l;
  // Drops the bytes that IsSkippedByte names, so that they cannot change what KeyLineMarksOrder
  // sees.
  std::string kept;
  for (; pos < test.raw.size() && test.raw[pos] != '\n'; ++pos)
    if (!IsSkippedByte(static_cast<uint8_t>(test.raw[pos]))) kept.push_back(test.raw[pos]);
  return KeyLineMarksOrder(LenString<kLineBytes>(kept));
}

// Gives a prefix to put straight before a file name: "tests/A" yields "tests/", and a bare "A"
// yields an empty prefix, which leaves the name relative to the current folder.
std::string FolderOf(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  if (!folder.empty()) folder += '/';
  return folder;
}

// The setting is tested first, so the raw text is not searched when shuffling is off.
bool AnswersMove(const LoadedTest& test, const LoadedQuestion& q,
                 const ClassroomSettings& settings) {
  return settings.shuffleAnswers &&
         AnswerOrderOf(q.record, KeyLineMarked(test, q)) == AnswerOrder::kMayShuffle;
}

}  // namespace

bool ShownPicture(const std::string& path, const LoadedTest& test, const LoadedQuestion& q,
                  const ClassroomSettings& settings, QuestionPicture& picture) {
  const PictureLine at = FindPictureLine(q.record);
  PictureDamage damage;
  // The order of these tests matters: FitOf takes its width and height from the picture that
  // ReadPictureFile has just filled. A picture that was read but does not fit leaves `picture`
  // changed with a false result, so use it only when the result is true.
  return at.line > 0 && at.line <= q.linesRead &&
         ReadPictureFile(FolderOf(path), Capitals(at.name).c_str(), picture, damage) ==
             PictureFileState::kRead &&
         FitOf(q.record, at, picture.colour.width, picture.colour.height,
               AnswersMove(test, q, settings)) == PictureFit::kFits;
}

std::vector<Finding> CheckPictures(const std::string& path, const LoadedTest& test,
                                   const ClassroomSettings& settings, PictureMaker maker) {
  std::vector<Finding> findings;
  // A test that could not be read gives no findings here, so an empty list does not prove that its
  // pictures are in order.
  if (!test.readable) return findings;
  const std::string folder = FolderOf(path);
  auto add = [&](int line, std::string message) { findings.push_back({line, std::move(message)}); };
  for (size_t n = 0; n < test.questions.size(); ++n) {
    const LoadedQuestion& q = test.questions[n];
    const QuestionRecord& r = q.record;
    const int number = static_cast<int>(n) + 1;
    const PictureLine at = FindPictureLine(r);
    for (int k = 1; k <= kTextLines && k <= q.linesRead; ++k) {
      if (k > 1 && IsAnswerLine(r.Lines[k])) continue;
      const int physical = q.lines[k].physicalLine;
      if (IsPictureLine(r.Lines[k])) {
        if (k != at.line)
          add(physical, Format(Tr("question %d has a picture already (line %d): a question "
                                  "shows one picture, so the page shows this line as its text; "
                                  "delete one of the two picture lines"),
                               number, q.lines[at.line].physicalLine));
        continue;
      }
      // Reached only by lines that IsPictureLine refused, so a correct picture line is not
      // reported as a mistyped one.
      if (LooksMeantAsPicture(r.Lines[k]))
        add(physical, Tr("this line begins with @ but is no picture line, so the page shows this "
                         "line as its text: a picture line is @ or @> and the name of the picture "
                         "file without .VUD, 1 to 8 English letters or digits, with nothing "
                         "after it, not even a blank (for example @CIRCUIT)"));
    }
    // Mistyped lines have been reported by now; what follows needs a picture line that the page
    // would use.
    if (at.line == 0) continue;
    const int physical = q.lines[at.line].physicalLine;
    const std::string file = Capitals(at.name) + ".VUD";
    QuestionPicture picture;
    // Read below only in the kDamaged case, to choose the reason.
    PictureDamage damage;
    const PictureFileState state =
        ReadPictureFile(folder, Capitals(at.name).c_str(), picture, damage);
    if (state == PictureFileState::kMissing) {
      add(physical,
          maker == PictureMaker::kPage
              ? Format(Tr("the picture %s is not beside the test: the page shows this line as its "
                          "text; make it with ทำรูปภาพจาก PNG… from a PNG file named %s, or open "
                          "%s with เปิดไฟล์…"),
                       file.c_str(), (Capitals(at.name) + ".png").c_str(), file.c_str())
              : Format(Tr("the picture %s is not in the test's folder: the page shows this "
                          "line as its text; make it with khosob-vud make PICTURE.png %s "
                          "and put it beside the test"),
                       file.c_str(), file.c_str()));
      // Without a picture that was read there are no dimensions to measure, so this question is
      // finished; the damaged case below ends the same way.
      continue;
    }
    if (state == PictureFileState::kDamaged) {
      add(physical,
          Format(maker == PictureMaker::kPage
                     ? Tr("the picture %s cannot be shown, %s: the page shows this line as its "
                          "text; make the file again from its PNG with ทำรูปภาพจาก PNG…")
                     : Tr("the picture %s cannot be shown, %s: the page shows this line as "
                          "its text; make the file again with khosob-vud make"),
                 file.c_str(), PictureDamageText(damage, maker)));
      continue;
    }
    const int width = picture.colour.width, height = picture.colour.height;
    const bool answersMove = settings.shuffleAnswers &&
                             AnswerOrderOf(r, KeyLineMarked(test, q)) == AnswerOrder::kMayShuffle;
    // FitOf reports through this the question line that the picture runs into; it is used only for
    // kCoversText.
    int covered = 0;
    switch (FitOf(r, at, width, height, answersMove, &covered)) {
      case PictureFit::kFits:
        break;
      case PictureFit::kTooWide:
        add(physical, Format(Tr("the picture %s is %d pixels wide, but the page has room for "
                                "%d: the page shows this line as its text; make the picture "
                                "narrower"),
                             file.c_str(), width, kPictureMaxPageWidth));
        break;
      case PictureFit::kPastAnswerRow:
        // Two ways of counting meet here: the finding carries the line of the file, while the
        // message gives at.line, counted within the question. The room is the distance from that
        // line's y to the answer row, so a line higher up leaves more.
        add(physical,
            Format(Tr("the picture %s is %d pixels high, but from line %d of the question the "
                      "page has room for %d above the answer row: the page shows this line as "
                      "its text; make the picture less tall or put its line higher"),
                   file.c_str(), height, at.line, kPictureAnswerRowY - QuestionLineY(at.line)));
        break;
      case PictureFit::kCoversText:
        // A picture on the left needs empty lines under it, while one on the right shares lines
        // with text that must stop before its left edge, kPictureRightEdge - width. Hence the two
        // messages and remedies.
        if (!at.right)
          add(physical,
              Format(Tr("the picture %s (%d x %d pixels) reaches down over line %d of the "
                        "question, which is not empty: the page shows this line as its text; "
                        "leave the lines under a picture empty, make it less tall, or put it at "
                        "the right with @>%s"),
                     file.c_str(), width, height, covered, at.name));
        else
          add(physical,
              Format(Tr("the picture %s (%d x %d pixels) at the right begins at x %d, but line "
                        "%d of the question beside it reaches further%s: the page shows this "
                        "line as its text; shorten that line, or make the picture narrower or "
                        "less tall"),
                     file.c_str(), width, height, kPictureRightEdge - width, covered,
                     answersMove ? Tr(" (its answers change places, so each counts as wide as "
                                      "the widest)")
                                 : ""));
        break;
    }
  }
  std::stable_sort(findings.begin(), findings.end(),
                   [](const Finding& a, const Finding& b) { return a.line < b.line; });
  return findings;
}

}  // namespace tst
