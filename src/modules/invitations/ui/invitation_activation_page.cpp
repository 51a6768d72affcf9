// The invitation activation page.
#include "src/modules/invitations/ui/invitation_activation_page.h"

#include <chrono>

#include "kit/async/helpers.h"
#include "kit/async/request_clock.h"
#include "kit/core/weak_ref.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/form.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/ui_root.h"
#include "src/app/auth/login_page.h"
#include "src/app/auth/password_reset_dialog.h"
#include "src/identity/session_controller.h"
#include "src/identity/session_providers.h"
#include "src/identity/session_state_providers.h"
#include "src/invitations/invitation_activation_repository.h"
#include "src/invitations/invitation_material.h"
#include "src/invitations/invitation_strings.h"
#include "src/l10n/localization_scope.h"
#include "src/modules/invitations/texts/invitation_screens_keyed_texts.h"
#include "src/modules/invitations/ui/invitation_acceptance_page.h"
#include "src/modules/invitations/ui/invitation_page_frame.h"
#include "src/modules/invitations/ui/invitation_proposal_widgets.h"
#include "src/organizations/organization_member_capability_catalog.h"
#include "src/shared/controls/app_button.h"
#include "src/shared/controls/app_logo.h"

namespace talvaris::invitations {

using namespace kit::ui;
using namespace kit::ui::material;
using namespace shared::controls::button_names;
using ActivationOutcome = AccessInvitationActivationOutcome;

namespace {

// Builds an outcome the page decides by itself, without asking the activation source. The other
// fields keep their defaults, so summaryOf finds no organization or role in the result itself.
AccessInvitationActivationResult activationLocalOutcome(ActivationOutcome outcome) {
  AccessInvitationActivationResult result;
  result.outcome = outcome;
  return result;
}

// A loose test: one '@' anywhere is enough, so "a@b" passes and so does "@" alone. The preview
// gate, the e-mail field's check and the password reset all share it, so tightening it changes all
// three.
bool activationHasAt(const std::string& text) {
  return text.find('@') != std::string::npos;
}

std::string activationTrimmedText(const std::string& text) {
  return std::string(kit::text::trim(text));
}

// Holds the whole activation flow. A link's material or a typed code and e-mail leads to a preview
// request, then to an activation request, and build() picks the view from the session flag,
// useCode_ and result_. Answers arrive asynchronously, so requests carry a ticket from a clock,
// and an answer is dropped once its ticket is stale, the page is gone or the session epoch has
// moved on.
class InvitationActivationPageState final : public ConsumerState<InvitationActivationPage> {
 public:
  void initState() override {
    email_->addListener([this] { fieldChanged(email_, lastEmail_); });
    code_->addListener([this] { fieldChanged(code_, lastCode_); });
    // The epoch and presence are recorded before start(), since build() compares the watched
    // values with these to notice a session change.
    sessionEpoch_ = ref().read(sessionAuthEpochProvider);
    sessionPresent_ = ref().read(invitationAuthSessionPresentProvider);
    start();
  }

  // New material restarts the page from scratch, except in two cases where the change merely
  // echoes material the page itself has already put forward and a restart would throw away the
  // current result.
  void didUpdateWidget(const InvitationActivationPage& old) override {
    const std::optional<std::string>& next = widget().material;
    if (next == old.material) return;
    // With an existing-account result on screen, receiving the same material that
    // continuationMaterial() would pass on must not wipe that result.
    if (result_ && result_->outcome == ActivationOutcome::existingAccount && next == continuationMaterial())
      return;
    // handoffMaterial_ is set by the beforeSessionInstall hook, so a widget update carrying that
    // same value leaves a running activation and its fields alone.
    if (next && handoffMaterial_ && *next == *handoffMaterial_) return;
    // Both clocks go stale first, so an answer still on its way for the old material cannot fill
    // the page that start() sets up for the new one.
    previewClock_.invalidate();
    activationClock_.invalidate();
    activating_ = false;
    preview_.reset();
    result_.reset();
    continuedAsExistingAccount_ = false;
    loginRequested_ = false;
    handoffMaterial_.reset();
    clearFields();
    start();
  }

  void dispose() override {
    // Coroutines may still be waiting when the page goes. Stale tickets make their checks fail in
    // addition to the mounted and weak reference tests.
    previewClock_.invalidate();
    activationClock_.invalidate();
    codePause_.invalidate();
    State::dispose();
  }

  WidgetPtr build(BuildContext& context) override {
    // Both providers are watched ahead of the early returns, so the page keeps following session
    // changes while it shows the login or acceptance page.
    const int epoch = ref().watch(sessionAuthEpochProvider);
    const bool present = ref().watch(invitationAuthSessionPresentProvider);
    if (epoch != sessionEpoch_ || present != sessionPresent_) {
      kit::WeakRef<InvitationActivationPageState> self = weak_.get();
      // sessionMoved() calls setState, so it is put off until the frame is done rather than run
      // during build. If several builds queue it, the later calls find the recorded values already
      // equal and do nothing.
      frameSchedulerOf(context).addPostFrameCallback([self](kit::Duration) {
        if (InvitationActivationPageState* state = self.get(); state != nullptr && state->mounted())
          state->sessionMoved();
      });
    }
    // The login page is shown inside this page rather than pushed. As soon as currentUserProvider
    // holds a user, the next build swaps it for the acceptance page with the remembered material.
    // sessionMoved() leaves loginRequested_ alone, so signing in does not drop the user out of
    // this branch.
    if (loginRequested_ ||
        (continuedAsExistingAccount_ && result_ && result_->outcome == ActivationOutcome::existingAccount)) {
      if (ref().watch(currentUserProvider)) {
        return make<InvitationAcceptancePage>(ref().watch(invitationExistingAccountMaterialProvider));
      }
      return make<LoginPage>();
    }
    WidgetPtr content;
    // Without a session, a link alone leads to the intro. A session, code entry or any result
    // leads on to the form or an outcome.
    if (sessionPresent_ || useCode_ || result_) {
      // Failure and unavailable stay on the form, where the typed values remain and can be sent
      // again. The other outcomes replace the form with a message.
      if (result_ && result_->outcome != ActivationOutcome::failure &&
          result_->outcome != ActivationOutcome::unavailable) {
        content = outcomeBody(context);
      } else {
        content = formBody(context);
      }
    } else {
      content = introBody(context);
    }
    return invitationPlainFrame(invitationCard(content), "invitation-activation-page");
  }

 private:
  // clearFields() walks this list, so a new text field has to be added here or its content, a
  // password for instance, would survive a session change.
  std::vector<std::shared_ptr<TextEditingController>> controllers() const {
    return {firstName_, lastName_, company_, email_, code_, password_, passwordRepeat_};
  }

  // silent_ keeps the e-mail and code listeners quiet while the texts are emptied. Without it,
  // clearing would run fieldChanged(), which calls setState and starts a preview pause. The last
  // values are emptied too, so they match the controllers afterwards.
  void clearFields() {
    silent_ = true;
    for (const auto& controller : controllers()) controller->clear();
    lastEmail_.clear();
    lastCode_.clear();
    silent_ = false;
  }

  // Sorts the widget's material into three cases: usable material waits for a preview, empty input
  // turns on code entry, and anything else becomes an invalid outcome at once. A missing material
  // is parsed as an empty string.
  void start() {
    const InvitationMaterialParse parse = parseInvitationPersonInput(widget().material.value_or(""));
    materialValue_ = parse.kind == InvitationMaterialKind::material ? parse.material : std::nullopt;
    useCode_ = parse.kind == InvitationMaterialKind::empty;
    if (materialValue_) {
      kit::WeakRef<InvitationActivationPageState> self = weak_.get();
      // start() runs from initState and didUpdateWidget, so the request is left until the frame is
      // over. By then the page may have been removed, hence the weak reference and the mounted
      // test.
      frameSchedulerOf(context()).addPostFrameCallback([self](kit::Duration) {
        if (InvitationActivationPageState* state = self.get(); state != nullptr && state->mounted())
          state->loadPreview();
      });
    } else if (parse.kind != InvitationMaterialKind::empty) {
      result_ = activationLocalOutcome(ActivationOutcome::invalid);
    }
  }

  // A new session auth epoch empties the page; a session that came or went moves the preview.
  void sessionMoved() {
    const int epoch = ref().read(sessionAuthEpochProvider);
    const bool present = ref().read(invitationAuthSessionPresentProvider);
    // The epoch is handled before presence, so when both have changed the old user's input and
    // answers are gone before a new preview is requested.
    if (epoch != sessionEpoch_) {
      sessionEpoch_ = epoch;
      setState([this] {
        previewClock_.invalidate();
        activationClock_.invalidate();
        clearFields();
        preview_.reset();
        result_.reset();
        activating_ = false;
      });
    }
    if (present != sessionPresent_) {
      // sessionPresent_ has to be updated before loadPreview(), which previews link material only
      // when this flag is set.
      setState([this, present] { sessionPresent_ = present; });
      previewClock_.invalidate();
      // A preview by code does not depend on the session, so a session that appears during code
      // entry starts no new request. When the session goes, the preview is dropped in both modes.
      if (present && !useCode_) {
        loadPreview();
      } else if (!present) {
        setState([this] { preview_.reset(); });
      }
    }
  }

  // Runs for the e-mail and code fields, the two values that identify the invitation.
  // Notifications that leave the text as it was are ignored; a real change discards the preview,
  // the result and any activation still running, since they belong to the earlier input.
  void fieldChanged(const std::shared_ptr<TextEditingController>& controller, std::string& last) {
    if (silent_ || controller->text() == last) return;
    last = controller->text();
    handoffMaterial_.reset();
    activationClock_.invalidate();
    setState([this] {
      activating_ = false;
      result_.reset();
      preview_.reset();
    });
    // The preview waits for a pause and for a code and e-mail that can be right.
    const kit::RequestClock<>::Ticket pause = codePause_.begin();
    previewClock_.invalidate();
    kit::spawn(previewAfterPause(pause));
  }

  // The coroutine looks up the page again after the wait and uses that pointer, because the page
  // may have been destroyed in the meantime.
  kit::Future<void> previewAfterPause(kit::RequestClock<>::Ticket pause) {
    kit::WeakRef<InvitationActivationPageState> self = weak_.get();
    kit::Future<void> wait = kit::delay(std::chrono::milliseconds(kInvitationCodePreviewPauseMs));
    co_await wait;
    InvitationActivationPageState* state = self.get();
    if (state == nullptr || !state->mounted() || !state->codePause_.isLatest(pause)) co_return;
    state->loadPreview();
  }

  // Chooses what the acceptance page should continue with: the parsed material first, then a
  // complete typed code in its normalised form, then the widget's raw material. Blank values are
  // passed over, and nullopt means there is nothing to continue with.
  std::optional<std::string> continuationMaterial() const {
    if (materialValue_) {
      std::string value = activationTrimmedText(*materialValue_);
      if (!value.empty()) return value;
    }
    if (std::optional<std::string> code = normalizedInvitationActivationCode(code_->text())) return code;
    if (widget().material) {
      std::string value = activationTrimmedText(*widget().material);
      if (!value.empty()) return value;
    }
    return std::nullopt;
  }

  // Builds the test that tells whether a request still matters. The source receives it as
  // stillWanted, and the page asks it again once the answer is there. It holds a weak reference
  // and the epoch at the time of the request, so it can be called after the page has gone and then
  // returns false.
  std::function<bool()> currentCheck(kit::RequestClock<>::Ticket generation, bool preview) {
    kit::WeakRef<InvitationActivationPageState> self = weak_.get();
    const int epoch = sessionEpoch_;
    return [self, generation, preview, epoch] {
      InvitationActivationPageState* state = self.get();
      if (state == nullptr || !state->mounted()) return false;
      // Previews and activations are counted on separate clocks, so starting one does not make the
      // other's answer stale.
      const kit::RequestClock<>& clock = preview ? state->previewClock_ : state->activationClock_;
      return clock.isLatest(generation) && sessionEpochIsCurrent(state->ref(), epoch);
    };
  }

  void loadPreview() {
    // The ticket is taken before the input is checked. A code that has become too short therefore
    // still makes the earlier preview stale, even though no new request goes out.
    const kit::RequestClock<>::Ticket generation = previewClock_.begin();
    AccessInvitationActivationRequest request;
    if (sessionPresent_ && !useCode_ && materialValue_ && !materialValue_->empty()) {
      request.token = materialValue_;
    } else if (useCode_) {
      const std::optional<std::string> code = normalizedInvitationActivationCode(code_->text());
      const std::string email = activationTrimmedText(email_->text());
      // Half-typed input ends here quietly. With an 11-character code or no '@' in the e-mail,
      // nothing is sent and no error appears.
      if (!code || !activationHasAt(email)) return;
      request.code = code;
      request.email = email;
    } else {
      return;
    }
    request.organizationName = company_->text();
    request.previewOnly = true;
    request.stillWanted = currentCheck(generation, true);
    kit::spawn(runPreview(std::move(request)));
  }

  kit::Future<void> runPreview(AccessInvitationActivationRequest request) {
    kit::WeakRef<InvitationActivationPageState> self = weak_.get();
    // The check is copied out before the request is moved into the call, as it is needed again
    // after the await. The local source pointer keeps the source alive for the same stretch.
    std::function<bool()> current = request.stillWanted;
    std::shared_ptr<AccessInvitationActivationSource> source =
        ref().read(accessInvitationActivationSourceProvider);
    kit::Future<AccessInvitationActivationResult> call = source->activate(std::move(request));
    AccessInvitationActivationResult answer = co_await call;
    if (self.get() == nullptr || !current()) co_return;
    setState([this, &answer] {
      // An inactive membership is stored as the result as well, so build() shows its message in
      // place of the form before the user fills anything in.
      if (answer.outcome == ActivationOutcome::membershipInactive) {
        preview_ = answer;
        result_ = answer;
        return;
      }
      // An answer that is not ready and names neither an organization nor a role changes nothing,
      // so a wrong code does not raise an error while the user is still typing.
      if (answer.outcome == ActivationOutcome::ready || answer.organizationName || answer.roleKey) {
        preview_ = answer;
        // A member proposal needs a complete set of capability keys. If the catalog finds the set
        // incomplete, even a ready answer turns into proposalIncomplete; the change is made on a
        // copy, so preview_ keeps the outcome as received.
        const bool incompleteMember = answer.role == MembershipRole::member &&
                                      !OrganizationMemberCapabilityCatalog::isComplete(answer.capabilityKeys);
        if (answer.outcome == ActivationOutcome::proposalIncomplete || incompleteMember) {
          AccessInvitationActivationResult derived = answer;
          derived.outcome = ActivationOutcome::proposalIncomplete;
          result_ = derived;
        }
      }
    });
  }

  // Checks the page's state, sends one activation request and leaves the answer to
  // runActivation(). The submit button, the retry button and the submit action of the repeated
  // password field all end up here.
  void activate() {
    // The buttons lose their callback while a request runs, but the repeated password field does
    // not, so this guard is what stops a second request from there.
    if (activating_) return;
    if (!form_->validate()) return;
    // These two outcomes describe the invitation itself, so sending the form again is refused
    // until the result has been cleared.
    if (result_ && (result_->outcome == ActivationOutcome::proposalIncomplete ||
                    result_->outcome == ActivationOutcome::membershipInactive))
      return;
    // Link mode needs both material and a session. The two checks answer locally, and the
    // needsLogin outcome offers code entry as the way on.
    if (!useCode_ && (!materialValue_ || materialValue_->empty())) {
      setState([this] { result_ = activationLocalOutcome(ActivationOutcome::invalid); });
      return;
    }
    if (!useCode_ && !sessionPresent_) {
      setState([this] { result_ = activationLocalOutcome(ActivationOutcome::needsLogin); });
      return;
    }
    const kit::RequestClock<>::Ticket generation = activationClock_.begin();
    AccessInvitationActivationRequest request;
    if (useCode_) {
      // The same normalised form the field's check accepts.
      request.code = normalizedInvitationActivationCode(code_->text());
      request.email = email_->text();
    } else {
      request.token = materialValue_;
    }
    request.firstName = firstName_->text();
    request.lastName = lastName_->text();
    request.organizationName = company_->text();
    request.password = password_->text();
    request.stillWanted = currentCheck(generation, false);
    kit::WeakRef<InvitationActivationPageState> self = weak_.get();
    // Hook for the source to run while the activation is under way. It records the material in
    // handoffMaterial_, so didUpdateWidget() recognises it, and in the shared provider, so the
    // acceptance page can find it. A stale request records nothing.
    request.beforeSessionInstall = [self, current = request.stillWanted] {
      InvitationActivationPageState* state = self.get();
      if (state == nullptr || !current()) return;
      state->handoffMaterial_ = state->continuationMaterial();
      state->rememberExistingAccountMaterial();
    };
    // Clearing the result removes the old message and the retry button while the new request runs.
    setState([this] {
      activating_ = true;
      result_.reset();
    });
    kit::spawn(runActivation(std::move(request)));
  }

  kit::Future<void> runActivation(AccessInvitationActivationRequest request) {
    kit::WeakRef<InvitationActivationPageState> self = weak_.get();
    std::function<bool()> current = request.stillWanted;
    std::shared_ptr<AccessInvitationActivationSource> source =
        ref().read(accessInvitationActivationSourceProvider);
    kit::Future<AccessInvitationActivationResult> call = source->activate(std::move(request));
    AccessInvitationActivationResult answer = co_await call;
    // A stale answer must not touch activating_, because a newer request may be the one that set
    // it.
    if (self.get() == nullptr || !current()) co_return;
    setState([this, &answer] {
      result_ = answer;
      activating_ = false;
    });
    if (answer.outcome == ActivationOutcome::existingAccount) rememberExistingAccountMaterial();
    // The refresh is spawned rather than awaited, so the result is on screen without waiting for
    // the profile.
    if (answer.outcome == ActivationOutcome::activated)
      kit::spawn(refreshProfile(ref().read(sessionControllerProvider.notifier())));
  }

  // Static and given its own shared pointer, so it uses nothing of the page and can finish after
  // the page has closed.
  static kit::Future<void> refreshProfile(std::shared_ptr<SessionController> session) {
    try {
      co_await session->refreshCurrentProfile();
    } catch (...) {
      // The session is installed; a profile read that fails is retried by the session itself.
    }
  }

  // Stores the material outside the page for InvitationAcceptancePage. If there is none, the
  // provider keeps the value it had.
  void rememberExistingAccountMaterial() {
    if (std::optional<std::string> material = continuationMaterial())
      ref().read(invitationExistingAccountMaterialProvider.notifier())->setState(material);
  }

  // The material and the flag are stored before setState, so the build that follows can already
  // hand the material to the acceptance page.
  void continueAsExistingAccount() {
    rememberExistingAccountMaterial();
    ref().read(invitationContinueAsExistingAccountProvider.notifier())->setState(true);
    std::shared_ptr<SessionController> session = ref().read(sessionControllerProvider.notifier());
    kit::spawn(refreshProfile(session));
    setState([this] { continuedAsExistingAccount_ = true; });
  }

  void loginToExistingAccount() {
    // Repeats the conditions under which build() shows the intro. A press that arrives after the
    // page has moved on does nothing.
    if (sessionPresent_ || useCode_ || result_ || activating_) return;
    rememberExistingAccountMaterial();
    ref().read(invitationContinueAsExistingAccountProvider.notifier())->setState(true);
    setState([this] { loginRequested_ = true; });
  }

  // materialValue_ is kept. From here on loadPreview() and activate() work with the code and
  // e-mail, while continuationMaterial() still puts the link's material first.
  void switchToCode() {
    setState([this] { useCode_ = true; });
  }

  // Prefers the address from the result over the typed one, each trimmed and accepted only with an
  // '@'. If neither qualifies, the dialog opens with an empty address.
  void openPasswordReset() {
    std::string email;
    if (result_ && result_->recipientEmail &&
        activationHasAt(activationTrimmedText(*result_->recipientEmail))) {
      email = activationTrimmedText(*result_->recipientEmail);
    } else if (activationHasAt(activationTrimmedText(email_->text()))) {
      email = activationTrimmedText(email_->text());
    }
    showPasswordResetDialog(context(), email);
  }

  WidgetPtr logoAndTitle(BuildContext& context, const InvitationStrings& strings, double size) {
    return make<Column>(
        WidgetList{
            make<Center>(make<shared::controls::AppLogo>(shared::controls::AppLogoOptions{.size = size})),
            make<SizedBox>(-1, 16),
            make<Text>(std::string(strings.activateAccount()),
                       TextOptions{.style = Theme::of(context).textTheme.headlineSmall,
                                   .align = TextAlign::center})},
        FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch, .mainAxisSize = MainAxisSize::min});
  }

  WidgetPtr introBody(BuildContext& context) {
    const InvitationStrings strings = InvitationStrings::of(context);
    return keyed<Column>(
        Key("invitation-activation-intro"),
        WidgetList{
            invitationMessageColumn(context, {.title = std::string(strings.activateAccount()),
                                              .message = std::string(strings.activationIntro()),
                                              .actionLabel = std::string(strings.haveCode()),
                                              .onAction = [this] { switchToCode(); },
                                              .actionKey = "invitation-activation-use-code"}),
            make<SizedBox>(-1, 8),
            keyed<TextButton>(Key("invitation-existing-account-login"), std::string(strings.goToSignIn()),
                              ButtonOptions{.onPressed = [this] { loginToExistingAccount(); }})},
        FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch, .mainAxisSize = MainAxisSize::min});
  }

  // Turns an answer into the proposal to display, or nullopt if neither an organization nor a role
  // key is known.
  std::optional<OrganizationInvitationProposal> summaryOf(
      const AccessInvitationActivationResult& answer) const {
    const AccessInvitationActivationResult* source = &answer;
    // An activation answer may come back without details. The preview fills in for it only if both
    // carry the same invitation id; the preview's id must be set, since two missing ids would
    // otherwise compare equal.
    if (!answer.organizationName && !answer.roleKey && answer.capabilityKeys.empty() && preview_ &&
        preview_->invitationId && preview_->invitationId == answer.invitationId) {
      source = &*preview_;
    }
    if (!source->organizationName && !source->roleKey) return std::nullopt;
    return OrganizationInvitationProposal{.organizationLabel = source->organizationName.value_or(""),
                                          .role = source->role,
                                          .otherRole = source->roleKey && !source->role,
                                          .relationship = source->relationship,
                                          .capabilityKeys = source->capabilityKeys,
                                          .showPermissions = source->role == MembershipRole::member};
  }

  // The controller and label given here replace any set in options; keyboard type, hint, validator
  // and the rest pass through unchanged.
  WidgetPtr field(const std::string& key, const std::shared_ptr<TextEditingController>& controller,
                  const std::string& label, TextFormFieldOptions options) {
    options.field.controller = controller;
    options.field.decoration.labelText = label;
    return make<Padding>(EdgeInsets::only(0, 0, 0, 12), keyed<TextFormField>(Key(key), std::move(options)));
  }

  WidgetPtr formBody(BuildContext& context) {
    const InvitationStrings strings = InvitationStrings::of(context);
    const InvitationScreensTexts b4 = InvitationScreensTexts::ofScope(context);
    auto text = [b4](std::string_view key) { return std::string(b4.textOrKey(key)); };
    // The text lambdas and the validators hold copies, not references, because validators run long
    // after formBody() has returned.
    auto message = [b4](std::string_view key) {
      return std::optional<std::string>(std::string(b4.textOrKey(key)));
    };
    WidgetList children{
        logoAndTitle(context, strings, 52), make<SizedBox>(-1, 8),
        make<Text>(text("enterYourDetailsSetPassword"), TextOptions{.align = TextAlign::center}),
        make<SizedBox>(-1, 16)};
    if (preview_ && (preview_->organizationName || preview_->roleKey)) {
      if (std::optional<OrganizationInvitationProposal> proposal = summaryOf(*preview_)) {
        children.push_back(make<OrganizationInvitationProposalSummary>(*proposal, false));
        children.push_back(make<SizedBox>(-1, 16));
      }
    }
    // build() sends other outcomes to outcomeBody(), so a result seen here is failure or
    // unavailable. The message and the retry button below belong to those two.
    if (result_) {
      children.push_back(keyed<Text>(
          Key("invitation-activation-outcome"),
          invitationActivationMessage(canonicalLanguageCode(LocaleScope::of(context)), result_->outcome),
          TextOptions{.align = TextAlign::center}));
      children.push_back(make<SizedBox>(-1, 12));
    }
    if (useCode_) {
      children.push_back(field("invitation-activation-email", email_, text("emailAddressInvitation"),
                               {.field = {.keyboardType = TextInputType::emailAddress},
                                .validator = [message](const std::string& v) -> std::optional<std::string> {
                                  if (activationHasAt(activationTrimmedText(v))) return std::nullopt;
                                  return message("enterValidEmailAddress");
                                }}));
      children.push_back(field("invitation-activation-code", code_, text("oneTimeActivationCode"),
                               {.validator = [message](const std::string& v) -> std::optional<std::string> {
                                 // Uses the same normalisation as the request, so a code typed
                                 // with spaces or dashes is accepted if 12 letters and digits
                                 // remain.
                                 if (normalizedInvitationActivationCode(v)) return std::nullopt;
                                 return message("enterValidActivation");
                               }}));
    }
    children.push_back(field("invitation-activation-first-name", firstName_, text("firstName"),
                             {.validator = [message](const std::string& v) -> std::optional<std::string> {
                               if (!activationTrimmedText(v).empty()) return std::nullopt;
                               return message("enterYourFirstName");
                             }}));
    children.push_back(field("invitation-activation-last-name", lastName_, text("lastName"),
                             {.validator = [message](const std::string& v) -> std::optional<std::string> {
                               if (!activationTrimmedText(v).empty()) return std::nullopt;
                               return message("enterYourLastName");
                             }}));
    // The company field has no validator and may stay empty.
    TextFormFieldOptions company;
    company.field.decoration.hintText = text("completeIfInvitation");
    children.push_back(field("invitation-activation-company", company_, text("customerCompanyNameOptional"),
                             std::move(company)));
    children.push_back(field("invitation-activation-password", password_, text("newPassword"),
                             {.field = {.obscureText = true},
                              .validator = [message](const std::string& v) -> std::optional<std::string> {
                                if (v.size() >= 8) return std::nullopt;
                                return message("passwordMustContainLeast");
                              }}));
    std::shared_ptr<TextEditingController> password = password_;
    children.push_back(
        field("invitation-activation-password-repeat", passwordRepeat_, text("repeatPassword"),
              {.field = {.obscureText = true, .onSubmitted = [this](const std::string&) { activate(); }},
               .validator = [message, password](const std::string& v) -> std::optional<std::string> {
                 // Reads the password at the moment of checking, so a later edit to the first
                 // field is taken into account.
                 if (v == password->text()) return std::nullopt;
                 return message("passwordsMustMatch");
               }}));
    children.push_back(make<SizedBox>(-1, 8));
    children.push_back(keyed<AppButton>(
        Key("invitation-activation-submit"),
        std::string(activating_ ? strings.activating() : strings.activateAccount()),
        AppButtonOptions{.onPressed = activating_ ? std::function<void()>()
                                                  : std::function<void()>([this] { activate(); }),
                         .icon = "check_circle",
                         .expand = true}));
    if (result_) {
      children.push_back(make<SizedBox>(-1, 8));
      children.push_back(keyed<AppButton>(
          Key("invitation-activation-retry"), std::string(strings.tryAgain()),
          AppButtonOptions{.onPressed = activating_ ? std::function<void()>()
                                                    : std::function<void()>([this] { activate(); }),
                           .variant = AppButtonVariant::secondary,
                           .expand = true}));
    }
    if (!useCode_) {
      children.push_back(make<SizedBox>(-1, 8));
      children.push_back(keyed<TextButton>(
          Key("invitation-activation-use-code"), std::string(strings.haveCode()),
          ButtonOptions{.onPressed = activating_ ? std::function<void()>()
                                                 : std::function<void()>([this] { switchToCode(); })}));
    }
    return keyed<Form>(
        Key("invitation-activation-form"),
        make<Column>(std::move(children), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                                      .mainAxisSize = MainAxisSize::min}),
        FormOptions{.controller = form_});
  }

  // Needs result_ to be set, which build() ensures. The button callbacks capture the page and not
  // the local result reference, so they may clear result_ when they run.
  WidgetPtr outcomeBody(BuildContext& context) {
    const InvitationStrings strings = InvitationStrings::of(context);
    const AccessInvitationActivationResult& result = *result_;
    InvitationMessageColumnOptions options{
        .title = std::string(strings.activateAccount()),
        .message =
            invitationActivationMessage(canonicalLanguageCode(LocaleScope::of(context)), result.outcome),
        .messageKey = "invitation-activation-outcome"};
    if (result.outcome != ActivationOutcome::existingAccount) {
      if (std::optional<OrganizationInvitationProposal> proposal = summaryOf(result))
        options.below = make<OrganizationInvitationProposalSummary>(*proposal, false);
    }
    switch (result.outcome) {
      case ActivationOutcome::existingAccount:
        options.actionLabel = std::string(strings.continueExisting());
        options.actionKey = "invitation-activation-continue-existing";
        options.onAction = [this] { continueAsExistingAccount(); };
        break;
      case ActivationOutcome::acceptedNeedsPasswordReset:
        options.actionLabel = std::string(strings.resetPassword());
        options.actionKey = "invitation-activation-reset-password";
        options.onAction = [this] { openPasswordReset(); };
        break;
      case ActivationOutcome::acceptedNeedsLogin:
        options.actionLabel = std::string(strings.goToSignIn());
        options.actionKey = "invitation-activation-go-to-login";
        options.onAction = [this] {
          // Here the login page takes this page's place in the navigator, unlike the login page
          // that build() embeds to continue with the invitation afterwards.
          Navigator::of(this->context()).pushReplacement<bool>(pageRoute([](BuildContext&) {
            return make<LoginPage>();
          }));
        };
        break;
      case ActivationOutcome::needsLogin:
        options.actionLabel = std::string(strings.haveCode());
        options.actionKey = "invitation-activation-use-code";
        // The result has to be cleared along with the switch to code entry; otherwise build()
        // would go on showing this outcome instead of the form.
        options.onAction = [this] {
          setState([this] {
            useCode_ = true;
            result_.reset();
          });
        };
        break;
      // The remaining outcomes get a message, with the proposal where one is known, and no action
      // button.
      default:
        break;
    }
    return invitationMessageColumn(context, std::move(options));
  }

  std::shared_ptr<FormController> form_ = std::make_shared<FormController>();
  std::shared_ptr<TextEditingController> firstName_ = std::make_shared<TextEditingController>();
  std::shared_ptr<TextEditingController> lastName_ = std::make_shared<TextEditingController>();
  std::shared_ptr<TextEditingController> company_ = std::make_shared<TextEditingController>();
  std::shared_ptr<TextEditingController> email_ = std::make_shared<TextEditingController>();
  std::shared_ptr<TextEditingController> code_ = std::make_shared<TextEditingController>();
  std::shared_ptr<TextEditingController> password_ = std::make_shared<TextEditingController>();
  std::shared_ptr<TextEditingController> passwordRepeat_ = std::make_shared<TextEditingController>();
  // The texts last seen by fieldChanged(), kept to tell real edits from other notifications.
  std::string lastEmail_;
  std::string lastCode_;
  bool silent_ = false;
  bool useCode_ = false;
  // Material that start() parsed successfully, or empty when the page works from a typed code or
  // the input was invalid.
  std::optional<std::string> materialValue_;
  // What the invitation offers, kept apart from result_ so that the summary can be shown before
  // there is an outcome.
  std::optional<AccessInvitationActivationResult> preview_;
  std::optional<AccessInvitationActivationResult> result_;
  bool activating_ = false;
  kit::RequestClock<> previewClock_;
  kit::RequestClock<> activationClock_;
  // Counts pauses in typing, while previewClock_ counts the preview requests that follow them.
  kit::RequestClock<> codePause_;
  std::optional<std::string> handoffMaterial_;
  bool continuedAsExistingAccount_ = false;
  bool loginRequested_ = false;
  int sessionEpoch_ = 0;
  bool sessionPresent_ = false;
  // Declared last and so destroyed first: weak references stop resolving before the other members
  // go.
  kit::WeakFactory<InvitationActivationPageState> weak_{this};
};

}  // namespace

// Reduces typed text to upper-case ASCII letters and digits and drops everything else, so
// "ab12-cd34 ef56" becomes "AB12CD34EF56". The result must have exactly 12 characters; with 11 or
// 13 it returns nullopt and does not pad or cut. The field check, the preview and the activation
// all use this form.
std::optional<std::string> normalizedInvitationActivationCode(const std::string& typed) {
  std::string code;
  for (char c : typed) {
    if (c >= 'a' && c <= 'z') {
      code.push_back(static_cast<char>(c - 'a' + 'A'));
    } else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      code.push_back(c);
    }
  }
  if (code.size() != 12) return std::nullopt;
  return code;
}

std::unique_ptr<StateBase> InvitationActivationPage::createState() const {
  return std::make_unique<InvitationActivationPageState>();
}

}  // namespace talvaris::invitations
