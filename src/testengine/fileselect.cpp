// Choosing another test file. A probe first makes sure that the current
// directory takes a new file; then the screen lists the test files there and
// takes a typed name until it names an existing file or is "0".
#include "testengine/fileselect.h"

#include "console/tunes.h"
#include "diskerr/diskerr.h"
#include "platform/crt.h"
#include "platform/graph.h"
#include "screen/displaycode.h"
#include "screen/graphics.h"
#include "screen/inputfield.h"
#include "screen/text.h"
#include "screen/textcells.h"
#include "screen/widgets.h"
#include "testengine/filelist.h"
#include "testengine/keybutton.h"
#include "testengine/screenstate.h"
#include "testengine/testfile.h"

namespace {

constexpr auto kTitle = "เลือกไฟล์ข้อสอบ"_dc;
constexpr auto kHowToType =
    "พิมพ์ชื่อไฟล์ข้อสอบยาวไม่เกิน 8 ตัวอักษร แล้วกด Enter ใส่แค่ชื่อ filename(ไม่ต้องพิมพ์ .tst)"_dc;
constexpr auto kHowToLeave = "ถ้าต้องการกลับสู่เมนูหลักโดยไม่เปลี่ยนไฟล์ ให้พิมพ์ 0"_dc;
constexpr auto kFieldLabel = "ชื่อข้อสอบ :"_dc;
constexpr auto kListHeading = "รายชื่อไฟล์ข้อสอบซึ่งมีในโฟลเดอร์ปัจจุบัน"_dc;
constexpr auto kNotFound = "หาไฟล์ข้อสอบนี้ไม่พบ"_dc;
constexpr auto kNotFoundAdvice = "โปรดตรวจชื่อแล้วพิมพ์ใหม่"_dc;
constexpr auto kRetypeHint = "-กลับไปพิมพ์ชื่อใหม่"_dc;
constexpr auto kNotWritable = "บันทึกผลสอบในโฟลเดอร์นี้ไม่ได้"_dc;
constexpr auto kNotWritableAdvice = "โปรดแจ้งครูผู้คุมสอบ"_dc;
constexpr auto kGoOnHint = "-ไปเลือกไฟล์ข้อสอบ"_dc;
// Inside the panel (x 180 to 460), the hint to the right of the button.
static_assert(CountedCells(kNotWritable) <= 33 && CountedCells(kNotWritableAdvice) <= 33 &&
              283 + 8 * CountedCells(kGoOnHint) < 460);
static_assert(kTitle.length() == 15 && kHowToType.length() == 92 && kFieldLabel.length() == 12 &&
              kListHeading.length() == 41 && kNotFound.length() == 20 &&
              kNotFoundAdvice.length() == 25 && kRetypeHint.length() == 20);
// The ASCII parts that the instructions must carry, checked at compile time.
template <int N>
constexpr bool HasAsciiAt(const LenString<N>& s, std::string_view part, int at) {
  for (size_t k = 0; k < part.size(); ++k)
    if (s[at + static_cast<int>(k)] != static_cast<uint8_t>(part[k])) return false;
  return at >= 0 && at + static_cast<int>(part.size()) <= s.length();
}
template <int N>
constexpr bool Contains(const LenString<N>& s, std::string_view part) {
  for (int at = 0; at < s.length(); ++at)
    if (HasAsciiAt(s, part, at)) return true;
  return false;
}
static_assert(Contains(kHowToType, " 8 ") && Contains(kHowToType, " filename(") &&
              Contains(kHowToType, " .tst)"));
static_assert(HasAsciiAt(kHowToLeave, " 0", kHowToLeave.length() - 2));

constexpr uint8_t kEnter = 13;

// The name field: eight letters or digits from x = 130.
constexpr int kFieldX = 130;
constexpr int kFieldY = 115;
constexpr int kFieldRightLimit = 194;

// The not-found box and the screen rectangle saved under it.
constexpr int kSavedX1 = 178, kSavedY1 = 98, kSavedX2 = 462, kSavedY2 = 227;
const KeyButtonPlace kEnterButton = {230, 171, 190, 195};

TextFile probeFile;
int16_t probeResult = 0;

// How the writability probe ended.
enum class Probe { kWritable, kRefused, kAbandoned };

// Creates DUMMY.FIL (emptying one that is there) to learn whether the
// directory takes new files, offering a retry after a device failure. The
// file stays. Only what the last attempt raised is offered: the record of
// critical errors is cleared before each one.
Probe ProbeWritable() {
  const bool checking = IOChecking;
  IOChecking = false;
  Assign(probeFile, "DUMMY.FIL");
  Probe outcome = Probe::kWritable;
  for (;;) {
    ClearCritError();
    Rewrite(probeFile);
    probeResult = static_cast<int16_t>(IOResult());
    if (probeResult == 0) break;
    const char answer = AskRetryAbandon();
    if (answer == 'R') continue;
    outcome = answer == 'A' ? Probe::kAbandoned : Probe::kRefused;
    break;
  }
  if (outcome == Probe::kWritable) {
    // What the close reports is not examined.
    Close(probeFile);
    IOResult();
  }
  IOChecking = checking;
  return outcome;
}

// Waits for Enter; an extended key's scan code is taken with it.
void WaitForEnter() {
  for (;;) {
    const uint8_t c = ReadKey();
    if (c == kEnter) return;
    if (c == 0) ReadKey();
  }
}

// A box of two centred lines over the middle of the screen, with the Enter
// button and its hint; waits for Enter. Saves nothing of the screen.
void ShowEnterBox(const LenString<160>& line1, const LenString<160>& line2,
                  const LenString<160>& hint) {
  AlertBeep();
  DrawPanel(180, 100, 460, 225, 8, 7, 0, 2);
  SetDrawColor(1);
  DrawText(CentredTextX(line1), 125, line1);
  DrawText(CentredTextX(line2), 148, line2);
  KeyButtonPlace place = kEnterButton;
  // The monochrome frame starts one pixel higher than the colour button.
  if (monoMode) --place.y1;
  DrawKeyButton(place, LenString<160>("Enter"), 2);
  SetDrawColor(6);
  DrawText(283, 175, hint);
  WaitForEnter();
}

// The folder refused the probe without a device failure (a read-only share,
// a full disk): the candidate learns why, and goes on to choose a test all
// the same, since choosing only reads. Drawn over the menu, which the
// selection screen then replaces.
void ShowNotWritableBox() {
  ShowEnterBox(kNotWritable, kNotWritableAdvice, kGoOnHint);
  SetColorWhite();
}

void DrawSelectionScreen(const LenString<120>& name) {
  TogglePage(screenPage);
  SetActivePage(screenPage);
  SetBackground(1);
  SetDrawColor(15);
  DrawScreenFrame();
  SetDrawColor(14);
  DrawPageHeader(kTitle, name, -1);
  SetDrawColor(11);
  DrawText(10, 55, kHowToType);
  DrawText(10, 80, kHowToLeave);
  DrawFramedBar(5, 105, 120, 135);
  SetColorBlack();
  DrawText(23, 115, kFieldLabel);
  SetColorWhite();
}

// The list area and its heading, then the list itself in the same colour.
void DrawListArea() {
  SetDrawColor(7);
  if (monoMode) {
    DrawDoubleRect(4, 140, 635, 173);
  } else {
    DrawFramedBar(4, 138, 635, 345);
    SetColorBlack();
    DrawRect(6, 140, 633, 170);
  }
  DrawText(CentredTextX(kListHeading), 152, kListHeading);
  BuildFileList(LenString<12>(".TST"));
}

// Erases a typed text by drawing it again in colour 0.
void EraseTyped(const LenString<160>& typed) {
  SetDrawColor(0);
  DrawText(kFieldX, kFieldY, typed);
}

// Runs the field until it holds "0" or a name of two characters or more.
LenString<160> ReadName() {
  LenString<160> typed;
  for (;;) {
    InputField(kFieldX, kFieldY, kFieldRightLimit, typed);
    if (typed == std::string_view("0") || typed.length() >= 2) return typed;
    EraseTyped(typed);
    SetDrawColor(11);
  }
}

void ShowNotFoundBox(const LenString<160>& typed) {
  const uint32_t bufferSize = ImageSize(0, 0, GetMaxX(), 90);
  GetImage(kSavedX1, kSavedY1, kSavedX2, kSavedY2, highlightBuffer, bufferSize);
  ShowEnterBox(kNotFound, kNotFoundAdvice, kRetypeHint);
  PutImage(kSavedX1, kSavedY1, highlightBuffer, CopyPut, bufferSize);
  EraseTyped(typed);
  SetColorWhite();
}

}  // namespace

void NormaliseFileName(LenString<120>& text) {
  for (int i = 0; i < text.length(); ++i) {
    const uint8_t c = text[i];
    if (c >= 'a' && c <= 'z') text.Set(i, static_cast<uint8_t>(c - 'a' + 'A'));
  }
}

void SelectTestFile(TextFile& f, LenString<120>& name) {
  switch (ProbeWritable()) {
    case Probe::kWritable:
      break;
    case Probe::kRefused:
      ShowNotWritableBox();
      break;
    case Probe::kAbandoned:
      return;
  }
  DrawSelectionScreen(name);
  const LenString<120> previousName = name;
  DrawListArea();
  for (;;) {
    SetDrawColor(11);
    SetVisualPage(screenPage);
    const LenString<160> typed = ReadName();
    if (typed == std::string_view("0")) return;
    name = typed;
    NormaliseFileName(name);
    name.Append(".TST");
    Assign(f, name.view());
    if (FileExists(f)) {
      menuItem = 1;
      return;
    }
    ShowNotFoundBox(typed);
    name = previousName;
  }
}
