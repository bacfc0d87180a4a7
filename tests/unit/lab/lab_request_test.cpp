// The lab server's reading of what a page sends, and its guards: the
// program's own record lines are taken as they are, anything else is refused
// with its reason; tokens, the HMAC beneath them and the limit per seat.
#include "lab_request.h"

#include <gtest/gtest.h>

#include <string>

#include "classroom/records.h"
#include "lab_guard.h"

namespace {

std::string Escape(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string Form(const std::string& seat, const std::string& record,
                 const std::string& token = "t0ken") {
  return "token=" + Escape(token) + "&seat=" + Escape(seat) + "&record=" + Escape(record);
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

ResultRecord Sample() {
  ResultRecord r;
  r.ended.hour = 9;
  r.ended.minute = 40;
  r.ended.utcOffsetMinutes = 420;
  r.started = SecondsEarlier(r.ended, 600);
  r.computer = "PC07";
  r.studentId = "12345";
  r.testFile = "MAIN.TST";
  r.testSha256 = std::string(64, 'a');
  r.questions = 10;
  r.right = 7;
  r.percent = 70;
  r.band = 3;
  r.seconds = 600;
  r.answers = "1234512345";
  r.keys = "1111122222";
  return r;
}

TEST(LabHandIn, TakesTheProgramsOwnRecordLines) {
  ResultRecord quoted = Sample();
  quoted.testFile = "A,\"B\".TST";  // a name that the writer must quote
  ResultRecord bare = Sample();
  bare.studentId = "";
  ResultRecord west = Sample();  // a zone behind UTC by a part of an hour
  west.ended.utcOffsetMinutes = -150;
  west.started = SecondsEarlier(west.ended, 600);
  for (const ResultRecord& r : {Sample(), quoted, bare, west}) {
    const std::string line = RecordLine(r);
    const lab::Parsed<lab::HandIn> p = lab::ParseHandIn(Form("PC07", line));
    ASSERT_TRUE(p.value) << line << ": " << p.refusal;
    EXPECT_EQ(p.value->line, line);
    EXPECT_EQ(p.value->seat, "PC07");
    EXPECT_EQ(p.value->testFile, r.testFile);
    EXPECT_EQ(p.value->studentId, r.studentId);
    EXPECT_EQ(p.value->started, IsoLocalTime(r.started));
    EXPECT_EQ(p.value->right, 7);
    EXPECT_EQ(p.value->questions, 10);
    EXPECT_EQ(p.value->seconds, 600);
  }
}

TEST(LabHandIn, RefusesWhatIsNotOneRecordOfItsSeat) {
  const std::string line = RecordLine(Sample());
  ResultRecord tooRight = Sample();
  tooRight.right = 11;
  ResultRecord noSha = Sample();
  noSha.testSha256 = "";
  std::string unquoted = line;
  unquoted.replace(unquoted.find("MAIN.TST"), 8, "\"MAIN.TST\"");  // quoted without need
  std::string lineEndInside = line;
  lineEndInside.replace(lineEndInside.find("MAIN.TST"), 8, "\"MA\r\nIN\"");
  struct Case {
    std::string body;
    const char* reason;
  } cases[] = {
      {"", "no page token"},
      {"token=x&seat=PC07", "no record"},
      {"token=x&seat=PC07&record=%4", "not a form"},
      {"token=x&token=y&seat=PC07&record=a", "not a form"},
      {Form("", line), "no seat name"},
      {Form("../PC07", line), "a seat name may hold only"},
      {Form("PC07.csv", line), "a seat name may hold only"},
      {Form(std::string(33, 'P'), line), "a seat name may hold only"},
      {Form("PC08", line), "another seat"},
      {Form("PC07", line, ""), "no page token"},
      {Form("PC07", line + line), "not one line"},
      {Form("PC07", line.substr(0, line.size() - 2)), "not one line"},
      {Form("PC07", unquoted), "not one line"},
      {Form("PC07", lineEndInside), "not one line"},
      {Form("PC07", "1" + line.substr(1)), "another format"},
      {Form("PC07", "3" + line.substr(1)), "another format"},
      {Form("PC07", Replaced(line, ",0,0,0,0\r\n", ",x,0,0,0\r\n")), "not one"},
      {Form("PC07", RecordLine(tooRight)), "cannot be"},
      {Form("PC07", RecordLine(noSha)), "sha256"},
      {Form("PC07", Replaced(line, "T09:30:00", "T25:30:00")), "times"},
      {Form("PC07", Replaced(line, ",7,70,", ",07,70,")), "not one line"},
      {Form("PC07", std::string(lab::kMaxRecordBytes + 1, 'x')), "larger than 64 KB"},
      {std::string(lab::kMaxBodyBytes + 1, 'x'), "too large"},
  };
  for (const Case& c : cases) {
    const lab::Parsed<lab::HandIn> p = lab::ParseHandIn(c.body);
    EXPECT_FALSE(p.value) << c.body.substr(0, 80);
    EXPECT_NE(p.refusal.find(c.reason), std::string::npos)
        << c.body.substr(0, 80) << " gave: " << p.refusal;
  }
}

TEST(LabStartedNote, TakesTheNoteAndRefusesABadSeat) {
  const lab::Parsed<lab::StartedNote> p =
      lab::ParseStartedNote("token=abc&seat=PC-1_a&test=MAIN.TST&student=42");
  ASSERT_TRUE(p.value) << p.refusal;
  EXPECT_EQ(p.value->seat, "PC-1_a");
  EXPECT_EQ(p.value->testFile, "MAIN.TST");
  EXPECT_EQ(p.value->studentId, "42");
  for (const char* body : {"token=abc&seat=a%2Fb&test=MAIN.TST", "token=abc&seat=PC1",
                           "seat=PC1&test=MAIN.TST", "token=abc&seat=PC+1&test=MAIN.TST"})
    EXPECT_FALSE(lab::ParseStartedNote(body).value) << body;
}

TEST(LabGuard, TokensOfThisServerOnly) {
  const lab::PageTokens tokens, other;
  const std::string t = tokens.Issue();
  EXPECT_TRUE(tokens.Valid(t));
  EXPECT_FALSE(other.Valid(t));
  EXPECT_NE(tokens.Issue(), t);
  std::string changed = t;
  changed[0] = changed[0] == '0' ? '1' : '0';
  EXPECT_FALSE(tokens.Valid(changed));
  EXPECT_FALSE(tokens.Valid(""));
  EXPECT_FALSE(tokens.Valid(t + "0"));
}

TEST(LabGuard, HmacSha256OfTheStandardsExample) {
  // RFC 4231, test case 2.
  EXPECT_EQ(lab::HmacSha256Hex("Jefe", "what do ya want for nothing?"),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

TEST(LabGuard, ABurstThenTheLimitForOneKeyOnly) {
  lab::RateLimit limit(1, 3);
  EXPECT_TRUE(limit.Take("seat:A"));
  EXPECT_TRUE(limit.Take("seat:A"));
  EXPECT_TRUE(limit.Take("seat:A"));
  EXPECT_FALSE(limit.Allows("seat:A"));
  EXPECT_FALSE(limit.Take("seat:A"));
  EXPECT_TRUE(limit.Take("seat:B"));
  EXPECT_TRUE(lab::RandomPin().size() == 6);
}

}  // namespace
