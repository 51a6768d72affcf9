// The rules of the programme offer: which programmes, plans and modules are offered, the defaults a
// programme and plan give the form, the preset version behind a plan, how typed prices and counts are
// read and checked, the summary's checks (preset, its modules, their dependencies) and the command's
// values. Prices are read exactly ("12,50" is 12.50) and refused with more decimals than the currency has.
//
//   ProgramOfferState offer = ProgramOfferState::opened(input);
//   std::optional<std::string> stop = offerSummaryRefusal(offer, catalogue, validator);
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kit/money/decimal.h"
#include "src/commerce/commercial_configuration_repository.h"
#include "src/modules/module_presets/data/module_presets.h"

namespace talvaris {
class ModuleOfferDependencyValidator;
}

namespace talvaris::platform_admin {

class PlatformOperationsTexts;
using module_presets::DurablePresetCatalogEntry;

struct ProgramOfferForm {
  std::string finalPrice, currency, billingPeriod, durationMonths, maxUsers, maxCustomers, maxDevices,
      ownerNote;
  std::map<std::string, std::string> modulePrices;  // by module id, made on a module's first display
  std::set<std::string> selectedModuleIds;
};

struct ProgramOfferState {
  std::vector<CommercialAccessProgram> activePrograms;  // status "active", in input order
  std::vector<CommercialBasePlan> availablePlans;       // not archived, in input order
  std::vector<CommercialModuleDefinition> modules;      // as given
  std::optional<RecruitmentApplicationId> applicationId;
  std::optional<OrganizationId> companyId;
  std::optional<std::string> programKey;
  std::optional<std::string> planId;
  ProgramOfferForm form;

  // The first active programme and first available plan selected, the defaults applied.
  static ProgramOfferState opened(std::vector<CommercialAccessProgram> programs,
                                  std::vector<CommercialBasePlan> plans,
                                  std::vector<CommercialModuleDefinition> modules,
                                  std::optional<RecruitmentApplicationId> applicationId,
                                  std::optional<OrganizationId> companyId);

  bool isBeta() const { return programKey == std::optional<std::string>("beta"); }
  const CommercialAccessProgram* selectedProgram() const;
  const CommercialBasePlan* selectedPlan() const;
  // Programme price, else plan price; currency likewise (upper case); the plan's period and limits; the
  // programme's months, else 12. Nothing for the beta programme; the note, ticks and prices stay.
  void applyDefaults();
  void selectProgram(const std::string& key);  // and the defaults
  void selectPlan(const std::string& id);      // and the defaults unless beta
  // Not service_cmms, cmms_core or work_orders, not archived, not planned, internal or archived, and a
  // custom module only for the organization it was made for.
  std::vector<CommercialModuleDefinition> availableModules() const;
};

// The published, unarchived preset version the selected plan names; none while the catalogue is not
// loaded.
const DurablePresetCatalogEntry* offerPlanPreset(const ProgramOfferState& offer,
                                                 const std::vector<DurablePresetCatalogEntry>* catalogue);
// The ids of the available modules the preset requires.
std::set<std::string> offerRequiredModuleIds(const ProgramOfferState& offer,
                                             const DurablePresetCatalogEntry* preset);
// The preset's module keys no available module carries, in the preset's order.
std::vector<std::string> offerMissingPresetKeys(const ProgramOfferState& offer,
                                                const DurablePresetCatalogEntry* preset);

// A typed number: trimmed, ',' read as '.'; none when it does not read.
std::optional<kit::Decimal> offerNumber(std::string_view text);
std::optional<std::int64_t> offerInteger(std::string_view text);
// The typed price, else 0 for a free module, else none.
std::optional<kit::Decimal> offerModulePrice(const CommercialModuleDefinition& module,
                                             std::string_view typed);

// The validators' text keys (none when valid). `currency` is the currency as typed (its digits bound a
// price's decimals when it is a code).
std::optional<std::string> offerPriceRefusal(std::string_view text, std::string_view currency);
std::optional<std::string> offerRequiredRefusal(std::string_view text);
std::optional<std::string> offerMonthsRefusal(std::string_view text);
std::optional<std::string> offerLimitRefusal(std::string_view text);
// Only for ticked modules; an empty price passes for a free or generally priced module.
std::optional<std::string> offerModulePriceRefusal(const ProgramOfferState& offer,
                                                   const CommercialModuleDefinition& module);
// Whether every field of the editor is valid (always true for the beta programme).
bool offerFormValid(const ProgramOfferState& offer);

// What stops the summary once the fields are valid, as the message shown: no preset, a preset module
// without a catalogue entry, a dependency without one, a dependency not ticked. None: show the summary.
std::optional<std::string> offerSummaryRefusal(const ProgramOfferState& offer,
                                               const std::vector<DurablePresetCatalogEntry>* catalogue,
                                               const ModuleOfferDependencyValidator& validator,
                                               const PlatformOperationsTexts& texts);

// The ticked and required modules, in the order of the available ones.
std::vector<CommercialModuleDefinition> offerSelectedModules(const ProgramOfferState& offer,
                                                             const DurablePresetCatalogEntry* preset);
// The command's values (beta: 0, PLN, "program", 36).
CommercialProgramOfferRequest offerRequest(const ProgramOfferState& offer,
                                           const DurablePresetCatalogEntry* preset);

}  // namespace talvaris::platform_admin
