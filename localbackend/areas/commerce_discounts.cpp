// The discount codes the platform operator administers: the administration read, the save and archive
// commands (served by execute_commerce_command in the commercial area), the demo codes, and the lookup
// with its validity window that personal purchases use.
#include <regex>
#include <set>

#include "kit/backend/testing/fake_backend.h"
#include "kit/crypto/uuid.h"
#include "kit/json/json.h"
#include "kit/json/readers.h"
#include "kit/money/money.h"
#include "kit/text/case_mapping.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/commerce_commands.h"
#include "src/commerce/commerce_discount_refusals.h"

namespace talvaris::localbackend {

using kit::Json;
using kit::backend::testing::FakeBackend;

namespace {

// The one table this area keeps, and the state the functions here share. A row holds its id,
// revision, upper-case code, status, two use counters and the definition. Saving and archiving
// move the revision by one, and a caller must quote the current one.
constexpr const char* kDiscounts = "commerce_discounts";
// The currencies the stand-in sells in; an amount in any other is refused as unsupported terms.
const std::set<std::string> kSoldCurrencies{"PLN", "EUR", "JPY"};

// The refusal of the client's table for `textKey`.
[[noreturn]] void refuseAs(std::string_view textKey, const std::string& message) {
  // The code sent is the one the application's own table pairs with this text key, so server and
  // client cannot drift apart. A key the table lacks falls through to plain 22023.
  for (const DiscountRefusal& refusal : kDiscountRefusals)
    if (refusal.textKey == textKey) refuse(std::string(refusal.code), message);
  refuse("22023", message);
}

// An empty array is refused, since a code for no environment or no buyer could not be used.
// Repeats pass: ["test", "test"] is within {"test", "live"}, while ["test", 5] is not.
bool textSetWithin(const Json& value, std::initializer_list<const char*> allowed) {
  if (!value.isArray() || value.empty()) return false;
  for (const Json& element : value.elements()) {
    if (!element.isString()) return false;
    bool known = false;
    for (const char* a : allowed) known = known || element.asString() == a;
    if (!known) return false;
  }
  return true;
}

// Stops at the first rule broken, so a caller learns of one problem at a time. It runs before any
// row is read or written.
void requireDefinition(const Json& d) {
  if (!d.isObject()) refuse("22023", "definition must be an object");
  const std::string kind = textOf(d, "kind");
  if (kind == "percent") {
    // Basis points are hundredths of a percent: 1500 is 15%, and 10000, the top, is the full
    // price.
    if (!kit::json::intIfWithin(d["percentBasisPoints"], 1, 10000)) refuse("22023", "percent out of range");
  } else if (kind == "amount") {
    if (!kit::json::intIfWithin(d["amountMinor"], 1)) refuse("22023", "amount must be above 0");
    // Shape comes before support: a malformed currency is bad input (22023), while a well-formed
    // one that is not sold, such as USD, gets the refusal the application has a text for.
    const std::string currency = textOf(d, "currency");
    if (!kit::isCurrencyCodeText(currency)) refuse("22023", "currency must be three letters");
    if (!kSoldCurrencies.contains(currency)) refuseAs("unsupported", "no purchases in " + currency);
  } else {
    refuse("22023", "unknown discount kind");
  }
  // "archived" is no status a save may set; a code gets there through archiveDiscountCommand
  // alone.
  if (d["status"] != Json("draft") && d["status"] != Json("active"))
    refuse("22023", "unknown discount status");
  if (!textSetWithin(d["providerModes"], {"test", "live"})) refuse("22023", "payment environments");
  if (!textSetWithin(d["subjectKinds"], {"person", "organization"})) refuse("22023", "buyers");
  // Null leaves that side of the window open. Text must parse here because the comparison below
  // and discountOpenAt parse it again without a fallback.
  for (const char* key : {"startsAt", "expiresAt"}) {
    if (!d[key].isNull() && !(d[key].isString() && kit::tryParseIso8601(d[key].asString())))
      refuse("22023", std::string(key) + " must be an ISO-8601 time");
  }
  // Equal times are refused too: the end is exclusive, so such a window would never be open.
  if (d["startsAt"].isString() && d["expiresAt"].isString() &&
      !(kit::parseIso8601(d["startsAt"].asString()) < kit::parseIso8601(d["expiresAt"].asString())))
    refuse("22023", "the expiry must lie after the start");
}

Json discountOf(const FakeBackend& backend, const Json& id) {
  const auto rows = selectRows(backend, kDiscounts, [&](const Json& r) { return r["discountId"] == id; });
  if (rows.empty()) refuse("P0002", "discount not found");
  return rows[0];
}

Json discountRow(const char* id, const char* code, const char* status, int revision, Json definition,
                 int redeemed = 0, int reserved = 0) {
  return Json{{"discountId", id},
              {"revision", revision},
              {"code", code},
              {"status", status},
              {"redeemedUses", redeemed},
              {"reservedUses", reserved},
              {"definition", std::move(definition)}};
}

}  // namespace

// One value fills one of two columns and the other stays null: "amount" with 1999 gives
// amountMinor 1999 and percentBasisPoints null.
Json discountDefinition(const char* label, const char* kind, Json value, Json currency, const char* status) {
  const bool percent = std::string_view(kind) == "percent";
  return Json{{"schemaVersion", 1},
              {"label", label},
              {"kind", kind},
              {"percentBasisPoints", percent ? value : Json(nullptr)},
              {"amountMinor", percent ? Json(nullptr) : value},
              {"currency", std::move(currency)},
              {"status", status},
              {"scopeKind", "all"},
              {"application", "first_payment_only"},
              {"subjectKinds", Json::array({"organization", "person"})},
              {"providerModes", Json::array({"live", "test"})},
              {"startsAt", nullptr},
              {"expiresAt", nullptr},
              {"maxUses", nullptr},
              {"maxUsesPerPerson", nullptr},
              {"toolKeys", Json::array()},
              {"personalSkuFamilyIds", Json::array()},
              {"organizationPriceFamilyIds", Json::array()}};
}

Json saveDiscountCommand(FakeBackend& backend, const Json& p, const Json& target, const Json& expected) {
  // Three to 48 characters in upper case, starting with a letter or digit: "LATO15" passes, "AB"
  // and "lato15" do not. Nothing is upper-cased here, and lookups rely on codes being stored that
  // way.
  static const std::regex grammar("^[A-Z0-9][A-Z0-9_-]{2,47}$");
  const std::string code = textOf(p, "code_input");
  if (!std::regex_match(code, grammar)) refuse("22023", "the code breaks its grammar");
  const Json& definition = p["definition_input"];
  requireDefinition(definition);
  const std::string status = textOf(definition, "status");
  if (target == Json("new")) {
    if (expected != Json(0)) refuseAs("conflict", "a new code starts at revision 0");
    // The lookup ignores status, so the name of a draft or archived code is taken as well.
    if (administeredDiscount(backend, code)) refuse("23505", "the code exists");
    const std::string id = kit::uuidV4();
    appendRow(backend, kDiscounts, discountRow(id.c_str(), code.c_str(), status.c_str(), 1, definition));
    return Json{{"discountId", id}, {"revision", 1}};
  }
  const Json stored = discountOf(backend, target);
  // Staleness is answered first, so a caller holding an old revision hears of the conflict and not
  // of whatever the row has become since.
  if (stored["revision"] != expected) refuseAs("conflict", "the discount changed meanwhile");
  if (stored["status"] == Json("archived")) refuse("55000", "an archived code is not changed");
  if (textOf(stored, "code") != code) refuse("22023", "a code is not renamed");
  const std::int64_t next = stored["revision"].asInt() + 1;
  // Three columns are replaced and the rest carried over, so the use counters survive an edit:
  // LATO15 goes from revision 3 to 4 and keeps its 12 redeemed uses.
  updateRows(
      backend, kDiscounts, [&](const Json& r) { return r["discountId"] == target; },
      [&](Json row) {
        row = withColumn(std::move(row), "definition", definition);
        row = withColumn(std::move(row), "status", status);
        return withColumn(std::move(row), "revision", next);
      });
  return Json{{"discountId", target}, {"revision", next}};
}

Json archiveDiscountCommand(FakeBackend& backend, const Json& p, const Json& expected) {
  const Json stored = discountOf(backend, p["discount_id_input"]);
  if (stored["revision"] != expected) refuseAs("conflict", "the discount changed meanwhile");
  const std::int64_t next = stored["revision"].asInt() + 1;
  // The row's status changes but the definition inside keeps its own, so whether a code is
  // archived must be read from the row.
  updateRows(
      backend, kDiscounts, [&](const Json& r) { return r["discountId"] == stored["discountId"]; },
      [&](Json row) {
        return withColumn(withColumn(std::move(row), "status", "archived"), "revision", next);
      });
  return Json{{"discountId", stored["discountId"]}, {"revision", next}};
}

std::optional<Json> administeredDiscount(const FakeBackend& backend, const std::string& code) {
  if (!backend.hasTable(kDiscounts)) return std::nullopt;
  // Buyers may type any case: "lato15" finds LATO15. Draft and archived rows are returned too, so
  // the caller has to look at the status.
  const std::string wanted = kit::text::toUpper(code);
  const auto rows =
      selectRows(backend, kDiscounts, [&](const Json& r) { return textOf(r, "code") == wanted; });
  if (rows.empty()) return std::nullopt;
  return rows[0];
}

void reserveDiscountUse(FakeBackend& backend, const std::string& code) {
  const std::string wanted = kit::text::toUpper(code);
  // An unknown code matches no row and nothing happens. The revision stays put, so an order does
  // not turn an administrator's open edit into a conflict.
  updateRows(
      backend, kDiscounts, [&](const Json& r) { return textOf(r, "code") == wanted; },
      [](Json row) {
        // Read before the next line moves the row away; a counter that is no integer counts as 0.
        const std::int64_t reserved = kit::json::intIfWithin(row["reservedUses"]).value_or(0);
        return withColumn(std::move(row), "reservedUses", reserved + 1);
      });
}

// Looks at the dates alone, not at status or uses. With LATO15's expiry, 21:59:59 UTC on 31 August
// 2027 is still open and 22:00:00 is closed.
bool discountOpenAt(const Json& definition, const kit::DateTime& now) {
  const Json& starts = definition["startsAt"];
  const Json& expires = definition["expiresAt"];
  if (starts.isString() && now < kit::parseIso8601(starts.asString())) return false;
  if (expires.isString() && !(now < kit::parseIso8601(expires.asString()))) return false;
  return true;
}

Json discountAdministration(const FakeBackend& backend, const kit::backend::testing::CallContext& context,
                            const Json&) {
  // The caller check comes before the table is touched, so a refused caller does not learn whether
  // any codes exist.
  requirePlatformOwner(backend, context);
  return Json{{"discounts", backend.hasTable(kDiscounts) ? backend.rows(kDiscounts) : Json::array()}};
}

void seedDiscounts(FakeBackend& backend) {
  // Valid until 31 August 2027: stored as 1 September's local midnight (Warsaw), when it ends.
  Json summer = discountDefinition("Lato −15%", "percent", Json(1500), Json(nullptr), "active");
  // Warsaw is at UTC+2 in summer, so midnight there is 22:00 UTC on the day before.
  summer = withColumn(std::move(summer), "expiresAt", "2027-08-31T22:00:00.000Z");
  // Amounts follow each currency's minor unit: 1999 is 19.99 EUR, but 1500 is 1500 yen, as JPY has
  // no smaller unit. ZIMA2025 shows what archiving leaves behind: an archived row around a
  // definition that still says active.
  backend.setTable(
      kDiscounts,
      Json::array(
          {discountRow("c1000000-0000-4000-8000-000000000001", "LATO15", "active", 3, summer, 12, 1),
           discountRow("c1000000-0000-4000-8000-000000000002", "RABAT-EUR", "draft", 1,
                       discountDefinition("Rabat 19,99 EUR", "amount", Json(1999), Json("EUR"), "draft")),
           discountRow("c1000000-0000-4000-8000-000000000003", "TOKIO1500", "active", 2,
                       discountDefinition("Tokio 1500 JPY", "amount", Json(1500), Json("JPY"), "active"), 4),
           discountRow("c1000000-0000-4000-8000-000000000004", "ZIMA2025", "archived", 5,
                       discountDefinition("Zima 2025", "percent", Json(1500), Json(nullptr), "active"), 31)}),
      {"discountId"});
}

}  // namespace talvaris::localbackend
