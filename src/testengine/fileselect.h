// Choosing another test file, and the directory list of test files.
#pragma once

#include "platform/files.h"
#include "platform/lenstring.h"

void SelectTestFile(TextFile& f, LenString<120>& name);
