// The provider cards of the extensions page and the connection dialog.
#include "src/modules/finance/ui/finance_connections.h"

#include "kit/async/helpers.h"
#include "kit/os/url_launcher.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "src/core/platform_port_providers.h"
#include "src/core/request_ids.h"
#include "src/modules/finance/logic/finance_operations.h"
#include "src/modules/finance/logic/finance_settings.h"
#include "src/modules/finance/model/finance_capabilities.h"
#include "src/modules/finance/model/finance_module_definition.h"
#include "src/modules/finance/texts/finance_strings.h"
#include "src/modules/finance/ui/finance_dialog_guard.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/organizations/scoped_module_load.h"
#include "src/platform/module_access_decision.h"
#include "src/platform/pending_write.h"
#include "src/shared/dialogs/yes_no_question.h"

namespace talvaris::finance {
namespace {

using namespace kit::ui::widget_names;

// Draws one card per connection provider with that provider's connections, and runs the dialog
// that adds a connection. The key built here joins scope and provider, so a card's state is not
// carried over to another scope. In the dialog a preview sends the typed inputs and fills the
// company choice; connecting then sends them with the chosen company. Cards and dialog share no
// state of their own: after a connect or disconnect the scope's connections provider is
// invalidated, and the cards watch it. After waiting for a request, the code checks the scope
// again before it touches state.
std::string cardScopeKey(const FinanceScope& scope, FinanceConnectionProvider provider) {
  return scopeRecordKey(scope) + "|" + std::string(providerKey(provider));
}

// Tells whether the outcome of a request is known. A FinanceFailure with "FINANCE_REQUEST_INVALID"
// gives true; "unconfirmed", or an exception of another type, gives false because the write may
// still have taken effect. The pointer must not be null, which the caller checks first.
bool definiteFailure(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const FinanceFailure& finance) {
    return finance.code() != "unconfirmed";
  } catch (...) {
    return false;
  }
}

// Two members decide what the user can do: busy_ while a request runs, and connect_ while a
// connect has no known outcome. Either one locks the inputs, so the form on screen cannot drift
// away from the request being sent or kept.
class FinanceConnectionDialogState final : public kit::ui::ConsumerState<FinanceConnectionDialog> {
 public:
  void dispose() override {
    // The token is emptied before its controller goes; a kept connect goes with it.
    token_->setText("");
    connect_.drop();
    kit::ui::ConsumerState<FinanceConnectionDialog>::dispose();
  }

  bool saldeo() const { return widget().provider == FinanceConnectionProvider::saldeo; }
  // mounted() comes first, so the container and the scope are not touched once the widget has
  // gone.
  bool current() { return mounted() && financeWidgetCurrent(ref().container(), widget().scope); }
  // Reads the permission once for a handler; build() watches the same provider to follow changes.
  // Handlers ask again because the permission can go between the last build and the click.
  bool allowed() {
    return ref().read(financeCanPerformProvider(
        FinancePerformKey{.capability = kConnectCapability, .scope = widget().scope}));
  }

  // Collects the inputs of both kinds of provider. The ones not shown keep their initial value: a
  // provider other than saldeo, for example, gets environment "production".
  FinanceConnectionForm form() const {
    return FinanceConnectionForm{.provider = widget().provider,
                                 .username = username_->text(),
                                 .account = account_->text(),
                                 .token = token_->text(),
                                 .environment = environment_};
  }

  // The companies belong to the inputs they were previewed with. Any edit drops the list and the
  // choice, which disables connecting until another preview has run and a company is picked.
  void resetPreview() {
    setState([this] {
      companies_.clear();
      company_.reset();
    });
  }

  // Serves both buttons: false asks the provider for its companies, true sends the connect. The
  // two share the guards, the busy state and the failure handling, but only the connect goes
  // through connect_ and can be resent.
  kit::Future<void> run(bool connect) {
    // Held until the coroutine ends, so the members are still there after each co_await.
    auto self = retain();
    // busy_ is tested here as well as in build(), since a second click can arrive before the
    // disabled button is drawn.
    if (!current() || busy_ || !allowed()) co_return;
    // A kept connect is resent as it was; otherwise the typed inputs must be complete.
    const bool ready = financeConnectionFormReady(form());
    // Read it as two rules. A connect stops if none is kept and the form is incomplete or no
    // company is chosen; a kept one goes on regardless of the form. A preview stops if a connect
    // is kept or the form is incomplete. With a complete form, no company and nothing kept, a
    // preview runs and a connect returns here.
    if (connect ? !connect_.pending() && (!ready || !company_) : connect_.pending() || !ready) co_return;
    setState([this] {
      busy_ = true;
      message_.reset();
    });
    const OrganizationId organizationId = scopeOrganization(widget().scope);
    std::exception_ptr failure;
    std::optional<kit::Json> result;
    try {
      std::shared_ptr<FinanceStore> store = ref().read(financeStoreProvider);
      if (connect) {
        const kit::Json input = financeConnectionInput(form(), company_);
        connect_.prepare([&](const std::string& requestId) {
          // Everything is captured by value, so sending again does not depend on the form, the
          // widget or this call still being there.
          return PendingWrite<kit::Json>::Write([store, organizationId, input, requestId] {
            return store->providerOperation(organizationId, "connect", input, requestId);
          });
        });
        result = co_await connect_.send();
      } else {
        const kit::Json input = financeConnectionInput(form(), std::nullopt);
        // A preview gets a new request id each time and is not kept, so after a failure the user
        // simply asks again.
        kit::Future<kit::Json> pending =
            store->providerOperation(organizationId, "preview_connection", input, newOperationRequestId());
        result = co_await std::move(pending);
        // A reply for a scope that is no longer current must not fill the company list.
        if (!current()) co_return;
        // Done inside the try, so an exception while reading the reply is shown as a message like
        // a failed request.
        std::vector<FinanceChoice> companies = readFinanceCompanies(*result);
        setState([this, companies] { companies_ = companies; });
      }
    } catch (...) {
      // Stored instead of handled here, so success and failure both pass the scope check below
      // before they change anything.
      failure = std::current_exception();
    }
    if (!current()) co_return;
    if (connect && !failure) {
      // The token is cleared as soon as it has served, without waiting for dispose().
      token_->setText("");
      connect_.drop();
      // Makes the cards of this scope load their connections again, so the new one appears without
      // the card handling the dialog's result.
      ref().invalidate(financeConnectionsProvider(widget().scope));
      // busy_ is still true on this path, so closing_ is what makes canPop true in a build from
      // here on.
      closing_ = true;
      material::Navigator::of(context()).pop(true);
      co_return;
    }
    // After a definite failure the request is given up: the inputs unlock and the next connect is
    // prepared afresh. After an unconfirmed one it stays, the inputs remain locked and the connect
    // button sends it again. A failed preview has nothing to drop, because the guard above lets it
    // run only without a kept connect.
    if (failure && definiteFailure(failure)) connect_.drop();
    // Also redraws for the drop above, which changes connect_ outside setState. The message is
    // stored as a key and translated in build().
    setState([this, failure] {
      if (failure) message_ = FinanceStrings::errorKey(failure);
      busy_ = false;
    });
  }

  // Opens the saldeo address of the chosen environment. It does not set busy_, so the form stays
  // usable while the launcher works.
  kit::Future<void> openSaldeo() {
    auto self = retain();
    if (!current() || busy_ || !allowed()) co_return;
    const FinanceAccountingServiceAddresses addresses = ref().read(financeAccountingServiceAddressesProvider);
    std::string address = environment_ == "test" ? addresses.test : addresses.production;
    // The address gets exactly one slash added if it does not end in one. The empty test must come
    // first, as back() on an empty string is undefined.
    if (!address.empty() && address.back() != '/') address += "/";
    bool opened = false;
    try {
      std::shared_ptr<kit::UrlLauncher> launcher = ref().read(appUrlLauncherProvider);
      kit::Future<bool> launched = launcher->launch(address);
      opened = co_await std::move(launched);
    } catch (...) {
      // A launcher that throws counts the same as one that answers false.
      opened = false;
    }
    // Success leaves the dialog as it is, including a message already shown.
    if (!opened && current()) setState([this] { message_ = "saldeoOpenFailed"; });
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const FinanceStrings s = FinanceStrings::of(context);
    // Copies each text into a string for the widgets. The lambda refers to s and so may be used
    // only during this build, not in a handler.
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    const material::ThemeData& theme = material::Theme::of(context);
    const bool mayConnect = ref().watch(financeCanPerformProvider(
        FinancePerformKey{.capability = kConnectCapability, .scope = widget().scope}));
    // A kept connect locks the inputs even when nothing is running, because what would be resent
    // is the earlier input and not the form.
    const bool inputs = mayConnect && !busy_ && !connect_.pending();
    WidgetList fields;
    if (saldeo()) {
      fields.push_back(textField("finance-username", username_, t("username"), inputs));
      fields.push_back(kit::ui::keyed<material::DropdownButton<std::string>>(
          Key("finance-environment"),
          material::DropdownOptions<std::string>{
              .items = {{"production", t("production")}, {"test", t("test")}},
              .value = environment_,
              .onChanged = inputs ? std::function<void(const std::string&)>([this](const std::string& value) {
                // Does the work of resetPreview() in the same setState: companies previewed in one
                // environment do not count for the other.
                setState([this, value] {
                  environment_ = value;
                  companies_.clear();
                  company_.reset();
                });
              })
                                  : std::function<void(const std::string&)>(),
              .decoration = material::InputDecoration{.labelText = t("environment")},
              .semanticsIdentifier = "finance-environment"}));
      fields.push_back(make<kit::ui::Align>(
          kit::ui::keyed<material::TextButton>(
              Key("finance-open-saldeo"), t("saldeoOpenAccount"),
              material::ButtonOptions{
                  .onPressed = projects::enabledIf(inputs, [this] { kit::spawn(openSaldeo()); }),
                  .icon = make<kit::ui::Icon>("open_in_new")}),
          kit::ui::Alignment::centerLeft()));
      fields.push_back(make<kit::ui::Text>(t("saldeoTokenPath"),
                                           kit::ui::TextOptions{.style = theme.textTheme.bodySmall}));
      fields.push_back(make<kit::ui::Text>(t("saldeoAccountHint"),
                                           kit::ui::TextOptions{.style = theme.textTheme.bodySmall}));
    } else {
      fields.push_back(textField("finance-account", account_, t("account"), inputs));
    }
    fields.push_back(
        make<kit::ui::Text>(t("tokenHint"), kit::ui::TextOptions{.style = theme.textTheme.bodySmall}));
    // The last argument hides the typed characters.
    fields.push_back(textField("finance-api-token", token_, t("token"), inputs, true));
    fields.push_back(make<kit::ui::Align>(
        kit::ui::keyed<material::OutlinedButton>(
            Key("finance-preview"), t("preview"),
            material::ButtonOptions{.onPressed =
                                        projects::enabledIf(inputs, [this] { kit::spawn(run(false)); })}),
        kit::ui::Alignment::centerLeft()));
    // Without a preview, or if it found no company, there is no choice to show and the connect
    // button stays disabled.
    if (!companies_.empty()) {
      std::vector<material::DropdownMenuItem<std::string>> items;
      // The id is the value and the name only the label, so two companies with the same name
      // remain separate choices.
      for (const FinanceChoice& company : companies_) items.push_back({company.id, company.name});
      fields.push_back(kit::ui::keyed<material::DropdownButton<std::string>>(
          Key("finance-company-choice"),
          material::DropdownOptions<std::string>{
              .items = std::move(items),
              .value = company_,
              .onChanged = inputs ? std::function<void(const std::string&)>([this](const std::string& id) {
                setState([this, id] { company_ = id; });
              })
                                  : std::function<void(const std::string&)>(),
              .decoration = material::InputDecoration{.labelText = t("chooseCompany")},
              .semanticsIdentifier = "finance-company-choice"}));
    }
    if (busy_) fields.push_back(make<material::LinearProgressIndicator>());
    if (message_) fields.push_back(projects::errorLine(context, t(*message_), "finance-connection-message"));
    // A kept connect is enough by itself. After an unconfirmed failure busy_ is false and
    // pending() true, so the button works although the inputs are locked. After a preview without
    // a choice both conditions in the brackets are false, and it does not.
    const bool canConnect = !busy_ && (company_.has_value() || connect_.pending()) && mayConnect;
    WidgetList actions{kit::ui::keyed<material::TextButton>(
                           Key("finance-connection-cancel"), t("cancel"),
                           material::ButtonOptions{.onPressed = projects::enabledIf(
                                                       !busy_,
                                                       [this] {
                                                         closing_ = true;
                                                         // The handler runs after build() has returned, so it
                                                         // asks the state for its context and does not
                                                         // capture the parameter of the same name.
                                                         material::Navigator::of(this->context()).pop();
                                                       })}),
                       kit::ui::keyed<material::FilledButton>(
                           Key("finance-connect-confirm"), t("connect"),
                           material::ButtonOptions{.onPressed = projects::enabledIf(
                                                       canConnect, [this] { kit::spawn(run(true)); })})};
    const std::string title = t(widget().another ? "connectAnother" : "connect") + " · " +
                              std::string(providerLabel(widget().provider));
    // While a request runs the dialog cannot be popped by the user, which keeps this state in
    // place to receive the outcome.
    return make<material::PopScope>(make<material::AlertDialog>(material::AlertDialogOptions{
                                        .title = title,
                                        .content = projects::spacedColumn(std::move(fields), 12),
                                        .actions = std::move(actions),
                                        .layout = {.width = 560,
                                                   .maxHeightFactor = 0.9,
                                                   .semanticsIdentifier = "finance-connection-dialog"},
                                        .scrollable = true}),
                                    material::PopScope::Options{.canPop = closing_ || !busy_});
  }

 private:
  // Each text field made here resets the preview on an edit, the token included. The id serves as
  // widget key and as semantics identifier.
  WidgetPtr textField(const char* id, std::shared_ptr<kit::ui::TextEditingController> controller,
                      std::string label, bool enabled, bool secret = false) {
    return kit::ui::keyed<material::TextField>(
        Key(id), material::TextFieldOptions{.controller = std::move(controller),
                                            .decoration = {.labelText = std::move(label)},
                                            .obscureText = secret,
                                            .enabled = enabled,
                                            .onChanged = [this](const std::string&) { resetPreview(); },
                                            .semanticsIdentifier = id});
  }

  std::shared_ptr<kit::ui::TextEditingController> username_ =
      std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<kit::ui::TextEditingController> account_ =
      std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<kit::ui::TextEditingController> token_ = std::make_shared<kit::ui::TextEditingController>();
  // Must match a value of the environment dropdown. openSaldeo() takes anything other than "test"
  // as production.
  std::string environment_ = "production";
  // The id of the chosen company. A preview fills only companies_, so this stays empty until the
  // user picks one, even if there is a single company.
  std::optional<std::string> company_;
  std::optional<std::string> message_;  // a text key
  bool busy_ = false;
  // Set just before the dialog pops itself and never reset.
  bool closing_ = false;
  std::vector<FinanceChoice> companies_;
  // The connect kept while its outcome is unconfirmed: the same request id and input are resent.
  PendingWrite<kit::Json> connect_;
};

// One provider's card.
class FinanceProviderCard final : public kit::ui::ConsumerStatefulWidget {
 public:
  FinanceProviderCard(FinanceScope scope, FinanceConnectionProvider provider)
      : scope(std::move(scope)), provider(provider) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const FinanceScope scope;
  const FinanceConnectionProvider provider;
};

// Holds only what belongs to the card, a running disconnect and the last message. The connections
// and permissions come from providers, so several cards of one scope show the same loaded list.
class FinanceProviderCardState final : public kit::ui::ConsumerState<FinanceProviderCard> {
 public:
  bool current() { return mounted() && financeWidgetCurrent(ref().container(), widget().scope); }
  // current() is evaluated first, so the permission is read only while the card still stands for
  // the live scope.
  bool canConnect() {
    return current() && ref().read(financeCanPerformProvider(
                            FinancePerformKey{.capability = kConnectCapability, .scope = widget().scope}));
  }

  // The dialog's result is ignored, because the dialog itself invalidates the connections. busy_
  // stays false, as it marks only a disconnect.
  kit::Future<void> connect(bool another) {
    auto self = retain();
    if (busy_ || !canConnect()) co_return;
    setState([this] { message_.reset(); });
    (void)co_await showFinanceConnectionDialog(context(), widget().scope, widget().provider, another);
  }

  // Asks first, then sends the disconnect. The connection is taken by value because the loaded
  // list can be replaced while the question or the request is open.
  kit::Future<void> disconnect(FinanceConnection connection) {
    auto self = retain();
    if (busy_ || !canConnect()) co_return;
    const std::string company = connection.companyName();
    const FinanceStrings s = FinanceStrings::of(context());
    shared::dialogs::YesNoQuestion question =
        financeConnectionQuestion(s, widget().scope, company, "disconnect", "disconnectHint", "disconnect");
    kit::Future<bool> asked = shared::dialogs::askYesNo(context(), std::move(question), nullptr);
    const bool confirmed = co_await asked;
    // The question may have stood open for a while, so scope, permission and busy_ are checked
    // again before anything is sent.
    if (!confirmed || busy_ || !canConnect()) co_return;
    setState([this] {
      busy_ = true;
      message_.reset();
    });
    const OrganizationId organizationId = scopeOrganization(widget().scope);
    const kit::Json input = connection.operationRef();
    // Created for this one attempt and not kept: after a failure, another disconnect asks again
    // and uses a new id.
    const std::string requestId = newOperationRequestId();
    std::exception_ptr failure;
    try {
      std::shared_ptr<FinanceStore> store = ref().read(financeStoreProvider);
      kit::Future<kit::Json> pending =
          store->providerOperation(organizationId, "disconnect", input, requestId);
      (void)co_await std::move(pending);
    } catch (...) {
      failure = std::current_exception();
    }
    if (!current()) co_return;
    // Done on failure too: a request that reports an error may still have taken effect, and the
    // reloaded list shows the real state.
    ref().invalidate(financeConnectionsProvider(widget().scope));
    setState([this, failure] {
      if (failure) message_ = FinanceStrings::errorKey(failure);
      busy_ = false;
    });
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const FinanceStrings s = FinanceStrings::of(context);
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    const material::ThemeData& theme = material::Theme::of(context);
    const FinanceScope& scope = widget().scope;
    const std::string key(providerKey(widget().provider));
    const kit::AsyncValue<ModuleAccessDecision>& decision =
        ref().watch(currentModuleAccessProvider(financeModuleKey()));
    const bool mayRead = ref().watch(financeCanReadProvider(scope));
    // The connect permission is only watched while reading is allowed, so mayConnect implies
    // mayRead.
    const bool mayConnect = mayRead && ref().watch(financeCanPerformProvider(FinancePerformKey{
                                           .capability = kConnectCapability, .scope = scope}));
    WidgetList column{make<kit::ui::Text>(std::string(providerLabel(widget().provider)),
                                          kit::ui::TextOptions{.style = theme.textTheme.titleMedium}),
                      make<kit::ui::Text>(t("financeExtensionDescription"))};
    if (busy_ || decision.isLoading()) column.push_back(make<material::LinearProgressIndicator>());
    // A reload after an error shows just the progress bar; the error and its button come back only
    // if loading ends in another error.
    if (decision.hasError() && !decision.isLoading()) {
      column.push_back(kit::ui::keyed<kit::ui::Text>(Key("finance-card-access-failure-" + key), t("error")));
      column.push_back(make<kit::ui::Align>(
          kit::ui::keyed<material::TextButton>(
              Key("finance-card-access-refresh-" + key), t("refresh"),
              material::ButtonOptions{
                  .onPressed =
                      [this] { ref().invalidate(currentModuleAccessProvider(financeModuleKey())); }}),
          kit::ui::Alignment::centerLeft()));
    } else if (!decision.isLoading() && !mayRead) {
      // Separates two reasons for the same lack of access. If the module is allowed, the user's
      // own rights are missing and the "restricted" text is shown; otherwise the text says that
      // the module is required.
      const bool moduleOn = decision.hasValue() && decision.requireValue().isAllowed();
      column.push_back(kit::ui::keyed<kit::ui::Text>(
          Key("finance-card-restricted-" + key),
          t(moduleOn ? "financeExtensionRestricted" : "financeExtensionRequiresModule")));
    }
    // Called only with read access, so without it the connections provider is not watched from
    // here.
    if (mayRead) connections(context, column, mayConnect);
    if (message_) column.push_back(projects::errorLine(context, t(*message_), "finance-card-message-" + key));
    return kit::ui::keyed<material::Card>(
        Key("finance-card-" + key),
        make<kit::ui::Padding>(kit::ui::EdgeInsets::all(16), projects::spacedColumn(std::move(column), 8)),
        material::CardOptions{.margin = kit::ui::EdgeInsets::all(0),
                              .semanticsIdentifier = "finance-card-" + key});
  }

 private:
  // Appends the connection part to the given column. While loading or after an error it adds only
  // the progress bar or the error with a refresh button, and returns before the rows and the
  // connect button.
  void connections(kit::ui::BuildContext& context, WidgetList& column, bool mayConnect) {
    const FinanceStrings s = FinanceStrings::of(context);
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    const std::string key(providerKey(widget().provider));
    const kit::AsyncValue<std::vector<FinanceConnection>>& loaded =
        ref().watch(financeConnectionsProvider(widget().scope));
    if (loaded.isLoading()) {
      column.push_back(make<material::LinearProgressIndicator>());
      return;
    }
    if (loaded.hasError()) {
      column.push_back(kit::ui::keyed<kit::ui::Text>(Key("finance-card-failure-" + key),
                                                     std::string(s.error(loaded.error()))));
      column.push_back(make<kit::ui::Align>(
          kit::ui::keyed<material::TextButton>(
              Key("finance-card-refresh-" + key), t("refresh"),
              material::ButtonOptions{.onPressed =
                                          [this] {
                                            if (current())
                                              ref().invalidate(financeConnectionsProvider(widget().scope));
                                          }}),
          kit::ui::Alignment::centerLeft()));
      return;
    }
    if (!loaded.hasValue()) return;
    // The rows are collected apart from the column, because the "not connected" text goes above
    // them and is known to be needed only after the loop.
    bool anyActive = false;
    WidgetList rows;
    for (const FinanceConnection& connection : loaded.requireValue()) {
      // The loaded list covers the whole scope, so each card picks out the connections of its own
      // provider.
      if (connection.provider() != key) continue;
      anyActive = anyActive || connection.active();
      WidgetPtr trailing;
      // A disconnected connection keeps its row but gets no button. An empty handler disables the
      // button of an active one while a disconnect runs.
      if (connection.active() && mayConnect) {
        trailing = kit::ui::keyed<material::IconButton>(
            Key("finance-disconnect-" + connection.id().value()), "link_off",
            material::IconButtonOptions{
                .onPressed = busy_ ? std::function<void()>() : std::function<void()>([this, connection] {
                  kit::spawn(disconnect(connection));
                }),
                .tooltip = t("disconnect")});
      }
      rows.push_back(kit::ui::keyed<material::ListTile>(
          Key("finance-connection-" + connection.id().value()),
          material::ListTileOptions{.title = connection.companyName(),
                                    .subtitle = t(connection.active() ? "active" : "disconnected"),
                                    .trailing = std::move(trailing),
                                    .dense = true,
                                    .contentPadding = kit::ui::EdgeInsets::symmetric(0, 0)}));
    }
    // With one disconnected connection and no active one, the card shows this text, then that row,
    // then a button reading "connect". One active connection removes the text and turns the label
    // into "connectAnother".
    if (!anyActive)
      column.push_back(
          kit::ui::keyed<kit::ui::Text>(Key("finance-card-none-" + key), t("extensionNotConnected")));
    for (WidgetPtr& row : rows) column.push_back(std::move(row));
    if (mayConnect) {
      // anyActive goes on to the dialog as well, so its title matches the label of the button that
      // opened it.
      column.push_back(make<kit::ui::Align>(
          kit::ui::keyed<material::FilledButton>(
              Key("finance-connect-" + key), t(anyActive ? "connectAnother" : "connect"),
              material::ButtonOptions{.onPressed = projects::enabledIf(
                                          !busy_, [this, anyActive] { kit::spawn(connect(anyActive)); }),
                                      .icon = make<kit::ui::Icon>("add_link")}),
          kit::ui::Alignment::centerLeft()));
    }
  }

  bool busy_ = false;
  std::optional<std::string> message_;  // a text key
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> FinanceConnectionDialog::createState() const {
  return std::make_unique<FinanceConnectionDialogState>();
}

// Defined down here because the state class needs the complete card class, and this body needs the
// complete state class.
std::unique_ptr<kit::ui::StateBase> FinanceProviderCard::createState() const {
  return std::make_unique<FinanceProviderCardState>();
}

kit::ui::WidgetPtr FinanceExtensionConnections::build(kit::ui::BuildContext&, kit::ui::WidgetRef& ref) const {
  // Watched, so a change of scope rebuilds the cards under new keys.
  const FinanceScope scope = watchScopeRecord(ref);
  WidgetList cards;
  for (FinanceConnectionProvider provider : financeConnectionProviders())
    cards.push_back(kit::ui::keyed<FinanceProviderCard>(
        Key("finance-provider|" + cardScopeKey(scope, provider)), scope, provider));
  return projects::spacedColumn(std::move(cards), 12);
}

// The result is true after a successful connect; the cancel button closes the dialog without a
// value.
kit::Future<std::optional<bool>> showFinanceConnectionDialog(kit::ui::BuildContext& context,
                                                             FinanceScope scope,
                                                             FinanceConnectionProvider provider,
                                                             bool another) {
  // The builder captures by value, since it can run after this function has returned and the
  // caller's arguments are gone.
  material::Route::Builder content = [scope, provider, another](kit::ui::BuildContext&) -> WidgetPtr {
    return make<FinanceConnectionDialog>(scope, provider, another);
  };
  return showFinanceDialog<bool>(context, scope, std::move(content));
}

}  // namespace talvaris::finance
