// The working time section and the time history dialog.
#include "src/modules/workforce/ui/workforce_time_section.h"

#include "kit/async/helpers.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/modules/workforce/logic/workforce_operation_rights.h"
#include "src/modules/workforce/logic/workforce_operations_providers.h"
#include "src/modules/workforce/texts/workforce_strings.h"
#include "src/modules/workforce/ui/workforce_operation_editor.h"
#include "src/modules/workforce/ui/workforce_operation_pieces.h"
#include "src/modules/workforce/ui/workforce_worker_picker.h"

namespace talvaris::workforce {
namespace {

using namespace kit::ui::widget_names;

// Shows working time entries as a paged, filterable list with the commands the reader may give on
// each, and an entry's revisions in a dialog. The section's state holds the chosen status and
// turns it into a provider key: build watches the entries under that key and reload invalidates
// the same one. Buttons lead either into the time editor, by way of editRow, or into the history
// dialog, which loads its revisions once into its own state. Section and dialog both compare their
// scope with the current scope record on each build, before they draw entry data.
std::string duration(const WorkforceOperationsStrings& s, std::int64_t minutes) {
  return workforceDurationText(minutes, std::string(s.text("hours")), std::string(s.text("minuteUnit")));
}

const char* const kStatusChips[] = {"", "pending", "approved", "rejected", "withdrawn"};

class WorkforceTimeSectionState final : public WorkforceOperationsSectionState<WorkforceTimeSection> {
 public:
  // Shared by reload and build, so a refresh hits exactly the entries on screen; anything that
  // should change what is listed has to reach this key.
  WorkforceOperationsKey pageKey() const { return operationsKey(false, status_); }

  void reload() override {
    if (current()) ref().invalidate(workforceTimeEntriesProvider(pageKey()));
  }

  // Without an entry there is no worker id either, so a new record leaves the worker to editRow,
  // which hands the one to use to the callback. With an entry the worker is the entry's own.
  kit::Future<void> edit(std::optional<WorkforceTimeEntry> entry, std::string command) {
    // Taken in a statement of its own because the next one moves entry away, and the order in
    // which call arguments are evaluated is not fixed.
    std::optional<WorkerId> workerId = entry ? std::optional<WorkerId>(entry->workerId) : std::nullopt;
    return editRow(std::move(workerId), {.command = std::move(command), .entry = std::move(entry)},
                   [this](WorkerId worker, WorkforceEditorOptions options) {
                     return showWorkforceTimeEditor(context(), in().allowSelfService, in().scope,
                                                    std::move(worker), std::move(options));
                   });
  }

  // Takes the entry by value: the coroutine is suspended while the dialog is open, and the list
  // row it came from may be replaced meanwhile.
  kit::Future<void> history(WorkforceTimeEntry entry) {
    auto self = retain();
    if (!current()) co_return;
    // The dialog keeps the scope it was opened under, not the section's later one, and can
    // therefore notice that the scope has changed.
    const WorkforceScope scope = in().scope;
    material::Route::Builder builder = [scope, entry](kit::ui::BuildContext&) -> WidgetPtr {
      return make<WorkforceTimeHistoryDialog>(scope, entry);
    };
    material::DialogOptions options;
    co_await material::showDialog<bool>(context(), std::move(builder), std::move(options));
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const WorkforceScope& scope = in().scope;
    // Returns before the entries provider is watched, so a stale scope starts no read from here.
    // Watching the record is what rebuilds the section when the scope changes.
    if (watchScopeRecord(ref()) != scope || !scope.snapshot.fingerprint) return kit::ui::SizedBox::shrink();
    const bool manage = ref().watch(workforceCanWriteProvider({.archive = false, .scope = scope}));
    const bool selfServe = ref().watch(workforceCanSelfServeProvider(scope));
    const WorkforceSectionRights rights =
        workforceSectionRights(in().writable, in().allowSelfService, manage, false, selfServe);
    const WorkforceOperationsStrings s = WorkforceOperationsStrings::of(context);
    // Refers to s on this build's stack, so a callback that runs later must not capture it; the
    // button and chip callbacks below hold this and copies instead.
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    const material::ThemeData& theme = material::Theme::of(context);

    WidgetList header{
        make<kit::ui::Text>(t("time"), kit::ui::TextOptions{.style = theme.textTheme.titleMedium})};
    // A self-service reader can add time only where the section is bound to a worker. On a
    // project's list, which has a target but no worker, that reader gets no button while a manager
    // does.
    if (rights.manage || (rights.selfService && in().workerId)) {
      header.push_back(keyed<material::FilledButton>(
          Key("worker-time-add"), t("addTime"),
          material::ButtonOptions{.onPressed = [this] { kit::spawn(edit(std::nullopt, "create")); },
                                  .icon = make<kit::ui::Icon>("more_time")}));
    }
    const WorkforcePagedList list = pagedList("workforce-time", t("empty"));
    header.push_back(workforceRefreshButton(list, t("retry")));
    WidgetList chips;
    for (const char* chip : kStatusChips) {
      // A chip without characters stands for no filter: status nullopt, label and key suffix
      // "all". For the others one word is filter value, text key and key suffix at once, so
      // "pending" filters by "pending" under the key "workforce-time-status-pending".
      const std::optional<std::string> status =
          *chip ? std::optional<std::string>(chip) : std::optional<std::string>();
      chips.push_back(keyed<material::ChoiceChip>(
          Key(std::string("workforce-time-status-") + (*chip ? chip : "all")), t(*chip ? chip : "all"),
          material::ChipOptions{.selected = status_ == status, .onSelected = [this, status](bool) {
                                  if (!current()) return;
                                  // Status and page position change in one step, so no build pairs
                                  // the new status with a cursor from the old list. The callback
                                  // ignores its bool, so choosing the selected chip again also
                                  // goes back to the first page.
                                  setState([this, status] {
                                    status_ = status;
                                    pages_.restart();
                                  });
                                }}));
    }
    WidgetList column{
        workforceSectionHeader(std::move(header)),
        make<kit::ui::Wrap>(std::move(chips), kit::ui::WrapOptions{.spacing = 6, .runSpacing = 6})};
    // The rights are worked out once for the section, but actions are chosen entry by entry, so
    // the reader's profile id travels to each card beside them.
    const std::optional<ProfileId> identity =
        scope.snapshot.fingerprint ? std::optional(scope.snapshot.fingerprint->identityId) : std::nullopt;
    appendWorkforcePage(
        column, context, ref().watch(workforceTimeEntriesProvider(pageKey())), list,
        [&](const WorkforceTimeEntry& entry) { return card(context, entry, rights, identity); });
    return workforceSectionColumn(std::move(column));
  }

 private:
  // Each keyed part of a card carries the entry id, which keeps keys distinct between the cards of
  // one page.
  WidgetPtr card(kit::ui::BuildContext& context, const WorkforceTimeEntry& entry,
                 const WorkforceSectionRights& rights, const std::optional<ProfileId>& identity) {
    const WorkforceOperationsStrings s = WorkforceOperationsStrings::of(context);
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    const material::ThemeData& theme = material::Theme::of(context);
    const std::string id = entry.timeEntryId.value();
    WidgetList lines{
        make<kit::ui::Text>(projects::mediumIsoDate(context, entry.workDate) + " · " + t(entry.status),
                            kit::ui::TextOptions{.style = theme.textTheme.titleSmall})};
    // Only a list that is not bound to one worker has to say whose time it is; an entry without a
    // name falls back to the generic word.
    if (!in().workerId) lines.push_back(make<kit::ui::Text>(entry.workerName.value_or(t("worker"))));
    lines.push_back(keyed<kit::ui::Text>(Key("time-reported-" + id),
                                         t("reported") + ": " + duration(s, entry.reportedMinutes)));
    if (!entry.reportedDescription.empty()) lines.push_back(make<kit::ui::Text>(entry.reportedDescription));
    // Presence decides, not the amount: 0 approved minutes still get a line, while nullopt gets
    // none. The approved description appears only together with approved minutes.
    if (entry.approvedMinutes) {
      lines.push_back(keyed<kit::ui::Text>(Key("time-approved-" + id),
                                           t("approvedValue") + ": " + duration(s, *entry.approvedMinutes)));
      if (entry.approvedDescription && !entry.approvedDescription->empty())
        lines.push_back(make<kit::ui::Text>(*entry.approvedDescription));
    }
    if (entry.decisionReason && !entry.decisionReason->empty())
      lines.push_back(keyed<kit::ui::Text>(Key("time-reason-" + id), *entry.decisionReason,
                                           kit::ui::TextOptions{.style = theme.textTheme.bodySmall}));
    lines.push_back(make<WorkforceTargetLine>(in().scope, entry.targetRef, "time-target-" + id));
    WidgetList actions;
    if (!in().workerId)
      actions.push_back(
          make<WorkforceOpenWorkerButton>(in().scope, entry.workerId, "time-open-worker-" + id));
    // The order of the buttons is the order of the returned actions. Each name is also text key
    // and key part, so "approve" on entry X becomes "time-approve-X".
    for (const std::string& action : offeredTimeActions(rights, entry, identity)) {
      // The last branch catches every name not listed, so a newly offered action shows the history
      // icon until it gets a case here.
      const char* icon = action == "edit"       ? "edit"
                         : action == "approve"  ? "check"
                         : action == "reject"   ? "block"
                         : action == "correct"  ? "edit_note"
                         : action == "withdraw" ? "undo"
                                                : "history";
      std::function<void()> run;
      if (action == "history") {
        // The callback copies the entry, since a press comes after this build and the reference
        // passed to card need not last that long.
        run = [this, entry] { kit::spawn(history(entry)); };
      } else {
        // The button is called "edit" but the editor's command for it is "update"; other names
        // pass through unchanged, so "withdraw" stays "withdraw".
        const std::string command = action == "edit" ? "update" : action;
        run = [this, entry, command] { kit::spawn(edit(entry, command)); };
      }
      actions.push_back(workforceActionButton("time-" + action + "-" + id, t(action), icon, std::move(run)));
    }
    lines.push_back(
        make<kit::ui::Wrap>(std::move(actions), kit::ui::WrapOptions{.spacing = 4, .runSpacing = 4}));
    return workforceOperationCard("time-" + id, std::move(lines));
  }

  // Nullopt lists every status. Change it only together with pages_.restart(), as the chips do.
  std::optional<std::string> status_;
};

// Moves once from loading to either failed or loaded. Nothing here starts a second load, so a new
// attempt means opening the dialog again.
class WorkforceTimeHistoryDialogState final : public kit::ui::ConsumerState<WorkforceTimeHistoryDialog> {
 public:
  void initState() override { kit::spawn(load()); }

  // The one read of this dialog's life.
  kit::Future<void> load() {
    auto self = retain();
    std::exception_ptr failure;
    std::vector<WorkforceTimeHistoryItem> items;
    // The future is spawned and nobody awaits it, so errors have to be caught here. The block also
    // covers reading the store provider, and either failure ends in the same message.
    try {
      std::shared_ptr<WorkforceOperationsStore> store = ref().read(workforceOperationsStoreProvider);
      items = co_await store->timeHistory(widget().entry.organizationId, widget().entry.timeEntryId);
    } catch (...) {
      failure = std::current_exception();
    }
    // The dialog can be closed while the read is running, and there is then no state left to
    // update.
    if (!mounted()) co_return;
    // All three fields change together, so build cannot see done_ without its outcome. After a
    // failure items is empty, but build tests failed_ first and does not mistake that for an empty
    // history.
    setState([this, failure, items] {
      done_ = true;
      failed_ = failure != nullptr;
      items_ = items;
    });
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const WorkforceOperationsStrings s = WorkforceOperationsStrings::of(context);
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    kit::ui::BuildContext* at = &context;
    // Built ahead of the scope check because the denied dialog needs the same way out as the
    // normal one.
    WidgetList actions{keyed<material::TextButton>(
        Key("workforce-history-cancel"), t("cancel"),
        material::ButtonOptions{.onPressed = [at] { material::Navigator::of(*at).pop(); }})};
    // Checked before the body on each build, so revisions that are already loaded disappear from
    // view when the scope changes under an open dialog.
    if (watchScopeRecord(ref()) != widget().scope) {
      return make<material::AlertDialog>(material::AlertDialogOptions{
          .content = keyed<kit::ui::Text>(Key("workforce-history-denied"), t("denied")),
          .actions = std::move(actions),
          .layout = {.width = 540, .semanticsIdentifier = "workforce-history-dialog"}});
    }
    WidgetPtr body;
    if (!done_) {
      body = keyed<material::LinearProgressIndicator>(Key("workforce-history-loading"));
    } else if (failed_) {
      body = keyed<kit::ui::Text>(Key("workforce-history-failure"), t("loadFailed"));
    } else {
      const material::ThemeData& theme = material::Theme::of(context);
      WidgetList revisions;
      // Keeps the order the store returned; nothing is sorted here. The figures come from each
      // item's snapshot rather than from the entry the dialog was opened with.
      for (const WorkforceTimeHistoryItem& item : items_) {
        WidgetList lines{
            make<kit::ui::Text>(t("revision") + " " + std::to_string(item.revision) + " · " + t(item.command),
                                kit::ui::TextOptions{.style = theme.textTheme.titleSmall}),
            make<kit::ui::Text>(workforceHistoryTime(item.createdAt),
                                kit::ui::TextOptions{.style = theme.textTheme.bodySmall}),
            make<kit::ui::Text>(t("reported") + ": " + duration(s, item.snapshot.reportedMinutes))};
        if (item.snapshot.approvedMinutes)
          lines.push_back(
              make<kit::ui::Text>(t("approvedValue") + ": " + duration(s, *item.snapshot.approvedMinutes)));
        if (item.snapshot.decisionReason && !item.snapshot.decisionReason->empty())
          lines.push_back(make<kit::ui::Text>(*item.snapshot.decisionReason));
        revisions.push_back(keyed<kit::ui::Column>(
            Key("workforce-history-revision-" + std::to_string(item.revision)), std::move(lines),
            kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start,
                                 .mainAxisSize = kit::ui::MainAxisSize::min}));
      }
      if (revisions.empty())
        revisions.push_back(keyed<kit::ui::Text>(Key("workforce-history-empty"), t("empty")));
      body = projects::spacedColumn(std::move(revisions), 12);
    }
    return make<material::AlertDialog>(material::AlertDialogOptions{
        .title = t("history"),
        .content = body,
        .actions = std::move(actions),
        .layout = {.width = 540, .maxHeightFactor = 0.8, .semanticsIdentifier = "workforce-history-dialog"},
        .scrollable = true});
  }

 private:
  bool done_ = false;
  bool failed_ = false;
  std::vector<WorkforceTimeHistoryItem> items_;
};

}  // namespace

std::string workforceHistoryTime(const kit::DateTime& time) {
  std::string text = time.toLocal().toIso8601WallTime(kit::IsoFraction::adaptive);
  // Only the first 'T', the one between date and time, is replaced: "2026-03-11T09:00:00.123"
  // becomes "2026-03-11 09:00:00.123". Text without one is returned as it is.
  const std::size_t t = text.find('T');
  if (t != std::string::npos) text[t] = ' ';
  return text;
}

std::unique_ptr<kit::ui::StateBase> WorkforceTimeSection::createState() const {
  return std::make_unique<WorkforceTimeSectionState>();
}

std::unique_ptr<kit::ui::StateBase> WorkforceTimeHistoryDialog::createState() const {
  return std::make_unique<WorkforceTimeHistoryDialogState>();
}

}  // namespace talvaris::workforce
