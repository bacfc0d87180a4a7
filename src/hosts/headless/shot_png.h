// Pictures of the screen as PNG files: the visible page, one pixel per
// pixel, in the colours an EGA monitor shows.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/host.h"

// The standard 16-colour EGA palette as 0xRRGGBB.
inline constexpr std::array<uint32_t, 16> kEgaPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// The colour a pixel of the view shows: in colour mode colour 0 is the
// background colour and the others the palette; in monochrome 0 is black and
// any other value white.
uint32_t ShownColour(const ScreenView& view, uint8_t pixel);

// The view as RGB bytes, row by row (width x height x 3); empty without pixels.
std::vector<uint8_t> ViewToRgb(const ScreenView& view);

// Writes 8-bit RGB rows (width x height x 3 bytes) as a PNG file. False, with
// `error` saying why, when the file cannot be written.
bool WriteRgbPng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb,
                 std::string& error);
