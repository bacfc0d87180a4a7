// The help text viewer: HELP.TXT page by page.
#pragma once

#include "platform/files.h"
#include "platform/lenstring.h"

void ShowHelp(TextFile& f, LenString<120> name);
