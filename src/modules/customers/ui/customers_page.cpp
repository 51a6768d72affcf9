// The customers page: the access check, the organization view keyed by its fingerprint, the list's
// phases, adding, editing and the guarded archive or restore through the customer card.
#include "src/modules/customers/ui/customers_page.h"

#include <set>

#include "kit/async/helpers.h"
#include "kit/router/location.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/media_query.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/customers/logic/customer_controller.h"
#include "src/modules/customers/model/customer_capabilities.h"
#include "src/modules/customers/model/customers_definitions.h"
#include "src/modules/customers/texts/customers_keyed_texts.h"
#include "src/modules/customers/ui/customer_card_providers.h"
#include "src/modules/customers/ui/customer_card_record_dialog.h"
#include "src/modules/customers/ui/customer_form_dialog.h"
#include "src/modules/customers/ui/customer_table.h"
#include "src/navigation/talvaris_navigation.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/membership_role.h"
#include "src/shared/controls/app_button.h"
#include "src/shared/controls/app_fields.h"
#include "src/shared/controls/shared_navigation.h"

namespace talvaris::customers {

namespace {

using namespace kit::ui::widget_names;

using Fingerprint = std::optional<ActiveOrganizationContextFingerprint>;

// Turns the optional into the pointer tryFrom takes; with no context it passes null. The result is
// optional as well, and callers must test it before use.
Fingerprint customersFingerprintOf(const std::optional<PlatformContext>& context) {
  return ActiveOrganizationContextFingerprint::tryFrom(context ? &*context : nullptr);
}

// Answers whether the page may show at all. Without a fingerprint the answer is no, whatever the
// role or capabilities.
bool canAccessCustomersCore(kit::ui::WidgetRef& ref, const Fingerprint& fingerprint) {
  if (!fingerprint) return false;
  // Roles other than member are judged by the role alone, so the capability keys are not watched
  // for them.
  if (fingerprint->membershipRole != MembershipRole::member)
    return canUseOrganizationWorkspaceModuleScreen(customersModuleKey, fingerprint->membershipRole);
  // Stays empty while the provider has no value, so a member is judged without any capabilities
  // until the keys arrive. Because the provider is watched, their arrival runs the check again.
  std::set<std::string> keys;
  if (const std::set<std::string>* value =
          ref.watch(currentOrganizationMemberCapabilityKeysProvider).valueOrNull())
    keys = *value;
  return canUseOrganizationWorkspaceModuleScreen(customersModuleKey, fingerprint->membershipRole, keys);
}

class CustomersOrganizationView final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit CustomersOrganizationView(ActiveOrganizationContextFingerprint fingerprint)
      : fingerprint(std::move(fingerprint)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ActiveOrganizationContextFingerprint fingerprint;
};

// Draws the list from watched providers and starts the customer operations as coroutines. Such an
// operation can outlast the view or the organization it began in, so the code after a wait tests
// that before touching the context or reloading.
class CustomersOrganizationViewState final : public kit::ui::ConsumerState<CustomersOrganizationView> {
 public:
  WidgetPtr build(kit::ui::BuildContext& context) override {
    const CustomersTexts strings = CustomersTexts::of(context);
    const std::vector<Customer>& customers = ref().watch(customerControllerProvider);
    const kit::LoadPhase phase = ref().watch(customerLoadStateProvider).phase;
    // These two flags decide which callbacks the table gets. Archiving is checked once more, for
    // the single customer, in archiveOrRestore.
    const bool canManage = ref().watch(currentPersonCanPerformProvider(customers::kManageCapability));
    const bool canArchive = ref().watch(currentPersonCanPerformProvider(customers::kArchiveCapability));
    // The controller is read, not watched: a rebuild comes from the list, phase and permission
    // providers above, and showingArchived and hasActiveSearch are picked up at that moment.
    auto c = controller();
    const bool archived = c->showingArchived();
    // A width of 599 gives the compact header, 600 the wide one.
    const bool compact = kit::ui::MediaQuery::of(context).size.width < 600;
    WidgetPtr toggle =
        make<kit::ui::SingleChildScrollView>(
            keyed<material::SegmentedButton<bool>>(
                Key("customers-archive-switch"),
                material::SegmentedOptions<bool>{
                    .segments = {{false, std::string(strings.text("customerListActive"))},
                                 {true, std::string(strings.text("customerListArchived"))}},
                    .selected = {archived},
                    .onSelectionChanged =
                        [this](const std::set<bool>& selected) {
                          // Dereferencing begin() of an empty set is undefined, so an empty
                          // selection leaves the list as it is.
                          if (selected.empty()) return;
                          kit::spawn(controller()->setShowingArchived(*selected.begin()));
                        }}),
            kit::ui::ScrollOptions{.axis = kit::ui::Axis::horizontal});
    WidgetPtr search = keyed<shared::controls::AppSearchField>(
        Key("customers-search"), std::string(strings.text("customerListSearch")),
        [this](const std::string& text) { controller()->search(text); });
    return make<kit::ui::Padding>(
        kit::ui::EdgeInsets::all(24),
        make<kit::ui::Column>(
            WidgetList{title(context, strings, compact, canManage), kit::ui::SizedBox::ofHeight(16),
                       make<kit::ui::Align>(toggle, kit::ui::Alignment::centerLeft()),
                       kit::ui::SizedBox::ofHeight(12),
                       make<kit::ui::Align>(search, kit::ui::Alignment::centerLeft()),
                       kit::ui::SizedBox::ofHeight(16),
                       make<kit::ui::Expanded>(content(strings, phase, customers, archived,
                                                       c->hasActiveSearch(), canManage, canArchive))},
            kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch}));
  }

 private:
  // Fetched anew on each call, so a callback gets the controller current when it fires, not the
  // one from the build that created it.
  std::shared_ptr<CustomerController> controller() {
    return ref().read(customerControllerProvider.notifier());
  }

  // Three shapes: stacked title and button when compact, a PageHeader when wide, and a bare title
  // when wide without the manage permission. The button appears only with that permission, and
  // onAdd tests the flag again.
  WidgetPtr title(kit::ui::BuildContext& context, const CustomersTexts& strings, bool compact,
                  bool canManage) {
    const material::ThemeData& theme = material::Theme::of(context);
    kit::ui::TextStyle big = theme.textTheme.headlineMedium;
    big.fontWeight = 700;
    const std::string text(strings.text("customerListTitle"));
    auto onAdd = [this, canManage] {
      if (canManage) kit::spawn(onAddCustomer());
    };
    if (compact) {
      WidgetList column{make<kit::ui::Text>(text, kit::ui::TextOptions{.style = big})};
      if (canManage) {
        column.push_back(kit::ui::SizedBox::ofHeight(12));
        column.push_back(keyed<shared::controls::AppButton>(
            Key("customers-add"), std::string(strings.text("customerAdd")),
            shared::controls::AppButtonOptions{.onPressed = onAdd, .icon = "add"}));
      }
      return keyed<kit::ui::Column>(
          Key("customers-header-compact"), std::move(column),
          kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start});
    }
    if (canManage) {
      return keyed<shared::controls::PageHeader>(Key("customers-header"), text,
                                                 std::string(strings.text("customerAdd")), onAdd);
    }
    return keyed<kit::ui::Text>(Key("customers-header"), text, kit::ui::TextOptions{.style = big});
  }

  WidgetPtr centred(WidgetList children) {
    return make<kit::ui::Center>(make<kit::ui::Column>(
        std::move(children), kit::ui::FlexOptions{.mainAxisAlignment = kit::ui::MainAxisAlignment::center,
                                                  .mainAxisSize = kit::ui::MainAxisSize::min}));
  }

  // The phase is settled first; only ready goes on to look at the customers. Any other phase
  // returns a centred message, so rows held from an earlier load are not shown during a reload.
  WidgetPtr content(const CustomersTexts& strings, kit::LoadPhase phase,
                    const std::vector<Customer>& customers, bool archived, bool searching, bool canManage,
                    bool canArchive) {
    // There is no default case, so a phase added to LoadPhase and not listed here would run on
    // into the table code.
    switch (phase) {
      case kit::LoadPhase::idle:
      case kit::LoadPhase::loading:
        return centred({make<material::CircularProgressIndicator>(), kit::ui::SizedBox::ofHeight(12),
                        make<kit::ui::Text>(std::string(strings.text("customerListLoading")))});
      // A refused load and a failed one look the same to the user, and both offer a retry.
      case kit::LoadPhase::failure:
      case kit::LoadPhase::denied:
        return centred({make<kit::ui::Text>(std::string(strings.text("customerListFailed"))),
                        kit::ui::SizedBox::ofHeight(12),
                        keyed<material::FilledButton>(Key("customers-retry"),
                                                      std::string(strings.text("customerListRetry")),
                                                      material::ButtonOptions{.onPressed = [this] {
                                                        kit::spawn(controller()->loadCustomers());
                                                      }})});
      case kit::LoadPhase::empty:
        return centred({make<kit::ui::Text>(
            std::string(strings.text(archived ? "customerListArchivedEmpty" : "customerListEmpty")))});
      case kit::LoadPhase::ready:
        break;
    }
    // A ready list without rows means "no matches" only during a search; otherwise the table is
    // built with its heading and no rows.
    if (customers.empty() && searching)
      return centred({make<kit::ui::Text>(std::string(strings.text("customerListNoMatches")))});
    // The table hands over a reference, but the coroutines take the customer by value. The copy
    // lives in the coroutine frame and survives the first suspension, when the reference may
    // already be gone.
    CustomerTableActions actions{.openCard = [this](const Customer& c) { kit::spawn(openCard(c)); }};
    // Leaving edit or archive unset is how a missing permission removes the buttons; the table has
    // no permission logic of its own.
    if (canManage) actions.edit = [this](const Customer& c) { kit::spawn(edit(c)); };
    if (canArchive) actions.archive = [this](const Customer& c) { kit::spawn(archiveOrRestore(c)); };
    return make<CustomerTable>(customers, archived, std::move(actions));
  }

  // Opens an empty form and confirms with a snack bar only after a save whose list reload also
  // succeeded.
  kit::Future<void> onAddCustomer() {
    // Held in the coroutine frame so this state object outlives the awaits below. It may still
    // have left the tree by then, hence the separate mounted() test.
    auto self = retain();
    // Shared between this coroutine and the form's callback. Closing the form without saving
    // leaves it false, and so does a reload that throws, because it is set after the reload.
    auto saved = std::make_shared<bool>(false);
    std::shared_ptr<CustomerController> list = controller();
    // Captures the controller rather than this, so the reload after a save does not need the view.
    std::function<kit::Future<void>()> onSaved = [list, saved]() -> kit::Future<void> {
      co_await reloadCustomerListAfterSave(list);
      *saved = true;
    };
    std::optional<Customer> none;
    co_await showCustomerFormDialog(context(), std::move(none), std::move(onSaved));
    // mounted() comes before any use of context(), which belongs to a view still in the tree.
    if (!mounted() || !*saved) co_return;
    material::ScaffoldMessenger::of(context()).showSnackBar(
        {.content = std::string(CustomersTexts::of(context()).text("customerListSaved"))});
  }

  // The same form as for adding, here filled with the customer. The list reloads on save, without
  // a snack bar.
  kit::Future<void> edit(Customer customer) {
    auto self = retain();
    std::shared_ptr<CustomerController> list = controller();
    std::function<kit::Future<void>()> onSaved = [list]() { return reloadCustomerListAfterSave(list); };
    std::optional<Customer> edited = std::move(customer);
    co_await showCustomerFormDialog(context(), std::move(edited), std::move(onSaved));
  }

  // The card edits what the list shows: the list reads again once the card closes.
  kit::Future<void> openCard(Customer customer) {
    auto self = retain();
    // The snapshot and session epoch are taken before the card opens, so the code after the wait
    // can tell whether the user has since changed organization or session.
    const ActiveOrganizationContextSnapshot snapshot = ref().read(activeOrganizationContextSnapshotProvider);
    const int epoch = ref().read(sessionAuthEpochProvider);
    // Only the future waits here: the opener stays with the router, which cancels the wait when it goes.
    kit::Future<void> closed = ref().read(appPushLocationUntilClosedProvider)(
        customerCardLocation(customer.id, customer.serviceCompanyId));
    co_await closed;
    // The order matters: mounted() is tested before ref() is used. If any of the three has
    // changed, the reload is skipped, since this view's list no longer matches what the user sees.
    if (!mounted() || ref().read(activeOrganizationContextSnapshotProvider) != snapshot ||
        !sessionEpochIsCurrent(ref(), epoch))
      co_return;
    co_await controller()->loadCustomers();
  }

  // True while the view is mounted and the scope's record is still current. Ask it again after
  // each wait: an earlier answer says nothing about the time after a suspension.
  bool scopeUnchanged(const CustomerCardScope& scope) {
    return mounted() && scopeRecordIsCurrent(ref().container(), scope.record);
  }

  // Reads the customer's card, checks the write permission, lets the record dialog make the
  // change, then reloads the list. The same path serves archiving and restoring.
  kit::Future<void> archiveOrRestore(Customer customer) {
    auto self = retain();
    const CustomerCardScope scope{.record = readScopeRecord(ref().container()), .customerId = customer.id};
    // The current organization must be the one this view was built for and the one the customer
    // belongs to. If either differs, for instance a view for org-1 while the context is already
    // org-2, it ends quietly before reading anything.
    if (scope.record.snapshot.fingerprint != widget().fingerprint ||
        widget().fingerprint.organizationId.value() != customer.serviceCompanyId) {
      co_return;
    }
    kit::ProviderContainer& container = kit::ui::providerContainerOf(context());
    // Keeps the card read alive until the operation ends.
    auto keepAlive = container.listen(customerCardReadProvider(scope), [](const auto*, const auto&) {});
    // The handler only notes the failure; the message waits until the scope has been checked
    // again. The early co_return exits are not failures and show nothing.
    bool failed = false;
    try {
      kit::Future<CustomerCardRead> reading = container.read(customerCardReadProvider(scope).future());
      CustomerCardRead read = co_await reading;
      if (!scopeUnchanged(scope)) co_return;
      // Asked only after the card has been read and for this very customer, so a permission lost
      // since the table was drawn stops the dialog from opening.
      if (!container.read(customerCardCanWriteProvider({.archive = true, .scope = scope}))) co_return;
      CustomerCardRecordDialogOptions options{.scope = scope, .read = read, .relationship = true};
      const bool changed = co_await showCustomerCardRecordDialog(context(), std::move(options));
      // A cancelled dialog returns false and costs no reload. An exception from this reload also
      // lands in the handler below and shows the same message as a failed read.
      if (changed && scopeUnchanged(scope)) co_await controller()->loadCustomers();
    } catch (...) {
      failed = true;
    }
    if (failed && scopeUnchanged(scope)) {
      material::ScaffoldMessenger::of(context()).showSnackBar(
          {.content = std::string(CustomersTexts::of(context()).text("customerReadFailed"))});
    }
  }
};

std::unique_ptr<kit::ui::StateBase> CustomersOrganizationView::createState() const {
  return std::make_unique<CustomersOrganizationViewState>();
}

}  // namespace

// The identifiers are encoded separately for path and query, so a "/" or "&" inside one cannot
// alter the address. Customer c-7 of org-1 gives "/customers/c-7?organizationId=org-1".
std::string customerCardLocation(const CustomerId& customerId, const OrganizationId& organizationId) {
  return "/customers/" + kit::router::encodePathSegment(customerId.value()) +
         "?organizationId=" + kit::router::encodeQueryComponent(organizationId.value());
}

WidgetPtr CustomersPage::build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const {
  const Fingerprint fingerprint =
      customersFingerprintOf(ref.watch(activeOrganizationPlatformContextProvider));
  // This check also guards the dereferences below: it is false whenever the fingerprint is absent.
  if (!canAccessCustomersCore(ref, fingerprint)) {
    return make<kit::ui::Center>(keyed<kit::ui::Text>(
        Key("customers-denied"), std::string(CustomersTexts::of(context).text("customerListDenied"))));
  }
  // Identity, organization, role and access scope make up the key, so a change in any of them
  // replaces the view and its state instead of carrying them into another context. Without an
  // access scope the key simply ends in "|".
  const std::string key = fingerprint->identityId.value() + "|" + fingerprint->organizationId.value() + "|" +
                          std::string(membershipRoleWire(fingerprint->membershipRole)) + "|" +
                          (fingerprint->accessScope ? fingerprint->accessScope->cacheKey() : std::string());
  return keyed<CustomersOrganizationView>(Key(key), *fingerprint);
}

}  // namespace talvaris::customers
