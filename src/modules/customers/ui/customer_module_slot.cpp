// The customer card's module action slot, its records section and the records page provider.
#include "src/modules/customers/ui/customer_module_slot.h"

#include "kit/async/helpers.h"
#include "kit/async/request_clock.h"
#include "kit/core/errors.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/identity/session_state_providers.h"
#include "src/l10n/app_localizations.h"
#include "src/modules/customers/model/customer_capabilities.h"
#include "src/modules/customers/model/customers_definitions.h"
#include "src/modules/customers/texts/customers_keyed_texts.h"
#include "src/modules/customers/ui/customer_card_contributions.h"
#include "src/modules/customers/ui/customer_dialog_support.h"
#include "src/navigation/talvaris_navigation.h"
#include "src/organizations/current_organization_module_resolution.h"
#include "src/organizations/organization_member_capability_catalog.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/organization_member_capability_refresh_coordinator.h"
#include "src/organizations/organization_member_capability_session_provider.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/dashboard_module_data_revision.h"
#include "src/platform/membership_role.h"
#include "src/platform/module_access_decision.h"
#include "src/platform/texts/module_display_names.h"
#include "src/shared/controls/app_button.h"
#include "src/shared/controls/shared_navigation.h"

namespace talvaris::customers {
namespace {

using namespace kit::ui::widget_names;

// Maps an action's iconKey to the icon name the button draws. A contribution with an open callback
// needs its iconKey here, because the slot throws when it builds a button for an unknown key; an
// action that has just a section isn't looked up.
const std::map<std::string, std::string>& actionIcons() {
  static const std::map<std::string, std::string> icons{{"locations", "location_on"},
                                                        {"portal", "person"},
                                                        {"analytics", "analytics"},
                                                        {"service_requests", "support_agent"},
                                                        {"devices", "precision_manufacturing"},
                                                        {"work_orders", "assignment"}};
  return icons;
}

// The customers texts win when they hold the key; any other key is resolved as a module display
// name. A key added to the customers texts therefore hides a module name with the same key.
std::string textOrModuleName(kit::ui::BuildContext& context, const std::string& key) {
  if (CustomersTexts::hasKey(key)) return std::string(CustomersTexts::of(context).text(key));
  return resolveModuleDisplayName(AppLocalizations::of(context), key);
}

// Counts access as granted only when it has finished loading without an error and the decision
// allows it. A decision that is present during a reload doesn't count, so the action leaves the
// slot until the reload ends.
bool settledAllowed(const kit::AsyncValue<ModuleAccessDecision>& access) {
  const ModuleAccessDecision* decision = access.valueOrNull();
  return !access.isLoading() && !access.hasError() && decision != nullptr && decision->isAllowed();
}

// State of the action slot. build decides which buttons and sections appear, and openAction
// repeats the checks when a button is pressed, because access can change between drawing and
// pressing. Both rest on current(), which ties the slot to the organization context and session it
// was created for.
class ActionSlotState final : public kit::ui::ConsumerState<CustomerModuleActionSlot> {
  void initState() override {
    // The snapshot and epoch are taken once, when the state is created. didUpdateWidget doesn't
    // renew them, so a state can't slide into another organization or session; current() then
    // fails and the slot stays empty.
    opened_ = widget().openedSnapshot;
    epoch_ = widget().authEpoch;
  }

  // Cancels opens that are still waiting for their access check when something they rely on has
  // changed. If the phone number is edited during the wait, the ticket taken by openAction is no
  // longer the latest and the dialog doesn't open with the old customer. A customer field not
  // compared here doesn't cancel a waiting open.
  void didUpdateWidget(const CustomerModuleActionSlot& old) override {
    const Customer& a = old.customer;
    const Customer& b = widget().customer;
    const bool same = a.id == b.id && a.serviceCompanyId == b.serviceCompanyId &&
                      a.updatedAt == b.updatedAt && a.name == b.name && a.email == b.email &&
                      a.phone == b.phone && a.nip == b.nip && a.address == b.address &&
                      old.openedFingerprint == widget().openedFingerprint &&
                      old.openedSnapshot == widget().openedSnapshot && old.authEpoch == widget().authEpoch &&
                      old.readOnly == widget().readOnly;
    if (!same) clock_.invalidate();
  }

  // True while the live context is the one the slot was opened in: same snapshot and session
  // epoch, a fingerprint equal to the widget's, a workspace role, and a customer of that same
  // organization. The fingerprint is optional, so its presence is tested before the later lines
  // use it. The values are read without subscribing, so build has to watch them itself.
  bool current() {
    kit::ui::WidgetRef& r = ref();
    const ActiveOrganizationContextSnapshot now = r.read(activeOrganizationContextSnapshotProvider);
    if (now != opened_ || !sessionEpochIsCurrent(r, epoch_)) return false;
    if (!now.fingerprint || *now.fingerprint != widget().openedFingerprint) return false;
    if (!isOrganizationWorkspaceActor(now.fingerprint->membershipRole)) return false;
    return widget().customer.serviceCompanyId == now.fingerprint->organizationId.value();
  }

  // listen is true during build, where a role change must redraw the slot, and false in
  // openAction, where just the present value matters. No context or no active membership gives no
  // role, and personCanRead then refuses.
  std::optional<MembershipRole> role(bool listen) {
    kit::ui::WidgetRef& r = ref();
    const std::optional<PlatformContext>& context = listen
                                                        ? r.watch(activeOrganizationPlatformContextProvider)
                                                        : r.read(activeOrganizationPlatformContextProvider);
    if (!context) return std::nullopt;
    const OrganizationMembership* membership = context->activeMembership();
    if (membership == nullptr) return std::nullopt;
    return membership->role;
  }

  // Returns the member's capability keys as resolved for the opened snapshot and epoch. A missing
  // session or keys that can't be resolved give an empty set, so uncertainty ends in fewer rights
  // and not more.
  std::set<std::string> grants(bool listen) {
    kit::ui::WidgetRef& r = ref();
    const kit::AsyncValue<std::set<std::string>>& keys =
        listen ? r.watch(currentOrganizationMemberCapabilityKeysProvider)
               : r.read(currentOrganizationMemberCapabilityKeysProvider);
    std::shared_ptr<OrganizationMemberCapabilitySession> session =
        r.read(organizationMemberCapabilitySessionProvider);
    if (!session) return {};
    return resolvedOrganizationMemberCapabilityKeysForUi(keys, *session, &opened_, static_cast<int>(epoch_))
        .value_or(std::set<std::string>{});
  }

  // Goes from the coarse to the fine check: the role must be in the action's list, then
  // capabilities decide. Keys are fetched for members alone; an owner is judged by role with an
  // empty set. A declared read capability decides by itself. Without one, access to the module's
  // screen is enough, or else its manage capability, such as devices.manage for the module
  // devices.
  bool personCanRead(const CustomerModuleAction& action, bool listen = true) {
    const std::optional<MembershipRole> r = role(listen);
    if (!r) return false;
    const auto& allowed = action.allowedRoleKeys();
    if (std::find(allowed.begin(), allowed.end(), *r) == allowed.end()) return false;
    const std::set<std::string> granted =
        *r == MembershipRole::member ? grants(listen) : std::set<std::string>{};
    const auto& o = action.options();
    if (o.requiredReadCapability)
      return personCanPerformOrganizationCapability(*o.requiredReadCapability, granted, r);
    if (canUseOrganizationWorkspaceModuleScreen(o.requiredModuleKey, r, granted)) return true;
    return personCanPerformOrganizationCapability(o.requiredModuleKey.value() + ".manage", granted, r);
  }

  // Acting includes reading: an action whose section the person may not see gets no button either.
  // Without a required action capability, the right to read is enough.
  bool personCanAct(const CustomerModuleAction& action, bool listen = true) {
    if (!personCanRead(action, listen)) return false;
    const auto& o = action.options();
    if (!o.requiredActionCapability) return true;
    const std::optional<MembershipRole> r = role(listen);
    const std::set<std::string> granted =
        r == MembershipRole::member ? grants(listen) : std::set<std::string>{};
    return personCanPerformOrganizationCapability(*o.requiredActionCapability, granted, r);
  }

  // Opens the action's dialog after checking twice, once before and once after a new access
  // decision. The checks ahead of the wait avoid a pointless request; those after it catch what
  // changed meanwhile. A refusal at any point ends without a message.
  kit::Future<void> openAction(std::shared_ptr<const CustomerModuleAction> action) {
    // Holds the state alive through the waits below, since the card can be closed while they run.
    // Being alive isn't the same as being on screen, so mounted() is still tested afterwards.
    auto self = retain();
    const Customer customer = widget().customer;
    // The customer copy above and this ticket are taken together, before the first wait. If the
    // widget changes later, the ticket is outdated and the copy isn't used.
    const kit::RequestClock<>::Ticket generation = clock_.current();
    const auto& o = action->options();
    if (!o.open || !current() || (o.requiresWrite && widget().readOnly) || !personCanAct(*action, false))
      co_return;
    // Drops the held resolution and access decision first, so that the read below doesn't settle
    // for the answer the button was drawn with.
    ref().invalidate(currentOrganizationModuleResolutionProvider);
    ref().invalidate(currentModuleAccessProvider(o.requiredModuleKey));
    ModuleAccessDecision decision = ModuleAccessDecision::denied(ModuleAccessDenialReason::moduleNotEnabled);
    try {
      kit::Future<ModuleAccessDecision> access =
          ref().read(currentModuleAccessProvider(o.requiredModuleKey).future());
      decision = co_await std::move(access);
    } catch (...) {
      co_return;
    }
    if (!decision.isAllowed() || (o.requiresWrite && widget().readOnly)) co_return;
    // mounted() comes first because the other checks use the widget and ref of a state that may
    // have left the tree. Read-only mode was tested again just above, as it can change during the
    // wait too.
    if (!mounted() || !current() || !clock_.isLatest(generation) || !personCanAct(*action, false)) co_return;
    CustomerModuleOpenArguments arguments{.context = &context(),
                                          .customer = customer,
                                          .openedFingerprint = widget().openedFingerprint,
                                          .openedSnapshot = opened_,
                                          .authEpoch = epoch_};
    kit::Future<void> opened = o.open(std::move(arguments));
    co_await std::move(opened);
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    // The results of the next two watches are dropped on purpose. They subscribe the slot to the
    // context snapshot and the session epoch, which current() merely reads; without them a change
    // of organization would leave old buttons on screen.
    kit::ui::WidgetRef& r = ref();
    (void)r.watch(activeOrganizationContextSnapshotProvider);
    (void)r.watch(sessionAuthEpochProvider);
    const std::shared_ptr<const CustomerModuleActionRegistry>& registry =
        r.watch(customerModuleActionRegistryProvider);
    // The zero-size box carries the same key as the filled slot, so the slot can be found by that
    // key whether or not it shows anything.
    auto empty = [] {
      return kit::ui::keyed<kit::ui::SizedBox>(kit::ui::Key("customer_module_action_slot"), 0, 0);
    };
    if (!registry || registry->actions().empty() || !current()) return empty();
    WidgetList buttons;
    WidgetList sections;
    // The registry is already sorted, so its order is the order on the card. An action may add a
    // section, a button or both; sections and buttons are gathered apart because the buttons share
    // one wrapping row above the sections.
    for (const std::shared_ptr<const CustomerModuleAction>& action : registry->actions()) {
      const auto& o = action->options();
      if (!settledAllowed(r.watch(currentModuleAccessProvider(o.requiredModuleKey)))) continue;
      if (!personCanRead(*action)) continue;
      if (o.sectionBuilder) {
        CustomerModuleSectionArguments arguments{.context = &context,
                                                 .customer = widget().customer,
                                                 .snapshot = opened_,
                                                 .authEpoch = epoch_,
                                                 .readOnly = widget().readOnly};
        if (!sections.empty() || !buttons.empty()) sections.push_back(kit::ui::SizedBox::ofHeight(16));
        sections.push_back(std::const_pointer_cast<kit::ui::Widget>(o.sectionBuilder(arguments)));
      }
      // The section above needs just the right to read, while a button also needs the right to
      // act. In read-only mode an action marked requiresWrite loses its button but keeps its
      // section, which is told about the mode through its arguments.
      if (o.open && personCanAct(*action) && !(o.requiresWrite && widget().readOnly)) {
        auto icon = actionIcons().find(o.iconKey);
        if (icon == actionIcons().end())
          throw kit::ArgumentError(std::string("iconKey: ") + kMissingPresentationIcon + " (" + o.iconKey +
                                   ")");
        // The press handler holds its own shared pointer to the action, so the action outlives a
        // registry that is replaced while the button is still there. The key ends in the action's
        // key, which is unique within a registry.
        buttons.push_back(kit::ui::keyed<shared::controls::AppButton>(
            kit::ui::Key("customer_module_action_" + action->key().value()),
            textOrModuleName(context, o.displayNameKey),
            shared::controls::AppButtonOptions{
                .onPressed = [this, action] { kit::spawn(openAction(action)); },
                .icon = icon->second,
                .variant = shared::controls::AppButtonVariant::secondary,
                .size = shared::controls::AppButtonSize::medium}));
      }
    }
    if (buttons.empty() && sections.empty()) return empty();
    WidgetList column;
    if (!buttons.empty())
      column.push_back(
          make<kit::ui::Wrap>(std::move(buttons), kit::ui::WrapOptions{.spacing = 8, .runSpacing = 8}));
    if (!sections.empty() && !buttons.empty()) column.push_back(kit::ui::SizedBox::ofHeight(16));
    for (WidgetPtr& section : sections) column.push_back(std::move(section));
    return kit::ui::keyed<kit::ui::Padding>(
        kit::ui::Key("customer_module_action_slot"), kit::ui::EdgeInsets::only(0, 16, 0, 0),
        make<kit::ui::Column>(std::move(column),
                              kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                                   .mainAxisSize = kit::ui::MainAxisSize::min}));
  }

  ActiveOrganizationContextSnapshot opened_;
  std::int64_t epoch_ = 0;
  kit::RequestClock<> clock_;
};

[[noreturn]] void recordsStale() {
  throw StaleActiveOrganizationContextException();
}

// Loads one page in fixed steps: confirm the scope, ask for access to the customers module, then
// to the source module, then for the person's rights, and fetch last. After each wait the context
// is checked again, so an answer that arrives after an organization switch ends as a stale error.
// The key is taken by value because the coroutine uses it after its caller has returned.
kit::Future<CustomerModuleRecordPage> loadRecordsPage(kit::Ref ref, CustomerModuleRecordsPageKey key) {
  const CustomerModuleRecordsScope& scope = key.scope;
  const std::shared_ptr<const CustomerModuleRecordsSpec> spec = key.spec;
  // Snapshot, epoch and data revision are watched before the first wait, so a change in one of
  // them runs the load again. After a wait the code uses read, which adds no subscription.
  const ActiveOrganizationContextSnapshot snapshot = ref.watch(activeOrganizationContextSnapshotProvider);
  const int epoch = ref.watch(sessionAuthEpochProvider);
  // The revision's value isn't used. Watching it reloads the page when the source module's data
  // for this organization is marked as changed.
  DashboardModuleDataRevisionKey revision{spec->options().sourceModule, scope.customer.organizationId()};
  (void)ref.watch(dashboardModuleDataRevisionProvider(revision));
  // Tests mounted() first, since the provider may have been dropped during a wait and its ref must
  // not be read then.
  auto isCurrent = [&ref, scope] {
    return ref.mounted() && ref.read(activeOrganizationContextSnapshotProvider) == scope.snapshot &&
           sessionEpochIsCurrent(ref, scope.epoch);
  };
  // The fingerprint's presence is tested before the lines that look into it; the order of these
  // conditions matters. The scope must also name the organization that is active now.
  if (snapshot != scope.snapshot || epoch != scope.epoch || !snapshot.fingerprint ||
      snapshot.fingerprint->organizationId != scope.customer.organizationId() ||
      !isOrganizationWorkspaceActor(snapshot.fingerprint->membershipRole))
    recordsStale();
  kit::Future<ModuleAccessDecision> customersRead =
      ref.read(currentModuleAccessProvider(customersModuleKey).future());
  const ModuleAccessDecision customers = co_await std::move(customersRead);
  if (!isCurrent()) recordsStale();
  kit::Future<ModuleAccessDecision> sourceRead =
      ref.read(currentModuleAccessProvider(spec->options().sourceModule).future());
  const ModuleAccessDecision source = co_await std::move(sourceRead);
  if (!isCurrent()) recordsStale();
  kit::Future<CapabilityRights> rightsRead = readCurrentPersonRightsIn(ref, *snapshot.fingerprint);
  const CapabilityRights rights = co_await std::move(rightsRead);
  if (!isCurrent()) recordsStale();
  // All four must hold: both modules open to the organization, and the person allowed to view
  // customers as well as the source module's records. Otherwise fetch isn't called and the denial
  // at the end is thrown.
  if (customers.isAllowed() && source.isAllowed() && rights.canPerform(customers::kViewCapability) &&
      rights.canPerform(spec->options().requiredReadCapability)) {
    try {
      kit::Future<kit::Json> fetched = spec->options().fetch(scope.customer, key.afterId);
      const kit::Json reply = co_await std::move(fetched);
      // Checked before parsing, so a late reply is reported as stale and not as a malformed page.
      if (!isCurrent()) recordsStale();
      co_return spec->parse(reply, scope.customer);
    } catch (const StaleActiveOrganizationContextException&) {
      throw;
    } catch (...) {
      // Failures of fetch and parse arrive here. They are passed to the denial report just when
      // the context is still current, so a refusal meant for an earlier organization or session
      // doesn't touch the present one. The same error is then thrown on for the section to show.
      std::exception_ptr error = std::current_exception();
      if (isCurrent())
        reportThrownOrganizationOperationAuthorizationDenied(
            ref, error, ScopeRecord{static_cast<int>(scope.epoch), scope.snapshot});
      std::rethrow_exception(error);
    }
  }
  throw OrganizationOperationAuthorizationDeniedException("Module records unavailable");
}

// Shows one page of records at a time. afterId_ chooses the page through key(), and drawing,
// refreshing and opening a record all go through that same key, so they refer to the same held
// page.
class RecordsSectionState final : public kit::ui::ConsumerState<CustomerModuleRecordsSection> {
  CustomerModuleRecordsPageKey key() const {
    return {.afterId = afterId_, .scope = widget().scope, .spec = widget().spec};
  }

  // Looks the pressed record up by id in the page held now and passes that one to routeFor, not
  // the copy in the button. Nothing happens while the page reloads, after an error, after a
  // context change or when the record is gone. Ids are unique within a page because parse refuses
  // repeats.
  void open(const CustomerModuleRecord& record) {
    if (!mounted()) return;
    kit::ui::WidgetRef& r = ref();
    if (r.read(activeOrganizationContextSnapshotProvider) != widget().scope.snapshot ||
        !sessionEpochIsCurrent(r, widget().scope.epoch))
      return;
    const kit::AsyncValue<CustomerModuleRecordPage>& page = r.read(customerModuleRecordsPageProvider(key()));
    if (page.isLoading() || page.hasError() || !page.valueOrNull()) return;
    for (const CustomerModuleRecord& held : page.valueOrNull()->records) {
      if (held.id != record.id) continue;
      r.read(appPushLocationProvider)(widget().spec->options().routeFor(held));
      return;
    }
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const CustomersTexts s = CustomersTexts::of(context);
    const material::ThemeData& theme = material::Theme::of(context);
    const kit::AsyncValue<CustomerModuleRecordPage>& page =
        ref().watch(customerModuleRecordsPageProvider(key()));
    const auto& o = widget().spec->options();
    // Invalidates the page on display alone. The key is worked out when the button is pressed, so
    // it follows the paging.
    auto refresh = [this] { ref().invalidate(customerModuleRecordsPageProvider(key())); };
    WidgetList column{make<kit::ui::Wrap>(
        WidgetList{
            make<kit::ui::Text>(textOrModuleName(context, o.titleKey),
                                kit::ui::TextOptions{.style = theme.textTheme.titleLarge}),
            make<material::TextButton>(
                std::string(s.text("retry")),
                material::ButtonOptions{.onPressed = page.isLoading() ? std::function<void()>() : refresh,
                                        .icon = make<kit::ui::Icon>("refresh")})},
        kit::ui::WrapOptions{
            .spacing = 8, .runSpacing = 8, .alignment = kit::ui::WrapAlignment::spaceBetween})};
    if (o.hintKey) column.push_back(make<kit::ui::Text>(textOrModuleName(context, *o.hintKey)));
    column.push_back(kit::ui::SizedBox::ofHeight(12));
    // Loading is tested first, so a reload shows the progress circle in place of earlier records,
    // which open() would ignore at that moment anyway.
    if (page.isLoading()) {
      column.push_back(make<kit::ui::Center>(make<material::CircularProgressIndicator>()));
    } else if (page.hasError() || !page.valueOrNull()) {
      // Tells two failures apart: a stale context or a denial reads as customer unavailable, any
      // other error as records that failed to load. The stored exception has to be rethrown to
      // learn its type.
      bool unavailable = false;
      if (page.hasError()) {
        try {
          std::rethrow_exception(page.error());
        } catch (const StaleActiveOrganizationContextException&) {
          unavailable = true;
        } catch (...) {
          unavailable = isOrganizationOperationAuthorizationDenial(page.error());
        }
      }
      column.push_back(make<kit::ui::Text>(
          std::string(s.text(unavailable ? "customerUnavailable" : "customerRecordsFailed"))));
      column.push_back(make<material::TextButton>(std::string(s.text("retry")),
                                                  material::ButtonOptions{.onPressed = refresh}));
    } else {
      const CustomerModuleRecordPage& records = *page.valueOrNull();
      // An empty page doesn't end the branch. The paging row still follows, so a person on a later
      // page that has become empty can get back to the first.
      if (records.records.empty())
        column.push_back(make<kit::ui::Text>(std::string(s.text("customerRecordsEmpty"))));
      for (const CustomerModuleRecord& record : records.records) {
        WidgetList lines{make<kit::ui::Align>(
            make<material::TextButton>(
                record.title, material::ButtonOptions{.onPressed = [this, record] { open(record); }}),
            kit::ui::Alignment::centerLeft())};
        if (record.subtitle) lines.push_back(make<kit::ui::Text>(*record.subtitle));
        // The label function is called even when the record has no status, so it can supply a text
        // for that case; an empty result adds no line.
        if (o.statusLabel)
          if (std::optional<std::string> status = o.statusLabel(context, record.status))
            lines.push_back(make<kit::ui::Text>(*status));
        // The event id changes the wording alone. The time shown is updatedAt in both cases.
        lines.push_back(make<kit::ui::Text>(
            std::string(s.text(record.eventId ? "customerOccurredAt" : "customerUpdatedAt")) + ": " +
            customerCardTime(record.updatedAt, s.languageCode())));
        column.push_back(make<material::Card>(
            make<kit::ui::Column>(
                std::move(lines),
                kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                     .mainAxisSize = kit::ui::MainAxisSize::min}),
            material::CardOptions{.padding = kit::ui::EdgeInsets::all(12)}));
      }
      WidgetList paging;
      // Paging goes forward or back to the start, since earlier cursors aren't kept. Clearing
      // afterId_ gives the key of the first page.
      if (afterId_)
        paging.push_back(make<material::TextButton>(
            std::string(s.text("customerFirstPage")),
            material::ButtonOptions{.onPressed = [this] { setState([this] { afterId_.reset(); }); }}));
      // The cursor is copied into the handler because the page belongs to the provider and may be
      // replaced. If a page ends with r2 and has more, pressing the button sets afterId_ to r2 and
      // fetch is then called with r2.
      if (records.hasMore)
        paging.push_back(
            make<material::TextButton>(std::string(s.text("customerNextPage")),
                                       material::ButtonOptions{.onPressed = [this, next = records.nextId] {
                                         setState([this, next] { afterId_ = next; });
                                       }}));
      if (!paging.empty())
        column.push_back(
            make<kit::ui::Wrap>(std::move(paging), kit::ui::WrapOptions{.spacing = 8, .runSpacing = 8}));
    }
    return make<material::Card>(
        make<kit::ui::Column>(std::move(column),
                              kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                                   .mainAxisSize = kit::ui::MainAxisSize::min}),
        material::CardOptions{.padding = kit::ui::EdgeInsets::all(20)});
  }

  // Id after which the page starts; no value means the first page. It lives in this state, so a
  // section with a new widget key starts again from the first page.
  std::optional<std::string> afterId_;
};

}  // namespace

// The spec enters by address, so two specs with equal contents hash differently, and callers need
// to keep using one object. A missing afterId hashes like an empty one and the snapshot adds just
// its epoch; such matches are left to the key's equality.
std::size_t CustomerModuleRecordsPageKeyHash::operator()(const CustomerModuleRecordsPageKey& key) const {
  return kit::hashValues(key.afterId.value_or(""), key.scope.customer.organizationId().value(),
                         key.scope.customer.customerId().value(), key.scope.epoch, key.scope.snapshot.epoch,
                         reinterpret_cast<std::uintptr_t>(key.spec.get()));
}

// Keeps one load per key, so pages of different customers, sessions or cursors don't mix. A page
// nobody watches any more is dropped, which is why the load checks that its ref is still mounted.
const kit::FutureProvider<CustomerModuleRecordPage>::Family<CustomerModuleRecordsPageKey,
                                                            CustomerModuleRecordsPageKeyHash>
    customerModuleRecordsPageProvider =
        kit::FutureProvider<CustomerModuleRecordPage>::family<CustomerModuleRecordsPageKey,
                                                              CustomerModuleRecordsPageKeyHash>(
            [](kit::Ref ref, const CustomerModuleRecordsPageKey& key) { return loadRecordsPage(ref, key); })
            .named("customerModuleRecordsPageProvider")
            .autoDispose();

std::unique_ptr<kit::ui::StateBase> CustomerModuleActionSlot::createState() const {
  return std::make_unique<ActionSlotState>();
}

// Turns a records spec into a section builder for an action's options. The returned function owns
// the spec and hands the same object to each section it builds, which keeps the page keys stable
// across redraws.
std::function<std::shared_ptr<const kit::ui::Widget>(const CustomerModuleSectionArguments&)>
customerModuleRecordsSectionBuilder(std::shared_ptr<const CustomerModuleRecordsSpec> spec,
                                    std::string keyPrefix) {
  return [spec = std::move(spec), keyPrefix = std::move(keyPrefix)](
             const CustomerModuleSectionArguments& a) -> std::shared_ptr<const kit::ui::Widget> {
    // The widget key joins prefix, customer, context epoch and session epoch: prefix devices_,
    // customer c-1 and epochs 3 and 7 give devices_c-1|3|7. A change in any part makes a new
    // state, so a cursor from one customer or session isn't carried into another. The prefix keeps
    // sections of different modules apart on the same card.
    return kit::ui::keyed<CustomerModuleRecordsSection>(
        kit::ui::Key(keyPrefix + a.customer.id.value() + "|" + std::to_string(a.snapshot.epoch) + "|" +
                     std::to_string(a.authEpoch)),
        spec,
        CustomerModuleRecordsScope{CustomerRef(a.customer.serviceCompanyId, a.customer.id), a.authEpoch,
                                   a.snapshot});
  };
}

std::unique_ptr<kit::ui::StateBase> CustomerModuleRecordsSection::createState() const {
  return std::make_unique<RecordsSectionState>();
}

}  // namespace talvaris::customers
