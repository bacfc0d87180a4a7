/*
 * Keeps a list of screen rectangles with their keys and turns a point into keys by searching that
 * list from the newest entry back. Naming goes through Place, which converts viewport corners to
 * screen coordinates, and then Add. Regions are stored under the active page but looked up on the
 * visible one. A hold freezes naming and covering, while ClearKeyRegions still empties the list.
 */
#include "platform/keyregions.h"

#include <algorithm>

#include "platform/graph.h"

namespace {

struct KeyRegion {
  int page = 0;
  int x1 = 0, y1 = 0, x2 = -1, y2 = -1;  // screen coordinates
  std::vector<BiosKey> keys;
  bool fillsField = false;
};

// In the order named: the last one is on top.
std::vector<KeyRegion> regions;
int openFieldLength = -1;
bool held = false;
std::optional<BiosKey> anywhereKey;

void Add(KeyRegion r) {
  if (held) return;
  // Erasing before the push moves a renamed rectangle to the top instead of keeping its old depth.
  std::erase_if(regions, [&](const KeyRegion& o) {
    return o.page == r.page && o.x1 == r.x1 && o.y1 == r.y1 && o.x2 == r.x2 && o.y2 == r.y2;
  });
  regions.push_back(std::move(r));
}

KeyRegion Place(int x1, int y1, int x2, int y2, const std::vector<BiosKey>& keys) {
  int ox = 0, oy = 0;
  ViewportOrigin(ox, oy);
  // Corners may come in either order: x 50 and 10 with an origin of 5 are stored as 15 to 55.
  return KeyRegion{GetActivePage(),       std::min(x1, x2) + ox, std::min(y1, y2) + oy,
                   std::max(x1, x2) + ox, std::max(y1, y2) + oy, keys};
}

}  // namespace

void NameKeyRegion(int x1, int y1, int x2, int y2, const std::vector<BiosKey>& keys) {
  Add(Place(x1, y1, x2, y2, keys));
}

void NameFieldRegion(int x1, int y1, int x2, int y2, const std::vector<BiosKey>& keys) {
  KeyRegion r = Place(x1, y1, x2, y2, keys);
  r.fillsField = true;
  Add(std::move(r));
}

void SetClickAnywhereKey(std::optional<BiosKey> key) {
  anywhereKey = key;
}

void SetOpenFieldLength(int typed) {
  openFieldLength = typed;
}

void NameKeyRegion(int x1, int y1, int x2, int y2, BiosKey key) {
  NameKeyRegion(x1, y1, x2, y2, std::vector<BiosKey>{key});
}

std::optional<std::vector<BiosKey>> KeysAtPoint(int x, int y) {
  const int page = GetVisualPage();
  for (auto it = regions.rbegin(); it != regions.rend(); ++it) {
    if (it->page != page || x < it->x1 || x > it->x2 || y < it->y1 || y > it->y2) continue;
    if (!it->fillsField) return it->keys;
    // An empty list, unlike nullopt, ends the search: no lower region and no click-anywhere key
    // answers.
    if (openFieldLength < 0) return std::vector<BiosKey>{};
    // With 3 characters typed, three Backspaces precede the region's keys.
    std::vector<BiosKey> keys(openFieldLength, BiosKey{8, 0x0E});
    keys.insert(keys.end(), it->keys.begin(), it->keys.end());
    return keys;
  }
  if (anywhereKey) return std::vector<BiosKey>{*anywhereKey};
  return std::nullopt;
}

void KeyRegionsCovered(int page, int x1, int y1, int x2, int y2) {
  if (held) return;
  std::erase_if(regions, [&](const KeyRegion& r) {
    return r.page == page && r.x1 >= x1 && r.x2 <= x2 && r.y1 >= y1 && r.y2 <= y2;
  });
}

void ClearKeyRegions() {
  regions.clear();
  openFieldLength = -1;
  anywhereKey.reset();
}

void HoldKeyRegions(bool hold) {
  held = hold;
}
