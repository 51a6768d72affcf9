// The operations tab, the customer operations card with its note dialog, and the service notice.
#include "src/modules/platform_admin/ui/platform_operations_section.h"

#include "kit/async/helpers.h"
#include "kit/core/weak_ref.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/scrolling.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/wrap.h"
#include "src/app/acting_context_coordinator.h"
#include "src/app/platform_surface_selection.h"
#include "src/core/request_ids.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/platform_admin/data/platform_customer_operations_port.h"
#include "src/modules/platform_admin/logic/customer_operations.h"
#include "src/modules/platform_admin/texts/platform_service_strings.h"
#include "src/modules/platform_admin/ui/operator_context.h"
#include "src/modules/platform_admin/ui/operator_form_parts.h"
#include "src/modules/platform_admin/ui/recruitment_applications_section.h"
#include "src/modules/platform_admin/ui/subscription_payments_section.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/shared/controls/app_fields.h"
#include "src/shared/controls/app_surfaces.h"
#include "src/shared/dialogs/app_dialog.h"
#include "src/workspace/workspace_route_page.h"

namespace talvaris::platform_admin {
namespace {

using namespace kit::ui::widget_names;
namespace controls = shared::controls;

// Shows customer cases with their status buttons, a dialog that asks for the note behind a status
// change, and a notice that counts new cases. The card and the notice watch one provider, so they
// share a single parsed reply, and invalidating it from either place refreshes both. A status
// button starts update(), which opens the dialog, waits for the note, sends the change through the
// port and then invalidates the provider. Since update() is suspended twice on the way, it checks
// after each wait that the state is still mounted and the operator's context unchanged. The
// targets below serve both as workflow values sent to the port and as text keys for the buttons
// and the dialog title.
constexpr const char* kWorkflowTargets[] = {"in_progress", "waiting_customer", "ready_for_provider",
                                            "closed"};

kit::ui::FlexOptions startColumn() {
  return kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start,
                              .mainAxisSize = kit::ui::MainAxisSize::min};
}

// Uses the fallback when customerText yields no text. The fallback is an ordinary argument, so it
// is evaluated even when unused; calls can be nested to try a second field before giving up.
std::string orText(const kit::Json& value, std::string fallback) {
  return customerText(value).value_or(std::move(fallback));
}

WidgetPtr heading(kit::ui::BuildContext& context, std::string text) {
  kit::ui::TextStyle style = material::Theme::of(context).textTheme.titleSmall;
  style.fontWeight = 600;
  return make<kit::ui::Text>(std::move(text), kit::ui::TextOptions{.style = style});
}

// Holds the text and error flag of the note dialog. The result leaves by two ways: the note
// through the string shared with the caller, and the decision through the value given to pop().
class CustomerCaseNoteDialogState final : public kit::ui::State<CustomerCaseNoteDialog> {
 public:
  WidgetPtr build(kit::ui::BuildContext& context) override {
    const PlatformServiceStrings texts = PlatformServiceStrings::of(context);
    const auto t = [&texts](std::string_view key) { return std::string(texts.text(key)); };
    WidgetPtr field = make<material::TextField>(material::TextFieldOptions{
        .controller = note_,
        .decoration = {.labelText = t("note"),
                       .errorText =
                           showError_ ? std::optional<std::string>(t("noteRequired")) : std::nullopt},
        .keyboardType = kit::ui::TextInputType::multiline,
        .textInputAction = material::TextInputAction::newline,
        .autofocus = true,
        .maxLines = 6,
        .minLines = 2,
        .maxLength = 2000,
        .onChanged =
            [this](const std::string&) {
              // Rebuilds only when an error is showing, so ordinary typing causes no setState
              // here.
              if (showError_) setState([this] { showError_ = false; });
            },
        .semanticsIdentifier = "customer-case-note"});
    return make<shared::dialogs::AppDialog>(shared::dialogs::AppDialogOptions{
        .title = std::string(texts.text(widget().target)),
        .content = kit::ui::SizedBox::ofWidth(440, std::move(field)),
        .actions = operatorDialogActions(
            "customer-case-note", t("cancel"), [this] { material::Navigator::of(this->context()).pop(); },
            t("save"), [this] { save(); }),
        .icon = "edit_note"});
  }

 private:
  // Lets customerCaseNote decide whether the text will do. "ab " has three characters but only two
  // once trimmed, so the dialog stays open with the error; "  abc " is accepted and handed on as
  // "abc".
  void save() {
    const std::optional<std::string> note = customerCaseNote(note_->text());
    if (!note) {
      setState([this] { showError_ = true; });
      return;
    }
    *widget().note = *note;
    // The shared string is filled before the pop, because the caller reads it as soon as the
    // dialog's result wakes it.
    material::Navigator::of(context()).pop(true);
  }

  std::shared_ptr<kit::ui::TextEditingController> note_ = std::make_shared<kit::ui::TextEditingController>();
  // Set by a rejected save and cleared by the next edit, so the error does not appear before the
  // first attempt.
  bool showError_ = false;
};

// Keeps the search, the write in progress and the request ids of the customer operations card. The
// cases themselves stay in the provider and are read again in each build.
class PlatformCustomerOperationsState final : public kit::ui::ConsumerState<PlatformCustomerOperations> {
 public:
  // Makes a suspended update() stop when it resumes: the invalidated weak reference fails its
  // check before ref() or context() is used.
  void dispose() override {
    ++generation_;
    alive_.invalidate();
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const PlatformServiceStrings texts = PlatformServiceStrings::of(context);
    const auto t = [&texts](std::string_view key) { return std::string(texts.text(key)); };
    const kit::AsyncValue<std::shared_ptr<const CustomerOperations>>& read =
        ref().watch(platformCustomerOperationsProvider);
    WidgetList children{
        make<kit::ui::Row>(WidgetList{
            make<kit::ui::Expanded>(heading(context, t("title"))),
            kit::ui::keyed<material::IconButton>(
                Key("platform-customer-operations-retry"), "refresh",
                material::IconButtonOptions{
                    .onPressed = [this] { this->ref().invalidate(platformCustomerOperationsProvider); },
                    .tooltip = t("retry"),
                    .semanticsIdentifier = "platform-customer-operations-retry"})}),
        make<kit::ui::Text>(t("help")), kit::ui::SizedBox::ofHeight(8),
        make<controls::AppTextField>(
            controls::AppTextFieldOptions{.label = t("search"),
                                          .prefixIcon = "search",
                                          .textInputAction = material::TextInputAction::search,
                                          .onChanged =
                                              [this](const std::string& typed) {
                                                // The processed query is compared, not the typed
                                                // text, so an edit that leaves it the same causes no
                                                // rebuild. The setState callback captures the local
                                                // query by reference, which relies on setState
                                                // running it before returning.
                                                std::string query = customerSearchQuery(typed);
                                                if (query != query_)
                                                  setState([this, &query] { query_ = std::move(query); });
                                              },
                                          .semanticsIdentifier = "platform-customer-operations-search"}),
        kit::ui::SizedBox::ofHeight(8)};
    // Loading is tested first, so a refresh shows the progress bar in place of the list, even if
    // the provider still carries an earlier value.
    if (read.isLoading()) {
      children.push_back(make<material::LinearProgressIndicator>());
    } else if (read.hasError() || !read.hasValue()) {
      children.push_back(
          kit::ui::keyed<kit::ui::Text>(Key("platform-customer-operations-failed"), t("readFailed")));
    } else {
      // Reached only with a value and no error, as requireValue() needs. The search runs over the
      // reply already held and sends no request. The resulting pointers are used within this build
      // only; a button that needs its case later takes a copy.
      const std::vector<const CustomerCase*> shown = matchingCases(*read.requireValue(), query_);
      if (shown.empty()) children.push_back(make<kit::ui::Text>(t("empty")));
      for (const CustomerCase* item : shown) children.push_back(caseTile(context, texts, *item));
    }
    return kit::ui::keyed<material::Card>(
        Key("platform-customer-operations"),
        make<kit::ui::Column>(std::move(children),
                              kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                                   .mainAxisSize = kit::ui::MainAxisSize::min}),
        material::CardOptions{.padding = kit::ui::EdgeInsets::all(16)});
  }

 private:
  // Turns one case into an expandable tile. Most facts come straight from the raw JSON and are
  // replaced by a fallback text where they are missing, so an incomplete case still gets a tile.
  WidgetPtr caseTile(kit::ui::BuildContext& context, const PlatformServiceStrings& texts,
                     const CustomerCase& item) {
    const auto t = [&texts](std::string_view key) { return std::string(texts.text(key)); };
    const kit::Json& raw = item.raw;
    const kit::Json& content = raw["content"];
    // The lookups are chained without checks, so an absent level has to read as an empty value: a
    // case may well have content without a buyerSnapshot.
    const kit::Json& fields = content["buyerSnapshot"]["fields"];
    const kit::Json& order = raw["order"];
    const std::string buyerName = orText(fields["displayName"], "");
    std::string identifiers;
    // Joins the usable values with commas and skips the others. The separator depends on the text
    // gathered so far, so a skipped first entry leaves no leading comma.
    for (const kit::Json& identifier : fields["identifiers"].elements()) {
      const std::optional<std::string> value = customerText(identifier["value"]);
      if (!value) continue;
      if (!identifiers.empty()) identifiers += ", ";
      identifiers += *value;
    }
    // Name, address, identifiers and e-mail each get a line. A missing name shows a dash, while
    // missing identifiers or a missing e-mail leave their line empty.
    WidgetList body{
        make<material::SelectableText>(t("buyer") + ": " + (buyerName.empty() ? "—" : buyerName) + "\n" +
                                       customerBuyerAddress(fields) + "\n" + identifiers + "\n" +
                                       orText(content["email"], "")),
        make<kit::ui::Text>(t("order") + ": " + std::string(texts.status(order["status"])) + " · " +
                            customerOrderAmount(item.orderAmount) + " " + orText(order["currency"], "")),
        heading(context, t("payment"))};
    // Appends straight to body, so the order of the calls is the order on screen: each heading
    // must be pushed before the states that belong under it. An empty list gives one explanatory
    // line; otherwise there is one line per entry, and an unknown state such as "teleported" gets
    // the text for unconfirmed.
    const auto states = [&](const kit::Json& list, const char* emptyKey) {
      if (list.elements().empty()) body.push_back(make<kit::ui::Text>(t(emptyKey)));
      for (const kit::Json& entry : list.elements())
        body.push_back(make<kit::ui::Text>(std::string(texts.status(entry["state"]))));
    };
    states(raw["paymentEvidence"], "notVerified");
    body.push_back(heading(context, t("delivery")));
    states(raw["delivery"], "noLinkedResult");
    body.push_back(make<kit::ui::Text>(t("mail") + ": " + std::string(texts.status(order["emailState"]))));
    // Without an invoice number the line says only that the request was recorded, so it does not
    // suggest that an invoice was issued.
    body.push_back(
        make<kit::ui::Text>(t("invoice") + ": " + orText(order["invoiceNumber"], t("requestedOnly"))));
    body.push_back(make<kit::ui::Text>(t("saldeoPrepared")));
    // The two notes are independent: a case may show both, one or neither.
    for (const char* note : {"customerNote", "operatorNote"}) {
      if (const std::optional<std::string> text = customerText(content[note]))
        body.push_back(make<material::SelectableText>(*text));
    }
    WidgetList buttons;
    for (const char* target : kWorkflowTargets) {
      // Left empty, the handler disables the button. That happens while a write runs, whichever
      // case it belongs to, and for a case without an id, which an update could not name.
      std::function<void()> press;
      if (!busy_ && !item.caseId.empty()) {
        // The case and the target are captured by value, because the press comes after this build,
        // when the list that item refers to may have been replaced.
        press = [this, item, target = std::string(target)] { kit::spawn(update(item, target)); };
      }
      // The same string serves as widget key and semantics identifier, for example
      // "customer-case-c-1-closed". The case id keeps buttons of different cases apart.
      const std::string key = "customer-case-" + item.caseId + "-" + target;
      buttons.push_back(kit::ui::keyed<material::OutlinedButton>(
          Key(key), t(target),
          material::ButtonOptions{.onPressed = std::move(press), .semanticsIdentifier = key}));
    }
    body.push_back(
        make<kit::ui::Wrap>(std::move(buttons), kit::ui::WrapOptions{.spacing = 8, .runSpacing = 8}));
    WidgetList history;
    for (const kit::Json& entry : raw["history"].elements()) {
      const kit::Json& entryContent = entry["content"];
      // The operator's note wins over the customer's when an entry has both; with neither, the
      // line ends after the separator.
      const std::string note = orText(entryContent["operatorNote"], orText(entryContent["customerNote"], ""));
      history.push_back(make<material::ListTile>(material::ListTileOptions{
          .title = t("revision") + " " + customerValueText(entry["revision"]),
          .dense = true,
          .subtitleWidget = make<material::SelectableText>(orText(entry["at"], "") + " · " + note)}));
    }
    body.push_back(make<material::ExpansionTile>(t("history"), std::move(history)));
    // Purpose "invoice" and order number "ZAM/7" give "Faktura · ZAM/7" in Polish. Without an
    // order number the order id takes its place.
    const std::string title = std::string(texts.textOrKey(orText(raw["purpose"], ""))) + " · " +
                              orText(order["orderNumber"], customerValueText(raw["orderId"]));
    return kit::ui::keyed<material::ExpansionTile>(
        Key("customer-case-" + item.caseId), title,
        WidgetList{make<kit::ui::Padding>(
            kit::ui::EdgeInsets::symmetric(16, 8),
            make<kit::ui::Column>(kit::ui::withVerticalGaps(std::move(body), 6), startColumn()))},
        material::ExpansionTileOptions{
            .subtitle = buyerName + " · " + std::string(texts.textOrKey(orText(raw["workflow"], ""))),
            .semanticsIdentifier = "customer-case-" + item.caseId});
  }

  // Carries one status change from the button press to the reload. The parameters are taken by
  // value so that they live in the coroutine frame; references could dangle once the list is
  // rebuilt during a wait.
  kit::Future<void> update(CustomerCase item, std::string target) {
    auto self = retain();
    // The number is captured together with the operator's context, so a later increment, by
    // another update or by dispose(), can be told apart from the moment this one began.
    const std::int64_t generation = ++generation_;
    const std::optional<OperatorCapture> opened = captureOperator(ref(), generation);
    if (!opened || busy_) co_return;
    const kit::WeakRef<PlatformCustomerOperationsState> alive = alive_.get();
    // Asked after each wait. The weak reference comes first because the second half reads ref()
    // and generation_ through this, which makes sense only while the state is mounted.
    const auto current = [this, alive, opened] { return alive && opened->isCurrent(ref(), generation_); };
    // Shared with the dialog, which writes the accepted note here; its own result says only
    // whether the operator saved.
    auto note = std::make_shared<std::string>();
    kit::Future<std::optional<bool>> asking =
        showOperatorDialog(context(), *opened, make<CustomerCaseNoteDialog>(target, note));
    const std::optional<bool> answer = co_await std::move(asking);
    // Cancelling pops without a value, so answer is empty and differs from true. The note is
    // checked again here, so an empty or too short one cannot reach the port whatever closed the
    // dialog.
    if (!current() || answer != true || !customerCaseNote(*note)) co_return;
    // An identical attempt after an unconfirmed one gets the same id again, while another note or
    // target gets a new one. The callback supplies an id when a new one is needed.
    const std::string requestId = requests_.requestFor(item.caseId, item.raw["revision"], target, *note,
                                                       [] { return newOperationRequestId(); });
    // Set only after the dialog has been answered and before the request starts, so cancelling
    // never has to undo it. The rebuild takes the handlers off the status buttons.
    setState([this] { busy_ = true; });
    std::shared_ptr<PlatformCustomerOperationsPort> port = ref().read(platformCustomerOperationsPortProvider);
    bool saved = false;
    // Any exception counts as not confirmed, which is not the same as not applied: after a timeout
    // the change may still have gone through. The outcome is kept in saved and handled below.
    try {
      CustomerCaseUpdate change{.caseId = item.caseId,
                                .expectedRevision = item.raw["revision"],
                                .workflow = target,
                                .note = *note,
                                .requestId = requestId};
      co_await port->updateCase(std::move(change));
      saved = true;
    } catch (...) {
    }
    if (!current()) co_return;
    if (saved) {
      // Reported on success only, because after a failure the id must stay available for an
      // identical retry. The reload that follows also brings the case's current revision, which
      // the next change sends as its expected one.
      requests_.confirmed(item.caseId);
      ref().invalidate(platformCustomerOperationsProvider);
    } else {
      // A failure does not reload the list, so the operator still sees the case as it was and can
      // decide to refresh or repeat.
      material::ScaffoldMessenger::of(context()).showSnackBar(
          {.content = std::string(PlatformServiceStrings::of(context()).text("saveFailed"))});
    }
    setState([this] { busy_ = false; });
  }

  // Holds the result of customerSearchQuery, not the text as typed; while it is empty, all cases
  // are shown.
  std::string query_;
  // True while updateCase is awaited. One flag serves the whole card, so a write for one case also
  // holds back the buttons of the others.
  bool busy_ = false;
  std::int64_t generation_ = 0;
  // Lives as long as this state, so a card mounted anew starts without the ids of earlier
  // unconfirmed attempts.
  CustomerCaseRequests requests_;
  kit::WeakFactory<PlatformCustomerOperationsState> alive_{this};  // last member, so it dies first
};

}  // namespace

// Reads and parses the reply once for its watchers, who share the immutable result by pointer.
const kit::FutureProvider<std::shared_ptr<const CustomerOperations>> platformCustomerOperationsProvider =
    kit::FutureProvider<std::shared_ptr<const CustomerOperations>>(
        [](kit::Ref& ref) -> kit::Future<std::shared_ptr<const CustomerOperations>> {
          // The first three watches discard their values; they are there so that a change in any
          // of them triggers a new read. All four run before the co_await, so ref is not used
          // after the suspension.
          ref.watch(sessionAuthEpochProvider);
          ref.watch(platformSurfaceSelectionProvider);
          ref.watch(activeOrganizationContextSnapshotProvider);
          std::shared_ptr<PlatformCustomerOperationsPort> port =
              ref.watch(platformCustomerOperationsPortProvider);
          // The local port pointer keeps the port alive until the reply arrives. A failed read
          // surfaces to the watchers as an error value.
          const kit::Json reply = co_await port->readOperations();
          co_return std::make_shared<const CustomerOperations>(customerOperationsOf(reply));
        })
        .named("platformCustomerOperationsProvider")
        .autoDispose();

WidgetPtr PlatformOwnerOperationsSection::build(kit::ui::BuildContext&) const {
  return kit::ui::keyed<kit::ui::Padding>(
      Key("platform-operations"), kit::ui::EdgeInsets::all(16),
      make<kit::ui::Column>(WidgetList{make<PlatformCustomerOperations>(), kit::ui::SizedBox::ofHeight(24),
                                       make<PlatformOwnerApplicationsInbox>(),
                                       kit::ui::SizedBox::ofHeight(24), make<SubscriptionPaymentsSection>()},
                            kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                                 .mainAxisSize = kit::ui::MainAxisSize::min}));
}

// Defined after the state class, since make_unique needs the complete type, and that type is local
// to this source file.
std::unique_ptr<kit::ui::StateBase> PlatformCustomerOperations::createState() const {
  return std::make_unique<PlatformCustomerOperationsState>();
}

std::unique_ptr<kit::ui::StateBase> CustomerCaseNoteDialog::createState() const {
  return std::make_unique<CustomerCaseNoteDialogState>();
}

namespace {

class PlatformServiceNoticeState final : public kit::ui::ConsumerState<PlatformServiceNotice> {
 public:
  WidgetPtr build(kit::ui::BuildContext& context) override;
};

// Chooses between nothing, a failure tile and the notice card. The checks build on each other: the
// count is dereferenced only after the empty case has returned.
WidgetPtr PlatformServiceNoticeState::build(kit::ui::BuildContext& context) {
  kit::ui::WidgetRef& ref = this->ref();
  const PlatformServiceStrings texts = PlatformServiceStrings::of(context);
  const auto t = [&texts](std::string_view key) { return std::string(texts.text(key)); };
  const kit::AsyncValue<std::shared_ptr<const CustomerOperations>>& read =
      ref.watch(platformCustomerOperationsProvider);
  // Hides the notice during a first load only. A reload that still carries an earlier value or
  // error goes on to the branches below, so the notice need not vanish while it runs.
  if (read.isLoading() && !read.hasValue() && !read.hasError()) return kit::ui::SizedBox::shrink();
  // A reply can arrive and still have no usable count: 1.5, the text "3" or a missing field leaves
  // newCount empty. That is shown as a failure, not as zero, so new cases are not silently hidden.
  const std::optional<std::int64_t> count =
      read.hasValue() && !read.hasError() ? read.requireValue()->newCount : std::nullopt;
  if (!count) {
    return kit::ui::keyed<material::ListTile>(
        Key("platform-service-notice-failure"),
        material::ListTileOptions{
            .leading = make<kit::ui::Icon>("info_outline"),
            .title = t("readFailed"),
            .trailing = kit::ui::keyed<material::IconButton>(
                Key("platform-service-notice-retry"), "refresh",
                material::IconButtonOptions{
                    .onPressed = [this] { this->ref().invalidate(platformCustomerOperationsProvider); },
                    .tooltip = t("retry"),
                    .semanticsIdentifier = "platform-service-notice-retry"})});
  }
  if (*count == 0) return kit::ui::SizedBox::shrink();
  // Copied for the tap handler, which then opens the operations tab for the profile this card was
  // built with.
  const ProfileId profile = widget().profileId;
  return kit::ui::keyed<material::Card>(
      Key("platform-service-notice"),
      make<material::ListTile>(material::ListTileOptions{
          .leading = make<kit::ui::Icon>("notifications_active"),
          .title = t("notice") + ": " + std::to_string(*count),
          .subtitle = t("open"),
          .onTap =
              [this, profile] {
                // Uses read, not watch, because the handler needs the coordinator once per tap and
                // not a rebuild when it changes.
                this->ref()
                    .read(actingContextCoordinatorProvider)
                    ->selectPlatformAdministration(true, profile, PlatformAdministrationSection::operations);
              },
          .semanticsIdentifier = "platform-service-notice"}));
}

}  // namespace

std::unique_ptr<kit::ui::StateBase> PlatformServiceNotice::createState() const {
  return std::make_unique<PlatformServiceNoticeState>();
}

}  // namespace talvaris::platform_admin
