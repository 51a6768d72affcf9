// The editor frame's rules over its named inputs: what counts as a change, and what a refusal shows.
#include "src/modules/platform_pricing/logic/editor_fields.h"

#include <gtest/gtest.h>

#include "src/modules/commerce/model/price_input.h"
#include "src/modules/platform_pricing/texts/platform_pricing_texts.h"

namespace talvaris::platform_pricing {
namespace {

using kit::Json;

// Checks which edits count as a change of the draft, when an editor may close without asking and
// what a refused save shows. The first three tests compare snapshots of EditorFields before and
// after edits, and the last one passes prepared exceptions to refusalText.
TEST(EditorFields, RestoringTheExactTextIsNoChangeATrailingBlankIs) {
  EditorFields fields;
  fields.field("periodCount", "1");
  const std::string baseline = draftSnapshot(fields.draftState());
  fields.set("periodCount", "12");
  fields.set("periodCount", "1");
  EXPECT_EQ(draftSnapshot(fields.draftState()), baseline);
  fields.set("periodCount", "1 ");
  EXPECT_NE(draftSnapshot(fields.draftState()), baseline);
  EXPECT_EQ(fields.text("periodCount"), "1");
  EXPECT_EQ(fields.text("missing"), "");
}

TEST(EditorFields, CancelAsksBeforeTheFirstFrameAndAfterAChange) {
  EditorFields fields;
  fields.field("name_pl", "Serwis");
  EXPECT_FALSE(closesWithoutQuestion(std::nullopt, fields.draftState()));  // no baseline yet
  const std::string baseline = draftSnapshot(fields.draftState());
  // An input that was created but not edited leaves the draft state empty, so the baseline still
  // matches.
  EXPECT_TRUE(closesWithoutQuestion(baseline, fields.draftState()));
  fields.set("name_pl", "Serwis Pro");
  EXPECT_FALSE(closesWithoutQuestion(baseline, fields.draftState()));
}

TEST(EditorFields, ALateInputCountsOnlyOnceEdited) {
  EditorFields fields;
  const std::string baseline = draftSnapshot(fields.draftState());
  fields.field("maxUsers", "5");  // shows up after the first frame
  // The late input equals its own initial text and stays out of the draft, so its mere appearance
  // must not trigger the question.
  EXPECT_EQ(draftSnapshot(fields.draftState()), baseline);
  fields.field("maxUsers", "7");  // another initial value changes nothing
  EXPECT_EQ(fields.text("maxUsers"), "5");
  fields.set("maxUsers", "6");
  // The change is measured against "5", the text of the first field call.
  EXPECT_EQ(fields.draftState(), Json::object({{"maxUsers", "6"}}));
}

TEST(EditorFields, ARefusalShowsItsFieldAndKeyOrTheRequiredText) {
  const PricingTexts en("en");
  const auto shown = [&en](std::exception_ptr error) { return refusalText(error, en); };
  EXPECT_EQ(shown(std::make_exception_ptr(commerce::PriceFieldError("required", "names"))),
            "Buyer-facing name: Complete the required fields and check the values.");
  // This field name is not a text key, so the message appears without a label in front.
  EXPECT_EQ(shown(std::make_exception_ptr(commerce::PriceFieldError("required", "configurationSource"))),
            "Complete the required fields and check the values.");
  // For a key other than "required" the key's own text is shown and the field name is ignored.
  EXPECT_EQ(
      shown(std::make_exception_ptr(commerce::PriceFieldError("priceChangeConflict", "command"))),
      "This configuration has changed. Refresh and review it before saving again. Your form remains open.");
  // The message "boom" must not reach the error line.
  EXPECT_EQ(shown(std::make_exception_ptr(std::runtime_error("boom"))),
            "Complete the required fields and check the values.");
}

}  // namespace
}  // namespace talvaris::platform_pricing
