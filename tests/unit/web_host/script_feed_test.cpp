// The page's key script in real time: keys when the program waits for one,
// wait: on the page's clock, the key after a wait on time even in a delay,
// shots skipped.
#include "hosts/web/script_feed.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// EXPECT_TRUE rather than ASSERT_TRUE, as gtest's fatal checks need a function that returns void;
// a script that fails to parse marks the test failed and the feed still comes back.
ScriptFeed FeedOf(const char* script) {
  std::vector<ScriptItem> items;
  std::string error;
  EXPECT_TRUE(ParseKeyScript(script, items, error)) << error;
  ScriptFeed feed;
  feed.Add(items);
  return feed;
}

// The first argument of Take is the clock in milliseconds, the second whether the program is
// waiting for a key.
TEST(ScriptFeed, KeysComeOneAtATimeWhenTheProgramWaitsForAKey) {
  ScriptFeed feed = FeedOf("a shot:one b");
  EXPECT_FALSE(feed.Take(0, false)) << "a plain key must not land in a delay";
  std::optional<BiosKey> a = feed.Take(0, true);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->ch, 'a');
  std::optional<BiosKey> b = feed.Take(0, true);
  ASSERT_TRUE(b) << "the shot is skipped";
  EXPECT_EQ(b->ch, 'b');
  EXPECT_FALSE(feed.Take(0, true));
  EXPECT_TRUE(feed.UsedUp());
}

TEST(ScriptFeed, AClickComesInItsTurnWhenTheProgramWaitsForAKey) {
  ScriptFeed feed = FeedOf("a click:320,50 b");
  EXPECT_FALSE(feed.TakeClick(0, true)) << "the key before it comes first";
  // The refused click used nothing up, so the a is still there to take.
  ASSERT_TRUE(feed.Take(0, true));
  EXPECT_FALSE(feed.Take(0, true)) << "a key does not jump the click";
  EXPECT_FALSE(feed.TakeClick(0, false)) << "a click does not land in a delay";
  std::optional<ScriptItem> click = feed.TakeClick(0, true);
  ASSERT_TRUE(click);
  EXPECT_EQ(click->x, 320);
  EXPECT_EQ(click->y, 50);
  std::optional<BiosKey> b = feed.Take(0, true);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->ch, 'b');
}

TEST(ScriptFeed, AWaitPassesOnTheClockAndItsKeyComesEvenInADelay) {
  ScriptFeed feed = FeedOf("a wait:500 wait:250 b c");
  ASSERT_TRUE(feed.Take(100, true));
  // The a was taken at 100, so the first wait is over at 100 + 500 = 600.
  EXPECT_EQ(feed.NextDueMs(100), 600u);
  // The second wait counts from the end of the first, not from this look: 600 + 250 = 850.
  EXPECT_EQ(feed.NextDueMs(600), 850u) << "waits in a row add up from the key before";
  EXPECT_FALSE(feed.Take(849, true));
  std::optional<BiosKey> b = feed.Take(850, false);
  ASSERT_TRUE(b) << "the key after a wait comes in the middle of a delay";
  EXPECT_EQ(b->ch, 'b');
  EXPECT_FALSE(feed.Take(900, false)) << "the next key waits for a key read";
  // The c hangs on a key read and not on the clock, so there is no time to name.
  EXPECT_FALSE(feed.NextDueMs(900));
  std::optional<BiosKey> c = feed.Take(900, true);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->ch, 'c');
}

TEST(ScriptFeed, AWaitAtTheStartRunsFromTheFirstLook) {
  ScriptFeed feed = FeedOf("wait:1000 Enter");
  // No key comes before the wait, so the first call sets its start: 40 + 1000 = 1040.
  EXPECT_EQ(feed.NextDueMs(40), 1040u);
  EXPECT_FALSE(feed.Take(1039, true));
  std::optional<BiosKey> enter = feed.Take(2000, true);
  ASSERT_TRUE(enter);
  EXPECT_EQ(enter->ch, 13);
}

TEST(ScriptFeed, ATrailingWaitEndsTheScriptQuietly) {
  ScriptFeed feed = FeedOf("a wait:100 shot:end");
  ASSERT_TRUE(feed.Take(0, true));
  EXPECT_FALSE(feed.Take(50, true));
  // The wait still runs at 50, so the script is not used up though no key is left in it.
  EXPECT_FALSE(feed.UsedUp());
  EXPECT_FALSE(feed.Take(100, true));
  EXPECT_TRUE(feed.UsedUp());
  EXPECT_FALSE(feed.NextDueMs(200));
}

}  // namespace

#include "platform/focus.h"

TEST(ScriptFeed, AwayTellsThePageLeftAndCameBackOnTheClock) {
  std::vector<std::pair<bool, uint64_t>> heard;
  // The listener is shared by the whole program and holds a reference to heard, so it is taken off
  // again before heard goes out of scope.
  SetAttentionListener([&heard](bool present, uint64_t at) { heard.emplace_back(present, at); });
  ScriptFeed feed = FeedOf("a away:1500 b");
  ASSERT_TRUE(feed.Take(100, true));
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], std::make_pair(false, uint64_t{100})) << "gone as the key before was used";
  EXPECT_FALSE(feed.Take(200, true)) << "b waits for the return";
  EXPECT_EQ(feed.NextDueMs(1000), 1600u);
  EXPECT_FALSE(feed.Take(1599, true));
  std::optional<BiosKey> b = feed.Take(1750, true);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->ch, 'b');
  // The return is heard in the look at 1750, but carries the time it fell due, 100 + 1500 = 1600.
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[1], std::make_pair(true, uint64_t{1600})) << "back when the time was over";
  SetAttentionListener({});
  EXPECT_TRUE(AttentionPresent());
}
