// The data requests dialog. Every step runs through run(): one at a time, and only while the dialog's
// context (auth epoch and, for an organization, the owner's snapshot) is the one it opened with.
#include "src/modules/personal_account/ui/data_lifecycle_dialog.h"

#include <algorithm>

#include "kit/async/helpers.h"
#include "kit/core/errors.h"
#include "kit/os/file_picker.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/core/platform_port_providers.h"
#include "src/identity/session_state_providers.h"
#include "src/l10n/b5_formats.h"
#include "src/modules/personal_account/data/data_lifecycle_store.h"
#include "src/modules/personal_account/texts/account_screens_keyed_texts.h"
#include "src/modules/personal_account/ui/mfa_verification_dialog.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/platform/membership_role.h"
#include "src/platform/request_ids.h"

namespace talvaris::personal_account {

using namespace kit::ui;
using namespace kit::ui::material;

// Lets a person, or an organization's owner, prepare and confirm a return or erasure request and
// download exported data in one dialog. The stored state picks the view: the identity check, then
// the case list, then a prepared request or an open export. A button hands its step to run(), and
// runStep() awaits it and turns an exception into an error text. After a wait, steps ask current()
// again before writing state, which drops replies meant for an earlier context. The two providers
// make the identity check and the file saving replaceable.
const kit::Provider<DataLifecycleVerify> dataLifecycleVerifyProvider =
    kit::Provider<DataLifecycleVerify>([](kit::Ref&) -> DataLifecycleVerify {
      return [](BuildContext& context) { return verifyIdentityMfa(context); };
    }).named("dataLifecycleVerifyProvider");

namespace {

// The picker, name and bytes are taken by value, so the coroutine's frame owns them while the save
// is pending and the caller's copies may go.
kit::Future<void> saveThroughPicker(std::shared_ptr<kit::FilePicker> picker, std::string fileName,
                                    std::string bytes) {
  kit::SaveFileOptions options{.suggestedName = std::move(fileName)};
  co_await picker->saveFile(std::move(options), std::move(bytes));
}

}  // namespace

const kit::Provider<DataLifecycleSave> dataLifecycleSaveProvider =
    kit::Provider<DataLifecycleSave>([](kit::Ref& ref) -> DataLifecycleSave {
      // Watching the picker's provider means that a changed picker gives a new save function,
      // while one already handed out keeps the picker it captured.
      std::shared_ptr<kit::FilePicker> picker = ref.watch(appFilePickerProvider);
      return [picker](std::string fileName, std::string bytes) {
        return saveThroughPicker(picker, std::move(fileName), std::move(bytes));
      };
    }).named("dataLifecycleSaveProvider");

namespace {

// A prepare request whose outcome is still open. It remembers the action along with the id,
// because an id may be reused for the same action only.
struct LifecyclePendingPrepare {
  DataLifecycleAction action;
  std::string requestId;
};

std::string_view lifecycleActionKey(DataLifecycleAction action) {
  return action == DataLifecycleAction::erase ? "dataLifecycleErase" : "dataLifecycleReturn";
}

// Two statuses have texts of their own; any other one is shown as confirmed. The list therefore
// relies on the store to return cases that have at least been confirmed.
std::string_view lifecycleStatusKey(const std::string& status) {
  if (status == "completed") return "dataLifecycleCompleted";
  if (status == "overdue") return "dataLifecycleOverdue";
  return "dataLifecycleConfirmed";
}

class DataLifecycleDialogState final : public ConsumerState<DataLifecycleDialog> {
 public:
  // Records what the dialog was opened under, for current() to compare with later. The
  // organization snapshot is taken only for an organization's dialog, so switching the active
  // organization does not disturb a personal one.
  void initState() override {
    epoch_ = ref().read(sessionAuthEpochProvider);
    if (widget().organizationId) snapshot_ = ref().read(activeOrganizationContextSnapshotProvider);
    scope_ = widget().organizationId;
  }

  WidgetPtr build(BuildContext& context) override {
    // The watched values are not used here; watching them rebuilds the dialog when the sign-in or
    // the active organization changes, so that the context notice appears without a press.
    ref().watch(sessionAuthEpochProvider);
    if (widget().organizationId) ref().watch(activeOrganizationContextSnapshotProvider);
    const AccountScreensTexts strings = AccountScreensTexts::of(context);
    const bool isCurrent = current();
    WidgetList children;
    if (!isCurrent) {
      children.push_back(keyed<Text>(Key("data-lifecycle-context-changed"),
                                     std::string(strings.text("dataLifecycleContextChanged"))));
    } else {
      if (busy_) children.push_back(make<LinearProgressIndicator>());
      if (error_) {
        TextStyle style = Theme::of(context).textTheme.bodyMedium;
        style.color = Theme::of(context).colorScheme.error;
        children.push_back(keyed<Text>(Key("data-lifecycle-error"), std::string(strings.text(*error_)),
                                       TextOptions{.style = style}));
      }
      // The order of these branches is the order of precedence: nothing is shown before
      // verification, and a prepared request covers an open export, which covers the case list.
      // Clearing preview_ or exportCase_ is therefore how the dialog goes back.
      if (!verified_) {
        children.push_back(keyed<FilledButton>(
            Key("data-lifecycle-verify"), std::string(strings.text("dataLifecycleVerify")),
            ButtonOptions{.onPressed = busy_ ? std::function<void()>{} : [this] { verify(); }}));
      } else if (preview_) {
        previewView(context, strings, children);
      } else if (exportCase_) {
        exportView(context, strings, children);
      } else {
        casesView(context, strings, children);
      }
    }
    WidgetList spaced = kit::ui::withVerticalGaps(std::move(children), 8);
    // A running step locks both the close button and other ways of leaving. Once the context has
    // changed the lock is lifted even if the step still runs, since its result will be dropped
    // anyway; runStep() copes with a dialog that is gone.
    const bool locked = busy_ && isCurrent;
    return make<PopScope>(
        make<AlertDialog>(AlertDialogOptions{
            .title = std::string(strings.text("dataLifecycleTitle")),
            .content = make<SizedBox>(
                560, -1,
                make<Column>(std::move(spaced), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::start,
                                                            .mainAxisSize = MainAxisSize::min})),
            .actions = {keyed<TextButton>(
                Key("data-lifecycle-close"), std::string(strings.text("dataLifecycleClose")),
                ButtonOptions{.onPressed = locked ? std::function<void()>{}
                                                  : [this] { Navigator::of(this->context()).pop(); }})},
            .scrollable = true}),
        PopScope::Options{.canPop = !locked});
  }

 private:
  using Self = std::shared_ptr<DataLifecycleDialogState>;
  using Step = std::function<kit::Future<void>(Self)>;

  // A coroutine holds this pointer in its frame, which keeps the state object alive until the step
  // ends, even after the dialog is closed.
  Self self() { return std::static_pointer_cast<DataLifecycleDialogState>(retain()); }
  // Gives an empty callback while a step runs, which leaves the button without an action until the
  // rebuild that clears busy_.
  std::function<void()> whenIdle(std::function<void()> action) {
    return busy_ ? std::function<void()>{} : std::move(action);
  }

  // True while the dialog may still act. A personal dialog needs just the same sign-in epoch. An
  // organization's dialog also needs a snapshot with a fingerprint for that very organization in
  // the owner role, and the present snapshot must equal the saved one; if the owner's role changes
  // to another, the comparison fails and the dialog stops. The mounted() test comes first because
  // the others read through ref() and widget().
  bool current() {
    if (!mounted()) return false;
    if (!sessionEpochIsCurrent(ref(), epoch_)) return false;
    if (!widget().organizationId) return true;
    if (!snapshot_ || !snapshot_->fingerprint) return false;
    const auto& fp = *snapshot_->fingerprint;
    return fp.organizationId == *widget().organizationId && fp.membershipRole == MembershipRole::owner &&
           ref().read(activeOrganizationContextSnapshotProvider) == *snapshot_;
  }

  std::shared_ptr<DataLifecycleStore> store() { return ref().read(dataLifecycleStoreProvider); }

  // Refuses a step without a message when another runs or the context has changed. busy_ is set
  // before the step is spawned, so a second press before the next frame finds it already set. For
  // the same reason a step must not start a further one through run(): it would be refused, so
  // steps await loadCases() directly.
  void run(Step step) {
    if (busy_ || !current()) return;
    setState([&] {
      busy_ = true;
      error_.reset();
    });
    kit::spawn(runStep(self(), std::move(step)));
  }

  // Awaits one step and always releases the dialog afterwards if it is still mounted. The step
  // object is kept in this frame for as long as it runs.
  static kit::Future<void> runStep(Self self, Step step) {
    bool failed = false;
    try {
      co_await step(self);
    } catch (...) {
      failed = true;
    }
    if (!self->mounted()) co_return;
    self->setState([&] {
      // An error text is set only for the context it belongs to. A text that the step set itself,
      // such as the expired one, survives a normal finish, because error_ is cleared only at the
      // start of a run.
      if (failed && self->current()) self->error_ = "dataLifecycleUnconfirmed";
      self->busy_ = false;
    });
  }

  // --- steps ---

  void verify() {
    run([](Self self) -> kit::Future<void> { return verifyStep(self); });
  }

  // Checks the identity, loads the organizations and then the first page of cases. The refresh
  // buttons use it too, so a refresh asks for the identity again. A declined check returns quietly
  // and leaves verified_ as it was.
  static kit::Future<void> verifyStep(Self self) {
    DataLifecycleVerify verifyIdentity = self->ref().read(dataLifecycleVerifyProvider);
    const bool ok = co_await verifyIdentity(self->context());
    if (!ok || !self->current()) co_return;
    std::vector<DataLifecycleOrganization> organizations = co_await self->store()->organizations();
    if (!self->current()) co_return;
    // The personal account needs no entry in the list; a chosen organization must be in the list
    // just loaded.
    const bool allowed = !self->scope_ || std::any_of(organizations.begin(), organizations.end(),
                                                      [&](const DataLifecycleOrganization& o) {
                                                        return o.id == *self->scope_;
                                                      });
    self->setState([&] {
      self->organizations_ = std::move(organizations);
      // The two kinds of dialog part here when the organization is missing. An organization's
      // dialog becomes unverified and shows an error. A personal dialog stays verified and falls
      // back to the account: with o1 chosen and only o2 returned, scope_ becomes empty and the
      // account's cases are loaded.
      self->verified_ = allowed || !self->widget().organizationId;
      if (!allowed) {
        self->scope_ = self->widget().organizationId;
        self->clearScopeState();
      }
    });
    if (self->verified_) {
      co_await loadCases(self, false);
    } else {
      self->setState([&] { self->error_ = "dataLifecycleUnconfirmed"; });
    }
  }

  // Drops what belongs to one scope: cases, the open request and the open export. None of it may
  // be shown or sent under another scope.
  void clearScopeState() {
    cases_.reset();
    hasMore_ = false;
    pending_.reset();
    preview_.reset();
    exportCase_.reset();
    exportDomain_.reset();
    exportPage_.reset();
  }

  // Loads a page of cases, either from the start or after the last case held. With next false the
  // list is replaced; with next true the new page is joined to a copy of the old list, and the
  // state changes only once the reply is in, so a failure keeps the list shown.
  static kit::Future<void> loadCases(Self self, bool next) {
    std::vector<DataLifecycleCase> base =
        next && self->cases_ ? *self->cases_ : std::vector<DataLifecycleCase>{};
    std::optional<DataLifecycleCaseId> after;
    if (!base.empty()) after = base.back().id;
    std::vector<DataLifecycleCase> page = co_await self->store()->cases(self->scope_, after);
    if (!self->current()) co_return;
    self->setState([&] {
      // A full page is taken as a sign that more may follow. If the cases end exactly there, the
      // next page comes back empty, adds nothing and hides the button.
      self->hasMore_ = page.size() == kDataLifecyclePageSize;
      base.insert(base.end(), page.begin(), page.end());
      self->cases_ = std::move(base);
    });
  }

  void prepare(DataLifecycleAction action) {
    // The lambda is a plain function that passes action on as an argument, so the coroutine keeps
    // its own copy and does not depend on the lambda's captures.
    run([action](Self self) -> kit::Future<void> { return prepareStep(self, action); });
  }

  // Asks the store to prepare a request, then acts on the returned status: a prepared one opens
  // the preview, an expired one shows an error, and another status reloads the list. pending_
  // outlives an exception. If a return fails under id A, pressing return again sends A; pressing
  // erase instead makes an id B, and a return after that gets a third id.
  static kit::Future<void> prepareStep(Self self, DataLifecycleAction action) {
    // The same action after an unknown outcome sends the same request id, so the backend prepares once.
    if (!self->pending_ || self->pending_->action != action) {
      self->pending_ = LifecyclePendingPrepare{action, newOperationRequestId()};
    }
    const std::string requestId = self->pending_->requestId;
    DataLifecycleCase prepared = co_await self->store()->prepare(self->scope_, action, requestId);
    if (!self->current()) co_return;
    if (prepared.status == "expired") {
      self->setState([&] {
        // The id is given up with the expired request, so the next press asks under a new id.
        self->pending_.reset();
        self->error_ = "dataLifecycleExpired";
      });
    } else if (prepared.status == "prepared") {
      // pending_ is kept while the preview is open; confirming or going back clears it.
      self->setState([&] { self->preview_ = std::move(prepared); });
    } else {
      self->setState([&] { self->pending_.reset(); });
      co_await loadCases(self, false);
    }
  }

  // Confirms the request on show. The confirmed case is put at the head of the local list before
  // the reload, so it is visible even if the reload fails. If confirming itself fails, the preview
  // stays open and can be confirmed again.
  static kit::Future<void> confirmStep(Self self) {
    DataLifecycleCase confirmed = co_await self->store()->confirm(self->scope_, *self->preview_);
    if (!self->current()) co_return;
    self->setState([&] {
      self->preview_.reset();
      self->pending_.reset();
      std::vector<DataLifecycleCase> cases{confirmed};
      for (const DataLifecycleCase& c : self->cases_.value_or(std::vector<DataLifecycleCase>{})) {
        // Skips an older entry with the same id, so the case is not listed twice.
        if (c.id != confirmed.id) cases.push_back(c);
      }
      self->cases_ = std::move(cases);
    });
    co_await loadCases(self, false);
  }

  // Loads one page of the chosen domain and replaces the page on show, unlike the case list, which
  // grows. The caller must have set exportCase_ and exportDomain_. Domain, case and current rows
  // are copied before the wait. The cursor comes from the last row shown: a version id for files,
  // a record id with its revision for history.
  static kit::Future<void> exportPageStep(Self self, bool next) {
    const DataLifecycleExportDomain domain = *self->exportDomain_;
    const DataLifecycleCaseId caseId = self->exportCase_->id;
    const std::vector<kit::Json> shown =
        next && self->exportPage_ ? *self->exportPage_ : std::vector<kit::Json>{};
    std::vector<kit::Json> page;
    if (domain.files) {
      // Only an organization's domains hold files.
      if (!self->scope_) co_return;
      // The next page begins after the last row's version; a row without one cannot lead on.
      std::optional<DataLifecycleFileVersionId> after;
      if (!shown.empty()) {
        const kit::Json& version = shown.back()["versionId"];
        after = version.isString() ? DataLifecycleFileVersionId::from(version.asString()) : std::nullopt;
        // Without a cursor the store would be asked for the first page again, so the step fails
        // instead and the page on show stays.
        if (!after) throw kit::FormatError("Invalid file page cursor");
      }
      page = co_await self->store()->files(*self->scope_, caseId, std::string(domain.domain), after);
    } else {
      std::optional<std::string> afterRecord;
      std::optional<std::int64_t> afterRevision;
      // Both cursor values are set together or not at all; the first page is asked for with
      // neither.
      if (!shown.empty()) {
        afterRecord = std::string(shown.back()["recordId"].asString());
        afterRevision = shown.back()["revision"].asInt();
      }
      page = co_await self->store()->history(self->scope_, caseId, std::string(domain.domain), afterRecord,
                                             afterRevision);
    }
    if (!self->current()) co_return;
    self->setState([&] { self->exportPage_ = std::move(page); });
  }

  // Checks the context before the picker is opened, so exported data is not offered for saving
  // after the sign-in or the organization has changed. The caller's step, and with it the busy
  // state, lasts until the picker is done.
  static kit::Future<void> save(Self self, DataLifecycleSavedFile file) {
    if (!self->current()) co_return;
    DataLifecycleSave saveFile = self->ref().read(dataLifecycleSaveProvider);
    co_await saveFile(std::move(file.fileName), std::move(file.bytes));
  }

  // Exports the account's own profile data, so it takes no scope; the view offers it only when no
  // organization is chosen.
  static kit::Future<void> profileStep(Self self) {
    kit::Json exported = co_await self->store()->accountExport(self->exportCase_->id);
    if (!self->current()) co_return;
    co_await save(self, dataLifecycleAccountFile(exported));
  }

  // Fetches the bytes of one listed file and then saves them. The row is a copy, so the step does
  // not depend on the page staying on show.
  static kit::Future<void> downloadStep(Self self, kit::Json row) {
    // A row without a version names no file: the step fails before anything is sent.
    const DataLifecycleFileVersionId versionId = DataLifecycleFileVersionId::require(
        row["versionId"].isString() ? row["versionId"].asString() : "", "versionId");
    const std::string fileName(row["fileName"].asString());
    if (!self->scope_) co_return;
    std::string bytes = co_await self->store()->downloadFile(
        *self->scope_, self->exportCase_->id, std::string(self->exportDomain_->domain), versionId);
    if (!self->current()) co_return;
    co_await save(self, dataLifecycleDocumentFile(fileName, std::move(bytes)));
  }

  // --- views ---

  std::string scopeName(const AccountScreensTexts& strings) const {
    // Without a scope the name is the account's. An organization missing from the loaded list is
    // shown by its id, so the line is not left blank.
    if (!scope_) return std::string(strings.text("dataLifecycleAccount"));
    for (const DataLifecycleOrganization& o :
         organizations_.value_or(std::vector<DataLifecycleOrganization>{})) {
      if (o.id == *scope_) return organizationLabel(strings, o);
    }
    return scope_->value();
  }

  static std::string organizationLabel(const AccountScreensTexts& strings,
                                       const DataLifecycleOrganization& o) {
    return o.archived ? fillPlaceholder(strings.text("dataLifecycleArchivedOrganization"), "name", o.name)
                      : o.name;
  }

  WidgetPtr refreshButton(const AccountScreensTexts& strings) {
    return keyed<TextButton>(Key("data-lifecycle-refresh"), std::string(strings.text("dataLifecycleRefresh")),
                             ButtonOptions{.onPressed = whenIdle([this] { verify(); })});
  }

  std::string dueText(BuildContext& context, const AccountScreensTexts& strings, const DataLifecycleCase& c) {
    return fillPlaceholder(strings.text("dataLifecycleDue"), "date", B5Formats::of(context).date(c.dueAt));
  }

  // Adds the scope, the two request buttons and the cases to children. Only the personal dialog
  // can change scope; one opened for an organization shows its name as text and stays bound to it.
  void casesView(BuildContext& context, const AccountScreensTexts& strings, WidgetList& children) {
    if (!widget().organizationId) {
      std::vector<DropdownMenuItem<std::string>> items{
          {"", std::string(strings.text("dataLifecycleAccount"))}};
      for (const DataLifecycleOrganization& o :
           organizations_.value_or(std::vector<DataLifecycleOrganization>{})) {
        items.push_back({o.id.value(), organizationLabel(strings, o)});
      }
      std::function<void(const std::string&)> onChanged;
      if (!busy_) onChanged = [this](const std::string& id) { chooseScope(id); };
      children.push_back(keyed<DropdownButton<std::string>>(
          Key("data-lifecycle-scope"),
          DropdownOptions<std::string>{.items = std::move(items),
                                       .value = scope_ ? scope_->value() : std::string(),
                                       .onChanged = std::move(onChanged)}));
    } else {
      children.push_back(make<Text>(scopeName(strings)));
    }
    children.push_back(make<Wrap>(
        WidgetList{
            keyed<OutlinedButton>(
                Key("data-lifecycle-return"), std::string(strings.text("dataLifecycleReturn")),
                ButtonOptions{.onPressed = whenIdle([this] { prepare(DataLifecycleAction::returnData); })}),
            keyed<OutlinedButton>(
                Key("data-lifecycle-erase"), std::string(strings.text("dataLifecycleErase")),
                ButtonOptions{.onPressed = whenIdle([this] { prepare(DataLifecycleAction::erase); })})},
        WrapOptions{.spacing = 8, .runSpacing = 8}));
    // cases_ distinguishes not loaded from loaded and empty. The empty text appears only for the
    // second, so it does not show up during the first load.
    if (cases_ && cases_->empty())
      children.push_back(make<Text>(std::string(strings.text("dataLifecycleEmpty"))));
    const auto& textTheme = Theme::of(context).textTheme;
    for (const DataLifecycleCase& c : cases_.value_or(std::vector<DataLifecycleCase>{})) {
      WidgetList lines{make<Text>(std::string(strings.text(lifecycleActionKey(c.action))),
                                  TextOptions{.style = textTheme.titleSmall}),
                       make<Text>(std::string(strings.text(lifecycleStatusKey(c.status))),
                                  TextOptions{.style = textTheme.bodySmall})};
      if (c.dueAt)
        lines.push_back(make<Text>(dueText(context, strings, c), TextOptions{.style = textTheme.bodySmall}));
      WidgetList row{make<Expanded>(make<Column>(
          std::move(lines),
          FlexOptions{.crossAxisAlignment = CrossAxisAlignment::start, .mainAxisSize = MainAxisSize::min}))};
      // Only a return request has data to open; an erasure is listed with its status alone.
      // Opening an export just sets exportCase_, and nothing is loaded until a domain is chosen.
      if (c.action == DataLifecycleAction::returnData) {
        row.push_back(keyed<TextButton>(
            Key("data-lifecycle-open-export-" + c.id.value()),
            std::string(strings.text("dataLifecycleOpenExport")),
            ButtonOptions{.onPressed = whenIdle([this, c] { setState([&] { exportCase_ = c; }); })}));
      }
      children.push_back(keyed<Row>(Key("data-lifecycle-case-" + c.id.value()), std::move(row)));
    }
    if (hasMore_) {
      children.push_back(keyed<TextButton>(
          Key("data-lifecycle-more"), std::string(strings.text("dataLifecycleMore")),
          ButtonOptions{.onPressed =
                            whenIdle([this] { run([](Self self) { return loadCases(self, true); }); })}));
    }
    children.push_back(refreshButton(strings));
  }

  void chooseScope(const std::string& id) {
    // run() makes the same test, but the state below is changed before it is called. Without this
    // line a refused call would leave the new scope with no cases loaded.
    if (!current() || busy_) return;
    setState([&] {
      scope_ = OrganizationId::from(id);
      // Cases, preview and pending id belong to the old scope. Keeping the id would send it for
      // another scope when the same action is pressed.
      cases_.reset();
      preview_.reset();
      pending_.reset();
    });
    run([](Self self) { return loadCases(self, false); });
  }

  // Shows the prepared request for a last look; nothing is confirmed until the confirm button runs
  // confirmStep(). preview_ must be set, which build() has tested.
  void previewView(BuildContext& context, const AccountScreensTexts& strings, WidgetList& children) {
    children.push_back(make<Text>(scopeName(strings)));
    children.push_back(make<Text>(std::string(strings.text(lifecycleActionKey(preview_->action))),
                                  TextOptions{.style = Theme::of(context).textTheme.titleSmall}));
    if (preview_->dueAt) children.push_back(make<Text>(dueText(context, strings, *preview_)));
    children.push_back(make<Text>(std::string(strings.text("dataLifecycleReview"))));
    children.push_back(make<Wrap>(
        WidgetList{
            keyed<FilledButton>(
                Key("data-lifecycle-confirm"), std::string(strings.text("dataLifecycleConfirm")),
                ButtonOptions{.onPressed =
                                  whenIdle([this] { run([](Self self) { return confirmStep(self); }); })}),
            keyed<TextButton>(Key("data-lifecycle-back"), std::string(strings.text("dataLifecycleBack")),
                              ButtonOptions{.onPressed = whenIdle([this] {
                                              // Going back forgets the pending id too, so
                                              // preparing the same action again starts a new
                                              // request. The store is not told.
                                              setState([&] {
                                                preview_.reset();
                                                pending_.reset();
                                              });
                                            })}),
            refreshButton(strings)},
        WrapOptions{.spacing = 8, .runSpacing = 8}));
  }

  // The domain list depends on the scope alone. The dropdown's index refers to this list, so
  // building the items and resolving a choice must both go through here.
  const std::vector<DataLifecycleExportDomain>& scopeDomains() const {
    return scope_ ? organizationDataLifecycleDomains() : personalDataLifecycleDomains();
  }

  // Offers the domains of the open case and, below them, the page loaded for the chosen one. An
  // absent page and an empty page differ: the first leads to a retry button, the second to a text
  // that there is nothing to export.
  void exportView(BuildContext&, const AccountScreensTexts& strings, WidgetList& children) {
    children.push_back(make<Text>(std::string(strings.text("dataLifecycleAvailableData"))));
    if (!scope_) {
      children.push_back(keyed<TextButton>(
          Key("data-lifecycle-download-profile"), std::string(strings.text("dataLifecycleDownloadProfile")),
          ButtonOptions{.onPressed =
                            whenIdle([this] { run([](Self self) { return profileStep(self); }); })}));
    }
    const auto& domains = scopeDomains();
    std::vector<DropdownMenuItem<int>> items;
    std::optional<int> selected;
    for (std::size_t i = 0; i < domains.size(); ++i) {
      items.push_back({static_cast<int>(i), std::string(strings.text(domains[i].label))});
      // The selection is found again by label on each build, so labels within one list have to
      // differ. Until a domain is chosen the value stays empty and the hint is shown.
      if (exportDomain_ && exportDomain_->label == domains[i].label) selected = static_cast<int>(i);
    }
    std::function<void(const int&)> onChanged;
    if (!busy_) onChanged = [this](const int& index) { chooseDomain(index); };
    children.push_back(keyed<DropdownButton<int>>(
        Key("data-lifecycle-domain"),
        DropdownOptions<int>{.items = std::move(items),
                             .value = selected,
                             .onChanged = std::move(onChanged),
                             .hint = std::string(strings.text("dataLifecycleChooseData"))}));
    if (exportPage_) {
      if (exportPage_->empty()) {
        children.push_back(make<Text>(std::string(strings.text("dataLifecycleEmptyExport"))));
      } else if (exportDomain_->files) {
        for (const kit::Json& row : *exportPage_) {
          // A row without a text name is still listed, with an empty one, instead of stopping the
          // whole view.
          const std::string fileName(row["fileName"].isString() ? row["fileName"].asString() : "");
          children.push_back(make<Row>(WidgetList{
              make<Expanded>(make<Text>(fileName)),
              keyed<IconButton>(
                  Key("data-lifecycle-download-" + fileName), "download",
                  IconButtonOptions{.onPressed = whenIdle([this, row] {
                                      run([row](Self self) { return downloadStep(self, row); });
                                    }),
                                    .tooltip = std::string(strings.text("dataLifecycleDownloadFile"))})}));
        }
      } else {
        // History rows are not listed one by one; the button saves the page on show as one file.
        // Pages are not gathered, so each further page is saved separately.
        children.push_back(keyed<TextButton>(
            Key("data-lifecycle-download-history"), std::string(strings.text("dataLifecycleDownloadHistory")),
            ButtonOptions{.onPressed = whenIdle([this] {
                            run([](Self self) {
                              return save(self, dataLifecycleHistoryFile(self->exportDomain_->domain,
                                                                         *self->exportPage_));
                            });
                          })}));
      }
      // As with the cases, a full page may have a successor. If it turns out empty, it replaces
      // the page shown and the empty text appears without this button.
      if (exportPage_->size() == kDataLifecyclePageSize) {
        children.push_back(keyed<TextButton>(
            Key("data-lifecycle-export-more"), std::string(strings.text("dataLifecycleMore")),
            ButtonOptions{.onPressed = whenIdle(
                              [this] { run([](Self self) { return exportPageStep(self, true); }); })}));
      }
    } else if (exportDomain_ && !busy_) {
      // Reached when a domain is chosen but its first page did not arrive, for instance after an
      // error. It asks for the first page again; during the load itself the button is hidden.
      children.push_back(keyed<TextButton>(Key("data-lifecycle-retry"),
                                           std::string(strings.text("dataLifecycleRetry")),
                                           ButtonOptions{.onPressed = [this] {
                                             run([](Self self) { return exportPageStep(self, false); });
                                           }}));
    }
    children.push_back(make<Wrap>(
        WidgetList{refreshButton(strings), keyed<TextButton>(Key("data-lifecycle-back"),
                                                             std::string(strings.text("dataLifecycleBack")),
                                                             ButtonOptions{.onPressed =
                                                                               [this] {
                                                                                 setState([&] {
                                                                                   exportCase_.reset();
                                                                                   exportDomain_.reset();
                                                                                   exportPage_.reset();
                                                                                 });
                                                                               }})},
        WrapOptions{.spacing = 8}));
  }

  // Stores the choice and loads its first page. The old page is cleared first, so its rows are not
  // shown under the new domain. at() throws for an index outside the present list.
  void chooseDomain(int index) {
    if (!current()) return;
    setState([&] {
      exportDomain_ = scopeDomains().at(static_cast<std::size_t>(index));
      exportPage_.reset();
    });
    run([](Self self) { return exportPageStep(self, false); });
  }

  int epoch_ = 0;
  // The active organization's context when the dialog opened; stays empty in a personal dialog. It
  // is compared and not updated, so a changed context cannot become valid by a refresh.
  std::optional<ActiveOrganizationContextSnapshot> snapshot_;
  // The organization that store calls act for; empty means the person's own account. It starts as
  // the widget's organization, and only a personal dialog moves it.
  std::optional<OrganizationId> scope_;
  std::optional<std::vector<DataLifecycleOrganization>> organizations_;
  std::optional<std::vector<DataLifecycleCase>> cases_;
  bool hasMore_ = false;
  std::optional<LifecyclePendingPrepare> pending_;
  std::optional<DataLifecycleCase> preview_;
  std::optional<DataLifecycleCase> exportCase_;
  std::optional<DataLifecycleExportDomain> exportDomain_;
  // The one export page on show; empty until a load succeeds, and cleared with each change of
  // domain.
  std::optional<std::vector<kit::Json>> exportPage_;
  // A text key, not a message, so the error is shown in the language of the current build. It
  // views string literals, which live as long as the program.
  std::optional<std::string_view> error_;
  bool busy_ = false;
  bool verified_ = false;
};

}  // namespace

std::unique_ptr<StateBase> DataLifecycleDialog::createState() const {
  return std::make_unique<DataLifecycleDialogState>();
}

// Opens the dialog for the organization given to the button. The id is copied first so that the
// callbacks hold their own value and do not reach back into this widget.
WidgetPtr DataLifecycleSettingsButton::build(BuildContext& context) const {
  const std::optional<OrganizationId> organization = organizationId;
  return keyed<OutlinedButton>(
      Key("data-lifecycle-open"), std::string(AccountScreensTexts::of(context).text("dataLifecycleTitle")),
      ButtonOptions{
          .onPressed =
              [&context, organization] {
                // A press outside does not dismiss the dialog, so leaving goes through the close
                // button or a back action, which the dialog can lock while a step runs. The
                // dialog's result is not used.
                kit::spawn(showDialog<bool>(
                    context,
                    [organization](BuildContext&) { return make<DataLifecycleDialog>(organization); },
                    DialogOptions{.barrierDismissible = false}));
              },
          .icon = make<Icon>("manage_accounts")});
}

}  // namespace talvaris::personal_account
