// The graphics device started as the program starts it, once on each
// adapter, and pictures of what it drew.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "fake_host.h"
#include "platform/graph.h"
#include "screen/graphics.h"

class AdapterTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    host_.mono = GetParam();
    AttachHost(&host_);
    StartGraphics();
  }
  void TearDown() override { CloseGraph(); }

  bool Mono() const { return GetParam(); }

  // What a colour becomes in a page on this adapter.
  int Stored(int colour) const { return Mono() ? (colour != 0 ? 15 : 0) : colour; }

  // A pixel of the active page at screen coordinates.
  static int ScreenPixel(int sx, int sy) {
    return PagePixels(GetActivePage())[sy * ScreenWidth() + sx];
  }

  static int CountLitPixels(int page) {
    const uint8_t* pixels = PagePixels(page);
    int lit = 0;
    for (int i = 0; i < ScreenWidth() * ScreenHeight(); ++i) lit += pixels[i] != 0;
    return lit;
  }

  // The active page from screen (sx, sy), `width` x `height`, one hex digit a
  // pixel, one line a row.
  static std::string Snapshot(int sx, int sy, int width, int height) {
    std::string out;
    for (int y = sy; y < sy + height; ++y) {
      for (int x = sx; x < sx + width; ++x) out += "0123456789ABCDEF"[ScreenPixel(x, y)];
      out += '\n';
    }
    return out;
  }

  // The same form for a picture drawn in characters, each standing for the
  // colour `legend` gives it (stored as this adapter stores it).
  std::string Expected(const std::vector<std::string>& art,
                       const std::map<char, int>& legend) const {
    std::string out;
    for (const std::string& row : art) {
      for (char c : row) out += "0123456789ABCDEF"[Stored(legend.at(c))];
      out += '\n';
    }
    return out;
  }

  FakeHost host_;
};

inline std::string AdapterName(const ::testing::TestParamInfo<bool>& info) {
  return info.param ? "Mono" : "Colour";
}

#define INSTANTIATE_ON_BOTH_ADAPTERS(Suite) \
  INSTANTIATE_TEST_SUITE_P(Adapters, Suite, ::testing::Values(false, true), AdapterName)
