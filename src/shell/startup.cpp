// The program from start-up to its end: the start-up order, the main loop
// that hands each menu choice to its screen, and the shutdown.
#include "shell/startup.h"

#include <filesystem>

#include "classroom/settings_reader.h"
#include "diskerr/diskerr.h"
#include "help/help.h"
#include "platform/crt.h"
#include "platform/files.h"
#include "platform/graph.h"
#include "platform/machine.h"
#include "platform/system.h"
#include "platform/utf8_path.h"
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

// True when the start-up made MAIN.TST.
bool madeDefaultTest = false;

// The MAIN.TST made at the start, while still empty, is taken away.
void RemoveMadeDefaultTest() {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path made = Utf8Path(ResolveName("MAIN.TST"));
  if (fs::is_regular_file(made, ec) && fs::file_size(made, ec) == 0 && !ec) fs::remove(made, ec);
}

void StartUp(const StartOptions& options) {
  // Once for the whole run: every shuffle and draw follows from this seed.
  RandomizeForSession();
  LoadClassroomSettings();
  PrepareResultRecords();
  InstallCritErrorHandler();
  CheckBreak = false;
  titleX = 150;
  titleY = 100;
  screenPage = 1;
  // The test named on the command line, else the one the host names (a
  // class site's own, or the first of a lab folder without MAIN.TST), else
  // MAIN.TST, made empty when it is missing.
  std::string named = options.firstTest;
  if (named.empty()) named = StartTestName();
  testFileName = named.empty() ? LenString<120>("MAIN.TST") : LenString<120>(named);
  Assign(testFile, testFileName.view());
  if (named.empty()) madeDefaultTest = EnsureDefaultTestFile();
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

bool EnsureDefaultTestFile() {
  if (FileExists(testFile)) return false;
  const bool checking = IOChecking;
  IOChecking = false;
  // A MAIN.TST that is there but cannot be opened (no read permission, a
  // device error) is the teacher's test all the same: only a missing one is
  // made.
  CreateNew(testFile);
  const bool made = IOResult() == 0;
  if (made) Close(testFile);
  IOResult();
  IOChecking = checking;
  if (critError.occurred) critError = CritErrorRecord{};
  return made;
}

void SetLayoutViewPort() {
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
  if (monoMode) SetViewPort(40, 0, GetMaxX(), GetMaxY(), true);
}

void RunProgram(const StartOptions& options) {
  StartUp(options);
  RunMainLoop();
  ShowExitScreen();
  WaitKeyOrTimeout();
  ReleaseImageBuffers();
  CloseGraph();
  if (options.removeMadeDefaultTest && madeDefaultTest) RemoveMadeDefaultTest();
  Halt(0);
}
