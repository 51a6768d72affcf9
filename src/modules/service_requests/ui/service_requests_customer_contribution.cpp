// The customer-card contribution of the service requests: the action, the records section's declaration and
// the general request dialog's content.
#include "src/modules/service_requests/ui/service_requests_customer_contribution.h"

#include "kit/async/helpers.h"
#include "kit/router/location.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/stack.h"
#include "kit/ui/text.h"
#include "kit/ui/visibility.h"
#include "src/identity/session_state_providers.h"
#include "src/l10n/app_localizations.h"
#include "src/modules/customers/data/customer_module_records_rpc.h"
#include "src/modules/customers/model/customer_capabilities.h"
#include "src/modules/customers/model/customers_definitions.h"
#include "src/modules/customers/ui/customer_card_contributions.h"
#include "src/modules/customers/ui/customer_module_slot.h"
#include "src/modules/service_requests/logic/service_request_mutation_coordinator.h"
#include "src/modules/service_requests/logic/service_requests_definitions.h"
#include "src/modules/service_requests/model/service_request_capabilities.h"
#include "src/modules/service_requests/texts/service_requests_keyed_texts.h"
#include "src/modules/service_requests/ui/service_request_details_page.h"
#include "src/modules/service_requests/ui/service_request_dialog_context_guard.h"
#include "src/modules/service_requests/ui/service_request_form_dialog.h"
#include "src/modules/service_requests/ui/service_request_form_rules.h"
#include "src/organizations/organization_member_capability_catalog.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/platform/membership_role.h"
#include "src/platform/module_access_decision.h"
#include "src/shared/controls/app_dialog.h"

namespace talvaris::service_requests {
namespace {

using namespace kit::ui::widget_names;

// "read:<key>" asks for a read capability, "<key>" for an action.
bool settledAllowing(const kit::AsyncValue<ModuleAccessDecision>& access) {
  // A value that is present while loading or beside an error does not count, so access is granted
  // only on a settled decision.
  const ModuleAccessDecision* decision = access.valueOrNull();
  return !access.isLoading() && !access.hasError() && decision != nullptr && decision->isAllowed();
}
// Not the opposite of settledAllowing: while loading or after an error both are false, which lets
// build show progress or a retry instead of a refusal. A settled result without a decision counts
// as refused.
bool settledRefusing(const kit::AsyncValue<ModuleAccessDecision>& access) {
  const ModuleAccessDecision* decision = access.valueOrNull();
  return !access.isLoading() && !access.hasError() && (decision == nullptr || !decision->isAllowed());
}
// Separates a denied read of the capability keys from other failures: a denial closes the dialog's
// content for good, while another failure can be retried.
bool capabilitiesDenied(const kit::AsyncValue<std::set<std::string>>& keys) {
  if (!keys.hasError()) return false;
  try {
    // Rethrowing is how the type behind a stored exception is found. The hasError test above makes
    // sure there is one to throw.
    std::rethrow_exception(keys.error());
  } catch (const OrganizationMemberCapabilitiesDeniedException&) {
    return true;
  } catch (...) {
    // Catching everything keeps other errors from escaping into build, which calls this.
    return false;
  }
}

// A plain function with the client as an argument, so the static contribution can hold it without
// owning a client.
kit::Future<kit::Json> fetchCustomerRecords(std::shared_ptr<kit::backend::Client> client,
                                            customers::CustomerRef customer,
                                            std::optional<std::string> after) {
  return customers::fetchCustomerModuleRecords(std::move(client), "get_service_requests_customer_records",
                                               std::move(customer), std::move(after));
}

// Holds the dialog's form and its submit. build watches session, access and capabilities to choose
// what is shown, while submit reads them again, because they can change between the last build and
// the click.
class CustomerGeneralRequestState final
    : public kit::ui::ConsumerState<ServiceRequestCustomerGeneralRequest> {
  bool isCurrent(kit::ui::WidgetRef& ref) {
    const auto& w = widget();
    // The watches are evaluated into locals instead of being chained with &&. Short-circuiting
    // would skip the later watch when the first comparison fails, and the widget would then miss
    // changes to the epoch.
    const bool sameSnapshot = ref.watch(activeOrganizationContextSnapshotProvider) == w.openedSnapshot;
    const bool sameEpoch = watchSessionEpochIs(ref, w.authEpoch);
    // The fingerprint is optional and is tested before use. The customer carries its own company
    // id, so an unchanged session alone does not prove that the customer belongs to the opened
    // organization.
    const bool sameOrganization =
        w.openedSnapshot.fingerprint &&
        w.openedSnapshot.fingerprint->organizationId.value() == w.customer.serviceCompanyId;
    return sameSnapshot && sameEpoch && sameOrganization;
  }

  // The submit callback: checks in the order of the action's rules, then the coordinator's create.
  kit::Future<WriteOutcome> submit(ServiceRequestEditableFields fields) {
    // Keeps this state alive while the coroutine is suspended, as the dialog may be removed before
    // the write returns.
    auto self = retain();
    using R = WriteOutcome;
    if (!canWrite()) co_return R::denied;
    // A general request has no device, so one in the fields is refused before anything is sent.
    if (fields.deviceId) co_return R::invalid;
    // Only a different customer is refused; fields without a customer pass this test.
    if (fields.customerId && *fields.customerId != widget().customer.id) co_return R::invalid;
    // The variable must exist before the try block. It starts as a failure, so it reads as stored
    // only if the write returned that.
    ServiceRequestWriteResult result = ServiceRequestWriteFailure{WriteOutcome::unavailable};
    try {
      // Both the call and the wait are inside the try, so the two coordinator exceptions are
      // caught whichever of them throws. Exceptions of other types go on to the awaiting caller.
      kit::Future<ServiceRequestWriteResult> write = coordinator_->create(std::move(fields));
      result = co_await std::move(write);
    } catch (const ServiceRequestMutationBusyException&) {
      co_return R::unavailable;
    } catch (const ServiceRequestMutationSupersededException&) {
      co_return R::unavailable;
    }
    // Organization, session or rights may have changed during the wait, or the dialog may be gone.
    // The result is then not reported as it is: even a stored write gives unavailable.
    if (!canWrite()) co_return R::unavailable;
    co_return serviceRequestFormSubmitResultOf(result);
  }

  // Uses read instead of watch, because it runs from the submit and not during a build. The
  // conditions match those build uses to show the form.
  bool canWrite() {
    if (!mounted()) return false;
    kit::ui::WidgetRef& r = ref();
    const auto& w = widget();
    const bool current = r.read(activeOrganizationContextSnapshotProvider) == w.openedSnapshot &&
                         sessionEpochIsCurrent(r, w.authEpoch) && w.openedSnapshot.fingerprint &&
                         w.openedSnapshot.fingerprint->organizationId.value() == w.customer.serviceCompanyId;
    // Must return before the capability checks below, which dereference the fingerprint tested
    // above.
    if (!current) return false;
    // Access still loading counts as no access here, so a submit during a refresh is denied.
    // Viewing customers and managing requests are both needed.
    return settledAllowing(r.read(currentModuleAccessProvider(customers::customersModuleKey))) &&
           settledAllowing(r.read(currentModuleAccessProvider(serviceRequestsModuleKey()))) &&
           currentPersonCanPerformIn(r.container(), *w.openedSnapshot.fingerprint,
                                     customers::kViewCapability) &&
           currentPersonCanPerformIn(r.container(), *w.openedSnapshot.fingerprint,
                                     service_requests::kManageCapability);
  }

  // The frame for the states in which the form is not shown. The retry button is added only on
  // request, since asking again does not help when the dialog is unavailable.
  WidgetPtr smallDialog(const ServiceRequestsTexts& s, WidgetPtr content, bool withRetry) {
    kit::ui::BuildContext* ctx = &context();
    std::vector<WidgetPtr> actions{make<material::TextButton>(
        std::string(s.text("customerClose")),
        material::ButtonOptions{.onPressed = [ctx] { material::Navigator::of(*ctx).pop(); }})};
    if (withRetry) {
      actions.push_back(make<material::TextButton>(
          std::string(s.text("retry")), material::ButtonOptions{.onPressed = [this] {
            // These are the three sources whose errors make build report a failure. build watches
            // them, so invalidating them fetches again and leads to a new build.
            ref().invalidate(currentModuleAccessProvider(serviceRequestsModuleKey()));
            ref().invalidate(currentModuleAccessProvider(customers::customersModuleKey));
            ref().invalidate(currentOrganizationMemberCapabilityKeysProvider);
          }}));
    }
    return make<shared::controls::AppDialog>(
        shared::controls::AppDialogOptions{.title = std::string(s.text("customerCreateGeneralRequest")),
                                           .content = std::move(content),
                                           .actions = std::move(actions)});
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    kit::ui::WidgetRef& r = ref();
    const ServiceRequestsTexts s = ServiceRequestsTexts::of(context);
    // Watched, so the coordinator stays alive while the dialog shows; the first one is kept.
    std::shared_ptr<ServiceRequestMutationCoordinator> coordinator =
        r.watch(serviceRequestMutationCoordinatorProvider);
    if (!coordinator_) coordinator_ = std::move(coordinator);
    // Everything is watched before the first return, so a change in any of these sources rebuilds
    // the dialog whichever branch was taken last.
    const auto& customersAccess = r.watch(currentModuleAccessProvider(customers::customersModuleKey));
    const auto& requestsAccess = r.watch(currentModuleAccessProvider(serviceRequestsModuleKey()));
    const bool mayView = r.watch(currentPersonCanPerformProvider(customers::kViewCapability));
    const bool mayManage = r.watch(currentPersonCanPerformProvider(service_requests::kManageCapability));
    const auto& keys = r.watch(currentOrganizationMemberCapabilityKeysProvider);
    const auto& opened = widget().openedSnapshot.fingerprint;
    // The role comes from the snapshot taken at opening. The state of the capability keys delays
    // or fails the dialog only for members, so an owner does not wait for them.
    const bool member = opened && opened->membershipRole == MembershipRole::member;
    const bool loading =
        requestsAccess.isLoading() || customersAccess.isLoading() || (member && keys.isLoading());
    const bool failed =
        requestsAccess.hasError() || customersAccess.hasError() || (member && keys.hasError());
    // Comes before loading and failure: if customer access is refused while request access is
    // still loading, the dialog is unavailable at once. The two capabilities are judged only when
    // nothing is loading or failed, so a false that merely reflects missing data does not count as
    // a refusal.
    const bool unavailable = !isCurrent(r) || settledRefusing(customersAccess) ||
                             settledRefusing(requestsAccess) ||
                             (!loading && !failed && !(mayView && mayManage)) || capabilitiesDenied(keys);
    // The form is left out of the tree here, whereas loading and failure keep it offstage.
    if (unavailable)
      return smallDialog(s, make<kit::ui::Text>(std::string(s.text("customerUnavailable"))), false);
    const bool ready = !loading && !failed;
    // Created once and returned by later builds, so its options and submit callback stay the same.
    if (!form_) {
      // A strong pointer in the callback would form a cycle: the state owns form_, which owns the
      // options, which own the callback. The weak pointer avoids that.
      std::weak_ptr<kit::ui::StateBase> weak = retain();
      auto* self = this;
      // The reference data holds just this customer, with devices not granted.
      // availableServiceRequestFormModes then gives internal and customerGeneral, and no device
      // mode can be chosen.
      ServiceRequestFormDialogOptions options{
          .initialCustomerId = widget().customer.id,
          .referenceData = ServiceRequestFormReferenceData(ServiceRequestReferenceDataState::loaded,
                                                           ServiceRequestReferenceDataState::notGranted,
                                                           {{widget().customer.id, widget().customer.name}})};
      options.submit = [weak, self](ServiceRequestEditableFields fields) {
        // The raw pointer is used only after this test; from there submit holds the state itself.
        if (weak.expired()) return kit::Future<WriteOutcome>::ready(WriteOutcome::unavailable);
        return self->submit(std::move(fields));
      };
      // The key ties the form to one session and one customer. The separators keep number pairs
      // apart: epochs 1 and 12 give "1|12", while 11 and 2 give "11|2".
      const std::string key = std::to_string(widget().openedSnapshot.epoch) + "|" +
                              std::to_string(widget().authEpoch) + "|" + widget().customer.id.value();
      form_ =
          kit::ui::keyed<ServiceRequestFormDialog>(kit::ui::Key("customer-general-request-" + key), options);
    }
    if (ready) return form_;
    // Loading decides the content even when another source has failed. In that mix the spinner
    // appears together with the retry button, because failed alone controls the button.
    WidgetPtr status = loading ? WidgetPtr(make<kit::ui::Center>(make<material::CircularProgressIndicator>()))
                               : WidgetPtr(make<kit::ui::Text>(std::string(s.text("customerReadFailed"))));
    return make<kit::ui::Stack>(
        kit::ui::WidgetList{make<kit::ui::Offstage>(true, form_), smallDialog(s, std::move(status), failed)});
  }

  // Null until the first build, and set before the form that calls submit exists.
  std::shared_ptr<ServiceRequestMutationCoordinator> coordinator_;
  // Null until a build gets past the unavailable check.
  WidgetPtr form_;
};

// Reduces the dialog's result to mere completion. The future is taken by value, so the coroutine
// frame owns it while it waits.
kit::Future<void> dialogClosed(kit::Future<std::optional<bool>> shown) {
  (void)co_await std::move(shown);
}

// Declares the action once as plain data. The conversions further down copy from it, so keys,
// order, roles and capabilities are changed here.
ServiceRequestsCustomerContribution makeContribution() {
  ServiceRequestsCustomerContribution action{.key = "customer_general_service_request",
                                             .requiredModule = serviceRequestsModuleKey(),
                                             .displayNameKey = "customerCreateGeneralRequest",
                                             .iconKey = "service_requests",
                                             .sortOrder = 400,
                                             .requiredReadCapability = service_requests::kViewCapability,
                                             .requiredActionCapability = service_requests::kManageCapability,
                                             .requiresWrite = true,
                                             .allowedRoles = {MembershipRole::owner, MembershipRole::member}};
  // The section reads with the view capability, while the action above also asks for the manage
  // capability, so a person may see the records without being able to create one.
  action.records = ServiceRequestsCustomerRecordsSpec{
      .sourceModule = serviceRequestsModuleKey(),
      .requiredReadCapability = service_requests::kViewCapability,
      .titleKey = "moduleServiceRequestsName",
      .hintKey = std::nullopt,
      .allowedStatuses = {"new", "assigned", "accepted", "in_progress", "waiting_for_parts", "completed",
                          "cancelled"},
      .roles = {MembershipRole::owner, MembershipRole::member},
      .fetch = fetchCustomerRecords,
      .routeOf =
          [](const std::string& id) {
            // An id that cannot be parsed leads to the list page instead of a details location
            // built from bad text.
            const std::optional<ServiceRequestId> request = ServiceRequestId::from(id);
            return request ? serviceRequestDetailsLocation(*request) : std::string("/service-requests");
          },
      .statusLabel = [](const std::optional<std::string>& status,
                        const AppLocalizations& l10n) -> std::optional<std::string> {
        if (!status) return std::nullopt;
        // A status this module does not know gives no label, just as a missing one does, so the
        // unknown value is never shown under a known status's name.
        const std::optional<ServiceRequestStatus> known = serviceRequestStatusFromWire(*status);
        if (!known) return std::nullopt;
        return serviceRequestStatusLabel(*known, l10n);
      }};
  action.open = [](kit::ui::BuildContext& context,
                   ServiceRequestsCustomerOpening opening) -> kit::Future<void> {
    // The dialog does not close on a tap outside it, so a half-filled form is not lost that way.
    kit::Future<std::optional<bool>> shown = material::showDialog<bool>(
        context,
        [opening](kit::ui::BuildContext&) -> WidgetPtr {
          // The opening is captured by value because the builder can run after the caller's
          // argument is gone. The guard and the request get the same snapshot and epoch, so both
          // judge against the moment of opening.
          return make<ServiceRequestDialogContextGuard>(
              opening.openedFingerprint,
              make<ServiceRequestCustomerGeneralRequest>(opening.customer, opening.openedSnapshot,
                                                         opening.authEpoch),
              opening.openedSnapshot, opening.authEpoch);
        },
        material::DialogOptions{.barrierDismissible = false});
    return dialogClosed(std::move(shown));
  };
  return action;
}

}  // namespace

const ServiceRequestsCustomerContribution& serviceRequestsCustomerContribution() {
  // Built on the first call, once even with several threads, and kept until the program ends, so
  // references to it can be held.
  static const ServiceRequestsCustomerContribution action = makeContribution();
  return action;
}

std::unique_ptr<kit::ui::StateBase> ServiceRequestCustomerGeneralRequest::createState() const {
  return std::make_unique<CustomerGeneralRequestState>();
}

std::shared_ptr<const customers::CustomerModuleRecordsSpec> serviceRequestsCustomerRecordsSpec(
    std::shared_ptr<kit::backend::Client> client) {
  const ServiceRequestsCustomerRecordsSpec& records = serviceRequestsCustomerContribution().records;
  customers::CustomerModuleRecordsSpecOptions specOptions =
      customers::customerModuleRecordsSpecOptions(records, std::move(client));
  // The declared label function expects localizations, while the spec supplies a build context.
  // The texts are looked up at each call, so the label follows the language of the context in
  // which it is shown.
  specOptions.statusLabel = [label = records.statusLabel](kit::ui::BuildContext& context,
                                                          const std::optional<std::string>& status) {
    return label(status, AppLocalizations::of(context));
  };
  specOptions.hintKey = records.hintKey;
  return std::make_shared<const customers::CustomerModuleRecordsSpec>(std::move(specOptions));
}

std::shared_ptr<const customers::CustomerModuleAction> serviceRequestsCustomerAction(
    std::shared_ptr<kit::backend::Client> client) {
  const ServiceRequestsCustomerContribution& contribution = serviceRequestsCustomerContribution();
  // The client is moved into the spec and is not available afterwards; the section builder below
  // reaches the records through that spec.
  std::shared_ptr<const customers::CustomerModuleRecordsSpec> spec =
      serviceRequestsCustomerRecordsSpec(std::move(client));
  customers::CustomerModuleActionOptions options{
      .key = customers::CustomerModuleActionKey(contribution.key),
      .requiredModuleKey = contribution.requiredModule,
      .displayNameKey = contribution.displayNameKey,
      .iconKey = contribution.iconKey,
      .sortOrder = contribution.sortOrder,
      .open =
          [open = contribution.open](customers::CustomerModuleOpenArguments a) {
            // The context is dereferenced without a test, so the arguments must carry one. Only
            // the customer, fingerprint, snapshot and epoch are passed on to the dialog.
            return open(*a.context,
                        ServiceRequestsCustomerOpening{a.customer, a.openedFingerprint, a.openedSnapshot,
                                                       static_cast<int>(a.authEpoch)});
          },
      .sectionBuilder = customers::customerModuleRecordsSectionBuilder(spec, "service-requests-records-"),
      .requiredReadCapability = contribution.requiredReadCapability,
      .requiredActionCapability = contribution.requiredActionCapability,
      .requiresWrite = contribution.requiresWrite,
      .allowedRoleKeys =
          std::vector<MembershipRole>(contribution.allowedRoles.begin(), contribution.allowedRoles.end())};
  return std::make_shared<const customers::CustomerModuleAction>(std::move(options));
}

}  // namespace talvaris::service_requests
