/*
 * Takes a teacher's file as bytes and either writes it into the folder or answers why not.
 * OpenTeacherFile sorts by extension: a picture goes to OpenPicture, text is encoded into test
 * bytes, and a test file is taken as it is. Both kinds of test then share one path: the search for
 * control bytes, the choice of a name, a trial reading from a staging folder, and last the write
 * into the real folder. No state is kept between calls, so after kNeedsName the caller passes the
 * same bytes again with a name.
 */
#include "hosts/web/opened_file.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "figure/question_picture.h"
#include "teacher/check.h"
#include "teacher/check_pictures.h"
#include "teacher/codec.h"
#include "teacher/i18n.h"
#include "teacher/source_text.h"

namespace fs = std::filesystem;

namespace {

// Works on ASCII letters alone, so bytes of other scripts pass unchanged and the locale has no
// say.
char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsLetterOrDigit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The base name in capitals when it is 2 to 8 letters or digits.
std::string BaseAsTestName(std::string_view base) {
  // An empty result means the name cannot be used: "unit1" gives "UNIT1.TST", while "unit-1" gives
  // nothing because of the hyphen.
  if (base.size() < 2 || base.size() > 8) return {};
  std::string out;
  for (char c : base) {
    if (!IsLetterOrDigit(c)) return {};
    out.push_back(Upper(c));
  }
  return out + ".TST";
}

std::string_view WithoutFolder(std::string_view path) {
  // Both separators count, whatever system the path came from; a path that ends in one gives an
  // empty name.
  size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view Extension(std::string_view fileName) {
  // The dot is part of the result: "notes.final.txt" gives ".txt". Without a dot the result is
  // empty, which OpenTeacherFile refuses as an unknown kind.
  size_t dot = fileName.rfind('.');
  return dot == std::string_view::npos ? std::string_view{} : fileName.substr(dot);
}

// Bytes that no test holds: control codes other than the tab, the line ends
// and the end mark. A picture or a word-processor file has plenty.
bool LooksBinary(std::string_view bytes) {
  for (char c : bytes) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative there, fall
    // below 0x20, and make Thai text look binary.
    unsigned char b = static_cast<unsigned char>(c);
    if (b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != 0x1A) return true;
  }
  return false;
}

OpenOutcome Refused(std::string headline, std::vector<std::string> details = {}) {
  OpenOutcome out;
  out.status = OpenOutcome::kRefused;
  out.headline = std::move(headline);
  out.details = std::move(details);
  return out;
}

bool WriteWhole(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closed before the state is asked for, because buffered bytes may fail only when they are
  // flushed. A file that could not be opened ends as a failure here too, since the stream already
  // carries the fail bit.
  out.close();
  return !out.fail();
}

// "N bytes; a test file has at most M bytes"
std::string TooBig(size_t size) {
  return teacher::Fmt(teacher::Tr("%zu bytes; a test file has at most %zu bytes"), size,
                      static_cast<size_t>(kMaxOpenedBytes));
}

// One line for each finding, in the order of the report; an empty report gives an empty list.
std::vector<std::string> FindingLines(const tst::CheckReport& report) {
  std::vector<std::string> lines;
  for (const tst::Finding& f : report.findings) {
    lines.push_back(teacher::Fmt(teacher::Tr("line %d: %s"), f.line, f.message.c_str()));
  }
  return lines;
}

// A question picture: kept under its own name in capitals, which its
// question's "@NAME" line names, once it reads as a picture.
OpenOutcome OpenPicture(std::string_view fileName, std::string_view bytes,
                        const std::string& folder) {
  std::string base(WithoutFolder(fileName));
  // Cuts at the last dot, so "a.b.vud" leaves "a.b", which the dot then makes unusable. Unlike a
  // test's name, a single letter is enough here.
  base = base.substr(0, base.rfind('.'));
  bool nameOk = !base.empty() && base.size() <= 8;
  for (char& c : base) {
    nameOk = nameOk && IsLetterOrDigit(c);
    c = Upper(c);
  }
  // Kept as the teacher wrote it, for the messages; `base` is in capitals by now.
  const std::string shown(WithoutFolder(fileName));
  if (!nameOk)
    return Refused("ชื่อรูปภาพต้องเป็นตัวอักษรหรือตัวเลข 1 ถึง 8 ตัว",
                   {teacher::Fmt(teacher::Tr("%s: a question names its picture by a name of 1 to "
                                             "8 letters or digits (@NAME for NAME.VUD); rename "
                                             "the file"),
                                 shown.c_str())});
  // Compared after the change to capitals, so "title.vud" is caught as well.
  if (base == "TITLE")
    return Refused("TITLE.VUD คือรูปหน้าเมนูของโปรแกรม",
                   {teacher::Tr("a question picture cannot be named TITLE: the program's title "
                                "picture has that name; rename the file and its @ line")});
  QuestionPicture picture;
  // Decoded before anything is written, so a damaged picture leaves the folder untouched. The
  // decoded picture serves just for the size in the headline; what is stored are the bytes as
  // received.
  const PictureDamage damage =
      ReadQuestionPicture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), picture);
  if (damage != PictureDamage::kNone)
    return Refused(
        "ไฟล์นี้ไม่ใช่รูปภาพของข้อสอบ",
        {teacher::Fmt(teacher::Tr("%s: %s; make it again with ทำรูปภาพจาก PNG… "
                                  "(สำหรับครู)"),
                      shown.c_str(), tst::PictureDamageText(damage, tst::PictureMaker::kPage))});
  const std::string target = base + ".VUD";
  // WriteWhole truncates, so a picture already kept under this name is replaced.
  if (!WriteWhole(fs::path(folder) / target, bytes))
    return Refused("เก็บไฟล์ไม่ได้", {teacher::Fmt(teacher::Tr("cannot write %s"),
                                               (fs::path(folder) / target).string().c_str())});
  OpenOutcome out;
  out.status = OpenOutcome::kSaved;
  out.savedAs = target;
  out.headline = "เปิดรูปภาพ " + target + " แล้ว: " + std::to_string(picture.colour.width) + " x " +
                 std::to_string(picture.colour.height) + " พิกเซล";
  return out;
}

}  // namespace

OpenOutcome RefuseTooBig(size_t size) {
  return Refused("ไฟล์ใหญ่เกินไป", {TooBig(size)});
}

std::string TestNameFor(std::string_view fileName) {
  // The folder goes first, then the last extension: "C:\tests\math1.txt" becomes "math1" and then
  // "MATH1.TST".
  std::string_view base = WithoutFolder(fileName);
  size_t dot = base.rfind('.');
  if (dot != std::string_view::npos) base = base.substr(0, dot);
  return BaseAsTestName(base);
}

OpenOutcome OpenTeacherFile(std::string_view fileName, std::string_view bytes,
                            std::string_view name, const std::string& folder) {
  // In small letters, so "QUIZ.TXT" and "quiz.txt" are treated alike in the comparisons below.
  const std::string ext = Lower(Extension(WithoutFolder(fileName)));
  if (ext != ".tst" && ext != ".txt" && ext != ".vud") {
    return Refused("เปิดได้เฉพาะไฟล์ข้อสอบ .TST ไฟล์ข้อความ .txt หรือรูปภาพ .VUD",
                   {teacher::Fmt(teacher::Tr("%s is neither a test file (.TST), UTF-8 text (.txt) "
                                             "nor a question picture (.VUD)"),
                                 std::string(WithoutFolder(fileName)).c_str())});
  }
  // Size and emptiness are settled before the branch for pictures, so these two refusals hold for
  // all three kinds of file.
  if (bytes.size() > kMaxOpenedBytes) {
    return Refused("ไฟล์ใหญ่เกินไป", {TooBig(bytes.size())});
  }
  if (bytes.empty()) return Refused("ไฟล์นี้ว่างเปล่า", {teacher::Tr("the file has no bytes at all")});
  if (ext == ".vud") return OpenPicture(fileName, bytes, folder);

  std::string test;
  if (ext == ".txt") {
    // Read as khosob-tst encode reads it: UTF-8, or TIS-620 as Thai Windows
    // editors save it; without a byte-order mark or the invisible
    // characters of text copied from a web page.
    const tst::SourceText source = tst::ReadSourceText(bytes, tst::SourceEncoding::kGuess);
    const std::string_view text = source.utf8;
    std::vector<displaycode::EncodeError> problems;
    if (!tst::EncodeAll(text, test, problems)) {
      std::vector<std::string> details;
      for (const displaycode::EncodeError& p : problems) {
        details.push_back(teacher::Fmt(teacher::Tr("line %d, column %d: %s"), p.line, p.column,
                                       tst::DescribeUnencodable(p).c_str()));
      }
      // The first problem chooses the headline: bytes that are no valid text, or characters that
      // the program cannot show. The details list all the problems either way.
      bool malformed = !problems.empty() && problems.front().malformed;
      return Refused(malformed ? "ไฟล์นี้ไม่ใช่ข้อความ UTF-8 หรือ TIS-620" : "ไฟล์นี้มีอักขระที่โปรแกรมแสดงไม่ได้",
                     details);
    }
  } else {
    test = std::string(bytes);
  }
  // Looks at the bytes that would be stored: for text the encoder's output, for a test file its
  // own contents.
  if (LooksBinary(test)) {
    return Refused("ไฟล์นี้ไม่ใช่ข้อสอบ", {teacher::Tr("it holds control bytes that no test file has")});
  }

  // A given "quiz.TST" is cut to "quiz", since BaseAsTestName adds the extension itself and would
  // refuse the dot. The name ".tst" alone is left whole by the length test, and so is refused for
  // its dot.
  if (name.size() > 4 && Lower(name.substr(name.size() - 4)) == ".tst") name.remove_suffix(4);
  const std::string target = name.empty() ? TestNameFor(fileName) : BaseAsTestName(name);
  // Nothing has been written yet, so asking for a name leaves no trace. The headline differs by
  // whether the file's own name or the one the teacher gave failed.
  if (target.empty()) {
    OpenOutcome out;
    out.status = OpenOutcome::kNeedsName;
    out.headline = name.empty() ? "ตั้งชื่อข้อสอบ: ตัวอักษรภาษาอังกฤษหรือตัวเลข 2 ถึง 8 ตัว"
                                : "ชื่อข้อสอบต้องเป็นตัวอักษรภาษาอังกฤษหรือตัวเลข 2 ถึง 8 ตัว";
    return out;
  }

  // Read it as the program will, from a file of its own beside the folder's
  // tests, before any of them is touched.
  std::error_code ec;
  const fs::path staging = fs::temp_directory_path(ec) / "khosob-opened";
  // An error here is not looked at by itself: if the staging folder is not there, the write just
  // below fails and the file is refused.
  fs::create_directories(staging, ec);
  const fs::path staged = staging / target;
  if (!WriteWhole(staged, test)) {
    return Refused("เก็บไฟล์ไม่ได้",
                   {teacher::Fmt(teacher::Tr("cannot write %s"), staged.string().c_str())});
  }
  tst::CheckReport report = tst::CheckTestFile(staged.string());
  bool anyKey = false;
  // The questions are loaded only when the check found something to read. One question with a key
  // is enough; a test where some lack theirs still passes.
  if (report.readable && !report.empty) {
    tst::LoadedTest loaded = tst::ReadAsProgram(staged.string());
    for (const tst::LoadedQuestion& q : loaded.questions) anyKey = anyKey || q.key != kNoKey;
  }
  if (!report.readable || report.empty || report.questions == 0 || !anyKey) {
    // The staged copy is removed on each way out from here on: this refusal, a failed write into
    // the folder, and success.
    fs::remove(staged, ec);
    std::vector<std::string> details = FindingLines(report);
    // Both reasons are put in at the front, one after the other, so a missing key comes first,
    // then the report's error, then the findings by line.
    if (!report.error.empty()) details.insert(details.begin(), report.error);
    if (report.readable && !anyKey) {
      details.insert(details.begin(),
                     teacher::Tr("no question has a key line naming its right answer"));
    }
    return Refused("ไฟล์นี้ไม่ใช่ข้อสอบ", details);
  }

  const fs::path kept = fs::path(folder) / target;
  // A test already kept under this name is replaced, which is why the trial reading comes before
  // this write.
  if (!WriteWhole(kept, test)) {
    fs::remove(staged, ec);
    return Refused("เก็บไฟล์ไม่ได้",
                   {teacher::Fmt(teacher::Tr("cannot write %s"), kept.string().c_str())});
  }
  fs::remove(staged, ec);
  OpenOutcome out;
  out.status = OpenOutcome::kSaved;
  out.savedAs = target;
  // The number of questions comes from the staged check. The findings of the second check go out
  // as details and do not change the status: a test with findings is still kSaved.
  out.headline = "เปิดข้อสอบ " + target + " แล้ว: " + std::to_string(report.questions) + " ข้อ";
  // Checked again where it is kept, so that its pictures are found beside it.
  out.details = FindingLines(tst::CheckTestFile(kept.string()));
  return out;
}
