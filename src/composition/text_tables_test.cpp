// The product's keyed text tables side by side: each sorted without duplicates, and a missing key named
// with its table.
#include <gtest/gtest.h>

#include <functional>
#include <string_view>

#include "src/commerce/texts/public_offer_strings.h"
#include "src/l10n/b4_strings.h"
#include "src/l10n/b5_strings.h"
#include "src/l10n/text_table.h"

namespace talvaris {
namespace {

TEST(TextTables, EveryTableIsSortedWithoutDuplicates) {
  EXPECT_TRUE(isSortedByKey(b5StringsTable()));
  EXPECT_TRUE(isSortedByKey(b4StringsTable()));
  EXPECT_TRUE(isSortedByKey(publicOfferStringsTable()));
  EXPECT_EQ(publicOfferStringsTable().size(), 17u);
  const TextTableEntry unsorted[] = {{"b", "", "", ""}, {"a", "", "", ""}};
  const TextTableEntry duplicated[] = {{"a", "", "", ""}, {"a", "", "", ""}};
  EXPECT_FALSE(isSortedByKey(unsorted));
  EXPECT_FALSE(isSortedByKey(duplicated));
}

TEST(TextTables, AMissingKeyNamesTheArgumentAndItsValue) {
  struct Case {
    const char* name;
    std::function<void()> lookup;
    std::string_view message;
  };
  const Case cases[] = {
      {"main table", [] { B5Strings("de").text("noSuchKey"); }, "B5Strings has no text for key: noSuchKey"},
      {"public offer table", [] { PublicOfferStrings("en").text("noSuchKey"); },
       "PublicOfferStrings has no text for key: noSuchKey"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.lookup();
      ADD_FAILURE() << "no error";
    } catch (const TextArgumentError& error) {
      EXPECT_EQ(error.name(), "key");
      EXPECT_EQ(error.invalidValue(), "noSuchKey");
      EXPECT_EQ(std::string_view(error.what()), c.message);
    }
  }
}

}  // namespace
}  // namespace talvaris
