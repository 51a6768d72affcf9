// The finance section, its document picker and the finance page.
#include "src/modules/finance/ui/finance_section.h"

#include <map>

#include "kit/async/helpers.h"
#include "kit/intl/date_format.h"
#include "kit/time/date.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/scroll_controller.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/core/request_ids.h"
#include "src/modules/finance/logic/finance_operations.h"
#include "src/modules/finance/logic/finance_settings.h"
#include "src/modules/finance/model/finance_capabilities.h"
#include "src/modules/finance/texts/finance_strings.h"
#include "src/modules/finance/ui/finance_dialog_guard.h"
#include "src/modules/finance/ui/finance_draft_dialog.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/organizations/scoped_module_load.h"
#include "src/shared/dialogs/owned_dialog_routes.h"
#include "src/shared/dialogs/yes_no_question.h"

namespace talvaris::finance {
namespace {

using namespace kit::ui::widget_names;

// Joins the scope's key and the target into one string for the widget keys below, so another scope
// or target gives another key. With scope key "k" the result is "k|-" without a target and "k|T/7"
// for a target of type "T" and id "7".
std::string sectionScopeKey(const FinanceScope& scope, const std::optional<FinanceTarget>& target) {
  return scopeRecordKey(scope) + "|" +
         (target ? std::string(target->targetType()) + "/" + target->targetId() : std::string("-"));
}

// Awaits the operation and drops its Json, so that a provider operation fits the Future<void> that
// command() expects. An exception from the operation still reaches the caller through the
// co_await.
kit::Future<void> withoutResult(kit::Future<kit::Json> operation) {
  (void)co_await std::move(operation);
}

// The title of a document row or picker entry: its number, or its state's text.
std::string documentTitle(const FinanceStrings& s, const FinanceDocument& document) {
  return document.number().value_or(std::string(s.text(document.state())));
}

// An amount of the document under kFinanceAmountShown, else as the wire gives it with its currency.
std::string amountText(const FinanceStrings& s, const std::optional<kit::Money>& amount,
                       const std::string& text, const std::string& currency) {
  // Without a usable Money the raw text is shown rather than nothing: text "12.5x" with currency
  // "EUR" gives "12.5x EUR".
  return amount ? kit::intl::formatAmount(*amount, s.language(), kFinanceAmountShown) : text + " " + currency;
}

// Covers three cases: no gross at all gives the "unknown" text and the currency, a gross without a
// Money value gives its raw text, and otherwise the amount is formatted for the language.
std::string grossText(const FinanceStrings& s, const FinanceDocument& document) {
  // This test must come first, because the next line dereferences gross().
  if (!document.gross()) return std::string(s.text("unknown")) + " " + document.currency();
  return amountText(s, document.grossAmount(), *document.gross(), document.currency());
}

// Replaces only the first occurrence, and returns a text without the placeholder unchanged.
// "{count} new" with "{count}" and "3" becomes "3 new".
std::string replaced(std::string text, std::string_view placeholder, const std::string& value) {
  if (const std::size_t at = text.find(placeholder); at != std::string::npos)
    text.replace(at, placeholder.size(), value);
  return text;
}

// "name · quantity unit" for every stored line of a draft; kit::FormatError "Invalid finance record" for a
// line that is not an object.
std::vector<std::string> draftLineTexts(const FinanceDocument& document) {
  std::vector<std::string> texts;
  // Held in a local because `lines` points into it for the rest of the function.
  const kit::Json fields = document.fields();
  const kit::Json* lines = fields.find("lines");
  // A draft with missing or null lines counts as having none; any other value that is not an array
  // is an error.
  if (!lines || lines->isNull()) return texts;
  if (!lines->isArray()) throw kit::FormatError("Invalid finance record");
  // A missing or non-string value becomes an empty string, so one incomplete field does not make
  // the whole draft unreadable.
  const auto text = [](const kit::Json& line, const char* key) {
    const kit::Json* value = line.find(key);
    return value && value->isString() ? std::string(value->asString()) : std::string();
  };
  for (const kit::Json& line : lines->elements()) {
    // One bad entry abandons the whole list, including the texts already collected. documentRow()
    // catches this and shows a single error line instead.
    if (!line.isObject()) throw kit::FormatError("Invalid finance record");
    texts.push_back(text(line, "name") + " · " + text(line, "quantity") + " " + text(line, "unit"));
  }
  return texts;
}

// The dialog of the year chooser: 1900 to 2200, the chosen year shown near the top.
WidgetPtr yearPicker(kit::ui::BuildContext& context, int selected) {
  const FinanceStrings s = FinanceStrings::of(context);
  // The button callbacks keep this pointer and use it when pressed, so they rely on the dialog's
  // context still existing then.
  kit::ui::BuildContext* ctx = &context;
  WidgetList years;
  for (int year = 1900; year <= 2200; ++year) {
    // The popped value is a plain int, matching the showFinanceDialog<int> call in chooseYear().
    material::ButtonOptions options{.onPressed = [ctx, year] { material::Navigator::of(*ctx).pop(year); }};
    const std::string label = std::to_string(year);
    const Key key("finance-year-" + label);
    // The cell size is tied to two other numbers: four cells of 72 fill the 288 wide Wrap below,
    // and the height of 40 is the row height used for the scroll offset. Change them together.
    years.push_back(make<kit::ui::SizedBox>(
        72, 40,
        year == selected ? WidgetPtr(kit::ui::keyed<material::FilledButton>(key, label, std::move(options)))
                         : WidgetPtr(kit::ui::keyed<material::TextButton>(key, label, std::move(options)))));
  }
  // Puts two earlier rows above the chosen one. For 2024 the row is 124 / 4 = 31, less 2 is 29, so
  // the offset is 1160. For 1905 the row is 1, and max() turns the -1 into 0.
  const double rowOffset = std::max(0, (selected - 1900) / 4 - 2) * 40.0;  // four years a row
  return make<material::AlertDialog>(material::AlertDialogOptions{
      .title = std::string(s.text("year")),
      .content = make<kit::ui::SizedBox>(
          320, 280,
          make<kit::ui::SingleChildScrollView>(
              make<kit::ui::Align>(kit::ui::SizedBox::ofWidth(288, make<kit::ui::Wrap>(std::move(years))),
                                   kit::ui::Alignment::topCenter()),
              kit::ui::ScrollOptions{.controller = std::make_shared<kit::ui::ScrollController>(rowOffset)})),
      .actions = {kit::ui::keyed<material::TextButton>(
          Key("finance-year-cancel"), std::string(s.text("cancel")),
          material::ButtonOptions{.onPressed = [ctx] { material::Navigator::of(*ctx).pop(); }})},
      .layout = {.width = 368, .semanticsIdentifier = "finance-year-dialog"}});
}

// The outcome of the last retrieval, as build() shows it. sync() sets exactly one of failureKey
// and count.
struct ImportProgress {
  std::string companyName;
  std::optional<std::string> failureKey;  // set: the retrieval failed
  std::optional<std::int64_t> count;      // set: it succeeded
};

// The state behind the section. Its actions are coroutines started from buttons: they check
// current() and their conditions, suspend, and check current() again before they touch the state.
// busy_ is shared by command(), sync() and download(), so at most one of these runs at a time.
class FinanceSectionState final : public kit::ui::ConsumerState<FinanceSection> {
 public:
  // The import selection starts at the present month, replacing the placeholder values of year_
  // and month_.
  void initState() override {
    const kit::Date today = projects::todayOf(ref());
    year_ = today.year();
    month_ = today.month();
  }

  // The section leaves the screen: the dialogs it opened go after the frame, without a result.
  void deactivate() override {
    // Runs before the base class's deactivate(), while this state's context can still be handed
    // over.
    owned_.dismiss(&context());
    kit::ui::ConsumerState<FinanceSection>::deactivate();
  }
  void dispose() override {
    // Repeats the dismissal for routes still owned at disposal. No context is passed here, unlike
    // in deactivate().
    owned_.dismiss(nullptr);
    kit::ui::ConsumerState<FinanceSection>::dispose();
  }
  // Callers register the route right after opening a dialog and before awaiting its answer;
  // otherwise the section could leave the screen with a dialog that owned_ does not know.
  void own(const material::RoutePtr& route) { owned_.own(route); }

  // True while the widget is mounted and its scope is still the current one. mounted() is tested
  // first, so ref() and widget() are not used after unmounting.
  bool current() { return mounted() && financeWidgetCurrent(ref().container(), widget().scope); }
  // Reads the permission once, at the moment of an action. build() uses watchCan() instead, so
  // that it follows later changes.
  bool can(const std::string& capability) {
    return ref().read(
        financeCanPerformProvider(FinancePerformKey{.capability = capability, .scope = widget().scope}));
  }
  bool watchCan(const std::string& capability) {
    return ref().watch(
        financeCanPerformProvider(FinancePerformKey{.capability = capability, .scope = widget().scope}));
  }
  // Identifies the page on screen. The watch in documents() and the refresh buttons share it, so a
  // refresh hits exactly the entry being watched.
  FinanceDocumentsKey documentsKey() const {
    return FinanceDocumentsKey{.afterId = cursor_, .scope = widget().scope, .target = widget().target};
  }

  // One command: busy while it runs; both lists reload after a success, a failure shows as the message.
  kit::Future<void> command(std::string capability, std::function<kit::Future<void>()> operation) {
    // Held until the coroutine ends, so that this object can still be used after the suspension
    // below.
    auto self = retain();
    // A second command is ignored while one runs. The permission is asked again here, since it may
    // have changed after the button was built.
    if (!current() || busy_ || !can(capability)) co_return;
    // busy_ is set before the first suspension, so no other action can slip in between the check
    // above and the operation.
    setState([this] {
      busy_ = true;
      message_.reset();
    });
    // The exception is kept instead of handled in the catch block, so that success and failure
    // both pass the current() check and end in the same setState.
    std::exception_ptr failure;
    try {
      co_await operation();
    } catch (...) {
      failure = std::current_exception();
    }
    // If the section has gone or its scope has changed, the outcome is dropped: no reload and no
    // message.
    if (!current()) co_return;
    if (!failure) {
      // Named without a key, so the reload is not limited to the page this section shows, as the
      // refresh button's is.
      ref().invalidate(financeDocumentsProvider);
      ref().invalidate(financeConnectionsProvider);
    }
    setState([this, failure] {
      if (failure) message_ = FinanceStrings::errorKey(failure);
      busy_ = false;
    });
  }

  // Issues a draft after a yes/no question. The arguments are taken by value, because the
  // coroutine goes on after the button callback that started it has returned.
  kit::Future<void> issue(FinanceConnection connection, FinanceDocument document) {
    auto self = retain();
    if (!current() || !can(kIssueCapability) || document.state() != "draft" ||
        !connection.supports("issueInvoice"))
      co_return;
    const std::string company = connection.companyName();
    const FinanceStrings s = FinanceStrings::of(context());
    shared::dialogs::YesNoQuestion question =
        financeConnectionQuestion(s, widget().scope, company, "issue", "issueConfirm", "issue");
    // askYesNo() receives the address of this variable for the route it opens, and own() then
    // takes the route so that the question closes together with the section.
    material::RoutePtr route;
    kit::Future<bool> asked = shared::dialogs::askYesNo(context(), std::move(question), &route);
    own(route);
    const bool confirmed = co_await asked;
    // The question may stay open for a long time, so the section is checked again before anything
    // is sent.
    if (!confirmed || !current()) co_return;
    std::shared_ptr<FinanceStore> store = ref().read(financeStoreProvider);
    const OrganizationId organizationId = scopeOrganization(widget().scope);
    const kit::Json input = financeIssueInput(connection, document);
    // The request id is made when the operation runs, not here; if command() refuses to start,
    // none is created. Everything captured is a copy, so the operation does not depend on this
    // object.
    std::function<kit::Future<void>()> operation = [store, organizationId, input] {
      return withoutResult(store->providerOperation(organizationId, "issue", input, newOperationRequestId()));
    };
    // command() is also where busy_ is tested for this action, and where the permission is checked
    // a second time after the question.
    co_await command(kIssueCapability, std::move(operation));
  }

  // Retrieves documents for the chosen month and direction. With `more` it continues from the
  // connection's stored cursor, otherwise it starts from the beginning. It does its own busy
  // handling instead of using command(), because it reports through progress_ and has a cursor to
  // keep.
  kit::Future<void> sync(FinanceConnection connection, bool more) {
    auto self = retain();
    if (!current() || busy_ || !can(kManageCapability)) co_return;
    setState([this] {
      busy_ = true;
      syncing_ = true;
      progress_.reset();
      message_.reset();
    });
    const FinanceConnectionId connectionId = connection.id();
    std::optional<std::string> cursor;
    // The cursor stays empty for a fresh retrieval even when one is stored, so the main button
    // starts again from the first page.
    if (auto held = cursors_.find(connectionId); more && held != cursors_.end()) cursor = held->second;
    const OrganizationId organizationId = scopeOrganization(widget().scope);
    // The selection is read before the suspension. It cannot change during the retrieval, as the
    // month, year and direction handlers refuse to act while busy_ is set.
    const kit::Json input = financeSyncInput(connection, year_, month_, direction_, cursor);
    const std::string requestId = newOperationRequestId();
    std::exception_ptr failure;
    FinanceSyncOutcome outcome;
    try {
      std::shared_ptr<FinanceStore> store = ref().read(financeStoreProvider);
      kit::Future<kit::Json> pending = store->providerOperation(organizationId, "sync", input, requestId);
      const kit::Json result = co_await std::move(pending);
      if (!current()) co_return;
      // Parsed inside the try block, so an unreadable answer is reported just like a failed call.
      outcome = readFinanceSyncResult(result);
    } catch (...) {
      failure = std::current_exception();
    }
    if (!current()) co_return;
    const std::string company = connection.companyName();
    if (!failure) {
      // An empty nextCursor is stored too; it hides the "more" button. After a failure the old
      // cursor stays, so continuing can be tried again from the same point.
      cursors_[connectionId] = outcome.nextCursor;
      // A retrieval that brought in nothing leaves the document list as it is.
      if (outcome.imported > 0) ref().invalidate(financeDocumentsProvider);
    }
    setState([this, company, failure, outcome] {
      progress_ = failure ? ImportProgress{company, FinanceStrings::errorKey(failure), std::nullopt}
                          : ImportProgress{company, std::nullopt, outcome.imported};
      syncing_ = false;
      busy_ = false;
    });
  }

  kit::Future<void> chooseYear() {
    auto self = retain();
    if (!current() || busy_ || !can(kManageCapability)) co_return;
    // Copied, so the dialog's builder does not need this object.
    const int selected = year_;
    material::Route::Builder content = [selected](kit::ui::BuildContext& c) {
      return yearPicker(c, selected);
    };
    material::RoutePtr route;
    kit::Future<std::optional<int>> asked =
        showFinanceDialog<int>(context(), widget().scope, std::move(content), &route);
    own(route);
    std::optional<int> year = co_await std::move(asked);
    // The dialog does not set busy_, so another action may have started while it was open; the
    // choice is then ignored. Cancelling or picking the same year keeps the cursors and the last
    // outcome.
    if (!year || *year == year_ || !current() || busy_) co_return;
    setState([this, year] {
      year_ = *year;
      clearImportProgress();
    });
  }

  // To be called in the same setState as every change of year, month or direction. The cursors
  // belong to the old selection, and build() words the outcome with the current year_ and month_:
  // a result for March would otherwise be shown as one for April.
  void clearImportProgress() {
    cursors_.clear();
    progress_.reset();
  }

  // Lets the user pick an existing document and links it to the section's target.
  kit::Future<void> link() {
    auto self = retain();
    if (!current() || !widget().target || !can(kManageCapability)) co_return;
    material::RoutePtr route;
    kit::Future<std::optional<FinanceDocument>> asked =
        showFinanceDocumentPicker(context(), widget().scope, &route);
    own(route);
    std::optional<FinanceDocument> chosen = co_await std::move(asked);
    if (!chosen || !current()) co_return;
    co_await linkTo(std::move(*chosen));
  }

  // Needs widget().target to be set, since it is dereferenced here; link() and draft() test it
  // before calling. Busy state, reload and error message come from command().
  kit::Future<void> linkTo(FinanceDocument document) {
    std::shared_ptr<FinanceStore> store = ref().read(financeStoreProvider);
    const OrganizationId organizationId = scopeOrganization(widget().scope);
    const FinanceTarget target = *widget().target;
    std::function<kit::Future<void>()> operation = [store, organizationId, document, target] {
      return store->link(organizationId, document, target, newOperationRequestId());
    };
    co_await command(kManageCapability, std::move(operation));
  }

  // Opens the draft dialog, empty when `document` is nullopt and for editing otherwise. If the
  // section has a target, the saved draft is then linked to it.
  kit::Future<void> draft(FinanceConnection connection, std::optional<FinanceDocument> document) {
    auto self = retain();
    if (!current() || !can(kManageCapability)) co_return;
    material::RoutePtr route;
    kit::Future<std::optional<FinanceDocument>> asked =
        showFinanceDraftDialog(context(), widget().scope, std::move(connection), std::move(document), &route);
    own(route);
    std::optional<FinanceDocument> saved = co_await std::move(asked);
    // Without a target there is nothing to link to, so the action ends with the saved draft and no
    // notice.
    if (!saved || !current() || !widget().target) co_return;
    material::SnackBar notice{.content = std::string(FinanceStrings::of(context()).text("linkSavedDraft")),
                              .semanticsIdentifier = "finance-draft-saved"};
    (void)material::ScaffoldMessenger::of(context()).showSnackBar(std::move(notice));
    co_await linkTo(std::move(*saved));
  }

  // Fetches the PDF and hands it to the file saver. It shares busy_ and message_ with command()
  // but does not go through it, because a download changes no document and needs no reload.
  kit::Future<void> download(FinanceConnection connection, FinanceDocument document) {
    auto self = retain();
    if (!current() || busy_) co_return;
    const FinanceFileSaver saver = ref().read(financeFileSaverProvider);
    // The saver may be empty. documentRow() hides the button in that case, and this repeats the
    // test at the time of the press.
    if (!saver) co_return;
    setState([this] {
      busy_ = true;
      message_.reset();
    });
    const OrganizationId organizationId = scopeOrganization(widget().scope);
    const kit::Json input = financePdfInput(connection, document);
    const std::string requestId = newOperationRequestId();
    std::exception_ptr failure;
    try {
      std::shared_ptr<FinanceStore> store = ref().read(financeStoreProvider);
      kit::Future<kit::Json> pending = store->providerOperation(organizationId, "pdf", input, requestId);
      const kit::Json result = co_await std::move(pending);
      // Checked before the saver is called, so no file is offered once the section has gone or its
      // scope has changed.
      if (!current()) co_return;
      std::string bytes = readFinancePdf(result);
      // Also inside the try block: a failing save shows as the message, and the section stays busy
      // until the saver has finished.
      co_await saver(financePdfFileName(document), std::move(bytes));
    } catch (...) {
      failure = std::current_exception();
    }
    if (!current()) co_return;
    setState([this, failure] {
      if (failure) message_ = FinanceStrings::errorKey(failure);
      busy_ = false;
    });
  }

  // Builds the column from top to bottom and leaves the document list to documents(). Permissions
  // and data are watched, so a change in them builds the section again.
  WidgetPtr build(kit::ui::BuildContext& context) override {
    const FinanceStrings s = FinanceStrings::of(context);
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    const FinanceScope& scope = widget().scope;
    const material::ThemeData& theme = material::Theme::of(context);
    const bool manage = watchCan(kManageCapability);
    const bool mayIssue = watchCan(kIssueCapability);
    const kit::AsyncValue<std::vector<FinanceConnection>>& connectionsValue =
        ref().watch(financeConnectionsProvider(scope));
    // An error counts as no connections, even if an older value is still held. The rows then find
    // no connection and offer no actions.
    const std::vector<FinanceConnection> connections =
        connectionsValue.hasValue() && !connectionsValue.hasError() ? connectionsValue.requireValue()
                                                                    : std::vector<FinanceConnection>{};
    // The buttons work on this subset, while documents() gets the full list and tests each row's
    // connection for being active.
    std::vector<FinanceConnection> active;
    for (const FinanceConnection& connection : connections)
      if (connection.active()) active.push_back(connection);

    // 1. The header row.
    WidgetList header{
        make<kit::ui::Text>(t("documents"), kit::ui::TextOptions{.style = theme.textTheme.titleLarge}),
        kit::ui::keyed<material::IconButton>(
            Key("finance-refresh"), "refresh",
            material::IconButtonOptions{.onPressed =
                                            [this] {
                                              if (current())
                                                ref().invalidate(financeDocumentsProvider(documentsKey()));
                                            },
                                        .tooltip = t("refresh")})};
    // The callback is optional; sections made by financeSectionFor() pass none and show no such
    // button.
    if (widget().onOpenExtensions) {
      header.push_back(kit::ui::keyed<material::OutlinedButton>(
          Key("finance-open-extensions"), t("openExtensions"),
          material::ButtonOptions{.onPressed = widget().onOpenExtensions,
                                  .icon = make<kit::ui::Icon>("extension")}));
    }
    if (widget().target && manage) {
      header.push_back(kit::ui::keyed<material::OutlinedButton>(
          Key("finance-link"), t("link"),
          material::ButtonOptions{.onPressed = projects::enabledIf(!busy_, [this] { kit::spawn(link()); }),
                                  .icon = make<kit::ui::Icon>("link")}));
    }
    // One button for each active connection that can issue invoices. The connection id in the key
    // keeps the buttons apart.
    if (manage) {
      for (const FinanceConnection& connection : active) {
        if (!connection.supports("issueInvoice")) continue;
        header.push_back(kit::ui::keyed<material::FilledButton>(
            Key("finance-new-draft-" + connection.id().value()),
            t("newDraft") + " · " + connection.companyName(),
            material::ButtonOptions{
                .onPressed = projects::enabledIf(
                    !busy_, [this, connection] { kit::spawn(draft(connection, std::nullopt)); }),
                .icon = make<kit::ui::Icon>("add")}));
      }
    }
    WidgetList column{make<kit::ui::Wrap>(
        std::move(header),
        kit::ui::WrapOptions{
            .spacing = 8, .runSpacing = 8, .crossAxisAlignment = kit::ui::WrapCrossAlignment::center})};
    // 2. The link hint.
    if (widget().target)
      column.push_back(
          make<kit::ui::Text>(t("linkHint"), kit::ui::TextOptions{.style = theme.textTheme.bodySmall}));
    // 3. The connections and the import tools.
    if (widget().importTools) {
      // Loading is tested first, so an earlier error disappears behind the progress bar while the
      // connections are retried.
      if (connectionsValue.isLoading()) {
        column.push_back(
            kit::ui::keyed<material::LinearProgressIndicator>(Key("finance-connections-loading")));
      } else if (connectionsValue.hasError()) {
        column.push_back(kit::ui::keyed<kit::ui::Text>(Key("finance-connections-failure"),
                                                       std::string(s.error(connectionsValue.error()))));
        column.push_back(make<kit::ui::Align>(
            kit::ui::keyed<material::TextButton>(
                Key("finance-connections-refresh"), t("refresh"),
                material::ButtonOptions{.onPressed =
                                            [this] {
                                              if (current())
                                                ref().invalidate(financeConnectionsProvider(widget().scope));
                                            }}),
            kit::ui::Alignment::centerLeft()));
      } else if (active.empty()) {
        column.push_back(kit::ui::keyed<kit::ui::Text>(Key("finance-none-connected"), t("noneConnected")));
      }
      // Outside the chain above on purpose of layout: if a value is still held during a reload,
      // the tools stay visible beneath the progress bar.
      if (!active.empty() && manage) column.push_back(importTools(context, active));
    }
    // 4. Busy.
    if (busy_) column.push_back(kit::ui::keyed<material::LinearProgressIndicator>(Key("finance-busy")));
    // 5. The import progress.
    if (progress_) {
      // The first day of the month only carries year and month into the format; 2024 and 3 give
      // "March 2024" in English.
      const std::string period = kit::intl::formatDate(kit::Date(year_, month_, 1), "yMMMM", s.language());
      // The failure is tested first because count is empty then, and an empty optional does not
      // equal 0. A count of 0 selects "syncEmpty" and 5 selects "syncCount".
      const char* key = progress_->failureKey   ? "syncFailed"
                        : progress_->count == 0 ? "syncEmpty"
                                                : "syncCount";
      // The period is filled in first, then the count. After a failure an empty string takes the
      // place of "{count}", should the text contain it.
      std::string status = replaced(replaced(t(key), "{period}", period), "{count}",
                                    progress_->count ? std::to_string(*progress_->count) : std::string());
      WidgetList lines{make<kit::ui::Text>(progress_->companyName,
                                           kit::ui::TextOptions{.style = theme.textTheme.titleSmall}),
                       kit::ui::keyed<kit::ui::Text>(Key("finance-import-status"), status)};
      if (progress_->failureKey)
        lines.push_back(
            kit::ui::keyed<kit::ui::Text>(Key("finance-import-failure"), t(*progress_->failureKey)));
      column.push_back(projects::spacedColumn(std::move(lines), 2));
    }
    // 6. The message.
    if (message_) column.push_back(projects::errorLine(context, t(*message_), "finance-message"));
    // 7. The documents.
    documents(context, column, connections, manage, mayIssue, !active.empty());
    return kit::ui::keyed<material::Card>(
        Key("finance-section"),
        make<kit::ui::Padding>(kit::ui::EdgeInsets::all(16), projects::spacedColumn(std::move(column), 12)),
        material::CardOptions{.margin = kit::ui::EdgeInsets::all(0),
                              .semanticsIdentifier = "finance-section"});
  }

 private:
  WidgetPtr importTools(kit::ui::BuildContext& context, const std::vector<FinanceConnection>& active) {
    const FinanceStrings s = FinanceStrings::of(context);
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    std::vector<material::DropdownMenuItem<int>> months;
    // The year 2000 and the day 1 only complete the date; the "LLLL" pattern prints nothing but
    // the month's name in the section's language.
    for (int month = 1; month <= 12; ++month)
      months.push_back({month, kit::intl::formatDate(kit::Date(2000, month, 1), "LLLL", s.language())});
    WidgetList controls{
        kit::ui::SizedBox::ofWidth(
            200, kit::ui::keyed<material::DropdownButton<int>>(
                     Key("finance-import-month"),
                     material::DropdownOptions<int>{
                         .items = std::move(months),
                         .value = month_,
                         .onChanged = busy_ ? std::function<void(const int&)>()
                                            : std::function<void(const int&)>([this](const int& month) {
                                                // Choosing the shown month again must not throw away
                                                // the cursors and the last outcome. busy_ is tested
                                                // again because this callback was made by an earlier
                                                // build.
                                                if (busy_ || month == month_) return;
                                                setState([this, month] {
                                                  month_ = month;
                                                  clearImportProgress();
                                                });
                                              }),
                         .decoration = material::InputDecoration{.labelText = t("month")},
                         .semanticsIdentifier = "finance-import-month"})),
        kit::ui::keyed<material::OutlinedButton>(
            Key("finance-import-year"), t("year") + " " + std::to_string(year_),
            material::ButtonOptions{.onPressed =
                                        projects::enabledIf(!busy_, [this] { kit::spawn(chooseYear()); })}),
        kit::ui::SizedBox::ofWidth(200, kit::ui::keyed<material::DropdownButton<std::string>>(
                                            Key("finance-import-direction"),
                                            material::DropdownOptions<std::string>{
                                                .items = {{"sale", t("sale")}, {"purchase", t("purchase")}},
                                                .value = direction_,
                                                .onChanged = busy_ ? std::function<void(const std::string&)>()
                                                                   : std::function<void(const std::string&)>(
                                                                         [this](const std::string& value) {
                                                                           if (busy_) return;
                                                                           setState([this, value] {
                                                                             direction_ = value;
                                                                             clearImportProgress();
                                                                           });
                                                                         }),
                                                .decoration = material::InputDecoration{},
                                                .semanticsIdentifier = "finance-import-direction"}))};
    for (const FinanceConnection& connection : active) {
      controls.push_back(kit::ui::keyed<material::FilledButton>(
          Key("finance-sync-" + connection.id().value()), t("sync") + " · " + connection.companyName(),
          material::ButtonOptions{.onPressed = projects::enabledIf(
                                      !busy_, [this, connection] { kit::spawn(sync(connection, false)); }),
                                  .icon = make<kit::ui::Icon>("sync")}));
      // The button needs a stored, non-empty cursor. No entry means nothing was retrieved for this
      // selection yet; an entry with an empty value means the last retrieval reached the end.
      if (auto held = cursors_.find(connection.id()); held != cursors_.end() && held->second) {
        controls.push_back(kit::ui::keyed<material::TextButton>(
            Key("finance-sync-more-" + connection.id().value()), t("more"),
            material::ButtonOptions{.onPressed = projects::enabledIf(!busy_, [this, connection] {
                                      kit::spawn(sync(connection, true));
                                    })}));
      }
    }
    return make<kit::ui::Wrap>(
        std::move(controls),
        kit::ui::WrapOptions{
            .spacing = 12, .runSpacing = 8, .crossAxisAlignment = kit::ui::WrapCrossAlignment::center});
  }

  // Appends the list of documents to `column`, or instead an error with a retry button, or a
  // progress bar.
  void documents(kit::ui::BuildContext& context, WidgetList& column,
                 const std::vector<FinanceConnection>& connections, bool manage, bool mayIssue,
                 bool anyActive) {
    const FinanceStrings s = FinanceStrings::of(context);
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    const kit::AsyncValue<FinancePageResult>& page = ref().watch(financeDocumentsProvider(documentsKey()));
    // While a failed page is being reloaded the error is skipped, and the code below shows the
    // held value or the progress bar.
    if (page.hasError() && !page.isLoading()) {
      column.push_back(kit::ui::keyed<kit::ui::Text>(Key("finance-documents-failure"),
                                                     std::string(s.error(page.error()))));
      column.push_back(make<kit::ui::Align>(
          kit::ui::keyed<material::TextButton>(
              Key("finance-documents-refresh"), t("refresh"),
              material::ButtonOptions{.onPressed =
                                          [this] {
                                            if (current())
                                              ref().invalidate(financeDocumentsProvider(documentsKey()));
                                          }}),
          kit::ui::Alignment::centerLeft()));
      return;
    }
    // Tests for a value rather than for loading, so documents already held stay on screen during a
    // reload.
    if (!page.hasValue()) {
      column.push_back(kit::ui::keyed<material::LinearProgressIndicator>(Key("finance-documents-loading")));
      return;
    }
    const FinancePageResult& result = page.requireValue();
    // During a retrieval and after it the progress lines speak for the empty list, so this text is
    // left out.
    if (result.items.empty() && !syncing_ && !progress_) {
      // The same three conditions under which build() shows the import tools, so the hint to
      // import appears only where importing is possible.
      const bool beforeImport = widget().importTools && anyActive && manage;
      column.push_back(kit::ui::keyed<kit::ui::Text>(Key("finance-documents-empty"),
                                                     t(beforeImport ? "emptyBeforeImport" : "empty")));
    }
    // Only the presence of a saver matters for the rows; download() reads the saver itself.
    const bool saver = static_cast<bool>(ref().watch(financeFileSaverProvider));
    for (const FinanceDocument& document : result.items) {
      // Points into the caller's vector and stays null if the document's connection is not in it.
      const FinanceConnection* connection = nullptr;
      for (const FinanceConnection& candidate : connections)
        if (candidate.id() == document.connectionId()) connection = &candidate;
      column.push_back(documentRow(context, document, connection, manage, mayIssue, saver));
    }
    WidgetList paging;
    if (result.nextCursor) {
      // The callback keeps its own copy, because `result` refers to the provider's value, which a
      // reload can replace.
      const std::optional<FinanceDocumentId> next = result.nextCursor;
      paging.push_back(kit::ui::keyed<material::TextButton>(
          Key("finance-documents-more"), t("more"), material::ButtonOptions{.onPressed = [this, next] {
            if (current()) setState([this, next] { cursor_ = next; });
          }}));
    }
    // On any later page this button leads back to the first one by clearing the cursor, although
    // it carries the "refresh" text.
    if (cursor_) {
      paging.push_back(kit::ui::keyed<material::TextButton>(Key("finance-documents-first"), t("refresh"),
                                                            material::ButtonOptions{.onPressed = [this] {
                                                              if (current())
                                                                setState([this] { cursor_.reset(); });
                                                            }}));
    }
    if (!paging.empty())
      column.push_back(make<kit::ui::Wrap>(std::move(paging), kit::ui::WrapOptions{.spacing = 8}));
  }

  WidgetPtr documentRow(kit::ui::BuildContext& context, const FinanceDocument& document,
                        const FinanceConnection* connection, bool manage, bool mayIssue, bool saver) {
    const FinanceStrings s = FinanceStrings::of(context);
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    const std::string id = document.id().value();
    const std::string state = document.state();
    WidgetList details;
    if (document.paid())
      details.push_back(make<kit::ui::Text>(
          t("paid") + ": " + amountText(s, document.paidAmount(), *document.paid(), document.currency())));
    if (state == "uncertain" || state == "issuing")
      details.push_back(kit::ui::keyed<kit::ui::Text>(Key("finance-uncertain-" + id), t("uncertainHint")));
    if (state == "draft") {
      // Unreadable lines cost only this part of the row. draftLineTexts() finishes before the
      // first text is added, so no half list appears.
      try {
        for (const std::string& line : draftLineTexts(document)) details.push_back(make<kit::ui::Text>(line));
      } catch (const kit::FormatError&) {
        details.push_back(kit::ui::keyed<kit::ui::Text>(Key("finance-lines-unreadable-" + id), t("error")));
      }
    }
    // A document whose connection is unknown or inactive is shown without any action.
    if (connection && connection->active()) {
      WidgetList actions;
      // The callbacks capture this copy, since the pointer leads into a vector that lives only as
      // long as the current build.
      const FinanceConnection owner = *connection;
      if (state == "draft" && manage) {
        actions.push_back(kit::ui::keyed<material::TextButton>(
            Key("finance-edit-" + id), t("edit"),
            material::ButtonOptions{
                .onPressed = projects::enabledIf(
                    !busy_, [this, owner, document] { kit::spawn(draft(owner, document)); }),
                .icon = make<kit::ui::Icon>("edit")}));
      }
      // Issuing has its own permission, apart from the one for editing, and the connection must
      // support it; issue() checks all of this again.
      if (state == "draft" && mayIssue && owner.supports("issueInvoice")) {
        actions.push_back(kit::ui::keyed<material::FilledButton>(
            Key("finance-issue-" + id), t("issue"),
            material::ButtonOptions{
                .onPressed = projects::enabledIf(
                    !busy_, [this, owner, document] { kit::spawn(issue(owner, document)); }),
                .icon = make<kit::ui::Icon>("send")}));
      }
      // Needs an external id, a connection that supports PDFs and a saver to receive the file.
      if (document.hasExternalId() && owner.supports("pdf") && saver) {
        actions.push_back(kit::ui::keyed<material::TextButton>(
            Key("finance-pdf-" + id), t("pdf"),
            material::ButtonOptions{
                .onPressed = projects::enabledIf(
                    !busy_, [this, owner, document] { kit::spawn(download(owner, document)); }),
                .icon = make<kit::ui::Icon>("download")}));
      }
      if (!actions.empty())
        details.push_back(
            make<kit::ui::Wrap>(std::move(actions), kit::ui::WrapOptions{.spacing = 8, .runSpacing = 4}));
    }
    // Direction and state double as text keys here, so each of their values needs an entry in the
    // finance texts.
    const std::string subtitle = t(document.direction()) + " · " + t(state) + " · " + grossText(s, document);
    // The revision is part of the key, so a changed document gets a new tile. Id "d7" at revision
    // 3 has the key "finance-document-d7-3", while its semantics identifier stays
    // "finance-document-d7".
    return kit::ui::keyed<material::ExpansionTile>(
        Key("finance-document-" + id + "-" + std::to_string(document.revision())), documentTitle(s, document),
        std::move(details),
        material::ExpansionTileOptions{.subtitle = subtitle,
                                       .semanticsIdentifier = "finance-document-" + id});
  }

  // Either "sale" or "purchase", the values of the dropdown, and passed to financeSyncInput() as
  // it is.
  std::string direction_ = "sale";
  bool busy_ = false;
  int year_ = 2000;
  int month_ = 1;
  // Set only by sync(), together with busy_; it keeps the empty text away while documents are
  // being retrieved.
  bool syncing_ = false;
  // Valid for the current year, month and direction only. A missing entry means not yet retrieved,
  // an empty value means no further page.
  std::map<FinanceConnectionId, std::optional<std::string>> cursors_;  // sync cursors
  std::optional<ImportProgress> progress_;
  // Turned into text in build(), so it follows the current language.
  std::optional<std::string> message_;  // a text key
  // The page of the list begins after this document; empty for the first page. Not related to
  // cursors_.
  std::optional<FinanceDocumentId> cursor_;
  shared::dialogs::OwnedDialogRoutes owned_;
};

// The picker's content: one page of the organization's documents at a time.
class FinanceDocumentPicker final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit FinanceDocumentPicker(FinanceScope scope) : scope(std::move(scope)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const FinanceScope scope;
};

// Keeps its own page position, so paging in the dialog does not move the section behind it.
class FinanceDocumentPickerState final : public kit::ui::ConsumerState<FinanceDocumentPicker> {
 public:
  WidgetPtr build(kit::ui::BuildContext& context) override {
    const FinanceStrings s = FinanceStrings::of(context);
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    // No target is given, so documents are not narrowed to the one the section belongs to.
    const kit::AsyncValue<FinancePageResult>& page = ref().watch(financeDocumentsProvider(
        FinanceDocumentsKey{.afterId = cursor_, .scope = widget().scope, .target = std::nullopt}));
    kit::ui::BuildContext* ctx = &context;
    WidgetPtr body;
    if (page.hasError() && !page.isLoading()) {
      body = kit::ui::keyed<kit::ui::Text>(Key("finance-picker-failure"), std::string(s.error(page.error())));
    } else if (!page.hasValue()) {
      body = make<kit::ui::Center>(make<material::CircularProgressIndicator>());
    } else {
      WidgetList entries;
      const FinancePageResult& result = page.requireValue();
      if (result.items.empty()) entries.push_back(make<kit::ui::Text>(t("empty")));
      for (const FinanceDocument& document : result.items) {
        // Only drafts and issued documents can be linked. The others stay visible but disabled,
        // with an empty onTap.
        const bool choosable = document.state() == "draft" || document.state() == "issued";
        std::function<void()> choose;
        // Closes the dialog with a copy of the document, the result type that
        // showFinanceDocumentPicker() asks for.
        if (choosable) choose = [ctx, document] { material::Navigator::of(*ctx).pop(document); };
        entries.push_back(
            kit::ui::keyed<material::ListTile>(Key("finance-pick-" + document.id().value()),
                                               material::ListTileOptions{.title = documentTitle(s, document),
                                                                         .subtitle = grossText(s, document),
                                                                         .onTap = std::move(choose),
                                                                         .enabled = choosable}));
      }
      // The next page replaces the present one, because the new cursor_ makes the next build watch
      // another key.
      if (result.nextCursor) {
        const std::optional<FinanceDocumentId> next = result.nextCursor;
        entries.push_back(kit::ui::keyed<material::TextButton>(
            Key("finance-picker-more"), t("more"), material::ButtonOptions{.onPressed = [this, next] {
              setState([this, next] { cursor_ = next; });
            }}));
      }
      body = make<kit::ui::SingleChildScrollView>(projects::spacedColumn(std::move(entries), 4));
    }
    return make<material::AlertDialog>(material::AlertDialogOptions{
        .title = t("link"),
        .content = make<kit::ui::SizedBox>(600, 420, std::move(body)),
        .actions = {kit::ui::keyed<material::TextButton>(
            Key("finance-picker-cancel"), t("cancel"),
            material::ButtonOptions{.onPressed = [ctx] { material::Navigator::of(*ctx).pop(); }})},
        .layout = {.width = 660, .semanticsIdentifier = "finance-document-picker"}});
  }

 private:
  std::optional<FinanceDocumentId> cursor_;
};

// Defined down here because make_unique needs the complete state class, which in turn needs the
// picker's definition.
std::unique_ptr<kit::ui::StateBase> FinanceDocumentPicker::createState() const {
  return std::make_unique<FinanceDocumentPickerState>();
}

}  // namespace

std::unique_ptr<kit::ui::StateBase> FinanceSection::createState() const {
  return std::make_unique<FinanceSectionState>();
}

// Builds the section for embedding elsewhere, without import tools and without the extensions
// button.
kit::ui::WidgetPtr financeSectionFor(const FinanceScope& scope, std::optional<FinanceTarget> target) {
  // The key is built before `target` is moved into the widget on the next line; afterwards the
  // target could no longer be read.
  const std::string key = "finance-section|" + sectionScopeKey(scope, target);
  return kit::ui::keyed<FinanceSection>(Key(key), scope, std::move(target), false, nullptr);
}

// The stand-alone page: a section without a target but with the import tools. The scope is
// watched, so a change of scope rebuilds the page with a section under a new key.
kit::ui::WidgetPtr FinancePage::build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const {
  const FinanceScope scope = watchScopeRecord(ref);
  return make<material::Scaffold>(material::ScaffoldOptions{
      .appBar = make<material::AppBar>(
          material::AppBarOptions{.title = std::string(FinanceStrings::of(context).text("title"))}),
      .body = make<kit::ui::SingleChildScrollView>(make<kit::ui::Padding>(
          kit::ui::EdgeInsets::all(16),
          kit::ui::keyed<FinanceSection>(Key("finance-page|" + sectionScopeKey(scope, std::nullopt)), scope,
                                         std::nullopt, true, onOpenExtensions)))});
}

kit::Future<std::optional<FinanceDocument>> showFinanceDocumentPicker(kit::ui::BuildContext& context,
                                                                      FinanceScope scope,
                                                                      material::RoutePtr* route) {
  // The builder holds its own copy of the scope, as it can run after this function has returned.
  material::Route::Builder content = [scope](kit::ui::BuildContext&) -> WidgetPtr {
    return make<FinanceDocumentPicker>(scope);
  };
  // The type argument must match what the picker pops. Cancel pops nothing, which link() treats as
  // no choice.
  return showFinanceDialog<FinanceDocument>(context, scope, std::move(content), route);
}

}  // namespace talvaris::finance
