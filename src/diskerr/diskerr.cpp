// The critical-error handler and the retry-or-abandon dialog that shows
// what it recorded.
#include "diskerr/diskerr.h"

#include "console/tunes.h"
#include "platform/crt.h"
#include "platform/system.h"
#include "screen/displaycode.h"
#include "screen/graphics.h"
#include "screen/keyplaces.h"
#include "screen/text.h"
#include "screen/widgets.h"

CritErrorRecord critError;

namespace {

// Bit 7 of AH: the failure is not a disk error.
constexpr uint8_t kNotDiskBit = 0x80;

// The drive line is followed by a blank and the drive letter.
constexpr auto kDriveLine = "พบปัญหาของดิสก์ที่ไดรฟ์"_dc;
constexpr auto kOtherFailure = "อุปกรณ์ขัดข้อง จึงอ่านหรือเขียนไม่ได้"_dc;
constexpr auto kQuestion = "ต้องการลองใหม่อีกครั้ง หรือยกเลิก"_dc;
constexpr auto kRetryHint = "-ลองทำอีกครั้ง"_dc;
constexpr auto kAbandonHint = "-ยกเลิกกลับสู่เมนู"_dc;
static_assert(kDriveLine.length() == 23 && kOtherFailure.length() == 37 &&
              kQuestion.length() == 33 && kRetryHint.length() == 14 && kAbandonHint.length() == 18);

// What each DOS critical-error code means, as the dialog says it.
constexpr auto kWriteProtected = "ดิสก์ถูกป้องกันการเขียน"_dc;              // 0
constexpr auto kUnknownUnit = "ไม่รู้จักหน่วยของอุปกรณ์"_dc;                 // 1
constexpr auto kDriveNotReady = "ไดรฟ์ยังไม่พร้อมทำงาน"_dc;               // 2
constexpr auto kUnknownCommand = "ไม่รู้จักคำสั่ง"_dc;                      // 3
constexpr auto kDataError = "ข้อมูลผิดพลาด CRC"_dc;                      // 4
constexpr auto kBadRequest = "ความยาวโครงสร้างคำร้องขอไม่ถูกต้อง"_dc;      // 5
constexpr auto kSeekError = "ค้นหาตำแหน่งบนแผ่นดิสก์ผิดพลาด"_dc;            // 6
constexpr auto kUnknownMedia = "ไม่รู้จักชนิดของแผ่นดิสก์"_dc;                // 7
constexpr auto kSectorNotFound = "ไม่พบเซกเตอร์ที่ต้องการ"_dc;             // 8
constexpr auto kWriteFault = "เขียนข้อมูลไม่ได้"_dc;                       // 10
constexpr auto kReadFault = "อ่านข้อมูลไม่ได้"_dc;                         // 11
constexpr auto kGeneralFailure = "อุปกรณ์ขัดข้องทั่วไป"_dc;                 // 12
constexpr auto kFatDamaged = "file allocation table เสีย"_dc;          // 13
constexpr auto kUnknownError = "เกิดข้อผิดพลาดกับดิสก์ โดยไม่ทราบสาเหตุ"_dc;  // 9, 14 up

LenString<160> MessageOfCode(uint8_t code) {
  switch (code) {
    case 0:
      return kWriteProtected;
    case 1:
      return kUnknownUnit;
    case 2:
      return kDriveNotReady;
    case 3:
      return kUnknownCommand;
    case 4:
      return kDataError;
    case 5:
      return kBadRequest;
    case 6:
      return kSeekError;
    case 7:
      return kUnknownMedia;
    case 8:
      return kSectorNotFound;
    case 10:
      return kWriteFault;
    case 11:
      return kReadFault;
    case 12:
      return kGeneralFailure;
    case 13:
      return kFatDamaged;
    default:
      return kUnknownError;
  }
}

// A text centred by its own width.
void DrawCentred(int y, const LenString<160>& s) {
  DrawText(CentredTextX(s), y, s);
}

// A five-cell key button with its hint to the right; the monochrome frame
// starts one pixel higher than the colour button.
void DrawKeyWithHint(int top, const LenString<160>& caption, const LenString<160>& hint) {
  if (monoMode) {
    DrawMonoButton(5, 230, top - 1, 280, top + 19, caption);
    NameCaptionKey(230, top - 1, 280, top + 19, caption);
  } else {
    DrawButton(230, top, 280, top + 24, 7, 15, 8);
    SetDrawColor(0);
    DrawText(235, top + 4, caption);
    NameCaptionKey(230, top, 280, top + 24, caption);
  }
  SetDrawColor(1);
  DrawText(283, top + 4, hint);
}

// The next key as a capital; an extended key comes as 0 with its scan code
// taken with it, so that a scan code never passes for a letter (Ins is 0, 'R').
char ReadCapital() {
  const uint8_t c = ReadKey();
  if (c == 0) {
    ReadKey();
    return 0;
  }
  return UpCase(static_cast<char>(c));
}

}  // namespace

void InstallCritErrorHandler() {
  SetIntVec24(CritErrorHandler);
  ClearCritError();
}

void ClearCritError() {
  critError = CritErrorRecord{};
}

void CritErrorHandler(const CritErrorRegs& regs) {
  critError.occurred = true;
  critError.driveNumber = regs.al;
  critError.infoByte = regs.ah;
  critError.errorCode = static_cast<uint8_t>(regs.di & 0xFF);
  critError.deviceClass = (regs.ah & kNotDiskBit) != 0 ? 1 : 0;
  // The answer is "ignore": the operation returns with its own failure.
}

char AskRetryAbandon() {
  if (!critError.occurred) {
    critError = CritErrorRecord{};
    return ' ';
  }
  LowBeep();
  DrawPanel(165, 80, 475, 240, 7, 15, 0, 6);
  if (critError.deviceClass == 0) {
    critError.driveLetter = static_cast<char>('A' + critError.driveNumber);
    LenString<160> driveLine(kDriveLine);
    driveLine.Append(' ');
    driveLine.Append(static_cast<uint8_t>(critError.driveLetter));
    SetDrawColor(15);
    DrawCentred(100, driveLine);
    SetDrawColor(11);
    DrawCentred(125, MessageOfCode(critError.errorCode));
  } else {
    SetDrawColor(15);
    DrawCentred(120, kOtherFailure);
  }
  SetDrawColor(14);
  DrawCentred(150, kQuestion);
  DrawKeyWithHint(176, LenString<160>("  R  "), kRetryHint);
  DrawKeyWithHint(206, LenString<160>("  A  "), kAbandonHint);
  for (;;) {
    const char c = ReadCapital();
    if (c == 'R' || c == 'A') return c;
  }
}
