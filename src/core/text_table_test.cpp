// The Polish text of a row: its own Polish column, whole and NUL-terminated; a key the table lacks is an
// argument error naming it.
#include "src/core/text_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kit/core/errors.h"

namespace talvaris {
namespace {

constexpr TextTableEntry kRows[] = {
    {"blankValue", "must not be blank", "must not be blank", "darf nicht leer sein"},
    {"sortOrderNegative", "sortOrder cannot be negative", "sortOrder cannot be negative",
     "sortOrder darf nicht negativ sein"},
};
static_assert(isSortedByKey(kRows));

TEST(PolishText, IsTheWholePolishTextOfTheRow) {
  for (const TextTableEntry& row : kRows) {
    SCOPED_TRACE(std::string(row.key));
    const char* text = polishText(kRows, row.key);
    EXPECT_EQ(std::strlen(text), row.pl.size());
    EXPECT_EQ(std::string(text), std::string(row.pl));
  }
}

TEST(PolishText, AMissingKeyIsAnArgumentErrorNamingIt) {
  try {
    polishText(kRows, "noSuchKey");
    FAIL();
  } catch (const kit::ArgumentError& error) {
    EXPECT_THAT(error.what(), ::testing::HasSubstr("noSuchKey"));
  }
}

}  // namespace
}  // namespace talvaris
