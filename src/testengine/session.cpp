#include "testengine/session.h"

// Not built yet: the menu comes straight back.
void RunTestSession(TextFile&, LenString<120>) {}
