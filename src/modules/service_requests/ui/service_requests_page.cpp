// The service requests page: access, segments, search, the list phases, the table and the three actions.
#include "src/modules/service_requests/ui/service_requests_page.h"

#include "kit/async/helpers.h"
#include "kit/async/request_clock.h"
#include "kit/text/case_mapping.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/data_table.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/media_query.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "src/l10n/app_localizations.h"

#include "src/modules/service_requests/data/service_request_reference_data.h"
#include "src/modules/service_requests/logic/service_request_list_controller.h"
#include "src/modules/service_requests/logic/service_request_mutation_coordinator.h"
#include "src/modules/service_requests/logic/service_requests_definitions.h"
#include "src/modules/service_requests/model/service_request_capabilities.h"
#include "src/modules/service_requests/texts/service_requests_keyed_texts.h"
#include "src/modules/service_requests/ui/service_request_details_page.h"
#include "src/modules/service_requests/ui/service_request_dialog_context_guard.h"
#include "src/modules/service_requests/ui/service_request_form_dialog.h"
#include "src/modules/service_requests/ui/service_request_form_rules.h"
#include "src/navigation/talvaris_navigation.h"
#include "src/organizations/organization_member_capability_catalog.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/membership_role.h"
#include "src/shared/controls/app_button.h"
#include "src/shared/controls/app_fields.h"
#include "src/shared/controls/app_scrollable_table.h"
#include "src/shared/controls/app_surfaces.h"
#include "src/shared/controls/shared_navigation.h"

namespace talvaris::service_requests {

namespace {

using namespace kit::ui::widget_names;
using Fingerprint = ActiveOrganizationContextFingerprint;

// Admits the person to the page by organization context and capabilities, then keeps a state that
// filters the list and starts the create, edit, cancel and details actions.
// ServiceRequestsPage::build takes a fingerprint of the context and keys the view with it, so
// another identity, organization, role or scope gets a fresh state. Handlers read the providers
// again before they act and after waiting, since the widgets that called them may be out of date.
// Writes go through the mutation coordinator and come back to the dialog as a WriteOutcome. The
// table draws rows and calls back into the state.
std::set<std::string> pageKeysNow(kit::ui::WidgetRef& ref) {
  const kit::AsyncValue<std::set<std::string>>& keys =
      ref.read(currentOrganizationMemberCapabilityKeysProvider);
  const std::set<std::string>* value = keys.valueOrNull();
  return value ? *value : std::set<std::string>{};
}

// No active context is passed on as a null pointer and comes back as no fingerprint, which callers
// treat as no access.
std::optional<Fingerprint> pageFingerprintOf(const std::optional<PlatformContext>& context) {
  return ActiveOrganizationContextFingerprint::tryFrom(context ? &*context : nullptr);
}

// The column takes its minimum height, so that Center can place it in the middle; at full height
// its children would be centred by the column itself. The key tells the list phases apart.
WidgetPtr centredItems(WidgetList children, const std::string& key) {
  return kit::ui::keyed<kit::ui::Center>(
      kit::ui::Key(key),
      make<kit::ui::Column>(std::move(children),
                            kit::ui::FlexOptions{.mainAxisAlignment = kit::ui::MainAxisAlignment::center,
                                                 .mainAxisSize = kit::ui::MainAxisSize::min}));
}

// Returns an empty string for an id that is not among the options; the search then has no customer
// name to match for that request.
std::string pageLabelFrom(const std::vector<ServiceRequestCustomerOption>& options, const CustomerId& id) {
  for (const auto& o : options)
    if (o.id == id) return o.displayName;
  return "";
}

// Bound to one fingerprint for its whole life. The state compares the live context with this
// value, so it must stay the one the page was built for.
class ServiceRequestsOrganizationView final : public kit::ui::ConsumerStatefulWidget {
 public:
  ServiceRequestsOrganizationView(Fingerprint fingerprint, std::string scope)
      : fingerprint(std::move(fingerprint)), scope(std::move(scope)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const Fingerprint fingerprint;
  const std::string scope;
};

// Holds the search text, the chosen segment and the loading flags for one context. Its coroutines
// retain the state, which keeps the object alive over a wait but not on screen, so they still
// check mounted() afterwards.
class ServiceRequestsOrganizationViewState final
    : public kit::ui::ConsumerState<ServiceRequestsOrganizationView> {
  // The scope only picks the first segment: "owned" starts there, while an unknown word starts at
  // "all". A later change of scope does not pass through here on the same state, because the scope
  // is part of the page's key and creates a new one.
  void initState() override {
    const std::string& scope = widget().scope;
    audience_ = scope == "customers" || scope == "owned" || scope == "internal" ? scope : "all";
  }
  // Makes the ticket of a pending load outdated, so its data is dropped when it arrives.
  void dispose() override { referenceLoads_.invalidate(); }

  // Tells whether the state is on screen, the active context still equals the one it was built
  // for, and the role and keys still open the module. It reads instead of watching, so handlers
  // can call it outside build. Capability keys without a value count as an empty set, so a member
  // is then refused rather than let through.
  bool isFingerprintCurrent() {
    if (!mounted()) return false;
    std::optional<Fingerprint> now = pageFingerprintOf(ref().read(activeOrganizationPlatformContextProvider));
    return now && *now == widget().fingerprint &&
           canUseOrganizationWorkspaceModuleScreen(serviceRequestsModuleKey(),
                                                   widget().fingerprint.membershipRole, pageKeysNow(ref()));
  }
  // The context check comes first: the capability is asked for the stored fingerprint, and the
  // answer would say nothing about a context that has since replaced it.
  bool canPerformNow(const std::string& capability) {
    return isFingerprintCurrent() &&
           currentPersonCanPerformIn(ref().container(), widget().fingerprint, capability);
  }
  // A row can stay in a handler or an open dialog after the list has changed, so its organization
  // is compared as well as the context.
  bool ownRequest(const ServiceRequestReadModel& request) {
    return request.organizationId == widget().fingerprint.organizationId;
  }
  bool canMutate(const ServiceRequestReadModel& r) {
    return canPerformNow(service_requests::kManageCapability) && ownRequest(r);
  }
  // Cancelling has a capability of its own: a person may be able to edit without being able to
  // cancel, or the other way round.
  bool canCancelRequest(const ServiceRequestReadModel& r) {
    return canPerformNow(service_requests::kCancelCapability) && ownRequest(r);
  }
  // Opening details asks for no capability beyond those that show the page.
  bool canOpenDetails(const ServiceRequestReadModel& r) { return isFingerprintCurrent() && ownRequest(r); }

  // Read at each use and not kept in a field, so a write goes to the coordinator the provider
  // holds at that moment.
  std::shared_ptr<ServiceRequestMutationCoordinator> coordinator() {
    return ref().read(serviceRequestMutationCoordinatorProvider);
  }

  // The form's reference data now, or after it loaded; none when the page or its context went meanwhile.
  kit::Future<std::optional<ServiceRequestFormReferenceData>> referenceDataForForm() {
    auto self = retain();
    // One load at a time: a second press during a load gets nothing and so opens no form, which
    // prevents two forms from one impatient double tap.
    if (isLoadingReferenceData_ || !isFingerprintCurrent()) co_return std::nullopt;
    // Data already held is returned at once, without the progress bar or a ticket.
    if (std::optional<ServiceRequestFormReferenceData> held =
            heldServiceRequestFormReferenceData(ref(), widget().fingerprint))
      co_return held;
    // The ticket marks this load as the latest. dispose() and a change of context in build()
    // invalidate it, so reference data of the former organization cannot reach a form in the new
    // one.
    const kit::RequestClock<>::Ticket generation = referenceLoads_.begin();
    setState([this] { isLoadingReferenceData_ = true; });
    kit::Future<ServiceRequestFormReferenceData> loading =
        loadedServiceRequestFormReferenceData(ref(), widget().fingerprint);
    std::optional<ServiceRequestFormReferenceData> data = co_await std::move(loading);
    if (!mounted() || !referenceLoads_.isLatest(generation) || !isFingerprintCurrent())
      co_return std::nullopt;
    setState([this] { isLoadingReferenceData_ = false; });
    co_return data;
  }

  // Takes a write already started and turns its result into the form's outcome. Busy and
  // superseded writes become "unavailable", which the form can show; other exceptions pass on to
  // the caller.
  kit::Future<WriteOutcome> submitWrite(kit::Future<ServiceRequestWriteResult> write) {
    auto self = retain();
    // The result needs a value before the try block; each catch returns on its own, so this one is
    // not what the form gets.
    ServiceRequestWriteResult result = ServiceRequestWriteFailure{WriteOutcome::unavailable};
    try {
      result = co_await std::move(write);
    } catch (const ServiceRequestMutationBusyException&) {
      co_return WriteOutcome::unavailable;
    } catch (const ServiceRequestMutationSupersededException&) {
      co_return WriteOutcome::unavailable;
    }
    // After a change of context even a stored write is reported as unavailable, because its result
    // belongs to an organization no longer on screen.
    if (!isFingerprintCurrent()) co_return WriteOutcome::unavailable;
    co_return serviceRequestFormSubmitResultOf(result);
  }

  // A create carries no request id, so an unavailable one may still have been stored: the list is
  // loaded again before the form offers another attempt, so a stored request shows up first.
  kit::Future<WriteOutcome> createSubmission(ServiceRequestEditableFields fields) {
    auto self = retain();
    // Checked at submission as well as at opening, since the capability may have been withdrawn
    // while the form was being filled in; the coordinator is then not called.
    if (!canPerformNow(service_requests::kManageCapability)) co_return WriteOutcome::denied;
    kit::Future<WriteOutcome> writing = submitWrite(coordinator()->create(std::move(fields)));
    const WriteOutcome result = co_await std::move(writing);
    // Busy and superseded writes arrive here too, as submitWrite maps them to "unavailable". If
    // the context has changed there is no reload, because the list would then be another
    // organization's.
    if (result == WriteOutcome::unavailable && mounted() && isFingerprintCurrent()) {
      kit::Future<void> reloading = ref().read(serviceRequestListProvider.notifier())->retry();
      co_await std::move(reloading);
    }
    co_return result;
  }

  // An update carries the request with its id, so another attempt addresses the same record and no
  // reload is needed first. The check runs before the coordinator is called, and a refusal is an
  // already completed future.
  kit::Future<WriteOutcome> updateSubmission(ServiceRequestReadModel request,
                                             ServiceRequestEditableFields fields) {
    if (!canMutate(request)) return kit::Future<WriteOutcome>::ready(WriteOutcome::denied);
    return submitWrite(coordinator()->update(std::move(request), std::move(fields)));
  }

  // Follows the same steps as submitWrite but checks the cancel capability and maps the result
  // with the cancel dialog's own rule.
  kit::Future<WriteOutcome> cancelSubmission(ServiceRequestReadModel request) {
    auto self = retain();
    if (!canCancelRequest(request)) co_return WriteOutcome::denied;
    ServiceRequestWriteResult result = ServiceRequestWriteFailure{WriteOutcome::unavailable};
    try {
      // The call is made inside the try, so a busy or superseded exception becomes "unavailable"
      // whether the call itself throws it or the wait does.
      kit::Future<ServiceRequestWriteResult> write = coordinator()->cancel(std::move(request));
      result = co_await std::move(write);
    } catch (const ServiceRequestMutationBusyException&) {
      co_return WriteOutcome::unavailable;
    } catch (const ServiceRequestMutationSupersededException&) {
      co_return WriteOutcome::unavailable;
    }
    if (!isFingerprintCurrent()) co_return WriteOutcome::unavailable;
    co_return serviceRequestCancelResultOf(result);
  }

  // Opens the form for an edit when a request is given and for a create when it is not. What the
  // dialog needs is copied into its closures, because it can outlive the build, and even the
  // state, that opened it.
  void showForm(std::optional<ServiceRequestReadModel> request, ServiceRequestFormReferenceData data) {
    const Fingerprint fingerprint = widget().fingerprint;
    // The dialog holds a weak pointer so that it does not keep a removed page alive. The raw
    // pointer beside it may be used only after the weak one has been found unexpired.
    std::weak_ptr<kit::ui::StateBase> weak = retain();
    auto* self = this;
    ServiceRequestFormDialogOptions options{.initialRequest = request, .referenceData = std::move(data)};
    options.submit = [weak, self, request](ServiceRequestEditableFields fields) {
      if (weak.expired()) return kit::Future<WriteOutcome>::ready(WriteOutcome::unavailable);
      return request ? self->updateSubmission(*request, std::move(fields))
                     : self->createSubmission(std::move(fields));
    };
    // Nothing here depends on how the form closes, so the future is spawned and not awaited. The
    // fingerprint is the one taken at opening, which lets the guard compare it with a later
    // context.
    kit::spawn(material::showDialog<bool>(
        context(),
        [fingerprint, options](kit::ui::BuildContext&) -> WidgetPtr {
          return make<ServiceRequestDialogContextGuard>(fingerprint, make<ServiceRequestFormDialog>(options));
        },
        material::DialogOptions{.barrierDismissible = false}));
  }

  kit::Future<void> openCreate() {
    auto self = retain();
    if (!canPerformNow(service_requests::kManageCapability)) co_return;
    kit::Future<std::optional<ServiceRequestFormReferenceData>> loading = referenceDataForForm();
    std::optional<ServiceRequestFormReferenceData> data = co_await std::move(loading);
    // No data means another load was running or the context went away during this one; in both
    // cases the press ends without a form.
    if (!data || !mounted() || !isFingerprintCurrent()) co_return;
    showForm(std::nullopt, std::move(*data));
  }

  kit::Future<void> openEdit(ServiceRequestReadModel request) {
    auto self = retain();
    if (!canMutate(request)) co_return;
    kit::Future<std::optional<ServiceRequestFormReferenceData>> loading = referenceDataForForm();
    std::optional<ServiceRequestFormReferenceData> data = co_await std::move(loading);
    // Repeats the full check, not just the context: the capability may have been lost while the
    // reference data loaded.
    if (!data || !mounted() || !canMutate(request)) co_return;
    showForm(request, std::move(*data));
  }

  // Shows the confirmation for one request and stays suspended until it closes, so that the flag
  // covers the whole time the dialog is open.
  kit::Future<void> openCancel(ServiceRequestReadModel request) {
    auto self = retain();
    // A second tap while a confirmation is open is ignored, which keeps two dialogs from being
    // stacked for one or two requests.
    if (isCancelDialogOpen_ || !canCancelRequest(request)) co_return;
    isCancelDialogOpen_ = true;
    const Fingerprint fingerprint = widget().fingerprint;
    std::weak_ptr<kit::ui::StateBase> weak = retain();
    auto* state = this;
    // The capability is checked again inside cancelSubmission when the person confirms, as the
    // dialog may have been open for a while.
    ServiceRequestCancelConfirmDialog::Confirm confirm = [weak, state, request] {
      if (weak.expired()) return kit::Future<WriteOutcome>::ready(WriteOutcome::unavailable);
      return state->cancelSubmission(request);
    };
    const std::string title = request.title;
    try {
      kit::Future<std::optional<bool>> shown = material::showDialog<bool>(
          context(),
          [fingerprint, title, confirm](kit::ui::BuildContext&) -> WidgetPtr {
            return make<ServiceRequestDialogContextGuard>(
                fingerprint, make<ServiceRequestCancelConfirmDialog>(title, confirm));
          },
          material::DialogOptions{.barrierDismissible = false});
      // An exception from the dialog is swallowed so that the flag below is still reset; otherwise
      // no request could be cancelled until the page was rebuilt under a new key.
      co_await std::move(shown);
    } catch (...) {
    }
    // Assigned without setState because build does not read this flag.
    if (mounted()) isCancelDialogOpen_ = false;
  }

  // Checks again at the moment of the tap, so a row left from an earlier context does not
  // navigate.
  void openDetails(const ServiceRequestReadModel& request) {
    if (!canOpenDetails(request)) return;
    ref().read(appNavigateToLocationProvider)(serviceRequestDetailsLocation(request.id));
  }

  // Applies the segment first and then the search, keeping the list's order. A request matches
  // when its title, description, customer name or device name contains the query. Without
  // reference data the names are unknown, so title and description alone are searched.
  std::vector<ServiceRequestReadModel> filtered(const std::vector<ServiceRequestReadModel>& items,
                                                const ServiceRequestFormReferenceData* data) {
    std::vector<ServiceRequestReadModel> shown;
    // Both sides are lowercased and the query is trimmed: " MLE " becomes "mle" and finds a
    // customer named "Mleczarnia". A query of spaces alone becomes empty and filters nothing.
    const std::string query = kit::text::toLower(kit::text::trim(searchText_));
    for (const ServiceRequestReadModel& r : items) {
      if (audience_ != "all" && serviceRequestAudienceOf(r) != audience_) continue;
      if (!query.empty()) {
        auto has = [&](const std::string& text) {
          return kit::text::toLower(text).find(query) != std::string::npos;
        };
        std::string customer = data && r.customerId ? pageLabelFrom(data->customers(), *r.customerId) : "";
        std::string device;
        if (data && r.deviceId) {
          for (const auto& d : data->devices())
            if (d.id == *r.deviceId) device = d.displayName;
        }
        if (!has(r.title) && !has(r.description) && !(customer.size() && has(customer)) &&
            !(device.size() && has(device)))
          continue;
      }
      shown.push_back(r);
    }
    return shown;
  }

  // Builds the title with the create action, stacked on narrow screens. Without the manage
  // capability the title stands alone in both layouts.
  WidgetPtr header(kit::ui::BuildContext& context, bool compact, bool canManage) {
    const material::ThemeData& theme = material::Theme::of(context);
    ServiceRequestsTexts b5 = ServiceRequestsTexts::of(context);
    const std::string title(ServiceRequestsTexts::ofScope(context).text("serviceRequests"));
    kit::ui::TextStyle big = theme.textTheme.headlineMedium;
    big.fontWeight = 700;
    auto onCreate = [this] { kit::spawn(openCreate()); };
    if (compact) {
      WidgetList column{make<kit::ui::Text>(title, kit::ui::TextOptions{.style = big})};
      if (canManage) {
        column.push_back(kit::ui::SizedBox::ofHeight(12));
        // The button gets an empty handler while reference data loads, so it has nothing to run
        // during that time.
        column.push_back(make<shared::controls::AppButton>(
            std::string(b5.text("srFormNew")),
            shared::controls::AppButtonOptions{.onPressed = isLoadingReferenceData_
                                                                ? std::function<void()>()
                                                                : std::function<void()>(onCreate),
                                               .icon = "add"}));
      }
      return make<kit::ui::Column>(
          std::move(column), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start});
    }
    // The wide header keeps its handler during a load; a press then ends in referenceDataForForm,
    // which refuses a second load.
    if (canManage)
      return make<shared::controls::PageHeader>(title, std::string(b5.text("srFormNew")), onCreate);
    return make<kit::ui::Text>(title, kit::ui::TextOptions{.style = big});
  }

  // Chooses what fills the space under the filters. The load phase decides first, so a failed or
  // denied list is not mistaken for a search without matches.
  WidgetPtr content(kit::ui::BuildContext& context, const ServiceRequestListState& list,
                    std::vector<ServiceRequestReadModel> shown, bool filterActive, bool canManage,
                    bool canCancel, const ServiceRequestFormReferenceData* data) {
    ServiceRequestsTexts s = ServiceRequestsTexts::of(context);
    auto text = [&](std::string_view key) { return make<kit::ui::Text>(std::string(s.text(key))); };
    switch (list.phase) {
      case kit::LoadPhase::idle:
        return centredItems({text("selectActiveOrganization")}, "service-requests-idle");
      case kit::LoadPhase::loading:
        return centredItems({make<material::CircularProgressIndicator>()}, "service-requests-loading");
      case kit::LoadPhase::failure:
        return centredItems(
            {text("requestsCouldNotLoaded"), kit::ui::SizedBox::ofHeight(12),
             make<material::FilledButton>(
                 std::string(s.text("dashboardRetry")),
                 material::ButtonOptions{
                     .onPressed =
                         [this] {
                           // The button may still be on screen just after the context changed; the
                           // retry must not then reload on behalf of the former one.
                           if (!isFingerprintCurrent()) return;
                           kit::spawn(ref().read(serviceRequestListProvider.notifier())->retry());
                         }})},
            "service-requests-failure");
      case kit::LoadPhase::denied:
        return centredItems({text("youDoNotHaveAccess")}, "service-requests-denied");
      case kit::LoadPhase::empty:
        return centredItems({text("noServiceRequests")}, "service-requests-empty");
      case kit::LoadPhase::ready:
        break;
    }
    // The list has requests but the filter hides them, which gets its own message. Without a
    // filter an empty result goes on to the table, which shows its own empty text.
    if (shown.empty() && filterActive)
      return centredItems({text("customerListNoMatches")}, "service-requests-search-empty");
    // The label callbacks are kept by the table and run after this method returns, so they own a
    // copy instead of holding the pointer into the provider's value.
    std::optional<ServiceRequestFormReferenceData> labels;
    if (data) labels = *data;
    ServiceRequestTableCallbacks callbacks{
        .openDetails = [this](const ServiceRequestReadModel& r) { openDetails(r); },
        .customerLabel = [labels](const CustomerId& id) -> std::optional<std::string> {
          if (!labels) return std::nullopt;
          for (const auto& o : labels->customers())
            if (o.id == id) return o.displayName;
          return std::nullopt;
        },
        .deviceLabel = [labels](const DeviceId& id) -> std::optional<std::string> {
          if (!labels) return std::nullopt;
          for (const auto& o : labels->devices())
            if (o.id == id) return o.displayName;
          return std::nullopt;
        }};
    // A callback left unset is how the table learns to leave the button out, so the capabilities
    // decide which actions a row shows.
    if (canManage) callbacks.edit = [this](const ServiceRequestReadModel& r) { kit::spawn(openEdit(r)); };
    if (canCancel) callbacks.cancel = [this](const ServiceRequestReadModel& r) { kit::spawn(openCancel(r)); };
    return make<kit::ui::SingleChildScrollView>(
        make<ServiceRequestTable>(std::move(shown), std::move(callbacks)));
  }

  // Watches the providers that the display depends on and rebuilds filter, header and list from
  // them. The actions do not rely on the values seen here: they read the current ones when
  // pressed.
  WidgetPtr build(kit::ui::BuildContext& context) override {
    ref().listen(
        activeOrganizationPlatformContextProvider,
        [this](const std::optional<PlatformContext>* previous, const std::optional<PlatformContext>& next) {
          // The context may be replaced by one with the same fingerprint; a running load then
          // stays valid and must not be dropped.
          if ((previous ? pageFingerprintOf(*previous) : std::nullopt) == pageFingerprintOf(next)) return;
          referenceLoads_.invalidate();
          // The abandoned load returns before it clears the flag, so it is cleared here; otherwise
          // the next press would be taken for a second load.
          isLoadingReferenceData_ = false;
        });
    const bool canManage = ref().watch(currentPersonCanPerformProvider(service_requests::kManageCapability));
    const bool canCancel = ref().watch(currentPersonCanPerformProvider(service_requests::kCancelCapability));
    const ServiceRequestListState& list = ref().watch(serviceRequestListProvider);
    // The value is not used here; watching keeps build subscribed to the provider whose
    // coordinator the handlers read.
    ref().watch(serviceRequestMutationCoordinatorProvider);
    const kit::AsyncValue<ServiceRequestFormReferenceData>& reference =
        ref().watch(serviceRequestFormReferenceDataProvider(widget().fingerprint));
    const ServiceRequestFormReferenceData* data =
        reference.hasError() || reference.isLoading() ? nullptr : reference.valueOrNull();
    std::vector<ServiceRequestReadModel> shown = filtered(list.items, data);
    // Must agree with filtered(): a search of spaces alone hides nothing there and so does not
    // count as a filter here.
    const bool filterActive = !kit::text::trim(searchText_).empty() || audience_ != "all";
    ServiceRequestsTexts s = ServiceRequestsTexts::of(context);
    // A width of 599 gives the stacked header, 600 the wide one.
    const bool compact = kit::ui::MediaQuery::of(context).size.width < 600;
    std::vector<material::ButtonSegment<std::string>> segments;
    // The first word of each pair is compared with the result of serviceRequestAudienceOf and with
    // the page's scope, so these words must change together in the three places.
    for (auto [value, key] : {std::pair<const char*, const char*>{"all", "serviceHubAll"},
                              {"customers", "serviceHubCustomers"},
                              {"owned", "serviceHubOwned"},
                              {"internal", "serviceHubInternal"}})
      segments.push_back({value, std::string(s.text(key))});
    WidgetPtr segmented = make<kit::ui::SingleChildScrollView>(
        make<material::SegmentedButton<std::string>>(material::SegmentedOptions<std::string>{
            .segments = std::move(segments),
            .selected = {audience_},
            .onSelectionChanged =
                [this](const std::set<std::string>& selected) {
                  // An empty selection is ignored, which keeps one segment chosen and makes it
                  // valid to read the first element below.
                  if (selected.empty() || !isFingerprintCurrent()) return;
                  setState([this, value = *selected.begin()] { audience_ = value; });
                }}),
        kit::ui::ScrollOptions{.axis = kit::ui::Axis::horizontal});
    // The text is stored as typed; trimming and lowercasing happen where it is compared.
    WidgetPtr search = kit::ui::keyed<shared::controls::AppSearchField>(
        "service-requests-search", std::string(s.text("searchRequests")),
        [this](const std::string& text) { setState([this, text] { searchText_ = text; }); });
    WidgetList column{header(context, compact, canManage), kit::ui::SizedBox::ofHeight(16)};
    if (isLoadingReferenceData_) {
      column.push_back(
          kit::ui::keyed<material::LinearProgressIndicator>("service-request-form-reference-loading"));
      column.push_back(kit::ui::SizedBox::ofHeight(8));
    }
    column.push_back(make<kit::ui::Align>(segmented, kit::ui::Alignment::centerLeft()));
    column.push_back(kit::ui::SizedBox::ofHeight(12));
    column.push_back(make<kit::ui::Align>(search, kit::ui::Alignment::centerLeft()));
    column.push_back(kit::ui::SizedBox::ofHeight(16));
    // Expanded gives the list the height left over in the column. Without that bound the scroll
    // view inside would have no limited height to scroll in.
    column.push_back(make<kit::ui::Expanded>(
        content(context, list, std::move(shown), filterActive, canManage, canCancel, data)));
    return make<kit::ui::Padding>(
        kit::ui::EdgeInsets::all(24),
        make<kit::ui::Column>(
            std::move(column),
            kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch}));
  }

  std::string searchText_;
  // One of "all", "customers", "owned" or "internal"; initState and the segments set no other
  // value.
  std::string audience_ = "all";
  // True from the moment the confirmation is requested until it has closed.
  bool isCancelDialogOpen_ = false;
  // Shows the progress bar, empties the compact button's handler and blocks a second load.
  bool isLoadingReferenceData_ = false;
  // Hands out a ticket per reference load; a ticket that is no longer the latest marks data to be
  // dropped.
  kit::RequestClock<> referenceLoads_;
};

std::unique_ptr<kit::ui::StateBase> ServiceRequestsOrganizationView::createState() const {
  return std::make_unique<ServiceRequestsOrganizationViewState>();
}

// Falls back when there is no lookup, no label, or a label made of spaces, so a cell is not left
// blank. " Pump 3 " is shown as "Pump 3", while "  " gives the fallback.
template <class Id>
std::string resolvedLabel(const std::function<std::optional<std::string>(const Id&)>& lookup, const Id& id,
                          std::string fallback) {
  std::optional<std::string> label = lookup ? lookup(id) : std::nullopt;
  if (label) {
    std::string trimmed(kit::text::trim(*label));
    if (!trimmed.empty()) return trimmed;
  }
  return fallback;
}

}  // namespace

// The customer is tested first, so a request with both a customer and a device belongs to
// "customers". A device alone makes it "owned", and neither makes it "internal".
std::string serviceRequestAudienceOf(const ServiceRequestReadModel& request) {
  if (request.customerId) return "customers";
  if (request.deviceId) return "owned";
  return "internal";
}

// Draws one row per request from the values and callbacks it was given and reads no providers, so
// access is for the caller to decide. Missing edit or cancel callbacks remove those buttons, while
// openDetails is called without a check and has to be set.
WidgetPtr ServiceRequestTable::build(kit::ui::BuildContext& context) const {
  ServiceRequestsTexts s = ServiceRequestsTexts::of(context);
  ServiceRequestsTexts b4 = ServiceRequestsTexts::ofScope(context);
  if (requests.empty())
    return make<kit::ui::Center>(make<kit::ui::Text>(std::string(s.text("noServiceRequests"))));
  const AppLocalizations& l10n = AppLocalizations::of(context);
  const material::ThemeData& theme = material::Theme::of(context);
  auto t = [&](std::string_view key) { return std::string(s.text(key)); };
  std::vector<material::DataRow> rows;
  for (const ServiceRequestReadModel& r : requests) {
    std::string customer;
    std::string device;
    // The variant decides which ids may be dereferenced: the device id in the two device cases and
    // the customer id in the two customer cases. Reading an id outside its case would dereference
    // an empty optional.
    switch (r.variant()) {
      case ServiceRequestVariant::internal:
        customer = t("internal");
        device = t("noDevice");
        break;
      case ServiceRequestVariant::companyDevice:
        customer = t("company");
        // The fallback differs between company and customer devices, so a row still tells whose
        // device it is when the name cannot be found.
        device = resolvedLabel(callbacks.deviceLabel, *r.deviceId, t("companyDeviceLabelUnavailable"));
        break;
      case ServiceRequestVariant::customerGeneral:
        customer = resolvedLabel(callbacks.customerLabel, *r.customerId, t("customerLabelUnavailable"));
        device = t("noDevice");
        break;
      case ServiceRequestVariant::customerDevice:
        customer = resolvedLabel(callbacks.customerLabel, *r.customerId, t("customerLabelUnavailable"));
        device = resolvedLabel(callbacks.deviceLabel, *r.deviceId, t("customerDeviceLabelUnavailable"));
        break;
    }
    // The handlers own copies of the callback and the request, because a tap comes after this
    // method has returned. The request id in the key keeps each button with its row when the list
    // is filtered.
    WidgetList actions{kit::ui::keyed<material::IconButton>(
        kit::ui::Key("service-request-details-" + r.id.value()), "visibility",
        material::IconButtonOptions{.onPressed = [open = callbacks.openDetails, r] { open(r); },
                                    .tooltip = std::string(b4.text("adminRecruitDetailsAction"))})};
    if (callbacks.edit) {
      actions.push_back(kit::ui::keyed<material::IconButton>(
          kit::ui::Key("service-request-edit-" + r.id.value()), "edit",
          material::IconButtonOptions{.onPressed = [edit = callbacks.edit, r] { edit(r); },
                                      .tooltip = t("partsTableEdit")}));
    }
    if (callbacks.cancel) {
      // A completed or cancelled request keeps its cancel button but without a handler or the
      // error colour, so the actions stay aligned from row to row.
      const bool open =
          r.status != ServiceRequestStatus::completed && r.status != ServiceRequestStatus::cancelled;
      material::IconButtonOptions options{.tooltip = t("cancelServiceRequestLabel")};
      if (open) {
        options.onPressed = [cancel = callbacks.cancel, r] { cancel(r); };
        options.color = theme.colorScheme.error;
      }
      actions.push_back(kit::ui::keyed<material::IconButton>(
          kit::ui::Key("service-request-cancel-" + r.id.value()), "cancel", std::move(options)));
    }
    // The cells must follow the order of the columns declared below: title, customer, device,
    // priority, status, actions.
    rows.push_back(material::DataRow{
        .cells = {make<kit::ui::Text>(r.title), make<kit::ui::Text>(customer), make<kit::ui::Text>(device),
                  make<kit::ui::Text>(serviceRequestPriorityLabel(r.priority, l10n)),
                  make<kit::ui::Text>(serviceRequestStatusLabel(r.status, l10n)),
                  make<kit::ui::Row>(std::move(actions),
                                     kit::ui::FlexOptions{.mainAxisSize = kit::ui::MainAxisSize::min})},
        .onSelectChanged = [open = callbacks.openDetails, r](bool) { open(r); },
        .key = kit::ui::Key("service-request-row-" + r.id.value())});
  }
  // The checkbox column is turned off because choosing a row opens its details and selects
  // nothing; the row handler ignores the flag it receives for the same reason.
  return make<shared::controls::AppCard>(kit::ui::keyed<shared::controls::AppScrollableTable>(
                                             "service-request-table-horizontal-scroll",
                                             make<material::DataTable>(material::DataTableOptions{
                                                 .columns = {{.label = t("srFormTitle")},
                                                             {.label = t("srFormCustomer")},
                                                             {.label = t("customerAnalyticsDevice")},
                                                             {.label = t("srFormPriority")},
                                                             {.label = std::string(b4.text("status"))},
                                                             {.label = t("customerActions")}},
                                                 .rows = std::move(rows),
                                                 .showCheckboxColumn = false,
                                                 .columnSpacing = 32})),
                                         kit::ui::EdgeInsets::all(8));
}

// Decides between the refusal text and the organization view, and rebuilds when the active context
// changes.
WidgetPtr ServiceRequestsPage::build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const {
  std::optional<Fingerprint> fingerprint =
      pageFingerprintOf(ref.watch(activeOrganizationPlatformContextProvider));
  std::set<std::string> keys;
  // Capability keys are watched for the member role alone; other roles go into the check with an
  // empty set. A member whose keys have no value yet is refused until they arrive, and the watch
  // then rebuilds the page.
  if (fingerprint && fingerprint->membershipRole == MembershipRole::member) {
    const kit::AsyncValue<std::set<std::string>>& watched =
        ref.watch(currentOrganizationMemberCapabilityKeysProvider);
    if (const std::set<std::string>* value = watched.valueOrNull()) keys = *value;
  }
  if (!fingerprint || !canUseOrganizationWorkspaceModuleScreen(serviceRequestsModuleKey(),
                                                               fingerprint->membershipRole, keys)) {
    return kit::ui::keyed<kit::ui::Center>(
        "service-requests-access-denied",
        make<kit::ui::Text>(std::string(ServiceRequestsTexts::of(context).text("youDoNotHaveAccess"))));
  }
  // A change in any of these parts gives a new key and so a new state, which drops the search
  // text, the segment and a pending load with the old one. A missing access scope leaves an empty
  // place between two bars, so the other parts keep their positions.
  const std::string key = fingerprint->identityId.value() + "|" + fingerprint->organizationId.value() + "|" +
                          std::string(membershipRoleWire(fingerprint->membershipRole)) + "|" +
                          (fingerprint->accessScope ? fingerprint->accessScope->cacheKey() : std::string()) +
                          "|" + scope;
  return kit::ui::keyed<ServiceRequestsOrganizationView>(kit::ui::Key(key), *fingerprint, scope);
}

}  // namespace talvaris::service_requests
