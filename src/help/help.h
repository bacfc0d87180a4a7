// The help text viewer: HELP.TXT page by page.
#pragma once

#include "platform/files.h"
#include "platform/lenstring.h"
#include "testengine/testfile.h"

void ShowHelp(TextFile& f, LenString<120> name);
// The nine text lines of one page, placed as on a question page.
void DrawTextPage(QuestionRecord record);
