// Choosing another test file: the writability probe, the screen with the
// list of test files, and the typed name.
#pragma once

#include "platform/files.h"
#include "platform/lenstring.h"

// The whole selection. On success `name` holds the chosen file in capitals
// with ".TST", `f` is assigned to it and menuItem is 1; on "0", on an
// abandoned probe and after a failed attempt `name` is as before.
void SelectTestFile(TextFile& f, LenString<120>& name);

// Turns the small letters a to z into capitals; every other byte stays.
void NormaliseFileName(LenString<120>& text);
