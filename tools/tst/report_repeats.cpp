#include "report_repeats.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tst {

namespace {

// The record that began first; on the same start the one read first.
bool BeganBefore(const ResultRecord* a, const ResultRecord* b) {
  if (a->started != b->started) return a->started < b->started;
  if (a->source != b->source) return a->source < b->source;
  return a->line < b->line;
}

// The fields of a record without a student number, as one text.
std::string Content(const ResultRecord& r) {
  std::string text = std::to_string(r.started) + "," + std::to_string(r.startedOffset) + "," +
                     std::to_string(r.ended) + "," + std::to_string(r.endedOffset) + "," +
                     std::to_string(r.seconds) + "," + std::to_string(r.right) + ",";
  for (std::string_view field : {std::string_view(r.computer), std::string_view(r.user), r.testFile,
                                 r.testSha256, std::string_view(r.answers), r.keys}) {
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
                                             std::vector<Repeat>& repeats) {
  // One walk in the order read: the first of each student number (or of
  // each content, without a number) so far; a record that began earlier
  // takes the place of the one seen before it.
  std::unordered_map<std::string_view, size_t> byId;  // to the index in `records`
  std::unordered_map<std::string, size_t> byContent;
  byId.reserve(records.size());
  std::vector<size_t> keptFor(records.size(), SIZE_MAX);  // SIZE_MAX: it counts
  bool any = false;
  for (size_t i = 0; i < records.size(); ++i) {
    const ResultRecord* r = records[i];
    size_t* first = nullptr;
    if (!r->studentId.empty()) {
      first = &byId.try_emplace(r->studentId, i).first->second;
    } else {
      first = &byContent.try_emplace(Content(*r), i).first->second;
    }
    if (*first == i) continue;
    any = true;
    if (BeganBefore(r, records[*first])) {
      keptFor[*first] = i;
      *first = i;
    } else {
      keptFor[i] = *first;
    }
  }
  if (!any) return records;
  std::vector<const ResultRecord*> kept;
  kept.reserve(records.size());
  const size_t from = repeats.size();
  for (size_t i = 0; i < records.size(); ++i) {
    if (keptFor[i] == SIZE_MAX) {
      kept.push_back(records[i]);
      continue;
    }
    // A record displaced twice points at the one that displaced it: follow
    // to the one that counts.
    size_t k = keptFor[i];
    while (keptFor[k] != SIZE_MAX) k = keptFor[k];
    repeats.push_back({records[i], records[k], SameRecord(*records[i], *records[k])});
  }
  std::sort(repeats.begin() + static_cast<std::ptrdiff_t>(from), repeats.end(),
            [](const Repeat& a, const Repeat& b) {
              if (a.kept != b.kept) return BeganBefore(a.kept, b.kept);
              return BeganBefore(a.left, b.left);
            });
  return kept;
}

}  // namespace tst
