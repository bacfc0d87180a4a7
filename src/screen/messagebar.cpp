// The message bar: the key legends along the bottom of a screen and the
// one-line questions of the dialogs.
#include "platform/graph.h"
#include "screen/graphics.h"
#include "screen/keyplaces.h"
#include "screen/text.h"
#include "screen/widgets.h"

// The text is centred on the screen for the caller's cell count, not in the
// bar, so that legends of different bars line up with what the caller laid
// out around them.
void MessageBar(int cells, int x1, int y1, int x2, int y2, const LenString<160>& s) {
  const LenString<160> text(s);
  const int barColour = GetColor();
  const int tx = CentredX(cells);
  SetDrawColor(barColour);
  DrawFramedBar(x1, y1, x2, y2);
  SetColorBlack();
  DrawText(tx, y1 + 11, text);
  SetDrawColor(barColour);
  // A click on a part of a key legend is that key.
  NameLegendKeys(tx, y1, y2, text);
}
