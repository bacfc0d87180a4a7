/*
 * Finds the picture line of each question, reads the named file and keeps those pictures that fit
 * the page. LoadQuestionPictures does this once for the session's questions and fills `pictures`,
 * `pictureOf` and `placeOf`, which the drawing functions then use by position. A picture that is
 * unreadable or does not fit gets no entry in `pictureOf`, so its line stays in the record as
 * text. PutQuestionPicture draws the picture and empties its line in the record it is given.
 */
#include "testengine/question_pictures.h"

#include <algorithm>
#include <string>
#include <vector>

#include "classroom/settings.h"
#include "figure/question_picture.h"
#include "platform/files.h"
#include "platform/graph.h"
#include "screen/graphics.h"
#include "screen/text.h"
#include "testengine/answer_order.h"
#include "testengine/question_indicators.h"
#include "testengine/questionpage.h"

namespace {

constexpr int kAnswerX = 42;
constexpr int kMaxNameLength = 8;

// Letters and digits only, so a picture name cannot bring a path separator or a full stop into the
// file path.
bool IsNameByte(uint8_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsBlankLine(const LenString<kLineBytes>& line) {
  for (int i = 0; i < line.length(); ++i)
    if (line[i] != ' ') return false;
  return true;
}

// A picture of the session, in the form of the adapter in use, as GetImage
// stores an area: ready for one PutImage.
struct LoadedPicture {
  std::string name;  // as the file was asked for, in capitals
  bool readable = false;
  int width = 0, height = 0;
  std::vector<uint8_t> image;
};

// Each name stands here once. A file that could not be read keeps its entry too, so further
// questions naming it do not read it again.
std::vector<LoadedPicture> pictures;
// For each position: one more than the picture's index in `pictures` (0 for
// none) and where it stands.
int pictureOf[kMaxQuestions + 1];
PictureLine placeOf[kMaxQuestions + 1];
int filesRead = 0;

std::string Capitals(const char* name) {
  std::string s(name);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// The folder part of the test's name ("" for the current folder).
std::string FolderOf(const LenString<120>& testName) {
  // The separator stays with the folder, so the file name can be appended directly: "A/B.TST"
  // gives "A/".
  const std::string name = testName.str();
  const size_t slash = name.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

// The whole file: kMissing when it cannot be opened, kDamaged when it
// cannot be read or is longer than any question picture.
PictureFileState ReadBytes(const std::string& path, std::vector<uint8_t>& bytes) {
  ByteFile file;
  Assign(file, path);
  const bool checking = IOChecking;
  // With checking off, a failed call reports through IOResult. The caller's setting is put back
  // before the return.
  IOChecking = false;
  Reset(file);
  bool ok = IOResult() == 0;
  const bool opened = ok;
  if (ok) {
    const int64_t size = FileSize(file);
    // The size is tested before the buffer is allocated, so an overlong file costs no memory.
    ok = IOResult() == 0 && size >= 0 &&
         size <= int64_t(QuestionPictureBytes(kQuestionPictureMaxWidth, kQuestionPictureMaxHeight));
    if (ok) {
      bytes.assign(static_cast<size_t>(size), 0);
      uint32_t got = 0;
      BlockRead(file, bytes.data(), static_cast<uint32_t>(bytes.size()), got);
      ok = IOResult() == 0 && got == bytes.size();
    }
    Close(file);
    // Takes away whatever the close reported, so that a later IOResult does not find it.
    IOResult();
  }
  IOChecking = checking;
  return !opened ? PictureFileState::kMissing
         : ok    ? PictureFileState::kRead
                 : PictureFileState::kDamaged;
}

LoadedPicture Load(const std::string& folder, const std::string& name) {
  LoadedPicture p;
  p.name = name;
  ++filesRead;
  QuestionPicture read;
  PictureDamage damage;
  if (ReadPictureFile(folder, name.c_str(), read, damage) != PictureFileState::kRead) return p;
  const IndexedPicture& form = monoMode ? read.mono : read.colour;
  p.readable = true;
  p.width = form.width;
  p.height = form.height;
  p.image = PutImageBytes(form);
  return p;
}

// Gives an index and not a pointer, because push_back may move the elements.
int IndexOf(const std::string& folder, const std::string& name) {
  for (size_t i = 0; i < pictures.size(); ++i)
    if (pictures[i].name == name) return static_cast<int>(i);
  pictures.push_back(Load(folder, name));
  return static_cast<int>(pictures.size()) - 1;
}

}  // namespace

std::vector<uint8_t> PutImageBytes(const IndexedPicture& form) {
  // Two pixels share a byte and an odd width is rounded up: 5 by 2 pixels take 3 bytes a row, 10
  // bytes with the four-byte header. The header holds width - 1 and height - 1, low byte first.
  const size_t rowBytes = (static_cast<size_t>(form.width) + 1) / 2;
  std::vector<uint8_t> image(4 + rowBytes * form.height, 0);
  image[0] = static_cast<uint8_t>((form.width - 1) & 0xFF);
  image[1] = static_cast<uint8_t>((form.width - 1) >> 8);
  image[2] = static_cast<uint8_t>((form.height - 1) & 0xFF);
  image[3] = static_cast<uint8_t>((form.height - 1) >> 8);
  for (int y = 0; y < form.height; ++y)
    for (int x = 0; x < form.width; ++x) {
      const uint8_t c = form.pixels[static_cast<size_t>(y) * form.width + x] & 0x0F;
      // The left pixel of each pair goes into the high four bits. The OR relies on the image
      // starting as zeros.
      image[4 + y * rowBytes + x / 2] |= x % 2 == 0 ? c << 4 : c;
    }
  return image;
}

PictureFileState ReadPictureFile(const std::string& folder, const char* name,
                                 QuestionPicture& picture, PictureDamage& damage) {
  std::vector<uint8_t> bytes;
  damage = PictureDamage::kNone;
  picture = QuestionPicture{};
  const PictureFileState state = ReadBytes(folder + name + ".VUD", bytes);
  if (state == PictureFileState::kMissing) return state;
  // A file that opened but could not be read in full is also reported as kWrongLength.
  damage = state == PictureFileState::kRead
               ? ReadQuestionPicture(bytes.data(), bytes.size(), picture)
               : PictureDamage::kWrongLength;
  return damage == PictureDamage::kNone ? PictureFileState::kRead : PictureFileState::kDamaged;
}

// Accepts '@' or '@>' followed by 1 to 8 name bytes and nothing else, not even a trailing blank.
// "@>MAP1" gives right = true and the name MAP1. `at` is written only when the line is accepted,
// and its `line` is left to the caller.
bool IsPictureLine(const LenString<kLineBytes>& line, PictureLine* at) {
  if (line.length() < 2 || line[0] != '@') return false;
  const bool right = line[1] == '>';
  const int start = right ? 2 : 1;
  const int length = line.length() - start;
  if (length < 1 || length > kMaxNameLength) return false;
  for (int i = start; i < line.length(); ++i)
    if (!IsNameByte(line[i])) return false;
  if (at != nullptr) {
    at->right = right;
    for (int i = 0; i < length; ++i) at->name[i] = static_cast<char>(line[start + i]);
    at->name[length] = '\0';
  }
  return true;
}

PictureLine FindPictureLine(const QuestionRecord& record) {
  PictureLine at;
  for (int k = 1; k <= kTextLines; ++k) {
    if (k > 1 && IsAnswerLine(record.Lines[k])) continue;
    if (IsPictureLine(record.Lines[k], &at)) {
      at.line = k;
      return at;
    }
  }
  return PictureLine{};
}

// Underline toggles and overlay codes take no cell, and blanks count only when something visible
// follows: "A B" gives 3, "AB" with two blanks after it gives 2.
int ShownCells(const LenString<kLineBytes>& line) {
  constexpr uint8_t kUnderlineToggle = 0x13;
  int cells = 0, shown = 0;
  for (int i = 0; i < line.length(); ++i) {
    const uint8_t b = line[i];
    if (b == kUnderlineToggle || IsOverlayCode(b)) continue;
    ++cells;
    if (b != 0x20 && b != 0xA0) shown = cells;
  }
  return shown;
}

PictureFit FitOf(const QuestionRecord& record, const PictureLine& at, int width, int height,
                 bool answersMove, int* coveredLine) {
  if (coveredLine != nullptr) *coveredLine = 0;
  // Comes first because at.line is used below to find the row; a line out of range is reported as
  // kTooWide as well.
  if (at.line < 1 || at.line > kTextLines || width < 1 || width > kPictureMaxPageWidth)
    return PictureFit::kTooWide;
  const int top = QuestionLineY(at.line);
  if (height < 1 || top + height > kPictureAnswerRowY) return PictureFit::kPastAnswerRow;
  const int left = at.right ? kPictureRightEdge - width : kPictureLeftX;
  // Shuffled answers can change places, so any of them may come to stand beside the picture; the
  // widest one then decides for every answer line.
  int widestAnswer = 0;
  for (int k = 2; k <= kTextLines; ++k)
    if (IsAnswerLine(record.Lines[k]))
      widestAnswer = std::max(widestAnswer, ShownCells(record.Lines[k]));
  for (int k = at.line + 1; k <= kTextLines; ++k) {
    // This line's slot begins at or below the picture's bottom edge, so neither it nor the lines
    // after it can be covered.
    if (QuestionLineY(k) - kLineSlotAbove >= top + height) break;
    const LenString<kLineBytes>& line = record.Lines[k];
    bool inTheWay;
    if (IsIndicatorLine(line) && !IsAnswerLine(line)) {
      inTheWay = false;  // the page shows it empty
    } else if (!at.right) {
      // A left picture starts where the text starts, so any line with text beside it is in the
      // way.
      inTheWay = !IsBlankLine(line);
    } else if (IsAnswerLine(line)) {
      // An answer of 20 cells ends at 42 + 8 * 20 = 202, so it is clear of a right picture whose
      // left edge is 202 or more.
      inTheWay = kAnswerX + 8 * (answersMove ? widestAnswer : ShownCells(line)) > left;
    } else {
      inTheWay = kPictureLeftX + 8 * ShownCells(line) > left;
    }
    if (inTheWay) {
      if (coveredLine != nullptr) *coveredLine = k;
      return PictureFit::kCoversText;
    }
  }
  return PictureFit::kFits;
}

void LoadQuestionPictures(const LenString<120>& testName, int count) {
  ForgetQuestionPictures();
  const std::string folder = FolderOf(testName);
  const bool shuffling = CurrentSettings().shuffleAnswers;
  for (int l = 1; l <= count && l <= kMaxQuestions; ++l) {
    const QuestionRecord& record = testQuestions[l];
    const PictureLine at = FindPictureLine(record);
    if (at.line == 0) continue;
    const int index = IndexOf(folder, Capitals(at.name));
    // Holds for this pass only: the next IndexOf may grow the vector and move the picture.
    const LoadedPicture& p = pictures[index];
    if (!p.readable) continue;
    const int file = testOrigin[l];
    // An origin outside the bank counts as unmarked, which also keeps the index within
    // bankKeepsOrder.
    const bool marked = file >= 1 && file <= kMaxBank && bankKeepsOrder[file];
    const bool answersMove = shuffling && AnswerOrderOf(record, marked) == AnswerOrder::kMayShuffle;
    if (FitOf(record, at, p.width, p.height, answersMove) != PictureFit::kFits) continue;
    pictureOf[l] = index + 1;
    placeOf[l] = at;
  }
}

void ForgetQuestionPictures() {
  pictures.clear();
  pictures.shrink_to_fit();
  // The positions must be cleared with the pictures, or they would still index the emptied vector.
  for (int l = 0; l <= kMaxQuestions; ++l) {
    pictureOf[l] = 0;
    placeOf[l] = PictureLine{};
  }
  filesRead = 0;
}

int ShownPictureLine(int position, const QuestionRecord& record) {
  if (position < 1 || position > kMaxQuestions || pictureOf[position] == 0) return 0;
  const PictureLine& at = placeOf[position];
  PictureLine now;
  // The record handed in may differ from the one loaded, so its line must still name the same
  // picture on the same side. Otherwise the position counts as having none.
  if (!IsPictureLine(record.Lines[at.line], &now) || now.right != at.right ||
      Capitals(now.name) != Capitals(at.name))
    return 0;
  return at.line;
}

void DrawQuestionPicture(int position) {
  if (position < 1 || position > kMaxQuestions || pictureOf[position] == 0) return;
  const LoadedPicture& p = pictures[pictureOf[position] - 1];
  const PictureLine& at = placeOf[position];
  const int x = at.right ? kPictureRightEdge - p.width : kPictureLeftX;
  PutImage(x, QuestionLineY(at.line), p.image.data(), CopyPut,
           static_cast<uint32_t>(p.image.size()));
}

// Changes the caller's record: the line is emptied so that the '@' name does not remain as text
// over the picture. The line number has to be found first, since an emptied line no longer
// matches.
void PutQuestionPicture(int position, QuestionRecord& record) {
  const int line = ShownPictureLine(position, record);
  if (line == 0) return;
  DrawQuestionPicture(position);
  record.Lines[line].Clear();
}

int PictureFilesRead() {
  return filesRead;
}
