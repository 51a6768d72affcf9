// The commercial configuration's load and guarded write.
#include "src/modules/platform_offer/logic/commercial_configuration.h"

#include "src/core/text_table.h"

namespace talvaris::platform_offer {

kit::Future<CommercialData> loadCommercialData(
    CommercialSwitches switches, std::shared_ptr<const CommercialConfigurationRepository> repository,
    std::optional<std::vector<module_presets::DurablePresetCatalogEntry>> presetEntries,
    PresetEntriesReader readPresets) {
  // showCommercial gates both halves: without it nothing is read and the empty data is returned.
  // The module catalogue switch causes no read here.
  const bool plans = switches.showCommercial && switches.showPlans;
  const bool programs = switches.showCommercial && switches.showPrograms;
  CommercialData data;
  if (plans) {
    data.plans = co_await repository->getBasePlansForPlatformOwner();
    // Presence decides, not content: an empty list that was given still replaces the reader.
    if (presetEntries) {
      data.presets = std::move(*presetEntries);
    } else {
      data.presets = co_await readPresets();
    }
  }
  if (programs) {
    data.programs = co_await repository->getAccessProgramsForPlatformOwner();
    data.availability = co_await repository->getPublicProgramAvailability();
  }
  co_return data;
}

kit::Future<bool> runCommercialWrite(std::shared_ptr<CommercialWriteHost> host, std::string key,
                                     std::function<kit::Future<void>()> action) {
  if (host->saving()) co_return false;
  // Noted before the factor is asked, because the session or acting context can change during that
  // wait; the same value is compared again after the action.
  const std::string noted = host->stamp();
  const bool verified = co_await host->verify();
  if (!verified || !host->shown() || host->stamp() != noted) co_return false;
  host->setSavingKey(key);
  bool saved = false;
  bool failed = false;
  try {
    co_await action();
    // When the section is gone or the stamp differs, there is no reload and no message, and the
    // result is false although the action completed.
    if (host->shown() && host->stamp() == noted) {
      co_await host->refresh();
      // Asked again because the section can disappear during the reload.
      if (host->shown()) {
        host->showMessage(kCommercialSaved);
        saved = true;
      }
    }
  } catch (...) {
    // A throwing reload ends up here just like a throwing action.
    failed = true;
  }
  if (failed && host->shown()) host->showMessage(kCommercialSaveFailed);
  if (host->shown()) host->setSavingKey(std::nullopt);
  co_return saved;
}

std::string programSummary(const CommercialAccessProgram& program,
                           const CommercialProgramAvailability& availability,
                           const ProgramSummaryTexts& texts) {
  // Only the key "beta" counts against the beta places; other keys use the early-access number.
  const std::int64_t remaining =
      program.programKey == "beta" ? availability.betaRemaining : availability.earlyAccessRemaining;
  // The custom-price text stands unless there is a final price, and a currency is added only to a
  // number.
  std::string price = texts.customPrice;
  if (program.finalPrice) {
    price = texts.number(*program.finalPrice);
    if (program.currency) price += " " + *program.currency;
  }
  std::string line = texts.summary;
  line = fillPlaceholder(line, "status", texts.status(program.status));
  line = fillPlaceholder(line, "remaining", std::to_string(remaining));
  // Derived, not read: with 50 places and 12 remaining, 38 are occupied.
  line = fillPlaceholder(line, "occupied", std::to_string(program.maxApprovedOrganizations - remaining));
  line = fillPlaceholder(line, "max", std::to_string(program.maxApprovedOrganizations));
  line = fillPlaceholder(line, "period",
                         program.durationMonths
                             ? fillPlaceholder(texts.months, "count", std::to_string(*program.durationMonths))
                             : texts.customPeriod);
  line = fillPlaceholder(line, "access", program.betaFullAccess ? texts.fullAccess : texts.selectedModules);
  line = fillPlaceholder(line, "price", price);
  // Filled last, so that braces or names inside a description are not replaced by a later step.
  line = fillPlaceholder(line, "description", program.publicDescription.value_or(""));
  return line;
}

}  // namespace talvaris::platform_offer
