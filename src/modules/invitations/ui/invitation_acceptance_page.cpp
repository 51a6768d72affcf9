// The invitation acceptance page.
#include "src/modules/invitations/ui/invitation_acceptance_page.h"

#include "kit/async/helpers.h"
#include "kit/async/request_clock.h"
#include "kit/core/weak_ref.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/ui_root.h"
#include "src/app/auth/auth_screen_scaffold.h"
#include "src/identity/session_controller.h"
#include "src/identity/session_providers.h"
#include "src/identity/session_state_providers.h"
#include "src/invitations/invitation_material.h"
#include "src/invitations/invitation_strings.h"
#include "src/modules/invitations/ui/invitation_acceptance_coordinator.h"
#include "src/modules/invitations/ui/invitation_activation_page.h"
#include "src/modules/invitations/ui/invitation_page_frame.h"
#include "src/modules/invitations/ui/invitation_proposal_widgets.h"

#include "src/modules/invitations/texts/invitation_screens_keyed_texts.h"
#include "src/shared/controls/app_button.h"
#include "src/shared/controls/app_logo.h"

namespace talvaris::invitations {

using namespace kit::ui;
using namespace kit::ui::material;
using namespace shared::controls::button_names;
using AcceptanceOutcome = AccessInvitationAcceptanceOutcome;

namespace {

// Shows an invitation to the signed-in person, takes their acceptance and opens the organization.
// Material from the entry address or the text field goes to loadPreview, whose answer lands in
// preview_; accept fills result_, and openOrganization ends by leaving the page. The body method
// derives the screen from these fields and the flags beside them. After a wait, the coroutines
// first check the weak reference, then the identity and the request tickets, before they change
// state, so late answers are dropped.
std::string acceptanceStatusMessage(const InvitationStrings& strings, AcceptanceOutcome outcome) {
  // No default label, so a compiler that warns about switches can point at a newly added outcome.
  // Ready and accepted have no status text of their own and fall out to the general invitation
  // message.
  switch (outcome) {
    case AcceptanceOutcome::expired:
      return std::string(strings.expired());
    case AcceptanceOutcome::revoked:
      return std::string(strings.statusRevoked());
    case AcceptanceOutcome::alreadyAccepted:
      return std::string(strings.alreadyUsed());
    case AcceptanceOutcome::unavailable:
      return std::string(strings.unavailable());
    // needsActivation gets its own screen when a preview reports it; it arrives at this text when
    // an acceptance does.
    case AcceptanceOutcome::invalid:
    case AcceptanceOutcome::needsLogin:
    case AcceptanceOutcome::needsActivation:
      return std::string(strings.statusCannotOpen());
    case AcceptanceOutcome::failure:
      return std::string(strings.statusCheckFailed());
    case AcceptanceOutcome::wrongAccount:
      return std::string(strings.statusWrongAccount());
    case AcceptanceOutcome::alreadyMember:
      return std::string(strings.alreadyBelongYou());
    case AcceptanceOutcome::membershipInactive:
      return std::string(strings.membershipInactive());
    case AcceptanceOutcome::proposalIncomplete:
      return std::string(strings.statusProposalIncomplete());
    case AcceptanceOutcome::ready:
    case AcceptanceOutcome::accepted:
      break;
  }
  return std::string(strings.invitedMessage());
}

// The logo, the title and `message` that every state of the page opens with.
WidgetList acceptanceHeading(BuildContext& context, const InvitationStrings& strings, WidgetPtr message) {
  return {make<Center>(make<shared::controls::AppLogo>(shared::controls::AppLogoOptions{.size = 48})),
          make<SizedBox>(-1, 16),
          make<Text>(
              std::string(strings.acceptanceTitle()),
              TextOptions{.style = Theme::of(context).textTheme.headlineSmall, .align = TextAlign::center}),
          make<SizedBox>(-1, 8), std::move(message)};
}

// Both the kind and the value must agree. For the remaining kinds the caller turns the kind into a
// validation message instead.
std::optional<std::string> acceptanceMaterialValue(const InvitationMaterialParse& parse) {
  if (parse.kind == InvitationMaterialKind::material && parse.material) return parse.material;
  return std::nullopt;
}

// Holds one person's visit in one session. profileId_ and sessionEpoch_ say whose visit it is, and
// a mismatch with the providers leads to resetIdentity rather than to a mix of two people's data.
class InvitationAcceptancePageState final : public ConsumerState<InvitationAcceptancePage> {
 public:
  void initState() override {
    // Read, not watched: this is the snapshot against which build later compares the watched
    // values.
    std::optional<AppUser> user = ref().read(currentUserProvider);
    if (user) profileId_ = user->id;
    sessionEpoch_ = ref().read(sessionAuthEpochProvider);
    initialInput_ = widget().material.value_or("");
    initial_ = parseInvitationPersonInput(initialInput_);
    // Fixed by the initial input, not by what is typed later, so a failed preview of typed
    // material returns to the form, while a failed preview of address material gets a retry
    // screen.
    usesEntryFlow_ = !acceptanceMaterialValue(initial_).has_value();
    if (std::optional<std::string> value = acceptanceMaterialValue(initial_)) {
      material_ = value;
      // Set before the first build, which would otherwise find material without a preview and show
      // the failed-check message for a frame.
      loadingPreview_ = true;
      kit::WeakRef<InvitationAcceptancePageState> self = weak_.get();
      // loadPreview calls setState, so it waits until the first frame is done. The page may be
      // gone by then, hence the weak reference and the mounted check.
      frameSchedulerOf(context()).addPostFrameCallback([self, value](kit::Duration) {
        InvitationAcceptancePageState* state = self.get();
        if (state == nullptr || !state->mounted()) return;
        state->loadingPreview_ = false;  // loadPreview sets it again in its own change
        state->loadPreview(*value);
      });
    } else if (initial_.kind != InvitationMaterialKind::empty) {
      // Unusable input is put into the field for the person to correct, together with the reason.
      // Empty input shows neither text nor error.
      entry_->setText(std::string(kit::text::trim(initialInput_)));
      entryError_ = invitationMaterialValidationKey(initial_.kind);
    }
  }

  // Outdates the tickets of pending requests, so an answer that arrives between dispose and
  // destruction fails its isLatest check. The base class is disposed last.
  void dispose() override {
    identityClock_.invalidate();
    previewClock_.invalidate();
    acceptClock_.invalidate();
    State::dispose();
  }

  WidgetPtr build(BuildContext& context) override {
    const std::optional<AppUser> user = ref().watch(currentUserProvider);
    const int epoch = ref().watch(sessionAuthEpochProvider);
    const std::optional<ProfileId> userId = user ? std::optional<ProfileId>(user->id) : std::nullopt;
    // A change of person or session is noticed during build, where setState has no place, so the
    // reset runs after the frame. The callback reads the user again because it may have changed
    // once more by then.
    if (userId != profileId_ || epoch != sessionEpoch_) {
      kit::WeakRef<InvitationAcceptancePageState> self = weak_.get();
      frameSchedulerOf(context).addPostFrameCallback([self](kit::Duration) {
        InvitationAcceptancePageState* state = self.get();
        if (state == nullptr || !state->mounted()) return;
        std::optional<AppUser> now = state->ref().read(currentUserProvider);
        state->resetIdentity(now ? std::optional<ProfileId>(now->id) : std::nullopt);
      });
    }
    return keyed<AuthScreenScaffold>(Key("invitation-acceptance-page"), invitationCard(body(context, user)));
  }

 private:
  WidgetPtr body(BuildContext& context, const std::optional<AppUser>& user) {
    const InvitationStrings strings = InvitationStrings::of(context);
    // The empty entry form comes before the identity check because it shows nothing about an
    // invitation or a person.
    if (usesEntryFlow_ && !material_ && !preview_ && !result_ && !loadingPreview_)
      return entryBody(context, strings);
    // Covers the frame between a change of person and the reset: the next person must not see the
    // previous one's preview.
    if (!user || user->id != profileId_) return make<SizedBox>(-1, -1);
    if (loadingPreview_) {
      return keyed<Center>(Key("invitation-acceptance-loading"),
                           make<Padding>(EdgeInsets::all(24), make<CircularProgressIndicator>()));
    }
    if (!error_) {
      // The result has to be tested before the preview, since a successful acceptance leaves
      // preview_ set.
      if (result_) return resultBody(context, strings);
      if (preview_) return previewWithNotices(context, strings);
      return invitationMessageColumn(context, {.title = std::string(strings.acceptanceTitle()),
                                               .message = std::string(strings.statusCheckFailed()),
                                               .actionLabel = std::string(strings.tryAgain()),
                                               .onAction = retryAction()});
    }
    // In the entry flow a failure keeps the field on screen, so the person can correct the
    // material; entryBody prints the failure below it.
    if (usesEntryFlow_) return entryBody(context, strings);
    return invitationMessageColumn(context, {.title = std::string(strings.acceptanceTitle()),
                                             .message = failureMessage(context),
                                             .messageKey = "invitation-acceptance-failure",
                                             .actionLabel = std::string(strings.tryAgain()),
                                             .onAction = retryAction()});
  }

  // The order matters: after a failed acceptance whose second read failed too, both flags can be
  // set, and the possibility that the acceptance went through is what the person has to know.
  std::string failureMessage(BuildContext& context) const {
    const InvitationScreensTexts b5 = InvitationScreensTexts::of(context);
    if (acceptanceUnconfirmed_) return std::string(b5.text("invitationAcceptanceUnconfirmed"));
    if (lookupFailure_) return std::string(b5.text("invitationAcceptanceServiceFailure"));
    return std::string(InvitationStrings::of(context).statusCheckFailed());
  }

  WidgetPtr entryBody(BuildContext& context, const InvitationStrings& strings) {
    const InvitationScreensTexts b4 = InvitationScreensTexts::ofScope(context);
    const bool busy = loadingPreview_ || accepting_;
    const bool failed = error_ != nullptr;
    std::optional<std::string> errorText;
    if (entryError_) errorText = std::string(strings.text(*entryError_));
    WidgetList children = acceptanceHeading(
        context, strings,
        make<Text>(std::string(strings.invitedMessage()), TextOptions{.align = TextAlign::center}));
    children.insert(
        children.end(),
        {make<SizedBox>(-1, 20),
         keyed<TextField>(
             Key("invitation-acceptance-entry-field"),
             TextFieldOptions{.controller = entry_,
                              .decoration = {.labelText = std::string(b4.text("pasteInvitationLinkCode")),
                                             .errorText = errorText},
                              .keyboardType = TextInputType::url,
                              .enabled = !busy,
                              .maxLength = 2048})});
    // Separate from the field's own errorText: that one reports material that could not be parsed,
    // this one a request that failed.
    if (failed) {
      children.push_back(make<SizedBox>(-1, 8));
      children.push_back(keyed<Text>(Key("invitation-acceptance-failure"), failureMessage(context),
                                     TextOptions{.align = TextAlign::center}));
    }
    children.push_back(make<SizedBox>(-1, 16));
    children.push_back(keyed<AppButton>(
        Key("invitation-acceptance-continue"),
        std::string(busy || failed ? strings.tryAgain() : b4.text("continue")),
        AppButtonOptions{
            .onPressed = busy ? std::function<void()>() : std::function<void()>([this] { submitEntry(); }),
            .expand = true}));
    return keyed<Column>(
        Key("invitation-acceptance-entry"), std::move(children),
        FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch, .mainAxisSize = MainAxisSize::min});
  }

  // Serves previews as well as results, so both screens describe the offer alike. A missing
  // organization name becomes an empty label, and permissions are listed only for the member role.
  OrganizationInvitationProposal proposalOf(const AccessInvitationAcceptanceResult& value) const {
    return OrganizationInvitationProposal{.organizationLabel = value.organizationName.value_or(""),
                                          .role = value.role,
                                          .relationship = value.relationship,
                                          .capabilityKeys = value.capabilityKeys,
                                          .showPermissions = value.role == MembershipRole::member};
  }

  // Puts at most one notice above the preview. Busy wins over unconfirmed, because while another
  // acceptance is running its outcome is still open.
  WidgetPtr previewWithNotices(BuildContext& context, const InvitationStrings& strings) {
    WidgetPtr preview = previewBody(context, strings);
    if (!acceptanceBusy_ && !acceptanceUnconfirmed_) return preview;
    const InvitationScreensTexts b5 = InvitationScreensTexts::of(context);
    WidgetList children;
    if (acceptanceBusy_) {
      children.push_back(
          keyed<Text>(Key("invitation-acceptance-busy"), std::string(b5.text("invitationAcceptanceBusy"))));
    } else {
      children.push_back(keyed<Text>(Key("invitation-acceptance-unconfirmed"),
                                     std::string(b5.text("invitationAcceptanceUnconfirmed"))));
    }
    children.push_back(make<SizedBox>(-1, 16));
    children.push_back(preview);
    if (acceptanceBusy_) {
      children.push_back(make<SizedBox>(-1, 8));
      children.push_back(keyed<TextButton>(Key("invitation-acceptance-check-status"),
                                           std::string(strings.tryAgain()),
                                           ButtonOptions{.onPressed = [this] {
                                             // Reading the invitation again is also the way out of
                                             // the busy state: loadPreview clears acceptanceBusy_,
                                             // and with it the block on the accept button.
                                             if (material_) loadPreview(*material_);
                                           }}));
    }
    return make<Column>(std::move(children), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                                         .mainAxisSize = MainAxisSize::min});
  }

  // Shows what the proposal contains so far but offers no button, so an incomplete proposal cannot
  // be accepted from here.
  WidgetPtr proposalIncompleteBody(BuildContext& context, const InvitationStrings& strings,
                                   const AccessInvitationAcceptanceResult& value) {
    return keyed<Column>(
        Key("invitation-acceptance-proposal-incomplete"),
        WidgetList{invitationMessageColumn(
            context, {.title = std::string(strings.acceptanceTitle()),
                      .message = std::string(strings.statusProposalIncomplete()),
                      .below = make<OrganizationInvitationProposalSummary>(proposalOf(value), false)})},
        FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch, .mainAxisSize = MainAxisSize::min});
  }

  WidgetPtr previewBody(BuildContext& context, const InvitationStrings& strings) {
    const AccessInvitationAcceptancePreview& preview = *preview_;
    switch (preview.outcome) {
      case AcceptanceOutcome::proposalIncomplete:
        return proposalIncompleteBody(context, strings, preview);
      case AcceptanceOutcome::ready: {
        // The service's ready is not enough for the member role: if canAccept says no, the
        // proposal is shown as incomplete instead of with an accept button.
        if (!preview.canAccept() && preview.role == MembershipRole::member)
          return proposalIncompleteBody(context, strings, preview);
        // Blocked by this page's own running request and also by one the coordinator reported as
        // already in flight.
        const bool enabled = !accepting_ && !acceptanceBusy_;
        WidgetList children = acceptanceHeading(
            context, strings,
            make<Text>(std::string(strings.invitedMessage()), TextOptions{.align = TextAlign::center}));
        children.insert(
            children.end(),
            {make<SizedBox>(-1, 16), make<OrganizationInvitationProposalSummary>(proposalOf(preview), false),
             make<SizedBox>(-1, 20),
             keyed<AppButton>(
                 Key("invitation-acceptance-accept"),
                 std::string(accepting_ ? strings.accepting() : strings.acceptButton()),
                 AppButtonOptions{.onPressed = enabled ? std::function<void()>([this] { accept(); })
                                                       : std::function<void()>(),
                                  .icon = "check_circle",
                                  .expand = true})});
        return keyed<Column>(Key("invitation-acceptance-ready"), std::move(children),
                             FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                         .mainAxisSize = MainAxisSize::min});
      }
      // The preview alone settles this case: the person goes straight to the success screen and
      // can open the organization without accepting.
      case AcceptanceOutcome::alreadyMember:
        return successBody(context, strings, strings.alreadyBelongYou(), preview, true);
      case AcceptanceOutcome::needsActivation: {
        const InvitationScreensTexts b4 = InvitationScreensTexts::ofScope(context);
        return invitationMessageColumn(context,
                                       {.title = std::string(strings.activateAccount()),
                                        .message = std::string(b4.text("enterYourDetailsSetPassword")),
                                        .actionLabel = std::string(strings.activateAccount()),
                                        .onAction = [this] { openActivation(); }});
      }
      case AcceptanceOutcome::wrongAccount:
        return wrongAccountBody(context, strings);
      case AcceptanceOutcome::failure:
        return failureBody(context, strings);
      // The outcomes left over, such as expired or revoked, get a plain status text without a
      // button, since repeating the request is not offered for them.
      default:
        return statusBody(context, strings, preview.outcome);
    }
  }

  // For a failure that came as a regular reply, so error_ is empty. Retrying a failed preview
  // loads it again; after a failed acceptance with an acceptable preview, retryAction accepts
  // again.
  WidgetPtr failureBody(BuildContext& context, const InvitationStrings& strings) {
    return invitationMessageColumn(context,
                                   {.title = std::string(strings.acceptanceTitle()),
                                    .message = acceptanceStatusMessage(strings, AcceptanceOutcome::failure),
                                    .actionLabel = std::string(strings.tryAgain()),
                                    .onAction = retryAction()});
  }

  WidgetPtr statusBody(BuildContext& context, const InvitationStrings& strings, AcceptanceOutcome outcome) {
    return invitationMessageColumn(context, {.title = std::string(strings.acceptanceTitle()),
                                             .message = acceptanceStatusMessage(strings, outcome),
                                             .messageKey = "invitation-acceptance-status"});
  }

  WidgetPtr wrongAccountBody(BuildContext& context, const InvitationStrings& strings) {
    return invitationMessageColumn(
        context, {.title = std::string(strings.acceptanceTitle()),
                  .message = acceptanceStatusMessage(strings, AcceptanceOutcome::wrongAccount),
                  .messageKey = "invitation-acceptance-status",
                  .actionLabel = std::string(strings.signInDifferent()),
                  .onAction =
                      [this] {
                        // Only starts the logout. The page does not navigate by itself; the
                        // changed user reaches it through the provider that build watches.
                        std::shared_ptr<SessionController> session =
                            ref().read(sessionControllerProvider.notifier());
                        kit::spawn(session->logout());
                      },
                  .actionKey = "invitation-acceptance-sign-out"});
  }

  // Mirrors previewBody for the answer to an acceptance. There is no case for ready or
  // needsActivation, so either would end as a status text.
  WidgetPtr resultBody(BuildContext& context, const InvitationStrings& strings) {
    const AccessInvitationAcceptanceResult& result = *result_;
    switch (result.outcome) {
      case AcceptanceOutcome::membershipInactive:
        return invitationMessageColumn(context, {.title = std::string(strings.acceptanceTitle()),
                                                 .message = std::string(strings.membershipInactive()),
                                                 .messageKey = "invitation-acceptance-status"});
      case AcceptanceOutcome::proposalIncomplete:
        return proposalIncompleteBody(context, strings, result);
      case AcceptanceOutcome::accepted:
        return successBody(context, strings, strings.joined(), result, false);
      case AcceptanceOutcome::alreadyMember:
        return successBody(context, strings, strings.alreadyBelongYou(), result, true);
      case AcceptanceOutcome::wrongAccount:
        return wrongAccountBody(context, strings);
      case AcceptanceOutcome::failure:
        return failureBody(context, strings);
      default:
        return statusBody(context, strings, result.outcome);
    }
  }

  WidgetPtr successBody(BuildContext& context, const InvitationStrings& strings, std::string_view message,
                        const AccessInvitationAcceptanceResult& value, bool alreadyMember) {
    const InvitationScreensTexts b5 = InvitationScreensTexts::of(context);
    // Copied for the button's callback, because value refers into preview_ or result_ and a reset
    // can clear those before the press.
    const std::optional<OrganizationId> organizationId = value.organizationId;
    // Without an organization id the button stays visible but gets an empty callback, as it does
    // while an opening is running.
    const bool enabled = organizationId.has_value() && !openingOrganization_;
    WidgetList children =
        acceptanceHeading(context, strings,
                          keyed<Text>(Key("invitation-acceptance-success-message"), std::string(message),
                                      TextOptions{.align = TextAlign::center}));
    children.insert(
        children.end(),
        {make<SizedBox>(-1, 16),
         make<OrganizationInvitationProposalSummary>(proposalOf(value), alreadyMember),
         make<SizedBox>(-1, 20),
         keyed<AppButton>(
             Key("invitation-acceptance-go"),
             openingOrganization_ ? std::string(b5.text("invitationOrganizationOpening"))
                                  : std::string(strings.goToOrganization()),
             AppButtonOptions{.onPressed = enabled ? std::function<void()>([this, organizationId] {
                                openOrganization(*organizationId);
                              })
                                                   : std::function<void()>(),
                              .icon = "arrow_forward",
                              .expand = true})});
    // The note stands below a button that works again, because runOpen clears openingOrganization_
    // on failure too.
    if (organizationOpenFailed_) {
      children.push_back(make<SizedBox>(-1, 8));
      children.push_back(keyed<Text>(Key("invitation-organization-open-failed"),
                                     std::string(b5.text("invitationOrganizationOpenFailed")),
                                     TextOptions{.align = TextAlign::center}));
    }
    return keyed<Column>(
        Key("invitation-acceptance-success"), std::move(children),
        FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch, .mainAxisSize = MainAxisSize::min});
  }

  // Chooses the retry by what is known. An acceptable preview without an error is accepted again;
  // with an error the invitation is read first, so an acceptance of unknown outcome is not simply
  // repeated. Without material the entry field is submitted.
  std::function<void()> retryAction() {
    if (accepting_ || loadingPreview_) return {};
    return [this] {
      // Tested again at the press: the callback was made during an earlier build, and a request
      // may have started since.
      if (accepting_ || loadingPreview_) return;
      if (!error_ && preview_ && preview_->canAccept()) {
        accept();
      } else if (material_ && !material_->empty()) {
        loadPreview(*material_);
      } else {
        submitEntry();
      }
    };
  }

  // Reads instead of watching, because it is called from callbacks and after waits. With
  // profileId_ empty the comparison fails, so a signed-out page does not match anyone.
  bool sameIdentity() {
    const std::optional<AppUser> user = ref().read(currentUserProvider);
    return user && user->id == profileId_ && sessionEpochIsCurrent(ref(), sessionEpoch_);
  }

  void submitEntry() {
    if (loadingPreview_ || previewInFlight_ || accepting_) return;
    const InvitationMaterialParse parse = parseInvitationPersonInput(entry_->text());
    // The material is stored before the load, since retry and accept later take it from material_
    // and not from the text field, which may have been edited.
    if (std::optional<std::string> value = acceptanceMaterialValue(parse)) {
      setState([this, value] {
        entryError_.reset();
        material_ = value;
      });
      loadPreview(*value);
      return;
    }
    // Unusable input changes only the error text; the material accepted earlier stays as it was.
    setState([this, kind = parse.kind] { entryError_ = invitationMaterialValidationKey(kind); });
  }

  // The one entrance to a preview request. It returns silently if a read is running, the value is
  // empty or nobody is signed in, so callers need not test for that.
  void loadPreview(std::string value) {
    if (previewInFlight_ || value.empty() || !profileId_) return;
    // The identity ticket is only looked at, while the preview clock starts a new generation: a
    // new read outdates older reads but not other work of the same person.
    const kit::RequestClock<>::Ticket identity = identityClock_.current();
    const kit::RequestClock<>::Ticket generation = previewClock_.begin();
    // Set outside setState as the guard against a second read; loadingPreview_ beside it only
    // decides whether the spinner shows.
    previewInFlight_ = true;
    // Clears the traces of earlier attempts together, so an old notice or result cannot appear
    // next to the new preview.
    setState([this] {
      loadingPreview_ = true;
      error_ = nullptr;
      lookupFailure_ = false;
      result_.reset();
      preview_.reset();
      acceptanceUnconfirmed_ = false;
      acceptanceBusy_ = false;
    });
    kit::spawn(runPreview(std::move(value), identity, generation));
  }

  // Four conditions: the page is still in the tree, the person and epoch match, no reset has
  // happened since, and no newer read has begun.
  bool isCurrentPreview(kit::RequestClock<>::Ticket identity, kit::RequestClock<>::Ticket generation) {
    return mounted() && sameIdentity() && identityClock_.isLatest(identity) &&
           previewClock_.isLatest(generation);
  }

  // One read of the invitation: its preview, or the failure and whether it was a failed lookup.
  struct PreviewRead {
    std::optional<AccessInvitationAcceptancePreview> preview;
    std::exception_ptr failure;
    bool lookup = false;
  };
  // Static and fed by value, so nothing here depends on the page, which may be destroyed during
  // the wait. Errors come back as data, which lets runPreview and runAccept use it without a try
  // block.
  static kit::Future<PreviewRead> readPreview(
      std::shared_ptr<AccessInvitationAcceptanceCoordinator> coordinator, std::string value,
      ProfileId profileId) {
    PreviewRead out;
    try {
      kit::Future<AccessInvitationAcceptancePreview> call = coordinator->preview(value, profileId);
      out.preview = co_await call;
    } catch (const AccessInvitationLookupFailure&) {
      out.failure = std::current_exception();
      out.lookup = true;
    } catch (...) {
      out.failure = std::current_exception();
    }
    co_return out;
  }

  kit::Future<void> runPreview(std::string value, kit::RequestClock<>::Ticket identity,
                               kit::RequestClock<>::Ticket generation) {
    kit::WeakRef<InvitationAcceptancePageState> self = weak_.get();
    std::shared_ptr<AccessInvitationAcceptanceCoordinator> coordinator =
        ref().read(accessInvitationAcceptanceCoordinatorProvider);
    kit::Future<PreviewRead> read = readPreview(coordinator, std::move(value), *profileId_);
    PreviewRead attempt = co_await read;
    // Must come first after the wait: the clocks and flags below are members, and reading them
    // after the page is destroyed would be undefined behaviour.
    if (self.get() == nullptr) co_return;
    // Releases the guard even if the answer is dropped next, but only for the latest read. Had a
    // reset allowed read 2 to start, the late end of read 1 must leave read 2's flag alone.
    if (previewClock_.isLatest(generation)) previewInFlight_ = false;
    if (!isCurrentPreview(identity, generation)) co_return;
    setState([this, &attempt] {
      // Either the preview or the error is stored, not both; loadPreview emptied the two fields at
      // the start.
      if (attempt.preview) {
        preview_ = std::move(attempt.preview);
      } else {
        error_ = attempt.failure;
        lookupFailure_ = attempt.lookup;
      }
      loadingPreview_ = false;
      previewInFlight_ = false;
    });
  }

  // The accepting_ test stops a double press within this page; the coordinator's busy error covers
  // an acceptance started elsewhere.
  void accept() {
    if (accepting_ || !material_ || material_->empty() || !profileId_) return;
    const kit::RequestClock<>::Ticket identity = identityClock_.current();
    const kit::RequestClock<>::Ticket generation = acceptClock_.begin();
    setState([this] {
      accepting_ = true;
      error_ = nullptr;
      lookupFailure_ = false;
      acceptanceBusy_ = false;
    });
    kit::spawn(runAccept(*material_, identity, generation));
  }

  bool isCurrentAccept(kit::RequestClock<>::Ticket identity, kit::RequestClock<>::Ticket generation) {
    return mounted() && sameIdentity() && identityClock_.isLatest(identity) &&
           acceptClock_.isLatest(generation);
  }

  // Ends in one of three ways: busy, an answer, or a failure followed by a second read of the
  // invitation. The value and profile id are held in the coroutine itself, because material_ and
  // profileId_ can be reset during the waits.
  kit::Future<void> runAccept(std::string value, kit::RequestClock<>::Ticket identity,
                              kit::RequestClock<>::Ticket generation) {
    kit::WeakRef<InvitationAcceptancePageState> self = weak_.get();
    std::shared_ptr<AccessInvitationAcceptanceCoordinator> coordinator =
        ref().read(accessInvitationAcceptanceCoordinatorProvider);
    const ProfileId profileId = *profileId_;
    std::optional<AccessInvitationAcceptanceResult> result;
    bool busy = false;
    bool failed = false;
    // The handlers only set flags, because C++ does not allow co_await inside a catch block and
    // the failure path has to wait for another read.
    try {
      kit::Future<std::optional<AccessInvitationAcceptanceResult>> call =
          coordinator->accept(value, profileId);
      result = co_await call;
    } catch (const AccessInvitationAcceptanceBusy&) {
      busy = true;
    } catch (...) {
      failed = true;
    }
    if (self.get() == nullptr || !isCurrentAccept(identity, generation)) co_return;
    // Busy is not recorded as an error: error_ stays empty, so the body keeps showing the preview,
    // now with the busy notice above it.
    if (busy) {
      setState([this] {
        acceptanceBusy_ = true;
        accepting_ = false;
      });
      co_return;
    }
    if (!failed) {
      setState([this, &result] {
        accepting_ = false;
        // An empty result means the coordinator saw a different person or session. That says
        // nothing about whether the invitation was accepted, so it is shown as unconfirmed.
        if (result) {
          result_ = std::move(result);
        } else {
          acceptanceUnconfirmed_ = true;
        }
      });
      co_return;
    }
    // The acceptance may or may not have happened: read the invitation again before saying anything.
    kit::Future<PreviewRead> read = readPreview(coordinator, value, profileId);
    PreviewRead reread = co_await read;
    // The same check as after the first wait, because the person may have signed out or the page
    // closed during the second one.
    if (self.get() == nullptr || !isCurrentAccept(identity, generation)) co_return;
    setState([this, &reread] {
      accepting_ = false;
      acceptanceUnconfirmed_ = true;
      if (reread.preview) {
        // If the invitation still reads ready, the acceptance has not shown up, so the notice
        // stays above the accept button. If it reads alreadyMember, the matter is settled and the
        // success screen follows without a notice.
        acceptanceUnconfirmed_ = reread.preview->outcome == AcceptanceOutcome::ready;
        preview_ = std::move(reread.preview);
        result_.reset();
        error_ = nullptr;
      } else {
        // The second read failed as well. acceptanceUnconfirmed_ remains true, so failureMessage
        // picks the unconfirmed text over the service failure.
        error_ = reread.failure;
        lookupFailure_ = reread.lookup;
      }
    });
  }

  // Only one opening at a time. It takes the current identity ticket and needs no clock of its
  // own, since openingOrganization_ keeps a second one from starting.
  void openOrganization(OrganizationId organizationId) {
    if (openingOrganization_ || !sameIdentity() || !profileId_) return;
    const kit::RequestClock<>::Ticket identity = identityClock_.current();
    // The page's own route, taken now: what stands on top when the answer comes is not this page's.
    RoutePtr ownRoute = routeOf(context());
    setState([this] {
      openingOrganization_ = true;
      organizationOpenFailed_ = false;
    });
    kit::spawn(runOpen(std::move(organizationId), *profileId_, identity, std::move(ownRoute)));
  }

  kit::Future<void> runOpen(OrganizationId organizationId, ProfileId profileId,
                            kit::RequestClock<>::Ticket identity, RoutePtr ownRoute) {
    kit::WeakRef<InvitationAcceptancePageState> self = weak_.get();
    std::shared_ptr<AccessInvitationAcceptanceCoordinator> coordinator =
        ref().read(accessInvitationAcceptanceCoordinatorProvider);
    bool opened = false;
    // An exception and a plain false lead to the same note on the page; the reason is not kept.
    try {
      kit::Future<bool> call = coordinator->openOrganization(std::move(organizationId), std::move(profileId));
      opened = co_await call;
    } catch (...) {
      opened = false;
    }
    // A reset has already cleared openingOrganization_, so a dropped answer leaves no flag behind,
    // and a page now held by someone else does not navigate.
    if (self.get() == nullptr || !mounted() || !sameIdentity() || !identityClock_.isLatest(identity))
      co_return;
    setState([this, opened] {
      openingOrganization_ = false;
      organizationOpenFailed_ = !opened;
    });
    if (!opened) co_return;
    // A callback replaces the page's own navigation entirely: whoever supplied it decides where to
    // go.
    if (widget().onOrganizationOpened) {
      widget().onOrganizationOpened();
      co_return;
    }
    // Removes this particular route instead of popping the top one, which may be a dialog or a
    // newer page. A route already closed is skipped, and the first route stays so that the
    // navigator is not left empty.
    if (ownRoute && ownRoute->isActive() && !ownRoute->isFirst())
      ownRoute->navigator()->removeRoute(ownRoute);
  }

  void openActivation() {
    // The route's builder gets its own copy of the material, because it can run after this page
    // has been replaced and its state destroyed.
    Navigator::of(context()).pushReplacement<bool>(pageRoute(
        [material = material_](BuildContext&) { return make<InvitationActivationPage>(material); }));
  }

  // Returns the page to its starting point for another person or session. It keeps only what came
  // with the widget: material typed by the previous person is dropped, and no preview is started
  // here.
  void resetIdentity(std::optional<ProfileId> profileId) {
    setState([this, &profileId] {
      // All three clocks are invalidated before the flags are cleared, so answers still under way
      // for the previous identity cannot fill the fields again.
      identityClock_.invalidate();
      previewClock_.invalidate();
      acceptClock_.invalidate();
      sessionEpoch_ = ref().read(sessionAuthEpochProvider);
      profileId_ = std::move(profileId);
      preview_.reset();
      result_.reset();
      error_ = nullptr;
      lookupFailure_ = false;
      loadingPreview_ = false;
      previewInFlight_ = false;
      accepting_ = false;
      acceptanceUnconfirmed_ = false;
      acceptanceBusy_ = false;
      openingOrganization_ = false;
      organizationOpenFailed_ = false;
      // Recomputed from the initial parse, so typed material does not carry over, and the entry
      // form returns if the widget brought nothing usable.
      material_ = acceptanceMaterialValue(initial_);
      usesEntryFlow_ = !material_.has_value();
      entryError_.reset();
      if (initial_.kind != InvitationMaterialKind::empty)
        entryError_ = invitationMaterialValidationKey(initial_.kind);
    });
  }

  // The person this visit belongs to, empty when signed out. Requests use this value and compare
  // it with the current user, so it changes only in initState and resetIdentity.
  std::optional<ProfileId> profileId_;
  int sessionEpoch_ = 0;
  std::string initialInput_;
  // The parse of the widget's own material, kept for the page's lifetime because resetIdentity
  // goes back to it.
  InvitationMaterialParse initial_;
  bool usesEntryFlow_ = true;
  // The material last accepted by the parser, from the address or the field. It is what accept,
  // retry and the activation page work with.
  std::optional<std::string> material_;
  std::shared_ptr<TextEditingController> entry_ = std::make_shared<TextEditingController>();
  std::optional<std::string_view> entryError_;  // the InvitationStrings key of the entry's message
  std::optional<AccessInvitationAcceptancePreview> preview_;
  // Takes precedence over preview_ on screen. Starting a preview or rereading the invitation
  // successfully after a failed acceptance clears it.
  std::optional<AccessInvitationAcceptanceResult> result_;
  // Holds thrown failures only; an outcome of failure inside a reply stays in preview_ or result_.
  std::exception_ptr error_;
  bool lookupFailure_ = false;
  bool loadingPreview_ = false;
  bool previewInFlight_ = false;
  bool accepting_ = false;
  // The service may have carried out an acceptance whose answer did not arrive. A new preview or a
  // change of identity clears it.
  bool acceptanceUnconfirmed_ = false;
  bool acceptanceBusy_ = false;
  bool openingOrganization_ = false;
  bool organizationOpenFailed_ = false;
  // Outdated as a whole on reset and dispose; the two clocks below also advance with each new
  // preview or acceptance, so a newer request overtakes an older one of its kind.
  kit::RequestClock<> identityClock_;
  kit::RequestClock<> previewClock_;
  kit::RequestClock<> acceptClock_;
  // Declared last and therefore destroyed first, before the members that a callback holding a weak
  // reference would use.
  kit::WeakFactory<InvitationAcceptancePageState> weak_{this};
};

}  // namespace

std::unique_ptr<StateBase> InvitationAcceptancePage::createState() const {
  return std::make_unique<InvitationAcceptancePageState>();
}

}  // namespace talvaris::invitations
