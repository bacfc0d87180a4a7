/*
 * Sizes both buffers from the current graphics mode and computes the sizes again on release, so
 * the mode must still be the one they were allocated in.
 */
#include "shell/imagebuffers.h"

#include "platform/graph.h"
#include "platform/system.h"
#include "shell/sharedstate.h"

uint32_t HighlightBufferBytes() {
  return ImageSize(0, 0, GetMaxX(), 90);
}

uint32_t TitleImageBytes() {
  return ImageSize(0, 0, 400, 300);
}

// GetMem itself stops the program with the heap error when memory runs out.
void AllocateImageBuffers() {
  highlightBuffer = static_cast<uint8_t*>(GetMem(HighlightBufferBytes()));
  titleImage = static_cast<uint8_t*>(GetMem(TitleImageBytes()));
}

void ReleaseImageBuffers() {
  if (highlightBuffer != nullptr) FreeMem(highlightBuffer, HighlightBufferBytes());
  if (titleImage != nullptr) FreeMem(titleImage, TitleImageBytes());
  // Null marks a buffer as released, so a second call frees nothing.
  highlightBuffer = nullptr;
  titleImage = nullptr;
}
