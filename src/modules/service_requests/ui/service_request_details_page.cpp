// The service request details: load states, labels by reference data, and the edit.
#include "src/modules/service_requests/ui/service_request_details_page.h"

#include "kit/async/helpers.h"
#include "kit/async/request_clock.h"
#include "kit/router/location.h"
#include "kit/state/list_load.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "src/l10n/app_localizations.h"

#include "src/l10n/b5_formats.h"
#include "src/modules/service_requests/data/service_request_read_store.h"
#include "src/modules/service_requests/data/service_request_reference_data.h"
#include "src/modules/service_requests/logic/service_request_mutation_coordinator.h"
#include "src/modules/service_requests/logic/service_requests_definitions.h"
#include "src/modules/service_requests/model/service_request_capabilities.h"
#include "src/modules/service_requests/texts/service_requests_keyed_texts.h"
#include "src/modules/service_requests/ui/service_request_dialog_context_guard.h"
#include "src/modules/service_requests/ui/service_request_form_dialog.h"
#include "src/modules/service_requests/ui/service_request_form_rules.h"
#include "src/modules/service_requests/ui/service_requests_page.h"
#include "src/organizations/organization_member_capability_catalog.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/membership_role.h"
#include "src/shared/controls/app_button.h"
#include "src/shared/controls/app_surfaces.h"

namespace talvaris::service_requests {

namespace {

using namespace kit::ui::widget_names;
using RequestFingerprint = ActiveOrganizationContextFingerprint;
using RefState = ServiceRequestReferenceDataState;

// Loads one service request, shows it with customer and device labels, and lets people who may
// manage requests edit it. The state starts a load when it is created, and body draws whichever
// phase that load has reached; the edit fetches reference data, opens the form and reloads after a
// save. Work that suspends checks afterwards that the page is still mounted, that its ticket is
// the latest where it has one, and that the active context still matches the fingerprint. Once a
// mismatch has been noticed, the state stays invalidated for good.
class ServiceRequestDetailsContent final : public kit::ui::ConsumerStatefulWidget {
 public:
  ServiceRequestDetailsContent(std::optional<ServiceRequestId> serviceRequestId,
                               RequestFingerprint fingerprint)
      : serviceRequestId(std::move(serviceRequestId)), fingerprint(std::move(fingerprint)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const std::optional<ServiceRequestId> serviceRequestId;
  const RequestFingerprint fingerprint;
};

class ServiceRequestDetailsContentState final : public kit::ui::ConsumerState<ServiceRequestDetailsContent> {
  void initState() override { kit::spawn(load(false)); }
  // Makes the tickets of running loads outdated, so an answer that arrives after the page has gone
  // is dropped.
  void dispose() override {
    loads_.invalidate();
    referenceLoads_.invalidate();
  }

  // Checks mounted first, since ref and widget are used right after it. A missing active context
  // is passed to the fingerprint as null.
  bool contextMatches() {
    if (!mounted()) return false;
    const std::optional<PlatformContext>& now = ref().read(activeOrganizationPlatformContextProvider);
    return widget().fingerprint.matches(now ? &*now : nullptr);
  }
  // The gate for a request that has been read: a reload started meanwhile, a context change or a
  // closed page each make the older answer unusable.
  bool canApply(kit::RequestClock<>::Ticket generation) {
    return mounted() && !invalidated_ && loads_.isLatest(generation) && contextMatches();
  }
  // Asked again after each wait in the edit, because the right to manage, the context or the page
  // itself may have changed meanwhile. The request must also belong to the fingerprint's
  // organization.
  bool canEdit(const ServiceRequestReadModel& request) {
    return mounted() && !invalidated_ && request.organizationId == widget().fingerprint.organizationId &&
           contextMatches() &&
           currentPersonCanPerformIn(ref().container(), widget().fingerprint,
                                     service_requests::kManageCapability);
  }
  // Does not call setState itself, because build and its listener call it directly; load wraps it
  // in setState. The phase and the request are left as they are, and later calls return at once.
  void invalidateForContextChange() {
    if (invalidated_) return;
    invalidated_ = true;
    loads_.invalidate();
    referenceLoads_.invalidate();
    loadingReferenceData_ = false;
    editing_ = false;
  }

  // Steps run in the order permission, context, read, so the store is not asked on behalf of
  // someone who may not view requests. Of two overlapping loads only the later one sets the
  // result, as begin outdates the earlier ticket.
  kit::Future<void> load(bool showLoading) {
    // Holds the state alive while the coroutine is suspended; mounted then tells whether it may
    // still be used.
    auto self = retain();
    const kit::RequestClock<>::Ticket generation = loads_.begin();
    const RequestFingerprint fingerprint = widget().fingerprint;
    std::set<std::string> keys;
    // Only the member role needs its capability keys read; for other roles the check below gets an
    // empty set and decides by the role.
    if (fingerprint.membershipRole == MembershipRole::member) {
      try {
        kit::Future<std::set<std::string>> reading =
            ref().read(currentOrganizationMemberCapabilityKeysProvider.future());
        keys = co_await std::move(reading);
      } catch (...) {
        // A failed read counts as no keys granted, so an error cannot leave a partly filled set to
        // be checked.
        keys.clear();
      }
      // Stands inside the branch because only this path has suspended so far; without the check an
      // outdated load could overwrite the phase set by a newer one.
      if (!mounted() || !loads_.isLatest(generation)) co_return;
    }
    if (!isOrganizationWorkspaceActor(fingerprint.membershipRole) ||
        !personCanPerformOrganizationCapability(service_requests::kViewCapability, keys,
                                                fingerprint.membershipRole)) {
      setState([this] {
        state_ = kit::LoadPhase::denied;
        request_.reset();
      });
      co_return;
    }
    // The capability read may have taken time, so the context is compared again before the
    // organization's store is asked.
    if (!contextMatches()) {
      setState([this] { invalidateForContextChange(); });
      co_return;
    }
    // The first load passes false because the phase already starts as loading. Retry and the
    // reload after a save pass true, which clears the old request and shows the spinner.
    if (showLoading) {
      setState([this] {
        state_ = kit::LoadPhase::loading;
        request_.reset();
      });
    }
    std::optional<ServiceRequestReadModel> request;
    bool failed = false;
    try {
      const std::optional<ServiceRequestId>& id = widget().serviceRequestId;
      // Without an id nothing is read; the request stays empty and ends as denied below.
      if (id) {
        auto store = ref().read(organizationServiceRequestReadStoreProvider);
        kit::Future<std::optional<ServiceRequestReadModel>> reading =
            store->getByIdForOrganization(fingerprint.organizationId, *id);
        request = co_await std::move(reading);
      }
    } catch (...) {
      failed = true;
    }
    if (!canApply(generation)) co_return;
    setState([this, failed, request = std::move(request), org = fingerprint.organizationId] {
      if (failed) {
        state_ = kit::LoadPhase::failure;
        request_.reset();
      } else if (request && request->organizationId == org) {
        // A request of another organization is treated as one that does not exist: with
        // fingerprint org-1 and a row of org-2 the phase becomes denied. Phase and request change
        // in the same setState, so ready always comes with a request.
        state_ = kit::LoadPhase::ready;
        request_ = request;
      } else {
        state_ = kit::LoadPhase::denied;
        request_.reset();
      }
    });
  }

  // Returns the data the form needs, or nothing when the edit should not go on. Data already held
  // is returned without a wait; otherwise the flag set below replaces the edit button with a
  // spinner while loading.
  kit::Future<std::optional<ServiceRequestFormReferenceData>> referenceDataForEdit() {
    auto self = retain();
    // A second call during a running load gets nothing instead of starting another load.
    if (invalidated_ || loadingReferenceData_) co_return std::nullopt;
    if (std::optional<ServiceRequestFormReferenceData> held =
            heldServiceRequestFormReferenceData(ref(), widget().fingerprint))
      co_return held;
    const kit::RequestClock<>::Ticket generation = referenceLoads_.begin();
    setState([this] { loadingReferenceData_ = true; });
    kit::Future<ServiceRequestFormReferenceData> loading =
        loadedServiceRequestFormReferenceData(ref(), widget().fingerprint);
    std::optional<ServiceRequestFormReferenceData> data = co_await std::move(loading);
    // Data that arrives for a changed context or an outdated ticket must not reach the form, as
    // its customers and devices belong to the fingerprint it was loaded for.
    if (!mounted() || invalidated_ || !referenceLoads_.isLatest(generation) || !contextMatches())
      co_return std::nullopt;
    setState([this] { loadingReferenceData_ = false; });
    co_return data;
  }

  // The form's submit. The right to edit is checked before the write and again after it, and the
  // write's result is turned into the outcome the form shows.
  kit::Future<WriteOutcome> update(ServiceRequestReadModel request, ServiceRequestEditableFields fields) {
    auto self = retain();
    if (!canEdit(request)) co_return WriteOutcome::denied;
    ServiceRequestWriteResult result = ServiceRequestWriteFailure{WriteOutcome::unavailable};
    try {
      kit::Future<ServiceRequestWriteResult> write =
          ref().read(serviceRequestMutationCoordinatorProvider)->update(request, std::move(fields));
      // Busy and superseded are thrown by the coordinator rather than returned, so both are mapped
      // to unavailable and the form gets an ordinary answer.
      result = co_await std::move(write);
    } catch (const ServiceRequestMutationBusyException&) {
      co_return WriteOutcome::unavailable;
    } catch (const ServiceRequestMutationSupersededException&) {
      co_return WriteOutcome::unavailable;
    }
    // The write has already been answered here. If the context or the right changed meanwhile, the
    // form is told unavailable, whatever the answer was.
    if (!canEdit(request)) co_return WriteOutcome::unavailable;
    co_return serviceRequestFormSubmitResultOf(result);
  }

  // Runs the whole edit, from reference data through the dialog to the reload. It stays suspended
  // while the dialog is open, and editing_ stays set for that time.
  kit::Future<void> openEdit() {
    auto self = retain();
    if (editing_ || !request_ || !canEdit(*request_)) co_return;
    // A copy, because a load finishing during the waits below may replace or reset request_.
    const ServiceRequestReadModel request = *request_;
    // Set before the first wait, so a second press meanwhile ends at the check above and cannot
    // open a second dialog.
    editing_ = true;
    kit::Future<std::optional<ServiceRequestFormReferenceData>> loading = referenceDataForEdit();
    std::optional<ServiceRequestFormReferenceData> data = co_await std::move(loading);
    // Every early end has to clear editing_ again, or the edit button would stay without an
    // action.
    if (!data || !mounted() || !canEdit(request)) {
      if (mounted()) setState([this] { editing_ = false; });
      co_return;
    }
    const RequestFingerprint fingerprint = widget().fingerprint;
    auto* state = this;
    // The callback keeps only a weak reference, so the form does not own this state. When the
    // state is gone it answers unavailable and never touches the raw pointer.
    std::weak_ptr<kit::ui::StateBase> weak = retain();
    ServiceRequestFormDialogOptions options{.initialRequest = request, .referenceData = std::move(*data)};
    options.submit = [weak, state, request](ServiceRequestEditableFields fields) {
      if (weak.expired()) return kit::Future<WriteOutcome>::ready(WriteOutcome::unavailable);
      return state->update(request, std::move(fields));
    };
    // The guard around the form gets the same fingerprint as the page. A press outside the form
    // does not close it, so typed changes are not lost that way.
    kit::Future<std::optional<bool>> shown = material::showDialog<bool>(
        context(),
        [fingerprint, options](kit::ui::BuildContext&) -> WidgetPtr {
          return make<ServiceRequestDialogContextGuard>(fingerprint, make<ServiceRequestFormDialog>(options));
        },
        material::DialogOptions{.barrierDismissible = false});
    std::optional<bool> saved = co_await std::move(shown);
    if (!mounted() || invalidated_) co_return;
    setState([this] { editing_ = false; });
    // Closing without a result gives an empty optional, which is not equal to true, so only a
    // confirmed save reloads the request.
    if (saved == true && canEdit(request)) co_await load(true);
  }

  // Goes from the plainest case to the most specific: no link, data loading, data missing, then
  // the state of the customer list. A linked customer thus always gets some text, even when the
  // name cannot be shown.
  std::string customerLabel(const kit::AsyncValue<ServiceRequestFormReferenceData>& data,
                            const std::optional<CustomerId>& id, const ServiceRequestsTexts& s) {
    if (!id) return std::string(s.text("notAssigned"));
    if (data.isLoading()) return std::string(s.text("linkedCustomerLoading"));
    const ServiceRequestFormReferenceData* value = data.hasError() ? nullptr : data.valueOrNull();
    if (!value) return std::string(s.text("linkedCustomerLabelUnavailable"));
    switch (value->customersState()) {
      case RefState::loaded:
        // A linked id that is not in the loaded list, or whose name is blank after trimming, gets
        // the text for a historical link instead of an empty row.
        for (const auto& o : value->customers())
          if (o.id == *id && !kit::text::trim(o.displayName).empty()) return o.displayName;
        return std::string(s.text("historicallyLinkedCustomer"));
      case RefState::notGranted:
        return std::string(s.text("linkedCustomerCustomers"));
      case RefState::failure:
        break;
    }
    return std::string(s.text("linkedCustomerLabelUnavailable"));
  }

  // The same order as customerLabel, but decided by the device list's own state, so a failed
  // device list leaves the customer's name readable.
  std::string deviceLabel(const kit::AsyncValue<ServiceRequestFormReferenceData>& data,
                          const std::optional<DeviceId>& id, const ServiceRequestsTexts& s) {
    if (!id) return std::string(s.text("notAssigned"));
    if (data.isLoading()) return std::string(s.text("linkedDeviceLoadingLabel"));
    const ServiceRequestFormReferenceData* value = data.hasError() ? nullptr : data.valueOrNull();
    if (!value) return std::string(s.text("linkedDeviceLabelUnavailable"));
    switch (value->devicesState()) {
      case RefState::loaded:
        for (const auto& o : value->devices())
          if (o.id == *id && !kit::text::trim(o.displayName).empty()) return o.displayName;
        return std::string(s.text("historicallyLinkedDevice"));
      case RefState::notGranted:
        return std::string(s.text("linkedDeviceDevicesIntegration"));
      case RefState::failure:
        break;
    }
    return std::string(s.text("linkedDeviceLabelUnavailable"));
  }

  // Draws the part below the header from the current phase. Each phase has its own key, so the
  // views can be told apart in the widget tree.
  WidgetPtr body(kit::ui::BuildContext& context,
                 const kit::AsyncValue<ServiceRequestFormReferenceData>& data) {
    ServiceRequestsTexts s = ServiceRequestsTexts::of(context);
    switch (state_) {
      case kit::LoadPhase::idle:
      case kit::LoadPhase::loading:
        return kit::ui::keyed<kit::ui::Center>("service-request-details-loading",
                                               make<material::CircularProgressIndicator>());
      case kit::LoadPhase::failure:
        return kit::ui::keyed<kit::ui::Center>(
            "service-request-details-failure",
            make<kit::ui::Column>(
                WidgetList{make<kit::ui::Text>(std::string(s.text("requestCouldNotLoaded"))),
                           kit::ui::SizedBox::ofHeight(12),
                           make<material::FilledTonalButton>(
                               std::string(s.text("dashboardRetry")),
                               material::ButtonOptions{.onPressed = [this] { kit::spawn(load(true)); }})},
                kit::ui::FlexOptions{.mainAxisSize = kit::ui::MainAxisSize::min}));
      // One text covers a missing id, an unknown request, another organization's request and a
      // refused view, so the page does not reveal which of them it was.
      case kit::LoadPhase::denied:
        return kit::ui::keyed<kit::ui::Center>(
            "service-request-details-not-found-or-denied",
            make<kit::ui::Text>(std::string(s.text("requestNotFoundYouDo"))));
      case kit::LoadPhase::ready:
      case kit::LoadPhase::empty:
        break;
    }
    // Relies on load setting the ready phase and the request together; any new code that resets
    // the request must change the phase as well.
    const ServiceRequestReadModel& r = *request_;
    const AppLocalizations& l10n = AppLocalizations::of(context);
    B5Formats formats = B5Formats::of(context);
    auto row = [&](std::string label, std::string value) {
      return make<shared::controls::InfoRow>(label, value);
    };
    WidgetList rows{
        row(std::string(s.text("srFormTitle")), r.title),
        row(std::string(s.text("srFormDescription")), r.description),
        row(std::string(s.text("srFormCustomer")), customerLabel(data, r.customerId, s)),
        row(std::string(s.text("customerAnalyticsDevice")), deviceLabel(data, r.deviceId, s)),
        row(std::string(s.text("srFormPriority")), serviceRequestPriorityLabel(r.priority, l10n)),
        row(std::string(ServiceRequestsTexts::ofScope(context).text("status")),
            serviceRequestStatusLabel(r.status, l10n)),
        row(std::string(s.text("dueDate")), formats.dateTime(r.dueDate)),
        row(std::string(s.text("created")), formats.dateTime(r.createdAt)),
        row(std::string(s.text("updated")), formats.dateTime(r.updatedAt)),
    };
    return kit::ui::keyed<kit::ui::SingleChildScrollView>(
        "service-request-details-ready",
        make<shared::controls::SectionCard>(
            std::string(s.text("requestInformation")), "support_agent",
            make<kit::ui::Column>(
                std::move(rows),
                kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch})));
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    // The listener catches a context change between builds, and the check after watch catches one
    // that is already there when build runs. Both are needed so that pending answers are dropped
    // early.
    ref().listen(activeOrganizationPlatformContextProvider,
                 [this](const std::optional<PlatformContext>& now) {
                   if (!widget().fingerprint.matches(now ? &*now : nullptr)) invalidateForContextChange();
                 });
    const std::optional<PlatformContext>& now = ref().watch(activeOrganizationPlatformContextProvider);
    if (!widget().fingerprint.matches(now ? &*now : nullptr)) invalidateForContextChange();
    const kit::AsyncValue<ServiceRequestFormReferenceData>& data =
        ref().watch(serviceRequestFormReferenceDataProvider(widget().fingerprint));
    // The value is not used here; watching keeps the page subscribed to the coordinator that
    // update reads later.
    ref().watch(serviceRequestMutationCoordinatorProvider);
    // Decides only whether the edit control is shown. The press itself is checked again by canEdit
    // in openEdit.
    const bool canManage = ref().watch(currentPersonCanPerformProvider(service_requests::kManageCapability));
    ServiceRequestsTexts s = ServiceRequestsTexts::of(context);
    const material::ThemeData& theme = material::Theme::of(context);
    kit::ui::TextStyle big = theme.textTheme.headlineSmall;
    big.fontWeight = 700;
    WidgetList header{make<shared::controls::AppBackButton>(
                          shared::controls::AppBackButtonOptions{.fallbackLocation = "/service-requests"}),
                      kit::ui::SizedBox::ofWidth(12),
                      make<kit::ui::Expanded>(make<kit::ui::Text>(
                          request_ ? request_->title : std::string(s.text("requestDetails")),
                          kit::ui::TextOptions{.style = big, .maxLines = 1, .ellipsis = true}))};
    // The edit control appears only for a loaded request, and a spinner takes its place while
    // reference data is being fetched.
    if (state_ == kit::LoadPhase::ready && canManage) {
      if (loadingReferenceData_) {
        header.push_back(kit::ui::keyed<kit::ui::SizedBox>("service-request-details-reference-loading", 24.0,
                                                           24.0,
                                                           make<material::CircularProgressIndicator>()));
      } else {
        header.push_back(kit::ui::keyed<material::IconButton>(
            "service-request-details-edit", "edit",
            material::IconButtonOptions{
                .onPressed = editing_ ? std::function<void()>()
                                      : std::function<void()>([this] { kit::spawn(openEdit()); }),
                .tooltip = std::string(s.text("srFormEdit"))}));
      }
    }
    return make<kit::ui::Padding>(
        kit::ui::EdgeInsets::all(24),
        make<kit::ui::Column>(
            WidgetList{make<kit::ui::Row>(std::move(header)), kit::ui::SizedBox::ofHeight(16),
                       make<kit::ui::Expanded>(body(context, data))},
            kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch}));
  }

  kit::LoadPhase state_ = kit::LoadPhase::loading;
  std::optional<ServiceRequestReadModel> request_;
  // Two separate clocks, so a reload of the request does not outdate a running load of the
  // reference data, and the other way round.
  kit::RequestClock<> loads_;
  kit::RequestClock<> referenceLoads_;
  // Goes from false to true and never back: even if the old context becomes active again, this
  // state applies no further results.
  bool invalidated_ = false;
  bool loadingReferenceData_ = false;
  bool editing_ = false;
};

std::unique_ptr<kit::ui::StateBase> ServiceRequestDetailsContent::createState() const {
  return std::make_unique<ServiceRequestDetailsContentState>();
}

}  // namespace

// Without the encoding, an id such as "a/b" would be read as two path segments and miss the route.
std::string serviceRequestDetailsLocation(const ServiceRequestId& id) {
  return "/service-requests/" + kit::router::encodePathSegment(id.value());
}

// Page and guard get the same fingerprint, so the guard watches the very context that the content
// loads and edits in.
WidgetPtr ServiceRequestDetailsPage::build(kit::ui::BuildContext&, kit::ui::WidgetRef&) const {
  return make<ServiceRequestDialogContextGuard>(
      fingerprint, make<ServiceRequestDetailsContent>(serviceRequestId, fingerprint));
}

}  // namespace talvaris::service_requests
