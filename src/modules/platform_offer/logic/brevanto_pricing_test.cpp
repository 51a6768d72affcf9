// The desktop product's price authoring without screens: the language chooser, tier names and paid tiers,
// the list's rows, the editor's seed, the hundredths, the save request's checks and RPC, and the save
// behind a second factor through the fault matrix with the authoring read.
#include "src/modules/platform_offer/logic/brevanto_pricing.h"

#include <gtest/gtest.h>

#include "kit/async/completer.h"
#include "kit/backend/errors.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/core/errors.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/modules/platform_offer/data/brevanto_price_authoring_source.h"
#include "src/modules/platform_offer/testing/brevanto_authoring.h"
#include "src/modules/platform_offer/texts/brevanto_texts.h"

namespace talvaris::platform_offer {
namespace {

using kit::Json;
using talvaris::testing::FaultOutcome;
using testing::brevantoAuthoring;
using testing::brevantoVariant;

// The code "fr" stands for a language without sentences of its own: it gets the English one,
// exactly as "en" does.
TEST(BrevantoTexts, PolishGermanOrEnglish) {
  EXPECT_EQ(brevantoText("pl", "editPrice"), "Edytuj cenę");
  EXPECT_EQ(brevantoText("de", "editPrice"), "Preis bearbeiten");
  EXPECT_EQ(brevantoText("en", "editPrice"), "Edit price");
  EXPECT_EQ(brevantoText("fr", "editPrice"), "Edit price");
}

// The lookups go one step further down the fallback chain each time: "pro" has a Polish name, in
// German it falls back to the English one, and "bare" has neither, so its key is shown.
TEST(BrevantoAuthoring, TierNamesFallBackToEnglishThenToTheKey) {
  const Json authoring = brevantoAuthoring();
  EXPECT_EQ(brevantoTierName(authoring, "pro", "pl"), "Profesjonalny");
  EXPECT_EQ(brevantoTierName(authoring, "pro", "de"), "Professional") << "no German name";
  EXPECT_EQ(brevantoTierName(authoring, "bare", "pl"), "bare") << "no names at all";
  // The order matters beyond this check: the first paid tier, "pro", becomes the tier of a new
  // draft and so the "tier_input" expected further down.
  EXPECT_EQ(brevantoPaidTiers(authoring), (std::vector<std::string>{"pro", "bare", "studio"}))
      << "rank 0 is not offered; the map's order";
  // A contract without "tiers" must throw and not pass for a product with no tiers.
  EXPECT_THROW(brevantoTiers(Json{{"contract", Json::object()}}), kit::FormatError);
}

TEST(BrevantoAuthoring, EachVariantIsOneRow) {
  // The arguments are the buyer, revision, period, price in hundredths, mode, named people, tier
  // and definition variant. The first call relies on the defaults, one person on "pro"; the second
  // leaves the period null so that the row has to take it from "annual".
  const Json authoring = brevantoAuthoring(
      {brevantoVariant("person", 3, Json("month"), 19900, "live"),
       brevantoVariant("organization", 2, Json(nullptr), 250000, "test", 5, "studio", "annual")});
  const std::vector<BrevantoPriceRow> pl = brevantoPriceRows(authoring, "pl");
  // An assertion that stops the test, because the lines below index both rows.
  ASSERT_EQ(pl.size(), 2u);
  EXPECT_EQ(pl[0].title, "Osoba · Profesjonalny · 1 · miesiąc");
  EXPECT_EQ(pl[0].subtitle, "199.00 PLN · live · r3");
  EXPECT_EQ(pl[1].title, "Firma · Studio · 5 · rok") << "no period with the annual variant: yearly";
  EXPECT_EQ(pl[1].subtitle, "2500.00 PLN · test · r2");
  // The labels and the tier name are translated separately: "Privat" and "Monat" are German while
  // the tier, lacking a German name, stays English.
  EXPECT_EQ(brevantoPriceRows(authoring, "de")[0].title, "Privat · Professional · 1 · Monat");
  EXPECT_EQ(brevantoPriceRows(authoring, "fr")[1].title, "Organization · Studio · 5 · year");
  EXPECT_TRUE(brevantoPriceRows(brevantoAuthoring(), "pl").empty());
  // One incomplete variant fails the whole list and is not skipped, whereas an empty list, as
  // above, is a valid answer with no rows.
  EXPECT_THROW(brevantoPriceRows(Json{{"productPrices", Json::array({Json{{"buyer", "person"}}})}}, "pl"),
               kit::FormatError);
}

TEST(BrevantoEditor, ANewVariantAndAnExistingOneAreSeeded) {
  const Json authoring = brevantoAuthoring();
  const ProductPriceDraft fresh = ProductPriceDraft::seed(authoring, std::nullopt);
  EXPECT_EQ(fresh.buyer, "person");
  EXPECT_EQ(fresh.tier, "pro") << "the first paid tier";
  EXPECT_EQ(fresh.period, "month");
  EXPECT_EQ(fresh.basis, "gross");
  EXPECT_EQ(fresh.mode, "test");
  EXPECT_EQ(fresh.seatCount, "1");
  // Amount and VAT start empty and not as "0.00", so the user has to type both: an empty text does
  // not parse as hundredths, and a save with an empty VAT is "invalid".
  EXPECT_EQ(fresh.amount, "");
  EXPECT_EQ(fresh.vatRate, "");
  EXPECT_EQ(fresh.testPersonId, "");
  EXPECT_FALSE(fresh.unitRate);

  // The period is null here, so "year" can only come from "annual". One named person together with
  // the unit-rate flag is the combination in which the per-person switch is visible.
  const ProductPriceDraft org = ProductPriceDraft::seed(
      authoring,
      brevantoVariant("organization", 2, Json(nullptr), 12050, "live", 1, "studio", "annual", true));
  EXPECT_EQ(org.buyer, "organization");
  EXPECT_EQ(org.tier, "studio");
  EXPECT_EQ(org.period, "year");
  EXPECT_EQ(org.amount, "120.50");
  // The rate uses the same two-decimal text as the amount: 2300 hundredths of a percent become
  // "23.00".
  EXPECT_EQ(org.vatRate, "23.00") << "2300 basis points";
  EXPECT_EQ(org.mode, "live");
  EXPECT_EQ(org.seatCount, "1");
  EXPECT_TRUE(org.unitRate) << "per_named_seat_v1";
  EXPECT_TRUE(org.showsUnitRate());
}

TEST(BrevantoEditor, HundredthsAreParsedStrictly) {
  struct Case {
    const char* typed;
    std::optional<std::int64_t> minor;
  };
  // A single decimal counts as tenths, so "12.5" is 12 * 100 + 50 = 1250 and not 1205. Spaces
  // around the number are dropped but one inside it is refused, and the limit of seven whole
  // digits lets 9999999.99 through and stops 10000000.
  for (const Case& c : std::vector<Case>{{"12,50", 1250},
                                         {"12.5", 1250},
                                         {" 23 ", 2300},
                                         {"0.05", 5},
                                         {"9999999.99", 999999999},
                                         {"12.", std::nullopt},
                                         {".5", std::nullopt},
                                         {"12.345", std::nullopt},
                                         {"12 000", std::nullopt},
                                         {"10000000", std::nullopt},
                                         {"-1", std::nullopt},
                                         {"1e3", std::nullopt},
                                         {"", std::nullopt}}) {
    EXPECT_EQ(hundredthsOf(c.typed), c.minor) << c.typed;
  }
}

// A valid organization draft, changed by each case.
ProductPriceDraft organization() {
  // The seed supplies tier "pro", month, gross and test mode. The amount and VAT are set because a
  // new draft leaves them empty, and two people keep the unit rate out of play until a case asks
  // for one. The test person stays empty, which matters to the cases that switch to a person.
  ProductPriceDraft draft = ProductPriceDraft::seed(brevantoAuthoring(), std::nullopt);
  draft.buyer = "organization";
  draft.amount = "100";
  draft.vatRate = "23";
  draft.seatCount = "2";
  return draft;
}

TEST(BrevantoEditor, TheSaveRequestIsCheckedAndNamesItsRpc) {
  const Json authoring = brevantoAuthoring();
  struct Case {
    const char* name;
    std::function<void(ProductPriceDraft&)> change;
    std::string result;  // the RPC, or the error key
  };
  // The cases sit on both sides of each limit: an amount above 0 and up to 9999999.99, VAT from 0
  // to 100 percent, 1 to 5000 people. Zero is refused as an amount but accepted as VAT, and
  // "100,01" is 10001 hundredths, one past the maximum of 10000.
  const std::vector<Case> cases = {
      {"amount 0", [](ProductPriceDraft& d) { d.amount = "0"; }, "invalid"},
      {"amount 0,00", [](ProductPriceDraft& d) { d.amount = "0,00"; }, "invalid"},
      {"amount 10000000", [](ProductPriceDraft& d) { d.amount = "10000000"; }, "invalid"},
      {"amount 9999999.99", [](ProductPriceDraft& d) { d.amount = "9999999.99"; },
       "save_my_brevanto_organization_price"},
      {"VAT 0", [](ProductPriceDraft& d) { d.vatRate = "0"; }, "save_my_brevanto_organization_price"},
      {"VAT 100", [](ProductPriceDraft& d) { d.vatRate = "100"; }, "save_my_brevanto_organization_price"},
      {"VAT 100,01", [](ProductPriceDraft& d) { d.vatRate = "100,01"; }, "invalid"},
      {"VAT empty", [](ProductPriceDraft& d) { d.vatRate = ""; }, "invalid"},
      {"people 0", [](ProductPriceDraft& d) { d.seatCount = "0"; }, "invalid"},
      {"people 5001", [](ProductPriceDraft& d) { d.seatCount = "5001"; }, "invalid"},
      {"people text", [](ProductPriceDraft& d) { d.seatCount = "dwie"; }, "invalid"},
      {"people 5000", [](ProductPriceDraft& d) { d.seatCount = "5000"; },
       "save_my_brevanto_organization_price"},
      {"one person at a unit rate",
       [](ProductPriceDraft& d) {
         // The people count tolerates surrounding spaces as the amounts do, so " 1 " is one person
         // and the switch takes effect.
         d.seatCount = " 1 ";
         d.unitRate = true;
       },
       "save_my_brevanto_organization_unit_price"},
      {"two people keep the package price though the switch was on",
       [](ProductPriceDraft& d) { d.unitRate = true; }, "save_my_brevanto_organization_price"},
      {"a person in test mode with a lower-case id",
       [](ProductPriceDraft& d) {
         // The draft still holds two people from the organization; for a person the count plays no
         // part in choosing the RPC. The spaces around the id are dropped before it is checked.
         d.buyer = "person";
         d.testPersonId = " 0f0e0d0c-1111-4222-8333-a4b5c6d7e8f9 ";
       },
       "save_my_brevanto_personal_price"},
      {"an upper-case test person",
       [](ProductPriceDraft& d) {
         d.buyer = "person";
         // The same id as in the case above, in capitals: it is refused, not converted to lower
         // case.
         d.testPersonId = "0F0E0D0C-1111-4222-8333-A4B5C6D7E8F9";
       },
       "invalid"},
      {"a person in live mode needs no test person",
       [](ProductPriceDraft& d) {
         d.buyer = "person";
         // The test person is still empty here, and in live mode that does not block the save.
         d.mode = "live";
       },
       "save_my_brevanto_personal_price"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh draft for each case, so that one case's change cannot leak into the next.
    ProductPriceDraft draft = organization();
    c.change(draft);
    const ProductPriceCheck check = productPriceRequest(draft, authoring, std::nullopt, false);
    // One expected text serves both results: the RPC's name when there is a request, the error key
    // when there is none.
    EXPECT_EQ(check.request ? check.request->rpc : check.errorKey, c.result);
  }
}

TEST(BrevantoEditor, TheParametersOfPersonAndOrganizationVariants) {
  const Json authoring = brevantoAuthoring();
  // Starting from the organization draft leaves "2" in the seat count, so the comparison below
  // also proves that a person's request does not send it.
  ProductPriceDraft person = organization();
  person.buyer = "person";
  person.amount = "12,5";
  person.testPersonId = "0f0e0d0c-1111-4222-8333-a4b5c6d7e8f9";
  const ProductPriceCheck personal = productPriceRequest(person, authoring, std::nullopt, true);
  ASSERT_TRUE(personal.request);
  // The whole map is compared, so a parameter too many fails as much as one missing. "12,5"
  // arrives as 1250 and the VAT of "23" as 2300 basis points.
  EXPECT_EQ(
      personal.request->parameters,
      (Json{
          {"tier_input", "pro"},
          {"period_input", "month"},
          {"price_input",
           Json{{"currency", "PLN"},
                {"priceInput", Json{{"enteredMinor", 1250}, {"basis", "gross"}, {"rateBasisPoints", 2300}}}}},
          {"provider_mode_input", "test"},
          {"expected_revision_input", 0},
          {"publish_input", true},
          {"release_id_input", "rel-1"},
          {"audience_person_id_input", "0f0e0d0c-1111-4222-8333-a4b5c6d7e8f9"}}))
      << "a new variant at revision 0, no seat count";
  // The draft keeps the id typed for test mode; in live mode null is sent in its place, so a
  // leftover id does not travel with a live price.
  person.mode = "live";
  EXPECT_EQ(productPriceRequest(person, authoring, std::nullopt, true)
                .request->parameters["audience_person_id_input"],
            Json(nullptr));

  // The entry is used twice: the seed takes the editable values from it, and the request takes
  // what the draft has no field for, the revision and the key.
  const Json entry =
      brevantoVariant("organization", 7, Json("year"), 30000, "live", 3, "studio", "", false, "key-2");
  ProductPriceDraft org = ProductPriceDraft::seed(authoring, entry);
  org.basis = "net";
  const ProductPriceCheck organizational = productPriceRequest(org, authoring, entry, false);
  ASSERT_TRUE(organizational.request);
  const Json& p = organizational.request->parameters;
  // Revision 7 comes from the entry being edited; a new variant sends 0, as the person above did.
  EXPECT_EQ(p["expected_revision_input"], Json(7));
  EXPECT_EQ(p["seat_count_input"], Json(3));
  EXPECT_EQ(p["key_id_input"], Json("key-2")) << "the release of the variant's own key";
  EXPECT_EQ(p["publish_input"], Json(false));
  EXPECT_EQ(p["price_input"]["priceInput"]["basis"], Json("net"));
  // An organization's request names a key and leaves the release null; the person's request above
  // carried the release id.
  EXPECT_TRUE(p["release_id_input"].isNull());

  // The draft itself is valid, but the authoring reply does not offer "key-9", so the answer is
  // "noIssuer" and not "invalid".
  const Json unknownKey =
      brevantoVariant("organization", 1, Json("year"), 30000, "live", 3, "studio", "", false, "key-9");
  EXPECT_EQ(productPriceRequest(ProductPriceDraft::seed(authoring, unknownKey), authoring, unknownKey, false)
                .errorKey,
            "noIssuer");
}

// The content is arbitrary: the fake RPC in the next test ignores both the name and the
// parameters.
ProductPriceRequest someRequest() {
  return ProductPriceRequest{.rpc = "save_my_brevanto_personal_price",
                             .parameters = Json{{"tier_input", "pro"}}};
}

TEST(BrevantoEditor, TheSaveAsksTheFactorFirstAndStopsOnceTheCardNoLongerHolds) {
  kit::ManualEventLoop loop;
  struct Case {
    const char* name;
    bool verified;
    bool currentAfterFactor;
    std::function<kit::Future<Json>()> reply;
    ProductPriceOutcome outcome;
    std::string errorKey;
    // The number of RPC calls tells a save dropped before sending (0) from one that was sent and
    // failed (1), which the outcome alone would not prove.
    int sent;
  };
  // Both refusals carry status 409 and differ only in the code, so the test fails if the error key
  // is chosen by status: "PT409" must give "conflict" and "42501" must give "refused".
  const auto refused = [](const char* code) {
    return [code] {
      return kit::Future<Json>::failed(std::make_exception_ptr(kit::backend::BackendError(409, code, "no")));
    };
  };
  const std::vector<Case> cases = {
      {"saved", true, true, [] { return kit::Future<Json>::ready(Json(nullptr)); },
       ProductPriceOutcome::saved, "", 1},
      {"PT409", true, true, refused("PT409"), ProductPriceOutcome::failed, "conflict", 1},
      {"another backend error", true, true, refused("42501"), ProductPriceOutcome::failed, "refused", 1},
      {"another failure", true, true,
       [] { return kit::Future<Json>::failed(std::make_exception_ptr(kit::StateError("gone"))); },
       ProductPriceOutcome::failed, "saveFailed", 1},
      {"a refused factor sends nothing", false, true, [] { return kit::Future<Json>::ready(Json(nullptr)); },
       ProductPriceOutcome::dropped, "", 0},
      {"another session after the factor", true, false,
       [] { return kit::Future<Json>::ready(Json(nullptr)); }, ProductPriceOutcome::dropped, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool current = true;
    int sent = 0;
    // The callbacks hold this iteration's locals by reference, so the save has to finish before
    // the iteration ends; the loop is run until idle and readiness is asserted for that reason.
    ProductPriceCalls calls{.isCurrent = [&] { return current; },
                            .callRpc =
                                [&](std::string, Json) {
                                  ++sent;
                                  return c.reply();
                                },
                            .verifyIdentity =
                                [&] {
                                  // The card changes only while the factor is asked, so the check
                                  // before it passes and the one after it has to stop the save.
                                  current = c.currentAfterFactor;
                                  return kit::Future<bool>::ready(c.verified);
                                }};
    kit::Future<ProductPriceSaveResult> saving = sendProductPrice(someRequest(), calls);
    loop.runUntilIdle();
    ASSERT_TRUE(saving.isReady());
    EXPECT_EQ(saving.value().outcome, c.outcome);
    EXPECT_EQ(saving.value().errorKey, c.errorKey);
    EXPECT_EQ(sent, c.sent);
  }
}

TEST(BrevantoAuthoring, TheReadAndTheSavesRunThroughTheFaultMatrix) {
  talvaris::testing::StoreTestWorld world;
  world.fake->onRpc("get_my_brevanto_price_authoring",
                    [](const Json&, const auto&) { return brevantoAuthoring(); });
  for (const char* rpc : {"save_my_brevanto_personal_price", "save_my_brevanto_organization_price",
                          "save_my_brevanto_organization_unit_price"}) {
    world.fake->onRpc(rpc, [](const Json&, const auto&) { return Json(nullptr); });
  }
  talvaris::testing::runStoreFaultMatrix(
      world,
      {.method = "POST",
       .path = "/rest/v1/rpc/get_my_brevanto_price_authoring",
       .foreignReply = Json::array(),
       .call = [&] { return talvaris::testing::discard(readBrevantoPriceAuthoring(world.client)); }},
      talvaris::testing::passThroughFaults(FaultOutcome::formatError()));
  // What the editor shows after a save: nothing for a saved variant, else its error's key.
  const auto shown = [&](std::string rpc) {
    // The callable runs later, from the matrix, so it keeps its own copy of the RPC name; the
    // world is held by reference and outlives the run.
    return [&world, rpc]() -> kit::Future<void> {
      // The card always holds and the factor always succeeds, so no save is dropped. That matters
      // because a dropped save also has an empty error key and would be reported below as "saved".
      ProductPriceCalls calls{
          .isCurrent = [] { return true; },
          .callRpc = [&world](std::string name,
                              Json parameters) { return callBrevantoRpc(world.client, name, parameters); },
          .verifyIdentity = [] { return kit::Future<bool>::ready(true); }};
      ProductPriceRequest request{.rpc = rpc, .parameters = Json::object()};
      kit::Future<ProductPriceSaveResult> saving = sendProductPrice(std::move(request), calls);
      const ProductPriceSaveResult result = co_await std::move(saving);
      // The call returns no value, so the result reaches the matrix as a thrown answer, for a
      // successful save too.
      throw talvaris::testing::StoreAnswer(result.errorKey.empty() ? "saved" : result.errorKey);
    };
  };
  using talvaris::testing::StoreFault;
  // "refused" is the default for a fault. A timeout and malformed JSON are not backend errors and
  // become "saveFailed"; a foreign reply still counts as "saved", because the save does not look
  // at the reply's content.
  const auto saves =
      talvaris::testing::withOutcomes(talvaris::testing::everyFault(FaultOutcome::answers("refused")),
                                      {{StoreFault::timeout, FaultOutcome::answers("saveFailed")},
                                       {StoreFault::malformedJson, FaultOutcome::answers("saveFailed")},
                                       {StoreFault::otherOrganizationRow, FaultOutcome::answers("saved")}});
  std::vector<talvaris::testing::StoreFaultRow> rows;
  for (const char* rpc : {"save_my_brevanto_personal_price", "save_my_brevanto_organization_price",
                          "save_my_brevanto_organization_unit_price"}) {
    rows.push_back({{.name = rpc,
                     .method = "POST",
                     .path = std::string("/rest/v1/rpc/") + rpc,
                     .foreignReply = Json::array(),
                     .call = shown(rpc)},
                    saves});
  }
  talvaris::testing::runStoreFaultMatrix(world, std::move(rows));
}

}  // namespace
}  // namespace talvaris::platform_offer
