// The roster's extra_time on any bytes, for a few student numbers: besides
// not crashing, a limit it gives lies between the plain limit and the
// longest, and never shrinks the plain one.
#pragma once

#include <string>

#include "classroom/extra_time.h"
#include "fuzz_support.h"

namespace fuzzsupport {

inline int FuzzExtraTime(const uint8_t* data, size_t size) {
  const std::string bytes(Bytes(data, size));
  for (const char* id : {"1", "60012", "0042", "A-7", ""}) {
    const std::optional<ExtraTime> extra = ExtraTimeInRoster(bytes, id);
    if (!extra) continue;
    FUZZ_CHECK(*id != '\0');
    FUZZ_CHECK(extra->factorHundredths >= 100 && extra->factorHundredths <= 400);
    FUZZ_CHECK(extra->addMinutes >= 0 && extra->addMinutes <= 600);
    for (int limit : {1, 45, 600}) {
      const int own = OwnLimitMinutes(limit, *extra, 600);
      FUZZ_CHECK(own >= limit && own <= 600);
    }
  }
  return 0;
}

}  // namespace fuzzsupport
