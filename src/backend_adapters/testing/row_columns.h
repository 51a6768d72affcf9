// The row readers' table of required columns: each column absent is refused as required, each required
// value null the same way, never read as a default.
//
//   talvaris::testing::expectColumnsRequired(row, {"id", "name"}, [](const kit::Json& r) { fromRow(r, "row");
//   });
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kit/json/json.h"
#include "kit/json/testing/reply_checks.h"

namespace talvaris::testing {

// The context the readers of these tables are given; messages start with it.
inline constexpr const char* kRowContext = "row";

// The reader of one row as a failure text ("" when it reads).
using RowReader = std::function<void(const kit::Json&)>;

inline kit::testing::ReadFailure failureOf(RowReader read) {
  return [read](const kit::Json& row) { return kit::testing::failureOf([&] { read(row); }); };
}

// Each column absent is refused as required; each required value null is refused the same way.
inline void expectColumnsRequired(const kit::Json& row, const std::vector<const char*>& columns,
                                  RowReader read, const std::vector<const char*>& nullable = {}) {
  std::vector<kit::testing::RequiredMember> members;
  std::vector<kit::testing::RefusedChange> nulls;
  for (const char* column : columns) {
    const std::string message = std::string(kRowContext) + ": " + column + " is required";
    members.emplace_back(column, message);
    bool mayBeNull = false;
    for (const char* n : nullable) mayBeNull = mayBeNull || std::string(n) == column;
    if (!mayBeNull) nulls.push_back({std::string(column) + " null", {column}, nullptr, message});
  }
  kit::testing::expectMembersRequired(row, members, failureOf(read));
  kit::testing::expectChangesRefused(row, nulls, failureOf(read));
}

}  // namespace talvaris::testing
