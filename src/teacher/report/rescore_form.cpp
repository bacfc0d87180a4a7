/*
 * Writes the form for scoring again and turns the fields it sends back into a Rescore. The two
 * halves agree by field names alone, a letter followed by the question's number, so a name changed
 * in one must be changed in the other. RescoreFromForm makes changes only where the form departs
 * from the recorded keys, a string that RecordedKeys can supply from a set of records.
 */
#include "teacher/report/rescore_form.h"

#include <algorithm>
#include <charconv>

#include "teacher/report/report.h"

namespace tst {

std::string RescoreFormHtml(const TestAnalysis& t, const ReportFacts& facts,
                            const std::string& action) {
  // Never on paper.
  std::string h =
      "<style>@media print { form.rescore { display: none; } }</style><form class=\"rescore\" "
      "method=\"get\" action=\"" +
      action +
      "\"><details><summary>ตรวจให้คะแนนใหม่: เลือกเฉลยของแต่ละข้อ (เลือกได้หลายคำตอบ) "
      "หรือตัดข้อออก</summary><input type=\"hidden\" name=\"rescore\" value=\"1\">"
      "<table><thead><tr><th>ข้อ</th><th>คำตอบที่ถือว่าถูก</th><th>ตัดออก</th></tr>"
      "</thead><tbody>\n";
  for (const ItemAnalysis& item : t.items) {
    const std::string q = std::to_string(item.question);
    h += "<tr><td class=\"c\">" + q + "</td><td>";
    // At least one box is shown even for an item that offers no answers, and the loop stops at
    // five, the highest answer the fields can carry.
    const int answers = std::max(item.answersOffered, 1);
    for (int c = 1; c <= answers && c <= 5; ++c)
      h += "<label><input type=\"checkbox\" name=\"k" + q + "\" value=\"" + std::to_string(c) +
           "\"" + ((item.keys & (1u << c)) != 0 ? " checked" : "") + "> " +
           AnswerLabel(facts, item.question, c) + "</label> ";
    h += "</td><td class=\"c\"><input type=\"checkbox\" name=\"d" + q + "\" value=\"1\"" +
         (item.dropped ? " checked" : "") + " aria-label=\"ตัดข้อ " + q + " ออก\"></td></tr>\n";
  }
  // The link goes to the action without the form's fields, so no "rescore" is sent and the
  // recorded keys apply.
  h += "</tbody></table><p><button type=\"submit\">ตรวจให้คะแนนใหม่</button> <a href=\"" + action +
       "\">กลับไปใช้เฉลยเดิม</a></p></details></form>\n";
  return h;
}

namespace {

// "k19" as 19 after the letter; 0 for anything else.
int QuestionOf(const std::string& name, char letter) {
  // A letter and one to four digits; the limit of 1000 below keeps the number within the tables of
  // RescoreFromForm.
  if (name.size() < 2 || name.size() > 5 || name[0] != letter) return 0;
  int q = 0;
  const auto [end, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), q);
  return ec == std::errc() && end == name.data() + name.size() && q >= 1 && q <= 1000 ? q : 0;
}

}  // namespace

Rescore RescoreFromForm(const std::vector<std::pair<std::string, std::string>>& fields,
                        std::string_view recordedKeys, const std::string& from) {
  Rescore rescore;
  bool sent = false;
  // By question, from 1 (QuestionOf gives at most 1000).
  std::vector<unsigned> ticked(1001, 0);
  std::vector<char> dropped(1001, 0);
  for (const auto& [name, value] : fields) {
    if (name == "rescore") sent = true;
    // A field comes once per ticked box, so the bits are gathered: k19=1 and k19=2 give 6.
    if (const int q = QuestionOf(name, 'k'); q > 0)
      if (value.size() == 1 && value[0] >= '1' && value[0] <= '5')
        ticked[q] |= 1u << (value[0] - '0');
    if (const int q = QuestionOf(name, 'd'); q > 0) dropped[q] = 1;
  }
  if (!sent) return rescore;
  // Every question left out would leave nothing to score: the boxes to
  // leave out are then passed over.
  size_t droppedCount = 0;
  // Counts only questions the records have, so a "d30" sent for a test of 20 does not add to the
  // total.
  for (size_t i = 0; i < recordedKeys.size() && i < 1000; ++i) droppedCount += dropped[i + 1];
  if (droppedCount > 0 && droppedCount >= std::min<size_t>(recordedKeys.size(), 1000))
    std::fill(dropped.begin(), dropped.end(), 0);
  for (size_t i = 0; i < recordedKeys.size() && i < 1000; ++i) {
    const int q = static_cast<int>(i) + 1;
    const char key = recordedKeys[i];
    // A recorded '-' gives 0, so any tick on such a question is a change. With '2' recorded the
    // mask is 4: ticking 2 alone changes nothing, ticking 1 and 2 gives 6 and is a change.
    const unsigned recorded = key >= '1' && key <= '5' ? 1u << (key - '0') : 0;
    if (dropped[q]) {
      rescore.Set({q, true, 0, from});
      continue;
    }
    const unsigned now = ticked[q];
    // No box ticked: the question as recorded (a change to no key at all
    // is a question left out).
    if (now != 0 && now != recorded) rescore.Set({q, false, now, from});
  }
  return rescore;
}

// Among records of equal length the first is taken. The view is valid only while that record's
// keys are, and is empty when there are no records.
std::string_view RecordedKeys(const std::vector<const ResultRecord*>& records) {
  std::string_view keys;
  for (const ResultRecord* r : records)
    if (r->keys.size() > keys.size()) keys = r->keys;
  return keys;
}

}  // namespace tst
