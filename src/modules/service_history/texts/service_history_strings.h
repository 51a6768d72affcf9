// ServiceHistoryStrings: the texts of the service history and its add-entry dialog in the scope's
// language, with the event type and device status labels.
//
//   talvaris::ServiceHistoryStrings(*talvaris::lookupAppLocalizations("en")).eventType(talvaris::ServiceEventType::repair);
#pragma once

#include <span>

#include <string>
#include <string_view>

#include "src/l10n/area_strings.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris::devices {
// The device's status, of the devices module.
enum class DeviceStatus;
}  // namespace talvaris::devices

namespace talvaris::service_history {

// The service history entry's type.
enum class ServiceEventType;

class ServiceHistoryStrings : public AreaStrings {
 public:
  using AreaStrings::AreaStrings;
  // The table of AppLocalizations::of(context).
  static ServiceHistoryStrings of(kit::ui::BuildContext& context);

  std::string_view addDialogTitle() const;
  std::string_view addEntry() const;
  std::string_view cancel() const;
  std::string_view changeDate() const;
  std::string_view close() const;
  std::string_view columnDate() const;
  std::string_view columnTechnician() const;
  std::string_view columnTitle() const;
  std::string_view columnType() const;
  std::string_view contextChanged() const;
  std::string_view createErrorDenied() const;
  std::string_view createErrorInvalid() const;
  std::string_view createErrorUnavailable() const;
  std::string_view descriptionLabel() const;
  std::string_view detailsNoDescription() const;
  std::string_view detailsTitle() const;
  std::string_view deviceStatusAfterLabel() const;
  std::string_view deviceStatusNoChange() const;
  std::string_view deviceStatusSuggestedHint() const;
  std::string_view deviceStatusSummaryNoChange() const;
  std::string_view empty() const;
  std::string_view eventDateLabel() const;
  std::string_view eventTypeLabel() const;
  std::string_view fieldRequired() const;
  std::string_view historicalEntryStatusHint() const;
  std::string_view loadError() const;
  std::string_view retry() const;
  std::string_view save() const;
  std::string_view saving() const;
  std::string_view title() const;

  std::string_view eventType(ServiceEventType type) const;
  std::string_view deviceStatus(devices::DeviceStatus status) const;
  // "Po zapisaniu status zmieni się z " from " na " to "." and its translations.
  std::string deviceStatusSummaryChange(std::string_view from, std::string_view to) const;
};

// The rows of service_history_texts.inc, sorted by key (for the product's check of every table).
std::span<const TextTableEntry> serviceHistoryTextTable();

}  // namespace talvaris::service_history
