// The discount administration without screens: the reply readers, the editor seeded from a row, the
// parameters of a save (codes, values by the currency's digits, dates, limits, untouched keys), the
// command's target, the text of each refusal code, and the read and the commands through the fault matrix.
#include "src/modules/platform_offer/logic/discounts.h"

#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/json/json.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/commerce/commerce_command_gateway.h"
#include "src/commerce/commerce_discount_refusals.h"

namespace talvaris::platform_offer {
namespace {

using kit::Json;

// A stored row around the definition under test. The id "d-1" and revision 4 are the values later
// expected as the command's target and revision.
Json row(Json definition, std::string code = "WIOSNA10") {
  return Json{{"discountId", "d-1"},
              {"revision", 4},
              {"code", code},
              {"status", "active"},
              {"definition", std::move(definition)}};
}

TEST(DiscountReaders, MapAndRowsReadOnlyTheirShapes) {
  // Null reads as empty for the map and for the rows, while a value of the wrong shape throws.
  // This keeps "nothing there yet" apart from a reply that cannot be understood.
  EXPECT_EQ(discountMap(Json(nullptr)), Json::object());
  EXPECT_EQ(discountMap(Json{{"discounts", Json::array()}})["discounts"], Json::array());
  EXPECT_THROW(discountMap(Json::array()), kit::FormatError);
  EXPECT_TRUE(discountRows(Json(nullptr)).empty());
  // A null element is accepted and still counts as a row, unlike the number below, which makes the
  // whole list fail.
  EXPECT_EQ(discountRows(Json::array({Json{{"code", "A"}}, Json(nullptr)})).size(), 2u);
  EXPECT_THROW(discountRows(Json("x")), kit::FormatError);
  EXPECT_THROW(discountRows(Json::array({Json(3)})), kit::FormatError);
  EXPECT_THROW(discountDefinition(Json{{"definition", Json("x")}}), kit::FormatError);
  EXPECT_EQ(discountDefinition(Json(nullptr)), Json::object());
}

TEST(DiscountEditorSeed, ANewCodeStartsFromTheDefaults) {
  // A null row makes the seed fall back on its own defaults. They repeat the initialisers in
  // DiscountEditorFields, so a changed default has to be changed in both places.
  const DiscountEditorFields fields = seedDiscountEditor(Json(nullptr));
  EXPECT_EQ(fields.code, "");
  EXPECT_EQ(fields.label, "");
  EXPECT_EQ(fields.value, "");
  EXPECT_EQ(fields.kind, "percent");
  EXPECT_EQ(fields.currency, "PLN");
  EXPECT_EQ(fields.status, "draft");
  EXPECT_EQ(fields.scopeKind, "all");
  EXPECT_EQ(fields.application, "first_payment_only");
  EXPECT_EQ(fields.subjects, (std::set<std::string>{"organization", "person"}));
  EXPECT_EQ(fields.modes, (std::set<std::string>{"live", "test"}));
  EXPECT_FALSE(fields.startsAt);
  EXPECT_FALSE(fields.expiresAt);
}

TEST(DiscountEditorSeed, ValuesAreWrittenWithTheirCurrencysDigits) {
  // Besides plain values, the cases cover padding (5 minor units are "0.05"), a missing kind read
  // as percent, and an amount that holds only a percent value and so opens blank. The last number,
  // 9223372036854775808, is one above the signed 64-bit maximum and must give a blank field, not a
  // wrapped value.
  struct Case {
    Json definition;
    std::string value;
  } cases[] = {
      {Json{{"kind", "amount"}, {"amountMinor", 1999}, {"currency", "EUR"}}, "19.99"},
      {Json{{"kind", "amount"}, {"amountMinor", 1500}, {"currency", "JPY"}}, "1500"},
      {Json{{"kind", "amount"}, {"amountMinor", 5}, {"currency", "PLN"}}, "0.05"},
      {Json{{"kind", "percent"}, {"percentBasisPoints", 1050}}, "10.50"},
      {Json{{"percentBasisPoints", 1250}}, "12.50"},
      {Json{{"kind", "amount"}, {"percentBasisPoints", 1250}}, ""},
      {Json{{"kind", "amount"}, {"amountMinor", Json::parse("9223372036854775808")}, {"currency", "EUR"}},
       ""},
  };
  for (const Case& c : cases) EXPECT_EQ(seedDiscountEditor(row(c.definition)).value, c.value) << c.definition;
}

TEST(DiscountEditorSeed, AStoredRowFillsEveryField) {
  // The values differ from the defaults, so a field the seed forgot to read would show up. The two
  // dates differ in kind: one is readable, the other is not.
  const DiscountEditorFields fields = seedDiscountEditor(row(Json{{"label", "Wiosna"},
                                                                  {"maxUses", 100},
                                                                  {"maxUsesPerPerson", 1},
                                                                  {"status", "active"},
                                                                  {"scopeKind", "selected"},
                                                                  {"application", "all_renewals"},
                                                                  {"subjectKinds", Json::array({"person"})},
                                                                  {"providerModes", Json::array({"test"})},
                                                                  {"startsAt", "2026-03-01T00:00:00.000Z"},
                                                                  {"expiresAt", "not a date"}}));
  EXPECT_EQ(fields.code, "WIOSNA10");
  EXPECT_EQ(fields.label, "Wiosna");
  EXPECT_EQ(fields.uses, "100");
  EXPECT_EQ(fields.personUses, "1");
  EXPECT_EQ(fields.status, "active");
  EXPECT_EQ(fields.scopeKind, "selected");
  EXPECT_EQ(fields.application, "all_renewals");
  EXPECT_EQ(fields.subjects, (std::set<std::string>{"person"}));
  EXPECT_EQ(fields.modes, (std::set<std::string>{"test"}));
  ASSERT_TRUE(fields.startsAt);
  // Compared after going back to UTC, so the result does not depend on the time zone of the
  // machine.
  EXPECT_EQ(fields.startsAt->toUtc().toIso8601(kit::IsoFraction::milliseconds), "2026-03-01T00:00:00.000Z");
  // The unreadable expiry becomes an empty field and does not stop the rest of the row from
  // opening.
  EXPECT_FALSE(fields.expiresAt);
}

TEST(DiscountCode, GrammarOfThreeToFortyEightCharacters) {
  EXPECT_EQ(discountCodeCheck("wiosna-10"), std::nullopt);
  // Trimmed first, this is "A_1", exactly the minimum of three characters.
  EXPECT_EQ(discountCodeCheck(" A_1 "), std::nullopt);
  EXPECT_EQ(discountCodeCheck("AB"), "codeGrammar");
  EXPECT_EQ(discountCodeCheck("-ABC"), "codeGrammar");
  // 48 is the longest code allowed; the next line is one over.
  EXPECT_EQ(discountCodeCheck(std::string(48, 'A')), std::nullopt);
  EXPECT_EQ(discountCodeCheck(std::string(49, 'A')), "codeGrammar");
  // Trimming touches only the ends, so a blank inside the code is still out of the grammar.
  EXPECT_EQ(discountCodeCheck("ZIMA 10"), "codeGrammar");
  // Only blanks means the field is empty, which has its own answer ahead of the grammar's.
  EXPECT_EQ(discountCodeCheck("   "), "invalid");
  EXPECT_EQ(discountRequiredCheck(" x "), std::nullopt);
}

TEST(DiscountSave, ANewPercentCodeFieldByField) {
  // Starts from the same seed the editor uses for a new code, so the expectations below show which
  // defaults are sent when the user fills in only three fields.
  DiscountEditorFields fields = seedDiscountEditor(Json(nullptr));
  fields.code = " wiosna-10 ";
  fields.label = " Wiosna ";
  fields.value = "10";
  const std::optional<Json> parameters = discountSaveParameters(fields, Json(nullptr));
  ASSERT_TRUE(parameters);
  // Null and not a missing key: a new code has no id yet.
  EXPECT_EQ((*parameters)["discount_id_input"], Json(nullptr));
  EXPECT_EQ((*parameters)["code_input"], Json("WIOSNA-10"));
  const Json& d = (*parameters)["definition_input"];
  EXPECT_EQ(d["schemaVersion"], Json(1));
  EXPECT_EQ(d["label"], Json("Wiosna"));
  EXPECT_EQ(d["kind"], Json("percent"));
  // "10" percent is read with two places: 10.00 becomes 1000 basis points.
  EXPECT_EQ(d["percentBasisPoints"], Json(1000));
  // The unused value and the currency are sent as null for a percent discount, although the
  // editor's currency field still says "PLN".
  EXPECT_EQ(d["amountMinor"], Json(nullptr));
  EXPECT_EQ(d["currency"], Json(nullptr));
  EXPECT_EQ(d["status"], Json("draft"));
  // Sorted, because the lists are built from a std::set.
  EXPECT_EQ(d["providerModes"], Json::array({"live", "test"}));
  EXPECT_EQ(d["subjectKinds"], Json::array({"organization", "person"}));
  EXPECT_EQ(d["scopeKind"], Json("all"));
  EXPECT_EQ(d["application"], Json("first_payment_only"));
  EXPECT_EQ(d["startsAt"], Json(nullptr));
  EXPECT_EQ(d["maxUses"], Json(nullptr));
  // The lists are present and empty, since the scope is "all" and there is no stored definition to
  // take them from.
  for (const char* list : {"toolKeys", "personalSkuFamilyIds", "organizationPriceFamilyIds"})
    EXPECT_EQ(d[list], Json::array()) << list;
  EXPECT_EQ(discountTarget(Json(nullptr)), "new");
  EXPECT_EQ(discountExpectedRevision(Json(nullptr)), 0);
}

TEST(DiscountSave, ValuesAreReadByTheCurrencysDigits) {
  struct Case {
    const char* kind;
    const char* currency;
    const char* value;
    // The edges: "100" is 10000 basis points and just allowed, while "100.01" is 10001 and
    // refused. Zero, negative and unreadable values are refused. JPY takes no fraction and EUR no
    // third place. "EU" and "EURO" fail on the length of the currency before the value is looked
    // at.
    std::optional<std::int64_t> minor;  // none: refused
  } cases[] = {
      {"percent", "PLN", "100", 10000}, {"percent", "PLN", "100.01", {}}, {"percent", "PLN", "12,5", 1250},
      {"percent", "PLN", "0", {}},      {"percent", "PLN", "-5", {}},     {"percent", "PLN", "abc", {}},
      {"amount", "jpy", "1500", 1500},  {"amount", "JPY", "15.5", {}},    {"amount", "EUR", "15,5", 1550},
      {"amount", "EUR", "19.99", 1999}, {"amount", "EUR", "1.999", {}},   {"amount", "EU", "10", {}},
      {"amount", "EURO", "10", {}},
  };
  for (const Case& c : cases) {
    DiscountEditorFields fields;
    fields.code = "ABC";
    fields.label = "x";
    fields.kind = c.kind;
    fields.currency = c.currency;
    fields.value = c.value;
    const std::optional<Json> parameters = discountSaveParameters(fields, Json(nullptr));
    const std::string name = std::string(c.kind) + " " + c.currency + " " + c.value;
    // ASSERT and not EXPECT, because the lines below read through the optional and must not run
    // when a value was expected but none came.
    ASSERT_EQ(parameters.has_value(), c.minor.has_value()) << name;
    if (!c.minor) continue;
    const Json& d = (*parameters)["definition_input"];
    const bool percent = std::string(c.kind) == "percent";
    EXPECT_EQ(d[percent ? "percentBasisPoints" : "amountMinor"], Json(*c.minor)) << name;
    // "jpy" must be sent as "JPY": the editor's text is upper-cased before it is checked and
    // stored.
    if (!percent)
      EXPECT_EQ(d["currency"], Json(kit::Json(std::string(c.currency) == "jpy" ? "JPY" : c.currency)));
  }
}

// Amounts are typed and stored with two places in every currency but JPY (whole yen), whatever the
// currency's own minor unit: "1500" HUF is 150000, a KWD amount has no third place, and a stored amount
// opens as a text that saves back to the same amount.
TEST(DiscountSave, AmountsHaveTwoPlacesInEveryCurrencyButYen) {
  struct Case {
    const char* name;
    const char* currency;
    const char* typed;
    // An amount times 100 outside JPY: "1500" HUF gives 150000 and "0.5" KRW gives 50. The KWD
    // rows show that two places are accepted and three refused.
    std::optional<std::int64_t> minor;  // none: refused
  } cases[] = {
      {"yen whole", "JPY", "1500", 1500},
      {"yen fraction refused", "JPY", "15.5", {}},
      {"forint whole", "HUF", "1500", 150000},
      {"forint fraction", "HUF", "1500,50", 150050},
      {"won whole", "KRW", "1500", 150000},
      {"won fraction", "KRW", "0.5", 50},
      {"dinar two places", "KWD", "12.35", 1235},
      {"dinar three places refused", "KWD", "1.234", {}},
      {"zloty", "PLN", "19,99", 1999},
      {"euro three places refused", "EUR", "1.999", {}},
  };
  for (const Case& c : cases) {
    // Names the case in each failure message of this pass, the ASSERT lines included.
    SCOPED_TRACE(c.name);
    DiscountEditorFields fields;
    fields.code = "ABC";
    fields.label = "x";
    fields.kind = "amount";
    fields.currency = c.currency;
    fields.value = c.typed;
    const std::optional<Json> saved = discountSaveParameters(fields, Json(nullptr));
    ASSERT_EQ(saved.has_value(), c.minor.has_value());
    if (!c.minor) continue;
    EXPECT_EQ((*saved)["definition_input"]["amountMinor"], Json(*c.minor));
    // The stored discount opens and saves again unchanged.
    const Json stored = row((*saved)["definition_input"]);
    // The round trip ties the writing side to the reading side. 150000 HUF opens as "1500.00" and
    // must be read back as 150000. If the two used a different number of places for a currency,
    // opening and saving would move the amount by powers of ten.
    const std::optional<Json> again = discountSaveParameters(seedDiscountEditor(stored), stored);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ((*again)["definition_input"]["amountMinor"], Json(*c.minor));
  }
}

TEST(DiscountSave, OtherTermsAreChecked) {
  // A set of fields that saves as it stands. Each copy below changes one term, so a refusal can
  // only come from that term.
  const auto fields = [] {
    DiscountEditorFields f;
    f.code = "ABC";
    f.label = "x";
    f.value = "10";
    return f;
  };
  auto noModes = fields();
  noModes.modes.clear();
  auto noSubjects = fields();
  noSubjects.subjects.clear();
  // Both ends are the same local midnight. The expiry must come after the start, so this is
  // refused.
  auto sameDay = fields();
  sameDay.startsAt = discountDay(2026, 3, 10);
  sameDay.expiresAt = discountDay(2026, 3, 10);
  // Copied from the refused window with only the expiry moved on by a day, which makes it the
  // smallest window of whole days that is accepted.
  auto nextDay = sameDay;
  nextDay.expiresAt = discountDay(2026, 3, 11);
  auto zeroUses = fields();
  zeroUses.uses = "0";
  auto fractionUses = fields();
  fractionUses.personUses = "1.5";
  auto uses = fields();
  // The blanks around the number are trimmed before the digits are checked.
  uses.uses = " 25 ";
  EXPECT_FALSE(discountSaveParameters(noModes, Json(nullptr)));
  EXPECT_FALSE(discountSaveParameters(noSubjects, Json(nullptr)));
  EXPECT_FALSE(discountSaveParameters(sameDay, Json(nullptr)));
  EXPECT_FALSE(discountSaveParameters(zeroUses, Json(nullptr)));
  EXPECT_FALSE(discountSaveParameters(fractionUses, Json(nullptr)));
  const std::optional<Json> limited = discountSaveParameters(uses, Json(nullptr));
  ASSERT_TRUE(limited);
  EXPECT_EQ((*limited)["definition_input"]["maxUses"], Json(25));
  // A day is kept as local midnight at its start and sent as that instant in UTC.
  const std::optional<Json> window = discountSaveParameters(nextDay, Json(nullptr));
  ASSERT_TRUE(window);
  // The expected text is worked out from the same local day, so the test holds in whatever time
  // zone it runs; a fixed UTC text would not.
  EXPECT_EQ((*window)["definition_input"]["expiresAt"],
            Json(kit::DateTime::local(2026, 3, 11).toUtc().toIso8601(kit::IsoFraction::milliseconds)));
  EXPECT_EQ((*window)["definition_input"]["startsAt"],
            Json(kit::DateTime::local(2026, 3, 10).toUtc().toIso8601(kit::IsoFraction::milliseconds)));
}

TEST(DiscountSave, AnEditedCodeSendsItsOtherKeysBack) {
  // "campaign" and "rules" are keys the editor has no field for. The scope is "selected" on
  // purpose, since with "all" the stored lists would be emptied and there would be nothing to
  // keep.
  const Json stored = row(Json{{"kind", "percent"},
                               {"percentBasisPoints", 1000},
                               {"label", "Wiosna"},
                               {"scopeKind", "selected"},
                               {"toolKeys", Json::array({"sheet_metal"})},
                               {"personalSkuFamilyIds", Json::array({"sku-1"})},
                               {"campaign", "spring-2026"},
                               {"rules", Json{{"minimumOrder", 100}}}});
  // The row goes in twice: through the seed for the fields the editor shows, and directly for the
  // keys it does not. Passing only the fields would lose the latter.
  const std::optional<Json> parameters = discountSaveParameters(seedDiscountEditor(stored), stored);
  ASSERT_TRUE(parameters);
  const Json& d = (*parameters)["definition_input"];
  EXPECT_EQ((*parameters)["discount_id_input"], Json("d-1"));
  EXPECT_EQ(d["campaign"], Json("spring-2026"));
  EXPECT_EQ(d["rules"], (Json{{"minimumOrder", 100}}));
  EXPECT_EQ(d["toolKeys"], Json::array({"sheet_metal"}));
  EXPECT_EQ(d["personalSkuFamilyIds"], Json::array({"sku-1"}));
  // The stored definition lacks this list, and it is sent as an empty one, not left out.
  EXPECT_EQ(d["organizationPriceFamilyIds"], Json::array());
  EXPECT_EQ(d["percentBasisPoints"], Json(1000));
  EXPECT_EQ(discountTarget(stored), "d-1");
  EXPECT_EQ(discountExpectedRevision(stored), 4);
}

TEST(DiscountWrite, EachRefusalCodeHasItsText) {
  // 40001 is PostgreSQL's serialization failure and 42501 its insufficient privilege. A code
  // without a text of its own, like 22023 here, falls to "writeUnconfirmed", as does a timeout,
  // after which nobody can say whether the write took place.
  struct Case {
    std::exception_ptr failure;
    std::string_view key;
  } cases[] = {
      {std::make_exception_ptr(kit::backend::BackendError(409, "40001", "changed")), "conflict"},
      {std::make_exception_ptr(kit::backend::BackendError(403, "42501", "denied")), "accessDenied"},
      {std::make_exception_ptr(kit::backend::BackendError(400, "P1791", "terms")), "unsupported"},
      {std::make_exception_ptr(kit::backend::BackendError(400, "22023", "other")), "writeUnconfirmed"},
      {std::make_exception_ptr(kit::TimeoutError("no answer")), "writeUnconfirmed"},
  };
  for (const Case& c : cases) EXPECT_EQ(discountWriteFailureKey(c.failure), c.key) << c.key;
}

TEST(DiscountList, SearchAndLines) {
  const Json stored = row(Json{{"label", "Wiosna"}}, "ABC10");
  // The queries are already in lower case, as discountMatches requires, while the stored code and
  // label have capitals.
  EXPECT_TRUE(discountMatches(stored, "abc"));
  EXPECT_TRUE(discountMatches(stored, "wios"));
  EXPECT_TRUE(discountMatches(stored, ""));
  EXPECT_FALSE(discountMatches(stored, "zima"));
  EXPECT_EQ(discountTitle(stored), "ABC10 · Wiosna");
  EXPECT_EQ(discountUses(Json{{"redeemedUses", 3}}, "redeemedUses"), 3);
  EXPECT_EQ(discountUses(Json::object(), "reservedUses"), 0);
  // This is the largest unsigned 64-bit number. It does not fit the signed result and must read as
  // 0, not as -1. It is parsed from text so that the JSON reader sees it the way a reply would
  // bring it.
  EXPECT_EQ(discountUses(Json::parse(R"({"reservedUses": 18446744073709551615})"), "reservedUses"), 0);
}

}  // namespace
}  // namespace talvaris::platform_offer

namespace talvaris::platform_offer {
namespace {

using talvaris::testing::FaultOutcome;
using talvaris::testing::StoreFault;

// What the list tells after one discount command, as the matrix's answer.
kit::Future<void> discountWriteShown(std::shared_ptr<CommerceCommandGateway> gateway) {
  // Stays as it is unless the command throws, so a fault that was swallowed would answer "saved"
  // and fail the matrix.
  std::string shown = "saved";
  try {
    // The gateway is taken by value as a shared pointer, so the coroutine keeps it alive while it
    // is suspended.
    kit::Future<kit::Json> executing =
        gateway->execute("discount.archive", kit::Json{{"discount_id_input", "d-1"}}, "d-1", 3);
    co_await std::move(executing);
  } catch (...) {
    // std::current_exception gives the failure only while the handler is active, so the key is
    // worked out here.
    shown = std::string(discountWriteFailureKey(std::current_exception()));
  }
  // Thrown after the try block. Inside it, the catch-all would take the answer itself for a failed
  // command and replace it with a failure key.
  throw talvaris::testing::StoreAnswer(shown);
}

TEST(DiscountAdministration, TheReadAndTheCommandsRunThroughTheFaultMatrix) {
  talvaris::testing::StoreTestWorld world;
  // An empty but well-formed reply, so that without a fault the read succeeds.
  world.fake->onRpc("get_commerce_discount_administration", [](const kit::Json&, const auto&) {
    return kit::Json{{"discounts", kit::Json::array()}};
  });
  world.fake->onRpc("issue_commerce_step_up_grant",
                    [](const kit::Json&, const auto&) { return kit::Json("g-1"); });
  world.fake->onRpc("execute_commerce_command",
                    [](const kit::Json&, const auto&) { return kit::Json::object(); });
  const CommerceDiscountLoader load = commerceDiscountLoaderOver(world.client);
  auto gateway = std::make_shared<SupabaseCommerceCommandGateway>(world.client);
  // The read is called directly and nothing translates its failures into a text, unlike the
  // command below, which answers with a key.
  talvaris::testing::runStoreFaultMatrix(world,
                                         {{{.name = "the administration read",
                                            .method = "POST",
                                            .path = "/rest/v1/rpc/get_commerce_discount_administration",
                                            .foreignReply = kit::Json(nullptr),
                                            .call = [&] { return talvaris::testing::discard(load()); }},
                                           talvaris::testing::passThroughFaultsWithoutRows()}});
  // The general outcome is "writeUnconfirmed", and only two faults are given another one. They
  // match the codes 40001 and 42501 in the table of refusal texts above. The faults are aimed at
  // the call for the grant. `gateway` is captured by reference and outlives this call.
  talvaris::testing::runStoreFaultMatrix(
      world, {{{.name = "a discount command",
                .method = "POST",
                .path = "/rest/v1/rpc/issue_commerce_step_up_grant",
                .foreignReply = kit::Json(nullptr),
                .call = [&] { return discountWriteShown(gateway); }},
               talvaris::testing::withOutcomes(
                   talvaris::testing::everyFault(FaultOutcome::answers("writeUnconfirmed"), false),
                   {{StoreFault::serializationFailure, FaultOutcome::answers("conflict")},
                    {StoreFault::insufficientPrivilege, FaultOutcome::answers("accessDenied")}})}});
}

}  // namespace
}  // namespace talvaris::platform_offer
