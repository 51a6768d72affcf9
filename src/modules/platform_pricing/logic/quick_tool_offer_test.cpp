// The quick tool offer draft: a new one-time offer field by field, a new credit pack's names and their
// renaming, the shapes it refuses, units, credit costs and period counts at their bounds, and only the PLN
// entry kept from stored prices.
#include "src/modules/platform_pricing/logic/quick_tool_offer.h"

#include <gtest/gtest.h>

#include "kit/text/regex.h"
#include "src/modules/commerce/model/price_input.h"
#include "src/modules/platform_pricing/testing/tool_offer_fixtures.h"
#include "src/modules/platform_pricing/texts/platform_pricing_texts.h"

namespace talvaris::platform_pricing {
namespace {

using kit::Json;
using testing::capabilityRow;
using testing::list;
using testing::toolFamily;

// Shared by both input makers below; the draft is refused with basePriceBackendRequired when
// currencySettings is absent, so this fixture has to carry it.
const Json kAdministration{{"currencySettings", Json{{"revision", 1}}},
                           {"capabilities", list({capabilityRow("sheet_metal", "sheet.generate")})}};
// The Polish name has spaces around it so that the payload check further down shows names being
// trimmed before they are sent.
const std::map<std::string, std::string> kNames{{"pl", " Arkusz "}, {"en", "Sheet"}, {"de", "Blech"}};

// The request id is fixed, which makes the code of a new offer predictable: the tests can compare
// it in full instead of only its shape.
QuickOfferInputs toolOffer(std::optional<Json> family = std::nullopt, std::string billing = "one_time") {
  return {.family = std::move(family),
          .administration = kAdministration,
          .toolNames = kNames,
          .capabilityKey = "sheet.generate",
          .billingModel = std::move(billing),
          .requestId = [] { return std::string("0f0e0d0c-0b0a-4908-8706-050403020100"); }};
}

// Leaves capabilityKey and toolNames at their defaults, since a pack belongs to no tool and takes
// its names from its unit count.
QuickOfferInputs creditPack(std::optional<Json> family = std::nullopt) {
  return {.family = std::move(family),
          .administration = kAdministration,
          .billingModel = "one_time",
          .creditPack = true,
          .requestId = [] { return std::string("0f0e0d0c-0b0a-4908-8706-050403020100"); }};
}

// Writes through draft.price, so the draft needs a money price; the credits drafts below are never
// passed here. The default amount of "19" at gross basis is what the first test expects as 1900
// minor units.
void priced(QuickToolOfferDraft& draft, const char* amount = "19") {
  draft.price->amount = amount;
  draft.price->basis = "gross";
  draft.price->rate = "23";
}

// Turns the outcome of payload() into one comparable text: key and field for a field refusal,
// "plain" for another kit::Error, "none" when the payload is built. Other exceptions pass through
// and fail the test.
std::string refusedField(QuickToolOfferDraft& draft, const EditorFields& fields) {
  try {
    draft.payload(fields);
  } catch (const commerce::PriceFieldError& refused) {
    // A unit count of 0, for example, gives "priceCreditsInvalid@units", so a case pins both the
    // message and the field it is shown at.
    return refused.key() + "@" + refused.field();
  } catch (const kit::Error&) {
    return "plain";
  }
  return "none";
}

TEST(QuickToolOffer, ANewOneTimeOfferIsWrittenFieldByField) {
  QuickToolOfferDraft draft = QuickToolOfferDraft::open(toolOffer());
  EXPECT_TRUE(draft.compatible());
  // A one-time tool offer takes no unit count, so payload() works on empty EditorFields and
  // unitsPerPack comes out as 1.
  EXPECT_FALSE(draft.quantity());
  EXPECT_EQ(draft.titleKey(), "quickToolPrice");
  EXPECT_EQ(draft.name(PricingTexts("de")), "Blech");
  priced(draft);
  draft.reviewPublish = true;
  const Json payload = draft.payload(EditorFields());
  EXPECT_EQ(payload["family_id_input"], Json());
  // The pattern pins the general shape and the next line the exact value: the 36 characters of the
  // request id lose their four dashes, leaving 32 hex digits after "tool_".
  EXPECT_TRUE(kit::text::Regex("^tool_[0-9a-f]{32}$").search(std::string(payload["code_input"].asString())));
  EXPECT_EQ(payload["code_input"], Json("tool_0f0e0d0c0b0a49088706050403020100"));
  // Asking for a publish review must not publish by itself: reviewPublish shows up in
  // review_publish while publish_input stays false.
  EXPECT_EQ(payload["publish_input"], Json(false));
  EXPECT_EQ(payload["review_publish"], Json(true));
  const Json& d = payload["definition_input"];
  EXPECT_EQ(d["names"], Json({{"pl", "Arkusz"}, {"en", "Sheet"}, {"de", "Blech"}}));
  EXPECT_EQ(d["kind"], Json("capability_units"));
  EXPECT_EQ(d["billingModel"], Json("one_time"));
  EXPECT_EQ(d["capabilityKey"], Json("sheet.generate"));
  EXPECT_EQ(d["unitsPerPack"], Json(1));
  // Presence is checked apart from the value, because the backend is to receive an explicit null
  // credit cost and not a definition without the key.
  EXPECT_TRUE(d.contains("creditCost"));
  EXPECT_EQ(d["creditCost"], Json());
  EXPECT_EQ(d["unitExpiry"], Json());
  EXPECT_EQ(d["visibility"], Json("public"));
  EXPECT_EQ(d["audiencePersonId"], Json());
  EXPECT_EQ(d["providerModes"], Json::array({"test"}));
  EXPECT_EQ(d["currencyPolicy"], Json("global_pln_v1"));
  // An ASSERT, since the lines after it index the first price and must not run on an empty list.
  ASSERT_EQ(d["prices"].size(), 1u);
  EXPECT_EQ(d["prices"][0]["currency"], Json("PLN"));
  EXPECT_EQ(d["prices"][0]["priceInput"]["enteredMinor"], Json(1900));
  // A retry of the same editor keeps its code.
  EXPECT_EQ(draft.payload(EditorFields())["code_input"], payload["code_input"]);
}

TEST(QuickToolOffer, ACreditPackIsNamedByItsCountAndRenamedOnlyWhereStillGenerated) {
  QuickToolOfferDraft fresh = QuickToolOfferDraft::open(creditPack());
  EXPECT_TRUE(fresh.compatible());
  EXPECT_EQ(fresh.titleKey(), "quickCreditPack");
  // A new pack has no tool to borrow a name from and no stored one yet, so there is no value here,
  // in contrast to "Blech" above.
  EXPECT_EQ(fresh.name(PricingTexts("en")), std::nullopt);
  priced(fresh, "49");
  EditorFields fields;
  fields.field("units", "");
  // The count typed here feeds two results: unitsPerPack and the three generated names, each in
  // its own language.
  fields.set("units", "50");
  const Json created = fresh.payload(fields);
  EXPECT_TRUE(std::string(created["code_input"].asString()).starts_with("credit_pack_"));
  EXPECT_EQ(created["definition_input"]["names"],
            Json({{"pl", "50 kredytów"}, {"en", "50 credits"}, {"de", "50 Credits"}}));
  EXPECT_EQ(created["definition_input"]["capabilityKey"], Json());
  EXPECT_EQ(created["definition_input"]["unitsPerPack"], Json(50));

  Json family = toolFamily({.id = "p-1", .kind = "credit_pack", .units = 50, .grossMinor = 4900});
  Json version = family["versions"][0];
  // The stored pack gets a hand-written English name, while the Polish and German ones still read
  // as the generated names for 50. The nested builders make new values, which is why version and
  // then family are assigned again.
  version =
      kit::JsonObjectBuilder(version)
          .set("definition",
               kit::JsonObjectBuilder(version["definition"])
                   .set("names", Json{{"pl", "50 kredytów"}, {"en", "Starter pack"}, {"de", "50 Credits"}})
                   .build())
          .build();
  family = kit::JsonObjectBuilder(family).set("versions", Json::array({version})).build();
  QuickToolOfferDraft existing = QuickToolOfferDraft::open(creditPack(family));
  EXPECT_TRUE(existing.compatible());
  priced(existing, "89");
  EditorFields hundred;
  // The field starts from the stored count, 50, before 100 is typed; the draft needs the old count
  // to tell which names were generated.
  hundred.field("units", existing.initialUnits());
  hundred.set("units", "100");
  // Going from 50 to 100 changes "50 kredytów" and "50 Credits", which equal the generated text of
  // the old count. "Starter pack" does not, so it is kept as somebody's own wording.
  const Json renamed = existing.payload(hundred);
  EXPECT_EQ(renamed["family_id_input"], Json("p-1"));
  // An existing family keeps its own code: neither the request id nor the credit_pack_ prefix of a
  // new pack appears in it.
  EXPECT_EQ(renamed["code_input"], Json("tool_p-1"));
  EXPECT_EQ(renamed["definition_input"]["names"],
            Json({{"pl", "100 kredytów"}, {"en", "Starter pack"}, {"de", "100 Credits"}}));
}

TEST(QuickToolOffer, ShapesItCannotKeepAreRefused) {
  // Returns the family with its first version as the only one and that version's definition edited
  // by `change`, so each bad shape differs from a normal family in one respect.
  const auto withDefinition = [](Json family, const std::function<void(kit::JsonObjectBuilder&)>& change) {
    Json version = family["versions"][0];
    kit::JsonObjectBuilder definition(version["definition"]);
    change(definition);
    version = kit::JsonObjectBuilder(version).set("definition", definition.build()).build();
    return kit::JsonObjectBuilder(family).set("versions", Json::array({version})).build();
  };
  const Json credits5 = toolFamily({.capability = "sheet.generate", .billing = "credits", .units = 5});
  const Json plnTwice =
      withDefinition(toolFamily({.capability = "sheet.generate"}), [](kit::JsonObjectBuilder& d) {
        // Both rows are PLN with different amounts, so there is no single stored amount the editor
        // could show.
        d.set("prices", Json::array({Json{{"currency", "PLN"}, {"amountMinor", 100}},
                                     Json{{"currency", "PLN"}, {"amountMinor", 200}}}));
      });
  const Json otherCapability = toolFamily({.capability = "sheet.export"});
  const Json liveAndBeta =
      withDefinition(toolFamily({.capability = "sheet.generate"}), [](kit::JsonObjectBuilder& d) {
        // One known and one unknown environment: a partly understood list is refused as a whole
        // rather than reduced to "live".
        d.set("providerModes", Json::array({"live", "beta"}));
      });
  QuickOfferInputs noCapability = toolOffer();
  // Spaces only, so the check has to look at the trimmed key and not just at an empty text.
  noCapability.capabilityKey = "  ";
  QuickOfferInputs blankName = toolOffer();
  // One blank language out of three is enough for a refusal.
  blankName.toolNames["de"] = " ";
  QuickOfferInputs creditsPack = creditPack();
  creditsPack.billingModel = "credits";
  struct Case {
    const char* name;
    QuickOfferInputs inputs;
  };
  const std::vector<Case> cases{
      {"credits of a pack of five", toolOffer(credits5, "credits")},
      {"two PLN rows", toolOffer(plnTwice)},
      {"another capability", toolOffer(otherCapability)},
      {"an unknown environment", toolOffer(liveAndBeta)},
      {"another billing model", toolOffer(toolFamily({.capability = "sheet.generate"}), "recurring")},
      {"no capability", noCapability},
      {"a blank name", blankName},
      {"a credit pack paid in credits", creditsPack},
      {"an unknown billing model", toolOffer(std::nullopt, "weekly")}};
  // Each shape must be caught when the draft is opened, before anything is typed, and all of them
  // give the same refusal key.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QuickToolOfferDraft draft = QuickToolOfferDraft::open(c.inputs);
    EXPECT_FALSE(draft.compatible());
    EXPECT_EQ(draft.saveRefusal(), "quickOfferUnsupported");
  }
  QuickOfferInputs unready = toolOffer();
  // Only the capabilities are left. This has a refusal key of its own, so a backend without
  // currency settings is not mistaken for an unsupported offer.
  unready.administration = Json{{"capabilities", kAdministration["capabilities"]}};
  EXPECT_EQ(QuickToolOfferDraft::open(unready).saveRefusal(), "basePriceBackendRequired");
  QuickOfferInputs unsold = toolOffer();
  // An empty currencySettings object already counts as present. The last argument of capabilityRow
  // is what separates this capability from the sellable one in kAdministration.
  unsold.administration =
      Json{{"currencySettings", Json::object()},
           {"capabilities", list({capabilityRow("sheet_metal", "sheet.generate", false)})}};
  QuickToolOfferDraft draft = QuickToolOfferDraft::open(unsold);
  EXPECT_EQ(draft.saveRefusal(), std::nullopt);
  // The same draft is asked twice: it may be saved, but once a publish review is requested it is
  // refused. The answer therefore has to follow the current flag and not a result stored by
  // open().
  draft.reviewPublish = true;
  EXPECT_EQ(draft.saveRefusal(), "noSale");
}

TEST(QuickToolOffer, UnitsCreditCostsAndPeriodsAreCheckedAtTheirBounds) {
  QuickToolOfferDraft pack = QuickToolOfferDraft::open(toolOffer(std::nullopt, "recurring"));
  EXPECT_TRUE(pack.quantity());
  priced(pack);
  // Needed before the loop, as a recurring offer without an expiry is refused with
  // required@unitExpiry, which would hide the results for units and periods.
  pack.unitExpiry = "never";
  struct Case {
    const char* units;
    const char* periodCount;
    const char* refused;
  };
  // The accepted row sits on both upper bounds, 1,000,000 units and 12 periods; 1,000,001 and 13
  // are the first values past them. Rows with bad units have a period count of 1, and rows with a
  // bad period have 40 units, so only one field is wrong at a time.
  for (const Case& c :
       {Case{"1000000", "12", "none"}, Case{"1000001", "1", "priceCreditsInvalid@units"},
        Case{"0", "1", "priceCreditsInvalid@units"}, Case{"-3", "1", "priceCreditsInvalid@units"},
        Case{"2.5", "1", "priceCreditsInvalid@units"}, Case{"40", "13", "required@periodCount"},
        Case{"40", "0", "required@periodCount"}}) {
    SCOPED_TRACE(std::string(c.units) + " / " + c.periodCount);
    EditorFields fields;
    fields.set("units", c.units);
    fields.set("periodCount", c.periodCount);
    // The draft is shared by all rows, so the flag is cleared to make the last check show what
    // this call set and not what an earlier row left.
    pack.unitsInvalid = false;
    EXPECT_EQ(refusedField(pack, fields), c.refused);
    EXPECT_EQ(pack.unitsInvalid, std::string(c.refused) == "priceCreditsInvalid@units");
  }
  EditorFields fine;
  fine.set("units", "40");
  pack.customCycle = true;
  pack.periodUnit = "month";
  fine.set("periodCount", "3");
  // Picking a ready-made frequency must override the custom cycle set just before: three months
  // become one year, in the draft and in the typed count alike.
  pack.chooseFrequency("priceCycleYearly", fine);
  EXPECT_EQ(pack.payload(fine)["definition_input"]["period"], Json({{"unit", "year"}, {"count", 1}}));
  pack.unitExpiry.reset();
  EXPECT_EQ(refusedField(pack, fine), "required@unitExpiry");
  // Put back so that the next refusal can only come from the empty modes.
  pack.unitExpiry = "period_end";
  pack.modes.clear();
  // A missing environment belongs to no input field, so the error carries no key and field pair.
  EXPECT_EQ(refusedField(pack, fine), "plain");

  QuickToolOfferDraft credits = QuickToolOfferDraft::open(toolOffer(std::nullopt, "credits"));
  // A credits offer is paid for in credits, which is why no price is filled in here and the
  // payload ends with an empty price list.
  EXPECT_FALSE(credits.money());
  for (const auto& [typed, refused] :
       std::vector<std::pair<const char*, const char*>>{{"0", "priceCreditsInvalid@creditCost"},
                                                        {"1.5", "priceCreditsInvalid@creditCost"},
                                                        {"7", "none"}}) {
    EditorFields fields;
    fields.set("creditCost", typed);
    EXPECT_EQ(refusedField(credits, fields), refused) << typed;
  }
  EditorFields seven;
  seven.set("creditCost", "7");
  const Json d = credits.payload(seven)["definition_input"];
  EXPECT_EQ(d["creditCost"], Json(7));
  EXPECT_EQ(d["prices"], Json::array());
}

TEST(QuickToolOffer, OnlyThePlnEntryOfStoredPricesIsKept) {
  Json family = toolFamily({.capability = "sheet.generate"});
  // Builds a changed copy and leaves the captured family as it was, so both drafts below start
  // from the same base.
  const auto withPrices = [&](Json prices) {
    Json version = family["versions"][0];
    version = kit::JsonObjectBuilder(version)
                  .set("definition",
                       kit::JsonObjectBuilder(version["definition"]).set("prices", std::move(prices)).build())
                  .build();
    return kit::JsonObjectBuilder(family).set("versions", Json::array({version})).build();
  };
  // EUR stands first on purpose: a draft that simply took the first row would show 4.50 instead of
  // 19.00.
  QuickToolOfferDraft both = QuickToolOfferDraft::open(toolOffer(withPrices(Json::array(
      {Json{{"currency", "EUR"}, {"amountMinor", 450}}, Json{{"currency", "PLN"}, {"amountMinor", 1900}}}))));
  EXPECT_FALSE(both.plnMissing());
  EXPECT_EQ(both.price->amount, "19.00");
  priced(both, "21");
  // The EUR row is dropped on saving too, not merely hidden in the editor.
  const Json kept = both.payload(EditorFields())["definition_input"]["prices"];
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0]["currency"], Json("PLN"));

  QuickToolOfferDraft euro = QuickToolOfferDraft::open(
      toolOffer(withPrices(Json::array({Json{{"currency", "EUR"}, {"amountMinor", 450}}}))));
  // With EUR alone the amount stays empty and the currency is PLN: 450 must not be carried over as
  // if it were a PLN amount.
  EXPECT_TRUE(euro.plnMissing());
  EXPECT_EQ(euro.price->amount, "");
  EXPECT_EQ(euro.price->currency, "PLN");
}

}  // namespace
}  // namespace talvaris::platform_pricing
