// The customer analytics section: watches the page of its cursor and shows loading, the failure with a
// retry, or the table with its paging buttons.
#include "src/modules/device_analytics/ui/customer_analytics_section.h"

#include "kit/intl/date_format.h"
#include "kit/intl/number_format.h"
#include "kit/router/location.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/consumer.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/data_table.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "src/identity/session_state_providers.h"
#include "src/l10n/localization_scope.h"
#include "src/modules/customers/ui/customer_module_contracts.h"
#include "src/modules/device_analytics/logic/customer_analytics.h"
#include "src/modules/device_analytics/texts/device_analytics_keyed_texts.h"
#include "src/modules/devices/logic/device_capabilities.h"
#include "src/modules/devices/ui/device_details_page.h"
#include "src/organizations/organization_member_capability_refresh_coordinator.h"
#include "src/platform/membership_role.h"
#include "src/platform/module_key_catalog.h"
#include "src/shared/controls/app_scrollable_table.h"
#include "src/shared/controls/shared_navigation.h"

namespace talvaris::device_analytics {

namespace {

using namespace kit::ui::widget_names;

// Shows a customer's device analytics one page at a time. The widget holds the fixed context
// (organization, customer, snapshot, session epoch) and the state adds only a cursor. build joins
// them into a page key, watches that page and draws progress, a failure with a retry, or the table
// with its paging buttons. Pressing a paging button changes the cursor through setState, which
// leads to a new key and so to another page. Opening a device first checks that the context is
// still the one the widget was built for.
class CustomerAnalyticsSectionWidget final : public kit::ui::ConsumerStatefulWidget {
 public:
  CustomerAnalyticsSectionWidget(OrganizationId organizationId, CustomerId customerId,
                                 ActiveOrganizationContextSnapshot snapshot, std::int64_t authEpoch)
      : organizationId(std::move(organizationId)),
        customerId(std::move(customerId)),
        snapshot(std::move(snapshot)),
        authEpoch(authEpoch) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const OrganizationId organizationId;
  const CustomerId customerId;
  const ActiveOrganizationContextSnapshot snapshot;
  const std::int64_t authEpoch;
};

// Tells a lost or denied context from an ordinary failure. The exception is rethrown to learn its
// type; other types fall through the empty handler to the denial check. Needs a non-null pointer,
// since rethrowing a null one is undefined.
bool isUnavailable(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const StaleActiveOrganizationContextException&) {
    return true;
  } catch (...) {
  }
  return isOrganizationOperationAuthorizationDenial(error);
}

class CustomerAnalyticsSectionState final : public kit::ui::ConsumerState<CustomerAnalyticsSectionWidget> {
 public:
  WidgetPtr build(kit::ui::BuildContext& context) override {
    const DeviceAnalyticsTexts strings = DeviceAnalyticsTexts::of(context);
    // Dates and numbers follow the scope's language and fall back to that of the texts when the
    // scope gives none.
    const std::string language = scopeLanguageCode(context).value_or(strings.languageCode());
    const material::ThemeData& theme = material::Theme::of(context);
    const CustomerAnalyticsPageKey key = pageKey();
    // The key contains cursor_, so a rebuild after paging watches a different page than before.
    const kit::AsyncValue<CustomerAnalyticsPage>& page = ref().watch(customerAnalyticsPageProvider(key));
    WidgetList children{make<kit::ui::Text>(std::string(strings.text("customerAnalyticsTitle")),
                                            kit::ui::TextOptions{.style = theme.textTheme.titleMedium}),
                        make<kit::ui::SizedBox>(-1, 4),
                        make<kit::ui::Text>(std::string(strings.text("customerAnalyticsHint")),
                                            kit::ui::TextOptions{.style = theme.textTheme.bodySmall}),
                        make<kit::ui::SizedBox>(-1, 12)};
    // Loading is tested first, so the progress circle wins even if an earlier value or error is
    // still held. A state with neither value nor error also counts as loading, which leaves the
    // last branch with a value to dereference.
    if (page.isLoading() || (!page.hasValue() && !page.hasError())) {
      children.push_back(make<kit::ui::Center>(
          keyed<material::CircularProgressIndicator>(Key("customer-analytics-loading"))));
    } else if (page.hasError()) {
      // A stale context or a denial reads as "customerUnavailable"; a refused reply, for example,
      // reads as "customerRecordsFailed".
      const char* textKey = isUnavailable(page.error()) ? "customerUnavailable" : "customerRecordsFailed";
      children.push_back(
          keyed<kit::ui::Text>(Key("customer-analytics-error"), std::string(strings.text(textKey))));
      kit::ProviderContainer* container = &kit::ui::providerContainerOf(context);
      children.push_back(make<kit::ui::Align>(
          keyed<material::TextButton>(
              Key("customer-analytics-retry"), std::string(strings.text("retry")),
              material::ButtonOptions{
                  .onPressed = [container,
                                key] { container->invalidate(customerAnalyticsPageProvider(key)); },
                  .icon = make<kit::ui::Icon>("refresh", kit::ui::IconOptions{.size = 18})}),
          kit::ui::Alignment::centerLeft()));
    } else {
      const CustomerAnalyticsPage& value = *page.valueOrNull();
      children.push_back(rows(context, strings, language, value));
      children.push_back(make<kit::ui::SizedBox>(-1, 8));
      children.push_back(paging(strings, value));
    }
    return keyed<material::Card>(
        Key("customer-analytics-section"),
        make<kit::ui::Column>(std::move(children),
                              kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                                   .mainAxisSize = kit::ui::MainAxisSize::min}),
        material::CardOptions{.padding = kit::ui::EdgeInsets::all(16)});
  }

 private:
  // Everything but the cursor comes from the widget. With cursor_ empty the key names the first
  // page; with d2 it names the page after device d2.
  CustomerAnalyticsPageKey pageKey() const {
    return {.afterId = cursor_,
            .customerId = widget().customerId,
            .epoch = widget().authEpoch,
            .organizationId = widget().organizationId,
            .snapshot = widget().snapshot};
  }

  WidgetPtr rows(kit::ui::BuildContext&, const DeviceAnalyticsTexts& strings, const std::string& language,
                 const CustomerAnalyticsPage& page) {
    // An empty page shows a text in place of the table. The paging row is still added by build, so
    // a user on a later page keeps the way back to the first.
    if (page.rows.empty())
      return keyed<kit::ui::Text>(Key("customer-analytics-empty"),
                                  std::string(strings.text("customerRecordsEmpty")));
    std::vector<material::DataRow> rows;
    for (const CustomerAnalyticsRow& row : page.rows) {
      // The press callback needs its own copy of the id, because row refers into the provider's
      // page, which may be gone by the time of the press.
      const DeviceId deviceId = row.deviceId;
      // The time is converted to local before formatting, so the day shown may differ from the one
      // in the reply's offset. A device without a repair date gets the no-data text.
      std::string last = row.lastRepairAt
                             ? kit::intl::formatDateTime(row.lastRepairAt->toLocal(), "yMMMd", language)
                             : std::string(strings.text("dashboardNoData"));
      // The keys are built from the device id, for example "customer-analytics-row-d7". They stay
      // distinct within the table because the reader refuses a page that lists a device twice.
      rows.push_back(material::DataRow{
          .cells = {keyed<material::TextButton>(
                        Key("customer-analytics-device-" + deviceId.value()), row.deviceName,
                        material::ButtonOptions{.onPressed = [this, deviceId] { openDevice(deviceId); }}),
                    make<kit::ui::Text>(kit::intl::formatInteger(row.repairCount, language)),
                    make<kit::ui::Text>(kit::intl::formatDecimal(row.totalRepairCost, language)),
                    keyed<kit::ui::Text>(Key("customer-analytics-last-" + deviceId.value()),
                                         std::move(last))},
          .key = Key("customer-analytics-row-" + deviceId.value())});
    }
    return make<shared::controls::AppScrollableTable>(make<material::DataTable>(material::DataTableOptions{
        .columns = {{.label = std::string(strings.text("customerAnalyticsDevice"))},
                    {.label = std::string(strings.text("customerAnalyticsRepairs")), .numeric = true},
                    {.label = std::string(strings.text("customerAnalyticsCost")), .numeric = true},
                    {.label = std::string(strings.text("customerAnalyticsLastRepair"))}},
        .rows = std::move(rows),
        .showCheckboxColumn = false}));
  }

  // Offers the first page and the next page, with no step back. Of three pages, the first shows
  // only next, the second shows both and the third shows only first; a single page gives an empty
  // row.
  WidgetPtr paging(const DeviceAnalyticsTexts& strings, const CustomerAnalyticsPage& page) {
    WidgetList buttons;
    if (cursor_) {
      buttons.push_back(keyed<material::TextButton>(
          Key("customer-analytics-first-page"), std::string(strings.text("customerFirstPage")),
          material::ButtonOptions{.onPressed = [this] { setState([this] { cursor_.reset(); }); }}));
    }
    if (page.hasMore) {
      // The gap is added only when the first-page button stands before it.
      if (!buttons.empty()) buttons.push_back(make<kit::ui::SizedBox>(8, -1));
      // Copied so that the callback does not depend on the page object. The reader sets nextId
      // whenever hasMore is true, so a press moves to a real cursor.
      std::optional<DeviceId> next = page.nextId;
      buttons.push_back(keyed<material::TextButton>(Key("customer-analytics-next-page"),
                                                    std::string(strings.text("customerNextPage")),
                                                    material::ButtonOptions{.onPressed = [this, next] {
                                                      setState([this, next] { cursor_ = next; });
                                                    }}));
    }
    return make<kit::ui::Row>(std::move(buttons));
  }

  // Only within the context the section was built for.
  void openDevice(const DeviceId& deviceId) {
    // Must come before ref() and widget() are used, as the press may arrive after the section has
    // been removed.
    if (!mounted()) return;
    // If the organization snapshot or the session has changed since the section was built, the
    // press does nothing.
    if (ref().read(activeOrganizationContextSnapshotProvider) != widget().snapshot ||
        !sessionEpochIsCurrent(ref(), widget().authEpoch)) {
      return;
    }
    ref().read(appPushLocationProvider)(devices::deviceDetailsLocation(deviceId));
  }

  // The last device of the page before; empty on the first page.
  std::optional<DeviceId> cursor_;
};

// Defined down here because the state class must be complete before it can be created.
std::unique_ptr<kit::ui::StateBase> CustomerAnalyticsSectionWidget::createState() const {
  return std::make_unique<CustomerAnalyticsSectionState>();
}

}  // namespace

std::shared_ptr<const kit::ui::Widget> customerAnalyticsSection(OrganizationId organizationId,
                                                                CustomerId customerId,
                                                                ActiveOrganizationContextSnapshot snapshot,
                                                                std::int64_t authEpoch) {
  // Customer c1 with snapshot epoch 3 and session epoch 2 gives "customer-analytics-c1-3-2", so a
  // change in one of the three changes the key. It must be built before the moves below, which
  // take customerId and snapshot.
  Key key("customer-analytics-" + customerId.value() + "-" + std::to_string(snapshot.epoch) + "-" +
          std::to_string(authEpoch));
  return keyed<CustomerAnalyticsSectionWidget>(std::move(key), std::move(organizationId),
                                               std::move(customerId), std::move(snapshot), authEpoch);
}

std::shared_ptr<const customers::CustomerModuleAction> deviceAnalyticsCustomerContribution() {
  static const auto action =
      std::make_shared<const customers::CustomerModuleAction>(customers::CustomerModuleActionOptions{
          .key = customers::CustomerModuleActionKey("customer_device_analytics"),
          .requiredModuleKey = module_keys::deviceAnalytics(),
          .displayNameKey = "moduleDeviceAnalyticsName",
          .iconKey = "analytics",
          .sortOrder = 300,
          .sectionBuilder = [](const customers::CustomerModuleSectionArguments& a)
              -> std::shared_ptr<const kit::ui::Widget> {
            // The customer's serviceCompanyId serves as the organization. loadPage compares it
            // with the snapshot's organization, so a mismatch ends in the unavailable text and no
            // call is made.
            return customerAnalyticsSection(a.customer.serviceCompanyId, a.customer.id, a.snapshot,
                                            a.authEpoch);
          },
          .requiredReadCapability = std::string(devices::kViewCapability),
          .allowedRoleKeys = {MembershipRole::owner}});
  return action;
}

}  // namespace talvaris::device_analytics
