// MaintenanceStrings: the texts of the maintenance plans and the due-maintenance page in the scope's
// language, with the interval, next-due, deactivation and days-overdue texts built from values.
//
//   talvaris::MaintenanceStrings(*talvaris::lookupAppLocalizations("pl")).dueDaysOverdue(1);  // "1 dzień po
//   terminie"
#pragma once

#include <span>

#include <string>
#include <string_view>

#include "src/l10n/area_strings.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris::maintenance {

class MaintenanceStrings : public AreaStrings {
 public:
  explicit MaintenanceStrings(const AppLocalizations& localizations)
      : AreaStrings(localizations), localizations_(&localizations) {}
  // The table of AppLocalizations::of(context).
  static MaintenanceStrings of(kit::ui::BuildContext& context);

  std::string_view addAction() const;
  std::string_view cancel() const;
  std::string_view close() const;
  std::string_view columnStatus() const;
  std::string_view columnTitle() const;
  std::string_view deactivateAction() const;
  std::string_view deactivateErrorUnavailable() const;
  std::string_view deactivateSaving() const;
  std::string_view deactivateTitle() const;
  std::string_view descriptionLabel() const;
  std::string_view detailsNoDescription() const;
  std::string_view detailsNoInstructions() const;
  std::string_view detailsTitle() const;
  std::string_view dueAccessDenied() const;
  std::string_view dueColumnDelay() const;
  std::string_view dueColumnDevice() const;
  std::string_view dueColumnDueDate() const;
  std::string_view dueColumnPlan() const;
  std::string_view dueEmpty() const;
  std::string_view dueLoadError() const;
  std::string_view dueLoading() const;
  std::string_view duePageSubtitle() const;
  std::string_view duePageTitle() const;
  std::string_view dueToday() const;
  std::string_view editTooltip() const;
  std::string_view emDash() const;
  std::string_view empty() const;
  std::string_view fieldRequired() const;
  std::string_view formEditTitle() const;
  std::string_view formErrorDenied() const;
  std::string_view formErrorInvalid() const;
  std::string_view formErrorUnavailable() const;
  std::string_view formInstructionsLabel() const;
  std::string_view formIntervalLabel() const;
  std::string_view formNextDueLabel() const;
  std::string_view formPositiveInteger() const;
  std::string_view formScheduleSection() const;
  std::string_view loadError() const;
  std::string_view retry() const;
  std::string_view save() const;
  std::string_view saving() const;
  std::string_view showDetailsAction() const;
  std::string_view statusActive() const;
  std::string_view statusInactive() const;
  std::string_view title() const;

  // "Interwał: 7 dni" / "Interval: 7 days" / "Intervall: 7 Tage" (no singular form).
  std::string intervalDays(long long days) const;
  std::string nextDue(std::string_view formattedDate) const;
  std::string deactivateMessage(std::string_view planName) const;
  // The count and the singular text for CLDR category "one", the plural text otherwise.
  std::string dueDaysOverdue(int days) const;

 private:
  const AppLocalizations* localizations_;
};

// The rows of maintenance_texts.inc, sorted by key (for the product's check of every table).
std::span<const TextTableEntry> maintenanceTextTable();

}  // namespace talvaris::maintenance
