// A report made with the test beside it scores by the test's own keys: a
// record whose keys were rewritten to its answers counts what the test
// gives, and one that cannot be of the test is left out, each named.
#include <gtest/gtest.h>

#include "report_fixture.h"
#include "teacher/report/test_keys.h"
#include "tst_fixture.h"

namespace {

using reportfixture::Rec;

TEST(ReportTestKeys, KeysOfTheFileAsTheLoaderReadsThem) {
  const tstfixture::TempDir dir;
  std::string text;
  for (const char* key : {"B", "ก", "3", "", "e"})
    text += tstfixture::Record({"Which one?", "A. one", "B. two", "C. three"}, key);
  const std::string path = dir.Write("T.TST", tstfixture::Dc(text));
  EXPECT_EQ(tst::KeysOfTestFile(path), "213-5");
  EXPECT_EQ(tst::KeysOfTestFile(dir.Path("NONE.TST")), "");
}

TEST(ReportTestKeys, RecordsScoredByTheTestsKeys) {
  // The test's keys are 2213; the second record had every answer wrong and
  // its keys rewritten to match; the third holds another number of
  // questions.
  std::vector<std::vector<tst::ResultRecord>> batches(1);
  std::vector<tst::ReadNote> notes;
  const std::string text =
      reportfixture::File({{"1001", 10, "2211", "2213"},
                           {"1002", 11, "1132", "1132"},
                           {"1003", 12, "22", "22"},
                           {"1004", 13, "2213", "1111", reportfixture::kShaB}});
  tst::ReadResults(text, "R.csv", batches[0], notes);
  ASSERT_EQ(batches[0].size(), 4u);
  ASSERT_TRUE(notes.empty());
  tst::ScoreByTestKeys(batches, reportfixture::kShaA, "2213", notes);
  ASSERT_EQ(batches[0].size(), 3u);
  const tst::ResultRecord& honest = batches[0][0];
  EXPECT_EQ(honest.right, 3);
  const tst::ResultRecord& forged = batches[0][1];
  EXPECT_EQ(forged.keys, "2213");
  EXPECT_EQ(forged.right, 0);
  EXPECT_EQ(forged.percent, 0);
  EXPECT_EQ(forged.band, 5);
  // Another version's record keeps its own keys.
  EXPECT_EQ(batches[0][2].keys, "1111");
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0].line, 3);
  EXPECT_NE(
      notes[0].message.find("scored by the test file's keys, 0 right where the record says 4"),
      std::string::npos)
      << notes[0].message;
  EXPECT_EQ(notes[1].line, 4);
  EXPECT_NE(notes[1].message.find("left out"), std::string::npos) << notes[1].message;
}

TEST(ReportTestKeys, ARecordWithoutADrawHoldsTheFirstFifty) {
  const std::string keys(60, '1');
  EXPECT_EQ(tst::KeysForRecord(keys, 60), keys);
  EXPECT_EQ(tst::KeysForRecord(keys, 50), keys.substr(0, 50));
  EXPECT_EQ(tst::KeysForRecord(keys, 49), "");
  EXPECT_EQ(tst::KeysForRecord("123", 50), "");
}

}  // namespace
