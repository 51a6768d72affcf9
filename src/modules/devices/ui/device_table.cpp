// The device table and the status chip.
#include "src/modules/devices/ui/device_table.h"

#include "kit/ui/basic_layout.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/flex.h"
#include "kit/ui/gesture_detector.h"
#include "kit/ui/icon.h"
#include "kit/ui/lazy_list.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/focusable.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "src/modules/devices/texts/device_strings.h"
#include "src/shared/controls/app_scrollable_table.h"

namespace talvaris::devices {

namespace {

using namespace kit::ui::widget_names;

// Manufacturer, model, serial number, customer, location, status, actions.
constexpr double kColumnWidths[] = {170, 170, 150, 210, 180, 130, 110};
// This height includes the divider under a row: 51 for the cells plus 1 for the line. The list's
// fixed item extent uses the same constant, so both must change together.
constexpr double kRowHeight = 52;
constexpr double kHeadingHeight = 48;
constexpr double kCellPadding = 12;

// The seven widths add up to 1120. Headings, cells and dividers take their sizes from the same
// array, which keeps the columns in line.
const shared::controls::TableColumns kTable{
    .widths = kColumnWidths, .rowHeight = kRowHeight, .cellPadding = kCellPadding};

// Builds the widget key from the shown texts, the ids, the statuses and the archive flag. It calls
// both text callbacks for each device, so they must be set even if no row is ever built: an empty
// std::function would throw here. Unlike the lazy rows, this walks the whole list each time a
// table is constructed.
std::string tableContentKey(const std::vector<Device>& devices, bool archived,
                            const DeviceTableCallbacks& callbacks) {
  std::size_t hash = std::hash<bool>{}(archived);
  const auto mix = [&hash](std::string_view text) {
    // The multiplication runs before the xor, so the order of the texts counts: swapping
    // manufacturer and model changes the key. Overflow simply wraps, as the type is unsigned.
    hash = hash * 1099511628211u ^ std::hash<std::string_view>{}(text);
  };
  for (const Device& d : devices) {
    // The id is mixed in although no column shows it, so two devices with the same texts still
    // produce different keys. The pointers avoid copying the strings.
    for (const std::string* text : {&d.id.value(), &d.manufacturer, &d.model, &d.serialNumber}) mix(*text);
    mix(callbacks.customerText(d));
    mix(callbacks.locationText(d.locationId));
    hash = hash * 31 + static_cast<std::size_t>(d.status);
  }
  // Three devices give "devices-3-" followed by the hash. As long as this string stays equal, the
  // card keeps its key across rebuilds.
  return "devices-" + std::to_string(devices.size()) + "-" + std::to_string(hash);
}

}  // namespace

// The parameter is moved into the shared vector first, so the key must be computed from
// this->devices: the plain name would mean the emptied parameter. This also relies on contentKey
// being declared last in the class, because members are initialised in declaration order.
DeviceTable::DeviceTable(std::vector<Device> devices, bool showingArchived, DeviceTableCallbacks callbacks)
    : devices(std::make_shared<const std::vector<Device>>(std::move(devices))),
      showingArchived(showingArchived),
      callbacks(std::move(callbacks)),
      contentKey(tableContentKey(*this->devices, showingArchived, this->callbacks)) {}

std::string_view deviceStatusLabel(const DeviceStrings& strings, DeviceStatus status) {
  switch (status) {
    case DeviceStatus::active:
      return strings.statusActive();
    case DeviceStatus::inactive:
      return strings.statusInactive();
    case DeviceStatus::service:
      return strings.statusService();
    case DeviceStatus::broken:
      return strings.statusBroken();
    case DeviceStatus::retired:
      return strings.statusRetired();
  }
  // Reached only by a value outside the five enumerators. The switch has no default, so a compiler
  // can warn when a new status lacks a label.
  return strings.statusActive();
}

StatusChipColors statusChipColors(DeviceStatus status, const material::ColorScheme& scheme) {
  switch (status) {
    case DeviceStatus::active:
      return {scheme.successContainer, scheme.onSuccessContainer};
    case DeviceStatus::service:
      return {scheme.warningContainer, scheme.onWarningContainer};
    case DeviceStatus::broken:
      return {scheme.errorContainer, scheme.onErrorContainer};
    // These two leave the switch for the neutral pair below, which also serves a value outside the
    // enumeration.
    case DeviceStatus::inactive:
    case DeviceStatus::retired:
      break;
  }
  return {scheme.surfaceContainerHighest, scheme.onSurfaceVariant};
}

// The label comes from the caller, while both colours come from one statusChipColors call, so text
// and background stay a matching pair. The text style is a copy, so changing it leaves the theme
// alone.
WidgetPtr StatusChip::build(kit::ui::BuildContext& context) const {
  const material::ThemeData& theme = material::Theme::of(context);
  StatusChipColors colors = statusChipColors(status, theme.colorScheme);
  kit::ui::TextStyle style = theme.textTheme.labelMedium;
  style.fontWeight = 700;
  style.color = colors.text;
  return make<kit::ui::Container>(
      kit::ui::ContainerOptions{
          .padding = kit::ui::EdgeInsets::symmetric(10, 4),
          .decoration = kit::ui::BoxDecoration{.color = colors.background,
                                               .borderRadius = kit::ui::BorderRadius::circular(12)}},
      make<kit::ui::Text>(label, kit::ui::TextOptions{.style = style, .maxLines = 1}));
}

WidgetPtr DeviceTable::build(kit::ui::BuildContext& context) const {
  const material::ThemeData& theme = material::Theme::of(context);
  DeviceStrings strings = DeviceStrings::of(context);
  kit::ui::TextStyle headingStyle = theme.textTheme.titleSmall;
  headingStyle.fontWeight = 700;
  const kit::ui::TextStyle bodyStyle = theme.textTheme.bodyMedium;
  const std::string headings[] = {
      std::string(strings.columnManufacturer()), std::string(strings.columnModel()),
      std::string(strings.columnSerialNumber()), std::string(strings.columnCustomer()),
      std::string(strings.columnLocation()),     std::string(strings.columnStatus()),
      std::string(strings.columnActions())};
  WidgetList heading;
  // The count 7 must match kColumnWidths, the headings array and the cell indices 0 to 6 in the
  // row builder. A new column has to be added in all four places.
  for (int i = 0; i < 7; ++i)
    heading.push_back(make<kit::ui::SizedBox>(
        kColumnWidths[i], kHeadingHeight,
        make<kit::ui::Padding>(
            kit::ui::EdgeInsets::symmetric(kCellPadding, 0),
            make<kit::ui::Align>(
                make<kit::ui::Text>(headings[i], kit::ui::TextOptions{.style = headingStyle, .maxLines = 1}),
                kit::ui::Alignment::centerLeft()))));

  // The row builder captures copies instead of this, because the list calls it later, when this
  // widget may already have been replaced. Copying the shared pointer copies no devices.
  const std::shared_ptr<const std::vector<Device>> devicesCopy = devices;
  const bool archived = showingArchived;
  const DeviceTableCallbacks cb = callbacks;
  const kit::ui::Color divider = theme.colorScheme.outlineVariant;
  auto row = [devicesCopy, archived, cb, bodyStyle, divider](kit::ui::BuildContext& c,
                                                             int index) -> WidgetPtr {
    // The reference stays valid during the call because the captured shared pointer owns the
    // vector. The button and tap handlers below outlive the call, so they capture the device by
    // value.
    const Device& device = (*devicesCopy)[static_cast<std::size_t>(index)];
    DeviceStrings s = DeviceStrings::of(c);
    const material::ThemeData& t = material::Theme::of(c);
    WidgetList actions;
    // Archived devices get no edit button even when the callback is set.
    if (!archived && cb.edit) {
      actions.push_back(make<material::IconButton>(
          "edit", material::IconButtonOptions{.onPressed = [cb, device] { cb.edit(device); },
                                              .tooltip = std::string(s.editTooltip()),
                                              .iconSize = 20}));
    }
    // One callback serves both directions. The flag here changes only icon, tooltip and colour;
    // whoever handles the press decides whether it archives or restores.
    if (cb.archiveOrRestore) {
      actions.push_back(make<material::IconButton>(
          archived ? "unarchive" : "archive",
          material::IconButtonOptions{
              .onPressed = [cb, device] { cb.archiveOrRestore(device); },
              .tooltip = std::string(archived ? s.restoreTooltip() : s.archiveTooltip()),
              .iconSize = 20,
              .color = archived ? std::optional<kit::ui::Color>() : t.colorScheme.error}));
    }
    std::string customer = cb.customerText(device);
    std::string location = cb.locationText(device.locationId);
    WidgetPtr line = make<kit::ui::Row>(WidgetList{
        kTable.textCell(0, device.manufacturer, bodyStyle),
        kTable.textCell(1, device.model, bodyStyle),
        kTable.textCell(2, device.serialNumber, bodyStyle),
        kTable.textCell(3, customer, bodyStyle),
        kTable.textCell(4, location, bodyStyle),
        kTable.cell(5, make<StatusChip>(device.status, std::string(deviceStatusLabel(s, device.status)))),
        kTable.cell(6, make<kit::ui::Row>(std::move(actions))),
    });
    // 51 plus the 1 high line gives exactly the 52 of the list's item extent.
    WidgetPtr framed = make<kit::ui::Column>(WidgetList{
        make<kit::ui::SizedBox>(kTable.width(), kRowHeight - 1, std::move(line)),
        make<kit::ui::Container>(
            kit::ui::ContainerOptions{.color = divider, .width = kTable.width(), .height = 1}),
    });
    // Archived rows end here without a tap or focus handler, so openDetails is reachable only from
    // the active list.
    if (archived) return framed;
    kit::ui::GestureDetector::Callbacks gestures;
    gestures.onTap = [cb, device] { cb.openDetails(device); };
    // The handler is copied into the focus options before gestures is moved away in the return
    // below, so this order matters. Keyboard activation and a tap thus run the same action.
    framed = make<material::Focusable>(std::move(framed),
                                       material::FocusableOptions{.onActivate = gestures.onTap});
    return make<kit::ui::GestureDetector>(std::move(gestures), std::move(framed),
                                          kit::ui::HitTestBehavior::opaque);
  };
  // The heading sits outside the list and stays in place while the rows scroll vertically.
  // Expanded gives the list the height left over, which it needs to know which rows are on screen.
  WidgetPtr body = make<kit::ui::Column>(
      WidgetList{
          make<kit::ui::Row>(std::move(heading)),
          make<material::Divider>(),
          make<kit::ui::Expanded>(
              make<kit::ui::ListView>(static_cast<int>(devicesCopy->size()), row,
                                      kit::ui::ListViewOptions{.itemExtent = kRowHeight})),
      },
      kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start});
  // Keyed by what it shows: other content gets a fresh table (rows, scroll area and all).
  return kit::ui::keyed<material::Card>(kit::ui::Key(contentKey),
                                        make<shared::controls::AppScrollableTable>(
                                            kit::ui::SizedBox::ofWidth(kTable.width(), std::move(body))));
}

}  // namespace talvaris::devices
