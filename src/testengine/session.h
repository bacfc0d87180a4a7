// The test session: load, announce, ask, score, show the results.
#pragma once

#include "platform/files.h"
#include "platform/lenstring.h"

void RunTestSession(TextFile& f, LenString<120> name);
