// The commercial configuration without screens: the section's ordered load (base plans, preset entries,
// access programmes, programme availability, each only when shown) and its one guarded write (one at a
// time, a fresh second factor, the same session and acting context before and after the command, a
// reload, the outcome told) behind CommercialWriteHost; the programme line's summary.
//
//   kit::Future<CommercialData> loading = loadCommercialData(switches, repository, std::nullopt, reader);
//   kit::Future<bool> saving = runCommercialWrite(host, "plan:" + id, archive);
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/async/future.h"
#include "src/commerce/commercial_configuration_repository.h"
#include "src/modules/module_presets/data/module_presets.h"

namespace talvaris::platform_offer {

struct CommercialData {
  std::vector<CommercialBasePlan> plans{};
  std::vector<module_presets::DurablePresetCatalogEntry> presets{};
  std::vector<CommercialAccessProgram> programs{};
  CommercialProgramAvailability availability{};
};

struct CommercialSwitches {
  bool showCommercial = false;
  bool showPlans = false;
  bool showPrograms = false;
  bool showModuleCatalog = false;
  friend bool operator==(const CommercialSwitches&, const CommercialSwitches&) = default;
};

using PresetEntriesReader =
    std::function<kit::Future<std::vector<module_presets::DurablePresetCatalogEntry>>()>;

// Strictly one read after the other; plans and presets only with showCommercial and showPlans (the given
// entries, else `readPresets`), programmes and availability only with showCommercial and showPrograms.
// Any failure fails the whole load.
kit::Future<CommercialData> loadCommercialData(
    CommercialSwitches switches, std::shared_ptr<const CommercialConfigurationRepository> repository,
    std::optional<std::vector<module_presets::DurablePresetCatalogEntry>> presetEntries,
    PresetEntriesReader readPresets);

// What the guarded write asks of the section that runs it; it outlives the section and then answers
// as a section gone.
class CommercialWriteHost {
 public:
  virtual ~CommercialWriteHost() = default;
  virtual bool shown() const = 0;
  // The session auth epoch and acting-context revision as one value (compared for equality).
  virtual std::string stamp() const = 0;
  virtual bool saving() const = 0;
  // Sets or clears the key of the write in progress (rebuilding while shown).
  virtual void setSavingKey(std::optional<std::string> key) = 0;
  // The fresh second factor.
  virtual kit::Future<bool> verify() = 0;
  // Reloads the section's data and awaits it; fails when the load fails.
  virtual kit::Future<void> refresh() = 0;
  // A transient message (its B4Strings sentence), only while shown.
  virtual void showMessage(std::string_view sentence) = 0;
};

inline constexpr std::string_view kCommercialSaved = "configurationSaved";
inline constexpr std::string_view kCommercialSaveFailed = "couldNotSaveConfiguration";

// The guarded write: false at once while another runs; the second factor; false when refused, the
// section gone or the session or acting context changed; then the action under `key`, a reload and
// "configurationSaved" (true), or the save failure text (false). The key is cleared at the end.
kit::Future<bool> runCommercialWrite(std::shared_ptr<CommercialWriteHost> host, std::string key,
                                     std::function<kit::Future<void>()> action);

// The texts a programme line needs, in the shown language.
struct ProgramSummaryTexts {
  std::function<std::string(std::string_view)> status;  // a status word, itself when unknown
  std::string summary;                                  // commercialProgramSummary
  std::string months;                                   // commercialMonths
  std::string customPeriod, fullAccess, selectedModules, customPrice;
  std::function<std::string(const kit::Decimal&)> number;  // the locale's decimal format
};
// The programme's line below its name; the beta programme counts against the beta places.
std::string programSummary(const CommercialAccessProgram& program,
                           const CommercialProgramAvailability& availability,
                           const ProgramSummaryTexts& texts);

}  // namespace talvaris::platform_offer
