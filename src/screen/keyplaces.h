// The places of a screen that stand for keys, named for a click or a tap
// (platform/keyregions.h): key buttons by their caption, and the key legends
// of the message bars by the key that begins each of their parts.
#pragma once

#include "platform/lenstring.h"

// A button with a key's name as its caption ("Enter", " Esc ", "  Y  ",
// " F1 "): the rectangle stands for that key. A caption that names no key
// names nothing.
void NameCaptionKey(int x1, int y1, int x2, int y2, const LenString<160>& caption);

// A legend such as "Enter-ข้อถัดไป,PgUp-ข้อก่อน,Ctrl-C ส่ง" drawn from x = tx
// across the bar from y1 to y2: each comma-separated part that begins with
// a key's name stands for that key, from its first cell to its last.
void NameLegendKeys(int tx, int y1, int y2, const LenString<160>& legend);
