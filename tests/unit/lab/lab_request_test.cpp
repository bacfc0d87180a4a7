// The lab server's reading of what a page sends, and its guards: the
// program's own record lines are taken as they are, anything else is refused
// with its reason; tokens, the HMAC beneath them and the limit per seat.
#include "lab_request.h"

#include <gtest/gtest.h>

#include <string>

#include "classroom/records.h"
#include "lab_guard.h"
#include "testengine/results.h"

namespace {

// Builds form bodies as a browser would send them and checks what the lab server's parsers make of
// them. Sample gives one record whose figures agree; RecordLine turns it into a line, and Form
// wraps that line for ParseHandIn. The refusal cases damage this line, mostly through Replaced,
// and the words of the refusal show which check caught it. The remaining tests call the guards,
// the language choice and the score figures directly.
std::string Escape(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Unsigned, because a byte above 127 in a signed char would be negative: undefined for isalnum
  // and a negative index into hex. A comma, 0x2C, gives hex[2] and hex[12], so %2C.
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

// Without the escaping, the plus of +07:00 would arrive as a space. No server issued the default
// token, and ParseHandIn takes it all the same: it does not check tokens against PageTokens.
std::string Form(const std::string& seat, const std::string& record,
                 const std::string& token = "t0ken") {
  return "token=" + Escape(token) + "&seat=" + Escape(seat) + "&record=" + Escape(record);
}

// Changes the first match only. A text that is not found fails the test, since the case would
// otherwise send an unchanged line.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The figures have to agree, because the reader compares them: 600 seconds before 09:40 is 09:30,
// and answers and keys match in the first seven of ten places, which is 70 percent. The refusal
// cases search the line for pieces such as ",7,70,3,", so a value changed here must be changed
// there too.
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
  r.answers = "1111122333";  // seven of them the keys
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
  // Worked out anew, since the copied start still carries +07:00: 09:30 there is 02:30 UTC, while
  // 09:40 at -02:30 is 12:10 UTC, which is 9 hours 40 minutes apart and not 600 seconds.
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
  // A CSV reader would get the same field from this, but the line is no longer the one the writer
  // gives for that record, so it is refused.
  unquoted.replace(unquoted.find("MAIN.TST"), 8, "\"MAIN.TST\"");  // quoted without need
  std::string lineEndInside = line;
  lineEndInside.replace(lineEndInside.find("MAIN.TST"), 8, "\"MA\r\nIN\"");
  // Each reason is a piece of the expected refusal. Answers of 1111122222 make ten right against
  // the seven recorded; a start of 09:30 at +06:00 is 03:30 UTC, after the end at 02:40 UTC; 599
  // is one second short of the span between the times.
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
      // A score that its answers and keys do not give, or times that do not
      // fit together: no session of the program wrote it.
      {Form("PC07", Replaced(line, ",1111122333,", ",1111122222,")), "right answers"},
      {Form("PC07", Replaced(line, ",1111122333,", ",1111122..3,")), "question count"},
      {Form("PC07", Replaced(line, ",1111122333,", ",111112233,")), "one per question"},
      {Form("PC07", Replaced(line, ",1111122333,", ",11111223x3,")), "one per question"},
      {Form("PC07", Replaced(line, ",1111122222,0,0,0,0\r", ",11111222x2,0,0,0,0\r")),
       "one per question"},
      {Form("PC07", Replaced(line, ",7,70,3,", ",7,71,3,")), "percent"},
      {Form("PC07", Replaced(line, ",7,70,3,", ",7,70,2,")), "band"},
      {Form("PC07", Replaced(line, "T09:30:00", "T09:50:00")), "ended before it started"},
      {Form("PC07", Replaced(line, "T09:30:00+07:00", "T09:30:00+06:00")), "ended before"},
      {Form("PC07", Replaced(line, ",600,", ",599,")), "seconds"},
      // A student number the program's field cannot give.
      {Form("PC07", Replaced(line, ",12345,", ",=HYPERLINK(1),")), "student number"},
      {Form("PC07", Replaced(line, ",12345,", ",12345678901,")), "student number"},
      {Form("PC07", Replaced(line, ",12345,", ",+1,")), "student number"},
      {Form("PC07", Replaced(line, ",PC07,,", ",PC07,=cmd,")), "login name"},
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
  // Written out by hand to show that the checks see decoded text: %2F is a slash, %3D an equals
  // sign and the plus a space. Two others lack the test or the token.
  for (const char* body : {"token=abc&seat=a%2Fb&test=MAIN.TST", "token=abc&seat=PC1",
                           "token=abc&seat=PC1&test=MAIN.TST&student=%3DSUM(A1)",
                           "token=abc&seat=PC1&test=MAIN.TST&student=12345678901",
                           "seat=PC1&test=MAIN.TST", "token=abc&seat=PC+1&test=MAIN.TST"})
    EXPECT_FALSE(lab::ParseStartedNote(body).value) << body;
}

TEST(LabGuard, TokensOfThisServerOnly) {
  const lab::PageTokens tokens, other;
  const std::string t = tokens.Issue("PC01");
  EXPECT_TRUE(tokens.Valid(t, "PC01"));
  EXPECT_FALSE(other.Valid(t, "PC01"));
  EXPECT_NE(tokens.Issue("PC01"), t);
  std::string changed = t;
  // Picks a digit other than the one there, so the token really changes whatever it begins with.
  changed[0] = changed[0] == '0' ? '1' : '0';
  EXPECT_FALSE(tokens.Valid(changed, "PC01"));
  EXPECT_FALSE(tokens.Valid("", "PC01"));
  EXPECT_FALSE(tokens.Valid(t + "0", "PC01"));
}

TEST(LabGuard, ATokenIsGoodForItsOwnSeatOnly) {
  const lab::PageTokens tokens;
  const std::string t = tokens.Issue("PC01");
  // PC010 and PC0 are the seat with one character more and one less: the whole name has to match,
  // not just a beginning of it.
  for (const char* seat : {"PC02", "PC010", "PC0", "", "PC01 "})
    EXPECT_FALSE(tokens.Valid(t, seat)) << seat;
  // The seat's results file is the same in any case: so is its token.
  EXPECT_TRUE(tokens.Valid(t, "pc01"));
}

TEST(LabGuard, TheTableOfKeysIsBounded) {
  lab::RateLimit limit(1, 3, 100);
  // Fills the table to its bound of 100 keys with one take each, so token:7 below still has two of
  // its burst of three left.
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(limit.Take("token:" + std::to_string(i)));
  // Full: a new key waits until the old ones are forgotten; the known go on.
  EXPECT_FALSE(limit.Take("token:new"));
  EXPECT_TRUE(limit.Take("token:7"));
}

TEST(LabLanguage, TheTeachersPagesInThaiFirst) {
  // Weights decide before order, and a language without one counts as 1. In "en;q=0.5,de" the
  // German is passed over, so English wins; with neither English nor Thai named, the answer is
  // Thai.
  const struct {
    const char* header;
    bool thai;
  } cases[] = {
      {"", true},
      {"th", true},
      {"th-TH,th;q=0.9,en;q=0.8", true},
      {"en-US,en;q=0.9", false},
      {"EN-gb", false},
      {"en;q=0.4, th;q=0.8", true},
      {"en, th", true},  // the same weight: Thai
      {"de-DE,de;q=0.9", true},
      {"en;q=0", true},  // English not wanted at all
      {"en;q=0.5,de", false},
      {";;,,q=;en;q=x", true},
  };
  for (const auto& c : cases) EXPECT_EQ(lab::ThaiWanted(c.header), c.thai) << c.header;
}

TEST(LabScore, PercentAndBandAsTheResultsScreen) {
  // The server works the figures out as the program's results screen does.
  for (int questions = 1; questions <= 1000; ++questions)
    for (int right = 0; right <= questions; ++right)
      ASSERT_EQ(lab::ScorePercent(right, questions),
                PercentOf(static_cast<int16_t>(right), static_cast<int16_t>(questions)))
          << right << "/" << questions;
  for (int percent = 0; percent <= 100; ++percent)
    EXPECT_EQ(lab::ScoreBand(percent), BandOf(static_cast<int16_t>(percent))) << percent;
}

TEST(LabGuard, HmacSha256OfTheStandardsExample) {
  // RFC 4231, test case 2.
  EXPECT_EQ(lab::HmacSha256Hex("Jefe", "what do ya want for nothing?"),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

TEST(LabGuard, ABurstThenTheLimitForOneKeyOnly) {
  // Three takes are allowed in a burst, so the fourth is refused, and Allows says so beforehand;
  // seat B still passes because its takes are counted apart.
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
