/*
 * Draws a dialog key button in the form of the adapter in use, passes the same rectangle and
 * caption to NameCaptionKey, and waits for Enter.
 */
#include "testengine/keybutton.h"

#include "platform/crt.h"
#include "platform/graph.h"
#include "screen/graphics.h"
#include "screen/keyplaces.h"
#include "screen/text.h"
#include "screen/widgets.h"

void DrawKeyButton(const KeyButtonPlace& p, const LenString<160>& caption, int edgeColour) {
  const int x2 = p.x1 + 50;
  if (monoMode) {
    DrawMonoButton(5, p.x1, p.y1, x2, p.monoBottom, caption);
    NameCaptionKey(p.x1, p.y1, x2, p.monoBottom, caption);
    return;
  }
  DrawButton(p.x1, p.y1, x2, p.colourBottom, 7, 15, 8);
  // The outline runs along the button's own outer edge, so it comes after DrawButton.
  SetDrawColor(edgeColour);
  Rectangle(p.x1, p.y1, x2, p.colourBottom);
  SetDrawColor(0);
  DrawText(p.x1 + 5, p.y1 + 4, caption);
  NameCaptionKey(p.x1, p.y1, x2, p.colourBottom, caption);
}

void WaitForEnter() {
  while (ReadKey() != 13) {
  }
}
