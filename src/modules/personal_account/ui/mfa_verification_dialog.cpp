// The second-factor dialog: load the factors, enrol when there is none, verify a six-digit code; every
// answer is applied only while the dialog is shown under the epoch it opened with.
#include "src/modules/personal_account/ui/mfa_verification_dialog.h"

#include <regex>

#include "kit/async/helpers.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "src/identity/identity_mfa_gateway.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/personal_account/texts/account_screens_keyed_texts.h"

namespace talvaris::personal_account {

using namespace kit::ui;
using namespace kit::ui::material;

namespace {

// Takes the second-factor dialog from opening to a single true or false. The state asks for the
// factors as soon as it starts, builds whichever controls fit what has arrived, and hands each
// request to a spawned coroutine that keeps the state alive through its Self argument. The request
// coroutines ask current() before they write to the state, so an answer that comes after the epoch
// moved is dropped. busy_ spans enrolment and verification, while closing_ keeps an epoch move and
// a successful verification from both popping the dialog. A dialog that closes without a value
// counts as false.
kit::Future<bool> mfaDialogResult(kit::Future<std::optional<bool>> shown) {
  const std::optional<bool> result = co_await shown;
  co_return result.value_or(false);
}

// The whole string must match: "123456" passes, while "12345" and "12a456" do not. Surrounding
// blanks would fail too, which is why verify() trims first. The pattern is static, so it is
// compiled once.
bool isSixDigitCode(const std::string& code) {
  static const std::regex pattern("^\\d{6}$", std::regex::ECMAScript);
  return std::regex_match(code, pattern);
}

class MfaVerificationDialogState final : public ConsumerState<MfaVerificationDialog> {
 public:
  void initState() override {
    // Read once and kept as the reference value; build() and current() compare the live epoch with
    // it.
    epoch_ = ref().read(sessionAuthEpochProvider);
    gateway_ = ref().read(identityMfaGatewayProvider);
    load();
  }

  WidgetPtr build(BuildContext& context) override {
    // Any move of the epoch away from the opening one closes the dialog with false.
    if (!watchSessionEpochIs(ref(), epoch_) && !closing_) {
      // Set before the spawn, because a rebuild may come before the delayed pop and would
      // otherwise schedule another one.
      closing_ = true;
      kit::spawn(closeLater(self(), false));
    }
    const AccountScreensTexts strings = AccountScreensTexts::ofScope(context);
    const ThemeData& theme = Theme::of(context);
    WidgetList children{make<Text>(std::string(strings.text("mfaHint")))};
    if (failed_) {
      TextStyle style = theme.textTheme.bodyMedium;
      style.color = theme.colorScheme.error;
      children.push_back(keyed<Text>(Key("mfa-failed"), std::string(strings.text("mfaFailed")),
                                     TextOptions{.style = style}));
    }
    // No factors and no failure means the first answer is still pending.
    if (!factors_ && !failed_) children.push_back(make<LinearProgressIndicator>());
    // Retry belongs to a failed load alone. After a failed enrolment or verification factors_ is
    // already set, so the error text shows without this button.
    if (!factors_ && failed_) {
      children.push_back(keyed<TextButton>(Key("mfa-retry"), std::string(strings.text("retry")),
                                           ButtonOptions{.onPressed = [this] { load(); }}));
    }
    // Enrolling does not refill factors_, which stays an empty list, so enrollment_ is what hides
    // this button afterwards.
    if (factors_ && factors_->empty() && !enrollment_) {
      children.push_back(keyed<FilledButton>(
          Key("mfa-enroll"), std::string(strings.text("mfaEnroll")),
          ButtonOptions{.onPressed = busy_ ? std::function<void()>{} : [this] { enroll(); }}));
    }
    // A single factor needs no choice, since loadFactors() has already selected it.
    if (factors_ && factors_->size() > 1) {
      std::vector<DropdownMenuItem<MfaFactorId>> items;
      for (const IdentityMfaFactor& factor : *factors_) items.push_back({factor.id, factor.friendlyName});
      std::function<void(const MfaFactorId&)> onChanged;
      if (!busy_) onChanged = [this](const MfaFactorId& id) { setState([&] { selected_ = id; }); };
      children.push_back(keyed<DropdownButton<MfaFactorId>>(
          Key("mfa-factor"),
          DropdownOptions<MfaFactorId>{
              .items = std::move(items), .value = selected_, .onChanged = std::move(onChanged)}));
    }
    if (enrollment_) {
      children.push_back(make<Text>(std::string(strings.text("mfaSecret"))));
      children.push_back(keyed<Text>(Key("mfa-setup-key"), enrollment_->setupKey,
                                     TextOptions{.style = theme.textTheme.titleMedium}));
    }
    // The code field appears once there is a factor to verify against, either the first one loaded
    // or the one just enrolled.
    if (selected_) {
      children.push_back(keyed<TextField>(Key("mfa-code"),
                                          TextFieldOptions{.controller = code_,
                                                           .decoration = InputDecoration{.labelText = "TOTP"},
                                                           .keyboardType = TextInputType::number,
                                                           .autofocus = true,
                                                           .maxLength = 6,
                                                           .onSubmitted = [this](const std::string&) {
                                                             // Submitting from the keyboard does not go through
                                                             // the Verify button, so the busy check is repeated
                                                             // here to prevent a second request.
                                                             if (!busy_) verify();
                                                           }}));
    }
    WidgetList spaced = kit::ui::withVerticalGaps(std::move(children), 12);
    // Cancel and Verify both lose their handlers while busy_ is set; Verify also needs a selected
    // factor.
    return make<AlertDialog>(AlertDialogOptions{
        .title = std::string(strings.text("mfa")),
        .content = make<SizedBox>(
            420, -1,
            make<Column>(std::move(spaced), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                                        .mainAxisSize = MainAxisSize::min})),
        .actions = {keyed<TextButton>(
                        Key("mfa-cancel"), std::string(strings.text("cancel")),
                        ButtonOptions{.onPressed =
                                          busy_ ? std::function<void()>{}
                                                : [this] { Navigator::of(this->context()).pop(false); }}),
                    keyed<FilledButton>(
                        Key("mfa-verify"), std::string(strings.textOrKey(busy_ ? "working" : "verify")),
                        ButtonOptions{.onPressed = (!busy_ && selected_)
                                                       ? std::function<void()>([this] { verify(); })
                                                       : std::function<void()>{}})},
        .scrollable = true});
  }

 private:
  using Self = std::shared_ptr<MfaVerificationDialogState>;
  // Coroutines take this strong reference by value, so the state outlives a suspension even if the
  // dialog is removed meanwhile.
  Self self() { return std::static_pointer_cast<MfaVerificationDialogState>(retain()); }

  // The gate for applying an answer. It must be asked again after each co_await, as the dialog or
  // the epoch may have changed during the wait.
  bool current() { return mounted() && !closing_ && sessionEpochIsCurrent(ref(), epoch_); }

  static kit::Future<void> closeLater(Self self, bool result) {
    // The wait moves the pop out of the build() call that asked for it. The dialog may be gone by
    // then, hence the mounted() check. current() would not do here, because closing_ is already
    // true.
    co_await kit::delay(kit::Duration(0));
    if (self->mounted()) Navigator::of(self->context()).pop(result);
  }

  void load() {
    if (mounted() && factors_ == std::nullopt) setState([] {});
    kit::spawn(loadFactors(self()));
  }

  static kit::Future<void> loadFactors(Self self) {
    try {
      std::vector<IdentityMfaFactor> factors = co_await self->gateway_->factors();
      if (!self->current()) co_return;
      self->setState([&] {
        // The first id is copied out before the list is moved into factors_; in the other order
        // factors would be read after the move.
        self->selected_ = factors.empty() ? std::nullopt : std::optional<MfaFactorId>(factors.front().id);
        self->factors_ = std::move(factors);
        self->failed_ = false;
      });
    } catch (...) {
      // factors_ stays unset, which is what makes build() offer the retry.
      if (self->current()) self->setState([&] { self->failed_ = true; });
    }
  }

  void enroll() {
    setState([&] { busy_ = true; });
    kit::spawn(enrollFactor(self()));
  }

  static kit::Future<void> enrollFactor(Self self) {
    try {
      IdentityMfaEnrollment enrollment = co_await self->gateway_->enroll();
      if (self->current()) {
        self->setState([&] {
          // The id is copied before enrollment is moved from on the next step.
          self->selected_ = enrollment.factorId;
          self->enrollment_ = std::move(enrollment);
        });
      }
    } catch (...) {
      if (self->current()) self->setState([&] { self->failed_ = true; });
    }
    // Reached after success and failure alike, so a failed enrolment gives the buttons back.
    if (self->current()) self->setState([&] { self->busy_ = false; });
  }

  void verify() {
    const std::string code(kit::text::trim(code_->text()));
    // A missing factor or a malformed code fails here without a request. The check on selected_
    // also makes the dereference below valid.
    if (!selected_ || !isSixDigitCode(code)) {
      setState([&] { failed_ = true; });
      return;
    }
    setState([&] { busy_ = true; });
    kit::spawn(verifyCode(self(), *selected_, code));
  }

  // The id and the code are taken by value because the coroutine can outlive the locals of
  // verify().
  static kit::Future<void> verifyCode(Self self, MfaFactorId factorId, std::string code) {
    // Carries the outcome out of the try block, so that an exception from the pop is not taken for
    // a refused code.
    bool verified = false;
    try {
      co_await self->gateway_->verify(std::move(factorId), std::move(code));
      verified = true;
    } catch (...) {
      if (self->current()) self->setState([&] { self->failed_ = true; });
    }
    if (!self->current()) co_return;
    self->setState([&] { self->busy_ = false; });
    if (verified) {
      // Set before the pop, so that an epoch move seen while this state is still mounted does not
      // schedule a second close.
      self->closing_ = true;
      Navigator::of(self->context()).pop(true);
    }
  }

  int epoch_ = 0;
  std::shared_ptr<IdentityMfaGateway> gateway_;
  std::shared_ptr<TextEditingController> code_ = std::make_shared<TextEditingController>();
  // Unset means not loaded, an empty list means loaded with no factor, and build() treats the two
  // differently.
  std::optional<std::vector<IdentityMfaFactor>> factors_;
  std::optional<IdentityMfaEnrollment> enrollment_;
  std::optional<MfaFactorId> selected_;
  bool busy_ = false;
  bool failed_ = false;
  bool closing_ = false;
};

}  // namespace

std::unique_ptr<StateBase> MfaVerificationDialog::createState() const {
  return std::make_unique<MfaVerificationDialogState>();
}

// The context is used only to open the dialog; the coroutine that waits for the result receives
// just the future.
kit::Future<bool> verifyIdentityMfa(BuildContext& context) {
  return mfaDialogResult(showDialog<bool>(
      context, [](BuildContext&) { return make<MfaVerificationDialog>(); },
      DialogOptions{.barrierDismissible = false}));
}

}  // namespace talvaris::personal_account
