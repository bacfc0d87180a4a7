// What a click or a tap means: the regions of the screen that stand for keys.
//
// A screen that draws something standing for a key (a button with a key's
// name, an answer box, a menu item, a list entry) names it here with its
// rectangle and the keys it stands for, right after drawing it. A click or a
// tap inside a region of the visible page reaches the program as those keys,
// through the keyboard buffer that the screen already reads: the screens read
// keys as ever and draw nothing differently.
//
// A region belongs to the page it was drawn on (the active page) and lasts
// as long as what was drawn: clearing the viewport, or a bar or a copied
// image that covers a region whole, removes it, so a click on a place whose
// button has gone does nothing. A region named later lies above the earlier
// ones (a dialog's buttons over the page below).
#pragma once

#include <optional>
#include <vector>

#include "platform/host.h"

// Names the rectangle (viewport coordinates, corners included) of the active
// page as standing for `keys`, given in order; a region of the same
// rectangle on that page is replaced. No keys: the place does nothing (a
// click on it is used up).
void NameKeyRegion(int x1, int y1, int x2, int y2, const std::vector<BiosKey>& keys);
void NameKeyRegion(int x1, int y1, int x2, int y2, BiosKey key);
// A place that fills the open text field (a list entry whose name is
// typed): a click clears what the field holds with Backspace, then gives
// `keys`. While no field is open it does nothing.
void NameFieldRegion(int x1, int y1, int x2, int y2, const std::vector<BiosKey>& keys);

// While set, a click on a place that stands for no key gives `key`: a
// screen that takes any key (the opening tune, which any key cuts short)
// takes any click. Nothing: such a click does nothing again.
void SetClickAnywhereKey(std::optional<BiosKey> key);

// How many characters the open text field holds; -1 while none is open.
void SetOpenFieldLength(int typed);

// The keys of the topmost region of the visible page at screen coordinates
// (x, y); nothing when no region lies there (and no click-anywhere key is
// set).
std::optional<std::vector<BiosKey>> KeysAtPoint(int x, int y);

// --- For the graphics device ---------------------------------------------------

// The screen rectangle (corners included) of `page` was painted over whole:
// the regions of that page that lie inside it are gone.
void KeyRegionsCovered(int page, int x1, int y1, int x2, int y2);
// Graphics mode began or ended: no region is left.
void ClearKeyRegions();
// While held, nothing names or covers a region: a picture drawn beside the
// program's own (DrawScratch) leaves the program's regions as they are.
void HoldKeyRegions(bool hold);
