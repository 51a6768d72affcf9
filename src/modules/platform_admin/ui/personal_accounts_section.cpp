// The personal accounts tab.
#include "src/modules/platform_admin/ui/personal_accounts_section.h"

#include "kit/time/time_zone.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/data_table.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "src/modules/platform_admin/logic/personal_accounts.h"
#include "src/modules/platform_admin/texts/platform_admin_texts.h"
#include "src/shared/controls/app_button.h"
#include "src/shared/controls/app_scrollable_table.h"
#include "src/shared/controls/app_surfaces.h"

namespace talvaris::platform_admin {

using namespace kit::ui::widget_names;
namespace controls = shared::controls;

// Shows the personal accounts inside a titled section whose body follows the state of the watched
// accounts provider: a spinner, a failure text with a retry button, an empty text, or the table.
// The table is a separate stateless widget that works only from the list handed to it, so it knows
// nothing of loading or errors. The retry button invalidates the same provider that the section
// watches, which is how a new read gets back to the screen.
WidgetPtr PersonalAccountsTable::build(kit::ui::BuildContext& context) const {
  const PlatformAdminTexts texts = PlatformAdminTexts::of(context);
  // Copies the looked-up text into a string of its own. The lambda holds the local texts by
  // reference, so it must not be stored in a callback that runs after build returns.
  const auto t = [&texts](std::string_view key) { return std::string(texts.text(key)); };
  const auto cell = [](std::string text) -> WidgetPtr { return make<kit::ui::Text>(std::move(text)); };
  std::vector<material::DataRow> rows;
  for (const PlatformPersonalAccount& account : accounts) {
    const std::string name = personalAccountName(account);
    // An account without a name or address gets a placeholder text instead of a blank cell. The
    // cell order here has to match the column order below: person, e-mail, status, creation day.
    rows.push_back(material::DataRow{
        .cells = {cell(name.empty() ? t("personalAccountsUnnamed") : name),
                  cell(account.email.empty() ? t("personalAccountsNoAddress") : account.email),
                  cell(t(account.isActive ? "personalAccountsActive" : "personalAccountsInactive")),
                  cell(personalAccountCreatedDay(account, kit::TimeZone::local()))},
        .key = Key("platform-personal-account-" + account.id.value())});
  }
  return make<controls::AppScrollableTable>(make<material::DataTable>(
      material::DataTableOptions{.columns = {{.label = t("personalAccountsPerson")},
                                             {.label = t("columnEmail")},
                                             {.label = t("columnStatus")},
                                             {.label = t("personalAccountsCreated")}},
                                 .rows = std::move(rows),
                                 .showCheckboxColumn = false}));
}

namespace {

class PlatformPersonalAccountsSectionState final
    : public kit::ui::ConsumerState<PlatformPersonalAccountsSection> {
 public:
  WidgetPtr build(kit::ui::BuildContext& context) override;
};

WidgetPtr PlatformPersonalAccountsSectionState::build(kit::ui::BuildContext& context) {
  kit::ui::WidgetRef& ref = this->ref();
  const PlatformAdminTexts texts = PlatformAdminTexts::of(context);
  const auto t = [&texts](std::string_view key) { return std::string(texts.text(key)); };
  const kit::AsyncValue<std::vector<PlatformPersonalAccount>>& accounts =
      ref.watch(platformPersonalAccountsProvider);
  WidgetPtr body;
  // The order of the checks matters. Loading comes first, so the spinner wins over any error or
  // value held at the same time. Next, an error or a missing value counts as a failure, so the
  // requireValue calls further down are reached only when a value exists.
  if (accounts.isLoading()) {
    body = make<kit::ui::Center>(make<material::CircularProgressIndicator>());
  } else if (accounts.hasError() || !accounts.hasValue()) {
    // The retry callback captures this and asks for the ref again when pressed, rather than
    // keeping the local reference from this build.
    body = make<kit::ui::Column>(
        WidgetList{make<kit::ui::Text>(t("personalAccountsLoadFailed")), kit::ui::SizedBox::ofHeight(12),
                   kit::ui::keyed<controls::AppButton>(
                       Key("platform-personal-accounts-retry"), t("personalAccountsRetry"),
                       controls::AppButtonOptions{
                           .onPressed = [this] { this->ref().invalidate(platformPersonalAccountsProvider); },
                           .icon = "refresh",
                           .semanticsIdentifier = "platform-personal-accounts-retry"})},
        kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start,
                             .mainAxisSize = kit::ui::MainAxisSize::min});
  } else if (accounts.requireValue().empty()) {
    // An empty list is a successful read, so it gets its own text without a retry button, instead
    // of a table with headings and no rows.
    body = make<kit::ui::Text>(t("personalAccountsEmpty"));
  } else {
    body = make<PersonalAccountsTable>(accounts.requireValue());
  }
  // The key, title and introduction are the same in all four states, and only the body changes.
  return kit::ui::keyed<kit::ui::Padding>(
      Key("platform-personal-accounts"), kit::ui::EdgeInsets::all(16),
      make<controls::AppSection>(
          controls::AppSectionOptions{
              .title = t("personalAccountsTitle"), .subtitle = t("personalAccountsIntro"), .icon = "people"},
          std::move(body)));
}

}  // namespace

std::unique_ptr<kit::ui::StateBase> PlatformPersonalAccountsSection::createState() const {
  return std::make_unique<PlatformPersonalAccountsSectionState>();
}

}  // namespace talvaris::platform_admin
