// The organization register's table: fixed columns, a heading row and lazily built rows.
#include "src/modules/platform_admin/ui/organization_register_table.h"

#include <algorithm>

#include "kit/intl/date_format.h"
#include "kit/time/date_time.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/flex.h"
#include "kit/ui/gesture_detector.h"
#include "kit/ui/key.h"
#include "kit/ui/lazy_list.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/focusable.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "src/modules/platform_admin/texts/platform_admin_texts.h"
#include "src/modules/platform_admin/ui/platform_admin_parts.h"
#include "src/shared/controls/app_button.h"
#include "src/shared/controls/app_scrollable_table.h"

namespace talvaris::platform_admin {
namespace {

using namespace kit::ui::widget_names;
namespace controls = shared::controls;

// Name, e-mail, access, status, creation date, actions.
constexpr double kRegisterColumnWidths[] = {200, 180, 160, 220, 110, 330};
// Used by the cells, by the height of the body and as the list's item extent; the three must
// agree, or the rows would not fill the body exactly.
constexpr double kRegisterRowHeight = 52;
constexpr double kRegisterHeadingHeight = 48;
// The table shows at most this many rows at once and scrolls the others.
constexpr double kRegisterMaxVisibleRows = 10;

// The heading and the rows are both laid out through this one object, which keeps their columns in
// line.
const controls::TableColumns kRegisterTable{
    .widths = kRegisterColumnWidths, .rowHeight = kRegisterRowHeight, .cellPadding = 12};

// Condenses what the rows show into a widget key. A changed name, status or running write gives
// another key, so the table is replaced instead of keeping rows built for the old content.
std::string registerContentKey(const std::vector<ServiceCompany>& companies, bool archived,
                               const std::set<OrganizationId>& writing) {
  // The two start values only need to differ, so that the current list and the archive get
  // different keys even when both hold the same number of rows.
  std::size_t hash = archived ? 7 : 3;
  const auto mix = [&hash](std::string_view text) {
    // Multiplying before the xor makes the position count: two organizations that change places
    // give another hash. The arithmetic is unsigned, so overflow wraps and is well defined.
    hash = hash * 1099511628211u ^ std::hash<std::string_view>{}(text);
  };
  for (const ServiceCompany& c : companies) {
    mix(c.id.value());
    mix(c.name);
    mix(c.email.value_or(""));
    hash = hash * 31 + static_cast<std::size_t>(c.status);
    // The weights 1, 2 and 4 keep each combination apart: a seeded demo organization with a write
    // running adds 7, and 3 once the write ends. The start and the end of a write thus both change
    // the key.
    hash = hash * 31 + (c.isDemo ? 1 : 0) + (c.demoSeededAt ? 2 : 0) + (writing.contains(c.id) ? 4 : 0);
  }
  return "organization-register-" + std::to_string(companies.size()) + "-" + std::to_string(hash);
}

}  // namespace

// Approving and reactivating both request `active`, so the requested status alone does not tell
// them apart; a caller that words its messages differently has to look at the current status too.
StatusAction statusActionOf(ServiceCompanyStatus status) {
  switch (status) {
    case ServiceCompanyStatus::pendingApproval:
      return {"orgApprove", "check", ServiceCompanyStatus::active};
    case ServiceCompanyStatus::active:
      return {"orgSuspend", "pause", ServiceCompanyStatus::suspended};
    case ServiceCompanyStatus::suspended:
      return {"orgReactivate", "play_arrow", ServiceCompanyStatus::active};
  }
  // Reached only for a value that no case above names; it then offers reactivation.
  return {"orgReactivate", "play_arrow", ServiceCompanyStatus::active};
}

std::string registerDate(const kit::DateTime& createdAt, const std::string& language) {
  return kit::intl::formatDateTime(createdAt, "yMd", language);
}

// The key is computed last, from members already initialized, which follows their order of
// declaration in the class. It has to go through `this->`, because the parameters of the same
// names hide the members and have been moved from by then.
OrganizationRegisterTable::OrganizationRegisterTable(std::vector<ServiceCompany> companies,
                                                     bool showingArchived, OrganizationRowActions actions,
                                                     std::set<OrganizationId> writing)
    : companies(std::make_shared<const std::vector<ServiceCompany>>(std::move(companies))),
      showingArchived(showingArchived),
      actions(std::move(actions)),
      writing(std::move(writing)),
      contentKey(registerContentKey(*this->companies, showingArchived, this->writing)) {}

// Prepares what the rows share and hands the list a closure that builds one row on demand. The
// list may call it after this method has returned, so the closure owns all it uses and does not
// touch `this`.
WidgetPtr OrganizationRegisterTable::build(kit::ui::BuildContext& context) const {
  const material::ThemeData& theme = material::Theme::of(context);
  const PlatformAdminTexts texts = PlatformAdminTexts::of(context);
  kit::ui::TextStyle headingStyle = theme.textTheme.titleSmall;
  headingStyle.fontWeight = 700;
  const kit::ui::TextStyle bodyStyle = theme.textTheme.bodyMedium;
  std::vector<std::string> headings;
  // These keys stand in the order of the column widths and of cells 0 to 5 in the row builder; a
  // new or moved column has to change in all three places.
  for (const char* key :
       {"columnName", "columnEmail", "columnAccess", "columnStatus", "columnCreated", "columnActions"})
    headings.emplace_back(texts.text(key));
  WidgetPtr heading = kRegisterTable.headingRow(headings, headingStyle, kRegisterHeadingHeight);
  // Copies the pointer and not the list, so the closure keeps the organizations alive at the cost
  // of a reference count.
  const std::shared_ptr<const std::vector<ServiceCompany>> rows = companies;
  const bool archived = showingArchived;
  const OrganizationRowActions a = actions;
  // The set is copied once into shared storage, so that further copies of the row closure do not
  // copy it again.
  const std::shared_ptr<const std::set<OrganizationId>> busy =
      std::make_shared<const std::set<OrganizationId>>(writing);
  const kit::ui::Color divider = theme.colorScheme.outlineVariant;
  auto row = [rows, archived, a, busy, bodyStyle, divider](kit::ui::BuildContext& c, int index) -> WidgetPtr {
    const ServiceCompany& company = (*rows)[static_cast<std::size_t>(index)];
    // While this organization's write runs, its buttons wait.
    const bool idle = !busy->contains(company.id);
    // Gives back an empty function while the organization's write runs, and a button without an
    // action is disabled.
    const auto when = [idle](std::function<void()> action) {
      return idle ? action : std::function<void()>();
    };
    // Looked up from the row's own context and not taken from the outer `texts`, as the row is
    // built later. `t` refers to this local, so it must not be captured by a callback that
    // outlives the builder.
    const PlatformAdminTexts s = PlatformAdminTexts::of(c);
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    const std::string id = company.id.value();
    WidgetList buttons;
    if (archived) {
      buttons.push_back(kit::ui::keyed<controls::AppButton>(
          Key("organization-restore-" + id), t("orgRestore"),
          controls::AppButtonOptions{.onPressed = when([a, company] { a.restore(company); }),
                                     .icon = "restore",
                                     .size = controls::AppButtonSize::small,
                                     .semanticsIdentifier = "organization-restore-" + id}));
    } else {
      const StatusAction action = statusActionOf(company.status);
      buttons.push_back(kit::ui::keyed<controls::AppButton>(
          Key("organization-status-" + id), t(action.labelKey),
          controls::AppButtonOptions{.onPressed = when([a, company] { a.statusAction(company); }),
                                     .icon = action.icon,
                                     .size = controls::AppButtonSize::small,
                                     .semanticsIdentifier = "organization-status-" + id}));
      // The reference captures serve only while this row is built. The press callback itself holds
      // `run` and `company` by value, since it fires long after both locals are gone.
      const auto icon = [&](const std::string& key, const char* name, const char* tooltip,
                            std::function<void(const ServiceCompany&)> run) {
        return kit::ui::keyed<material::IconButton>(
            Key(key + id), name,
            material::IconButtonOptions{
                .onPressed = when([run, company] { run(company); }), .tooltip = t(tooltip), .iconSize = 20});
      };
      buttons.push_back(icon("organization-details-", "visibility", "orgDetails", a.openDetails));
      buttons.push_back(icon("organization-edit-", "edit", "orgEdit", a.edit));
      buttons.push_back(icon("organization-archive-", "archive", "orgArchive", a.archive));
    }
    kit::ui::TextStyle nameStyle = bodyStyle;
    nameStyle.fontWeight = 600;
    kit::ui::GestureDetector::Callbacks openName;
    // Opening the details writes nothing, so the name does not go through `when` and stays active
    // during a write. The same callback serves the tap and the activation by keyboard focus.
    openName.onTap = [a, company] { a.openDetails(company); };
    // A missing e-mail and an empty one both show "-", and the access column has the same text in
    // each row.
    WidgetPtr line = make<kit::ui::Row>(WidgetList{
        kRegisterTable.cell(
            0, kit::ui::keyed<kit::ui::GestureDetector>(
                   Key("organization-name-" + id), openName,
                   make<material::Focusable>(
                       make<kit::ui::Text>(company.name,
                                           kit::ui::TextOptions{.style = nameStyle, .maxLines = 1}),
                       material::FocusableOptions{.onActivate = openName.onTap}),
                   kit::ui::HitTestBehavior::opaque)),
        kRegisterTable.textCell(1, company.email && !company.email->empty() ? *company.email : "-",
                                bodyStyle),
        kRegisterTable.textCell(2, t("orgAccessInProfile"), bodyStyle),
        kRegisterTable.cell(3, make<StatusLabel>(company.status)),
        kRegisterTable.textCell(4, registerDate(company.createdAt, s.languageCode()), bodyStyle),
        kRegisterTable.cell(5, make<kit::ui::Row>(std::move(buttons))),
    });
    // The zero padding adds no space; it is there to carry the row's key.
    return kit::ui::keyed<kit::ui::Padding>(Key("organization-row-" + id), kit::ui::EdgeInsets::all(0),
                                            kRegisterTable.framedRow(std::move(line), divider));
  };
  // Three rows give a body of 156, ten give 520, and 25 also give 520 with the rest reached by
  // scrolling.
  const double visible = std::min<double>(static_cast<double>(rows->size()), kRegisterMaxVisibleRows);
  // The heading lies outside the list and so stays in place while the rows scroll. The list needs
  // the fixed height of its box, because a column of minimal size gives it no bound of its own.
  WidgetPtr body = make<kit::ui::Column>(
      WidgetList{
          std::move(heading),
          make<material::Divider>(),
          make<kit::ui::SizedBox>(
              kRegisterTable.width(), visible * kRegisterRowHeight,
              make<kit::ui::ListView>(static_cast<int>(rows->size()), row,
                                      kit::ui::ListViewOptions{.itemExtent = kRegisterRowHeight})),
      },
      kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start,
                           .mainAxisSize = kit::ui::MainAxisSize::min});
  return kit::ui::keyed<controls::AppScrollableTable>(
      Key(contentKey), kit::ui::SizedBox::ofWidth(kRegisterTable.width(), std::move(body)));
}

}  // namespace talvaris::platform_admin
