// DeviceStrings: the texts of the devices screens and forms in the scope's language, and the archive
// blocker message built from the blocker codes.
//
//   talvaris::devices::DeviceStrings strings(*talvaris::lookupAppLocalizations("de"));
//   strings.columnModel();   // "Modell"
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "src/l10n/area_strings.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris::devices {

// Why a device cannot be archived.
enum class DeviceArchiveBlockerCode { openServiceRequest, activeMachineServiceWorkOrder, other };

class DeviceStrings : public AreaStrings {
 public:
  using AreaStrings::AreaStrings;
  // The table of AppLocalizations::of(context).
  static DeviceStrings of(kit::ui::BuildContext& context);

  std::string_view accessDenied() const;
  std::string_view add() const;
  std::string_view archiveConfirmLead() const;
  std::string_view archiveConfirmSoftNotice() const;
  std::string_view archiveConfirmTitle() const;
  std::string_view archiveTechnicalFailure() const;
  std::string_view archiveTooltip() const;
  std::string_view cancel() const;
  std::string_view close() const;
  std::string_view columnActions() const;
  std::string_view columnCustomer() const;
  std::string_view columnLocation() const;
  std::string_view columnManufacturer() const;
  std::string_view columnModel() const;
  std::string_view columnSerialNumber() const;
  std::string_view columnStatus() const;
  std::string_view detailsAccessDenied() const;
  std::string_view detailsEditTooltip() const;
  std::string_view detailsInstallationDate() const;
  std::string_view detailsInventoryNumber() const;
  std::string_view detailsLoadError() const;
  std::string_view detailsNotes() const;
  std::string_view detailsWarranty() const;
  std::string_view editTooltip() const;
  std::string_view emDash() const;
  std::string_view empty() const;
  std::string_view emptyArchived() const;
  std::string_view fieldRequired() const;
  std::string_view filterActive() const;
  std::string_view filterArchive() const;
  std::string_view formAssignment() const;
  std::string_view formAssignmentReadOnly() const;
  std::string_view formCompanyAssignment() const;
  std::string_view formCustomerAssignment() const;
  std::string_view formCustomersLoadFailure() const;
  std::string_view formLoadFailure() const;
  std::string_view formLocationsLoadFailure() const;
  std::string_view formMissingCustomer() const;
  std::string_view formNoCustomersForCustomerMode() const;
  std::string_view formNoLocation() const;
  std::string_view formReloadData() const;
  std::string_view formSaveFailure() const;
  std::string_view formSelectCustomer() const;
  std::string_view formUnavailable() const;
  std::string_view formUpdateConflict() const;
  std::string_view loadError() const;
  std::string_view loading() const;
  std::string_view restoreConfirmLead() const;
  std::string_view restoreConfirmTitle() const;
  std::string_view restoreTechnicalFailure() const;
  std::string_view restoreTooltip() const;
  std::string_view retry() const;
  std::string_view save() const;
  std::string_view saving() const;
  std::string_view searchHint() const;
  std::string_view searchNoResults() const;
  std::string_view statusActive() const;
  std::string_view statusBroken() const;
  std::string_view statusInactive() const;
  std::string_view statusRetired() const;
  std::string_view statusService() const;
  std::string_view title() const;

  // "SN: " and the serial number, in every language.
  std::string archiveConfirmSerial(std::string_view serialNumber) const;
  // The two parts joined by one blank (manufacturer and model).
  std::string archiveConfirmDeviceLine(std::string_view first, std::string_view second) const;
  // The message for a set of blocker codes; an empty list reads as "used by another module".
  std::string_view archiveBlockedMessage(std::span<const DeviceArchiveBlockerCode> codes) const;
};

// The rows of device_texts.inc, sorted by key (for the product's check of every table).
std::span<const TextTableEntry> deviceTextTable();

}  // namespace talvaris::devices
