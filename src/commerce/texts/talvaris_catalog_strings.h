// TalvarisCatalogStrings: the module catalogue's texts in the scope's language, and the labels of
// commercial models, billing periods, availability states and acquisition intents.
//
//   talvaris::TalvarisCatalogStrings strings(*talvaris::lookupAppLocalizations("pl"));
//   strings.billingPeriod(" Monthly ");   // "Miesięcznie"
#pragma once

#include <span>

#include <optional>
#include <string_view>

#include "src/l10n/area_strings.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris {

enum class TalvarisCatalogAvailabilityState {
  active,
  partiallyActive,
  configurationError,
  requiresDependencies,
  availableFree,
  availableToRequest,
  quoteRequired,
  unavailable,
};
enum class TalvarisCatalogAcquisitionIntent {
  requestFreeActivation,
  requestAccessOrConfirmation,
  requestQuote
};

class TalvarisCatalogStrings : public AreaStrings {
 public:
  using AreaStrings::AreaStrings;
  // The table of AppLocalizations::of(context).
  static TalvarisCatalogStrings of(kit::ui::BuildContext& context);

  std::string_view readOnlyBadge() const;
  std::string_view details() const;
  std::string_view includedRequiresConfirmation() const;
  std::string_view implementationCost() const;
  std::string_view billingPeriodLabel() const;
  std::string_view catalogPriceLabel() const;
  std::string_view noPriceListed() const;
  std::string_view notAQuote() const;
  std::string_view freeLabel() const;
  std::string_view close() const;
  std::string_view noProblemMatches() const;
  std::string_view suggestedModules() const;
  std::string_view modulesSection() const;
  std::string_view problemSearchHint() const;
  std::string_view problemSearchLabel() const;
  std::string_view entitlementsNote() const;
  std::string_view approvalNotice() const;
  std::string_view emptyOffer() const;
  std::string_view retry() const;
  std::string_view loading() const;
  std::string_view missingContext() const;
  std::string_view loadError() const;
  std::string_view accessDenied() const;
  std::string_view title() const;
  std::string_view back() const;
  std::string_view detailsUnavailable() const;

  // Compared exactly; anything else (or none) is the unavailable text.
  std::string_view commercialModel(std::optional<std::string_view> code) const;
  // Trimmed and lower-cased first: month/monthly, year/yearly/annual; anything else is unavailable.
  std::string_view billingPeriod(std::optional<std::string_view> code) const;
  std::string_view availabilityState(TalvarisCatalogAvailabilityState state) const;
  std::string_view acquisitionAction(TalvarisCatalogAcquisitionIntent intent) const;
};

// The rows of talvaris_catalog_texts.inc, sorted by key (for the product's check of every table).
std::span<const TextTableEntry> talvarisCatalogTextTable();

}  // namespace talvaris
