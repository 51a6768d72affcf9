// OrganizationPriceDraft: the draft of one organization price version (a plan variant of a preset, an
// add-on module or bundle, an individual offer): opened from the family's first version or from the
// new-price defaults, compared by its draft state, checked in order when saved and turned into the payload
// of `organization.price_version`. The editor screen drives it; it never writes anywhere itself.
//
//   OrganizationPriceDraft draft = OrganizationPriceDraft::open(inputs);
//   draft.fields.set("name_pl", "Serwis");
//   kit::Json payload = draft.payload();   // or a PriceFieldError, or kit::StateError (incomplete)
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/json/json.h"
#include "src/commerce/commercial_configuration_rows.h"
#include "src/modules/platform_pricing/logic/editor_fields.h"
#include "src/modules/platform_pricing/logic/price_entry.h"

namespace talvaris::platform_pricing {

// The languages of a price's names and the organization limits a price sets, in the editors' order.
inline constexpr std::array<const char*, 3> kPriceLanguages = {"pl", "en", "de"};
inline constexpr std::array<const char*, 4> kOrganizationLimitKeys = {"maxDevices", "maxCustomers",
                                                                      "maxUsers", "maxEmployees"};

// A preset version the editor may price.
struct PresetChoice {
  std::string versionId;
  std::string displayName{};
  std::vector<std::string> moduleKeys{};
  bool publicCatalogue = false;
  std::int64_t versionNumber = 1;
  std::int64_t versionRevision = 0;
  // A new price may target it (category ready, lifecycle published, version and preset not archived).
  bool newTarget = true;
  bool published = true;
  bool archived = false;
  // An individual composition shown only to its owner, with its source organization and request.
  bool individualComposition = false;
  std::optional<std::string> sourceOrganizationId{};
  std::optional<std::string> submissionId{};
};

struct OrganizationPriceInputs {
  std::optional<kit::Json> family{};
  std::optional<std::string> kind{};
  std::optional<std::string> initialPresetVersionId{};
  std::optional<std::string> initialBasePlanId{};
  std::optional<std::string> initialModuleKey{};
  std::optional<std::pair<std::string, std::string>> linkedIntake{};  // intake id, organization id
  kit::Json administration = kit::Json::object();
  std::vector<CommercialBasePlan> basePlans{};
  std::vector<CommercialModuleDefinition> modules{};
  std::vector<PresetChoice> presets{};
  // The active organizations, id to name; `organizationsReady` when the register is loaded without the
  // archived ones.
  std::map<std::string, std::string> organizations{};
  bool organizationsReady = true;
  std::map<std::string, std::string> moduleNames{};
  // "pl", "en" or "de".
  std::string language = "en";
  // A new random request id (a new family's code is "organization_" and its 32 hexadecimal digits).
  std::function<std::string()> requestId{};
};

class OrganizationPriceDraft {
 public:
  static OrganizationPriceDraft open(OrganizationPriceInputs inputs);

  OrganizationPriceInputs in;
  EditorFields fields;
  std::optional<std::string> kind, billingModel, presetVersionId, basePlanId, presetBasePriceVersionId,
      visibility, targetOrganizationId, intakeId, periodUnit, baseChargePolicy, reportingLevel,
      configurationVersionId;
  std::optional<std::int64_t> configurationRevision;
  std::map<std::string, std::string> limitModes;  // limited or unlimited
  bool limitOverride = false;
  bool adoptVariantRevision = false;
  bool reviewPublish = false;
  bool free = false;
  bool inheritPeriod = false;
  std::vector<std::string> modes;  // in the order added
  std::vector<std::string> keys;   // in the order added
  kit::Json limits = kit::Json::object();
  std::vector<PriceEntry> prices;
  std::map<std::string, PriceEntry> annualPrices;
  kit::Json baseData = kit::Json::object();
  kit::Json version = kit::Json::object();
  kit::Json d = kit::Json::object();
  std::string familyCode;

  bool addon() const { return kind == "module" || kind == "bundle"; }
  bool focusedModulePrice() const { return kind == "module" && keys.size() == 1; }
  bool focusedPlanPrice() const { return kind == "preset_variant" && presetVersionId && basePlanId; }
  bool focusedPrice() const { return focusedPlanPrice() || focusedModulePrice(); }
  bool freeSupported() const { return addon() || kind == "preset_variant"; }
  bool annualSupported() const { return addon() && inheritPeriod; }
  const CommercialBasePlan* selectedPlan() const;
  std::optional<kit::Json> currentPresetBase() const;
  std::optional<std::int64_t> variantRevision() const;
  bool canAdoptVariantRevision() const;
  kit::Json variantLimits() const;
  // The preset's module-set price scaled to the draft's period; an empty object when there is none.
  kit::Json basePrice() const;
  // Base plus surcharge (net, tax, gross), when there is a base and exactly one valid surcharge.
  std::optional<PricePreview> presetTotal() const;

  void initializeNewPrice();
  void pickCurrency();
  void bindVariant();
  void selectKeys(std::vector<std::string> chosen) { keys = std::move(chosen); }

  kit::Json draftState() const;
  // The save's checks in order, then the payload; a PriceFieldError for a field, kit::StateError for an
  // incomplete draft.
  kit::Json payload();

 private:
  bool hasPinnedVariant() const;
  std::optional<std::int64_t> pinnedVariantRevision() const;
};

}  // namespace talvaris::platform_pricing
