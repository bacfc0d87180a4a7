// Steps of the start-up that other screens repeat or tests look at alone.
#pragma once

// Creates the default test file (testFile, bound to MAIN.TST) empty when it
// cannot be opened and no file of that name, in any spelling of its case, is
// there; an existing file is never emptied. A failure to create it is
// forgotten whole: neither its I/O result nor a device error it raised
// reaches a later file operation. True when it made the file.
bool EnsureDefaultTestFile();

// The viewport of the layout, 640 pixels wide, clipping on: the whole screen
// on a colour adapter, moved 40 pixels in from the left on the 720-pixel
// monochrome screen. Does not clear it.
void SetLayoutViewPort();
