#include "testengine/fileselect.h"

// Not built yet: the menu comes straight back.
void SelectTestFile(TextFile&, LenString<120>&) {}
