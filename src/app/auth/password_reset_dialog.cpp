// The password reset dialog.
#include "src/app/auth/password_reset_dialog.h"

#include "kit/async/helpers.h"
#include "kit/core/weak_ref.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/form.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/media_query.h"
#include "kit/ui/text_editing.h"
#include "src/app/auth/login_page.h"
#include "src/app/auth/texts/auth_keyed_texts.h"
#include "src/identity/password_reset_repository.h"
#include "src/l10n/localization_scope.h"

namespace talvaris {

using namespace kit::ui;
using namespace kit::ui::material;

namespace {

// Runs the reset request from typed address to closing notice. A press on the send button or a
// submit from the keyboard goes through send(), which validates, picks the notice and marks the
// dialog busy before it starts run(). That coroutine asks the repository, ignores a refusal, then
// closes the dialog and shows the notice on the page below. The busy flag is shared by build() and
// send(), and is set before the request starts so that a second one cannot begin.
class PasswordResetDialogState final : public ConsumerState<PasswordResetDialog> {
 public:
  // The controller is created once from the widget's address. Creating it in build() would discard
  // what the person typed on each rebuild.
  void initState() override { email_ = std::make_shared<TextEditingController>(widget().initialEmail); }

  WidgetPtr build(BuildContext& context) override {
    const AuthTexts strings = AuthTexts::ofScope(context);
    auto text = [&strings](std::string_view key) { return std::string(strings.textOrKey(key)); };
    auto field = keyed<TextFormField>(
        Key("password-reset-email"),
        TextFormFieldOptions{.field = {.controller = email_,
                                       .decoration = {.labelText = text("email"), .prefixIcon = "mail"},
                                       .keyboardType = TextInputType::emailAddress,
                                       .onSubmitted = [this](const std::string&) { send(); }},
                             .validator = [strings](const std::string& v) -> std::optional<std::string> {
                               // Validation happens after build() has returned, hence the captured
                               // copy of `strings`. The rule returns a text key, which is turned
                               // into the message here.
                               auto key = validateLoginEmail(v);
                               if (!key) return std::nullopt;
                               return std::string(strings.textOrKey(*key));
                             }});
    // Both handlers stay empty while a request runs, so neither button can close the dialog or
    // send again until run() finishes.
    std::function<void()> onCancel;
    std::function<void()> onSend;
    if (!sending_) {
      onCancel = [this] { Navigator::of(this->context()).pop(); };
      onSend = [this] { send(); };
    }
    return make<AlertDialog>(AlertDialogOptions{
        .title = text("resetTitle"),
        .content = make<Form>(field, FormOptions{.controller = form_}),
        .actions = {keyed<TextButton>(Key("password-reset-cancel"), text("cancel"),
                                      ButtonOptions{.onPressed = onCancel}),
                    keyed<FilledButton>(Key("password-reset-send"), text(sending_ ? "sending" : "sendLink"),
                                        ButtonOptions{.onPressed = onSend,
                                                      .icon = make<Icon>("send", IconOptions{.size = 18})})},
        .icon = "lock_reset",
        .layout = {.width = 480, .semanticsIdentifier = "password-reset-dialog"}});
  }

 private:
  void send() {
    // The busy check is needed here too, because submitting from the keyboard reaches send()
    // without passing the button's state.
    if (sending_ || !form_->validate()) return;
    const AuthTexts strings = AuthTexts::ofScope(context());
    // The notice is settled before the request, while the context is certainly usable, so the
    // request's outcome has no way to influence the wording.
    auto repository = ref().read(passwordResetRepositoryProvider);
    // The answer is the same for every address; only a missing reset address is said as such.
    std::string notice =
        repository->canSendResetEmail()
            ? std::string(strings.text("resetConfirmation"))
            : passwordResetUnavailableText(canonicalLanguageCode(LocaleScope::of(context())));
    setState([this] { sending_ = true; });
    kit::spawn(run(repository, email_->text(), std::move(notice)));
  }

  // The parameters are taken by value because send() returns while the coroutine may still be
  // suspended; references to its locals would dangle.
  kit::Future<void> run(std::shared_ptr<PasswordResetRepository> repository, std::string email,
                        std::string notice) {
    // Taken before the await, since the state may be destroyed while the request is pending.
    kit::WeakRef<PasswordResetDialogState> self = weak_.get();
    if (repository->canSendResetEmail()) {
      try {
        co_await repository->sendResetEmail(email);
      } catch (...) {
        // Refusals end like a success, so the dialog never tells whether the address has an account.
      }
    }
    // The weak reference must be tested first: mounted() is a call on this object and may be made
    // only if it still exists.
    if (self.get() == nullptr || !mounted()) co_return;
    // Looked up before the pop, because afterwards this context belongs to a route that is being
    // removed.
    ScaffoldMessengerState& messenger = ScaffoldMessenger::of(context());
    Navigator::of(context()).pop();
    messenger.showSnackBar({.content = std::move(notice)});
  }

  std::shared_ptr<FormController> form_ = std::make_shared<FormController>();
  std::shared_ptr<TextEditingController> email_;
  // Never reset, since run() ends by closing the dialog or finds the state already gone.
  bool sending_ = false;
  // Declared last and therefore destroyed first, so weak references expire before the other
  // members go.
  kit::WeakFactory<PasswordResetDialogState> weak_{this};
};

}  // namespace

std::unique_ptr<StateBase> PasswordResetDialog::createState() const {
  return std::make_unique<PasswordResetDialogState>();
}

void showPasswordResetDialog(BuildContext& context, std::string initialEmail) {
  // The builder passes a copy of the address on and keeps its own, so it can be called more than
  // once. The dialog's result is not used.
  kit::spawn(showDialog<bool>(context, [email = std::move(initialEmail)](BuildContext&) {
    return make<PasswordResetDialog>(email);
  }));
}

std::string passwordResetUnavailableText(std::string_view languageCode) {
  return std::string(AuthTexts(std::string(languageCode)).text("passwordResetUnavailable"));
}

}  // namespace talvaris
