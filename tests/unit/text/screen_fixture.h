// A graphics screen for the glyph and text tests: a small host that only
// keeps what DrawText reports, the colour mode entered on it, and helpers
// that read back the lit pixels of the active page.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "null_host.h"
#include "platform/graph.h"
#include "platform/host.h"
#include "screen/glyphs.h"
#include "screen/graphics.h"

struct NotedText {
  int x, y, colour;
  std::string bytes;
};

class RecordingHost : public NullHost {
 public:
  void NoteText(int x, int y, int colour, std::string_view bytes) override {
    texts.push_back({x, y, colour, std::string(bytes)});
  }

  std::vector<NotedText> texts;
};

using Pixel = std::pair<int, int>;  // (x, y)
using PixelSet = std::set<Pixel>;

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AttachHost(&host_);
    int driver = kVga, mode = kVgaMed;
    InitGraph(driver, mode, "");
    ASSERT_EQ(ScreenWidth(), 640);
    monoMode = false;
    SetColor(15);
  }
  void TearDown() override {
    monoMode = false;
    CloseGraph();
  }

  void Clear() { ClearViewPort(); }

  // Every pixel of the active page that is not colour 0.
  static PixelSet Lit() {
    PixelSet lit;
    const uint8_t* page = PagePixels(GetActivePage());
    for (int y = 0; y < ScreenHeight(); ++y)
      for (int x = 0; x < ScreenWidth(); ++x)
        if (page[y * ScreenWidth() + x] != 0) lit.insert({x, y});
    return lit;
  }

  // The colours in use on the active page, but 0.
  static std::set<int> ColoursUsed() {
    std::set<int> colours;
    const uint8_t* page = PagePixels(GetActivePage());
    for (int i = 0; i < ScreenWidth() * ScreenHeight(); ++i)
      if (page[i] != 0) colours.insert(page[i]);
    return colours;
  }

  RecordingHost host_;
};

// The art of a code from the three tables, or nullptr.
inline const GlyphArt* FindArt(uint8_t code) {
  for (GlyphTable table : {AsciiGlyphArt(), ExtendedGlyphArt(), OverlayGlyphArt()})
    for (int i = 0; i < table.count; ++i)
      if (table.entries[i].code == code) return &table.entries[i];
  return nullptr;
}

// The pixels that the art of `code` sets with its art origin at (x, y), as
// they land on the screen (clipped to it). For an overlay code (x, y) is the
// origin after its move back by 8. The underline mark is its row of nine;
// SARA AM adds the ring of NIKHAHIT over the cell before its own.
inline PixelSet ArtPixels(uint8_t code, int x, int y) {
  PixelSet set;
  auto add = [&](int px, int py) {
    if (px >= 0 && px < 640 && py >= 0 && py < 350) set.insert({px, py});
  };
  if (code == 0x5C) {
    for (int c = 0; c <= 8; ++c) add(x + c, y + 14);
    return set;
  }
  const GlyphArt* art = FindArt(code);
  if (art == nullptr) return set;
  for (int r = 0; r < 16; ++r)
    for (int c = 0; art->rows[r] != nullptr && art->rows[r][c] != '\0'; ++c)
      if (art->rows[r][c] == '#') add(x + c, y + r);
  if (code == kSaraAmCode) set.merge(ArtPixels(kSaraAmRingCode, x - 8, y));
  return set;
}

inline PixelSet Union(std::initializer_list<PixelSet> parts) {
  PixelSet all;
  for (const PixelSet& p : parts) all.insert(p.begin(), p.end());
  return all;
}
