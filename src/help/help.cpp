#include "help/help.h"

// Not built yet: the menu comes straight back.
void ShowHelp(TextFile&, LenString<120>) {}
