#include "screen/keyplaces.h"

#include <string_view>

#include "platform/bioskeys.h"
#include "platform/keyregions.h"
#include "screen/text.h"

namespace {

using namespace bioskeys;

struct KeyWord {
  std::string_view word;
  BiosKey key;
};

// The names the screens give keys on their buttons and legends. Ctrl-C
// comes before any shorter name it could begin with.
constexpr KeyWord kKeyWords[] = {
    {"Ctrl-C", {3, 0x2E}},    {"Enter", {13, kScanEnter}}, {"Esc", {27, kScanEsc}},
    {"PgDn", {0, kScanPgDn}}, {"PgUp", {0, kScanPgUp}},    {"Home", {0, kScanHome}},
    {"End", {0, kScanEnd}},   {"F1", {0, kScanF1}},
};

constexpr int kCell = 8;

// The key whose name `text` begins with, followed by the end, a blank, a
// dash or a comma; nothing otherwise.
bool KeyAtStart(std::string_view text, BiosKey& key) {
  for (const KeyWord& k : kKeyWords) {
    if (!text.starts_with(k.word)) continue;
    const std::string_view rest = text.substr(k.word.size());
    if (rest.empty() || rest[0] == ' ' || rest[0] == '-' || rest[0] == ',') {
      key = k.key;
      return true;
    }
  }
  return false;
}

}  // namespace

void NameCaptionKey(int x1, int y1, int x2, int y2, const LenString<160>& caption) {
  std::string_view text(reinterpret_cast<const char*>(caption.data()), caption.length());
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  BiosKey key;
  if (text.size() == 1 && AsciiKey(text[0], key) &&
      ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'))) {
    NameKeyRegion(x1, y1, x2, y2, key);
    return;
  }
  if (KeyAtStart(text, key) && text.size() <= 6) NameKeyRegion(x1, y1, x2, y2, key);
}

void NameLegendKeys(int tx, int y1, int y2, const LenString<160>& legend) {
  const std::string_view text(reinterpret_cast<const char*>(legend.data()), legend.length());
  int cellsBefore = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view part = text.substr(start, end - start);
    int cells = 0;
    // Every code takes a cell of its own but the marks drawn over another.
    for (char c : part) cells += IsOverlayCode(static_cast<uint8_t>(c)) ? 0 : 1;
    BiosKey key;
    if (cells > 0 && KeyAtStart(part, key)) {
      NameKeyRegion(tx + kCell * cellsBefore, y1, tx + kCell * (cellsBefore + cells) - 1, y2, key);
    }
    // The comma takes a cell of its own.
    cellsBefore += cells + 1;
    start = end + 1;
  }
}
