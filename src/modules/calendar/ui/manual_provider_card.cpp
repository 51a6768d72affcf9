// The manual provider cards and their actions.
#include "src/modules/calendar/ui/manual_provider_card.h"

#include <optional>

#include "kit/async/helpers.h"
#include "kit/core/weak_ref.h"
#include "kit/os/url_launcher.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/scrolling.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/wrap.h"
#include "src/core/platform_port_providers.h"
#include "src/modules/calendar/logic/calendar_scope.h"
#include "src/modules/calendar/logic/manual_provider_connection.h"
#include "src/modules/calendar/texts/manual_provider_strings.h"
#include "src/modules/calendar/ui/calendar_scope_dialog_guard.h"
#include "src/modules/calendar/ui/manual_credentials_dialog.h"
#include "src/organizations/scoped_module_load.h"
#include "src/platform/module_access_decision.h"

namespace talvaris::calendar {

using namespace kit::ui;
namespace material = kit::ui::material;

// Shows a manual provider's card and runs its four actions: connect, disconnect, document status
// and signed PDF. ManualProviderCard watches the scope and keys the body by it; the body watches
// the connection and offers the buttons that fit. Each press goes through run(), which sets busy_,
// to runManualAction, which asks what it must, calls the client and hands text and outcome back
// through setStatusText() and finish(). This first function gives the calendar condition for
// Outlook: a module access that is loading, failed, missing, denied or read-only counts as not
// usable.
bool calendarModuleUsable(WidgetRef& ref) {
  const kit::AsyncValue<ModuleAccessDecision>& access =
      ref.watch(currentModuleAccessProvider(calendarModuleKey()));
  if (access.isLoading() || access.hasError()) return false;
  const ModuleAccessDecision* decision = access.valueOrNull();
  return decision != nullptr && decision->isAllowed() && !decision->readOnly();
}

namespace {

// Both members point to string literals, so the struct can be returned by value and owns nothing.
struct HelpLinks {
  const char* official;
  const char* details;
};

// The providers' own pages: setting up the API access and the permissions it needs.
HelpLinks helpLinks(ManualProviderKind kind) {
  if (kind == ManualProviderKind::autenti) {
    return {"https://autenti.com/pl/centrum-pomocy/integracja-api",
            "https://developers.autenti.com/api/v2/authentication/jwt-bearer"};
  }
  return {"https://learn.microsoft.com/pl-pl/entra/identity-platform/quickstart-register-app",
          "https://learn.microsoft.com/en-us/exchange/permissions-exo/application-rbac"};
}

// Carries a fixed kind and scope. ManualProviderCard puts both into the key, so a change of scope
// creates a new state instead of updating this one.
class ManualProviderCardBody final : public ConsumerStatefulWidget {
 public:
  explicit ManualProviderCardBody(ManualProviderCardArguments arguments) : arguments(std::move(arguments)) {}
  std::unique_ptr<StateBase> createState() const override;
  const ManualProviderCardArguments arguments;
};

// Declared ahead because run() starts the coroutine, while the coroutine's body needs the complete
// state class.
class ManualProviderCardState;
kit::Future<void> runManualAction(kit::WeakRef<ManualProviderCardState> card, BuildContext& context,
                                  std::string action, kit::Json status);

// Holds what belongs to one provider in one scope: whether an action runs, the last status text
// and the typed document id.
class ManualProviderCardState final : public ConsumerState<ManualProviderCardBody> {
 public:
  WidgetPtr build(BuildContext& context) override {
    const ManualProviderStrings strings = ManualProviderStrings::of(context);
    const ManualProviderCardArguments& arguments = widget().arguments;
    const ManualProviderKind kind = arguments.kind;
    const std::string name(manualProviderKindName(kind));
    const material::ThemeData& theme = material::Theme::of(context);
    WidgetList column{
        make<Text>(std::string(strings.text(name)), TextOptions{.style = theme.textTheme.titleLarge}),
        make<SizedBox>(-1, 8),
        make<Text>(
            std::string(kind == ManualProviderKind::autenti ? strings.autentiHelp() : strings.outlookHelp())),
        make<SizedBox>(-1, 8)};
    const HelpLinks links = helpLinks(kind);
    column.push_back(make<Wrap>(
        WidgetList{
            linkButton(context, "manual-official-" + name, std::string(strings.official()), links.official),
            linkButton(context, "manual-details-" + name, std::string(strings.details()), links.details)},
        WrapOptions{.spacing = 8, .runSpacing = 4}));
    // The connection is read only when the owner rule holds. Autenti needs nothing more; Outlook
    // also needs a usable calendar module. Otherwise the card shows just the title, the help and
    // the links.
    const bool reads = manualProviderOwnerRule(arguments.scope) &&
                       (kind == ManualProviderKind::autenti || calendarModuleUsable(ref()));
    if (reads) {
      const kit::AsyncValue<kit::Json>& connection = ref().watch(manualProviderConnectionProvider(arguments));
      // Covers both a running action and a loading connection. During an action the connection
      // section below stays visible, with its buttons inactive.
      if (busy_ || connection.isLoading()) {
        column.push_back(make<SizedBox>(-1, 8));
        column.push_back(keyed<material::LinearProgressIndicator>(Key("manual-progress-" + name)));
      }
      // The retry button carries the failure text as its label. Pressing it invalidates the
      // provider, and it is hidden while the new read is loading.
      if (!connection.isLoading() && connection.hasError()) {
        column.push_back(make<Align>(
            keyed<material::TextButton>(
                Key("manual-retry-" + name), std::string(strings.text(kManualUnavailable)),
                material::ButtonOptions{
                    .onPressed =
                        [this] { ref().invalidate(manualProviderConnectionProvider(widget().arguments)); }}),
            Alignment::centerLeft()));
      } else if (!connection.isLoading() && connection.valueOrNull() != nullptr) {
        addConnection(context, strings, column, *connection.valueOrNull());
      }
    }
    // Outside the block above, so the text of the last action stays even if the connection can no
    // longer be read.
    if (statusText_) {
      column.push_back(make<SizedBox>(-1, 8));
      column.push_back(keyed<material::SelectableText>(Key("manual-status-text-" + name), *statusText_));
    }
    return keyed<material::Card>(
        Key("manual-provider-card-" + name),
        make<Column>(std::move(column), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                                    .mainAxisSize = MainAxisSize::min}),
        material::CardOptions{.padding = EdgeInsets::all(20)});
  }

  // True while the card is mounted and the active scope is still its own. The coroutine tests it
  // after each wait that is followed by a use of the state.
  bool current() { return mounted() && ref().read(googleCalendarScopeProvider) == widget().arguments.scope; }
  const std::string& documentId() const { return document_->text(); }
  // Only assigns; the setState in finish() brings the text onto the screen, so finish() must
  // follow.
  void setStatusText(std::optional<std::string> text) { statusText_ = std::move(text); }
  // Ends every action whose card is still current, including cancelled and failed ones.
  void finish(const std::string& action) {
    // Only these two actions can change the connection, so only they cause it to be read again.
    // The document actions leave it as it is.
    if (action == "connect" || action == "disconnect")
      ref().invalidate(manualProviderConnectionProvider(widget().arguments));
    setState([&] { busy_ = false; });
  }

 private:
  WidgetPtr linkButton(BuildContext& context, std::string key, std::string label, std::string address) {
    // The callback keeps the provider container and its own copy of the address, so it does not
    // depend on the build's local values.
    return keyed<material::TextButton>(
        Key(std::move(key)), std::move(label),
        material::ButtonOptions{.onPressed =
                                    [container = &providerContainerOf(context), address] {
                                      std::shared_ptr<kit::UrlLauncher> launcher;
                                      // If no launcher can be read, the press does nothing.
                                      try {
                                        launcher = container->read(appUrlLauncherProvider);
                                      } catch (...) {
                                        return;
                                      }
                                      kit::spawn(launcher->launch(address, kit::LaunchTarget::newWindow));
                                    },
                                .icon = make<Icon>("open_in_new", IconOptions{.size = 18})});
  }

  // Appends the state line and the buttons for a connection that has been read. Without a
  // connection there is just the setup button; with one, connect becomes "replace" and disconnect
  // joins it.
  void addConnection(BuildContext& context, const ManualProviderStrings& strings, WidgetList& column,
                     const kit::Json& status) {
    const ManualProviderKind kind = widget().arguments.kind;
    const std::string name(manualProviderKindName(kind));
    const bool connected = manualProviderConnected(status);
    const kit::Json* label = status.find("label");
    // Connected shows the label, or an empty line if the label is missing or not a string. Not
    // connected ignores any label.
    std::string line = std::string(strings.notConnected());
    if (connected)
      line = label != nullptr && label->isString() ? std::string(label->asString()) : std::string();
    column.push_back(make<SizedBox>(-1, 12));
    column.push_back(keyed<Text>(Key("manual-state-" + name), line,
                                 TextOptions{.style = material::Theme::of(context).textTheme.titleSmall}));
    column.push_back(make<SizedBox>(-1, 8));
    // Makes a button's callback, or an empty one while busy_. It copies the status, so the action
    // later sends the revision of the very connection the person saw. The action is kept as a bare
    // pointer, so pass string literals.
    auto press = [this, status](const char* action) -> std::function<void()> {
      if (busy_) return {};
      return [this, status, action] { run(action, status); };
    };
    WidgetList buttons{keyed<material::FilledButton>(
        Key("manual-connect-" + name), std::string(connected ? strings.replace() : strings.setup()),
        material::ButtonOptions{.onPressed = press("connect")})};
    if (connected) {
      buttons.push_back(
          keyed<material::OutlinedButton>(Key("manual-disconnect-" + name), std::string(strings.disconnect()),
                                          material::ButtonOptions{.onPressed = press("disconnect")}));
    }
    column.push_back(make<Wrap>(std::move(buttons), WrapOptions{.spacing = 8, .runSpacing = 8}));
    // The document actions need an existing Autenti connection; Outlook has none.
    if (kind == ManualProviderKind::autenti && connected) {
      column.push_back(make<SizedBox>(-1, 12));
      column.push_back(keyed<material::TextField>(
          Key("manual-document"),
          material::TextFieldOptions{
              .controller = document_,
              .decoration = material::InputDecoration{.labelText = std::string(strings.document())},
              .enabled = !busy_,
              .maxLength = 60}));
      WidgetList actions{
          keyed<material::TextButton>(Key("manual-document-status"), std::string(strings.status()),
                                      material::ButtonOptions{.onPressed = press("documentStatus")})};
      // Without a saver for PDF files the button is left out, as the file could not be stored.
      if (ref().watch(manualPdfSaverProvider)) {
        actions.push_back(
            keyed<material::TextButton>(Key("manual-signed-pdf"), std::string(strings.pdf()),
                                        material::ButtonOptions{.onPressed = press("signedPdf")}));
      }
      column.push_back(make<Wrap>(std::move(actions), WrapOptions{.spacing = 8, .runSpacing = 8}));
    }
  }

  // The single entry for all actions, so one busy_ flag keeps them from overlapping on this card.
  void run(const std::string& action, const kit::Json& status) {
    if (busy_ || !current()) return;
    // The previous action's text is removed at once, so it cannot be taken for the result of the
    // new one.
    setState([&] {
      busy_ = true;
      statusText_.reset();
    });
    kit::spawn(runManualAction(weak_.get(), context(), action, status));
  }

  bool busy_ = false;
  std::optional<std::string> statusText_;
  // Owned by the state, so the typed document id survives rebuilds.
  std::shared_ptr<TextEditingController> document_ = std::make_shared<TextEditingController>();
  kit::WeakFactory<ManualProviderCardState> weak_{this};
};

std::unique_ptr<StateBase> ManualProviderCardBody::createState() const {
  return std::make_unique<ManualProviderCardState>();
}

// Action and status are taken by value, because the caller's references may be gone once the
// coroutine waits. The context is a reference and is used only before the first wait on each path.
kit::Future<void> runManualAction(kit::WeakRef<ManualProviderCardState> card, BuildContext& context,
                                  std::string action, kit::Json status) {
  ManualProviderCardState* state = card.get();
  // Arguments, client, saver and texts are fetched up front, so the rest can run without the
  // state, which may vanish during a wait.
  const ManualProviderCardArguments arguments = state->widget().arguments;
  std::shared_ptr<ManualProviderClient> client = state->ref().read(manualProviderClientProvider);
  const std::optional<ManualPdfSaver> saver = state->ref().read(manualPdfSaverProvider);
  const ManualProviderStrings strings = ManualProviderStrings::of(context);
  std::optional<std::string> text;
  ManualCredentials typed;
  try {
    ManualProviderFields fields;
    // Each call carries the revision from the status; if there is none, a default Json goes in its
    // place.
    const kit::Json* revision = status.find("revision");
    fields.emplace_back("revision", revision != nullptr ? *revision : kit::Json());
    // Becomes false when the person cancels or the card is no longer current. Nothing is sent
    // then, but the clean-up at the end still runs.
    bool send = true;
    if (action == "connect") {
      const ManualProviderKind kind = arguments.kind;
      const ScopeRecord scope = arguments.scope;
      // Captures copies, since the dialog may build after this scope's locals or the card are
      // gone. The guard around the dialog is given the scope it was opened for.
      material::Route::Builder builder = [scope, kind](BuildContext&) {
        return make<CalendarScopeDialogGuard>(scope, make<ManualCredentialsDialog>(kind));
      };
      // A tap outside does not close the dialog, so typed credentials are not lost by accident.
      material::DialogOptions options{.barrierDismissible = false};
      kit::Future<std::optional<ManualCredentials>> asking =
          material::showDialog<ManualCredentials>(context, std::move(builder), std::move(options));
      std::optional<ManualCredentials> answer = co_await std::move(asking);
      state = card.get();
      send = answer.has_value() && state != nullptr && state->current();
      // Taken over even when send is false, so that credentials typed for a card that has since
      // gone are wiped below as well.
      if (answer) typed = std::move(*answer);
      if (send) {
        kit::JsonObjectBuilder input;
        // Turns the ordered pairs into one object under "input". For Outlook that is tenant,
        // clientId, secret and mailbox.
        for (const auto& [key, value] : typed) input.set(key, value);
        fields.emplace_back("input", input.build());
      }
    } else if (action == "disconnect") {
      kit::Future<std::optional<bool>> asking =
          confirmInCalendarScope(context, arguments.scope, std::string(strings.disconnect()),
                                 std::string(strings.disconnectConfirm()), std::string(strings.disconnect()));
      const std::optional<bool> answer = co_await std::move(asking);
      state = card.get();
      // An empty answer, from a dialog closed without a choice, does not equal true and so
      // cancels.
      send = answer == true && state != nullptr && state->current();
    } else {
      // Shared by documentStatus and signedPdf. No wait has happened on this path, so the state
      // pointer from the start is still in use.
      fields.emplace_back("document", std::string(kit::text::trim(state->documentId())));
    }
    if (send) {
      kit::Future<kit::Json> calling =
          client->call(scopeOrganization(arguments.scope), arguments.kind, action, std::move(fields));
      // Wiped as soon as the call has been started, so these copies do not linger while the reply
      // is awaited. The call got its own values through fields.
      for (auto& [key, value] : typed) wipeSecretText(value);
      const kit::Json reply = co_await std::move(calling);
      state = card.get();
      // A reply for a card that has gone or changed scope is ignored, so no PDF is saved for it.
      if (state != nullptr && state->current()) {
        if (action == "documentStatus") {
          // Three cases: a string becomes the status text, an explicit null leaves the text empty,
          // and a missing or otherwise typed status counts as a failure.
          const kit::Json* documentStatus = reply.find("status");
          if (documentStatus != nullptr && documentStatus->isString())
            text = std::string(documentStatus->asString());
          else if (documentStatus == nullptr || !documentStatus->isNull())
            throw ManualProviderFailure(kManualUnavailable);
        } else if (action == "signedPdf") {
          std::string bytes = signedPdfBytes(reply);
          if (!saver) throw ManualProviderFailure(kManualUnavailable);
          // Awaited inside the try, so an error while saving ends up as a text on the card too.
          co_await (*saver)(kSignedPdfFileName, std::move(bytes));
        }
      }
    }
  } catch (const ManualProviderFailure& failure) {
    text = std::string(strings.text(failure.code()));
  } catch (...) {
    // Any other exception, from the dialog, the call or the saver, gets the general "unavailable"
    // text.
    text = std::string(strings.text(kManualUnavailable));
  }
  // Needed besides the wipe above for the paths that never reach it: an answer that was not sent,
  // or an exception thrown before or while starting the call.
  for (auto& [key, value] : typed) wipeSecretText(value);
  state = card.get();
  // Leaves busy_ set on an outdated card. A new scope has its own state, which starts with busy_
  // false.
  if (state == nullptr || !state->current()) co_return;
  // An empty text clears the line, as after a cancelled dialog, a successful connect or a saved
  // PDF.
  state->setStatusText(std::move(text));
  state->finish(action);
}

}  // namespace

// Watches the scope, so a change of organization rebuilds the card with new arguments.
WidgetPtr ManualProviderCard::build(BuildContext&, WidgetRef& ref) const {
  const ScopeRecord scope = ref.watch(googleCalendarScopeProvider);
  const ManualProviderCardArguments arguments{kind, scope};
  // Kind and scope together form the key, so the two providers' cards differ, and a new scope
  // drops the old status text, document id and running action.
  return keyed<ManualProviderCardBody>(
      Key("manual-card-" + std::string(manualProviderKindName(kind)) + "|" + scopeRecordKey(scope)),
      arguments);
}

}  // namespace talvaris::calendar
