// The pricing area through the application's pricing adapters, signed in on the wire: only the operator
// reads the pricing administration, the command authentication and the conversion preview, and refreshes
// the market data; a price version is saved, published and withdrawn against the family's revision, a
// stale revision is refused with 40001; the preset base price and the currency policy are saved against
// theirs, an individual offer is prepared against its organization's renewal revision (once per request
// id), and the preview converts with the policy it is given.
#include <gtest/gtest.h>

#include <set>

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "localbackend/areas/area_test_support.h"
#include "localbackend/areas/commerce_commands.h"
#include "localbackend/demo_accounts.h"
#include "localbackend/local_area.h"
#include "src/identity/identity_mfa_gateway.h"
#include "src/modules/platform_offer/data/offer_price_catalog_source.h"
#include "src/modules/platform_pricing/data/pricing_command_backend.h"
#include "src/modules/platform_pricing/data/pricing_loaders.h"
#include "src/modules/platform_pricing/logic/currency_policy.h"
#include "src/testing/test_world.h"

namespace talvaris::localbackend {
namespace {

using kit::Json;

// Each test builds its own world, and the access test builds one per row, so the expected
// revisions below are those of the untouched demo data. A command that goes through raises a
// revision, and sharing a world would turn the next test's numbers stale.
struct PricingAreaWorld : talvaris::testing::TestWorld {
  PricingAreaWorld() {
    installLocalAreas(*backend,
                      {"accounts", "people", "commercial", "module_catalog", "pricing", "commerce", "tools"});
  }
  void signInAs(const char* who) { localbackend::signInAs(*backend, *client, loop, who); }
  // The reply of a call that must go through.
  Json settle(kit::Future<Json> future) {
    // The reply arrives while the loop runs, so the future is looked at only afterwards. A failure
    // is recorded with EXPECT, since gtest's ASSERT macros cannot be used in a function that
    // returns a value; the test then goes on with a null Json.
    loop.runUntilIdle();
    EXPECT_FALSE(future.hasError()) << (future.hasError() ? kit::describeException(future.error()) : "");
    return future.hasError() ? Json() : future.value();
  }
  // The refusal's code, "none" when the call went through.
  std::string refusal(kit::Future<Json> future) { return answerOf(loop, std::move(future)); }
  // Reads the administration anew at each call, so calls before and after a command can be
  // compared. Callers keep the result in a local before looping over its elements, so that the
  // loop does not walk something belonging to a destroyed temporary.
  Json families() {
    return settle(
        platform_offer::toolCommerceAdministrationLoaderOver(client)())["organizationPriceFamilies"];
  }
  // Initialised after the base, whose client it takes, and before the constructor body installs
  // the areas.
  platform_pricing::PricingCommandBackend commands = platform_pricing::pricingCommandBackendOver(client);
  // The price is the fixed one of previewPriceInput, 100 PLN; the amounts expected of the
  // conversions depend on it.
  kit::Future<Json> preview(const char* currency, Json policy) {
    return commands.previewCurrency(platform_pricing::previewPriceInput(), currency, std::move(policy));
  }
  // The outcome is dropped on purpose of the signature: nothing here fails when the refresh is
  // refused, as it may be with nobody signed in. A test that cares reads the effect through
  // currency().observedAt.
  void refresh() {
    kit::Future<void> done = commands.refreshCurrencies();
    loop.runUntilIdle();
  }
  // Goes through settle, so the session must be one that may read the administration; for another
  // the refusal is recorded as a test failure.
  platform_pricing::CurrencySettings currency() {
    return platform_pricing::CurrencySettings::read(
        settle(platform_offer::toolCommerceAdministrationLoaderOver(client)())["currencySettings"]);
  }
  // The administration stays in a local while its rows are walked, and the matching row is
  // returned by value. An organization without a context gives a null Json.
  Json contextOf(const char* organizationId) {
    const Json administration = settle(platform_offer::toolCommerceAdministrationLoaderOver(client)());
    for (const Json& row : administration["organizationCommercialContexts"].elements()) {
      if (row["organizationId"] == Json(organizationId)) return row;
    }
    return Json();
  }
};

// The demo data holds a base price for this preset version at revision 1, so a save expecting 1
// goes through and one expecting 0 is stale.
constexpr const char* kServicePresetVersion = "e1000000-0000-4000-8000-000000000011";

// The default adjustment for EUR is 1000 basis points, that is 10 %, plus 5 minor units, that is
// 0.05 EUR. An empty object gives a policy that converts at the bare rate.
Json policy(Json adjustments = Json{{"EUR", Json{{"basisPoints", 1000}, {"fixedMinor", 5}}}}) {
  return Json{{"baseCurrency", "PLN"},
              {"paymentMethods", Json::array({"card"})},
              {"proration", nullptr},
              {"adjustments", std::move(adjustments)}};
}

// Amounts are in minor units and rates in basis points: plnInput(24900) is 249.00 PLN gross at 23
// %. Only the typed figures are sent; net and tax are left to the backend.
Json plnInput(std::int64_t minor) {
  return Json{
      {"currency", "PLN"},
      {"priceInput",
       Json{{"enteredMinor", minor}, {"basis", "gross"}, {"rateBasisPoints", 2300}, {"taxExempt", false}}}};
}

// A free preset carries a null price and a paid one 249.00 PLN, so the flag and the price agree in
// both forms.
Json presetBase(bool free) {
  return Json{{"preset_version_id_input", kServicePresetVersion},
              {"free_input", free},
              {"price_input", free ? Json() : plnInput(24900)},
              {"annual_price_input", nullptr}};
}

// Apart from the request id and the currency the payload is fixed, so two calls with the same
// arguments give identical requests. The check that a repeated request is answered as before
// relies on this.
Json preparation(const char* requestId, const char* currency = "EUR") {
  return Json{{"organization_id_input", demo::kOrganizationId},
              {"price_version_id_input", "c1100000-0000-4000-8000-000000000007"},
              {"currency_input", currency},
              {"expected_snapshot_id_input", "c4000000-0000-4000-8000-000000000001"},
              {"request_id_input", requestId}};
}

// A null family id, sent with the target "new" and revision 0, creates a family; an existing id
// addresses that family. The definition is the same in both cases, which lets a test save a draft
// and then publish that very draft.
Json moduleVersion(Json familyId, bool publish) {
  return Json{{"family_id_input", std::move(familyId)},
              {"code_input", "organization_demo"},
              {"definition_input", Json{{"kind", "module"}, {"moduleKeys", Json::array({"devices"})}}},
              {"organization_id_input", nullptr},
              {"intake_id_input", nullptr},
              {"base_plan_id_input", nullptr},
              {"publish_input", publish}};
}

// On the demo data the first of these families stands at revision 2 and the other two at revision
// 1; the commands below expect exactly these.
constexpr const char* kSheetOnce = "d1000000-0000-4000-8000-000000000001";
constexpr const char* kSheetCredits = "d1000000-0000-4000-8000-000000000002";
constexpr const char* kPack100 = "d1000000-0000-4000-8000-000000000011";

Json toolPriceInput(std::int64_t minor) {
  return plnInput(minor);
}

// The price goes in as typed input without a computed amount. As the basis is gross, the
// amountMinor stored from it equals the figure passed in.
Json sheetOnceDefinition(std::int64_t minor) {
  return Json{{"kind", "capability_units"},
              {"billingModel", "one_time"},
              {"capabilityKey", "sheet.generate"},
              {"names", Json{{"pl", "A"}, {"en", "A"}, {"de", "A"}}},
              {"unitsPerPack", 1},
              {"visibility", "public"},
              {"providerModes", Json::array({"test"})},
              {"currencyPolicy", "global_pln_v1"},
              {"prices", Json::array({toolPriceInput(minor)})}};
}

// A capability billed in credits has a creditCost and no prices, unlike the one-time definition
// above.
Json sheetCreditsDefinition(std::int64_t cost) {
  return Json{{"kind", "capability_units"}, {"billingModel", "credits"}, {"capabilityKey", "sheet.generate"},
              {"unitsPerPack", 1},          {"creditCost", cost},        {"currencyPolicy", "global_pln_v1"}};
}

// Each row brings its own expectedRevision, because the batch command as a whole is sent with
// revision 0 against the target "tool-prices". One stale row is enough to refuse the batch.
Json batchRow(const char* id, const char* code, std::int64_t revision, Json definition,
              bool publish = false) {
  return Json{{"familyId", id},
              {"code", code},
              {"expectedRevision", revision},
              {"publish", publish},
              {"definition", std::move(definition)}};
}

// The revision is the one the target has in the untouched demo data, so a command goes through
// once per world; running it again needs the next number.
struct ToolCommand {
  const char* name;
  Json payload;
  const char* target;
  std::int64_t revision;
};

// One valid run of each tool command on the demo data.
std::vector<ToolCommand> toolCommands() {
  // The order matters: other tests take entry 0, the execution policy, and entry 2, the SKU
  // version, by position. The commands write to different records, so all of them can run one
  // after another in a single world.
  return {
      {"tool.execution_policy", Json{{"tool_key_input", "sheet_metal"}, {"access_mode_input", "paid"}},
       "sheet_metal", 1},
      {"tool.history_policy",
       Json{{"person_id_input", nullptr}, {"max_records_input", 10}, {"max_bytes_input", 1048576}}, "default",
       1},
      {"tool.sku_version",
       Json{{"family_id_input", kSheetOnce},
            {"code_input", "tool_sheet_once"},
            {"publish_input", false},
            {"definition_input", sheetOnceDefinition(2900)}},
       kSheetOnce, 2},
      {"tool.sku_withdraw", Json{{"family_id_input", kPack100}}, kPack100, 1},
      {"tool.prices_batch",
       Json{{"rows",
             Json::array({batchRow(kSheetCredits, "tool_sheet_credits", 1, sheetCreditsDefinition(12))})}},
       "tool-prices", 0}};
}

// Reads and commands have separate columns because the password alone is enough for the operator
// to read, ask and preview, but not to write. For everybody else the two columns are equal.
TEST(PricingArea, WhoMayReadAndRunPricing) {
  struct Row {
    const char* name;
    const char* who;
    const char* refusal;
    const char* commandRefusal;  // of the commands, which need a second factor
  };
  // PGRST301 answers a request without a session, 42501 a session that lacks the right or the
  // second factor.
  for (const Row& row :
       std::vector<Row>{{"the operator", "operator", "none", "none"},
                        {"the operator with the password only", "operator-password", "none", "42501"},
                        {"an organization owner", "owner", "42501", "42501"},
                        {"a member", "member", "42501", "42501"},
                        {"someone of no organization", "stranger", "42501", "42501"},
                        {"nobody signed in", "anonymous", "PGRST301", "PGRST301"}}) {
    SCOPED_TRACE(row.name);
    // A new world per row: the operator's successful commands raise revisions, and the next row
    // would otherwise meet 40001 instead of the code it expects.
    PricingAreaWorld world;
    world.signInAs(row.who);
    EXPECT_EQ(world.refusal(platform_offer::toolCommerceAdministrationLoaderOver(world.client)()),
              row.refusal);
    // Asking what a command needs counts as a read. The operator with the password only gets an
    // answer here, which is how the second factor can be asked for before the command is sent.
    EXPECT_EQ(world.refusal(world.commands.authentication("organization.price_withdraw", Json::object())),
              row.refusal);
    EXPECT_EQ(world.refusal(world.commands.execute("organization.price_version",
                                                   moduleVersion(nullptr, false), "new", 0)),
              row.commandRefusal);
    // The preview stores nothing and follows the reading column, so it needs no second factor.
    EXPECT_EQ(world.refusal(world.preview("EUR", policy())), row.refusal);
    EXPECT_EQ(world.refusal(world.commands.execute("commerce.currency_policy",
                                                   Json{{"definition_input", policy()}}, "global", 1)),
              row.commandRefusal);
    EXPECT_EQ(world.refusal(world.commands.execute("commerce.preset_base_price", presetBase(false),
                                                   kServicePresetVersion, 1)),
              row.commandRefusal);
    EXPECT_EQ(world.refusal(world.commands.execute("organization.offer_prepare", preparation("r-1"),
                                                   demo::kOrganizationId, 3)),
              row.commandRefusal);
    for (const ToolCommand& command : toolCommands()) {
      SCOPED_TRACE(command.name);
      EXPECT_EQ(world.refusal(
                    world.commands.execute(command.name, command.payload, command.target, command.revision)),
                row.commandRefusal);
    }
    // The refresh answers everyone signed in; only the operator's refreshes the policy's market data.
    world.refresh();
    // The row's session may be unable to read the settings, so the operator signs in to look. The
    // time is unset in a fresh world, hence a value proves that the row's own refresh recorded it;
    // the prefix covers both operator sessions.
    world.signInAs("operator");
    EXPECT_EQ(world.currency().observedAt.has_value(), std::string(row.who).starts_with("operator"));
  }
}

// The demo operator's save as the pricing editor makes it: the backend asks the second factor, the
// password-only session is refused, and once the dialog's gateway enrolled a factor and verified the code
// the stand-in prints, the same command goes through.
TEST(PricingArea, TheDemoOperatorsSaveGoesThroughOnceTheSecondFactorIsVerified) {
  PricingAreaWorld world;
  world.signInAs("operator-password");
  const ToolCommand command = toolCommands()[0];
  EXPECT_EQ(world.settle(world.commands.authentication(command.name, command.payload))["requiresMfa"],
            Json(true));
  // Revision 1 is the right one, so the refusal can only concern the session. The same call is
  // repeated unchanged at the end.
  EXPECT_EQ(world.refusal(world.commands.execute(command.name, command.payload, command.target, 1)), "42501");
  // The gateway shares the world's client and backend, so the factor it verifies counts for the
  // session that world.commands sends with.
  std::shared_ptr<kit::http::Client> http = world.backend;
  SupabaseMfaGateway gateway(
      world.client, [http] { return http; }, [] { return 0; }, [] { return std::int64_t{0}; });
  kit::Future<std::vector<IdentityMfaFactor>> factors = gateway.factors();
  world.loop.runUntilIdle();
  ASSERT_TRUE(factors.hasValue());
  // No factor exists at first, so the test has to enroll one before it can verify a code.
  EXPECT_TRUE(factors.value().empty());
  kit::Future<IdentityMfaEnrollment> enrolled = gateway.enroll();
  world.loop.runUntilIdle();
  ASSERT_TRUE(enrolled.hasValue());
  kit::Future<void> verified = gateway.verify(enrolled.value().factorId, demo::kSecondFactorCode);
  world.loop.runUntilIdle();
  // A Future<void> has no value to inspect, so success is being ready without an error. Without
  // the ready check a call that never finished would pass.
  ASSERT_TRUE(verified.isReady() && !verified.hasError());
  // The answer 2 also shows that the refused attempt left revision 1 in place.
  EXPECT_EQ(
      world.settle(world.commands.execute(command.name, command.payload, command.target, 1))["revision"],
      Json(2));
}

TEST(PricingArea, TheDemoListsFamiliesOfEveryKindAndState) {
  PricingAreaWorld world;
  world.signInAs("operator");
  const Json administration =
      world.settle(platform_offer::toolCommerceAdministrationLoaderOver(world.client)());
  std::set<std::string> kinds;
  bool jpy = false;
  bool withdrawn = false;
  bool neverPublished = false;
  for (const Json& family : administration["organizationPriceFamilies"].elements()) {
    kinds.emplace(family["versions"][0]["definition"]["kind"].asString());
    for (const Json& price : family["versions"][0]["definition"]["prices"].elements())
      jpy = jpy || price["currency"] == Json("JPY");
    // Withdrawing takes a family off the list but keeps its publishedVersionId. A null id
    // therefore means never published, while an unlisted family with an id was on sale before.
    withdrawn = withdrawn || (family["listed"] == Json(false) && !family["publishedVersionId"].isNull());
    neverPublished = neverPublished || family["publishedVersionId"].isNull();
  }
  // The sets are compared for equality, so a demo family of a new kind fails this as much as a
  // missing one.
  EXPECT_EQ(kinds, (std::set<std::string>{"bundle", "individual", "module", "preset_variant"}));
  EXPECT_TRUE(jpy);
  EXPECT_TRUE(withdrawn);
  EXPECT_TRUE(neverPublished);
  EXPECT_FALSE(administration["linkedIndividualIntakes"].empty());
  EXPECT_FALSE(administration["presetBasePrices"].empty());
  EXPECT_EQ(world.settle(
                world.commands.authentication("organization.price_version", Json::object()))["requiresMfa"],
            Json(true));
}

// A module sold on its own must be a working offer of the operator's catalogue: offered (beta or active,
// not archived), of the standard type, and mirrored by a live technical entry of a standard module.
TEST(PricingArea, EveryModuleSoldOnItsOwnIsAWorkingOfferOfTheCatalogue) {
  PricingAreaWorld world;
  world.signInAs("operator");
  kit::Future<std::vector<CommercialModuleDefinition>> definitions =
      platform_pricing::pricingModulesLoaderOver(world.client)();
  kit::Future<std::vector<PlatformTechnicalCatalogRegistryEntry>> mirror =
      platform_pricing::pricingTechnicalLoaderOver(world.client)();
  // Both loads were started above and finish in this one run. The ASSERTs after it guard the calls
  // to value() further down.
  world.loop.runUntilIdle();
  ASSERT_TRUE(definitions.isReady() && !definitions.hasError());
  ASSERT_TRUE(mirror.isReady() && !mirror.hasError());
  std::set<std::string> sold;
  const Json families = world.families();
  for (const Json& family : families.elements()) {
    const Json& definition = family["versions"][0]["definition"];
    // Free modules and families not listed are left out, since neither is being sold. The first
    // module key stands for the family.
    if (definition["kind"] == Json("module") && definition["chargeMode"] != Json("free") &&
        family["listed"] == Json(true))
      sold.emplace(definition["moduleKeys"][0].asString());
  }
  // Without this an empty set would skip the loop below and the test would pass without checking a
  // single module.
  EXPECT_FALSE(sold.empty());
  for (const std::string& key : sold) {
    SCOPED_TRACE(key);
    bool offered = false;
    for (const CommercialModuleDefinition& d : definitions.value()) {
      if (d.moduleKey != key) continue;
      // Assigned rather than accumulated: a key without a definition stays false and fails, and if
      // a key occurred twice the last definition would decide.
      offered = (d.lifecycleStatus == "active" || d.lifecycleStatus == "beta") && !d.archivedAt &&
                d.moduleType == "standard";
    }
    bool mirrored = false;
    for (const PlatformTechnicalCatalogRegistryEntry& e : mirror.value()) {
      if (e.technicalKey == key)
        mirrored = e.itemKind == "module" && e.technicalModuleType == "standard" && !e.retiredAt;
    }
    EXPECT_TRUE(offered);
    EXPECT_TRUE(mirrored);
  }
}

// The extensions category lists the add-ons whose every module is an integration of the catalogue.
TEST(PricingArea, TheDemoSellsAnExtension) {
  PricingAreaWorld world;
  world.signInAs("operator");
  kit::Future<std::vector<CommercialModuleDefinition>> definitions =
      platform_pricing::pricingModulesLoaderOver(world.client)();
  world.loop.runUntilIdle();
  ASSERT_TRUE(definitions.isReady() && !definitions.hasError());
  std::set<std::string> integrations;
  for (const CommercialModuleDefinition& d : definitions.value()) {
    if (d.moduleType == "integration") integrations.insert(d.moduleKey);
  }
  bool extension = false;
  const Json families = world.families();
  for (const Json& family : families.elements()) {
    const Json& keys = family["versions"][0]["definition"]["moduleKeys"];
    // Starting from "not empty" matters, because a family without module keys would otherwise
    // satisfy "every module is an integration" and count as an extension.
    bool all = !keys.empty();
    for (const Json& key : keys.elements()) all = all && integrations.count(std::string(key.asString())) != 0;
    extension = extension || all;
  }
  EXPECT_TRUE(extension);
}

// A typed price stored as the backend computes it: gross or net at the rate, rounded half up, with the
// rate in its tax facts.
TEST(PricingArea, ATypedPriceIsStoredWithItsAmountsAndTaxFacts) {
  // For a gross entry the net is derived and the tax is the remainder: 5990 / 1.23 = 4869.9,
  // stored as 4870, tax 1120. For a net entry the tax is added: 1000 at 8.5 % gives 85 and a gross
  // of 1085. In each row net and tax add up to gross.
  const struct {
    std::int64_t entered;
    const char* basis;
    std::int64_t rate;
    bool exempt;
    std::int64_t gross, net, tax;
    const char* facts;
  } cases[] = {{5990, "gross", 2300, false, 5990, 4870, 1120, "VAT 23%"},
               {10000, "net", 2300, false, 12300, 10000, 2300, "VAT 23%"},
               {1000, "net", 850, false, 1085, 1000, 85, "VAT 8.5%"},
               {1000, "gross", 1025, false, 1000, 907, 93, "VAT 10.25%"},
               {1000, "gross", 0, true, 1000, 1000, 0, "VAT n/a"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.facts);
    // The calculation is called directly, so this test needs no world, session or revision.
    const Json stored = storedPlnPrice(Json{{"currency", "PLN"},
                                            {"priceInput", Json{{"enteredMinor", c.entered},
                                                                {"basis", c.basis},
                                                                {"rateBasisPoints", c.rate},
                                                                {"taxExempt", c.exempt}}}},
                                       false);
    EXPECT_EQ(stored["amountMinor"], Json(c.gross));
    EXPECT_EQ(stored["netAmountMinor"], Json(c.net));
    EXPECT_EQ(stored["taxAmountMinor"], Json(c.tax));
    EXPECT_EQ(stored["taxFacts"], Json(c.facts));
  }
}

// The revision runs 0, 1, 2 through saving and publishing, and each step is first tried or sent
// with the number the previous answer returned.
TEST(PricingArea, AVersionIsSavedPublishedAndWithdrawnAgainstTheFamilysRevision) {
  PricingAreaWorld world;
  world.signInAs("operator");
  const std::size_t before = world.families().size();
  const Json saved = world.settle(
      world.commands.execute("organization.price_version", moduleVersion(nullptr, false), "new", 0));
  ASSERT_TRUE(saved["familyId"].isString());
  EXPECT_EQ(saved["revision"], Json(1));
  EXPECT_EQ(world.families().size(), before + 1);
  const std::string id(saved["familyId"].asString());

  // The family stands at 1 after the save, so 0 is stale. The refusal must leave it at 1, or the
  // publication that follows would fail too.
  EXPECT_EQ(world.refusal(
                world.commands.execute("organization.price_version", moduleVersion(Json(id), true), id, 0)),
            "40001");
  const Json published = world.settle(
      world.commands.execute("organization.price_version", moduleVersion(Json(id), true), id, 1));
  EXPECT_EQ(published["versionId"], saved["versionId"]);  // the saved draft itself went on sale
  EXPECT_EQ(published["revision"], Json(2));

  EXPECT_EQ(world.refusal(
                world.commands.execute("organization.price_withdraw", Json{{"family_id_input", id}}, id, 1)),
            "40001");
  // Publishing raised the revision to 2, which is what the withdrawal has to expect.
  world.settle(world.commands.execute("organization.price_withdraw", Json{{"family_id_input", id}}, id, 2));
  const Json families = world.families();
  for (const Json& family : families.elements()) {
    if (family["id"] == Json(id)) {
      EXPECT_EQ(family["listed"], Json(false));
      // The version that was on sale stays on record after the withdrawal, which tells a withdrawn
      // family from one never published.
      EXPECT_EQ(family["publishedVersionId"], saved["versionId"]);
    }
  }
}

TEST(PricingArea, TheCurrencyPolicyIsSavedAgainstItsRevisionAndThePreviewUsesTheGivenPolicy) {
  PricingAreaWorld world;
  world.signInAs("operator");
  const platform_pricing::CurrencySettings demo = world.currency();
  EXPECT_EQ(demo.revision, 1);
  EXPECT_FALSE(demo.observedAt);  // fetched once, its time not recorded
  EXPECT_EQ(demo.currencies.size(), 4u);
  // With exponent 0 a minor unit is a whole yen, while EUR amounts are in cents.
  EXPECT_EQ(demo.exponentOf("JPY"), 0);

  // 100 PLN at 0.2345 EUR, plus 10 %, plus 0.05 EUR.
  const Json converted = world.settle(world.preview("EUR", policy()));
  // 10000 minor units at 0.2345 are 2345; plus 10 % is 2579.5, plus 5 is 2584.5. The expected 2585
  // pins the half being rounded up.
  EXPECT_EQ(converted["amountMinor"], Json(2585));
  EXPECT_EQ(converted["currency"], Json("EUR"));
  // No adjustments are given, so this is the bare rate: 100 PLN become 3841 whole yen.
  EXPECT_EQ(world.settle(world.preview("JPY", policy(Json::object())))["amountMinor"], Json(3841));
  // The policy is the one EUR was just converted with, so the refusal is about the currency asked
  // for. Its code is 22023, for invalid input, and not the 40001 of a stale revision.
  EXPECT_EQ(world.refusal(world.preview("CHF", policy())), "22023");
  // PLN is the policy's base currency and may not be adjusted; the policy is refused even though
  // EUR is the currency asked for.
  EXPECT_EQ(
      world.refusal(world.preview("EUR", policy(Json{{"PLN", Json{{"basisPoints", 1}, {"fixedMinor", 0}}}}))),
      "22023");

  EXPECT_EQ(world.refusal(world.commands.execute("commerce.currency_policy",
                                                 Json{{"definition_input", policy()}}, "global", 0)),
            "40001");
  // None of the previews above saved its policy, so the stored one is still at revision 1.
  world.settle(
      world.commands.execute("commerce.currency_policy", Json{{"definition_input", policy()}}, "global", 1));
  EXPECT_EQ(world.currency().revision, 2);
  EXPECT_EQ(world.currency().policy["adjustments"]["EUR"]["basisPoints"], Json(1000));
  // 200000 basis points would be 2000 %. It is sent with the current revision 2, so that the value
  // and not a stale number is what gets refused.
  const Json invalid = policy(Json{{"EUR", Json{{"basisPoints", 200000}, {"fixedMinor", 0}}}});
  EXPECT_EQ(world.refusal(world.commands.execute("commerce.currency_policy",
                                                 Json{{"definition_input", invalid}}, "global", 2)),
            "22023");

  world.refresh();
  EXPECT_TRUE(world.currency().observedAt);
}

// Three counters are at work here: the demo preset's, starting at 1, that of a preset version
// without a row, starting at 0, and the organization's renewal revision, starting at 3.
TEST(PricingArea, APresetBasePriceAndAnIndividualOfferAreWrittenAgainstTheirRevisions) {
  PricingAreaWorld world;
  world.signInAs("operator");
  EXPECT_EQ(world.refusal(world.commands.execute("commerce.preset_base_price", presetBase(false),
                                                 kServicePresetVersion, 0)),
            "40001");
  // The first attempt with 0 was refused and wrote nothing, so 1 is still the number to expect.
  // This save also turns the preset free, with a null price.
  EXPECT_EQ(world.settle(world.commands.execute("commerce.preset_base_price", presetBase(true),
                                                kServicePresetVersion, 1))["revision"],
            Json(2));
  // A preset version without a row starts at 0.
  Json other = presetBase(false);
  // Only the id is replaced. The same id has to be given as the command's target below, so that
  // payload and target name one preset version.
  other = kit::JsonObjectBuilder(other)
              .set("preset_version_id_input", "e1000000-0000-4000-8000-000000000099")
              .build();
  EXPECT_EQ(world.settle(world.commands.execute("commerce.preset_base_price", other,
                                                "e1000000-0000-4000-8000-000000000099", 0))["revision"],
            Json(1));

  const Json context = world.contextOf(demo::kOrganizationId);
  EXPECT_EQ(context["renewalRevision"], Json(3));
  // The refused attempt does not use up the request id: "r-1" goes through just below with the
  // right revision.
  EXPECT_EQ(world.refusal(world.commands.execute("organization.offer_prepare", preparation("r-1"),
                                                 demo::kOrganizationId, 2)),
            "40001");
  const Json prepared = world.settle(
      world.commands.execute("organization.offer_prepare", preparation("r-1"), demo::kOrganizationId, 3));
  // 1500.00 PLN at the stored policy: -2.50 % and +1.99 EUR.
  EXPECT_EQ(prepared["calculation"]["currency"], Json("EUR"));
  // 150000 minor units at 0.2345 are 35175; less 2.5 % is 34295.625, plus 199 is 34494.625, stored
  // as 34495. This uses the demo's stored policy, not the one policy() builds.
  EXPECT_EQ(prepared["calculation"]["amountMinor"], Json(34495));
  // The same request again is answered as before, not applied twice.
  EXPECT_EQ(world.settle(world.commands.execute("organization.offer_prepare", preparation("r-1"),
                                                demo::kOrganizationId, 3)),
            prepared);
  // One step from 3 to 4 for two identical requests. The repeat still expected 3, stale by then,
  // and was answered all the same, so a known request id takes precedence over the revision.
  EXPECT_EQ(world.contextOf(demo::kOrganizationId)["renewalRevision"], Json(4));
}

TEST(PricingArea, TheToolDataHoldsEveryBillingModelStateAndAnOrphan) {
  PricingAreaWorld world;
  world.signInAs("operator");
  const Json administration =
      world.settle(platform_offer::toolCommerceAdministrationLoaderOver(world.client)());
  std::set<std::string> models;
  std::set<std::string> states;
  std::set<std::string> kinds;
  for (const Json& family : administration["skuFamilies"].elements()) {
    const Json& offer = family["versions"][0]["definition"];
    kinds.emplace(offer["kind"].asString());
    // The billing model is collected for capability units alone; a credit pack is counted by its
    // kind.
    if (offer["kind"] == Json("capability_units")) models.emplace(offer["billingModel"].asString());
    // The order decides: a listed family is "listed" first, and only an unlisted one is split by
    // whether it has ever been published.
    states.emplace(family["listed"] == Json(true)          ? "listed"
                   : family["publishedVersionId"].isNull() ? "draft"
                                                           : "withdrawn");
  }
  EXPECT_EQ(models, (std::set<std::string>{"credits", "one_time", "recurring"}));
  EXPECT_EQ(states, (std::set<std::string>{"draft", "listed", "withdrawn"}));
  EXPECT_EQ(kinds, (std::set<std::string>{"capability_units", "credit_pack"}));
  bool orphan = false;
  for (const Json& policy : administration["toolExecutionPolicies"].elements())
    orphan = orphan || policy["toolKey"] == Json("demo_text_report");
  EXPECT_TRUE(orphan);
  // 104857600 bytes are 100 times 1048576, that is 100 MiB.
  EXPECT_EQ(administration["toolHistoryDefault"]["maxBytes"], Json(104857600));
  // ASSERT rather than EXPECT, because the next line reads element 0.
  ASSERT_EQ(administration["toolHistoryOverrides"].size(), 1u);
  EXPECT_EQ(administration["toolHistoryOverrides"][0]["personId"], Json(demo::kMemberId));
}

TEST(PricingArea, ToolCommandsRunAgainstTheirRevisions) {
  PricingAreaWorld world;
  world.signInAs("operator");
  // A stale revision (the batch's entries carry their own).
  for (const ToolCommand& command : toolCommands()) {
    if (std::string(command.name) == "tool.prices_batch") continue;
    SCOPED_TRACE(command.name);
    // Seven ahead of the stored number is refused too, so the revision must match exactly; being
    // at least as high is not enough.
    EXPECT_EQ(world.refusal(world.commands.execute(command.name, command.payload, command.target,
                                                   command.revision + 7)),
              "40001");
  }
  // The loop above was refused throughout, so the policy is still at 1 here.
  const Json policy = world.settle(
      world.commands.execute("tool.execution_policy", toolCommands()[0].payload, "sheet_metal", 1));
  EXPECT_EQ(policy["revision"], Json(2));
  // Revision 2 is current after the save, which leaves the access mode "sold" as the reason for
  // the refusal.
  EXPECT_EQ(world.refusal(world.commands.execute(
                "tool.execution_policy",
                Json{{"tool_key_input", "sheet_metal"}, {"access_mode_input", "sold"}}, "sheet_metal", 2)),
            "22023");
  // A person's own limits start at revision 0; limits beyond the range are refused.
  const Json own{{"person_id_input", demo::kOwnerId}, {"max_records_input", 0}, {"max_bytes_input", 0}};
  // The target is the person's id, matching person_id_input; a null person goes with the target
  // "default". Zero is accepted for both limits.
  EXPECT_EQ(world.settle(world.commands.execute("tool.history_policy", own, demo::kOwnerId, 0))["revision"],
            Json(1));
  EXPECT_EQ(world.refusal(world.commands.execute(
                "tool.history_policy",
                Json{{"person_id_input", nullptr}, {"max_records_input", 1000001}, {"max_bytes_input", 0}},
                "default", 1)),
            "22023");
  // The payload names a person but the target is "default". The default limits are still at
  // revision 1, so the mismatch is what gets refused.
  EXPECT_EQ(world.refusal(world.commands.execute("tool.history_policy", own, "default", 1)), "22023");

  // A new version stores its price from the input; publishing a capability not approved for sale is refused.
  const Json saved =
      world.settle(world.commands.execute("tool.sku_version", toolCommands()[2].payload, kSheetOnce, 2));
  EXPECT_EQ(saved["definition"]["prices"][0]["amountMinor"], Json(2900));
  Json contract = sheetOnceDefinition(1000);
  // Everything but the capability is a definition that was accepted above, so the refusal comes
  // from publishing this capability.
  contract = kit::JsonObjectBuilder(contract).set("capabilityKey", "contracts.generate").build();
  EXPECT_EQ(world.refusal(world.commands.execute("tool.sku_version",
                                                 Json{{"family_id_input", nullptr},
                                                      {"code_input", "tool_x"},
                                                      {"publish_input", true},
                                                      {"definition_input", contract}},
                                                 "new", 0)),
            "22023");
}

TEST(PricingArea, ABulkChangeIsAllOrNothingWithARevisionPerEntry) {
  PricingAreaWorld world;
  world.signInAs("operator");
  const Json credits = sheetCreditsDefinition(12);
  // The second entry's revision is stale: nothing is written.
  const Json stale{
      {"rows", Json::array({batchRow(kSheetOnce, "tool_sheet_once", 2, sheetOnceDefinition(3100)),
                            batchRow(kSheetCredits, "tool_sheet_credits", 9, credits)})}};
  EXPECT_EQ(world.refusal(world.commands.execute("tool.prices_batch", stale, "tool-prices", 0)), "40001");
  // Loads the administration again at each call, so it sees what is stored and not what a command
  // answered.
  const auto revisionOf = [&](const char* id) {
    const Json administration =
        world.settle(platform_offer::toolCommerceAdministrationLoaderOver(world.client)());
    for (const Json& family : administration["skuFamilies"].elements())
      if (family["id"] == Json(id)) return family["revision"];
    return Json();
  };
  // This row's own revision was right, yet it is still at 2: the stale second row kept the first
  // from being written.
  EXPECT_EQ(revisionOf(kSheetOnce), Json(2));
  const Json fine{{"rows", Json::array({batchRow(kSheetOnce, "tool_sheet_once", 2, sheetOnceDefinition(3100)),
                                        batchRow(kSheetCredits, "tool_sheet_credits", 1, credits, true)})}};
  EXPECT_EQ(world.settle(world.commands.execute("tool.prices_batch", fine, "tool-prices", 0))["rows"].size(),
            2u);
  EXPECT_EQ(revisionOf(kSheetOnce), Json(3));
  // Saving and publishing in one row is a single step, from 1 to 2.
  EXPECT_EQ(revisionOf(kSheetCredits), Json(2));
  kit::JsonArrayBuilder many;
  for (int i = 0; i < 101; ++i)
    many.push(batchRow(kSheetOnce, "tool_sheet_once", 3, sheetOnceDefinition(3100)));
  // The rows carry the current revision 3, so the code is 22023 and not 40001: the batch itself is
  // refused, not a stale entry.
  EXPECT_EQ(world.refusal(world.commands.execute("tool.prices_batch", Json{{"rows", std::move(many).build()}},
                                                 "tool-prices", 0)),
            "22023");
}

}  // namespace
}  // namespace talvaris::localbackend
