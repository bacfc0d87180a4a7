// The attempts in progress that a lab server keeps: a seat's latest journal,
// moved once to a spare seat (with its student number), given to that seat
// once, and its own seat told once that it went; only the program's own
// journals are taken.
#include "lab_attempts.h"

#include <gtest/gtest.h>

#include "classroom/attempt_journal.h"

namespace {

std::string Journal(const std::string& student) {
  AttemptJournal j;
  j.testFile = j.testName = "MAIN.TST";
  j.testSha256 = std::string(64, 'b');
  j.folder = "/khosob";
  j.computer = "PC01";
  j.studentId = student;
  j.started = "2026-01-05T09:00:00+07:00";
  j.bankSize = 2;
  j.positions = {{2, "12345", 1}, {1, "12345", 0}};
  j.answers = "-1";
  j.keys = "11";
  return JournalBytes(j);
}

TEST(LabAttempts, AMoveGoesOnceToTheSpareSeatAndTellsTheSeatItLeft) {
  lab::Attempts a;
  a.Note("PC01", Journal("old"));
  a.Note("PC01", Journal("10001"));  // the latest stands
  a.Note("PC03", Journal("10003"));
  EXPECT_EQ(a.Seats(), (std::vector<std::string>{"PC01", "PC03"}));
  std::string student;
  EXPECT_FALSE(a.Move("PC01", "PC03", student)) << "onto a seat with an attempt of its own";
  EXPECT_FALSE(a.Move("PC02", "PC04", student)) << "a seat without an attempt";
  EXPECT_FALSE(a.Move("PC01", "PC01", student));
  ASSERT_TRUE(a.Move("PC01", "PC02", student));
  EXPECT_EQ(student, "10001");
  EXPECT_FALSE(a.Move("PC01", "PC04", student)) << "moved twice";
  EXPECT_EQ(a.Seats(), (std::vector<std::string>{"PC03"}));
  EXPECT_EQ(a.TakeMovedTo("PC02"), Journal("10001"));
  EXPECT_FALSE(a.TakeMovedTo("PC02")) << "given twice";
  EXPECT_TRUE(a.TakeMovedAway("PC01"));
  EXPECT_FALSE(a.TakeMovedAway("PC01"));
  // The attempt ended on its seat: nothing left to move.
  a.Note("PC03", "");
  EXPECT_TRUE(a.Seats().empty());
}

TEST(LabAttempts, OnlyAJournalTheProgramReadsIsTaken) {
  EXPECT_EQ(lab::JournalOfForm(""), std::optional<std::string>(""));
  EXPECT_EQ(lab::JournalOfForm(Journal("1")), Journal("1"));
  std::string damaged = Journal("1");
  damaged[damaged.size() / 2] ^= 1;
  EXPECT_FALSE(lab::JournalOfForm(damaged));
  EXPECT_FALSE(lab::JournalOfForm("format,started\r\n"));
  EXPECT_FALSE(lab::JournalOfForm(std::string(lab::kMaxJournalBytes + 1, 'x')));
}

}  // namespace
