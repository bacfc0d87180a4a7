// The teacher's page's report part reads the results files chosen with the
// report's own reader: a quoted field (a comma in a user's name, a line end)
// keeps every column in its place, in the tests listed and in the records
// kept of the test chosen.
#include "hosts/web/page_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kHeader =
    "format,started,ended,computer,user,student_id,test_file,test_sha256,questions,right,"
    "percent,band,seconds,answers,keys\n";
const std::string kShaA(64, 'a'), kShaB(64, 'b');

// A record of `test` (content `sha`) taken by `user` (written as given: a
// quoted field stays quoted).
std::string Record(const std::string& user, const std::string& test, const std::string& sha) {
  return "1,2026-01-05T09:00:00+07:00,2026-01-05T09:01:00+07:00,A1," + user + ",6001," + test +
         "," + sha + ",2,1,50,5,60,1-,11\n";
}

}  // namespace

TEST(PageRecords, QuotedFieldsKeepTheColumnsInTheirPlaces) {
  const std::string file =
      "\xEF\xBB\xBF" + kHeader + Record("\"Somchai, T.\"", "SCIM2.TST", kShaA) +
      Record("\"two\nlines\"", "MATH.TST", kShaB) + Record("nok", "scim2.tst", kShaA) +
      "1,damaged\n" + Record("\"say \"\"hi\"\", then\"", "MATH.TST", kShaB);
  const std::vector<teacherpage::RecordedTest> tests = teacherpage::TestsRecorded(file);
  ASSERT_EQ(tests.size(), 2u);
  EXPECT_EQ(tests[0].file, "SCIM2.TST");
  EXPECT_EQ(tests[0].sha, kShaA);
  EXPECT_EQ(tests[0].records, 2);  // a name in any case is one test
  EXPECT_EQ(tests[1].file, "MATH.TST");
  EXPECT_EQ(tests[1].sha, kShaB);
  EXPECT_EQ(tests[1].records, 2);
  EXPECT_EQ(tests[0].keys, "11");  // the keys as recorded, for scoring again
  EXPECT_EQ(teacherpage::TestsRecordedJson(tests),
            "[{\"file\":\"SCIM2.TST\",\"sha\":\"" + kShaA +
                "\",\"records\":2,\"keys\":\"11\"},{\"file\":\"MATH.TST\",\"sha\":\"" + kShaB +
                "\",\"records\":2,\"keys\":\"11\"}]");

  // The records of one test, with the header and the damaged line (the
  // report names it); a record over two lines goes whole.
  EXPECT_EQ(teacherpage::KeepRecordsOf(file, "scim2.tst", kShaA),
            "\xEF\xBB\xBF" + kHeader + Record("\"Somchai, T.\"", "SCIM2.TST", kShaA) +
                Record("nok", "scim2.tst", kShaA) + "1,damaged\n");
  EXPECT_EQ(teacherpage::KeepRecordsOf(file, "MATH.TST", kShaB),
            "\xEF\xBB\xBF" + kHeader + Record("\"two\nlines\"", "MATH.TST", kShaB) + "1,damaged\n" +
                Record("\"say \"\"hi\"\", then\"", "MATH.TST", kShaB));
  // Another content under the same name is another test.
  EXPECT_EQ(teacherpage::KeepRecordsOf(file, "MATH.TST", kShaA),
            "\xEF\xBB\xBF" + kHeader + "1,damaged\n");
}

TEST(PageRecords, WhatHoldsNoRecordIsGivenBackWhole) {
  for (const std::string& bytes : {std::string(), std::string("not,a,results,file\nx\n"), kHeader,
                                   std::string("\xFF\xFE"
                                               "f\0o\0",
                                               6)}) {
    EXPECT_TRUE(teacherpage::TestsRecorded(bytes).empty());
    EXPECT_EQ(teacherpage::KeepRecordsOf(bytes, "T.TST", kShaA), bytes);
  }
}
