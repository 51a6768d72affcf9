// The desktop product's price authoring, for platform operators only: the authoring read (the product
// contract with its feature tiers, the technical releases and every subscription variant) and the three
// saves (a person's variant, an organization's package, an organization's rate per named person). A save
// names its variant by buyer, tier, period, named people (and, for a person, the sales mode and test
// person); a new one (expected revision 0) that exists already, or a known one at another revision, is
// refused with PT409.
#include <string>
#include <vector>

#include "kit/backend/testing/fake_backend.h"
#include "kit/json/json.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/local_area.h"

namespace talvaris::localbackend {
namespace {

using kit::Json;
using kit::backend::testing::CallContext;
using kit::backend::testing::FakeBackend;

// Seeds three tables and serves four calls over them, each of which first requires the platform
// owner. The read hands the tables out as stored. The three saves share savePrice, which checks
// the input, looks for the row that sameVariant takes to be the same variant, and writes the whole
// price table back with that row replaced or a new one added. The seed and the saves both build
// rows through variant, so they have one shape. Revisions tie calls together: a save sends the
// revision it last read and gets back the next one.
constexpr const char* kContract = "brevanto_product_contract";
constexpr const char* kReleases = "brevanto_technical_releases";
constexpr const char* kPrices = "brevanto_product_prices";

// Builds one price row, for the seed and for savePrice. The keys of `extra` go into the definition
// first and the fixed fields are set over them, so `extra` can add a key such as audiencePersonId
// but can't replace the period or the prices. The tax part is written as gross at 2300 basis
// points (23 %) with the entered amount equal to the charged one; savePrice puts its own prices in
// place of it.
Json variant(const char* buyer, std::int64_t revision, const char* tier, const char* period,
             std::int64_t seats, std::int64_t amountMinor, const char* mode, const char* keyId,
             Json extra = Json::object()) {
  kit::JsonObjectBuilder definition(extra);
  definition.set("desktop",
                 Json{{"productPolicy", Json{{"tier", tier}}}, {"seatCount", seats}, {"keyId", keyId}});
  definition.set("period", Json{{"unit", period}});
  definition.set("prices", Json::array({Json{{"amountMinor", amountMinor},
                                             {"currency", "PLN"},
                                             {"taxCalculation", Json{{"basis", "gross"},
                                                                     {"enteredMinor", amountMinor},
                                                                     {"rateBasisPoints", 2300}}}}}));
  // One mode per row, kept in an array; sameVariant reads element 0.
  definition.set("providerModes", Json::array({mode}));
  return Json{{"buyer", buyer}, {"revision", revision}, {"definition", definition.build()}};
}

// The rows differ in what sameVariant compares: both buyers, both paid tiers, both periods, a test
// price with its person, a package and a rate per named person. Their key ids repeat the keyId of
// the one release, which is also what savePrice looks a key up by.
void seedBrevanto(FakeBackend& backend) {
  backend.setTable(
      kContract,
      Json::array({Json{
          {"tiers",
           Json{{"trial",
                 Json{{"rank", 0}, {"names", Json{{"pl", "Próbny"}, {"en", "Trial"}, {"de", "Test"}}}}},
                {"standard", Json{{"rank", 1}, {"names", Json{{"pl", "Standard"}, {"en", "Standard"}}}}},
                {"professional", Json{{"rank", 2},
                                      {"names", Json{{"pl", "Profesjonalny"},
                                                     {"en", "Professional"},
                                                     {"de", "Professionell"}}}}}}}}}));
  backend.setTable(kReleases, Json::array({Json{{"id", "f7000000-0000-4000-8000-000000000001"},
                                                {"keyId", "brevanto-signing-2026"},
                                                {"version", "2026.1"}}}));
  backend.setTable(
      kPrices,
      Json::array(
          {variant("person", 3, "standard", "month", 1, 19900, "live", "brevanto-signing-2026"),
           variant("person", 1, "professional", "year", 1, 249900, "test", "brevanto-signing-2026",
                   Json{{"audiencePersonId", "8e2d4c6a-1b3f-4d5e-8a7c-9f0e1d2c3b03"}}),
           variant("organization", 2, "professional", "year", 5, 999900, "live", "brevanto-signing-2026"),
           variant("organization", 1, "standard", "month", 1, 14900, "test", "brevanto-signing-2026",
                   Json{{"quantityPricing", "per_named_seat_v1"}}),
           // A yearly variant that names no period, only the annual variant.
           [] {
             // Built as an ordinary yearly row, then the period is cleared and the desktop part
             // marked "annual". sameVariant needs its fallback for this row: without it the row
             // would read as monthly, and a yearly save for 10 people would add a second row
             // beside it.
             Json row =
                 variant("organization", 4, "standard", "year", 10, 1490000, "live", "brevanto-signing-2026");
             kit::JsonObjectBuilder definition(row["definition"]);
             definition.set("period", nullptr);
             kit::JsonObjectBuilder desktop(row["definition"]["desktop"]);
             desktop.set("variant", "annual");
             definition.set("desktop", desktop.build());
             return withColumn(row, "definition", definition.build());
           }()}));
}

// The contract is a single object, so row 0 is sent alone, while releases and prices go out as
// whole arrays in table order. A saved price therefore comes last, since savePrice appends it.
Json authoring(const FakeBackend& backend, const CallContext& context, const Json&) {
  requirePlatformOwner(backend, context);
  return Json{{"contract", backend.rows(kContract)[0]},
              {"technicalReleases", backend.rows(kReleases)},
              {"productPrices", backend.rows(kPrices)}};
}

// Who the variant is: the fields a save may never change.
bool sameVariant(const Json& row, const std::string& buyer, const std::string& tier,
                 const std::string& period, std::int64_t seats, const Json& mode, const Json& audience,
                 bool unitRate) {
  const Json& definition = row["definition"];
  const Json& desktop = definition["desktop"];
  // The period's unit wins when it is text; otherwise the "annual" desktop variant means a year
  // and anything else a month.
  const std::string rowPeriod = definition["period"]["unit"].isString()
                                    ? std::string(definition["period"]["unit"].asString())
                                : desktop["variant"] == Json("annual") ? "year"
                                                                       : "month";
  if (textOf(row, "buyer") != buyer || desktop["productPolicy"]["tier"] != Json(tier) ||
      rowPeriod != period || desktop["seatCount"] != Json(seats)) {
    return false;
  }
  // A person's variant also differs by sales mode and test person. A live row is stored without
  // audiencePersonId, so this comparison counts on a missing key reading as null, like the null
  // audience of a live save.
  if (buyer == "person")
    return definition["providerModes"][0] == mode && definition["audiencePersonId"] == audience;
  // For an organization the sales mode is not part of the identity: a "test" save over a "live"
  // row with the same tier, period and seats replaces it. The pricing kind is, so a package for
  // one person and a rate per named person stand side by side although both have a seatCount of 1.
  return (definition["quantityPricing"] == Json("per_named_seat_v1")) == unitRate;
}

// Shared by the three saves; `buyer` and `unitRate` come from the name of the call and not from
// its parameters. All refusals come before the single setTable, so a refused save leaves the table
// as it was.
Json savePrice(FakeBackend& backend, const CallContext& context, const Json& p, const std::string& buyer,
               bool unitRate) {
  requirePlatformOwner(backend, context);
  const std::string tier = requiredTextParam(p, "tier_input");
  const Json& tiers = backend.rows(kContract)[0]["tiers"];
  // An unknown tier is not an object and the trial tier has rank 0, so both end here; ranks 1 and
  // 2 of the seeded contract pass.
  if (!tiers[tier].isObject() || !tiers[tier]["rank"].isNumber() || tiers[tier]["rank"].asDouble() <= 0)
    refuse("22023", "not a paid tier");
  const std::string period = requiredTextParam(p, "period_input");
  if (period != "month" && period != "year") refuse("22023", "unknown period");
  const std::string mode = requiredTextParam(p, "provider_mode_input");
  if (mode != "test" && mode != "live") refuse("22023", "unknown sales mode");
  const Json& price = p["price_input"];
  const Json& input = price["priceInput"];
  if (price["currency"] != Json("PLN") || !(input["basis"] == Json("gross") || input["basis"] == Json("net")))
    refuse("22023", "the price must be in PLN, gross or net");
  // Amounts are in minor units, 19900 being 199.00 PLN, and rates in basis points, 10000 being 100
  // %. With these upper bounds the net calculation below stays near 2 * 10^13, far inside 64 bits.
  const std::int64_t entered = integerParam(input, "enteredMinor", 1, 999999999);
  const std::int64_t rate = integerParam(input, "rateBasisPoints", 0, 10000);
  const std::int64_t expected = integerParam(p, "expected_revision_input", 0, INT64_MAX);
  if (!p["publish_input"].isBool()) refuse("22023", "publish_input must be a truth value");
  std::int64_t seats = 1;
  Json audience(nullptr);
  std::string keyId;
  const auto releases = backend.rows(kReleases);
  // A person's price names a release by id and takes the signing key from it, always for one seat.
  // An organization sends the key id itself, which must belong to one of the releases.
  if (buyer == "person") {
    const Json& release = p["release_id_input"];
    bool known = false;
    for (const Json& r : releases.elements()) {
      if (r["id"] == release) {
        known = true;
        keyId = textOf(r, "keyId");
      }
    }
    if (!known) refuse("22023", "unknown technical release");
    audience = p["audience_person_id_input"];
    // The person is part of a test variant's identity, so it has to be given there and has to be
    // absent from a live price, which is one row for everybody.
    if (mode == "test" && !audience.isString()) refuse("22023", "a test price names its person");
    if (mode == "live" && !audience.isNull()) refuse("22023", "a live price names no person");
  } else {
    seats = integerParam(p, "seat_count_input", 1, 5000);
    if (unitRate && seats != 1) refuse("22023", "a rate per named person is for one person");
    keyId = requiredTextParam(p, "key_id_input");
    bool known = false;
    for (const Json& r : releases.elements()) known = known || textOf(r, "keyId") == keyId;
    if (!known) refuse("22023", "unknown signing key");
  }
  const Json modeJson(mode);
  std::vector<Json> rows;
  bool found = false;
  // Copies the other variants in their order and leaves the matching one out, to be appended again
  // in its new form. Refusing inside the loop is harmless because only the local `rows` has
  // changed so far.
  for (const Json& row : backend.rows(kPrices).elements()) {
    if (!sameVariant(row, buyer, tier, period, seats, modeJson, audience, unitRate)) {
      rows.push_back(row);
      continue;
    }
    // Revision 0 says "this is new", so a match is a duplicate; any other number must equal the
    // stored one. With a row at revision 3, only an expected 3 goes on.
    if (expected == 0 || row["revision"] != Json(expected))
      refuse("PT409", "the variant exists or changed revision");
    found = true;
  }
  // A revision was sent for a variant that has no row, for instance because the caller changed the
  // tier of an existing entry.
  if (!found && expected != 0) refuse("PT409", "the variant changed revision");
  // The gross amount of a net price: the rate added, half up.
  const std::int64_t gross =
      input["basis"] == Json("gross") ? entered : (entered * (10000 + rate) + 5000) / 10000;
  Json extra = Json::object();
  if (buyer == "person" && !audience.isNull()) extra = Json{{"audiencePersonId", audience}};
  if (unitRate) extra = Json{{"quantityPricing", "per_named_seat_v1"}};
  // At this point `expected` is 0 or equals a stored revision, so a new row starts at 1. The
  // definition is built afresh: the "annual" marker of an older yearly row is not carried over,
  // and the saved row states its period instead.
  Json row = variant(buyer.c_str(), expected + 1, tier.c_str(), period.c_str(), seats, gross, mode.c_str(),
                     keyId.c_str(), extra);
  kit::JsonObjectBuilder definition(row["definition"]);
  // Keeps what was typed beside what is charged: 9900 net at 2300 is stored with amountMinor
  // 12177, enteredMinor 9900 and basis "net".
  definition.set("prices", Json::array({Json{{"amountMinor", gross},
                                             {"currency", "PLN"},
                                             {"taxCalculation", Json{{"basis", input["basis"]},
                                                                     {"enteredMinor", entered},
                                                                     {"rateBasisPoints", rate}}}}}));
  definition.set("published", p["publish_input"]);
  rows.push_back(withColumn(row, "definition", definition.build()));
  backend.setTable(kPrices, Json::array(std::move(rows)));
  // The caller has to send this number with its next save of the variant.
  return Json{{"revision", expected + 1}};
}

// Each save is bound to its buyer and pricing kind here, so a caller picks them by the call it
// makes and can't mix them through parameters.
void installBrevanto(FakeBackend& backend) {
  onAreaRpc(backend, "get_my_brevanto_price_authoring", authoring);
  onAreaRpc(backend, "save_my_brevanto_personal_price",
            [](FakeBackend& b, const CallContext& c, const Json& p) {
              return savePrice(b, c, p, "person", false);
            });
  onAreaRpc(backend, "save_my_brevanto_organization_price",
            [](FakeBackend& b, const CallContext& c, const Json& p) {
              return savePrice(b, c, p, "organization", false);
            });
  onAreaRpc(backend, "save_my_brevanto_organization_unit_price",
            [](FakeBackend& b, const CallContext& c, const Json& p) {
              return savePrice(b, c, p, "organization", true);
            });
}

}  // namespace

LocalArea brevantoPricingArea() {
  return {.name = "brevanto_pricing", .seed = seedBrevanto, .install = installBrevanto};
}

}  // namespace talvaris::localbackend
