// The offset from UTC of the headless clock: from TZ alone, so that a run
// gives the same record on every machine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "hosts/headless/headless_host.h"
#include "hosts/headless/virtual_clock.h"

namespace {

// Sets TZ for the life of the object, then puts back what was there.
class ZoneForTest {
 public:
  explicit ZoneForTest(const char* zone) {
    if (const char* old = std::getenv("TZ")) saved_ = old;
    if (zone)
      ::setenv("TZ", zone, 1);
    else
      ::unsetenv("TZ");
    tzset();
  }
  ~ZoneForTest() {
    if (saved_)
      ::setenv("TZ", saved_->c_str(), 1);
    else
      ::unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> saved_;
};

LocalTime Day(int month) {
  LocalTime t;
  t.month = month;
  return t;
}

TEST(HeadlessZone, TheOffsetComesFromTzAndFromNothingElse) {
  const struct {
    const char* zone;
    int month;
    int offset;
  } cases[] = {
      {nullptr, 1, 0},
      {"", 1, 0},
      {"UTC", 1, 0},
      {"Asia/Bangkok", 1, 420},
      {"Asia/Kathmandu", 1, 345},
      {"America/New_York", 1, -300},
      {"America/New_York", 7, -240},  // summer time on the start's date
      {"America/St_Johns", 1, -210},
  };
  for (const auto& c : cases) {
    ZoneForTest zone(c.zone);
    EXPECT_EQ(ZoneOffsetMinutes(Day(c.month)), c.offset) << (c.zone ? c.zone : "(unset)");
  }
}

TEST(HeadlessZone, TheHostKeepsItsStartOffsetForTheWholeRun) {
  ZoneForTest zone("Asia/Bangkok");
  HeadlessHost host;
  EXPECT_EQ(host.Now().utcOffsetMinutes, 420);
  host.WaitEvent(uint64_t{400} * 24 * 3600 * 1000, false);  // over a year later
  EXPECT_EQ(host.Now().utcOffsetMinutes, 420);
}

}  // namespace
