// The rentals page: its gate, the paged workspace, the cards and the pending-write tile.
#include "src/modules/rentals/ui/rentals_page.h"

#include "kit/async/event_loop.h"
#include "kit/async/helpers.h"
#include "kit/async/request_clock.h"
#include "kit/intl/date_format.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/core/request_ids.h"
#include "src/identity/session_state_providers.h"
#include "src/l10n/app_localizations.h"
#include "src/modules/rentals/logic/rental_terms.h"
#include "src/modules/rentals/logic/rental_write_sender.h"
#include "src/modules/rentals/logic/rental_write_tracker.h"
#include "src/modules/rentals/model/rentals_definition.h"
#include "src/modules/rentals/texts/rental_strings.h"
#include "src/modules/rentals/ui/rental_dialogs.h"
#include "src/organizations/organization_member_capability_catalog.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/scoped_module_load.h"
#include "src/platform/module_access_decision.h"

namespace talvaris::rentals {
namespace {

using namespace kit::ui::widget_names;

// A button given an empty function as its callback is shown disabled, so this turns a condition
// into the button's state. The condition is evaluated while building, so whatever it depends on
// must change through setState or a watched provider, or the button keeps its old state.
std::function<void()> whenEnabled(bool enabled, std::function<void()> action) {
  return enabled ? std::move(action) : std::function<void()>();
}

WidgetPtr centred(WidgetPtr child) {
  return make<kit::ui::Padding>(kit::ui::EdgeInsets::all(24), make<kit::ui::Center>(std::move(child)));
}

// Shared by the failed gate and the failed list, which pass different keys so that the two stay
// distinguishable. The button does no reading itself: `retry` has to restart whatever failed.
WidgetPtr unavailableButton(const RentalStrings& strings, const char* key, std::function<void()> retry) {
  return centred(keyed<material::TextButton>(
      Key(key), strings("unavailable"),
      material::ButtonOptions{.onPressed = std::move(retry), .icon = make<kit::ui::Icon>("refresh")}));
}

// Takes the time from the event loop's wall clock, with `true` marking the value as UTC.
kit::DateTime nowUtc() {
  return kit::DateTime::fromMicrosecondsSinceEpoch(kit::EventLoop::current().wallClockMicros(), true);
}

// ---------------------------------------------------------------------------------------------------
// One rental.

WidgetPtr rentalCard(kit::ui::BuildContext& context, const RentalRecord& record,
                     std::function<void(const std::string&)> onAction) {
  const RentalStrings strings = RentalStrings::of(context);
  const std::string language(AppLocalizations::of(context).localeName());
  const material::ThemeData& theme = material::Theme::of(context);
  WidgetList lines;
  lines.push_back(
      make<kit::ui::Text>(record.displayLabel(), kit::ui::TextOptions{.style = theme.textTheme.titleMedium}));
  lines.push_back(make<kit::ui::Text>(record.customerName));
  WidgetList chips;
  chips.push_back(keyed<material::Chip>(Key("rental-status-" + record.id.value()),
                                        strings(rentalStatusName(record.status))));
  // Judged when the card is built, not by a timer: a rental that passes its end while the page is
  // idle gets this chip at the next rebuild.
  if (record.isOverdue(nowUtc()))
    chips.push_back(keyed<material::Chip>(Key("rental-overdue-" + record.id.value()), strings("overdue")));
  chips.push_back(make<kit::ui::Text>(kit::intl::formatDateTime(record.startsAt, "yMdjm", language) + " – " +
                                      kit::intl::formatDateTime(record.endsAt, "yMdjm", language)));
  lines.push_back(make<kit::ui::Wrap>(
      std::move(chips),
      kit::ui::WrapOptions{
          .spacing = 8, .runSpacing = 4, .crossAxisAlignment = kit::ui::WrapCrossAlignment::center}));
  // Dereferences the currency without a check, so both uses below test `record.currency` first.
  // With PLN and Polish, 150000 minor units come out as 1500,00 zł.
  const auto shown = [&](const kit::Money& money) {
    // Currency text that is not shaped like a code cannot go through the localized format. The
    // bare number is then followed by the stored text, so the amount stays readable.
    if (kit::isCurrencyCodeText(*record.currency))
      return kit::intl::formatAmount(money, language, kRentalAmountShown);
    return kit::intl::formatAmount(money, "") + " " + *record.currency;  // the code as stored
  };
  if (record.currency && record.amount)
    lines.push_back(make<kit::ui::Text>(strings("amount") + " · " + shown(*record.amount)));
  if (record.currency && record.deposit)
    lines.push_back(make<kit::ui::Text>(strings("deposit") + " · " + shown(*record.deposit)));
  if (record.paymentRecorded) lines.push_back(make<kit::ui::Text>(strings("paid")));
  if (record.depositStatus == RentalDepositStatus::held)
    lines.push_back(make<kit::ui::Text>(strings("depositHeld")));
  if (record.depositStatus == RentalDepositStatus::returned)
    lines.push_back(make<kit::ui::Text>(strings("depositReturned")));
  // Walks pointers to the three optionals, so no note is copied just to be tested. A note that is
  // present but empty is skipped like a missing one, which avoids a blank line in the card.
  for (const std::optional<std::string>* note :
       {&record.notes, &record.issueConditionNote, &record.returnConditionNote}) {
    if (*note && !(*note)->empty()) lines.push_back(make<kit::ui::Text>(**note));
  }
  // An empty `onAction` is how the caller asks for a card without buttons.
  if (onAction) {
    WidgetList buttons;
    for (const std::string& operation : rentalOperationsFor(record.status)) {
      // The press handler runs long after this loop has ended, so it holds its own copies of
      // `onAction` and `operation`. The operation name also forms the key and the text key:
      // "reserve" on rental-1 gives the button "rental-reserve-rental-1".
      buttons.push_back(keyed<material::TextButton>(
          Key("rental-" + operation + "-" + record.id.value()), strings(operation),
          material::ButtonOptions{.onPressed = [onAction, operation] { onAction(operation); }}));
    }
    // A status may offer no operations, as a cancelled rental does. An empty Wrap would still
    // count as a child of the column when the gaps are laid out.
    if (!buttons.empty())
      lines.push_back(make<kit::ui::Wrap>(std::move(buttons), kit::ui::WrapOptions{.spacing = 4}));
  }
  return keyed<material::Card>(
      Key("rental-card-" + record.id.value()),
      make<kit::ui::Column>(kit::ui::withVerticalGaps(std::move(lines), 6),
                            kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start,
                                                 .mainAxisSize = kit::ui::MainAxisSize::min}),
      material::CardOptions{.padding = kit::ui::EdgeInsets::all(16)});
}

// ---------------------------------------------------------------------------------------------------
// The workspace of one organization context and sign-in.

class RentalWorkspace final : public kit::ui::ConsumerStatefulWidget {
 public:
  RentalWorkspace(RentalScope scope, bool canManage) : scope(std::move(scope)), canManage(canManage) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  // Fixed for the life of the widget. The state compares it with the current scope after each
  // wait, so it must stay the scope the workspace was opened with.
  const RentalScope scope;
  // Not part of the widget's key, so a change of this right reaches the existing state through
  // `widget()` and does not discard its pages. Code that resumes after a wait must therefore read
  // it again.
  const bool canManage;
};

class RentalWorkspaceState final : public kit::ui::ConsumerState<RentalWorkspace> {
 public:
  // The settled count is noted before anything else, so writes that ended before this workspace
  // existed do not trigger a second load on top of the first one.
  void initState() override {
    settledSeen_ = ref().read(rentalWriteTrackerProvider.notifier())->stateOf(actor()).settledCount;
    kit::spawn(list(std::nullopt));
  }

  // Tracker entries are looked up by this key and live outside the state. A write left unconfirmed
  // is therefore found again when the member returns to the same organization.
  RentalActorKey actor() const { return RentalActorKey::of(widget().scope); }
  // Checks `mounted()` first, because `ref()` and `widget()` are meant for a state that is still
  // in the tree. Every step that resumes after a wait and touches the page should pass through
  // here.
  bool current() { return mounted() && scopeRecordIsCurrent(ref().container(), widget().scope); }

  // Reads one page, the first when `afterId` is empty, and stores either the page or the kind of
  // failure. It does not touch `earlier_`: reload() and more() arrange the older records before
  // they call it.
  kit::Future<void> list(std::optional<RentalId> afterId) {
    // Holds the state object until the coroutine ends, since the page may be left while the store
    // is still answering.
    auto self = retain();
    // Each call takes a new ticket, so when two reads overlap the answer to the older one is
    // recognised below and dropped.
    const kit::RequestClock<>::Ticket generation = clock_.begin();
    setState([this] {
      loading_ = true;
      failure_.reset();
    });
    std::optional<RentalPage> page;
    std::optional<WriteOutcome> failure;
    try {
      std::shared_ptr<RentalsStore> store = ref().read(rentalsStoreProvider);
      page = co_await store->list(scopeOrganization(widget().scope), afterId);
    } catch (const WriteFailure& e) {
      // The kind is kept because build() tells a refusal from other failures. Anything that is not
      // a WriteFailure, such as a malformed answer, counts as unavailable and gets the retry
      // button.
      failure = e.kind();
    } catch (...) {
      failure = WriteOutcome::unavailable;
    }
    // A late answer must not change anything: the state may be gone, the scope may have moved on,
    // or a newer read may have started. In that last case `loading_` is left alone too, because
    // the newer read will clear it.
    if (!current() || !clock_.isLatest(generation)) co_return;
    setState([this, page, failure] {
      loading_ = false;
      failure_ = failure;
      if (page) page_ = *page;
    });
  }

  // Starts over from the first page. The earlier records have to go as well, or the fresh first
  // page would be shown beneath old copies of the same rentals.
  void reload() {
    setState([this] {
      earlier_.clear();
      page_.reset();
    });
    kit::spawn(list(std::nullopt));
  }

  void more() {
    // With `page_` reset below, a second call before the next page arrives ends here and cannot
    // append the same records twice.
    if (!page_ || !page_->nextCursor) return;
    // Copied out first, because the reset of `page_` destroys the cursor along with the page.
    const RentalId cursor = *page_->nextCursor;
    setState([this] {
      // The shown records move behind those already kept, so the order of pages is preserved. With
      // rental-1 on the first page and rental-2 on the second, `earlier_` becomes {rental-1} and
      // `page_` later holds {rental-2}.
      earlier_.insert(earlier_.end(), page_->records.begin(), page_->records.end());
      page_.reset();
    });
    kit::spawn(list(cursor));
  }

  // Needs the member's right and a loaded page that the store has not marked read-only. It is
  // false while no page is held.
  bool canWrite() const { return widget().canManage && page_ && !page_->readOnly; }

  // Runs one operation from its dialog to the end of its sending. `record` is empty for "create";
  // otherwise its id and revision go into the command.
  kit::Future<void> act(std::string operation, std::optional<RentalRecord> record) {
    auto self = retain();
    // Repeats the conditions under which the buttons are offered, because a press can arrive
    // before the rebuild that removes them. A command still held by the tracker blocks a new one
    // until it is settled or dropped.
    if (busy_ || !widget().canManage ||
        ref().read(rentalWriteTrackerProvider.notifier())->stateOf(actor()).command)
      co_return;
    setState([this] { busy_ = true; });
    // The exception is carried past the catch block so that `busy_` is cleared on both paths
    // before it is thrown on.
    std::exception_ptr failed;
    try {
      std::optional<kit::Json> changes =
          co_await showRentalCommandDialog(context(), operation, record, widget().scope);
      // The dialog may have been open for a long time, so the scope and the right are checked
      // again with their present values. Empty `changes` means that the user went back or the
      // dialog was closed as obsolete.
      if (current() && widget().canManage && changes) {
        // The request id is made here, once per confirmed dialog. A retry passes this same command
        // on unchanged and so keeps its id, which lets a repeated write be matched with the first
        // attempt.
        RentalCommand command{.operation = operation,
                              .requestId = newOperationRequestId(),
                              .changes = *changes,
                              .rentalId = record ? std::optional(record->id) : std::nullopt,
                              .expectedRevision = record ? std::optional(record->revision) : std::nullopt};
        co_await send(std::move(command), false);
      }
    } catch (...) {
      failed = std::current_exception();
    }
    // Asks for `mounted()` and not `current()`: a state still in the tree with a stale scope must
    // not remain busy.
    if (mounted()) setState([this] { busy_ = false; });
    if (failed) std::rethrow_exception(failed);
  }

  // Hands the command to the sender and shows the message it returns, if there is one. With
  // `readReceipt` true the command is not written again; its receipt is asked for. The list is not
  // refreshed here: that follows from the tracker's settled count, which build() listens to.
  kit::Future<void> send(RentalCommand command, bool readReceipt) {
    auto self = retain();
    kit::ProviderContainer& container = ref().container();
    const RentalSendResult result = co_await sendRentalWrite(container, widget().scope, std::move(command),
                                                             readReceipt, widget().canManage);
    // The outcome belongs to the scope that sent the command, so no message appears once another
    // one is current.
    if (!result.messageKey || !current()) co_return;
    material::SnackBar bar;
    bar.content = RentalStrings::of(context())(*result.messageKey);
    bar.semanticsIdentifier = "rental-message";
    kit::spawn(material::ScaffoldMessenger::of(context()).showSnackBar(std::move(bar)));
  }

  // Unlike act(), this does not stop at a command held by the tracker, since that is the very
  // command it is called with.
  kit::Future<void> retry(RentalCommand command, bool readReceipt) {
    auto self = retain();
    if (busy_) co_return;
    setState([this] { busy_ = true; });
    std::exception_ptr failed;
    try {
      co_await send(std::move(command), readReceipt);
    } catch (...) {
      failed = std::current_exception();
    }
    if (mounted()) setState([this] { busy_ = false; });
    if (failed) std::rethrow_exception(failed);
  }

  // Drops an unconfirmed command after the user agrees. This says nothing about whether the write
  // took effect, which is why the dialog text asks for a look at the list first.
  kit::Future<void> stopChecking(RentalCommand command) {
    auto self = retain();
    const RentalStrings strings = RentalStrings::of(context());
    const RentalScope scope = widget().scope;
    const std::string title = strings("stopChecking");
    const std::string text = strings("reviewBeforeRetry");
    const std::string back = strings("back");
    material::Route::Builder builder = [scope, title, text, back](kit::ui::BuildContext&) {
      return closeDialogWhenObsolete(
          scope, make<kit::ui::Builder>([title, text, back](kit::ui::BuildContext& c) -> WidgetPtr {
            // The Builder's context lies inside the dialog, so the navigator found from it is the
            // one holding this route, and pop() closes the dialog and not the page below.
            kit::ui::BuildContext* ctx = &c;
            return make<material::AlertDialog>(material::AlertDialogOptions{
                .title = title,
                .contentText = text,
                .actions = {keyed<material::TextButton>(
                                Key("rental-stop-back"), back,
                                material::ButtonOptions{
                                    .onPressed = [ctx] { material::Navigator::of(*ctx).pop(false); }}),
                            keyed<material::FilledButton>(Key("rental-stop-confirm"), title,
                                                          material::ButtonOptions{.onPressed = [ctx] {
                                                            material::Navigator::of(*ctx).pop(true);
                                                          }})}});
          }));
    };
    material::DialogOptions options;
    std::optional<bool> stop =
        co_await material::showDialog<bool>(context(), std::move(builder), std::move(options));
    // A dialog that closed without an answer, for example because the scope went stale, counts as
    // going back.
    if (!stop.value_or(false) || !current()) co_return;
    std::shared_ptr<RentalWriteTracker> tracker = ref().read(rentalWriteTrackerProvider.notifier());
    // The state is read again after the dialog: an attempt that is running by now is left to
    // report its own result.
    if (tracker->stateOf(actor()).inFlight) co_return;
    tracker->finish(actor(), command, false);
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const RentalStrings strings = RentalStrings::of(context);
    const RentalWriteStates states = ref().watch(rentalWriteTrackerProvider);
    // Reloads when a write attempt has ended. The tracker also changes when an attempt begins, so
    // comparing the settled count keeps those changes from causing a reload. An actor without an
    // entry counts as zero.
    ref().listen(rentalWriteTrackerProvider, [this](const RentalWriteStates& now) {
      auto it = now->find(actor());
      const std::int64_t settled = it == now->end() ? 0 : it->second.settledCount;
      if (settled == settledSeen_) return;
      // Stored before the reload is decided, so the same count is not handled twice even when the
      // scope is stale.
      settledSeen_ = settled;
      if (current()) reload();
    });
    auto found = states->find(actor());
    const RentalWriteState write = found == states->end() ? RentalWriteState{} : found->second;
    // These three exits are in a fixed order: a running read hides an earlier result, and a
    // refusal is told apart before the general failure. Below them `page_` is known to be set, and
    // the rest of build() relies on that.
    if (loading_) return centred(keyed<material::CircularProgressIndicator>(Key("rentals-loading")));
    if (failure_ == WriteOutcome::denied)
      return centred(keyed<kit::ui::Text>(Key("rentals-denied"), strings("denied")));
    // A failed further page ends here too, since more() has already emptied `page_`. The retry
    // then begins again at the first page.
    if (failure_ || !page_) return unavailableButton(strings, "rentals-unavailable", [this] { reload(); });

    // Neither a dialog or send is running nor a command is waiting for its outcome. Refresh and
    // "more" depend on `busy_` alone, so the list can still be read while a write is unconfirmed.
    const bool idle = !busy_ && !write.command;
    WidgetList children;
    WidgetList row;
    if (canWrite()) {
      row.push_back(keyed<material::FilledButton>(
          Key("rentals-create"), strings("create"),
          material::ButtonOptions{
              .onPressed = whenEnabled(idle, [this] { kit::spawn(act("create", std::nullopt)); }),
              .icon = make<kit::ui::Icon>("add")}));
    } else {
      row.push_back(keyed<material::Chip>(Key("rentals-read-only"), strings("readOnly")));
    }
    row.push_back(make<kit::ui::Spacer>());
    row.push_back(keyed<material::IconButton>(
        Key("rentals-refresh"), "refresh",
        material::IconButtonOptions{.onPressed = whenEnabled(!busy_, [this] { reload(); }),
                                    .tooltip = strings("refresh")}));
    children.push_back(make<kit::ui::Row>(std::move(row)));
    if (write.command) {
      if (write.inFlight) {
        children.push_back(keyed<material::ListTile>(
            Key("rentals-checking"),
            material::ListTileOptions{.title = strings("checking"),
                                      .subtitleWidget = make<material::LinearProgressIndicator>()}));
      } else {
        // The command may be written again while the scope it was first sent from is current and
        // writing is allowed. Otherwise the button reads its receipt, as happens after a switch to
        // another organization and back.
        const bool resend =
            write.scope && scopeRecordIsCurrent(ref().container(), *write.scope) && canWrite();
        // Copied for the button handlers, which outlive `write`, a local of this build.
        const RentalCommand command = *write.command;
        children.push_back(keyed<material::Card>(
            Key("rentals-uncertain"),
            make<kit::ui::Column>(
                WidgetList{
                    make<kit::ui::Text>(strings("uncertain")),
                    make<kit::ui::Wrap>(
                        WidgetList{
                            keyed<material::TextButton>(
                                Key("rentals-retry"), strings(resend ? "retry" : "checkReceipt"),
                                material::ButtonOptions{.onPressed = whenEnabled(!busy_,
                                                                                 [this, command, resend] {
                                                                                   kit::spawn(retry(command,
                                                                                                    !resend));
                                                                                 })}),
                            keyed<material::TextButton>(
                                Key("rentals-stop"), strings("stopChecking"),
                                material::ButtonOptions{
                                    .onPressed = whenEnabled(
                                        !busy_, [this, command] { kit::spawn(stopChecking(command)); })})},
                        kit::ui::WrapOptions{.spacing = 8})},
                kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start,
                                     .mainAxisSize = kit::ui::MainAxisSize::min}),
            material::CardOptions{.padding = kit::ui::EdgeInsets::all(16)}));
      }
    }
    // Both lists are checked, because a last page without records after earlier ones does not mean
    // that there are no rentals.
    if (earlier_.empty() && page_->records.empty())
      children.push_back(keyed<kit::ui::Text>(Key("rentals-empty"), strings("empty")));
    // While a write is open the cards lose their buttons entirely, whereas "create" stays visible
    // but disabled.
    const bool actions = idle && canWrite();
    const auto card = [&](const RentalRecord& record) {
      std::function<void(const std::string&)> onAction;
      // The record is captured by value: the dialog may still be open when a reload replaces
      // `page_`, and the command needs the revision that the user was looking at.
      if (actions)
        onAction = [this, record](const std::string& operation) { kit::spawn(act(operation, record)); };
      children.push_back(rentalCard(context, record, std::move(onAction)));
    };
    for (const RentalRecord& record : earlier_) card(record);
    for (const RentalRecord& record : page_->records) card(record);
    if (page_->nextCursor) {
      children.push_back(keyed<material::TextButton>(
          Key("rentals-more"), strings("more"),
          material::ButtonOptions{.onPressed = whenEnabled(!busy_, [this] { more(); })}));
    }
    // Limits the column to a width of 960 and centres it at the top on wider screens.
    return make<kit::ui::SingleChildScrollView>(make<kit::ui::Align>(
        make<kit::ui::ConstrainedBox>(
            kit::ui::BoxConstraints{0, 960, 0, kit::ui::kInfinity},
            make<kit::ui::Padding>(
                kit::ui::EdgeInsets::all(16),
                make<kit::ui::Column>(
                    kit::ui::withVerticalGaps(std::move(children), 12),
                    kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                         .mainAxisSize = kit::ui::MainAxisSize::min}))),
        kit::ui::Alignment::topCenter()));
  }

 private:
  bool loading_ = true;
  std::optional<WriteOutcome> failure_;
  // The latest page. It is empty from the start of reload() or more() until their answer arrives.
  std::optional<RentalPage> page_;
  // Records of the pages before `page_`, in the order they were loaded.
  std::vector<RentalRecord> earlier_;
  // Set from the opening of an operation's dialog, or the start of a retry, until its sending
  // ends.
  bool busy_ = false;
  kit::RequestClock<> clock_;
  // The settled count this state has already reacted to.
  std::int64_t settledSeen_ = 0;
};

std::unique_ptr<kit::ui::StateBase> RentalWorkspace::createState() const {
  return std::make_unique<RentalWorkspaceState>();
}

}  // namespace

WidgetPtr RentalsPage::build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const {
  const RentalStrings strings = RentalStrings::of(context);
  const ActiveOrganizationContextSnapshot snapshot = ref.watch(activeOrganizationContextSnapshotProvider);
  const int epoch = ref.watch(sessionAuthEpochProvider);
  const auto& access = ref.watch(currentModuleAccessProvider(rentalsModuleKey()));
  const auto& keys = ref.watch(currentOrganizationMemberCapabilityKeysProvider);
  const RentalScope scope{.epoch = epoch, .snapshot = snapshot};
  WidgetPtr body;
  // Without a fingerprint there is no organization context to decide on, so this comes before the
  // errors and loading states of the two reads.
  if (!snapshot.fingerprint) {
    body = centred(keyed<kit::ui::Text>(Key("rentals-denied"), strings("denied")));
  } else if (access.hasError() || keys.hasError()) {
    // The callback runs after this build has returned, so it takes the container and not the `ref`
    // parameter.
    kit::ProviderContainer* container = &ref.container();
    // Both reads are invalidated together, so the button does not need to know which of them
    // failed.
    body = unavailableButton(strings, "rentals-gate-unavailable", [container] {
      container->invalidate(currentModuleAccessProvider(rentalsModuleKey()));
      container->invalidate(currentOrganizationMemberCapabilityKeysProvider);
    });
  } else if (!access.hasValue() || !keys.hasValue()) {
    // Only before the first answer: a re-read keeps the workspace (and its open dialogs) in place.
    body = centred(keyed<material::CircularProgressIndicator>(Key("rentals-gate-loading")));
  } else {
    // The module must be allowed for the organization and the member must be able to view rentals.
    // Failing either gives the same text.
    if (!access.requireValue().isAllowed() ||
        !ref.watch(currentPersonCanPerformProvider(kRentalsViewCapability))) {
      body = centred(keyed<kit::ui::Text>(Key("rentals-denied"), strings("denied")));
    } else {
      const bool canManage = ref.watch(currentPersonCanPerformProvider(kRentalsManageCapability));
      const std::optional<ProfileId> profile = rentalScopeProfileId(scope);
      // A different key makes the framework build a new workspace state, with no pages and no busy
      // flag taken over from the previous scope. An equal key keeps the state, and with it the
      // loaded cards.
      const std::string key = scopeRecordKey(scope) + "/" + (profile ? profile->value() : std::string());
      body = keyed<RentalWorkspace>(Key("rentals-workspace-" + key), scope, canManage);
    }
  }
  return make<material::Scaffold>(material::ScaffoldOptions{
      .appBar = make<material::AppBar>(material::AppBarOptions{.title = strings("title")}), .body = body});
}

}  // namespace talvaris::rentals
