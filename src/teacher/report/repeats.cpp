#include "teacher/report/repeats.h"

#include <string>
#include <string_view>
#include <unordered_map>

#include "teacher/report/analysis.h"

namespace tst {

namespace {

// The fields of a record, as one text: records without a student number
// are told apart by it.
std::string Content(const ResultRecord& r) {
  std::string text = std::to_string(r.started) + "," + std::to_string(r.startedOffset) + "," +
                     std::to_string(r.ended) + "," + std::to_string(r.endedOffset) + "," +
                     std::to_string(r.seconds) + "," + std::to_string(r.right) + ",";
  for (std::string_view field : {r.computer.view(), r.user.view(), r.testFile.view(),
                                 r.testSha256.view(), r.answers, r.keys.view()}) {
    text += std::to_string(field.size()) + ":";
    text += field;
  }
  return text;
}

}  // namespace

bool SameRecord(const ResultRecord& a, const ResultRecord& b) {
  return a.started == b.started && a.ended == b.ended && a.startedOffset == b.startedOffset &&
         a.endedOffset == b.endedOffset && a.computer == b.computer && a.user == b.user &&
         a.studentId == b.studentId && a.testFile == b.testFile && a.testSha256 == b.testSha256 &&
         a.questions == b.questions && a.right == b.right && a.percent == b.percent &&
         a.band == b.band && a.seconds == b.seconds && a.answers == b.answers && a.keys == b.keys;
}

std::vector<const ResultRecord*> FirstOfEach(const std::vector<const ResultRecord*>& records,
                                             std::vector<Repeat>& repeats,
                                             std::vector<const ResultRecord*>* classOrder) {
  // In the class list's order the records of one student number stand
  // together, the one that began first in front; records without a number
  // come last, by their start, so that the same record twice stands in one
  // run of the same start.
  std::vector<char> same;
  const std::vector<uint32_t> order = ClassOrderIndex(records, &same);
  std::vector<char> left(records.size(), 0);
  bool any = false;
  for (size_t at = 0; at < order.size();) {
    size_t end = at + 1;
    while (end < order.size() && same[end]) ++end;
    if (end - at > 1) {
      any = true;
      const ResultRecord* first = records[order[at]];
      if (!first->studentId.empty()) {
        for (size_t k = at + 1; k < end; ++k) {
          const ResultRecord* r = records[order[k]];
          left[order[k]] = 1;
          repeats.push_back({r, first, SameRecord(*r, *first)});
        }
      } else {
        // The same content twice in a run of one start.
        std::unordered_map<std::string, const ResultRecord*> seen;
        for (size_t k = at; k < end; ++k) {
          const ResultRecord* r = records[order[k]];
          const auto [it, fresh] = seen.try_emplace(Content(*r), r);
          if (fresh) continue;
          left[order[k]] = 1;
          repeats.push_back({r, it->second, true});
        }
      }
    }
    at = end;
  }
  if (classOrder != nullptr) {
    classOrder->clear();
    classOrder->reserve(order.size());
    for (uint32_t i : order)
      if (!left[i]) classOrder->push_back(records[i]);
  }
  if (!any) return records;
  std::vector<const ResultRecord*> kept;
  kept.reserve(records.size());
  for (size_t i = 0; i < records.size(); ++i)
    if (!left[i]) kept.push_back(records[i]);
  return kept;
}

}  // namespace tst
