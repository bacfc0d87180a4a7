// The table of schools under a district's report: each school's
// candidates, its absent (by the roster, when one is named), mean, SD and
// grades, then each item's p in each school, so that a school whose class
// saw a question beforehand stands out. Figures come first and the
// school's name last, so that the columns line up whatever the names.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

#include "district_source.h"

namespace tst {

namespace {

std::string Right(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

}  // namespace

void BatchSchools::Add(const std::vector<ResultRecord>& batch, const std::string& school) {
  if (batch.empty()) return;
  ranges_.push_back({batch.data(), batch.data() + batch.size(), school});
  sorted_ = false;
}

const std::string& BatchSchools::Of(const ResultRecord* record) const {
  static const std::string none;
  if (!sorted_) {
    std::sort(ranges_.begin(), ranges_.end(), [](const Range& a, const Range& b) {
      return std::less<const ResultRecord*>()(a.first, b.first);
    });
    sorted_ = true;
  }
  auto after = std::upper_bound(ranges_.begin(), ranges_.end(), record,
                                [](const ResultRecord* r, const Range& range) {
                                  return std::less<const ResultRecord*>()(r, range.first);
                                });
  if (after == ranges_.begin()) return none;
  --after;
  return std::less<const ResultRecord*>()(record, after->end) ? after->school : none;
}

void PrintBySchool(const TestFileGroups& tests, const ReportedVersion& version,
                   const std::vector<int>& answersOffered, const BatchSchools& schoolOf,
                   const std::map<std::string, std::unique_ptr<Roster>>& rosters,
                   const Roster& roster, const ReportFacts& facts, const Rescore* rescore,
                   std::FILE* out) {
  // Each school's records, in the version's order.
  std::map<std::string, std::vector<const ResultRecord*>> bySchool;
  for (const ResultRecord* r : version.records) bySchool[schoolOf.Of(r)].push_back(r);
  std::vector<std::pair<std::string, TestAnalysis>> each;
  for (auto& [school, records] : bySchool) {
    ReportedVersion part;
    part.name = version.name;
    part.sha = version.sha;
    part.otherNames = version.otherNames;
    part.records = std::move(records);
    std::vector<Repeat> repeats;
    each.emplace_back(school, AnalyseCounted(tests, part, answersOffered, repeats, rescore));
  }
  // The Thai words head their columns at the right width by their letters
  // on screen, not their bytes: two blanks before each.
  std::string line = "\nรายโรงเรียน\n    ผู้สอบ  ขาดสอบ" + Right("mean", 7) + Right("SD", 7);
  for (const char* grade : kGradeTexts) line += Right(grade, 6);
  std::fprintf(out, "%s  โรงเรียน\n", line.c_str());
  for (const auto& [school, t] : each) {
    // The school's own roster; --roster stands for every school's.
    const auto own = rosters.find(school);
    const Roster* of = own != rosters.end() ? own->second.get() : roster.given ? &roster : nullptr;
    const std::string absent =
        of != nullptr ? std::to_string(Absentees(t, *of).size()) : std::string("-");
    std::string row = Right(std::to_string(t.records), 8) + Right(absent, 8) +
                      Right(Fixed2(t.mean), 7) + Right(Fixed2(t.sd), 7);
    for (int n : GradeCounts(t, facts.grades)) row += Right(std::to_string(n), 6);
    std::fprintf(out, "%s  %s\n", row.c_str(), school.empty() ? "-" : school.c_str());
  }
  std::fprintf(out, "\np ของแต่ละข้อ รายโรงเรียน\n");
  size_t items = 0;
  for (const auto& [school, t] : each) items = std::max(items, t.items.size());
  std::string head;
  for (size_t q = 1; q <= items; ++q) head += Right(std::to_string(q), 6);
  std::fprintf(out, "%s  โรงเรียน (ข้อ)\n", head.c_str());
  for (const auto& [school, t] : each) {
    std::string row;
    for (size_t q = 0; q < items; ++q)
      row += Right(q < t.items.size() && t.items[q].hasFigures ? Fixed2(t.items[q].p) : "-", 6);
    std::fprintf(out, "%s  %s\n", row.c_str(), school.empty() ? "-" : school.c_str());
  }
}

}  // namespace tst
