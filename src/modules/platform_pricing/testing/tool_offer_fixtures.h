// Tool offers made to order for the tools surfaces' tests: registry tools (a page tool whose name is
// "<key> tool" in every language, at a product version of choice), tool offer families and credit packs,
// capability and policy rows.
//
//   auto registry = toolRegistry({{"reference_text_statistics", "1.0.5", {ToolAccessMode::anonymous}}});
//   kit::Json family = toolFamily({.id = "s-1", .capability = "text.stats", .billing = "one_time"});
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/json/json.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"
#include "src/tools/platform/sdk/tool_registry.h"

namespace talvaris::platform_pricing::testing {

// Turns small specs with defaults into the two inputs of the tools surfaces: a registry of page
// tools, and the JSON rows and families of an administration reply. A test names only the fields
// it cares about. For offers, toolFamily walks the version ids and has toolDefinition write each
// definition, and `list` then gathers families or rows into the array that the reply holds. The
// two sides meet only through the tool and capability keys, which the test must spell alike in
// both.
struct RegistryToolSpec {
  std::string key;
  std::string productVersion = "1.0.0";
  std::vector<ToolAccessMode> modes = {ToolAccessMode::signedIn};
};

// Schema ids and text keys are derived from the tool key, so tools with different keys do not
// collide; the byte limits and schema versions are the same for all of them.
inline std::shared_ptr<const ToolRegistry> toolRegistry(const std::vector<RegistryToolSpec>& specs) {
  std::vector<std::shared_ptr<const TalvarisTool>> tools;
  for (const RegistryToolSpec& spec : specs) {
    ToolManifest manifest({.key = ToolKey(spec.key),
                           .productVersion = spec.productVersion,
                           .nameKey = spec.key + ".name",
                           .descriptionKey = spec.key + ".description",
                           .accessModes = spec.modes,
                           .inputSchemaId = spec.key + ".input",
                           .inputSchemaVersion = 1,
                           .outputSchemaId = spec.key + ".output",
                           .outputSchemaVersion = 1,
                           .maxInputBytes = 1000,
                           .maxOutputBytes = 1000});
    // The page builder returns null, so these tools serve for their manifest and texts and not for
    // showing a page.
    tools.push_back(std::make_shared<talvaris::testing::PageTool>(
        std::move(manifest), [](const ToolInputBinding&, const std::string&) { return nullptr; },
        [key = spec.key](const std::string& textKey, const std::string&) {
          // The key is captured by value because the tool outlives the loop's spec. The language
          // argument is ignored, and a text key other than these two gives an empty string.
          if (textKey == key + ".name") return key + " tool";
          if (textKey == key + ".description") return "About " + key;
          return std::string();
        }));
  }
  return std::make_shared<const ToolRegistry>(std::move(tools));
}

struct ToolFamilySpec {
  std::string id = "s-1";
  std::int64_t revision = 2;
  std::string kind = "capability_units";
  std::string capability = "text.stats";
  std::string billing = "one_time";
  std::int64_t units = 1;
  std::int64_t grossMinor = 1900;
  bool listed = false;
  std::optional<std::string> published{};
  // The versions' ids, newest first; each at `grossMinor` plus 100 per step back.
  std::vector<std::string> versions = {"v-1"};
  std::string visibility = "public";
  std::string name = "Offer";
};

// The shape depends on kind and billing: a credit pack has no capabilityKey, credits billing has a
// cost in place of prices, and only recurring billing has a period.
inline kit::Json toolDefinition(const ToolFamilySpec& spec, std::int64_t grossMinor) {
  kit::JsonObjectBuilder definition;
  definition.set("kind", spec.kind);
  definition.set("billingModel", spec.billing);
  if (spec.kind == "capability_units") definition.set("capabilityKey", spec.capability);
  definition.set("names", kit::Json::object({{"pl", spec.name}, {"en", spec.name}, {"de", spec.name}}));
  definition.set("unitsPerPack", spec.units);
  definition.set("visibility", spec.visibility);
  definition.set("providerModes", kit::Json::array({"test"}));
  // `grossMinor` plays no part for credits, so versions of such a family differ by id alone.
  if (spec.billing == "credits") {
    definition.set("creditCost", 5);
  } else {
    definition.set("prices",
                   kit::Json::array({kit::Json::object({{"currency", "PLN"}, {"amountMinor", grossMinor}})}));
  }
  if (spec.billing == "recurring")
    definition.set("period", kit::Json::object({{"unit", "month"}, {"count", 1}}));
  return definition.build();
}

inline kit::Json toolFamily(const ToolFamilySpec& spec) {
  kit::JsonArrayBuilder versions;
  std::int64_t gross = spec.grossMinor;
  // Kind, billing, units and visibility come from the spec for all versions; only the id and the
  // price vary. With 1900 and the ids v-2 and v-1, v-2 costs 1900 and v-1 costs 2000.
  for (const std::string& id : spec.versions) {
    versions.push(kit::Json::object({{"id", id}, {"definition", toolDefinition(spec, gross)}}));
    gross += 100;
  }
  // The code is derived from the id, so families need distinct ids to have distinct codes. An
  // absent published id becomes null and is not left out.
  return kit::Json::object({{"id", spec.id},
                            {"code", "tool_" + spec.id},
                            {"revision", spec.revision},
                            {"listed", spec.listed},
                            {"publishedVersionId", spec.published ? kit::Json(*spec.published) : kit::Json()},
                            {"versions", std::move(versions).build()}});
}

// The row is always enabled; only the permission for public sale can be switched off.
inline kit::Json capabilityRow(const std::string& toolKey, const std::string& capability, bool sale = true) {
  return kit::Json::object(
      {{"toolKey", toolKey}, {"capabilityKey", capability}, {"enabled", true}, {"publicSaleAllowed", sale}});
}

// By default the tool is installed and may be sold, the state in which its status line carries no
// notice.
inline kit::Json policyRow(const std::string& toolKey, const std::string& mode, std::int64_t revision = 4,
                           bool installed = true, bool sale = true) {
  return kit::Json::object({{"toolKey", toolKey},
                            {"accessMode", mode},
                            {"revision", revision},
                            {"installed", installed},
                            {"publicSaleAllowed", sale}});
}

// The vector is taken by value, so its rows can be moved into the array without changing a vector
// the caller still holds.
inline kit::Json list(std::vector<kit::Json> rows) {
  kit::JsonArrayBuilder built;
  for (kit::Json& row : rows) built.push(std::move(row));
  return std::move(built).build();
}

}  // namespace talvaris::platform_pricing::testing
