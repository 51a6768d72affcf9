// The desktop product's price authoring reply made to order: four tiers (a rank-0 one, one without
// names, one with an English name only), two technical releases, and the variants a test passes.
//
//   kit::Json authoring = brevantoAuthoring({brevantoVariant("person", 3, kit::Json("month"), 19900,
//   "live")});
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/json/json.h"

namespace talvaris::platform_offer::testing {

// `period` null leaves "period" out; `variant` "annual" marks a yearly variant then.
inline kit::Json brevantoVariant(const std::string& buyer, std::int64_t revision, kit::Json period,
                                 std::int64_t amountMinor, const std::string& mode, std::int64_t seats = 1,
                                 const std::string& tier = "pro", const std::string& variant = "",
                                 bool perNamedSeat = false, const std::string& keyId = "key-1") {
  kit::JsonObjectBuilder desktop;
  // The defaults tie in with brevantoAuthoring below: tier "pro" is one of its tiers and "key-1"
  // is the key of release "rel-1". Passing a tier or key missing there makes a variant that points
  // at nothing in the reply.
  desktop.set("productPolicy", kit::Json{{"tier", tier}});
  desktop.set("seatCount", seats);
  desktop.set("keyId", keyId);
  // An empty variant leaves the key out altogether instead of writing an empty string.
  if (!variant.empty()) desktop.set("variant", variant);
  kit::JsonObjectBuilder definition;
  definition.set("desktop", desktop.build());
  // The unit is wrapped in an object: kit::Json("month") becomes {"unit": "month"}.
  if (!period.isNull()) definition.set("period", kit::Json{{"unit", period}});
  // The basis is gross, so the entered amount and the charged amount are the same number. For
  // 19900 both say 199.00 PLN with the tax included, at 2300 basis points, which is 23%.
  definition.set("prices",
                 kit::Json::array({kit::Json{{"amountMinor", amountMinor},
                                             {"currency", "PLN"},
                                             {"taxCalculation", kit::Json{{"basis", "gross"},
                                                                          {"enteredMinor", amountMinor},
                                                                          {"rateBasisPoints", 2300}}}}}));
  definition.set("providerModes", kit::Json::array({mode}));
  // Without the flag the key is absent, so a reader has to cope with a definition that has no
  // quantity pricing.
  if (perNamedSeat) definition.set("quantityPricing", "per_named_seat_v1");
  // Buyer and revision stand beside the definition, not inside it.
  return kit::Json{{"buyer", buyer}, {"revision", revision}, {"definition", definition.build()}};
}

// Called without prices it still writes "productPrices" as an empty array, so the key is present
// in either case. The tiers and releases do not depend on the prices passed.
inline kit::Json brevantoAuthoring(std::vector<kit::Json> prices = {}) {
  return kit::Json{
      {"contract",
       kit::Json{
           {"tiers",
            kit::Json{
                {"free", kit::Json{{"rank", 0}, {"names", kit::Json{{"pl", "Darmowy"}, {"en", "Free"}}}}},
                {"pro", kit::Json{{"rank", 1},
                                  {"names", kit::Json{{"pl", "Profesjonalny"}, {"en", "Professional"}}}}},
                {"bare", kit::Json{{"rank", 2}}},
                {"studio", kit::Json{{"rank", 3}, {"names", kit::Json{{"en", "Studio"}}}}}}}}},
      {"technicalReleases", kit::Json::array({kit::Json{{"id", "rel-1"}, {"keyId", "key-1"}},
                                              kit::Json{{"id", "rel-2"}, {"keyId", "key-2"}}})},
      {"productPrices", kit::Json::array(std::move(prices))}};
}

}  // namespace talvaris::platform_offer::testing
