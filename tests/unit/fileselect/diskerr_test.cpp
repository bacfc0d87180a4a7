/*
 * Checks the critical-error handler and the retry dialog, by calling the handler with made-up
 * register values or by injecting a device failure. The handler writes into the global critError;
 * AskRetryAbandon reads that record, draws its lines and waits for a key. A test of the dialog
 * therefore fills the record first, queues its keys next and only then asks. What was drawn is
 * read back from the host's trace, which keeps growing throughout a test.
 */
#include "diskerr/diskerr.h"

#include "fileselect_fixture.h"
#include "platform/files.h"
#include "screen/displaycode.h"
#include "screen/text.h"

namespace {

// AL carries the drive number, bit 7 of AH is clear for a disk error and set for another device,
// and the low byte of DI is the error code.
CritErrorRegs Regs(uint8_t al, uint8_t ah, uint16_t di) {
  CritErrorRegs r;
  r.al = al;
  r.ah = ah;
  r.di = di;
  return r;
}

}  // namespace

class DiskErrorTest : public FileSelectTest {
 protected:
  // The text drawn at height y, or "" when none was.
  std::string TextAtY(int y) const {
    // A trace text reads "X Y TEXT", so the height must stand at the first space; otherwise a
    // number inside the text could pass for it. In "244 100 ..." the mark " 100 " is found at 3
    // and the text starts at 3 + 5 = 8.
    const std::string mark = " " + std::to_string(y) + " ";
    for (const auto& t : Texts()) {
      const size_t at = t.find(mark);
      if (at != std::string::npos && at == t.find(' ')) return t.substr(at + mark.size());
    }
    return "";
  }
};

TEST_F(DiskErrorTest, TheHandlerRecordsWhatDosPassed) {
  EXPECT_EQ(GetIntVec24(), &CritErrorHandler);
  EXPECT_FALSE(critError.occurred);
  // Class 2 with a blank letter is the empty record, as the fixture's InstallCritErrorHandler
  // leaves it.
  EXPECT_EQ(critError.deviceClass, 2);
  EXPECT_EQ(critError.driveLetter, ' ');

  CritErrorHandler(Regs(0, 0x1A, 0x3400));  // drive A, write-protected
  EXPECT_TRUE(critError.occurred);
  EXPECT_EQ(critError.deviceClass, 0);
  EXPECT_EQ(critError.driveNumber, 0);
  EXPECT_EQ(critError.infoByte, 0x1A);
  EXPECT_EQ(critError.errorCode, 0);  // the low byte of DI only

  CritErrorHandler(Regs(5, 0x81, 0x000C));  // a newer one overwrites it
  // 0x81 has bit 7 set, which gives class 1; 0x1A above has it clear and gave class 0.
  EXPECT_EQ(critError.deviceClass, 1);
  EXPECT_EQ(critError.driveNumber, 5);
  EXPECT_EQ(critError.errorCode, 12);

  InstallCritErrorHandler();
  EXPECT_FALSE(critError.occurred);
  EXPECT_EQ(critError.deviceClass, 2);
}

TEST_F(DiskErrorTest, ADeviceFailureReachesTheHandlerBeforeTheOperationFails) {
  for (uint8_t code : {0, 2, 10, 11, 12}) {
    // Clears the record of the code before, so that occurred can only have been set in this pass.
    InstallCritErrorHandler();
    InjectDeviceFailure(code);
    TextFile f;
    Assign(f, "NEW.FIL");
    // With checking off, the failed Rewrite leaves its result for IOResult instead of ending the
    // program. For code 10 that is kIoCriticalBase + 10, while critError holds the bare 10.
    IOChecking = false;
    Rewrite(f);
    const int result = IOResult();
    IOChecking = true;
    EXPECT_EQ(result, kIoCriticalBase + code);
    EXPECT_TRUE(critError.occurred);
    EXPECT_EQ(critError.deviceClass, 0);
    EXPECT_EQ(critError.errorCode, code);
    EXPECT_EQ(critError.driveNumber, 2);  // C, the current drive
  }
}

TEST_F(DiskErrorTest, EachCodeShowsItsMessageUnderTheDriveLine) {
  const std::pair<int, const char*> cases[] = {
      {0, "ดิสก์ถูกป้องกันการเขียน"},
      {1, "ไม่รู้จักหน่วยของอุปกรณ์"},
      {2, "ไดรฟ์ยังไม่พร้อมทำงาน"},
      {3, "ไม่รู้จักคำสั่ง"},
      {4, "ข้อมูลผิดพลาด CRC"},
      {5, "ความยาวโครงสร้างคำร้องขอไม่ถูกต้อง"},
      {6, "ค้นหาตำแหน่งบนแผ่นดิสก์ผิดพลาด"},
      {7, "ไม่รู้จักชนิดของแผ่นดิสก์"},
      {8, "ไม่พบเซกเตอร์ที่ต้องการ"},
      {9, "เกิดข้อผิดพลาดกับดิสก์ โดยไม่ทราบสาเหตุ"},
      {10, "เขียนข้อมูลไม่ได้"},
      {11, "อ่านข้อมูลไม่ได้"},
      {12, "อุปกรณ์ขัดข้องทั่วไป"},
      {13, "file allocation table เสีย"},
      {14, "เกิดข้อผิดพลาดกับดิสก์ โดยไม่ทราบสาเหตุ"},
      {15, "เกิดข้อผิดพลาดกับดิสก์ โดยไม่ทราบสาเหตุ"},
      {255, "เกิดข้อผิดพลาดกับดิสก์ โดยไม่ทราบสาเหตุ"},
  };
  for (const auto& [code, message] : cases) {
    // The drive changes with the code: 14 % 3 = 2 gives drive C, 255 % 3 = 0 gives drive A.
    CritErrorHandler(Regs(static_cast<uint8_t>(code % 3), 0, static_cast<uint16_t>(code)));
    // The trace still holds the dialogs of earlier codes; only the texts after this count belong
    // to the present one.
    const size_t before = Texts().size();
    Keys("r");
    EXPECT_EQ(AskRetryAbandon(), 'R');
    const std::vector<std::string> all = Texts();
    const std::vector<std::string> drawn(all.begin() + before, all.end());
    const std::string drive(1, static_cast<char>('A' + code % 3));
    EXPECT_EQ(critError.driveLetter, drive[0]);
    EXPECT_EQ(drawn.at(0), "244 100 พบปัญหาของดิสก์ที่ไดรฟ์ " + drive);
    // Centred by its own width: 320 - 4 cells.
    const LenString<160> encoded = [&] {
      // The width has to be measured on display codes, since a Thai character takes three bytes in
      // UTF-8. The check below is an EXPECT because an ASSERT cannot return from a lambda that
      // yields a value.
      std::string bytes;
      displaycode::EncodeError err;
      EXPECT_TRUE(displaycode::EncodeUtf8(message, bytes, err));
      return LenString<160>(bytes);
    }();
    EXPECT_EQ(drawn.at(1), std::to_string(CentredTextX(encoded)) + " 125 " + std::string(message))
        << code;
  }
}

TEST_F(DiskErrorTest, AFailureThatIsNoDiskErrorNamesNoDrive) {
  // Bit 7 of AH is set, so the 1 in AL must not be shown as drive B: a single line at 120 takes
  // the place of the drive line at 100 and the message at 125.
  CritErrorHandler(Regs(1, 0x80, 3));
  Keys("a");
  EXPECT_EQ(AskRetryAbandon(), 'A');
  EXPECT_EQ(TextAtY(120), "อุปกรณ์ขัดข้อง จึงอ่านหรือเขียนไม่ได้");
  EXPECT_EQ(TextAtY(100), "");
  EXPECT_EQ(TextAtY(125), "");
  EXPECT_EQ(TextAtY(150), "ต้องการลองใหม่อีกครั้ง หรือยกเลิก");
  EXPECT_EQ(critError.driveLetter, ' ');
}

TEST_F(DiskErrorTest, OnlyRAndAAnswerInEitherCase) {
  const std::pair<const char*, char> cases[] = {
      {"r", 'R'},
      {"R", 'R'},
      {"a", 'A'},
      {"A", 'A'},
      // Ins and F7 come as 0 and the scan codes of 'R' and 'A'.
      {"Esc Enter Space x Ins F7 Ctrl-C a", 'A'},
      {"Ins F7 1 r", 'R'},
  };
  for (const auto& [script, answer] : cases) {
    CritErrorHandler(Regs(2, 0, 2));
    // Keys that are no answer must be passed over. If none were accepted, the script would run out
    // and ScriptEnded would fail the test.
    Keys(script);
    EXPECT_EQ(AskRetryAbandon(), answer) << script;
    // The record stays for the next call.
    EXPECT_TRUE(critError.occurred);
  }
}

TEST_F(DiskErrorTest, NothingRecordedAnswersBlankAndDrawsNothing) {
  // The record is empty since SetUp, but stale values are put in these two fields to show that the
  // call itself resets them.
  critError.deviceClass = 0;
  critError.driveLetter = 'Q';
  const size_t trace = host_.Trace().size();
  EXPECT_EQ(AskRetryAbandon(), ' ');
  EXPECT_EQ(host_.Trace().size(), trace);  // no text, no sound
  EXPECT_EQ(critError.deviceClass, 2);
  EXPECT_EQ(critError.driveLetter, ' ');
}
