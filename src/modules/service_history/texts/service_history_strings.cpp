// The ServiceHistoryStrings texts.
#include "src/modules/service_history/texts/service_history_strings.h"

#include "src/modules/devices/model/device.h"
#include "src/modules/service_history/model/service_history_entry.h"

#include <cstddef>
#include <string>

namespace talvaris::service_history {

namespace {

// Turns the one list in service_history_texts.inc into a table, an enum of row positions and the
// label getters, by including it three times under different macros. A getter looks up its row
// through the enum and lets pick() choose the language. Labels that depend on a value, and the
// status summary, have hand-written methods over the same rows.
constexpr TextTableEntry kServiceHistoryTexts[] = {
#define TALVARIS_TEXT(name, pl, en, de) {#name, pl, en, de},
#define TALVARIS_CASE TALVARIS_TEXT
#include "src/modules/service_history/texts/service_history_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT
};
static_assert(isSortedByKey(kServiceHistoryTexts), "service_history_texts.inc stays sorted by name");

// The position of each row in kServiceHistoryTexts.
enum class ServiceHistoryText : std::size_t {
// The enum and the table expand the same rows in the same order, so an enumerator's number is its
// row's index. Both must treat TALVARIS_CASE like TALVARIS_TEXT, or the positions would shift.
#define TALVARIS_TEXT(name, pl, en, de) name,
#define TALVARIS_CASE TALVARIS_TEXT
#include "src/modules/service_history/texts/service_history_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT
};

constexpr const TextTableEntry& serviceHistoryRow(ServiceHistoryText row) {
  return kServiceHistoryTexts[static_cast<std::size_t>(row)];
}

}  // namespace

#define TALVARIS_TEXT(name, pl, en, de)                       \
  std::string_view ServiceHistoryStrings::name() const {      \
    return pick(serviceHistoryRow(ServiceHistoryText::name)); \
  }
// Expands to nothing here, so a TALVARIS_CASE row has a place in the table and the enum but gets
// no getter of its own.
#define TALVARIS_CASE(name, pl, en, de)
#include "src/modules/service_history/texts/service_history_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT

// The last enumerator leaves the switch and shares the final return, so every path returns a text;
// a value outside the enum would also read as maintenance.
std::string_view ServiceHistoryStrings::eventType(ServiceEventType type) const {
  switch (type) {
    case ServiceEventType::inspection:
      return pick(serviceHistoryRow(ServiceHistoryText::eventInspection));
    case ServiceEventType::repair:
      return pick(serviceHistoryRow(ServiceHistoryText::eventRepair));
    case ServiceEventType::failure:
      return pick(serviceHistoryRow(ServiceHistoryText::eventFailure));
    case ServiceEventType::installation:
      return pick(serviceHistoryRow(ServiceHistoryText::eventInstallation));
    case ServiceEventType::maintenance:
      break;
  }
  return pick(serviceHistoryRow(ServiceHistoryText::eventMaintenance));
}

std::string_view ServiceHistoryStrings::deviceStatus(devices::DeviceStatus status) const {
  switch (status) {
    case devices::DeviceStatus::active:
      return pick(serviceHistoryRow(ServiceHistoryText::statusActive));
    case devices::DeviceStatus::inactive:
      return pick(serviceHistoryRow(ServiceHistoryText::statusInactive));
    case devices::DeviceStatus::service:
      return pick(serviceHistoryRow(ServiceHistoryText::statusService));
    case devices::DeviceStatus::broken:
      return pick(serviceHistoryRow(ServiceHistoryText::statusBroken));
    case devices::DeviceStatus::retired:
      break;
  }
  return pick(serviceHistoryRow(ServiceHistoryText::statusRetired));
}

std::string ServiceHistoryStrings::deviceStatusSummaryChange(std::string_view from,
                                                             std::string_view to) const {
  // One pass over the template, so a label that happens to contain "{to}" stays as written.
  const std::string_view text = pick(serviceHistoryRow(ServiceHistoryText::deviceStatusSummaryChangeText));
  std::string out;
  // Copies the template character by character and swaps placeholders as they are met. The steps
  // of 6 and 4 are the lengths of "{from}" and "{to}". Inserted text goes straight to the output
  // and is not scanned again: with from = "{to}" and to = "Broken", the English sentence reads
  // "from {to} to Broken".
  for (std::size_t i = 0; i < text.size();) {
    if (text.substr(i).starts_with("{from}")) {
      out += from;
      i += 6;
    } else if (text.substr(i).starts_with("{to}")) {
      out += to;
      i += 4;
    } else {
      out += text[i++];
    }
  }
  return out;
}

ServiceHistoryStrings ServiceHistoryStrings::of(kit::ui::BuildContext& context) {
  return ServiceHistoryStrings(AppLocalizations::of(context));
}

std::span<const TextTableEntry> serviceHistoryTextTable() {
  return kServiceHistoryTexts;
}

}  // namespace talvaris::service_history
