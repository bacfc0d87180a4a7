#include "hosts/web/teacher_page.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "hosts/web/json_text.h"
#include "platform/dos.h"
#include "platform/files.h"
#include "platform/graph.h"
#include "screen/graphics.h"
#include "teacher/check.h"
#include "teacher/check_pictures.h"
#include "teacher/check_under_settings.h"
#include "teacher/codec.h"
#include "teacher/loaded_test.h"
#include "teacher/source_text.h"
#include "testengine/answer_order.h"
#include "testengine/question_pictures.h"
#include "testengine/questionpage.h"
#include "testengine/session.h"
#include "testengine/testfile.h"

namespace fs = std::filesystem;

namespace teacherpage {
namespace {

// What the loader leaves in the program's own test, kept aside while the
// page reads the teacher's text with the same loader: the program in the
// same page may be in the middle of a test.
struct ProgramTest {
  std::unique_ptr<QuestionRecord[]> questions{new QuestionRecord[kMaxQuestions + 1]};
  std::array<KeyNumber, kMaxQuestions + 1> keys{};
  std::array<int16_t, kMaxQuestions + 1> origin{};
  std::array<std::array<int8_t, kMaxAnswers + 1>, kMaxQuestions + 1> answerOrigin{};
  int16_t bankSize = 0;
  std::unique_ptr<KeyNumber[]> bankKeys{new KeyNumber[kMaxBank + 1]};
  std::unique_ptr<bool[]> keepsOrder{new bool[kMaxBank + 1]};
  bool empty = false;

  ProgramTest() {
    std::copy_n(testQuestions, kMaxQuestions + 1, questions.get());
    std::copy_n(testKeys, kMaxQuestions + 1, keys.data());
    std::copy_n(testOrigin, kMaxQuestions + 1, origin.data());
    for (int l = 0; l <= kMaxQuestions; ++l)
      std::copy_n(testAnswerOrigin[l], kMaxAnswers + 1, answerOrigin[l].data());
    bankSize = testBankSize;
    std::copy_n(::bankKeys, kMaxBank + 1, bankKeys.get());
    std::copy_n(bankKeepsOrder, kMaxBank + 1, keepsOrder.get());
    empty = testEmpty;
  }
  ~ProgramTest() {
    std::copy_n(questions.get(), kMaxQuestions + 1, testQuestions);
    std::copy_n(keys.data(), kMaxQuestions + 1, testKeys);
    std::copy_n(origin.data(), kMaxQuestions + 1, testOrigin);
    for (int l = 0; l <= kMaxQuestions; ++l)
      std::copy_n(answerOrigin[l].data(), kMaxAnswers + 1, testAnswerOrigin[l]);
    testBankSize = bankSize;
    std::copy_n(bankKeys.get(), kMaxBank + 1, ::bankKeys);
    std::copy_n(keepsOrder.get(), kMaxBank + 1, bankKeepsOrder);
    testEmpty = empty;
  }
};

// Where each record of the bank begins.
struct StartsSeen : LoadObserver {
  std::vector<int> starts;
  void LineRead(int physicalLine, int question, int lineInRecord, int, bool) override {
    if (lineInRecord == 1 && question == static_cast<int>(starts.size()) + 1)
      starts.push_back(physicalLine);
  }
};

// The last check's records in the file's order, and the test's name.
struct Last {
  std::vector<QuestionRecord> records;
  std::vector<bool> keepsOrder;  // the record's answers are marked to stay in order
  int shown = 0;                 // how many the program shows
  std::string name;
  std::string folder;        // where the test and its pictures are, ending in '/'
  bool answersMove = false;  // the settings shuffle answers
} last;

bool WriteWhole(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return !out.fail();
}

}  // namespace

Checked Check(std::string_view utf8, std::string_view settings, const std::string& name,
              const std::string& folder) {
  Checked out;
  last = Last{};
  last.name = name;
  last.folder = folder + "/";
  const tst::SourceText source = tst::ReadSourceText(utf8, tst::SourceEncoding::kUtf8);
  std::vector<displaycode::EncodeError> problems;
  if (!tst::EncodeAll(source.utf8, out.codes, problems)) {
    for (const displaycode::EncodeError& p : problems) {
      out.findings.push_back(
          {p.line, "column " + std::to_string(p.column) + ": " + tst::DescribeUnencodable(p)});
    }
    out.codes.clear();
    return out;
  }
  out.encoded = true;

  std::error_code ec;
  fs::create_directories(folder, ec);
  const fs::path test = fs::path(folder) / name;
  const fs::path ini = fs::path(folder) / "KHOSOB.INI";
  if (!WriteWhole(test, out.codes)) {
    out.findings.push_back({0, "cannot write " + test.string()});
    return out;
  }
  if (settings.empty()) {
    fs::remove(ini, ec);
  } else {
    WriteWhole(ini, settings);
  }

  const ProgramTest kept;
  const tst::LoadedTest loaded = tst::ReadAsProgram(test.string());
  tst::CheckReport report = tst::CheckLoaded(loaded, false);
  const ClassroomSettings classroom = tst::SettingsBeside(test.string());
  tst::CheckWithSettings(test.string(), loaded, classroom, report);
  // The page makes its pictures itself: its findings name its own button.
  tst::AddPictureFindings(test.string(), loaded, classroom, report, tst::PictureMaker::kPage);
  last.answersMove = classroom.shuffleAnswers;
  out.questions = report.questions;
  out.empty = report.empty || !report.readable;
  for (const tst::Finding& f : report.findings) out.findings.push_back({f.line, f.message, false});
  for (const tst::Finding& f : report.notes) out.findings.push_back({f.line, f.message, true});
  std::stable_sort(out.findings.begin(), out.findings.end(),
                   [](const Finding& a, const Finding& b) { return a.line < b.line; });

  // Every record of the text in its order, up to a bank's 1,000, for the
  // preview of whichever question the cursor stands in.
  const bool checking = IOChecking;
  IOChecking = false;
  TextFile f;
  Assign(f, test.string());
  StartsSeen seen;
  if (FileExists(f)) {
    testEmpty = false;
    ReadBank(f, &seen);
    for (int r = 1; r <= testBankSize; ++r) {
      last.records.push_back(BankRecord(r));
      last.keepsOrder.push_back(bankKeepsOrder[r]);
    }
  }
  IOResult();
  IOChecking = checking;
  seen.starts.resize(std::min(seen.starts.size(), last.records.size()));
  out.questionStarts = seen.starts;
  last.shown = out.empty ? 0 : static_cast<int>(last.records.size());
  return out;
}

bool Preview(int question, bool mono, Picture& picture) {
  if (question < 1 || question > last.shown) return false;
  struct Context {
    QuestionRecord record;
    LenString<120> name;
    int16_t position;
    bool mono;
    std::vector<uint8_t> image;  // the question's picture, when its page shows one
    int x = 0, y = 0;
  } context{last.records[question - 1], LenString<120>(last.name), static_cast<int16_t>(question),
            mono};
  // The picture as the session shows it: read from the test's folder, drawn
  // when it fits its page, its line then left empty for the text around it.
  const PictureLine at = FindPictureLine(context.record);
  QuestionPicture read;
  PictureDamage damage;
  if (at.line != 0 &&
      ReadPictureFile(last.folder, at.name, read, damage) == PictureFileState::kRead) {
    const IndexedPicture& form = mono ? read.mono : read.colour;
    const bool answersMove =
        last.answersMove &&
        AnswerOrderOf(context.record, last.keepsOrder[question - 1]) == AnswerOrder::kMayShuffle;
    if (FitOf(context.record, at, form.width, form.height, answersMove) == PictureFit::kFits) {
      context.image = PutImageBytes(form);
      context.x = at.right ? kPictureRightEdge - form.width : kPictureLeftX;
      context.y = QuestionLineY(at.line);
      context.record.Lines[at.line].Clear();
    }
  }
  ScratchPicture drawn = DrawScratch(
      mono,
      [](void* p) {
        auto* c = static_cast<Context*>(p);
        const bool programMono = monoMode;
        monoMode = c->mono;
        // The layout's viewport, as the shell sets it: 640 pixels wide, 40
        // in from the left of the monochrome screen.
        SetViewPort(c->mono ? 40 : 0, 0, GetMaxX(), GetMaxY(), true);
        SetBackground(1);
        DrawQuestionFrame(c->name, c->position);
        if (!c->image.empty())
          PutImage(c->x, c->y, c->image.data(), CopyPut, static_cast<uint32_t>(c->image.size()));
        SetDrawColor(14);
        DrawQuestionPage(c->record, 0);
        monoMode = programMono;
      },
      &context);
  picture.pixels = std::move(drawn.pixels);
  picture.width = drawn.width;
  picture.height = drawn.height;
  picture.mono = drawn.mono;
  picture.background = drawn.background;
  return true;
}

std::string ToJson(const Checked& checked) {
  std::string out = "{\"encoded\":";
  out += checked.encoded ? "true" : "false";
  out += ",\"questions\":" + std::to_string(checked.questions);
  out += ",\"empty\":";
  out += checked.empty ? "true" : "false";
  out += ",\"findings\":[";
  bool first = true;
  for (const Finding& f : checked.findings) {
    if (!first) out += ',';
    first = false;
    out += "{\"line\":" + std::to_string(f.line) + ",\"note\":" + (f.note ? "true" : "false") +
           ",\"message\":";
    AppendJsonString(out, f.message);
    out += '}';
  }
  out += "],\"starts\":[";
  for (size_t i = 0; i < checked.questionStarts.size(); ++i) {
    if (i) out += ',';
    out += std::to_string(checked.questionStarts[i]);
  }
  out += "]}";
  return out;
}

}  // namespace teacherpage
