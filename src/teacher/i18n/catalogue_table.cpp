/*
 * Looks messages up in a hash map built once, on the first lookup, from an array compiled into the
 * program.
 */
#include <string_view>
#include <unordered_map>

#include "teacher/i18n/catalogue.h"

namespace teacher {

namespace {

struct Entry {
  const char* english;
  const char* thai;
};

// Made from po/th.po at build time.
constexpr Entry kEntries[] = {
#include "th_table.inc"
    {nullptr, nullptr}};
// Leaves out the closing null entry, which keeps the array non-empty even when the include adds
// nothing.
constexpr int kCount = static_cast<int>(sizeof kEntries / sizeof kEntries[0]) - 1;

const std::unordered_map<std::string_view, const char*>& Table() {
  // The map is never freed, so a lookup during static destruction still works.
  static const auto* table = [] {
    auto* t = new std::unordered_map<std::string_view, const char*>;
    for (int i = 0; i < kCount; ++i) t->emplace(kEntries[i].english, kEntries[i].thai);
    return t;
  }();
  return *table;
}

}  // namespace

const char* ThaiFromTable(const char* english) {
  const auto& table = Table();
  const auto found = table.find(english);
  return found == table.end() ? english : found->second;
}

int TableSize() {
  return kCount;
}

const char* TableEnglish(int i) {
  return i >= 0 && i < kCount ? kEntries[i].english : nullptr;
}

}  // namespace teacher
