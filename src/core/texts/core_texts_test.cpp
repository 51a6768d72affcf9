// The Polish text a check's error carries: a row's own Polish column, whole and NUL-terminated; a key the
// table lacks is an argument error naming it.
#include "src/core/texts/core_texts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kit/core/errors.h"
#include "src/core/ids.h"

namespace talvaris {
namespace {

TEST(PolishText, IsTheWholePolishTextOfTheRow) {
  for (const TextTableEntry& row : coreTextTable()) {
    SCOPED_TRACE(std::string(row.key));
    const char* text = polishText(coreTextTable(), row.key);
    EXPECT_EQ(std::strlen(text), row.pl.size());
    EXPECT_EQ(std::string(text), std::string(row.pl));
  }
}

TEST(PolishText, AMissingKeyIsAnArgumentErrorNamingIt) {
  try {
    polishText(coreTextTable(), "noSuchKey");
    FAIL();
  } catch (const kit::ArgumentError& error) {
    EXPECT_THAT(error.what(), ::testing::HasSubstr("noSuchKey"));
  }
}

TEST(PolishText, ABlankIdKeepsItsPolishMessage) {
  try {
    OrganizationId::require("  ", "organizationId");
    FAIL();
  } catch (const kit::ArgumentError& error) {
    EXPECT_THAT(error.what(), ::testing::HasSubstr("nie może być pusty"));
  }
}

}  // namespace
}  // namespace talvaris
