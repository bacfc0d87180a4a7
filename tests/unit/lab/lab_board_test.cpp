// The board the lab server keeps of the room: a student number stays on the
// seat that began with it and a clash is listed; one row per record, the
// counts those of the records; and everything it keeps is bounded.
#include "lab_board.h"

#include <gtest/gtest.h>

#include <string>

namespace {

lab::StartedNote Note(const std::string& seat, const std::string& student) {
  lab::StartedNote n;
  n.seat = seat;
  n.studentId = student;
  n.testFile = "MAIN.TST";
  return n;
}

lab::HandIn Record(const std::string& seat, const std::string& student, const std::string& line) {
  lab::HandIn h;
  h.seat = seat;
  h.studentId = student;
  h.testFile = "MAIN.TST";
  h.line = line;
  h.started = "2026-01-05T09:00:00+07:00";
  h.ended = "2026-01-05T09:10:00+07:00";
  return h;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(LabBoard, AStudentNumberStaysOnItsSeat) {
  lab::Board board;
  std::string owner;
  EXPECT_EQ(board.ClaimStudent("PC01", "5001", "note", "09:00:00", owner),
            lab::Board::Claim::kTaken);
  EXPECT_EQ(board.ClaimStudent("PC01", "5001", "record", "09:10:00", owner),
            lab::Board::Claim::kTaken);
  EXPECT_EQ(board.ClaimStudent("PC06", "5001", "record", "09:11:00", owner),
            lab::Board::Claim::kOtherSeat);
  EXPECT_EQ(owner, "PC01");
  // No number asked for: nothing to hold.
  EXPECT_EQ(board.ClaimStudent("PC06", "", "record", "09:12:00", owner), lab::Board::Claim::kTaken);
  const std::string json = board.Json("[]", "[]");
  EXPECT_NE(json.find("\"clashes\":[{\"student\":\"5001\",\"owner\":\"PC01\",\"seat\":\"PC06\","
                      "\"what\":\"record\",\"time\":\"09:11:00\"}]"),
            std::string::npos)
      << json;
}

TEST(LabBoard, TheTeacherSettlesAClash) {
  lab::Board board;
  std::string owner;
  board.ClaimStudent("PC01", "5001", "note", "09:00:00", owner);
  board.ClaimStudent("PC06", "5001", "note", "09:05:00", owner);
  board.Started(Note("PC01", "5001"), "09:00:00");
  // The candidate moved to PC06: the number is PC06's, PC01's is refused.
  EXPECT_TRUE(board.Settle("5001", "PC06"));
  EXPECT_EQ(board.ClaimStudent("PC06", "5001", "note", "09:06:00", owner),
            lab::Board::Claim::kTaken);
  // Its test on the seat it left is no longer at work.
  EXPECT_NE(board.Json("[]", "[]").find("\"working\":0,"), std::string::npos);
  EXPECT_NE(board.Json("[]", "[]").find("\"clashes\":[]"), std::string::npos);
  EXPECT_EQ(board.ClaimStudent("PC01", "5001", "record", "09:07:00", owner),
            lab::Board::Claim::kOtherSeat);
  EXPECT_EQ(owner, "PC06");
}

TEST(LabBoard, OneRowPerRecordAndCountsOfTheRecords) {
  lab::Board board;
  board.Started(Note("PC03", "5003"), "09:00:00");
  board.HandedIn(Record("PC03", "5003", "first\r\n"));
  board.Started(Note("PC03", "5004"), "09:20:00");
  EXPECT_NE(board.Json("[]", "[]").find("\"working\":1,\"handedIn\":1,"), std::string::npos);
  board.HandedIn(Record("PC03", "5004", "second\r\n"));
  // The same record again (sent twice, or twice in a file) is no new row.
  board.HandedIn(Record("PC03", "5004", "second\r\n"));
  const std::string json = board.Json("[]", "[]");
  EXPECT_NE(json.find("\"working\":0,\"handedIn\":2,"), std::string::npos) << json;
  EXPECT_EQ(Count(json, "\"seat\":\"PC03\""), 2u) << json;
}

TEST(LabBoard, BoundedSeatsNumbersAndLists) {
  lab::Board board;
  std::string owner;
  for (size_t i = 0; i < lab::kMaxSeats; ++i)
    ASSERT_EQ(board.ClaimStudent("S" + std::to_string(i), "", "note", "", owner),
              lab::Board::Claim::kTaken);
  EXPECT_FALSE(board.HasRoomFor("ONE-MORE"));
  EXPECT_TRUE(board.HasRoomFor("S7"));
  EXPECT_EQ(board.ClaimStudent("ONE-MORE", "", "note", "", owner), lab::Board::Claim::kFull);
  for (size_t i = 0; i < lab::kMaxStudentsPerSeat; ++i)
    ASSERT_EQ(board.ClaimStudent("S1", std::to_string(i), "note", "", owner),
              lab::Board::Claim::kTaken);
  EXPECT_EQ(board.ClaimStudent("S1", "more", "note", "", owner), lab::Board::Claim::kFull);
  for (int i = 0; i < 500; ++i) board.Refused("S2", "", "MAIN.TST", "why", "");
  EXPECT_EQ(Count(board.Json("[]", "[]"), "\"reason\":"), lab::kMaxListed);
}

}  // namespace
