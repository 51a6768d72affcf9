// The worker invitation dialog: the proposal, the invitation's record, and the creation, delivery,
// withdrawal and binding calls in their order.
#include "src/modules/workforce/ui/worker_invitation_dialog.h"

#include <algorithm>
#include <regex>
#include <set>

#include "kit/async/helpers.h"
#include "kit/core/weak_ref.h"
#include "kit/text/case_mapping.h"
#include "kit/text/trim.h"
#include "kit/time/clock.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/form.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/ui_root.h"
#include "src/core/platform_port_providers.h"
#include "src/core/request_ids.h"
#include "src/invitations/invitation_create.h"
#include "src/invitations/invitation_lifecycle.h"
#include "src/invitations/invitation_strings.h"
#include "src/l10n/app_localizations.h"
#include "src/modules/projects/model/project_capabilities.h"
#include "src/modules/projects/model/projects_module_definition.h"
#include "src/modules/projects/ui/project_dialog_scope_boundary.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/modules/workforce/model/workforce_capabilities.h"
#include "src/modules/workforce/model/workforce_failure.h"
#include "src/modules/workforce/texts/workforce_keyed_texts.h"
#include "src/organizations/organization_member_capability_catalog.h"
#include "src/organizations/people/texts/organization_people_strings.h"
#include "src/organizations/scoped_module_load.h"
#include "src/organizations/texts/talvaris_organization_context_strings.h"
#include "src/platform/membership_role.h"
#include "src/platform/module_access_decision.h"
#include "src/platform/texts/module_display_names.h"
#include "src/shared/dialogs/dialog_context_guard.h"

namespace talvaris::workforce {

using namespace kit::ui::widget_names;

// Falls through to "employee" for the employee case and for a value outside the enum. An external
// worker becomes "subcontractor", not "external". canResendProposal() compares a recorded
// invitation with this same mapping, so a changed word here makes pending invitations recorded
// with the old word count as needing replacement.
std::string invitationRelationshipFor(OrganizationCollaborationType type) {
  switch (type) {
    case OrganizationCollaborationType::collaborator:
      return "collaborator";
    case OrganizationCollaborationType::external:
      return "subcontractor";
    case OrganizationCollaborationType::employee:
      break;
  }
  return "employee";
}

namespace {

// The two capabilities this dialog can propose. proposal() writes them and refresh() reads them
// back into the check boxes, so both directions depend on the same keys.
constexpr CapabilityKey kSelfService = kSelfServiceCapability;
constexpr CapabilityKey kAssignedProjects = projects::kViewAssignedCapability;

// A fixed text of the dialog in the screen's language: Polish, English, else German.
// The dialog's own row of WorkforceTexts: Polish for "pl", English for "en", German otherwise.
std::string fixed(kit::ui::BuildContext& context, std::string_view key) {
  // The table lookup is dereferenced unchecked, so a key passed here must have a row in
  // workforceKeyedTextTable(). A new fixed text needs its row first.
  const std::string language = projects::languageOf(context);
  const TextTableEntry& row = *findTextEntry(workforceKeyedTextTable(), key);
  return std::string(language == "pl" ? row.pl : language == "en" ? row.en : row.de);
}

bool contains(const std::vector<std::string>& keys, CapabilityKey key) {
  return std::find(keys.begin(), keys.end(), key.text()) != keys.end();
}

// State of one invitation attempt for one worker. send() creates the invitation, reads the
// existing one if the server reports it as pending, then binds it to the worker; refresh() reloads
// worker and invitation; resend(), revoke() and newInvitation() act on what was found. request_,
// result_, bindCall_ and bound_ record how far the attempt got, so a repeated press continues from
// there instead of starting over. Every coroutine rechecks current() after an await before it
// changes state.
class WorkerInvitationDialogState final : public kit::ui::ConsumerState<WorkerInvitationDialog> {
 public:
  void initState() override {
    // Must be set before anything calls worker(), which dereferences it unchecked.
    workerRead_ = widget().worker;
    if (worker().invitationId) {
      // A worker that already has an invitation gets its record loaded once the first frame is
      // done, because refresh() calls setState. The weak handle turns the callback into a no-op if
      // the dialog is disposed before that frame ends.
      kit::ui::frameSchedulerOf(context()).addPostFrameCallback([this, alive = alive_.get()](kit::Duration) {
        if (alive) kit::spawn(refresh());
      });
    }
  }

  void dispose() override { alive_.invalidate(); }

  // Dereferences the snapshot's fingerprint without a check, so the dialog must be opened with a
  // scope that has one.
  const ActiveOrganizationContextFingerprint& fingerprint() const {
    return *widget().scope.snapshot.fingerprint;
  }
  std::string identityId() const { return fingerprint().identityId.value(); }

  // The test for whether a result may still be applied: the widget is mounted, invalidate() has
  // not run, and the scope the dialog was opened with is still the current one.
  bool current() { return mounted() && !closed_ && scopeRecordIsCurrent(ref(), widget().scope); }
  // Uses read, not watch, because it is called from handlers and coroutines. build() watches the
  // same provider to redraw the buttons when the right changes.
  bool canWrite() {
    return current() && widget().scope.role() == MembershipRole::owner &&
           ref().read(workforceCanWriteProvider({.archive = false, .scope = widget().scope}));
  }
  // Gate for resend, revoke and new invitation. A failed read closes it too, since these act on
  // the recorded invitation and its state is then unknown. send() tests canWrite() and busy_
  // itself.
  bool canManageInvitation() { return canWrite() && !busy_ && !loading_ && !readFailed_; }

  // Falls back to the system clock when the clock provider throws a StateError, so expiry can
  // still be judged.
  kit::DateTime now() {
    try {
      return ref().read(appClockProvider)->now();
    } catch (const kit::StateError&) {
      return kit::SystemClock().now();
    }
  }
  // An invitation that can be replaced by a new one. The status alone is not enough: one still
  // marked pending whose validity has run out at now() counts as terminal as well. An accepted
  // invitation does not.
  bool terminalInvitation() {
    if (!invitation_) return false;
    const AccessInvitationStatus status = invitation_->status;
    return status == AccessInvitationStatus::revoked || status == AccessInvitationStatus::expired ||
           (status == AccessInvitationStatus::pending && !invitation_->isActiveAt(now()));
  }
  // Decides whether an invitation that already existed is the one this dialog asked for and may
  // therefore be bound. Without a request from this dialog the answer is false.
  bool sameRecordedProposal() {
    if (!invitation_ || !invitation_->isActiveAt(now()) || !request_) return false;
    // Capability keys are compared as sets, so order and duplicates do not matter: {self-service,
    // assigned} equals {assigned, self-service}. The e-mail comparison ignores case for the same
    // kind of reason.
    const std::set<std::string> a(invitation_->proposedCapabilityKeys.begin(),
                                  invitation_->proposedCapabilityKeys.end());
    const std::set<std::string> b(request_->proposedCapabilityKeys.begin(),
                                  request_->proposedCapabilityKeys.end());
    return invitation_->type == request_->type &&
           kit::text::toLower(invitation_->recipientEmail) == kit::text::toLower(request_->email) &&
           invitation_->proposedMembershipRole == request_->proposedMembershipRole &&
           invitation_->proposedRelationship == request_->proposedRelationship &&
           invitation_->customerId == request_->customerId && a == b;
  }
  // Whether the recorded proposal is one this dialog could send unchanged. Without a loaded
  // record, a result from this session is enough. With one, the type, member role, relationship
  // and capability keys must all fit. Example: an invitation recorded as "subcontractor" for a
  // worker who is now an employee gives false, and a pending record then shows the replacement
  // notice.
  bool canResendProposal() const {
    if (!invitation_) return result_.has_value();
    const std::vector<std::string>& keys = invitation_->proposedCapabilityKeys;
    return invitation_->type == AccessInvitationType::serviceCompanyOwner &&
           invitation_->proposedMembershipRole == MembershipRole::member && !invitation_->customerId &&
           invitation_->proposedRelationship ==
               std::optional<std::string>(invitationRelationshipFor(worker().collaborationType)) &&
           OrganizationMemberCapabilityCatalog::isComplete(keys) &&
           std::all_of(keys.begin(), keys.end(),
                       [](const std::string& k) { return OrganizationMemberCapabilityCatalog::isKnown(k); });
  }
  const OrganizationWorker& worker() const { return *workerRead_; }
  // Id of the invitation obtained in this session. It lets refresh() and revoke() reach an
  // invitation that is created but not yet bound to the worker.
  std::optional<InvitationId> resultInvitationId() const {
    return result_ ? result_->invitationId : std::nullopt;
  }

  // Builds the request from the form. send() stores it in request_ and reuses it, so later
  // attempts do not read the form again.
  AccessInvitationCreateRequest proposal() const {
    AccessInvitationCreateRequest request{.type = AccessInvitationType::serviceCompanyOwner,
                                          .email = std::string(kit::text::trim(email_->text())),
                                          .serviceCompanyId = scopeOrganization(widget().scope)};
    request.proposedMembershipRole = MembershipRole::member;
    request.deliveryMethod = InvitationDeliveryMethod::email;
    request.retryDelivery = false;
    request.proposedRelationship = invitationRelationshipFor(widget().worker.collaborationType);
    // Project access is added only together with self-service. Both boxes ticked gives two keys;
    // self-service unticked gives an empty list, even if assignedProjects_ were still true.
    if (selfService_) request.proposedCapabilityKeys.push_back(kSelfService);
    if (selfService_ && assignedProjects_) request.proposedCapabilityKeys.push_back(kAssignedProjects);
    return request;
  }

  // The organization's invitation of this id; none without an id or once the dialog is no longer current.
  kit::Future<std::optional<AccessInvitation>> lookup(std::optional<InvitationId> id) {
    auto self = retain();
    // An empty result means "no id" or "dialog no longer current", not "not found". An unavailable
    // list and an id missing from it both throw, and the callers turn that into a message.
    if (!id) co_return std::nullopt;
    std::shared_ptr<AccessInvitationLifecycleCoordinator> coordinator =
        ref().read(accessInvitationLifecycleCoordinatorProvider);
    const OrganizationId organization = scopeOrganization(widget().scope);
    AccessInvitationLifecycleOptions options{.actingOrganizationId = organization};
    AccessInvitationListResult listed =
        co_await coordinator->list(organization, fingerprint().identityId, std::move(options));
    if (!current()) co_return std::nullopt;
    if (listed.outcome != AccessInvitationLifecycleOutcome::ready)
      throw kit::StateError("invitation.index_unavailable");
    // The organization is compared as well as the id, so an entry listed for another organization
    // is not accepted.
    for (const AccessInvitation& invitation : listed.invitations)
      if (invitation.id == *id && invitation.serviceCompanyId == organization) co_return invitation;
    throw kit::StateError("invitation.record_unavailable");
  }

  // Reloads the worker and then its invitation, and publishes both in one setState. If either step
  // fails, the previous worker and invitation stay in place and readFailed_ blocks the actions on
  // them until a later refresh succeeds.
  kit::Future<void> refresh() {
    auto self = retain();
    if (!current() || busy_ || loading_) co_return;
    setState([this] {
      loading_ = true;
      readFailed_ = false;
    });
    try {
      std::shared_ptr<WorkforceRepository> repository = ref().read(workforceRepositoryProvider);
      OrganizationWorker read =
          co_await repository->get(scopeOrganization(widget().scope), widget().worker.workerId);
      if (!current()) co_return;
      // The answer must be for the requested worker in this scope. Otherwise it is handled like a
      // failed read and nothing from it is stored.
      if (read.workerId != widget().worker.workerId || !scopeRecordHolds(widget().scope, read.organizationId))
        throw kit::FormatError("Invalid worker scope");
      // The worker's own invitation id wins. The id from this session's result covers the time
      // between creation and binding, when the worker record does not carry it yet.
      std::optional<AccessInvitation> found =
          co_await lookup(read.invitationId ? read.invitationId : resultInvitationId());
      if (!current()) co_return;
      setState([this, &read, &found] {
        workerRead_ = read;
        invitation_ = found;
        readFailed_ = false;
        message_.reset();
        // A found invitation fills the form with what was recorded and locks it through
        // requestRecorded_. bound_ is true only if the worker itself names this invitation; one
        // found through the session's result stays unbound, which keeps the binding step open.
        if (found) {
          email_->setText(found->recipientEmail);
          requestRecorded_ = true;
          bound_ = read.invitationId == found->id;
          assignedProjects_ = contains(found->proposedCapabilityKeys, kAssignedProjects);
          selfService_ = contains(found->proposedCapabilityKeys, kSelfService);
        }
      });
    } catch (...) {
      if (current())
        setState([this] {
          readFailed_ = true;
          message_ = b5("workforceInvitationReadFailed");
        });
    }
    if (current()) setState([this] { loading_ = false; });
  }

  // Runs creation, lookup of an existing invitation, and binding, skipping what is already done.
  // `stop` ends the sequence early while still reaching the final line that clears busy_.
  // retryDelivery asks for another delivery of an invitation that exists.
  kit::Future<void> send(bool retryDelivery = false) {
    auto self = retain();
    if (!canWrite() || busy_ || !form_->validate()) {
      if (mounted()) setState([] {});
      co_return;
    }
    // The form is locked before the call goes out, not after the answer. If the outcome stays
    // unknown, the fields still show what was sent and the next press repeats it.
    setState([this] {
      busy_ = true;
      requestRecorded_ = true;
      message_.reset();
    });
    const ScopeRecord scope = widget().scope;
    try {
      // Creation is skipped when a result is already held and only binding is left, or when the
      // invitation is bound and has no delivery to retry. With result_ set and bound_ false, a
      // second press goes straight to binding. With bound_ true and canRetryDelivery() true, the
      // create call runs again as a delivery retry.
      const bool skipCreation = !retryDelivery && result_ && (!bound_ || !result_->canRetryDelivery());
      bool stop = false;
      if (!skipCreation) {
        // The first attempt fixes the content and later ones reuse it. Only the retry flag varies,
        // and it goes into the copy made below, so request_ itself stays as it was.
        if (!request_) request_ = proposal();
        const bool retry = retryDelivery || (bound_ && result_ && result_->canRetryDelivery());
        std::shared_ptr<AccessInvitationCreateCoordinator> coordinator =
            ref().read(accessInvitationCreateCoordinatorProvider);
        const OrganizationId scoped = scopeOrganization(widget().scope);
        AccessInvitationCreateOptions options{.actingOrganizationId = scoped,
                                              .originSnapshot = widget().scope.snapshot};
        AccessInvitationCreateRequest request = request_->copyWith(retry);
        std::optional<AccessInvitationCreateResult> created = co_await coordinator->create(
            scoped, fingerprint().identityId, std::move(request), std::move(options));
        if (!current() || !created) {
          stop = true;
        } else {
          const AccessInvitationCreateOutcome outcome = created->outcome;
          // "Already pending" counts as success here because there is an invitation to continue
          // with. An accepted outcome must also carry an id, since lookup and binding both
          // dereference or search by it.
          const bool accepted = (outcome == AccessInvitationCreateOutcome::created ||
                                 outcome == AccessInvitationCreateOutcome::retryDelivery ||
                                 outcome == AccessInvitationCreateOutcome::pendingExists) &&
                                created->invitationId;
          if (!accepted) {
            const std::string text = invitationCreateMessage(InvitationStrings::of(context()), *created);
            setState([this, &created, &text] {
              // A definite business refusal drops the request and unlocks the form so the input
              // can be corrected. After any other refusal request_ is kept and the form stays
              // locked, so the next press sends the same content.
              if (created->isBusinessDenial() && created->outcome != AccessInvitationCreateOutcome::failure) {
                requestRecorded_ = false;
                request_.reset();
              }
              message_ = text;
            });
            stop = true;
          } else {
            result_ = *created;
          }
        }
      }
      // result_ is set whenever stop is false: either creation was skipped because it existed, or
      // it was just stored.
      if (!stop && result_->outcome == AccessInvitationCreateOutcome::pendingExists && !bound_) {
        std::optional<AccessInvitation> found = co_await lookup(resultInvitationId());
        if (!current()) {
          stop = true;
        } else {
          // The existing invitation may hold other terms than the ones asked for. It is shown with
          // its actions, and the sequence goes on to binding only if the terms match; otherwise
          // the user decides what to do with it.
          setState([this, &found] {
            invitation_ = found;
            message_ = b5("workforceInvitationPendingActions");
          });
          if (!sameRecordedProposal()) stop = true;
        }
      }
      // The right to write is tested again because it may have gone during the awaits above, and
      // binding is a separate write.
      if (!stop && (!mounted() || !canWrite())) stop = true;
      // An invitation that is already bound needed only its delivery repeated, so the result is
      // reported and no second binding is sent.
      if (!stop && bound_) {
        setState([this] { message_ = invitationCreateMessage(InvitationStrings::of(context()), *result_); });
        stop = true;
      }
      if (!stop) {
        // The closure freezes the worker revision, the invitation id and a new request id. If the
        // answer is lost, the next press runs the same closure and so repeats the request under
        // the same request id, not a second one. It uses only local copies, hence no member access
        // when it runs.
        if (!bindCall_) {
          std::shared_ptr<WorkforceRepository> repository = ref().read(workforceRepositoryProvider);
          const std::int64_t revision = worker().revision;
          const InvitationId invitationId = *result_->invitationId;
          const WorkerId workerId = widget().worker.workerId;
          const std::string requestId = newOperationRequestId();
          const OrganizationId organizationId = scopeOrganization(widget().scope);
          bindCall_ = [=] {
            return repository->bindInvitation(revision, invitationId, organizationId, requestId, workerId);
          };
        }
        WorkerWriteResult bound = co_await bindCall_();
        if (current()) {
          // An answer for another worker or organization is rejected before it is stored. The
          // exception leaves bindCall_ in place, so the same binding can be repeated.
          if (bound.worker.workerId != widget().worker.workerId ||
              !scopeRecordHolds(scope, bound.worker.organizationId))
            throw kit::FormatError("Invalid bound worker scope");
          setState([this, &bound] {
            workerRead_ = bound.worker;
            bound_ = true;
            // The binding is settled, so its stored request must go. A kept closure would carry
            // the old revision into a later binding.
            bindCall_ = nullptr;
            message_ = invitationCreateMessage(InvitationStrings::of(context()), *result_);
          });
        }
      }
    } catch (...) {
      const std::exception_ptr failure = std::current_exception();
      if (current()) {
        // A revision conflict is a definite answer, and repeating the frozen revision could not
        // succeed. The next attempt builds a new closure from the worker then held. After other
        // failures the closure is kept.
        if (isWorkforceFailure(failure, "workforce.revision_conflict")) bindCall_ = nullptr;
        if (isWorkforceFailure(failure, "workforce.access_denied"))
          ref().read(workforceDenialReporterProvider)(widget().scope);
        setState([this] {
          // Three cases. The server reported an existing invitation but it could not be read:
          // treated as a failed read, which leaves refresh as the way on. A result is held: the
          // invitation exists and its binding is still pending. No result: it is unknown whether
          // the creation arrived.
          if (result_ && result_->outcome == AccessInvitationCreateOutcome::pendingExists && !invitation_) {
            readFailed_ = true;
            message_ = b5("workforceInvitationReadFailed");
          } else {
            message_ = b5(result_ ? "workforceInvitationBindingPending" : "workforceInvitationUnconfirmed");
          }
        });
      }
    }
    if (current()) setState([this] { busy_ = false; });
  }

  // A yes-or-no question inside the scope boundary; a context change removes it (no answer).
  kit::Future<bool> confirm(std::string title, std::string text, std::string no, std::string yes,
                            std::string key) {
    auto self = retain();
    const WorkforceScope scope = widget().scope;
    material::Route::Builder builder = [=](kit::ui::BuildContext& c) -> WidgetPtr {
      // The buttons pop through the question's own build context, with true or false as its
      // result.
      kit::ui::BuildContext* ctx = &c;
      return make<projects::ProjectDialogScopeBoundary>(
          scope, make<material::AlertDialog>(material::AlertDialogOptions{
                     .title = title,
                     .contentText = text,
                     .actions = {keyed<material::TextButton>(
                                     Key(key + "-no"), no,
                                     material::ButtonOptions{
                                         .onPressed = [ctx] { material::Navigator::of(*ctx).pop(false); }}),
                                 keyed<material::FilledButton>(Key(key + "-yes"), yes,
                                                               material::ButtonOptions{.onPressed = [ctx] {
                                                                 material::Navigator::of(*ctx).pop(true);
                                                               }})}}));
    };
    material::DialogOptions options{.barrierDismissible = false};
    std::optional<bool> answer =
        co_await material::showDialog<bool>(context(), std::move(builder), std::move(options));
    // A question removed without an answer counts as no.
    co_return answer.value_or(false);
  }

  // Asks for confirmation, then delivers the existing invitation again through send(true). If that
  // invitation is not bound yet, send() continues with the binding afterwards.
  kit::Future<void> resend() {
    auto self = retain();
    if (!canManageInvitation() || terminalInvitation() || !canResendProposal()) co_return;
    if (invitation_ && invitation_->type != AccessInvitationType::serviceCompanyOwner) co_return;
    if (!invitation_ && !resultInvitationId()) co_return;
    const bool yes =
        co_await confirm(b5("workforceRetryDelivery"), b5("workforceInvitationResendHint"),
                         b5("workforceClose"), b5("workforceRetryDelivery"), "worker-invitation-resend");
    // Everything may have changed while the question was open, so the conditions are tested again
    // before anything is sent.
    if (!mounted() || !canManageInvitation() || !yes) co_return;
    // With a loaded record the request is rebuilt from it, so the delivery repeats the recorded
    // terms and not the state of the check boxes. Without a record, the request_ of this session
    // is used. retryDelivery stays false here because send() sets it on its copy.
    if (invitation_) {
      AccessInvitationCreateRequest request{.type = invitation_->type,
                                            .email = invitation_->recipientEmail,
                                            .serviceCompanyId = scopeOrganization(widget().scope)};
      request.proposedMembershipRole = invitation_->proposedMembershipRole.value_or(MembershipRole::member);
      request.customerId = invitation_->customerId;
      request.deliveryMethod = InvitationDeliveryMethod::email;
      request.retryDelivery = false;
      request.proposedRelationship = invitation_->proposedRelationship;
      request.proposedCapabilityKeys = invitation_->proposedCapabilityKeys;
      request_ = std::move(request);
    }
    co_await send(true);
  }

  // Clears the finished attempt so that the next send() creates a new invitation. Leaving result_
  // would make send() skip creation, and leaving request_ would repeat the old terms.
  void newInvitation() {
    if (!canManageInvitation() || !terminalInvitation()) return;
    setState([this] {
      request_.reset();
      result_.reset();
      invitation_.reset();
      bindCall_ = nullptr;
      requestRecorded_ = false;
      bound_ = false;
      message_.reset();
      // Both boxes start empty here, unlike at first opening, where self-service is ticked. Access
      // for the replacement has to be chosen again; with none chosen the proposal carries no
      // capability keys. The e-mail text stays.
      selfService_ = false;
      assignedProjects_ = false;
    });
  }

  std::string revokeTitle() { return fixed(context(), "invitationRevokeTitle"); }

  kit::Future<void> revoke() {
    auto self = retain();
    // The loaded record comes first, then the id from this session's result, so an invitation just
    // created can be withdrawn without a refresh. The id is fixed before the question is asked,
    // and the answer applies to that one.
    const std::optional<InvitationId> id = invitation_ ? std::optional<InvitationId>(invitation_->id)
                                           : result_   ? result_->invitationId
                                                       : std::nullopt;
    if (!canManageInvitation() || !id) co_return;
    const std::string email = email_->text();
    const bool yes = co_await confirm(
        revokeTitle(), fillPlaceholder(fixed(context(), "invitationRevokeQuestion"), "email", email),
        fixed(context(), "invitationRevokeCancel"), revokeTitle(), "worker-invitation-revoke");
    if (!mounted() || !canManageInvitation() || !yes) co_return;
    setState([this] {
      busy_ = true;
      message_.reset();
    });
    try {
      std::shared_ptr<AccessInvitationLifecycleCoordinator> coordinator =
          ref().read(accessInvitationLifecycleCoordinatorProvider);
      const OrganizationId scoped = scopeOrganization(widget().scope);
      AccessInvitationLifecycleOptions options{.actingOrganizationId = scoped,
                                               .originSnapshot = widget().scope.snapshot};
      std::optional<AccessInvitationRevokeResult> revoked =
          co_await coordinator->revoke(*id, scoped, fingerprint().identityId, std::move(options));
      // A missing or unapplied result changes nothing; only busy_ is cleared at the end.
      if (current() && revoked && revoked->applied) {
        const std::string text = invitationRevokeMessage(InvitationStrings::of(context()), *revoked);
        const AccessInvitationLifecycleOutcome outcome = revoked->outcome;
        setState([this, &text] { message_ = text; });
        // In these three outcomes the invitation can no longer be used, whoever ended it. The
        // attempt is cleared and the form unlocked for a new one. The check boxes keep their
        // values, unlike in newInvitation().
        if (outcome == AccessInvitationLifecycleOutcome::revoked ||
            outcome == AccessInvitationLifecycleOutcome::alreadyRevoked ||
            outcome == AccessInvitationLifecycleOutcome::expired) {
          setState([this] {
            invitation_.reset();
            result_.reset();
            request_.reset();
            bindCall_ = nullptr;
            bound_ = false;
            requestRecorded_ = false;
          });
        } else {
          // With another outcome the invitation may still exist in some other status, so its
          // record is read again to offer the actions that fit it.
          std::optional<AccessInvitation> found = co_await lookup(*id);
          if (current()) setState([this, &found] { invitation_ = found; });
        }
      }
    } catch (...) {
      if (current()) setState([this] { message_ = fixed(context(), "invitationRevokeFailed"); });
    }
    if (current()) setState([this] { busy_ = false; });
  }

  // Ends the dialog when its scope is no longer current. build() calls it, so the route is removed
  // only after the frame, not during the build. The closed_ test makes repeated builds harmless.
  void invalidate() {
    if (closed_ || !mounted()) return;
    // Set first: current() is false from here on, and coroutines still waiting for an answer drop
    // it.
    closed_ = true;
    bindCall_ = nullptr;
    result_.reset();
    email_->setText("");
    shared::dialogs::removeRouteAfterFrame(context(), ownRoute_.lock());
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    // The route is remembered on the first build so that invalidate() can remove this dialog's own
    // route and not whatever lies on top. It is held weakly, so the state does not keep the route
    // alive.
    if (ownRoute_.expired()) ownRoute_ = material::routeOf(context);
    (void)watchScopeRecord(ref());
    // Watching the scope record and the write right makes a change in either rebuild the dialog,
    // which is how the check below gets to run.
    const bool writable = ref().watch(workforceCanWriteProvider({.archive = false, .scope = widget().scope}));
    if (closed_ || !scopeRecordIsCurrent(ref(), widget().scope)) {
      invalidate();
      return kit::ui::SizedBox::shrink();
    }
    const bool owner = widget().scope.role() == MembershipRole::owner;
    const bool canWriteNow = writable && owner;
    // The same conditions as canManageInvitation(), but based on the watched value. The handlers
    // test again when they run.
    const bool manage = canWriteNow && !busy_ && !loading_ && !readFailed_;
    const auto& projectsAccess = ref().watch(currentModuleAccessProvider(projects::projectsModuleKey()));
    // requestRecorded_ keeps the fields locked after a request went out, so that they keep showing
    // the terms a repeat will use.
    const bool locked = busy_ || loading_ || requestRecorded_;

    WidgetList content{keyed<kit::ui::Text>(
                           Key("worker-invitation-person"), widget().worker.displayName,
                           kit::ui::TextOptions{.style = material::Theme::of(context).textTheme.titleMedium}),
                       make<kit::ui::Text>(b5(worker().accountLinked() ? "workforceInviteOrganizationHint"
                                                                       : "workforceInviteHint"))};
    if (loading_) content.push_back(make<material::LinearProgressIndicator>());
    if (invitation_) invitationRecord(context, content);
    // Resolved here and copied into the validator, which then needs no build context of its own.
    const std::string invalidEmail = b5("workforceValidEmail");
    content.push_back(keyed<material::TextFormField>(
        Key("worker-invitation-email"),
        material::TextFormFieldOptions{
            .field = {.controller = email_,
                      .decoration = {.labelText = b5("workforceEmail")},
                      .keyboardType = kit::ui::TextInputType::emailAddress,
                      .enabled = !locked,
                      .semanticsIdentifier = "worker-invitation-email"},
            .validator = [invalidEmail](const std::string& value) -> std::optional<std::string> {
              static const std::regex pattern(R"(^[^\s@]+@[^\s@]+\.[^\s@]+$)");
              if (!std::regex_match(std::string(kit::text::trim(value)), pattern)) return invalidEmail;
              return std::nullopt;
            }}));
    content.push_back(keyed<material::CheckboxListTile>(
        Key("worker-invitation-self-service"), b5("workforceInvitationSelfService"),
        material::CheckboxOptions{.value = selfService_,
                                  .onChanged = locked ? std::function<void(std::optional<bool>)>()
                                                      : [this](std::optional<bool> on) {
                                                          setState([this, on] {
                                                            selfService_ = on.value_or(false);
                                                            // Project access depends on self-service, so
                                                            // unticking self-service clears it too. Ticking it
                                                            // again does not bring the old choice back.
                                                            if (!selfService_) assignedProjects_ = false;
                                                          });
                                                        },
                                  .semanticsIdentifier = "worker-invitation-self-service"},
        b5("workforceInvitationSelfServiceHint")));
    // The box appears only when module access is known and allowed. While access is loading or
    // after an error it is left out.
    if (projectsAccess.hasValue() && !projectsAccess.isLoading() && !projectsAccess.hasError() &&
        projectsAccess.requireValue().isAllowed()) {
      content.push_back(keyed<material::CheckboxListTile>(
          Key("worker-invitation-assigned-projects"), b5("assignedProjectAccess"),
          material::CheckboxOptions{
              .value = assignedProjects_,
              .onChanged =
                  locked || !selfService_
                      ? std::function<void(std::optional<bool>)>()
                      : [this](std::optional<bool>
                                   on) { setState([this, on] { assignedProjects_ = on.value_or(false); }); },
              .semanticsIdentifier = "worker-invitation-assigned-projects"},
          b5("assignedProjectAccessHint")));
    }
    if (message_) content.push_back(keyed<kit::ui::Text>(Key("worker-invitation-message"), *message_));

    const std::optional<InvitationId> resultId = resultInvitationId();
    const bool pending = invitation_ && invitation_->status == AccessInvitationStatus::pending;
    WidgetList actions{keyed<material::TextButton>(
        Key("worker-invitation-close"), b5("workforceClose"),
        material::ButtonOptions{.onPressed = projects::enabledIf(!busy_, [this] { close(); })})};
    // These two helpers append to `actions` at once, so the order of the calls below is the order
    // of the buttons. They capture locals by reference and must not outlive this build.
    const auto text = [&](const char* key, const std::string& label, bool enabled,
                          std::function<void()> run) {
      actions.push_back(keyed<material::TextButton>(
          Key(key), label,
          material::ButtonOptions{.onPressed = projects::enabledIf(enabled, std::move(run))}));
    };
    const auto filled = [&](const char* key, const std::string& label, bool enabled,
                            std::function<void()> run) {
      actions.push_back(keyed<material::FilledButton>(
          Key(key), label,
          material::ButtonOptions{.onPressed = projects::enabledIf(enabled, std::move(run))}));
    };
    // Refresh ignores readFailed_, unlike the other actions, because a successful refresh is what
    // clears it.
    if (invitation_ || resultId || readFailed_)
      text("worker-invitation-refresh", b5("workforceInvitationRefresh"), canWriteNow && !busy_ && !loading_,
           [this] { kit::spawn(refresh()); });
    // Also offered when only a result is held: the invitation was created in this session but its
    // record has not been loaded.
    if (pending || (!invitation_ && resultId))
      text("worker-invitation-revoke", revokeTitle(), manage, [this] { kit::spawn(revoke()); });
    // Calls send() without the delivery flag. With result_ held and bound_ false, that skips
    // creation and goes on to the binding.
    if (pending && !bound_ && sameRecordedProposal())
      text("worker-invitation-retry-bind", b5("workforceRetryInvitationBinding"), manage,
           [this] { kit::spawn(send()); });
    // At most one main action is shown. A terminal invitation can be replaced, so this test comes
    // first: a pending one past its validity would otherwise match the next branch. A pending one,
    // or one created and bound here, can be delivered again. An accepted one gets no button.
    if (terminalInvitation()) {
      filled("worker-invitation-new", b5("workforceInvitationNew"), manage, [this] { newInvitation(); });
    } else if (pending || (!invitation_ && bound_ && resultId)) {
      filled("worker-invitation-resend", b5("workforceRetryDelivery"), manage && canResendProposal(),
             [this] { kit::spawn(resend()); });
    } else if (!invitation_ || invitation_->status != AccessInvitationStatus::accepted) {
      // After a creation with unknown outcome requestRecorded_ is true, so the button reads
      // "workforceRetrySame" and repeats the stored request.
      const char* label = bound_                     ? "workforceRetryDelivery"
                          : requestRecorded_         ? "workforceRetrySame"
                          : worker().accountLinked() ? "workforceInviteOrganization"
                                                     : "workforceInvite";
      filled("worker-invitation-send", b5(label),
             canWriteNow && !busy_ && !loading_ && !readFailed_ &&
                 (!bound_ || (result_ && result_->canRetryDelivery())),
             [this] { kit::spawn(send()); });
    }
    const char* title = worker().invitationId      ? "workforceInvitationDetails"
                        : worker().accountLinked() ? "workforceInviteOrganization"
                                                   : "workforceInvite";
    return make<material::PopScope>(
        make<material::AlertDialog>(material::AlertDialogOptions{
            .title = b5(title),
            .content = make<material::Form>(projects::spacedColumn(std::move(content), 12),
                                            material::FormOptions{.controller = form_}),
            .actions = std::move(actions),
            .layout = {.width = 440,
                       .maxHeightFactor = 0.9,
                       .semanticsIdentifier = "worker-invitation-dialog"},
            .scrollable = true}),
        material::PopScope::Options{.canPop = closed_ || !busy_});
  }

 private:
  std::string b5(std::string_view key) { return std::string(WorkforceTexts::of(context()).text(key)); }

  // Pops without a result. It does nothing while a write runs, in step with the PopScope and the
  // disabled button.
  void close() {
    if (busy_ || !mounted()) return;
    material::Navigator::of(context()).pop();
  }

  // Appends the recorded invitation's terms to the content. It dereferences invitation_, so the
  // caller must have checked it.
  void invitationRecord(kit::ui::BuildContext& context, WidgetList& content) {
    const AccessInvitation& invitation = *invitation_;
    const OrganizationPeopleStrings people = OrganizationPeopleStrings::of(context);
    const AppLocalizations& l10n = AppLocalizations::of(context);
    // A pending invitation past its validity is labelled "expired", in line with
    // terminalInvitation(), which offers a new one for it.
    const bool expired =
        invitation.status == AccessInvitationStatus::pending && !invitation.isActiveAt(now());
    const std::string status =
        expired ? "expired" : std::string(accessInvitationStatusWire(invitation.status));
    content.push_back(make<kit::ui::Text>(
        b5("workforceInvitationExisting"),
        kit::ui::TextOptions{.style = material::Theme::of(context).textTheme.titleSmall}));
    content.push_back(
        keyed<kit::ui::Text>(Key("worker-invitation-status"), people.invitationStatusLabel(status)));
    content.push_back(
        make<kit::ui::Text>(fixed(context, "invitationRelationshipLabel") + ": " +
                            invitationProposalRelationshipLabel(
                                l10n, invitation.proposedRelationship
                                          ? std::optional<std::string_view>(*invitation.proposedRelationship)
                                          : std::nullopt)));
    // The invitation is pending but its terms are not ones the dialog can send, so its resend
    // button is disabled. This line tells the user why.
    if (invitation.status == AccessInvitationStatus::pending && !canResendProposal())
      content.push_back(keyed<kit::ui::Text>(Key("worker-invitation-needs-replacement"),
                                             b5("workforceInvitationNeedsReplacement")));
    content.push_back(
        make<kit::ui::Text>(fixed(context, "invitationProposedRoleLabel") + ": " +
                            std::string(TalvarisOrganizationContextStrings::of(context).roleLabel(
                                invitation.proposedMembershipRole))));
    content.push_back(
        make<kit::ui::Text>(b5("workforceInvitationValidUntil") + ": " +
                            projects::mediumDate(context, invitation.expiresAt.toLocal().date())));
    // An empty key list would show nothing below, so a member invitation without capabilities gets
    // an explicit line about basic access.
    if (invitation.proposedMembershipRole == MembershipRole::member &&
        invitation.proposedCapabilityKeys.empty())
      content.push_back(
          keyed<kit::ui::Text>(Key("worker-invitation-basic"), b5("workforceInvitationBasicAccess")));
    for (const std::string& key : invitation.proposedCapabilityKeys) {
      const OrganizationMemberCapability* capability = OrganizationMemberCapabilityCatalog::byKey(key);
      // Keys the catalog does not know have no label and are left out of the list.
      // canResendProposal() still counts them and returns false.
      if (!capability) continue;
      content.push_back(make<kit::ui::Text>(
          resolveModuleDisplayName(l10n, displayNameKeyForModuleKey(capability->moduleKey)) + ": " +
          people.capabilityActionLabel(key, capability->action)));
    }
  }

  std::shared_ptr<kit::ui::TextEditingController> email_ = std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<material::FormController> form_ = std::make_shared<material::FormController>();
  // True while send() or revoke() runs. It keeps a second write from starting and the dialog from
  // being closed.
  bool busy_ = false;
  // A request has gone out or an invitation was loaded; locks the form. Cleared by a business
  // refusal, a completed withdrawal or newInvitation().
  bool requestRecorded_ = false;
  bool closed_ = false;
  // The worker record names this invitation, as last read or as answered by the binding. send()
  // then no longer binds.
  bool bound_ = false;
  std::optional<std::string> message_;
  // The invitation's record as last read. It can be empty although one exists: after a creation
  // only result_ is set until a refresh.
  std::optional<AccessInvitation> invitation_;
  std::optional<OrganizationWorker> workerRead_;  // the worker as last read (the input one first)
  bool loading_ = false;
  // The last read failed; blocks the actions on the invitation until a refresh succeeds.
  bool readFailed_ = false;
  bool selfService_ = true;
  bool assignedProjects_ = false;
  // The terms of the current attempt, kept so that a repeat sends the same ones.
  std::optional<AccessInvitationCreateRequest> request_;
  // The last accepted creation answer. Its presence tells send() that an invitation exists and
  // creation need not run again.
  std::optional<AccessInvitationCreateResult> result_;
  // The binding not yet confirmed, ready to run again unchanged; empty when none is open.
  std::function<kit::Future<WorkerWriteResult>()> bindCall_;
  std::weak_ptr<material::Route> ownRoute_;
  kit::WeakFactory<WorkerInvitationDialogState> alive_{this};  // last member, so it dies first
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> WorkerInvitationDialog::createState() const {
  return std::make_unique<WorkerInvitationDialogState>();
}

// Completes when the dialog is gone and reports no result. A tap outside does not close it, so an
// open attempt is not lost by accident.
kit::Future<void> showWorkerInvitationDialog(kit::ui::BuildContext& context, WorkforceScope scope,
                                             OrganizationWorker worker) {
  // The builder keeps its own copies and passes copies on, so it can run more than once.
  material::Route::Builder builder = [scope, worker](kit::ui::BuildContext&) -> WidgetPtr {
    return make<WorkerInvitationDialog>(scope, worker);
  };
  material::DialogOptions options{.barrierDismissible = false};
  (void)co_await material::showDialog<bool>(context, std::move(builder), std::move(options));
}

}  // namespace talvaris::workforce
