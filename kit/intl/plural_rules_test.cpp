// Tests of plural categories.
#include "kit/intl/plural_rules.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "kit/core/errors.h"

namespace {

using namespace kit::intl;

TEST(PluralRules, PicksPolishCategories) {
  struct Case {
    double count;
    PluralCategory category;
  };
  // 12 and 112 are many although they end in 2 like 22, because the last two digits decide; 21 is
  // many because only 1 itself is one.
  const std::vector<Case> cases = {
      {1, PluralCategory::one},  {2, PluralCategory::few},     {4, PluralCategory::few},
      {5, PluralCategory::many}, {12, PluralCategory::many},   {21, PluralCategory::many},
      {22, PluralCategory::few}, {24, PluralCategory::few},    {25, PluralCategory::many},
      {0, PluralCategory::many}, {1.5, PluralCategory::other}, {112, PluralCategory::many},
  };
  for (const auto& c : cases) {
    // A failed EXPECT_EQ prints the expression c.count but not its value, so the trace adds the
    // count.
    SCOPED_TRACE(c.count);
    EXPECT_EQ(pluralCategory(c.count, "pl"), c.category);
  }
}

TEST(PluralRules, EnglishAndGermanHaveOneAndOther) {
  for (const char* language : {"en", "de"}) {
    SCOPED_TRACE(language);
    EXPECT_EQ(pluralCategory(1, language), PluralCategory::one);
    // 22 separates these languages from Polish, where it is few.
    for (double count : {0.0, 2.0, 5.0, 22.0, 1.5})
      EXPECT_EQ(pluralCategory(count, language), PluralCategory::other);
  }
  EXPECT_EQ(pluralCategoryName(pluralCategory(22, "pl")), "few");
  EXPECT_EQ(pluralCategoryName(PluralCategory::many), "many");
  // NaN is not finite, so it must throw rather than fall into other.
  EXPECT_THROW(pluralCategory(std::numeric_limits<double>::quiet_NaN(), "pl"), kit::ArgumentError);
  EXPECT_THROW(pluralCategory(1, ""), kit::ArgumentError);
}

}  // namespace
