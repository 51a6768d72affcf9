// Tests of the localisation package's own table: a missing key is an argument error naming it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "kit/core/errors.h"
#include "src/l10n/b5_strings.h"

namespace talvaris {
namespace {

TEST(B5Strings, AMissingKeyIsAnArgumentErrorNamingIt) {
  EXPECT_FALSE(B5Strings::hasKey("noSuchKey"));
  EXPECT_TRUE(B5Strings::hasKey("operationUnconfirmed"));
  try {
    B5Strings("pl").text("noSuchKey");
    FAIL();
  } catch (const kit::ArgumentError& error) {
    EXPECT_THAT(error.what(), ::testing::HasSubstr("noSuchKey"));
  }
}

}  // namespace
}  // namespace talvaris
