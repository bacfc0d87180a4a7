// The encoder of the builds without libpng writes the very file that libpng
// writes, so that the Windows runner's shots equal the Linux runner's byte
// for byte.
#include "picture/png_zlib.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "picture/ega_palette.h"
#include "picture/png_writer.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> ThroughLibpng(int width, int height, const std::vector<uint8_t>& rgb) {
  const fs::path path =
      fs::temp_directory_path() / ("khosob_png_zlib_" + std::to_string(::getpid()) + ".png");
  std::string error;
  EXPECT_TRUE(WriteRgbPng(path.string(), width, height, rgb, error)) << error;
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  fs::remove(path);
  return bytes;
}

// A screen of the program's kind: EGA colours in bands, boxes and text-like
// specks, one pixel per pixel.
std::vector<uint8_t> Screen(int width, int height, uint32_t seed) {
  std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      seed = seed * 1103515245u + 12345u;
      int colour = (y / 14) % 16;
      if (x > width / 4 && x < width / 2 && y > height / 3) colour = 1;
      if ((seed >> 16) % 7 == 0) colour = 15;
      const uint32_t c = kEgaPalette[colour];
      uint8_t* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
      p[0] = uint8_t(c >> 16);
      p[1] = uint8_t(c >> 8);
      p[2] = uint8_t(c);
    }
  }
  return rgb;
}

// Every byte different from its neighbours: all five filters get their turn.
std::vector<uint8_t> Noise(int width, int height, uint32_t seed) {
  std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
  for (uint8_t& b : rgb) {
    seed = seed * 1664525u + 1013904223u;
    b = uint8_t(seed >> 24);
  }
  return rgb;
}

// Smooth slopes, where the average and Paeth filters win.
std::vector<uint8_t> Slopes(int width, int height) {
  std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
      p[0] = uint8_t(x + y);
      p[1] = uint8_t(x * 3 - y);
      p[2] = uint8_t((x * y) >> 4);
    }
  return rgb;
}

TEST(PngZlib, WritesWhatLibpngWrites) {
  struct Case {
    const char* what;
    int width, height;
    std::vector<uint8_t> rgb;
  };
  const Case cases[] = {
      {"a colour screen", 640, 350, Screen(640, 350, 7)},
      {"a monochrome-sized screen", 720, 348, Screen(720, 348, 11)},
      {"noise, over many IDAT chunks", 300, 200, Noise(300, 200, 3)},
      {"slopes", 257, 129, Slopes(257, 129)},
      {"one pixel", 1, 1, {0xAA, 0x55, 0x00}},
      {"one column", 1, 40, Slopes(1, 40)},
      {"one row", 90, 1, Noise(90, 1, 5)},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> ours = EncodeRgbPng(c.width, c.height, c.rgb);
    EXPECT_FALSE(ours.empty()) << c.what;
    EXPECT_TRUE(ours == ThroughLibpng(c.width, c.height, c.rgb)) << c.what;
  }
}

TEST(PngZlib, RefusesAPictureOfTheWrongSize) {
  EXPECT_TRUE(EncodeRgbPng(0, 10, {}).empty());
  EXPECT_TRUE(EncodeRgbPng(2, 2, std::vector<uint8_t>(11)).empty());
}

}  // namespace
