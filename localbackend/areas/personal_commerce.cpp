// The personal commerce area: what a signed-in person buys for their tools and follows afterwards. The
// catalogue (units of the paid demo tool priced in PLN, EUR and JPY, a credit pack, a recurring plan and a
// credit-billed offer), the currencies, priced previews and orders with the demo discount codes, the
// person's orders (the demo owner's in every status), receipts, the checkout address on the checkout host,
// recurring purchases with renewal cancellation, the wallet with its ledger, the result history with its
// quota, and the invoice and support requests of an order with their revisions.
//
// Every call needs a signed-in caller (PGRST301 otherwise) and reaches only the caller's own rows (42501
// for another person's order or contract). Writes replay their first answer for the same request id.
// Discount codes: "WIOSNA10" (10 % off), "RABAT500" (5.00 off in the order's currency units), "WYGASL"
// (no longer available: P1790), and the codes the operator administers (commerce_discounts: active, open
// now and with a use left in all and for the person, else P1790; an offer outside the code's scope or an
// amount in another currency P1791; an order holds one of its uses); any other code is invalid (22023).
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kit/backend/errors.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/crypto/sha256.h"
#include "kit/crypto/uuid.h"
#include "kit/json/document.h"
#include "kit/json/json.h"
#include "kit/json/readers.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/commerce_commands.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"

namespace talvaris::localbackend {
namespace personal_commerce_area {
namespace {

using kit::Json;
using kit::backend::testing::CallContext;
using kit::backend::testing::FakeBackend;

// Rows in these tables tie together by owner_id and by ids. Orders, contracts, wallets and replays
// carry the owner in owner_id, while the invoice and support request rows have none: their id is
// the id of the order they belong to, so access to them is checked through that order.
constexpr const char* kSkus = "personal_tool_skus";
constexpr const char* kOrders = "personal_tool_orders";
constexpr const char* kContracts = "personal_recurring_contracts";
constexpr const char* kWallets = kToolWalletTable;
constexpr const char* kInvoiceRequests = "personal_order_invoice_requests";
constexpr const char* kSupportRequests = "personal_order_support_requests";
constexpr const char* kReplays = "personal_commerce_replays";
constexpr const char* kResults = kToolResultsTable;
constexpr const char* kResultBucket = "personal-tool-results";
// The order's id is appended to this prefix, so each order has one fixed checkout address.
constexpr const char* kCheckoutAddress = "https://checkout.stripe.com/c/pay/cs_test_";
// The one provider mode this area deals in. Orders asked for in another mode are refused, and an
// administered code must list this mode among its providerModes to be usable.
constexpr const char* kProviderMode = "test";
constexpr std::int64_t kHistoryPage = 50;

constexpr const char* kUnitsSku = "9d100000-0000-4000-8000-000000000001";
constexpr const char* kPackSku = "9d100000-0000-4000-8000-000000000002";
constexpr const char* kRecurringSku = "9d100000-0000-4000-8000-000000000003";
constexpr const char* kCreditsSku = "9d100000-0000-4000-8000-000000000004";
constexpr const char* kPaidToolKey = "demo_text_report";

// Amounts are whole minor units, and the exponent says how many decimals they hold: 1900 with
// exponent 2 is 19.00 PLN, while 700 with exponent 0 is 700 JPY. Code that does arithmetic on an
// amount has to look at the exponent first, as the fixed discount in priced() does.
Json price(const char* currency, std::int64_t minor, int exponent) {
  return Json{{"currency", currency}, {"amountMinor", minor}, {"exponent", exponent}};
}

// The same currency group is attached to every offer. Its taxFacts text is copied into an order's
// terms when the order is created, so it shows on the receipt as well as in the catalogue.
Json group() {
  return Json{{"regionCurrencies", Json{{"PL", "PLN"}, {"DE", "EUR"}, {"JP", "JPY"}}},
              {"defaultCurrency", "EUR"},
              {"taxFacts", "VAT 23% (PL)"}};
}

// The row's id and its skuVersionId are the same value. skuOf looks rows up by id, whereas the
// catalogue hands out skuVersionId, so the two must stay equal for an offer picked from the
// catalogue to be found again.
Json skuRow(const char* id, const char* toolKey, Json definition) {
  return Json{{"id", id},
              {"skuVersionId", id},
              {"toolKey", toolKey},
              {"definition", std::move(definition)},
              {"group", group()}};
}

Json names(const char* pl, const char* en, const char* de) {
  return Json{{"pl", pl}, {"en", en}, {"de", de}};
}

// The order of the array matters: seedPersonalCommerce picks the units, the pack and the recurring
// plan by positions 0, 1 and 2. The credit-billed offer comes last and has a creditCost in place
// of prices, which is why askOf turns it away before a price is looked up.
Json seededSkus() {
  return Json::array(
      {skuRow(
           kUnitsSku, kPaidToolKey,
           Json{
               {"kind", "capability_units"},
               {"billingModel", "one_time"},
               {"names", names("Raport tekstu: 10 wykonań", "Text report: 10 runs", "Textbericht: 10 Läufe")},
               {"prices", Json::array({price("PLN", 1900, 2), price("EUR", 450, 2), price("JPY", 700, 0)})},
               {"unitsPerPack", 10}}),
       skuRow(kPackSku, kPaidToolKey,
              Json{{"kind", "credit_pack"},
                   {"billingModel", "one_time"},
                   {"names", names("Pakiet 100 kredytów", "100 credits pack", "Paket mit 100 Credits")},
                   {"prices", Json::array({price("PLN", 4900, 2), price("EUR", 1150, 2)})},
                   {"unitsPerPack", 100}}),
       skuRow(
           kRecurringSku, kPaidToolKey,
           Json{{"kind", "capability_units"},
                {"billingModel", "recurring"},
                {"names", names("Raport tekstu: abonament", "Text report: subscription", "Textbericht: Abo")},
                {"prices", Json::array({price("PLN", 2900, 2), price("EUR", 690, 2)})},
                {"unitsPerPack", 40},
                {"period", Json{{"count", 1}, {"unit", "month"}}},
                {"unitExpiry", "period_end"}}),
       skuRow(kCreditsSku, kPaidToolKey,
              Json{{"kind", "capability_units"},
                   {"billingModel", "credits"},
                   {"names",
                    names("Raport tekstu za kredyty", "Text report for credits", "Textbericht für Credits")},
                   {"unitsPerPack", 1},
                   {"creditCost", 5}})});
}

// The lookup goes by the exact offer id, and an unknown id ends the call with 22023. The returned
// row is used for both the price and the copy of the definition kept in the order.
Json skuOf(const FakeBackend& backend, const std::string& id) {
  const auto rows = selectRows(backend, kSkus, [&](const Json& r) { return textOf(r, "id") == id; });
  if (rows.empty()) refuse("22023", "no such offer");
  return rows.front();
}

// A currency the offer has no price in is refused, never converted. The credit pack, for example,
// has PLN and EUR prices only, so asking for it in JPY ends with commerce.currency_unavailable.
Json priceIn(const Json& sku, const std::string& currency) {
  for (const Json& p : sku["definition"]["prices"].elements()) {
    if (textOf(p, "currency") == currency) return p;
  }
  refuse("P0001", "commerce.currency_unavailable");
}

// The amounts are minor units of the order's currency, and the sum to pay is gross minus discount.
// The snapshot holds the code and its label as they were at pricing time; when it is null, the
// preview and the order's terms leave discountSnapshot out altogether.
struct Priced {
  std::int64_t gross = 0;
  std::int64_t discount = 0;
  Json snapshot;  // null without a code
};

// Whether a code of the operator's covers the offer: every product, or the selected ones (a tool's units by
// the tool's key or the offer's family; a credit pack, which serves every tool, by its family only).
bool discountCovers(const Json& definition, const Json& sku) {
  // Anything but "selected" covers the whole catalogue, so the lists below count only for a
  // selected scope. A list that is missing or not an array matches nothing.
  if (definition["scopeKind"] != Json("selected")) return true;
  const auto holds = [](const Json& list, const std::string& value) {
    return list.isArray() && std::any_of(list.elements().begin(), list.elements().end(), [&](const Json& e) {
             return e.isString() && e.asString() == value;
           });
  };
  // An offer without a familyId is its own family, identified by its id. The seeded offers carry
  // none, so a code meant for one of them has to list the offer's id in personalSkuFamilyIds.
  const std::string family = sku["familyId"].isString() ? textOf(sku, "familyId") : textOf(sku, "id");
  if (holds(definition["personalSkuFamilyIds"], family)) return true;
  return sku["definition"]["kind"] != Json("credit_pack") &&
         holds(definition["toolKeys"], textOf(sku, "toolKey"));
}

// The person's orders that hold a use of the code: every order priced with it but a failed or expired one.
std::int64_t usesBy(const FakeBackend& backend, const std::string& caller, const Json& code) {
  // The count is taken from the orders themselves, through the code kept in their terms, so an
  // order whose status becomes failed or expired gives the person's use back with no counter to
  // correct. Refunded and canceled orders still count.
  return static_cast<std::int64_t>(selectRows(backend, kOrders, [&](const Json& r) {
                                     const std::string status = textOf(r, "status");
                                     return textOf(r, "owner_id") == caller && status != "failed" &&
                                            status != "expired" &&
                                            r["terms"]["discountSnapshot"]["code"] == code;
                                   }).size());
}

// A code the operator administers: active, open now, for persons in the test environment, covering the
// offer and with a use left, in all and for the person; an amount only in the price's currency.
std::optional<Priced> administered(const FakeBackend& backend, const Json& sku, const Json& price,
                                   const std::string& code, const std::string& caller, Priced out) {
  // No value is returned only when the operator has no such code, which lets priced() go on to the
  // demo codes. Once a row is found, each failed condition refuses the call, so a closed or
  // exhausted code can't fall through and be reported as unknown.
  const std::optional<Json> row = administeredDiscount(backend, code);
  if (!row) return std::nullopt;
  const Json& d = (*row)["definition"];
  const auto holds = [](const Json& list, const char* value) {
    for (const Json& element : list.elements())
      if (element == Json(value)) return true;
    return false;
  };
  // State, time window, subject kind and provider mode share one refusal, so the caller learns
  // only that the code is no longer available. The scope check comes after it: an inactive code
  // gives P1790 even for an offer it would not cover.
  if ((*row)["status"] != Json("active") || !discountOpenAt(d, kit::parseIso8601(nowIso())) ||
      !holds(d["subjectKinds"], "person") || !holds(d["providerModes"], kProviderMode))
    refuse("P1790", "discount no longer available");
  if (!discountCovers(d, sku)) refuse("P1791", "the code does not cover this offer");
  // Reserved uses, held by orders not yet paid, count like redeemed ones. With maxUses 10, 7
  // redeemed and 3 reserved, taken is 10 and the next order is refused. A missing counter counts
  // as 0.
  const std::int64_t taken = kit::json::intIfWithin((*row)["redeemedUses"]).value_or(0) +
                             kit::json::intIfWithin((*row)["reservedUses"]).value_or(0);
  // A limit that is absent or not an integer yields no value and so means no limit; a limit of 0
  // refuses at once, since taken is at least 0.
  if (const std::optional<std::int64_t> most = kit::json::intIfWithin(d["maxUses"]); most && taken >= *most)
    refuse("P1790", "the code has no use left");
  // The order being priced is not stored yet, so it isn't in the count. With a limit of 1, the
  // first order sees 0 and passes, and the next sees 1 and is refused.
  if (const std::optional<std::int64_t> most = kit::json::intIfWithin(d["maxUsesPerPerson"]);
      most && usesBy(backend, caller, (*row)["code"]) >= *most)
    refuse("P1790", "the code has no use left for this person");
  if (d["kind"] == Json("percent")) {
    // Basis points are hundredths of a percent, and the integer division drops the fraction, so
    // the discount rounds down. 1900 at 1250 basis points (12.5 %) is 2375000 / 10000 = 237,
    // leaving 1663 to pay. Multiplying before dividing keeps the precision.
    out.discount = out.gross * d["percentBasisPoints"].asInt() / 10000;
  } else {
    // A fixed amount means something only in its own currency, so it is refused for another one
    // instead of being converted. A percentage needs no such check.
    if (d["currency"] != price["currency"]) refuse("P1791", "the code does not support these terms");
    // Capped at the gross amount so that the sum to pay can't fall below zero.
    out.discount = std::min(out.gross, d["amountMinor"].asInt());
  }
  out.snapshot = Json{{"code", (*row)["code"]}, {"label", d["label"]}};
  return out;
}

// Gives the price for one unit of the offer and takes the code off it. The preview and the order
// both get their amounts here, through askOf, so they agree as long as the offer and the code's
// state stay the same.
Priced priced(const FakeBackend& backend, const Json& sku, const std::string& currency,
              const std::optional<std::string>& code, const std::string& caller) {
  const Json p = priceIn(sku, currency);
  Priced out{.gross = p["amountMinor"].asInt(), .discount = 0, .snapshot = Json()};
  if (!code) return out;
  // The operator's codes are tried first, so one that shares its name with a demo code wins. The
  // draft is passed by value: when no such code exists, out still has the plain gross amount for
  // the branches below.
  if (std::optional<Priced> byOperator = administered(backend, sku, p, *code, caller, out))
    return *byOperator;
  if (*code == "WYGASL") refuse("P1790", "discount no longer available");
  if (*code == "WIOSNA10") {
    // Integer division rounds down: 1900 gives 190 off, and 450 gives 45.
    out.discount = out.gross / 10;
    out.snapshot = Json{{"code", *code}, {"label", "Wiosna −10%"}};
  } else if (*code == "RABAT500") {
    // Five whole currency units expressed in minor units: 500 where the currency has two decimals,
    // 5 for JPY. So 1900 PLN minor units become 1400, and 700 JPY become 695.
    const std::int64_t units = p["exponent"].asInt() == 0 ? 5 : 500;
    // The cap matters for the seeded EUR units price: 450 is less than 500, so the discount is 450
    // and the order costs 0.
    out.discount = std::min(out.gross, units);
    out.snapshot = Json{{"code", *code}, {"label", "Rabat 5"}};
  } else {
    refuse("22023", "unknown discount code");
  }
  return out;
}

// A fingerprint of the terms the person saw: offer, currency, gross, discount and the code's
// snapshot, joined with a separator so that neighbouring numbers can't run together. createOrder
// recomputes it, hence a change to the fields or their order here makes hashes from earlier
// previews stop matching.
std::string calculationHash(const std::string& sku, const std::string& currency, const Priced& p) {
  return kit::sha256Hex(sku + "|" + currency + "|" + std::to_string(p.gross) + "|" +
                        std::to_string(p.discount) + "|" + kit::json::compact(p.snapshot));
}

// An order request after checking, with its offer row and price resolved. askOf fills it, and
// previewOf and createOrder read from it instead of going back to the raw parameters.
struct OrderAsk {
  Json sku;
  std::string skuId;
  std::string currency;
  std::optional<std::string> code;
  Priced price;
};

// The checks shared by preview and creation. Nothing is written, so a preview takes no use of a
// discount code. The steps depend on each other: the offer must be found before its billing model
// is checked, and pricing comes last because it needs the offer, the currency and the code.
OrderAsk askOf(const FakeBackend& backend, const Json& params, const std::string& caller) {
  OrderAsk ask;
  ask.skuId = requiredTextParam(params, "sku_version_id_input");
  ask.sku = skuOf(backend, ask.skuId);
  // A credit-billed offer has no money price, so it is refused here with its own message before
  // priceIn searches for one.
  if (ask.sku["definition"]["billingModel"] == Json("credits")) refuse("22023", "bought with credits");
  ask.currency = requiredTextParam(params, "currency_input");
  // The amounts are priced for a single unit, so any other quantity is refused, including a
  // missing one.
  if (params["quantity_input"] != Json(1)) refuse("22023", "quantity must be 1");
  if (params["provider_mode_input"] != Json(kProviderMode)) refuse("22023", "another provider mode");
  ask.code = optionalTextParam(params, "discount_code_input");
  ask.price = priced(backend, ask.sku, ask.currency, ask.code, caller);
  return ask;
}

// Turns a checked request into the terms shown before buying. createOrder builds the same preview
// again and takes its amounts from there, which keeps the hash and the stored amounts in step.
Json previewOf(const OrderAsk& ask) {
  kit::JsonObjectBuilder out;
  out.set("schemaVersion", 1);
  out.set("skuVersionId", ask.skuId);
  out.set("quantity", 1);
  out.set("currency", ask.currency);
  out.set("providerMode", kProviderMode);
  out.set("grossAmountMinor", ask.price.gross);
  out.set("discountAmountMinor", ask.price.discount);
  out.set("amountMinor", ask.price.gross - ask.price.discount);
  out.set("calculationHash", calculationHash(ask.skuId, ask.currency, ask.price));
  // The key is left out when no code was used, so its presence tells whether a discount applied.
  if (!ask.price.snapshot.isNull()) out.set("discountSnapshot", ask.price.snapshot);
  out.set("price", Json{{"exponent", priceIn(ask.sku, ask.currency)["exponent"]}});
  return out.build();
}

// Finds the order first and compares the owner second, so an unknown id gives 22023 and another
// person's order gives 42501. Every path that takes an order id from the caller goes through here,
// and the invoice and support calls rely on it because their own rows name no owner.
Json ownOrder(const FakeBackend& backend, const CallContext& context, const std::string& orderId) {
  const std::string caller = requireCaller(context);
  const auto rows = selectRows(backend, kOrders, [&](const Json& r) { return textOf(r, "id") == orderId; });
  if (rows.empty()) refuse("22023", "no such order");
  if (textOf(rows.front(), "owner_id") != caller) refuse("42501", "not your order");
  return rows.front();
}

// The terms are passed on as stored with the order, so a receipt shows the offer and price as they
// were at purchase even if the catalogue changes afterwards.
Json receiptOf(const Json& order) {
  return Json{{"orderId", order["id"]},        {"status", order["status"]},
              {"currency", order["currency"]}, {"amountMinor", order["amountMinor"]},
              {"providerMode", kProviderMode}, {"terms", order["terms"]}};
}

// The exponent is read from the order's stored terms, because the order row itself has only the
// currency and the minor amount. A list entry can then be formatted without the catalogue.
Json summaryOf(const Json& order) {
  return Json{{"orderId", order["id"]},
              {"status", order["status"]},
              {"amountMinor", order["amountMinor"]},
              {"currency", order["currency"]},
              {"currencyExponent", order["terms"]["price"]["exponent"]}};
}

// A replay is found by owner, call name and request id together, so two people, or two different
// calls, may use the same request id without getting each other's answer. The other parameters are
// not compared: the first answer stands for that id.
std::optional<Json> replayOf(const FakeBackend& backend, const std::string& owner, const std::string& call,
                             const std::string& requestId) {
  const auto rows = selectRows(backend, kReplays, [&](const Json& r) {
    return textOf(r, "owner_id") == owner && textOf(r, "call") == call &&
           textOf(r, "request_id") == requestId;
  });
  if (rows.empty()) return std::nullopt;
  return rows.front()["answer"];
}

// Called as the last step of a write, once its rows have changed. Refused calls leave by way of
// refuse before reaching it, so they are not recorded and may be tried again with the same request
// id.
Json remember(FakeBackend& backend, const std::string& owner, const std::string& call,
              const std::string& requestId, Json answer) {
  appendRow(backend, kReplays,
            Json{{"id", kit::uuidV4()},
                 {"owner_id", owner},
                 {"call", call},
                 {"request_id", requestId},
                 {"answer", answer}});
  return answer;
}

// The write half of the preview: it prices the request afresh, insists that the terms still match
// what the person saw, stores the order with a copy of those terms, takes a use of the code and
// records the answer.
Json createOrder(FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string caller = requireCaller(context);
  const std::string requestId = requiredTextParam(params, "request_id_input");
  // Looked up before pricing, so a retry gets its receipt back even if the offer's price has
  // changed or its own first run took the last use of the code. It also keeps the retry from
  // creating a second order.
  if (auto replay = replayOf(backend, caller, "create_order", requestId)) return *replay;
  const OrderAsk ask = askOf(backend, params, caller);
  const Json preview = previewOf(ask);
  // A changed price, an altered discount or a different currency all give another hash, and a
  // missing hash never matches. The person then has to preview again instead of being charged an
  // amount they did not see.
  if (params["expected_calculation_hash_input"] != preview["calculationHash"])
    refuse("P1792", "the priced terms changed");
  kit::JsonObjectBuilder terms;
  // The definition is copied into the order, not referenced, so later edits of the offer leave
  // this order's terms alone.
  terms.set("sku", ask.sku["definition"]);
  terms.set("grossAmountMinor", preview["grossAmountMinor"]);
  terms.set("discountAmountMinor", preview["discountAmountMinor"]);
  terms.set("amountMinor", preview["amountMinor"]);
  // usesBy finds the orders that hold a use of a code through this snapshot. Without it, the limit
  // per person would not see this order.
  if (!ask.price.snapshot.isNull()) terms.set("discountSnapshot", ask.price.snapshot);
  terms.set("price", Json{{"exponent", preview["price"]["exponent"]}, {"taxFacts", "VAT 23% (PL)"}});
  terms.set("group", Json{{"taxFacts", ask.sku["group"]["taxFacts"]}});
  const Json order{{"id", kit::uuidV4()},
                   {"owner_id", caller},
                   {"status", "created"},
                   {"currency", ask.currency},
                   {"amountMinor", preview["amountMinor"]},
                   {"terms", terms.build()},
                   {"created_at", nowIso()}};
  appendRow(backend, kOrders, order);
  // The order holds a use of an administered code until it is paid or lapses.
  if (ask.code && administeredDiscount(backend, *ask.code)) reserveDiscountUse(backend, *ask.code);
  return remember(backend, caller, "create_order", requestId, receiptOf(order));
}

// A person with no wallet row gets zero credits and an empty ledger, so a reader always finds a
// credits entry in that case; nothing is stored for them. The platform owner's exemption is
// reported next to the balances and does not change them.
Json walletOf(const FakeBackend& backend, const std::string& caller) {
  const bool exempt = isPlatformOwner(backend, caller);
  const auto rows =
      selectRows(backend, kWallets, [&](const Json& r) { return textOf(r, "owner_id") == caller; });
  const Json assets = rows.empty()
                          ? Json::array({Json{{"assetKey", "credits"}, {"available", 0}, {"reserved", 0}}})
                          : rows.front()["assets"];
  const Json ledger = rows.empty() ? Json::array() : rows.front()["ledger"];
  return Json{{"assets", assets},
              {"ledger", ledger},
              {"commercialAccess",
               exempt ? Json{{"unlimited", true}, {"reasonCode", "platform_owner_commercial_exemption"}}
                      : Json{{"unlimited", false}, {"reasonCode", nullptr}}}};
}

// Newest first, by comparing created_at as text. That equals time order as long as all the stamps
// have the same ISO form and width, as the seeded ones do. The stable sort keeps rows with equal
// stamps in table order, so paging over them doesn't shuffle.
std::vector<Json> ownResults(const FakeBackend& backend, const std::string& caller) {
  std::vector<Json> rows =
      selectRows(backend, kResults, [&](const Json& r) { return textOf(r, "owner_id") == caller; });
  std::stable_sort(rows.begin(), rows.end(), [](const Json& a, const Json& b) {
    return textOf(a, "created_at") > textOf(b, "created_at");
  });
  return rows;
}

// Pages by the id of the last result already seen, not by a number, so results added meanwhile at
// the top don't shift the next page.
Json historyPage(const FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string caller = requireCaller(context);
  const std::optional<std::string> before = optionalTextParam(params, "before_id_input");
  const std::vector<Json> rows = ownResults(backend, caller);
  std::size_t start = 0;
  if (before) {
    auto at =
        std::find_if(rows.begin(), rows.end(), [&](const Json& r) { return textOf(r, "id") == *before; });
    // The search covers the caller's own rows only, so another person's result id is refused just
    // like one that doesn't exist.
    if (at == rows.end()) refuse("22023", "no such result");
    // The page starts after the named row. With 120 results and the 50th as the cursor, at is
    // index 49, start is 50 and rows 50 to 99 follow. The last row as the cursor gives start equal
    // to the size and an empty page.
    start = static_cast<std::size_t>(at - rows.begin()) + 1;
  }
  kit::JsonArrayBuilder page;
  for (std::size_t i = start; i < rows.size() && i < start + kHistoryPage; ++i) {
    const Json& r = rows[i];
    kit::JsonArrayBuilder artifacts;
    // Only the id and file name of each artifact go out; type, hash and length stay in the stored
    // row.
    for (const Json& a : r["artifacts"].elements())
      artifacts.push(Json{{"artifactId", a["artifactId"]}, {"safeFileName", a["safeFileName"]}});
    page.push(Json{{"resultId", r["id"]},
                   {"toolKey", r["tool_key"]},
                   {"productVersion", r["product_version"]},
                   {"createdAt", r["created_at"]},
                   {"revoked", r["revoked"].isBool() && r["revoked"].asBool()},
                   {"manifest", Json{{"artifacts", artifacts.build()}}}});
  }
  return page.build();
}

Json historyQuota(const FakeBackend& backend, const CallContext& context) {
  // The limits the operator set for this account, else the default.
  return toolHistoryQuotaOf(backend, requireCaller(context));
}

// Works as ownOrder does for orders: an unknown id gives 22023, and another person's contract
// gives 42501.
Json ownContract(const FakeBackend& backend, const std::string& caller, const std::string& contractId) {
  const auto rows =
      selectRows(backend, kContracts, [&](const Json& r) { return textOf(r, "id") == contractId; });
  if (rows.empty()) refuse("22023", "no such contract");
  if (textOf(rows.front(), "owner_id") != caller) refuse("42501", "not your contract");
  return rows.front();
}

// Copies whatever columns the row has, apart from the owner, and renames id to contractId.
// Contracts differ in their columns, and one that is absent in the row stays absent in the answer.
// A new column added to the table becomes visible to the person through this loop.
Json contractView(const Json& row) {
  kit::JsonObjectBuilder out;
  for (const kit::JsonMember& m : row.members()) {
    if (m.key != "id" && m.key != "owner_id") out.set(m.key, m.value);
  }
  out.set("contractId", row["id"]);
  return out.build();
}

// Stops the next renewal without ending the contract: paidThrough and cancelConfirmed are left as
// they are, and only the flags and the revision move.
Json cancelRenewal(FakeBackend& backend, const CallContext& context, const Json& body) {
  const std::string caller = requireCaller(context);
  const std::string contractId = textOf(body, "contractId");
  const std::string requestId = textOf(body, "requestId");
  if (requestId.empty()) refuse("22023", "requestId required");
  // This has to come before the revision check. The first call raised the revision, so a retry
  // with the old expectedRevision would otherwise be refused with 40001 instead of getting its
  // answer.
  if (auto replay = replayOf(backend, caller, "cancel_renewal", requestId)) return *replay;
  const Json contract = ownContract(backend, caller, contractId);
  // The caller names the revision it read, and any change since then refuses the write. The seeded
  // contract at revision 3 accepts 3 and moves to 4; a second, new request still naming 3 is
  // refused.
  if (body["expectedRevision"] != contract["revision"]) refuse("40001", "the contract changed");
  const std::int64_t next = contract["revision"].asInt() + 1;
  updateRows(
      backend, kContracts, [&](const Json& r) { return textOf(r, "id") == contractId; },
      [&](Json row) {
        // The stored state is extended, so its other fields survive. A contract without a
        // providerState, such as the second seeded one, starts from an empty object.
        kit::JsonObjectBuilder state(row["providerState"].isObject() ? row["providerState"] : Json::object());
        state.set("cancelAtPeriodEnd", true);
        row = withColumn(std::move(row), "providerState", state.build());
        row = withColumn(std::move(row), "cancelRequested", true);
        // Clears a cancellation request noted on the row, since the provider state now records the
        // cancellation itself.
        row = withColumn(std::move(row), "cancellationRequest", nullptr);
        return withColumn(std::move(row), "revision", next);
      });
  return remember(backend, caller, "cancel_renewal", requestId,
                  Json{{"state", "cancel_at_period_end"}, {"contractId", contractId}});
}

// Expects an order already checked by ownOrder. A failed or expired order may be paid again; any
// other status outside the four, including checkout_open, is refused with 40001, so an order whose
// checkout is already open doesn't get a second one here.
Json checkout(FakeBackend& backend, const CallContext& context, const Json& order) {
  const std::string status = textOf(order, "status");
  if (status != "created" && status != "pending" && status != "failed" && status != "expired")
    refuse("40001", "the order is not awaiting payment");
  updateRows(
      backend, kOrders, [&](const Json& r) { return r["id"] == order["id"]; },
      [](Json row) { return withColumn(std::move(row), "status", "checkout_open"); });
  (void)context;
  return Json{{"url", std::string(kCheckoutAddress) + textOf(order, "id")}};
}

// The shared order services also take an organization subject. Such calls are passed on earlier
// when a handler for them exists; without one they arrive here and are refused, as is a missing
// subject.
void requirePersonalSubject(const Json& params) {
  if (params["subject_input"] != Json("personal_tool"))
    refuse("22023", "subject_input must be personal_tool");
}

// Each order has at most one row per request table, stored under the order's own id, so the first
// match is the only one. The caller must have passed ownOrder first, as nothing here looks at the
// owner.
std::optional<Json> requestRow(const FakeBackend& backend, const char* table, const std::string& orderId) {
  const auto rows = selectRows(backend, table, [&](const Json& r) { return textOf(r, "id") == orderId; });
  if (rows.empty()) return std::nullopt;
  return rows.front();
}

// Supplies what an invoice form needs to open: the stored request if there is one, else an empty
// buyer for a private person. The request key is present only in the first case.
Json invoiceContext(const FakeBackend& backend, const CallContext& context, const Json& params) {
  requirePersonalSubject(params);
  const Json order = ownOrder(backend, context, requiredTextParam(params, "order_id_input"));
  const std::string caller = textOf(order, "owner_id");
  // Stays an empty text when the person has no profile row; the form then opens without a contact
  // address.
  std::string email;
  for (const Json& p :
       selectRows(backend, "profiles", [&](const Json& r) { return textOf(r, "id") == caller; }))
    email = textOf(p, "email");
  kit::JsonObjectBuilder out;
  out.set("contactEmail", email);
  if (auto row = requestRow(backend, kInvoiceRequests, textOf(order, "id"))) {
    out.set("buyer", (*row)["buyer"]);
    out.set("request", Json{{"revision", (*row)["revision"]}, {"content", (*row)["content"]}});
  } else {
    // The blank buyer has revision 0, which is also the revision requestInvoice expects while no
    // request is stored.
    out.set("buyer", Json{{"kind", "person"},
                          {"partyId", nullptr},
                          {"revision", 0},
                          {"fields", Json{{"displayName", ""}, {"countryCode", "PL"}}}});
  }
  return out.build();
}

// A rough shape test, not a full address check: exactly one @ that isn't first, no space, and a
// dot after it.
bool looksLikeEmail(const std::string& email) {
  const auto at = email.find('@');
  if (at == std::string::npos || at == 0 || email.find('@', at + 1) != std::string::npos) return false;
  const auto dot = email.find('.', at + 2);
  return dot != std::string::npos && dot + 1 < email.size() && email.find(' ') == std::string::npos;
}

// Creates the order's invoice request or replaces it with a new revision. Ownership comes first,
// then the replay, and only then the content checks, so all refusals happen before anything is
// written.
Json requestInvoice(FakeBackend& backend, const CallContext& context, const Json& params) {
  requirePersonalSubject(params);
  const Json order = ownOrder(backend, context, requiredTextParam(params, "order_id_input"));
  const std::string owner = textOf(order, "owner_id");
  const std::string requestId = requiredTextParam(params, "request_id_input");
  // Ahead of the lock and revision checks, because a retry must get its first answer even though
  // that first run already raised the revision, or the request has been locked since.
  if (auto replay = replayOf(backend, owner, "request_invoice", requestId)) return *replay;
  const Json& buyer = params["buyer_input"];
  if (!buyer.isObject()) refuse("22023", "buyer_input required");
  // A personal order's buyer party is none or the caller's own account party, never anyone else's.
  const std::optional<std::string> party = optionalTextParam(params, "party_id_input");
  if (party && !partyReachableFrom(backend, "", owner, *party)) refuse("42501", "party not visible");
  const std::optional<Json> row = requestRow(backend, kInvoiceRequests, textOf(order, "id"));
  // A locked request can't be edited any more, whatever revision the caller names.
  if (row && (*row)["locked"] == Json(true)) refuse("P0001", "invoice.request_locked");
  // No stored request counts as revision 0, so the first request must expect 0 and becomes
  // revision 1. The number compared is the request's own revision, not the one inside its buyer:
  // the seeded row has 2 and 4, and expects 2.
  const Json current = row ? (*row)["revision"] : Json(0);
  if (params["expected_revision_input"] != current) refuse("40001", "the request changed");
  // Only organizations must give a tax number; a private person's may be left empty.
  if (buyer["kind"] == Json("organization") && textOf(buyer, "taxNumber").empty())
    refuse("P0001", "invoice.tax_number_required");
  if (!looksLikeEmail(textOf(buyer, "email"))) refuse("P0001", "invoice.email_required");
  const std::int64_t next = current.asInt() + 1;
  const Json content{
      {"email", buyer["email"]}, {"contactName", buyer["contactName"]}, {"customerNote", buyer["note"]}};
  // The flat form fields are arranged into the nested buyer that invoiceContext returns, so a
  // saved request comes back in the same shape as the seeded one. The contact details are kept
  // apart, in content.
  const Json stored{
      {"kind", buyer["kind"]},
      {"partyId", params["party_id_input"]},
      {"revision", next},
      {"fields",
       Json{{"displayName", buyer["name"]},
            {"countryCode", buyer["countryCode"]},
            {"registeredAddress", Json{{"line1", buyer["line1"]},
                                       {"line2", buyer["line2"]},
                                       {"postalCode", buyer["postalCode"]},
                                       {"city", buyer["city"]}}},
            {"identifiers", Json::array({Json{{"namespace", "tax"}, {"value", buyer["taxNumber"]}}})}}}};
  // The row is rebuilt whole and takes the place of the old one, so a column added to this table
  // must be set here too or it is lost at the next revision.
  const Json newRow{
      {"id", order["id"]}, {"revision", next}, {"content", content}, {"buyer", stored}, {"locked", false}};
  if (row) {
    updateRows(
        backend, kInvoiceRequests, [&](const Json& r) { return r["id"] == order["id"]; },
        [&](Json) { return newRow; });
  } else {
    appendRow(backend, kInvoiceRequests, newRow);
  }
  return remember(backend, owner, "request_invoice", requestId, Json{{"revision", next}});
}

Json supportContext(const FakeBackend& backend, const CallContext& context, const Json& params) {
  requirePersonalSubject(params);
  const Json order = ownOrder(backend, context, requiredTextParam(params, "order_id_input"));
  if (auto row = requestRow(backend, kSupportRequests, textOf(order, "id")))
    return Json{{"revision", (*row)["revision"]}, {"content", (*row)["content"]}};
  // Null tells the caller that no support request exists for this order; the first one then has to
  // expect revision 0.
  return Json(nullptr);
}

// Follows the same course as requestInvoice: ownership, replay, content, revision, write, record.
// A new request overwrites the earlier reason and note, and the revision number is what remains of
// the history.
Json requestSupport(FakeBackend& backend, const CallContext& context, const Json& params) {
  requirePersonalSubject(params);
  const Json order = ownOrder(backend, context, requiredTextParam(params, "order_id_input"));
  const std::string owner = textOf(order, "owner_id");
  const std::string requestId = requiredTextParam(params, "request_id_input");
  if (auto replay = replayOf(backend, owner, "request_support", requestId)) return *replay;
  const std::string reason = requiredTextParam(params, "reason_input");
  const std::string note = requiredTextParam(params, "note_input");
  // The length is counted in bytes: "abcd" is refused and "abcde" passes.
  if (note.size() < 5) refuse("22023", "note too short");
  const std::optional<Json> row = requestRow(backend, kSupportRequests, textOf(order, "id"));
  const Json current = row ? (*row)["revision"] : Json(0);
  if (params["expected_revision_input"] != current) refuse("40001", "the request changed");
  const std::int64_t next = current.asInt() + 1;
  const Json newRow{
      {"id", order["id"]}, {"revision", next}, {"content", Json{{"reason", reason}, {"customerNote", note}}}};
  if (row) {
    updateRows(
        backend, kSupportRequests, [&](const Json& r) { return r["id"] == order["id"]; },
        [&](Json) { return newRow; });
  } else {
    appendRow(backend, kSupportRequests, newRow);
  }
  return remember(backend, owner, "request_support", requestId, Json{{"revision", next}});
}

// Builds an order with the same terms layout as createOrder, without a discount, so gross and
// payable amounts are equal. A change to the terms there should be made here as well, since
// receipts and summaries read both kinds alike.
Json seededOrder(const char* id, const char* status, const Json& sku, const char* currency,
                 std::int64_t amount, int exponent, const char* createdAt) {
  return Json{{"id", id},
              {"owner_id", demo::kOwnerId},
              {"status", status},
              {"currency", currency},
              {"amountMinor", amount},
              {"terms", Json{{"sku", sku["definition"]},
                             {"grossAmountMinor", amount},
                             {"discountAmountMinor", 0},
                             {"amountMinor", amount},
                             {"price", Json{{"exponent", exponent}, {"taxFacts", "VAT 23% (PL)"}}},
                             {"group", Json{{"taxFacts", "VAT 23% (PL)"}}}}},
              {"created_at", createdAt}};
}

void seedPersonalCommerce(FakeBackend& backend) {
  const Json skus = seededSkus();
  backend.setTable(kSkus, skus);
  const Json& units = skus.elements()[0];
  const Json& pack = skus.elements()[1];
  const Json& recurring = skus.elements()[2];
  kit::JsonArrayBuilder orders;
  // One order for each status. The position matters, because the order ids are numbered from it:
  // the invoice request seeded below belongs to number 1 (paid) and the support request to number
  // 7 (failed).
  const char* statuses[] = {
      "paid",   "pending", "created",  "checkout_open",   "processing", "awaiting_paid_invoice",
      "failed", "expired", "refunded", "review_required", "canceled",   "incomplete"};
  int index = 0;
  for (const char* status : statuses) {
    char id[40];
    // The number is raised here and used for the rest of the pass, so it runs from 1 to 12 and is
    // padded to the twelve digits that end the id.
    std::snprintf(id, sizeof id, "9d200000-0000-4000-8000-%012d", ++index);
    char created[32];
    // Higher numbers get earlier days: order 1 is dated 27 November and order 12 the 16th. Sorted
    // newest first, the list shows them in the order of the statuses above.
    std::snprintf(created, sizeof created, "2026-11-%02dT09:%02d:00.000000Z", 28 - index, index);
    const Json& sku = index % 3 == 0 ? recurring : (index % 2 == 0 ? pack : units);
    // A single order is in yen, with exponent 0, so that an amount without decimals shows up in
    // lists and receipts too.
    const bool yen = index == 5;
    orders.push(seededOrder(id, status, sku, yen ? "JPY" : "PLN", yen ? 700 : (index % 2 == 0 ? 4900 : 1900),
                            yen ? 0 : 2, created));
  }
  backend.setTable(kOrders, orders.build());
  // Three contracts in different situations: one active and open to cancellation, one with a
  // cancellation requested and no provider state yet, and one whose provider state has expired.
  // They also differ in which columns they have.
  backend.setTable(
      kContracts,
      Json::array(
          {Json{{"id", "9d300000-0000-4000-8000-000000000001"},
                {"owner_id", demo::kOwnerId},
                {"revision", 3},
                {"names", recurring["definition"]["names"]},
                {"paidThrough", "2027-01-01T00:00:00Z"},
                {"cancelRequested", false},
                {"cancelConfirmed", false},
                {"providerState", Json{{"status", "active"},
                                       {"providerStatus", "active"},
                                       {"pauseCollection", false},
                                       {"cancelAtPeriodEnd", false}}},
                {"providerObservedAt", "2026-12-01T07:30:00Z"}},
           Json{{"id", "9d300000-0000-4000-8000-000000000002"},
                {"owner_id", demo::kOwnerId},
                {"revision", 1},
                {"names", Json{{"en", "Drawing conversions: yearly"}, {"pl", "Konwersje rysunków: roczny"}}},
                {"cancelRequested", true},
                {"cancelConfirmed", false},
                {"cancellationRequest",
                 Json{{"expectedRevision", 1}, {"requestId", "9d310000-0000-4000-8000-000000000001"}}}},
           Json{{"id", "9d300000-0000-4000-8000-000000000003"},
                {"owner_id", demo::kOwnerId},
                {"revision", 5},
                {"names", Json{{"en", "Preflight checks: monthly"}, {"pl", "Kontrola plików: miesięczny"}}},
                {"paidThrough", "2026-11-30T00:00:00Z"},
                {"cancelRequested", false},
                {"cancelConfirmed", false},
                {"providerState", Json{{"status", "incomplete_expired"},
                                       {"providerStatus", "incomplete_expired"},
                                       {"pauseCollection", false},
                                       {"cancelAtPeriodEnd", false}}}}}));
  // The entries add up to the owner's credits below. Available: 250 - 10 + 0 + 0 = 240. Reserved:
  // 0 + 10 - 10 + 0 = 0. Change the balance and the ledger together.
  const Json ledger =
      Json::array({Json{{"reason", "purchase"}, {"availableDelta", 250}, {"reservedDelta", 0}},
                   Json{{"reason", "reserve"}, {"availableDelta", -10}, {"reservedDelta", 10}},
                   Json{{"reason", "consume"}, {"availableDelta", 0}, {"reservedDelta", -10}},
                   Json{{"reason", "adjustment"}, {"availableDelta", 0}, {"reservedDelta", 0}}});
  backend.setTable(
      kWallets,
      Json::array(
          {Json{{"id", demo::kOwnerId},
                {"owner_id", demo::kOwnerId},
                {"assets",
                 Json::array({Json{{"assetKey", "credits"}, {"available", 240}, {"reserved", 0}, {"held", 0}},
                              Json{{"assetKey", kPaidToolKey}, {"available", 8}, {"reserved", 1}}})},
                {"ledger", ledger}},
           Json{{"id", demo::kMemberId},
                {"owner_id", demo::kMemberId},
                {"assets", Json::array({Json{{"assetKey", "credits"}, {"available", 40}, {"reserved", 0}}})},
                {"ledger", Json::array()}}}));
  backend.setTable(
      kInvoiceRequests,
      Json::array({Json{
          {"id", "9d200000-0000-4000-8000-000000000001"},
          {"revision", 2},
          {"locked", false},
          {"content",
           Json{
               {"email", "faktury@demo.talvaris.test"}, {"contactName", "Olga Nowak"}, {"customerNote", ""}}},
          {"buyer",
           Json{{"kind", "organization"},
                {"partyId", nullptr},
                {"revision", 4},
                {"fields", Json{{"displayName", "Serwis Nowak sp. z o.o."},
                                {"countryCode", "PL"},
                                {"registeredAddress", Json{{"line1", "ul. Prosta 12/4"},
                                                           {"line2", ""},
                                                           {"postalCode", "00-850"},
                                                           {"city", "Warszawa"}}},
                                {"identifiers",
                                 Json::array({Json{{"namespace", "tax"}, {"value", "5260001246"}}})}}}}}}}));
  backend.setTable(
      kSupportRequests,
      Json::array({Json{
          {"id", "9d200000-0000-4000-8000-000000000007"},
          {"revision", 3},
          {"content", Json{{"reason", "payment"}, {"customerNote", "Płatność odrzucona przez bank."}}}}}));
  backend.setTable(kReplays, Json::array());
  // Two results of the demo owner to download again (the tools area's history rows and files); the later
  // one keeps the specification it was made from.
  const std::string report = "{\"characters\":42,\"words\":7,\"lines\":2}";
  // Kept as one text, because the same bytes are hashed, measured and stored below.
  const std::string specification =
      kit::json::compact(Json{{"text", "Przegląd kotłowni, budynek A"}, {"language", "pl"}});
  for (const auto& [id, created] :
       {std::pair{"9d400000-0000-4000-8000-000000000001", "2026-11-20T10:15:00.000000Z"},
        std::pair{"9d400000-0000-4000-8000-000000000002", "2026-11-25T16:40:00.000000Z"}}) {
    const bool withSpecification = std::string_view(id).ends_with("2");
    kit::JsonArrayBuilder artifacts;
    // The hash and length are computed from the very text that is stored as the object, so a
    // download can be checked against them.
    artifacts.push(Json{{"artifactId", "report"},
                        {"safeFileName", "raport-tekstu.json"},
                        {"mimeType", "application/json"},
                        {"sha256", kit::sha256Hex(report)},
                        {"byteLength", static_cast<std::int64_t>(report.size())}});
    if (withSpecification) {
      artifacts.push(Json{{"artifactId", "specification"},
                          {"safeFileName", "specification.json"},
                          {"mimeType", "application/json"},
                          {"sha256", kit::sha256Hex(specification)},
                          {"byteLength", static_cast<std::int64_t>(specification.size())}});
    }
    // Rows are appended here, not set as a whole table, so history rows that are already there
    // stay.
    appendRow(backend, kResults,
              Json{{"id", id},
                   {"owner_id", demo::kOwnerId},
                   {"tool_key", kPaidToolKey},
                   {"product_version", "1.0.0"},
                   {"operation_id", id},
                   {"request_id", id},
                   {"artifacts", artifacts.build()},
                   {"provenance", Json{{"engine", "demo"}}},
                   {"created_at", created}});
    // The path is owner, result id and artifact id. Its last part has to equal the artifactId in
    // the row above for the file to belong to that entry.
    backend.putObject(kResultBucket, std::string(demo::kOwnerId) + "/" + id + "/report", report);
    if (withSpecification)
      backend.putObject(kResultBucket, std::string(demo::kOwnerId) + "/" + id + "/specification",
                        specification);
  }
}

// Connects the functions above to the names callers use. Handlers keep only a pointer to the
// backend and read its tables at each call, so they see the current rows and not those present at
// installation.
void installPersonalCommerce(FakeBackend& backend) {
  FakeBackend* b = &backend;
  backend.onRpc("get_personal_tool_catalog", [b](const Json&, const CallContext& context) {
    requireCaller(context);
    kit::JsonArrayBuilder skus;
    for (const Json& row : b->rows(kSkus).elements()) {
      // The row's fields are picked one by one, so a column added to the offers stays internal
      // until it is listed here.
      skus.push(Json{{"skuVersionId", row["skuVersionId"]},
                     {"toolKey", row["toolKey"]},
                     {"definition", row["definition"]},
                     {"group", row["group"]}});
    }
    return Json{{"providerMode", kProviderMode}, {"skus", skus.build()}};
  });
  backend.onRpc("get_my_tool_wallet", [b](const Json&, const CallContext& context) {
    return walletOf(*b, requireCaller(context));
  });
  backend.onRpc("get_my_personal_tool_orders", [b](const Json&, const CallContext& context) {
    const std::string caller = requireCaller(context);
    std::vector<Json> rows =
        selectRows(*b, kOrders, [&](const Json& r) { return textOf(r, "owner_id") == caller; });
    std::stable_sort(rows.begin(), rows.end(), [](const Json& x, const Json& y) {
      return textOf(x, "created_at") > textOf(y, "created_at");
    });
    kit::JsonArrayBuilder out;
    for (const Json& r : rows) out.push(summaryOf(r));
    return out.build();
  });
  backend.onRpc("get_my_personal_tool_order", [b](const Json& params, const CallContext& context) {
    return receiptOf(ownOrder(*b, context, requiredTextParam(params, "order_id_input")));
  });
  // Runs the same two steps as createOrder and writes nothing, so the hash it returns is the one
  // createOrder will compute while the terms hold.
  backend.onRpc("preview_my_personal_tool_order", [b](const Json& params, const CallContext& context) {
    return previewOf(askOf(*b, params, requireCaller(context)));
  });
  onAreaRpc(backend, "create_my_personal_tool_order_with_discount", createOrder);
  backend.onRpc("get_my_recurring_commerce", [b](const Json&, const CallContext& context) {
    const std::string caller = requireCaller(context);
    kit::JsonArrayBuilder out;
    for (const Json& r :
         selectRows(*b, kContracts, [&](const Json& row) { return textOf(row, "owner_id") == caller; }))
      out.push(contractView(r));
    return out.build();
  });
  onAreaRpc(backend, "get_my_tool_results", historyPage);
  backend.onRpc("get_my_tool_history_quota",
                [b](const Json&, const CallContext& context) { return historyQuota(*b, context); });
  // The order services serve the organizations' orders too: those go on to the handler installed before.
  const auto orderService = [b](const char* name,
                                std::function<Json(const Json&, const CallContext&)> handle) {
    // The earlier handler must be fetched before onRpc puts the new one in its place. It is
    // fetched once, so an area that serves organizations' orders has to be installed before this
    // one.
    const FakeBackend::RpcHandler previous = b->rpcHandler(name);
    b->onRpc(name, [previous, handle](const Json& params, const CallContext& context) {
      // With no earlier handler, an organization call goes on to the personal one, where
      // requirePersonalSubject refuses it.
      if (params["subject_input"] == Json("organization") && previous) return previous(params, context);
      return handle(params, context);
    });
  };
  orderService("get_my_order_invoice_context", [b](const Json& params, const CallContext& context) {
    return invoiceContext(*b, context, params);
  });
  orderService("request_my_order_invoice", [b](const Json& params, const CallContext& context) {
    return requestInvoice(*b, context, params);
  });
  orderService("get_my_order_support", [b](const Json& params, const CallContext& context) {
    return supportContext(*b, context, params);
  });
  orderService("request_my_order_support", [b](const Json& params, const CallContext& context) {
    return requestSupport(*b, context, params);
  });

  // The payment provider's functions serve the organizations' orders too: a personal order or contract is
  // answered here, anything else goes on to the handler installed before.
  const auto answer = [](const kit::http::Request& request, const std::function<Json(const Json&)>& handle,
                         const FakeBackend::FunctionHandler& previous, const CallContext& context,
                         const std::function<bool(const Json&)>& mine) -> kit::http::Response {
    const std::optional<Json> body = kit::json::tryParse(request.body);
    // A body that isn't a JSON object, or that names nothing of this area, is given unchanged to
    // the earlier handler; with none installed the answer is 400.
    if (!body || !body->isObject() || !mine(*body)) {
      if (previous) return previous(request, context);
      return FakeBackend::jsonResponse(400, Json{{"error", "invalid body"}});
    }
    // A refusal raised while handling becomes an error response here, since these functions answer
    // over HTTP and not as RPC results.
    try {
      return FakeBackend::jsonResponse(200, handle(*body));
    } catch (const kit::backend::BackendError& e) {
      return functionRefusal(e);
    }
  };
  // Read before onFunction replaces it, for the same reason as the order services' handlers.
  const FakeBackend::FunctionHandler previousCheckout = backend.functionHandler("stripe-checkout");
  backend.onFunction("stripe-checkout", [b, answer, previousCheckout](const kit::http::Request& request,
                                                                      const CallContext& context) {
    return answer(
        request,
        [&](const Json& body) {
          return checkout(*b, context, ownOrder(*b, context, textOf(body, "orderId")));
        },
        previousCheckout, context,
        [&](const Json& body) {
          // Asks only whether the order exists here, not whose it is. Another person's order is
          // therefore still answered by this area, and ownOrder refuses it with 42501 instead of
          // passing it on.
          return !selectRows(*b, kOrders, [&](const Json& r) { return r["id"] == body["orderId"]; }).empty();
        });
  });
  const FakeBackend::FunctionHandler previousAction = backend.functionHandler("stripe-subscription-action");
  backend.onFunction("stripe-subscription-action", [b, answer, previousAction](
                                                       const kit::http::Request& request,
                                                       const CallContext& context) {
    return answer(
        request, [&](const Json& body) { return cancelRenewal(*b, context, body); }, previousAction, context,
        [&](const Json& body) {
          // As with orders, only existence decides; ownContract checks the owner during the
          // cancellation.
          return !selectRows(*b, kContracts, [&](const Json& r) {
                    return r["id"] == body["contractId"];
                  }).empty();
        });
  });
  // Installed only when no other area has provided the function, so an earlier currency list is
  // kept.
  if (!backend.functionHandler("commerce-currencies")) {
    backend.onFunction("commerce-currencies", [](const kit::http::Request&, const CallContext& context) {
      requireCaller(context);
      return FakeBackend::jsonResponse(200, Json{{"currencies", Json::array({"PLN", "EUR", "JPY"})}});
    });
  }
}

}  // namespace
}  // namespace personal_commerce_area

// Seeding fills the tables and installing registers the handlers; the two share nothing but the
// table names and the backend. Installation order counts, because the handlers wrap those that are
// already registered.
LocalArea personalCommerceArea() {
  return {.name = "personal_commerce",
          .seed = personal_commerce_area::seedPersonalCommerce,
          .install = personal_commerce_area::installPersonalCommerce};
}

}  // namespace talvaris::localbackend
