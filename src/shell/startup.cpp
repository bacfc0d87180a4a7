// The program from start-up to its end: the start-up order, the main loop
// that hands each menu choice to its screen, and the shutdown.
#include "shell/startup.h"

#include "classroom/settings_reader.h"
#include "diskerr/diskerr.h"
#include "help/help.h"
#include "platform/crt.h"
#include "platform/graph.h"
#include "platform/system.h"
#include "screen/graphics.h"
#include "shell/exitscreens.h"
#include "shell/imagebuffers.h"
#include "shell/mainmenu.h"
#include "shell/screenimage.h"
#include "shell/startupsteps.h"
#include "shell/tunescale.h"
#include "testengine/fileselect.h"
#include "testengine/result_record.h"
#include "testengine/session.h"
#include "testengine/testfile.h"

namespace {

LenString<120> startTest("MAIN.TST");

// The title picture is drawn once, over the menu screen, on the page that is
// not shown, and captured into titleImage; the user never sees this.
void CaptureTitlePicture() {
  SetVisualPage(screenPage);
  TogglePage(screenPage);
  SetActivePage(screenPage);
  DrawMenuScreen();
  ShowTitlePicture();
  GetImage(titleX, titleY, 500, 300, titleImage);
  ClearViewPort();
  TogglePage(screenPage);
  SetActivePage(screenPage);
  SetVisualPage(screenPage);
}

void StartUp() {
  // Once for the whole run: every shuffle and draw follows from this seed.
  RandomizeForSession();
  LoadClassroomSettings();
  PrepareResultRecords();
  InstallCritErrorHandler();
  CheckBreak = false;
  titleX = 150;
  titleY = 100;
  screenPage = 1;
  testFileName = startTest;
  Assign(testFile, testFileName.view());
  EnsureDefaultTestFile();
  ClrScr();
  StartGraphics();
  SetLayoutViewPort();
  ClearViewPort();
  AllocateImageBuffers();
  CheckTitleFile(titleCheckResult);
  if (titleCheckResult == kTitleDamaged) ShowDamagedTitleBox();
  tuneScale = TuneScaleFromCommandLine();
  CaptureTitlePicture();
  tunePending = 1;
  menuItem = 1;
  testEmpty = false;
}

void RunMainLoop() {
  do {
    RunMainMenu(menuChoice);
    switch (menuChoice) {
      case ';':
        ShowHelp(testFile, LenString<120>("HELP.TXT"));
        break;
      case '1':
        RunTestSession(testFile, testFileName);
        break;
      case '2':
        SelectTestFile(testFile, testFileName);
        break;
      case '3':
        ConfirmExit();
        break;
      default:
        break;
    }
  } while (menuChoice != '3');
}

}  // namespace

void StartOnTest(std::string_view name) {
  startTest = LenString<120>(name);
}

void EnsureDefaultTestFile() {
  if (FileExists(testFile)) return;
  const bool checking = IOChecking;
  IOChecking = false;
  // A MAIN.TST that is there but cannot be opened (no read permission, a
  // device error) is the teacher's test all the same: only a missing one is
  // made.
  CreateNew(testFile);
  if (IOResult() == 0) Close(testFile);
  IOResult();
  IOChecking = checking;
  if (critError.occurred) critError = CritErrorRecord{};
}

void SetLayoutViewPort() {
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
  if (monoMode) SetViewPort(40, 0, GetMaxX(), GetMaxY(), true);
}

void RunProgram() {
  StartUp();
  RunMainLoop();
  ShowExitScreen();
  WaitKeyOrTimeout();
  ReleaseImageBuffers();
  CloseGraph();
  Halt(0);
}
