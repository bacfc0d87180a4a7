// The headless runner's key scripts of any bytes.
#pragma once

#include "fuzz_support.h"
#include "hosts/headless/keyscript.h"

namespace fuzzsupport {

inline int FuzzKeyScript(const uint8_t* data, size_t size) {
  std::vector<ScriptItem> items(1);  // what a script read before left
  std::string error;
  if (ParseKeyScript(Bytes(data, size), items, error)) {
    FUZZ_CHECK(error.empty());
    FUZZ_CHECK(!items.empty());
    for (const ScriptItem& item : items)
      if (item.kind == ScriptItem::kShot)
        FUZZ_CHECK(!item.name.empty() && item.name.find('/') == std::string::npos);
    return 0;
  }
  // A bad word adds nothing, and the message naming it shows on any
  // terminal: no control bytes and nothing outside ASCII.
  FUZZ_CHECK(items.size() == 1);
  FUZZ_CHECK(!error.empty());
  for (char c : error) FUZZ_CHECK(c >= 0x20 && c < 0x7F);
  return 0;
}

}  // namespace fuzzsupport
