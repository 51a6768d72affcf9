// The customer case detail page.
#include "src/modules/customer_cases/ui/customer_case_detail_page.h"

#include "kit/async/helpers.h"
#include "kit/json/document.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/wrap.h"
#include "src/core/request_ids.h"
#include "src/modules/customer_cases/texts/customer_cases_strings.h"
#include "src/modules/customer_cases/ui/customer_case_documents.h"
#include "src/modules/customer_cases/ui/customer_case_screen_parts.h"
#include "src/shared/dialogs/dialog_context_guard.h"

namespace talvaris::customer_cases {
namespace {

using namespace parts;

// Shows one customer case with its messages, files and the actions that its state permits. build()
// watches the scope, the rights and one page of the case, and hands loaded data to content(). The
// actions placed there run through command(), which stores the action with the revision on screen
// and a request id in pending_ before sending it. While it is held, other actions are locked and a
// retry repeats it unchanged. After a success the detail and list providers are invalidated, and
// the fresh data arrives through build().
struct PendingCommand {
  std::string command;
  kit::Json payload;
  std::int64_t expectedRevision = 0;
  std::string requestId;
};

class CustomerCaseDetailPageState final : public kit::ui::ConsumerState<CustomerCaseDetailPage> {
 public:
  bool current() { return mounted() && scopeRecordIsCurrent(ref(), widget().scope); }

  // Sends a new action, or repeats the held one. When pending_ is set, the name and payload passed
  // in are ignored and the stored ones go out; item then supplies just the organization and case
  // id.
  kit::Future<void> command(CustomerCase item, std::string name, kit::Json payload) {
    auto self = retain();
    if (busy_ || !current() || !ref().read(customerCaseCanWriteProvider(widget().scope))) co_return;
    // What counts is the command that will really be sent. A retry passes "" as its name, so a
    // held "convert" is recognised by pending_ alone.
    const bool converting = pending_ ? pending_->command == "convert" : name == "convert";
    // Conversion can become unavailable after the button was built. The call then ends before any
    // state changes, and a held attempt stays held.
    if (converting && !ref().read(customerCaseConversionAvailableProvider)) co_return;
    // The revision is fixed with the first attempt. If that was made at revision 7 and a refresh
    // then shows 8, a retry still sends 7.
    if (!pending_)
      pending_ = PendingCommand{name, std::move(payload), item.revision(), newOperationRequestId()};
    setState([this] {
      busy_ = true;
      lastError_ = nullptr;
    });
    std::exception_ptr failure;
    // A copy, because it is read again after the wait and should name the command that was sent.
    const PendingCommand sent = *pending_;
    try {
      std::shared_ptr<CustomerCaseStore> store = ref().read(customerCaseStoreProvider);
      std::optional<CustomerCaseId> caseId = item.id();
      kit::Json body = sent.payload;
      std::string commandName = sent.command;
      std::string requestId = sent.requestId;
      (void)co_await store->command(item.organizationId(), std::move(caseId), sent.expectedRevision,
                                    std::move(commandName), std::move(body), std::move(requestId));
    } catch (...) {
      failure = std::current_exception();
    }
    if (!current()) co_return;
    setState([this, &failure, &sent] {
      if (failure) {
        lastError_ = failure;
        // Once the attempt is dropped, the actions are enabled again, and the next one takes a new
        // id and the revision then on screen. A held attempt keeps them locked and brings up the
        // retry button.
        if (!caseAttemptStaysPending(failure)) pending_.reset();
      } else {
        // The reply field is emptied after a success alone, so the text of a failed reply is still
        // there to send again.
        if (sent.command == "reply") reply_->setText("");
        pending_.reset();
      }
      busy_ = false;
    });
    if (!failure) {
      // Invalidated without a key, this covers all loaded details and not just the message page on
      // screen, so paging does not bring back a state from before the command.
      ref().invalidate(customerCaseDetailProvider);
      ref().invalidate(customerCasesProvider);
    }
  }

  // Asks first and then sends. The question may stay open for long, so the scope is checked after
  // it, and command() checks the busy flag and the rights once more.
  kit::Future<void> convert(CustomerCase item) {
    auto self = retain();
    const bool confirmed =
        co_await confirmInScope(context(), widget().scope, text(context(), "convertConfirm"),
                                text(context(), "cancel"), text(context(), "convert"));
    if (!confirmed || !current()) co_return;
    co_await command(std::move(item), "convert", kit::Json::object());
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const ScopeRecord live = watchScopeRecord(ref());
    const material::ThemeData& theme = material::Theme::of(context);
    // The whole scope record is compared. After any difference the page shows a notice in place of
    // the case, so data of the former scope does not stay on screen.
    if (live != widget().scope) {
      return make<material::Scaffold>(
          material::ScaffoldOptions{.appBar = make<material::AppBar>(material::AppBarOptions{}),
                                    .body = make<kit::ui::Center>(kit::ui::keyed<kit::ui::Text>(
                                        kit::ui::Key("customer-case-stale"), text(context, "stale")))});
    }
    // The message cursor is part of the key, so turning a message page loads a complete detail
    // under another key, including the case itself.
    const CaseDetailKey key{.afterId = messageCursor_, .id = widget().caseId, .scope = widget().scope};
    const kit::AsyncValue<CaseDetail>& detail = ref().watch(customerCaseDetailProvider(key));
    const bool canWrite = ref().watch(customerCaseCanWriteProvider(widget().scope));
    const bool conversion = ref().watch(customerCaseConversionAvailableProvider);
    // The reload handlers use the container and a copied key, and so do not need this state when
    // they run.
    kit::ProviderContainer* container = &ref().container();
    WidgetPtr body;
    // Spinner and error page are for the time when there is nothing to show. If a refresh fails
    // while an older value is held, the case stays visible through the last branch.
    if (detail.isLoading() && !detail.hasValue() && !detail.hasError()) {
      body = make<kit::ui::Center>(make<material::CircularProgressIndicator>());
    } else if (detail.hasError() && !detail.hasValue()) {
      body = make<kit::ui::Center>(spacedColumn(
          {errorText(context, caseError(context, detail.error()), "customer-case-load-error"),
           kit::ui::keyed<material::TextButton>(
               kit::ui::Key("customer-case-retry-load"), text(context, "retry"),
               material::ButtonOptions{
                   .onPressed = [container,
                                 key] { container->invalidate(customerCaseDetailProvider(key)); }})},
          8, kit::ui::CrossAxisAlignment::center));
    } else {
      body = content(context, theme, detail.requireValue(), canWrite, conversion, key);
    }
    return make<material::Scaffold>(material::ScaffoldOptions{
        .appBar = make<material::AppBar>(material::AppBarOptions{.title = text(context, "title")}),
        .body = std::move(body)});
  }

  WidgetPtr content(kit::ui::BuildContext& context, const material::ThemeData& theme,
                    const CaseDetail& detail, bool canWrite, bool conversion, const CaseDetailKey& key) {
    const CustomerCase& item = detail.item;
    const std::string state = item.text("state");
    const bool terminal = isTerminalCaseState(state);
    // Two rights must both hold, the one of the scope and the one that came with this case. A
    // running or held command locks the actions as well.
    const bool actionsEnabled = canWrite && detail.canWrite && !busy_ && !pending_;
    kit::ProviderContainer* container = &ref().container();
    kit::ui::TextStyle muted = theme.textTheme.bodyMedium;
    muted.color = theme.colorScheme.onSurfaceVariant;
    WidgetList children{make<kit::ui::Text>(item.text("number") + " · " + item.text("subject"),
                                            kit::ui::TextOptions{.style = theme.textTheme.titleLarge}),
                        make<kit::ui::Text>(item.text("customerName"), kit::ui::TextOptions{.style = muted}),
                        make<kit::ui::Text>(text(context, item.text("kind")) + " · " + text(context, state)),
                        make<kit::ui::Padding>(kit::ui::EdgeInsets::only(0, 4, 0, 0),
                                               make<kit::ui::Text>(item.text("description")))};
    const kit::Json& json = item.json();
    // The quantity may be a JSON string or a number. A string such as "12.5" is shown without its
    // quotes, while the number 3 goes through the JSON writer and gives "3". A missing or null
    // quantity adds no line.
    if (const kit::Json* quantity = json.find("quantity"); quantity != nullptr && !quantity->isNull()) {
      const std::string amount =
          quantity->isString() ? std::string(quantity->asString()) : kit::json::compact(*quantity);
      children.push_back(make<kit::ui::Text>(amount + " " + item.text("unit")));
    }
    if (item.target()) children.push_back(make<kit::ui::Text>(item.target()->label()));
    const kit::Json* project = json.find("projectId");
    // A missing "projectId" and a null one both mean that no project exists yet.
    const bool hasProject = project != nullptr && !project->isNull();
    if (hasProject)
      children.push_back(kit::ui::keyed<kit::ui::Text>(kit::ui::Key("customer-case-project-created"),
                                                       text(context, "projectCreated")));
    if (!detail.canWrite || !canWrite)
      children.push_back(
          kit::ui::keyed<kit::ui::Text>(kit::ui::Key("customer-case-read-only"), text(context, "readOnly")));
    WidgetList stateButtons;
    if (detail.canManage && !terminal) {
      // An accepted case can just be closed. From other open states the four listed ones are
      // offered without the current one, so "under_review" gives three buttons.
      std::vector<std::string> targets =
          state == "accepted"
              ? std::vector<std::string>{"closed"}
              : std::vector<std::string>{"under_review", "change_requested", "accepted", "rejected"};
      for (const std::string& next : targets) {
        if (next == state) continue;
        // The handler copies item and next, since both are references that may be gone by the time
        // of the press.
        stateButtons.push_back(kit::ui::keyed<material::OutlinedButton>(
            kit::ui::Key("case-state-" + next), text(context, next),
            material::ButtonOptions{.onPressed = enabledIf(actionsEnabled, [this, item, next] {
                                      kit::spawn(command(item, "state", kit::Json{{"state", next}}));
                                    })}));
      }
    }
    // Converting needs an accepted order without a project. The button goes away once the reloaded
    // case carries a project id, so the same order is not offered for conversion again.
    if (conversion && item.text("kind") == "order" && state == "accepted" && !hasProject) {
      stateButtons.push_back(kit::ui::keyed<material::FilledButton>(
          kit::ui::Key("case-convert"), text(context, "convert"),
          material::ButtonOptions{
              .onPressed = enabledIf(actionsEnabled, [this, item] { kit::spawn(convert(item)); })}));
    }
    if (!stateButtons.empty())
      children.push_back(
          make<kit::ui::Wrap>(std::move(stateButtons), kit::ui::WrapOptions{.spacing = 8, .runSpacing = 8}));
    // Cancelling is a command of its own and not a "state" change. It is offered up to acceptance;
    // from then on "closed" is the state button that remains.
    if (!terminal && state != "accepted") {
      children.push_back(make<kit::ui::Align>(
          kit::ui::keyed<material::TextButton>(
              kit::ui::Key("case-cancel-case"), text(context, "cancel"),
              material::ButtonOptions{.onPressed = enabledIf(actionsEnabled,
                                                             [this, item] {
                                                               kit::spawn(command(item, "cancel",
                                                                                  kit::Json::object()));
                                                             })}),
          kit::ui::Alignment::centerLeft()));
    }
    children.push_back(make<material::Divider>());
    for (const kit::Json& message : detail.messages) {
      // The author kind is a text key and is shown through the text table, not as it stands.
      const std::string author(message["authorKind"].asString());
      children.push_back(kit::ui::keyed<material::Card>(
          kit::ui::Key("case-message-" + std::string(message["messageId"].asString())),
          spacedColumn({make<kit::ui::Text>(text(context, author),
                                            kit::ui::TextOptions{.style = theme.textTheme.labelMedium}),
                        make<kit::ui::Text>(std::string(message["body"].asString()))},
                       4),
          material::CardOptions{.margin = kit::ui::EdgeInsets::all(0),
                                .padding = kit::ui::EdgeInsets::all(12)}));
    }
    // The cursor behind the last message shown; empty when no further page follows.
    const std::optional<CaseMessageId>& next = detail.nextCursor;
    // "Previous" clears the cursor and so goes back to the first page, even from the third. A
    // missing direction passes a null handler, and a null result adds no row at all.
    if (WidgetPtr paging = shared::controls::pageButtons(
            {{"case-messages-previous", text(context, "previous"),
              messageCursor_ ? std::function<void()>([this] { setState([this] { messageCursor_.reset(); }); })
                             : nullptr},
             {"case-messages-more", text(context, "more"),
              next ? std::function<void()>(
                         [this, id = *next] { setState([this, id] { messageCursor_ = id; }); })
                   : nullptr}}))
      children.push_back(std::move(paging));
    if (!terminal) {
      children.push_back(make<material::TextField>(
          material::TextFieldOptions{.controller = reply_,
                                     .decoration = {.labelText = text(context, "reply")},
                                     .keyboardType = kit::ui::TextInputType::multiline,
                                     .enabled = actionsEnabled,
                                     .maxLines = 5,
                                     .minLines = 2,
                                     .maxLength = 12000,
                                     .semanticsIdentifier = "case-reply"}));
      children.push_back(make<kit::ui::Align>(
          kit::ui::keyed<material::FilledButton>(
              kit::ui::Key("case-send-reply"), text(context, "sendReply"),
              material::ButtonOptions{
                  .onPressed = enabledIf(actionsEnabled,
                                         [this, item] {
                                           // A reply of nothing but blanks ends here, before an
                                           // attempt is stored that would lock the page.
                                           const std::string body(kit::text::trim(reply_->text()));
                                           if (body.empty()) return;
                                           kit::spawn(command(item, "reply", kit::Json{{"body", body}}));
                                         })}),
          kit::ui::Alignment::centerLeft()));
    }
    // The key joins the case id and both epochs, so a change in any of them gives the file section
    // a new state rather than one filled for another scope.
    children.push_back(
        kit::ui::keyed<CustomerCaseDocuments>(kit::ui::Key("case-files-" + widget().caseId.value() + "-" +
                                                           std::to_string(widget().scope.snapshot.epoch) +
                                                           "-" + std::to_string(widget().scope.epoch)),
                                              widget().scope, widget().caseId, actionsEnabled && !terminal));
    if (lastError_)
      children.push_back(errorText(context, caseError(context, lastError_), "customer-case-error"));
    WidgetList footer;
    // Retry is offered while an attempt is held, for any command. It is disabled during the send
    // itself.
    if (pending_) {
      footer.push_back(kit::ui::keyed<material::FilledButton>(
          kit::ui::Key("case-retry"), text(context, "retry"),
          material::ButtonOptions{.onPressed = enabledIf(!busy_, [this, item] {
                                    // The empty name and payload have no effect, because command()
                                    // takes both from pending_.
                                    kit::spawn(command(item, "", kit::Json::object()));
                                  })}));
    }
    // Refresh works while an attempt is held. It reloads the page on screen and leaves pending_
    // with its revision and id untouched.
    footer.push_back(kit::ui::keyed<material::TextButton>(
        kit::ui::Key("case-refresh"), text(context, "refresh"),
        material::ButtonOptions{.onPressed = enabledIf(!busy_, [container, key] {
                                  container->invalidate(customerCaseDetailProvider(key));
                                })}));
    children.push_back(make<kit::ui::Wrap>(std::move(footer), kit::ui::WrapOptions{.spacing = 8}));
    return make<kit::ui::SingleChildScrollView>(
        make<kit::ui::Padding>(kit::ui::EdgeInsets::all(24), spacedColumn(std::move(children), 8)));
  }

 private:
  std::shared_ptr<kit::ui::TextEditingController> reply_ = std::make_shared<kit::ui::TextEditingController>();
  // True during a send alone, whereas pending_ can outlast a failed one.
  bool busy_ = false;
  std::exception_ptr lastError_;
  // Empty stands for the first message page; otherwise it is the id after which the page on screen
  // starts.
  std::optional<CaseMessageId> messageCursor_;
  // Holds one action at most. It is set before the send and dropped after a success or a failure
  // that settles the attempt.
  std::optional<PendingCommand> pending_;
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> CustomerCaseDetailPage::createState() const {
  return std::make_unique<CustomerCaseDetailPageState>();
}

}  // namespace talvaris::customer_cases
