// The bulk tool price draft: which families it lists, the selection's limits and checks, and the entries
// (their own revisions, only the PLN price or the credit cost replaced, unselected rows left out).
#include "src/modules/platform_pricing/logic/bulk_tool_prices.h"

#include <gtest/gtest.h>

#include "src/modules/commerce/model/price_input.h"
#include "src/modules/platform_pricing/testing/tool_offer_fixtures.h"

namespace talvaris::platform_pricing {
namespace {

using kit::Json;
using testing::capabilityRow;
using testing::list;
using testing::toolFamily;

// Takes fixture families through the draft to its payload and checks what is listed, refused and
// sent. This helper writes a PriceFieldError as "key@field", so one comparison checks both parts,
// and a draft that passes gives "none". The two payload tests change one draft step by step, so
// their later assertions depend on the selections and edits made before them.
std::string refusal(BulkToolPriceDraft& draft) {
  try {
    draft.payload();
  } catch (const commerce::PriceFieldError& refused) {
    return refused.key() + "@" + refused.field();
  }
  return "none";
}

TEST(BulkToolPrices, ListsOnlyToolPricesOfRegisteredCapabilities) {
  // Two of the six families remain. "pack" fails on its kind, "retired" on a tool that is not
  // registered, "weekly" on its billing model, and "empty" has no version to take an offer from.
  const Json administration{
      {"capabilities", list({capabilityRow("sheet_metal", "sheet.generate"),
                             capabilityRow("contracts_b2b", "contracts.generate", false),
                             capabilityRow("retired", "retired.run")})},
      {"skuFamilies",
       list({toolFamily({.id = "once", .capability = "sheet.generate"}),
             toolFamily({.id = "pack", .kind = "credit_pack", .units = 100}),
             toolFamily({.id = "retired", .capability = "retired.run"}),
             toolFamily({.id = "weekly", .capability = "sheet.generate", .billing = "weekly"}),
             toolFamily({.id = "empty", .capability = "sheet.generate", .versions = {}}),
             toolFamily({.id = "contract", .capability = "contracts.generate", .billing = "credits"})})}};
  const std::vector<Json> families = bulkToolFamilies(administration, {"sheet_metal", "contracts_b2b"});
  ASSERT_EQ(families.size(), 2u);
  EXPECT_EQ(families[0]["id"], Json("once"));
  EXPECT_EQ(families[0]["bulkPublicationAllowed"], Json(true));
  EXPECT_EQ(families[1]["id"], Json("contract"));
  // A capability closed to sale keeps its family in the list; only the flag differs from the first
  // one.
  EXPECT_EQ(families[1]["bulkPublicationAllowed"], Json(false));
}

TEST(BulkToolPrices, SendsTheSelectedRowsWithTheirOwnRevisions) {
  // This family gets a EUR price ahead of its PLN one, so the row opens correctly only if the
  // price is picked by currency and not by position. The values are rebuilt from the inside out:
  // prices into the definition, definition into the version, version into the family.
  Json euroToo = toolFamily({.id = "b", .revision = 7, .capability = "sheet.generate"});
  Json version = euroToo["versions"][0];
  version =
      kit::JsonObjectBuilder(version)
          .set("definition", kit::JsonObjectBuilder(version["definition"])
                                 .set("prices", Json::array({Json{{"currency", "EUR"}, {"amountMinor", 450}},
                                                             Json{{"currency", "PLN"},
                                                                  {"amountMinor", 1900},
                                                                  {"netAmountMinor", 1545},
                                                                  {"taxBehavior", "exclusive"}}}))
                                 .build())
          .build();
  euroToo = kit::JsonObjectBuilder(euroToo).set("versions", Json::array({version})).build();
  const std::vector<Json> families{
      kit::JsonObjectBuilder(
          toolFamily({.id = "a", .revision = 3, .capability = "sheet.generate", .billing = "credits"}))
          .set("bulkPublicationAllowed", true)
          .build(),
      kit::JsonObjectBuilder(euroToo).set("bulkPublicationAllowed", true).build(),
      kit::JsonObjectBuilder(toolFamily({.id = "c", .capability = "sheet.generate"}))
          .set("bulkPublicationAllowed", false)
          .build()};
  BulkToolPriceDraft draft = BulkToolPriceDraft::open(families);
  ASSERT_EQ(draft.rows.size(), 3u);
  EXPECT_EQ(draft.rows[0].credits, "5");
  // A stored exclusive price opens as net with its net amount.
  EXPECT_EQ(draft.rows[1].price->basis, "net");
  // No row is selected yet, and the draft refuses an empty batch before it looks at a price or a
  // credit cost.
  EXPECT_EQ(refusal(draft), "bulkSelectRows@rows");

  draft.rows[0].selected = true;
  draft.rows[1].selected = true;
  draft.rows[2].price->amount = "99";  // edited, not selected
  // "0" lies below the range and "1000001" above it; the other two are not whole numbers. The
  // credit row comes first in the draft, so its refusal is thrown before the second row's price is
  // read.
  for (const char* cost : {"0", "1.5", "", "1000001"}) {
    draft.rows[0].credits = cost;
    EXPECT_EQ(refusal(draft), "priceCreditsInvalid@creditCost") << cost;
  }
  // The upper bound itself is accepted.
  draft.rows[0].credits = "1000000";
  draft.rows[1].price->rate = "23";
  const Json payload = draft.payload();
  // Two entries show that the edited third row was left out. Entries follow the order of the rows,
  // so index 0 is family "a" and index 1 is family "b".
  ASSERT_EQ(payload["rows"].size(), 2u);
  const Json& credits = payload["rows"][0];
  EXPECT_EQ(credits["familyId"], Json("a"));
  EXPECT_EQ(credits["code"], Json("tool_a"));
  EXPECT_EQ(credits["expectedRevision"], Json(3));
  EXPECT_EQ(credits["publish"], Json(false));
  EXPECT_EQ(credits["definition"]["creditCost"], Json(1000000));
  EXPECT_EQ(credits["definition"]["currencyPolicy"], Json("global_pln_v1"));
  // The names equal the loaded ones, which shows that the rest of the definition is carried over.
  EXPECT_EQ(credits["definition"]["names"], families[0]["versions"][0]["definition"]["names"]);
  const Json& money = payload["rows"][1];
  EXPECT_EQ(money["expectedRevision"], Json(7));
  // Two prices were stored, EUR 450 and PLN 1900; only one entry in PLN is sent.
  ASSERT_EQ(money["definition"]["prices"].size(), 1u);
  EXPECT_EQ(money["definition"]["prices"][0]["currency"], Json("PLN"));
  EXPECT_EQ(money["definition"]["prices"][0]["priceInput"]["basis"], Json("net"));
  // The loaded families are untouched.
  EXPECT_EQ(families[1]["versions"][0]["definition"]["prices"].size(), 2u);

  draft.publish = true;
  // Row "c" is the one barred from publication. Both changes matter: the refusal needs the row to
  // be selected and the draft to be publishing.
  draft.rows[2].selected = true;
  EXPECT_EQ(refusal(draft), "noSale@rows");
}

TEST(BulkToolPrices, AtMostAHundredRowsGoInOneBatch) {
  std::vector<Json> families;
  for (int i = 0; i < 101; ++i) {
    families.push_back(
        kit::JsonObjectBuilder(toolFamily({.id = "f-" + std::to_string(i), .capability = "c.run"}))
            .set("bulkPublicationAllowed", i != 100)
            .build());
  }
  BulkToolPriceDraft draft = BulkToolPriceDraft::open(families);
  for (BulkPriceRow& row : draft.rows) {
    row.selected = true;
    row.price->amount = "10";
    row.price->basis = "gross";
    row.price->rate = "23";
  }
  // 101 selected rows exceed the limit of 100. With publishing on, the barred row is reported
  // instead, because that check runs first. Publishing is then switched off and the last row
  // deselected, and exactly 100 rows pass.
  EXPECT_EQ(refusal(draft), "bulkLimit@rows");
  draft.publish = true;
  EXPECT_EQ(refusal(draft), "noSale@rows");
  draft.publish = false;
  draft.rows.back().selected = false;
  EXPECT_EQ(draft.payload()["rows"].size(), 100u);
}

}  // namespace
}  // namespace talvaris::platform_pricing
