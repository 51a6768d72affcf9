// Price families made to order for the pricing tests.
//
//   kit::Json family = priceFamily({.id = "f-1", .listed = true, .published = "v-1",
//                                   .versions = {moduleVersion("v-2", "fleet", 4900), moduleVersion("v-1",
//                                   ...)}});
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kit/json/json.h"

namespace talvaris::platform_pricing::testing {

// Builds the JSON of price families in layers: offerVersion makes one version, priceFamily wraps
// versions into a family, and administrationWith puts families into an administration reply.
// individualFamily runs the first two layers for an individual offer and replaces the prices in
// between. The functions share no state and return new values, so a test can take a result apart
// and rebuild it without touching another. The defaults describe an unlisted, unpublished family
// without versions.
struct FamilySpec {
  std::string id = "f-1";
  std::int64_t revision = 3;
  bool listed = false;
  std::optional<std::string> published{};
  std::vector<kit::Json> versions{};
};

// Versions keep the order given, so the caller decides which comes first. Nothing checks that the
// published id names one of them, and an absent id is written as null, so the field is present
// either way.
inline kit::Json priceFamily(const FamilySpec& spec) {
  kit::JsonArrayBuilder versions;
  for (const kit::Json& version : spec.versions) versions.push(version);
  return kit::Json::object({{"id", spec.id},
                            {"revision", spec.revision},
                            {"listed", spec.listed},
                            {"publishedVersionId", spec.published ? kit::Json(*spec.published) : kit::Json()},
                            {"versions", std::move(versions).build()}});
}

// A version of kind `kind` over `keys` at `grossMinor` PLN (fields beyond the definition as given).
inline kit::Json offerVersion(const std::string& id, const std::string& kind, std::vector<std::string> keys,
                              std::int64_t grossMinor, const std::string& name,
                              kit::Json extra = kit::Json::object()) {
  kit::JsonArrayBuilder moduleKeys;
  for (const std::string& key : keys) moduleKeys.push(key);
  // Starts from the extra fields and sets its own afterwards, so an id, revision or definition
  // passed in `extra` is replaced.
  kit::JsonObjectBuilder version(extra);
  version.set("id", id);
  version.set("revision", 1);
  version.set("definition",
              kit::Json::object({{"kind", kind},
                                 {"names", kit::Json::object({{"pl", name}, {"en", name}, {"de", name}})},
                                 {"billingModel", "recurring"},
                                 {"period", kit::Json::object({{"unit", "month"}, {"count", 1}})},
                                 {"moduleKeys", std::move(moduleKeys).build()},
                                 {"visibility", "public"},
                                 {"prices", kit::Json::array({kit::Json::object(
                                                {{"currency", "PLN"}, {"amountMinor", grossMinor}})})}}));
  return version.build();
}

// An individual offer of the organization, published, priced 1500.00 PLN and 5000 JPY.
inline kit::Json individualFamily(kit::Json organizationId, std::optional<std::string> published = "v-1",
                                  const std::string& id = "f-1", const std::string& name = "Offer") {
  // The version's id is fixed at v-1, so a `published` value other than that names a version the
  // family does not hold.
  kit::Json version = offerVersion("v-1", "individual", {"customers"}, 150000, name,
                                   kit::Json::object({{"organizationId", std::move(organizationId)}}));
  // offerVersion writes a single PLN price, so the definition is rebuilt with two. The yen has no
  // minor unit, which is why 5000 means 5000 JPY while 150000 means 1500.00 PLN.
  kit::Json definition =
      kit::JsonObjectBuilder(version["definition"])
          .set("prices", kit::Json::array({kit::Json::object({{"currency", "PLN"}, {"amountMinor", 150000}}),
                                           kit::Json::object({{"currency", "JPY"}, {"amountMinor", 5000}})}))
          .build();
  version = kit::JsonObjectBuilder(version).set("definition", std::move(definition)).build();
  return priceFamily({.id = id, .listed = true, .published = std::move(published), .versions = {version}});
}

// The families are set last and replace an organizationPriceFamilies field already in `extra`;
// other fields of `extra` stay. An empty vector gives an empty list and not a missing field.
inline kit::Json administrationWith(std::vector<kit::Json> families, kit::Json extra = kit::Json::object()) {
  kit::JsonArrayBuilder list;
  for (const kit::Json& family : families) list.push(family);
  return kit::JsonObjectBuilder(extra).set("organizationPriceFamilies", std::move(list).build()).build();
}

}  // namespace talvaris::platform_pricing::testing
