// The public offer's table: looked up by key like the main table, English for any other language.
#include "src/commerce/texts/public_offer_strings.h"

#include <gtest/gtest.h>

#include "kit/core/errors.h"

namespace talvaris {
namespace {

TEST(PublicOfferStrings, LooksUpLikeB5Strings) {
  EXPECT_EQ(PublicOfferStrings("de").text("buildSystem"), "System zusammenstellen");
  EXPECT_EQ(PublicOfferStrings("fr").text("back"), "Change organization");
  EXPECT_EQ(PublicOfferStrings("pl").text("retry"), "Spróbuj ponownie");
  EXPECT_THROW(PublicOfferStrings("pl").text("missing"), kit::ArgumentError);
}

}  // namespace
}  // namespace talvaris
