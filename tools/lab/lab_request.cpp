/*
 * Turns the body of a page's POST into a checked hand-in or started note, or into the text of the
 * first rule it breaks. The body is size-checked, split into form fields and relieved of its token
 * and seat; a hand-in's record line is then split into columns, and its numbers, score and times
 * are checked against each other. Last, the record is rebuilt and must write back the same line,
 * so a value is set only when all checks passed. The last function is separate: it picks Thai or
 * English from a browser's language header.
 */
#include "lab_request.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>

#include "classroom/records.h"
#include "teacher/i18n.h"

namespace lab {
namespace {

using teacher::Tr;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes one name or value of a form. A '+' becomes a space and a bad or cut escape fails the
// whole text; the CR LF that ends a record line can arrive here as %0D%0A.
std::optional<std::string> Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%') {
      if (i + 2 >= text.size()) return std::nullopt;
      const int high = HexValue(text[i + 1]), low = HexValue(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      out += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

// At most nine digits, so that the largest value, 999999999, fits an int when Number reads it.
// Signs and empty text are refused.
bool AllDigits(std::string_view s) {
  if (s.empty() || s.size() > 9) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Reports no failure: text without a number gives 0. Callers check the digits first, with
// AllDigits or by the shape of a time.
int Number(std::string_view s) {
  int value = 0;
  std::from_chars(s.data(), s.data() + s.size(), value);
  return value;
}

// Capitals are refused so that a hash has one spelling, since the report code compares hashes as
// plain text.
bool IsHex64(std::string_view s) {
  if (s.size() != 64) return false;
  for (char c : s)
    if (HexValue(c) < 0 || (c >= 'A' && c <= 'F')) return false;
  return true;
}

// Days from 1970-01-01 to a day of the Gregorian calendar.
int64_t DaysFromCivil(int year, int month, int day) {
  // January and February count as months 10 and 11 of the year before, which puts the leap day at
  // the end of the counted year. 1970-01-01 becomes year 1969, era 4, year 369 of the era and day
  // 306 of the year: 584388 + 135080 - 719468 = 0.
  year -= month <= 2;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yearOfEra = year - era * 400;
  const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

// Subtracts the zone's offset, so 09:00:12+07:00 counts as 02:00:12 UTC. The sum is made in 64
// bits because the days times 86400 outgrow an int.
int64_t UtcSeconds(const LocalTime& t) {
  return DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second -
         t.utcOffsetMinutes * 60;
}

// What the results screen showed follows from the answers and the keys: the
// record's own counts, percent and band must be what they give. nullptr
// when they are, else the refusal.
const char* ScoreProblem(const std::vector<std::string>& c, int questions, int right, int percent,
                         int band) {
  const std::string& answers = c[13];
  const std::string& keys = c[14];
  if (answers.empty() || answers.size() != keys.size())
    return Tr("a record whose answers and keys are not one per question");
  // A '.' marks a question left out of the count, while '-' counts as a question but never as
  // right. Answers "12-." with keys "1321" give drawn 3 and counted 1, hence 33 percent and band
  // 5.
  int drawn = 0, counted = 0;
  for (size_t i = 0; i < keys.size(); ++i) {
    const char a = answers[i], k = keys[i];
    if (!((k >= '1' && k <= '5') || k == '-') || !((a >= '1' && a <= '5') || a == '-' || a == '.'))
      return Tr("a record whose answers and keys are not one per question");
    if (a != '.') ++drawn;
    if (a == k && a != '-') ++counted;
  }
  // The counts are compared before the percent is computed: once they match, questions and right
  // are bounded by the length of the answers, and 200 * right in ScorePercent cannot overflow.
  if (drawn != questions) return Tr("a record whose question count is not its answers'");
  if (counted != right) return Tr("a record whose right answers are not its answers'");
  if (percent != ScorePercent(right, questions))
    return Tr("a record whose percent is not its score's");
  if (band != ScoreBand(percent)) return Tr("a record whose band is not its percent's");
  return nullptr;
}

// The common fields of both forms: the token and the seat.
const char* TakeTokenAndSeat(const std::map<std::string, std::string>& form, std::string& token,
                             std::string& seat) {
  // Only the token's presence and length are tested here, not whether it is a known one. The two
  // outputs are written after both fields pass, so a refusal leaves them untouched.
  const auto t = form.find("token");
  if (t == form.end() || t->second.empty()) return Tr("no page token: reload the page");
  if (t->second.size() > 128) return Tr("a page token too long");
  const auto s = form.find("seat");
  if (s == form.end() || s->second.empty()) return Tr("no seat name");
  if (!SeatIsClean(s->second))
    return Tr("a seat name may hold only letters, digits, '-' and '_' (at most 32)");
  token = t->second;
  seat = s->second;
  return nullptr;
}

}  // namespace

std::optional<LocalTime> ParseIsoLocalTime(std::string_view t) {
  // 2026-01-05T09:00:12+07:00
  static constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:dd+dd:dd";
  // The exact length must come first: the loop indexes kShape by the text's positions, and the
  // substr calls below rely on all 25 characters being there.
  if (t.size() != kShape.size()) return std::nullopt;
  for (size_t i = 0; i < t.size(); ++i) {
    // In kShape a 'd' stands for a digit and '+' for either sign; any other character must match
    // itself.
    const bool digit = t[i] >= '0' && t[i] <= '9';
    if (kShape[i] == 'd'   ? !digit
        : kShape[i] == '+' ? (t[i] != '+' && t[i] != '-')
                           : t[i] != kShape[i])
      return std::nullopt;
  }
  const auto n = [&](size_t at, size_t len) { return Number(t.substr(at, len)); };
  LocalTime out;
  out.year = n(0, 4);
  out.month = n(5, 2);
  out.day = n(8, 2);
  out.hour = n(11, 2);
  out.minute = n(14, 2);
  out.second = n(17, 2);
  out.hundredths = 0;
  // The offset is built without its sign, then negated: "-03:30" gives 3 * 60 + 30 = 210 and is
  // stored as -210. The range check below can therefore test one upper bound. A second of 60
  // passes, as in a leap second.
  const int offset = n(20, 2) * 60 + n(23, 2);
  out.utcOffsetMinutes = t[19] == '-' ? -offset : offset;
  if (out.month < 1 || out.month > 12 || out.day < 1 || out.day > 31 || out.hour > 23 ||
      out.minute > 59 || out.second > 60 || n(23, 2) > 59 || offset > 18 * 60)
    return std::nullopt;
  return out;
}

std::optional<std::map<std::string, std::string>> ParseForm(std::string_view body) {
  std::map<std::string, std::string> fields;
  size_t at = 0;
  // An empty body gives an empty form. For any other body at may equal the size, so the empty
  // piece after a closing '&' is still looked at and, having no '=', fails the form.
  while (at <= body.size() && !body.empty()) {
    size_t end = body.find('&', at);
    if (end == std::string_view::npos) end = body.size();
    const std::string_view pair = body.substr(at, end - at);
    const size_t equals = pair.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    std::optional<std::string> name = Unescape(pair.substr(0, equals));
    std::optional<std::string> value = Unescape(pair.substr(equals + 1));
    if (!name || !value || name->empty()) return std::nullopt;
    // A name given twice fails the whole form, unlike in AddQueryFields, so no later step has to
    // choose between two tokens or two records.
    if (!fields.emplace(std::move(*name), std::move(*value)).second) return std::nullopt;
    at = end + 1;
  }
  return fields;
}

int ScorePercent(int right, int questions) {
  if (questions <= 0) return 0;
  // Rounds to the nearest whole percent, halves upward, in integers alone: 1 of 8 is 12.5 percent
  // and gives (200 + 8) / 16 = 13.
  return (200 * right + questions) / (2 * questions);
}

int ScoreBand(int percent) {
  return percent >= 90 ? 1 : percent >= 80 ? 2 : percent >= 70 ? 3 : percent >= 60 ? 4 : 5;
}

// An empty number passes, so a record or a note may come without one.
bool StudentIdIsClean(std::string_view id) {
  if (id.size() > kMaxStudentIdLength) return false;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  return true;
}

bool SeatIsClean(std::string_view seat) {
  // A seat is good when ResultsFileName gives it back unchanged before ".csv". Two accepted seats
  // therefore never share a results file through a replaced character.
  return !seat.empty() && seat.size() <= kMaxSeatLength &&
         ResultsFileName(seat) == std::string(seat) + ".csv";
}

// The columns of a record of the program's format: format 1's fifteen, then
// resumed, lost_seconds, left, left_seconds.
constexpr size_t kRecordFields = 19;

std::optional<std::vector<std::string>> SplitRecordLine(std::string_view line) {
  if (line.size() < 2 || line.substr(line.size() - 2) != "\r\n") return std::nullopt;
  const std::string_view text = line.substr(0, line.size() - 2);
  // The program writes no line end inside a field: a record is one line of
  // the file for every reader.
  if (text.find_first_of("\r\n") != std::string_view::npos) return std::nullopt;
  std::vector<std::string> fields;
  size_t i = 0;
  for (;;) {
    std::string field;
    // A quoted field runs to its closing quote, with a doubled quote standing for one: "a ""b"""
    // reads as a "b". Commas inside it belong to the field.
    if (i < text.size() && text[i] == '"') {
      ++i;
      for (;;) {
        if (i >= text.size()) return std::nullopt;
        if (text[i] == '"') {
          if (i + 1 < text.size() && text[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field += text[i++];
      }
      // After the closing quote only a comma or the end of the line may follow.
      if (i < text.size() && text[i] != ',') return std::nullopt;
    } else {
      while (i < text.size() && text[i] != ',') {
        if (text[i] == '"' || text[i] == '\r' || text[i] == '\n') return std::nullopt;
        field += text[i++];
      }
    }
    fields.push_back(std::move(field));
    // Stops at the twentieth field, so a line of nothing but commas is not split to its end.
    if (fields.size() > kRecordFields) return std::nullopt;
    if (i >= text.size()) break;
    // When this comma is the last character, the loop runs once more and adds an empty field, so
    // an empty last column is still counted.
    ++i;  // the comma
  }
  if (fields.size() != kRecordFields) return std::nullopt;
  // Written as the program writes it, byte for byte: a line that the
  // writer's own quoting gives back, so that the same record is always the
  // same line.
  std::string again;
  for (size_t f = 0; f < fields.size(); ++f) again += (f ? "," : "") + CsvField(fields[f]);
  if (again != text) return std::nullopt;
  return fields;
}

// A page's request of at most `limit` bytes as its form, with the page's
// token and seat taken from it; the refusal when it is no such request.
const char* ReadPageForm(std::string_view body, size_t limit,
                         std::map<std::string, std::string>& fields, std::string& token,
                         std::string& seat) {
  // Checked before parsing, so an oversized body is never decoded or copied into fields.
  if (body.size() > limit) return Tr("a request too large");
  std::optional<std::map<std::string, std::string>> form = ParseForm(body);
  if (!form) return Tr("not a form the page sends");
  if (const char* why = TakeTokenAndSeat(*form, token, seat)) return why;
  fields = std::move(*form);
  return nullptr;
}

Parsed<HandIn> ParseHandIn(std::string_view body) {
  Parsed<HandIn> out;
  HandIn h;
  std::map<std::string, std::string> form;
  if (const char* why = ReadPageForm(body, kMaxBodyBytes, form, h.token, h.seat)) {
    out.refusal = why;
    return out;
  }
  const auto record = form.find("record");
  if (record == form.end() || record->second.empty()) {
    out.refusal = Tr("no record in the request");
    return out;
  }
  if (record->second.size() > kMaxRecordBytes) {
    out.refusal = Tr("a record larger than 64 KB");
    return out;
  }
  // From here on the line has exactly kRecordFields columns, so the fixed indexes up to c[18]
  // below are in range.
  const std::optional<std::vector<std::string>> f = SplitRecordLine(record->second);
  if (!f) {
    out.refusal = Tr("not one line of the results format");
    return out;
  }
  const std::vector<std::string>& c = *f;
  // format,started,ended,computer,user,student_id,test_file,test_sha256,
  // questions,right,percent,band,seconds,answers,keys,
  // resumed,lost_seconds,left,left_seconds
  if (c[0] != std::to_string(kResultsFormat)) {
    out.refusal = Tr("a record of another format");
    return out;
  }
  // The seat is given twice, in the form and as the record's computer column, and both must agree.
  if (c[3] != h.seat) {
    out.refusal = Tr("a record of another seat");
    return out;
  }
  if (c[6].empty() || !IsHex64(c[7])) {
    out.refusal = Tr("a record without its test and the test's sha256");
    return out;
  }
  // These columns must be proved to be digits before Number reads them. As that also rules out
  // negative values, the range check after it needs only upper bounds for right and percent.
  for (int n : {8, 9, 10, 11, 12}) {
    if (!AllDigits(c[n])) {
      out.refusal = Tr("a record with a number that is not one");
      return out;
    }
  }
  h.questions = Number(c[8]);
  h.right = Number(c[9]);
  h.percent = Number(c[10]);
  h.seconds = Number(c[12]);
  if (h.questions < 1 || h.right > h.questions || h.percent > 100 || Number(c[11]) < 1 ||
      Number(c[11]) > 5) {
    out.refusal = Tr("a record whose score cannot be");
    return out;
  }
  if (const char* why = ScoreProblem(c, h.questions, h.right, h.percent, Number(c[11]))) {
    out.refusal = why;
    return out;
  }
  // The page names no login: any text there did not come from it.
  if (!c[4].empty()) {
    out.refusal = Tr("a record with a login name, which the page never sends");
    return out;
  }
  if (!StudentIdIsClean(c[5])) {
    out.refusal = Tr("a student number may hold only letters and digits (at most 10)");
    return out;
  }
  const std::optional<LocalTime> started = ParseIsoLocalTime(c[1]);
  const std::optional<LocalTime> ended = ParseIsoLocalTime(c[2]);
  if (!started || !ended) {
    out.refusal = Tr("a record whose times are not times");
    return out;
  }
  // The program writes the start as the end less the time taken, in the
  // end's zone.
  if (started->utcOffsetMinutes != ended->utcOffsetMinutes ||
      UtcSeconds(*ended) < UtcSeconds(*started)) {
    out.refusal = Tr("a record that ended before it started");
    return out;
  }
  // Both times hold whole seconds, so the difference must match exactly: 09:00:12 to 09:10:12 in
  // one zone requires a seconds column of 600.
  if (UtcSeconds(*ended) - UtcSeconds(*started) != h.seconds) {
    out.refusal = Tr("a record whose seconds are not the time from its start to its end");
    return out;
  }
  ResultRecord& r = h.record;
  r.started = *started;
  r.ended = *ended;
  r.computer = c[3];
  r.user = c[4];
  r.studentId = c[5];
  r.testFile = c[6];
  r.testSha256 = c[7];
  r.questions = h.questions;
  r.right = h.right;
  r.percent = h.percent;
  r.band = Number(c[11]);
  r.seconds = h.seconds;
  r.answers = c[13];
  r.keys = c[14];
  // An attempt not handed in says so with a resumed of -1.
  const bool notHandedIn = c[15] == std::to_string(kNotHandedIn);
  if ((!notHandedIn && !AllDigits(c[15])) || !AllDigits(c[16]) || !AllDigits(c[17]) ||
      !AllDigits(c[18])) {
    out.refusal = Tr("a record with a number that is not one");
    return out;
  }
  // The -1 has its own branch because AllDigits refuses a sign; any other negative value was
  // turned away just above.
  r.resumed = notHandedIn ? kNotHandedIn : Number(c[15]);
  r.lostSeconds = Number(c[16]);
  r.left = Number(c[17]);
  r.leftSeconds = Number(c[18]);
  // The writer writes the record itself: it must give back this very line.
  if (RecordLine(r) != record->second) {
    out.refusal = Tr("not one line of the results format");
    return out;
  }
  // The line is kept as it was sent, and at this point equals RecordLine of the record byte for
  // byte. As the numbers went through ints, only one spelling of each can pass: "7" and "07" would
  // write the same line.
  h.line = record->second;
  h.started = c[1];
  h.ended = c[2];
  h.studentId = c[5];
  h.testFile = c[6];
  h.testSha256 = c[7];
  out.value = std::move(h);
  return out;
}

Parsed<StartedNote> ParseStartedNote(std::string_view body) {
  Parsed<StartedNote> out;
  StartedNote n;
  std::map<std::string, std::string> form;
  // A note gets a much smaller limit than a hand-in, as it carries no record.
  if (const char* why = ReadPageForm(body, 4096, form, n.token, n.seat)) {
    out.refusal = why;
    return out;
  }
  const auto test = form.find("test");
  const auto student = form.find("student");
  if (test == form.end() || test->second.empty() || test->second.size() > 120) {
    out.refusal = Tr("a note without its test");
    return out;
  }
  n.testFile = test->second;
  // The student number is optional: without the field studentId keeps its initial value, but one
  // that is sent must follow the same rule as in a hand-in.
  if (student != form.end()) {
    if (!StudentIdIsClean(student->second)) {
      out.refusal = Tr("a student number may hold only letters and digits (at most 10)");
      return out;
    }
    n.studentId = student->second;
  }
  out.value = std::move(n);
  return out;
}

bool ThaiWanted(const std::string& acceptLanguage) {
  // The first of Thai and English by the browser's weights; Thai when it
  // asks for neither.
  double thai = -1, english = -1;
  size_t at = 0;
  while (at <= acceptLanguage.size()) {
    size_t end = acceptLanguage.find(',', at);
    if (end == std::string::npos) end = acceptLanguage.size();
    std::string item = acceptLanguage.substr(at, end - at);
    at = end + 1;
    // A language without a weight counts as 1, the header's own default; text after "q=" that is
    // no number reads as 0.
    double weight = 1;
    if (const size_t semi = item.find(';'); semi != std::string::npos) {
      const size_t q = item.find("q=", semi);
      if (q != std::string::npos) weight = std::strtod(item.c_str() + q + 2, nullptr);
      item.resize(semi);
    }
    std::string tag;
    for (char c : item)
      if (c != ' ' && c != '\t') tag += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    // Only the part before the first '-' counts, so "en-US" is taken as "en". The highest weight
    // seen for each language is kept.
    const std::string primary = tag.substr(0, tag.find('-'));
    if (primary == "th" && weight > thai) thai = weight;
    if (primary == "en" && weight > english) english = weight;
  }
  // English wins only with a weight above zero and above Thai's. "en-US,en;q=0.9,th;q=0.8" gives
  // English 1 against Thai 0.8, so false; equal weights, "en;q=0" alone or an empty header give
  // true.
  return !(english > 0 && english > thai);
}

}  // namespace lab
