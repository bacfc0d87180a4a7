/*
 * Checks how a script of blank-separated words becomes the list of items that drives the headless
 * host, and how a key gets its script name back. ParseKeyScript reports through its return value,
 * the item list and an error text, so the tests assert success and the item count before they
 * index the list. The good scripts pin kind, order and values. The bad ones pin that the call
 * fails, leaves the list as it was and points to the word at fault.
 */
#include "hosts/headless/keyscript.h"

#include <gtest/gtest.h>

namespace {

struct KeyCase {
  const char* word;
  // 0 for a key without a character, which its scan code alone then tells apart. Keypad 4 and Left
  // share scan 0x4B and differ only here: '4' against 0.
  uint8_t ch;
  uint8_t scan;
};

TEST(KeyScript, KeyNamesGiveTheBiosPairs) {
  const KeyCase cases[] = {
      {"Enter", 13, 0x1C}, {"Esc", 27, 0x01},   {"Backspace", 8, 0x0E}, {"Tab", 9, 0x0F},
      {"Space", 32, 0x39}, {"F1", 0, 0x3B},     {"F10", 0, 0x44},       {"Up", 0, 0x48},
      {"Down", 0, 0x50},   {"Left", 0, 0x4B},   {"Right", 0, 0x4D},     {"Home", 0, 0x47},
      {"End", 0, 0x4F},    {"PgUp", 0, 0x49},   {"PgDn", 0, 0x51},      {"Ins", 0, 0x52},
      {"Del", 0, 0x53},    {"Ctrl-C", 3, 0x2E}, {"Ctrl-Break", 0, 0},   {"KP0", '0', 0x52},
      {"KP4", '4', 0x4B},  {"KP9", '9', 0x49},  {"a", 'a', 0x1E},       {"A", 'A', 0x1E},
      {"1", '1', 0x02},    {"y", 'y', 0x15},    {"Y", 'Y', 0x15},       {";", ';', 0x27},
      {"F", 'F', 0x21},    {"~", '~', 0x29},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.word);
    std::vector<ScriptItem> items;
    std::string error;
    ASSERT_TRUE(ParseKeyScript(c.word, items, error)) << error;
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, ScriptItem::kKey);
    EXPECT_EQ(items[0].key.ch, c.ch);
    EXPECT_EQ(items[0].key.scan, c.scan);
  }
}

TEST(KeyScript, WordsBecomeItemsInOrder) {
  std::vector<ScriptItem> items;
  std::string error;
  // Five words give seven items, since type:ab1 unfolds into one key for each of its three
  // characters.
  ASSERT_TRUE(ParseKeyScript("  shot:menu\tDown\n wait:1500 type:ab1 Enter  ", items, error))
      << error;
  ASSERT_EQ(items.size(), 7u);
  EXPECT_EQ(items[0].kind, ScriptItem::kShot);
  EXPECT_EQ(items[0].name, "menu");
  EXPECT_EQ(items[1].key.scan, 0x50);
  EXPECT_EQ(items[2].kind, ScriptItem::kWait);
  EXPECT_EQ(items[2].waitMs, 1500u);
  EXPECT_EQ(items[3].key.ch, 'a');
  EXPECT_EQ(items[4].key.ch, 'b');
  EXPECT_EQ(items[5].key.ch, '1');
  EXPECT_EQ(items[6].key.ch, 13);
}

TEST(KeyScript, AClickIsItsPageCoordinates) {
  std::vector<ScriptItem> items;
  std::string error;
  // 349 is the last row of a 350-line page and 719 the last column of a 720-wide one; the parser
  // must take both, whichever page is shown later.
  ASSERT_TRUE(ParseKeyScript("click:0,349 Enter click:719,12", items, error)) << error;
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].kind, ScriptItem::kClick);
  EXPECT_EQ(items[0].x, 0);
  EXPECT_EQ(items[0].y, 349);
  EXPECT_EQ(items[2].x, 719);
  EXPECT_EQ(items[2].y, 12);
}

TEST(KeyScript, AnAbsenceIsItsMilliseconds) {
  std::vector<ScriptItem> items;
  std::string error;
  ASSERT_TRUE(ParseKeyScript("away:41000 Enter", items, error)) << error;
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].kind, ScriptItem::kAway);
  // An absence keeps its length in the same field as a wait, so only the kind tells the two apart.
  EXPECT_EQ(items[0].waitMs, 41000u);
}

TEST(KeyScript, KeysAreNamedAsTheScriptNamesThem) {
  for (const char* name : {"Enter", "Esc", "Right", "PgDn", "Ctrl-C", "F1", "F10", "y", "M", "7"}) {
    BiosKey key;
    ASSERT_TRUE(KeyByName(name, key)) << name;
    EXPECT_EQ(NameOfKey(key), name);
  }
  // A pair that no key name covers comes out as character and scan code in hex, two digits each.
  EXPECT_EQ(NameOfKey(BiosKey{0xA1, 0}), "0xA1/0x00");
}

TEST(KeyScript, AnEmptyScriptIsNoItems) {
  std::vector<ScriptItem> items;
  std::string error;
  EXPECT_TRUE(ParseKeyScript(" \n\t ", items, error));
  EXPECT_TRUE(items.empty());
}

struct BadCase {
  const char* script;
  const char* word;  // as the message quotes it
  // Counted in words from 1: in "a b wait:" the bad word is at 3.
  int position;
};

TEST(KeyScript, ABadWordIsNamedWithItsPositionAndNothingIsAdded) {
  const BadCase cases[] = {
      {"Enter Foo", "\"Foo\"", 2},
      {"enter", "\"enter\"", 1},
      {"Up F11", "\"F11\"", 2},
      {"F0", "\"F0\"", 1},
      {"F01", "\"F01\"", 1},
      {"KP10", "\"KP10\"", 1},
      {"a b wait:", "\"wait:\"", 3},
      {"wait:12x", "\"wait:12x\"", 1},
      {"wait:-5", "\"wait:-5\"", 1},
      {"wait:99999999999999999999", "\"wait:99999999999999999999\"", 1},
      {"type:", "\"type:\"", 1},
      {"type:\xE0\xB8\x81", "\"type:\\xE0\\xB8\\x81\"", 1},
      {"shot:", "\"shot:\"", 1},
      {"shot:../menu", "\"shot:../menu\"", 1},
      {"shot:a/b", "\"shot:a/b\"", 1},
      {"Enter \x01", "\"\\x01\"", 2},
      {"click:", "\"click:\"", 1},
      {"click:12", "\"click:12\"", 1},
      {"click:12,", "\"click:12,\"", 1},
      {"click:-1,5", "\"click:-1,5\"", 1},
      {"click:1,2,3", "\"click:1,2,3\"", 1},
      {"click:99999,1", "\"click:99999,1\"", 1},
      {"away:", "\"away:\"", 1},
      {"Enter away:1.5", "\"away:1.5\"", 2},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.script);
    // The list starts with one item, so both a cleared list (0) and a kept good word, such as the
    // Enter before Foo (2), would fail the size check.
    std::vector<ScriptItem> items(1);
    std::string error;
    EXPECT_FALSE(ParseKeyScript(c.script, items, error));
    EXPECT_EQ(items.size(), 1u);
    EXPECT_NE(error.find(c.word), std::string::npos) << error;
    EXPECT_NE(error.find("position " + std::to_string(c.position)), std::string::npos) << error;
  }
}

TEST(KeyScript, ShotNamesStayInTheShotsFolder) {
  std::vector<ScriptItem> items;
  std::string error;
  EXPECT_TRUE(ParseKeyScript("shot:q1-page_2.big", items, error)) << error;
  // The host uses a shot's name as a file name in its folder, so dots may stand within a name, but
  // ".." and either kind of slash are refused.
  EXPECT_FALSE(ParseKeyScript("shot:..", items, error));
  EXPECT_FALSE(ParseKeyScript("shot:a\\b", items, error));
}

}  // namespace
