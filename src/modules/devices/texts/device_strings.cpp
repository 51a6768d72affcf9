// The DeviceStrings texts.
#include "src/modules/devices/texts/device_strings.h"

#include <cstddef>
#include <string>

namespace talvaris::devices {

namespace {

// Builds the devices' text table and the code that reads it by expanding device_texts.inc three
// times: into rows, into an enum of row positions and into getter definitions. The table and the
// enum come from the same list in the same order, so an enum value is the index of its row. A
// getter passes its row to pick, and archiveBlockedMessage first chooses a row from the blocker
// codes.
constexpr TextTableEntry kDeviceTexts[] = {
#define TALVARIS_TEXT(name, pl, en, de) {#name, pl, en, de},
#define TALVARIS_CASE TALVARIS_TEXT
#include "src/modules/devices/texts/device_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT
};
static_assert(isSortedByKey(kDeviceTexts), "device_texts.inc stays sorted by name");

// The position of each row in kDeviceTexts.
enum class DeviceText : std::size_t {
#define TALVARIS_TEXT(name, pl, en, de) name,
// Both macros add an enum value here, as both add a row above; if one skipped its entries, later
// positions would point at the wrong texts.
#define TALVARIS_CASE TALVARIS_TEXT
#include "src/modules/devices/texts/device_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT
};

constexpr const TextTableEntry& deviceRow(DeviceText row) {
  return kDeviceTexts[static_cast<std::size_t>(row)];
}

}  // namespace

#define TALVARIS_TEXT(name, pl, en, de)          \
  std::string_view DeviceStrings::name() const { \
    return pick(deviceRow(DeviceText::name));    \
  }
// Expands to nothing, so a TALVARIS_CASE row gets no getter and is reached through its DeviceText
// value, as archiveBlockedMessage does.
#define TALVARIS_CASE(name, pl, en, de)
#include "src/modules/devices/texts/device_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT

std::string DeviceStrings::archiveConfirmSerial(std::string_view serialNumber) const {
  return "SN: " + std::string(serialNumber);
}

std::string DeviceStrings::archiveConfirmDeviceLine(std::string_view first, std::string_view second) const {
  return std::string(first) + " " + std::string(second);
}

// Reduces the codes to three flags, so their order and repeats do not matter, then takes one row
// for the combination.
std::string_view DeviceStrings::archiveBlockedMessage(std::span<const DeviceArchiveBlockerCode> codes) const {
  bool request = false, workOrder = false, other = false;
  for (DeviceArchiveBlockerCode code : codes) {
    request |= code == DeviceArchiveBlockerCode::openServiceRequest;
    workOrder |= code == DeviceArchiveBlockerCode::activeMachineServiceWorkOrder;
    other |= code == DeviceArchiveBlockerCode::other;
  }
  // Stays in place when a request is the sole blocker, the one combination that no branch below
  // matches.
  DeviceText row = DeviceText::archiveBlockedRequest;
  if (request && workOrder && other) {
    row = DeviceText::archiveBlockedAll;
  } else if (request && workOrder) {
    row = DeviceText::archiveBlockedRequestAndWorkOrder;
  } else if (request && other) {
    row = DeviceText::archiveBlockedRequestAndOther;
  } else if (workOrder && other) {
    row = DeviceText::archiveBlockedWorkOrderAndOther;
  } else if (!request && !workOrder) {
    // Covers a lone other code and an empty list: with no codes, all three flags are false and
    // this branch is taken.
    row = DeviceText::archiveBlockedOther;
  } else if (workOrder) {
    row = DeviceText::archiveBlockedWorkOrder;
  }
  return pick(deviceRow(row));
}

DeviceStrings DeviceStrings::of(kit::ui::BuildContext& context) {
  return DeviceStrings(AppLocalizations::of(context));
}

std::span<const TextTableEntry> deviceTextTable() {
  return kDeviceTexts;
}

}  // namespace talvaris::devices
