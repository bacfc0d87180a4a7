// The two image buffers of the run: the highlight scratch area and the
// captured title picture. Allocated once after graphics start, released
// before graphics mode closes.
#pragma once

#include <cstdint>

// Their sizes in bytes, as ImageSize gives them for the current mode.
uint32_t HighlightBufferBytes();
uint32_t TitleImageBytes();

// Allocates both into highlightBuffer and titleImage. When memory runs out
// the program stops with the run time's heap error.
void AllocateImageBuffers();
// Releases whichever of them is allocated; safe to call twice.
void ReleaseImageBuffers();
