// Each column of the results format with its type in khosob.records. The
// columns a later format adds are nullable: a record of format 1 leaves
// them empty.
#pragma once

namespace district {

struct Column {
  const char* name;
  const char* type;
};
inline constexpr Column kColumns[] = {
    {"format", "integer"},     {"started", "timestamptz"}, {"ended", "timestamptz"},
    {"computer", "text"},      {"user", "text"},           {"student_id", "text"},
    {"test_file", "text"},     {"test_sha256", "text"},    {"questions", "integer"},
    {"right", "integer"},      {"percent", "integer"},     {"band", "integer"},
    {"seconds", "bigint"},     {"answers", "text"},        {"keys", "text"},
    {"resumed", "integer"},    {"lost_seconds", "bigint"}, {"left", "integer"},
    {"left_seconds", "bigint"}};

}  // namespace district
