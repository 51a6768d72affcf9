// The worker edit dialog: the person search, the form, its payload and its one pending write.
#include "src/modules/workforce/ui/worker_edit_dialog.h"

#include <algorithm>

#include "kit/async/helpers.h"
#include "kit/async/request_clock.h"
#include "kit/text/case_mapping.h"
#include "kit/text/trim.h"
#include "kit/text/utf8.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/form.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/scrolling.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/wrap.h"
#include "src/core/request_ids.h"
#include "src/modules/parties/data/party_directory.h"
#include "src/modules/projects/ui/project_dialog_scope_boundary.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/modules/workforce/model/workforce_failure.h"
#include "src/modules/workforce/texts/workforce_keyed_texts.h"
#include "src/modules/workforce/texts/workforce_strings.h"
#include "src/organizations/scoped_module_load.h"
#include "src/platform/pending_write.h"
#include "src/shared/controls/section_parts.h"
#include "src/shared/dialogs/dialog_context_guard.h"
#include "src/shared/dialogs/yes_no_question.h"

namespace talvaris::workforce {

using namespace kit::ui::widget_names;

namespace {

// Blank text becomes JSON null, so "  a@b " is sent as "a@b" and "   " as null. The trimmed view
// points into `text` and is copied before it is stored.
kit::Json textOrNull(const std::string& text) {
  const std::string_view trimmed = kit::text::trim(text);
  return trimmed.empty() ? kit::Json(nullptr) : kit::Json(std::string(trimmed));
}

}  // namespace

// Turns the form's raw texts into the body of one command without touching the dialog's state.
// Archive and restore carry nothing; create names a person; update adds party fields only for a
// new name. Create and update then share the rest: collaboration type, jobs, role details and
// notes.
kit::Json workerCommandPayload(const std::string& command, const WorkerFormValues& values,
                               const std::optional<OrganizationWorker>& worker) {
  if (command == "archive" || command == "restore") return kit::Json::object();
  kit::JsonObjectBuilder payload;
  const std::string name(kit::text::trim(values.name));
  if (command == "create") {
    // A picked person is sent as id and revision alone; the text in the name field is not part of
    // the payload then. Without a pick the trimmed name describes a new person.
    if (values.selectedParty) {
      payload.set("partyId", values.selectedParty->ref.id().value());
      payload.set("partyRevision", values.selectedParty->ref.revision());
    } else {
      payload.set("personFields", kit::JsonObjectBuilder().set("displayName", name).build());
    }
  } else if (worker && name != worker->displayName) {
    const kit::Json snapshot = worker->party.toDocumentSnapshot();
    kit::JsonObjectBuilder fields;
    // The person's other identity fields travel along with the new name, as the snapshot holds
    // them; one the snapshot lacks is left out and not sent as null.
    for (const char* key : {"countryCode", "registeredAddress", "identifiers"})
      if (snapshot.contains(key)) fields.set(key, snapshot[key]);
    fields.set("displayName", name);
    payload.set("partyFields", fields.build());
    // This is the revision of the person, not of the worker: the worker's own revision goes beside
    // the payload as an argument of the repository's command in save().
    payload.set("expectedPartyRevision", worker->party.ref.revision());
  }
  payload.set("collaborationType", std::string(organizationCollaborationTypeName(values.collaborationType)));
  kit::JsonArrayBuilder jobs;
  // The list is sent whole and in the order of the rows, so a job removed in the form is simply
  // absent. The key stays as it was even when the display name was edited.
  for (const auto& [key, displayName] : values.jobs)
    jobs.push(kit::JsonObjectBuilder()
                  .set("key", key)
                  .set("displayName", std::string(kit::text::trim(displayName)))
                  .build());
  payload.set("jobFunctions", std::move(jobs).build());
  // The five keys are present on each create and update. Clearing the phone, for example, sends
  // contactPhone as null and does not leave the key out.
  payload.set("roleDetails", kit::JsonObjectBuilder()
                                 .set("contactEmail", textOrNull(values.email))
                                 .set("contactPhone", textOrNull(values.phone))
                                 .set("employmentForm", textOrNull(values.employmentForm))
                                 .set("startsOn", textOrNull(values.startsOn))
                                 .set("endsOn", textOrNull(values.endsOn))
                                 .build());
  // Unlike the role details, empty notes go as an empty string and not as null.
  payload.set("localNotes", std::string(kit::text::trim(values.notes)));
  return payload.build();
}

// Builds a key from a new request id by dropping the hyphens and lowering the rest: an id "AB-12"
// would give "custom_ab12". The prefix keeps such keys apart from the standard ones, none of which
// begins with it.
std::string newCustomJobKey() {
  std::string id = newOperationRequestId();
  id.erase(std::remove(id.begin(), id.end(), '-'), id.end());
  return "custom_" + kit::text::toLower(id);
}

namespace {

// These keys are used three ways: in the chip's element key, to look up its label, and as the
// job's key in the payload. Changing one would leave workers stored under the old key with their
// chip off.
constexpr std::string_view kStandardJobs[] = {"technician", "serviceman", "warehouse"};
constexpr std::size_t kMostJobs = 32;
// Counted in code points after trimming, not in bytes, both when a job is added and when its row
// is validated.
constexpr std::size_t kLongestJobName = 200;

using Controller = std::shared_ptr<kit::ui::TextEditingController>;

Controller newController(const std::string& text = {}) {
  auto controller = std::make_shared<kit::ui::TextEditingController>();
  controller->setText(text);
  return controller;
}

// Holds the form's texts and flags and the one write it may have open. The controllers and jobs_
// are the source of truth: build() draws from them, values() copies them, and workerCommandPayload
// turns that copy into the body save() sends. Three flags steer the rest: busy_ while a write is
// under way, unconfirmed_ when its outcome is unknown, dirty_ when closing would lose input. After
// an await, current() is checked before the state is touched again.
class WorkerEditDialogState final : public kit::ui::ConsumerState<WorkerEditDialog> {
 public:
  // Create has no worker and keeps the defaults: empty texts, no jobs and the employee type.
  // Otherwise the fields take the worker's values, absent ones as empty text, and dirty_ stays
  // false because nothing has been edited yet.
  void initState() override {
    const std::optional<OrganizationWorker>& w = widget().worker;
    if (!w) return;
    name_->setText(w->displayName);
    notes_->setText(w->localNotes.value_or(""));
    type_ = w->collaborationType;
    for (const JobFunction& job : w->jobFunctions) jobs_.push_back({job.key, newController(job.displayName)});
    const WorkerRoleDetails& d = w->roleDetails;
    email_->setText(d.contactEmail.value_or(""));
    phone_->setText(d.contactPhone.value_or(""));
    employment_->setText(d.employmentForm.value_or(""));
    starts_->setText(d.startsOn.value_or(""));
    ends_->setText(d.endsOn.value_or(""));
  }

  // Archive and restore show one question in place of the form. They have nothing to validate, and
  // both ask for the write right with `archive` set.
  bool confirmation() const { return widget().command == "archive" || widget().command == "restore"; }
  bool creating() const { return widget().command == "create"; }

  // True while the dialog is mounted, its scope is still the current one and the worker, if there
  // is one, belongs to that scope's organization. mounted() is asked first, before ref() is used.
  bool current() {
    if (!mounted() || !scopeRecordIsCurrent(ref(), widget().scope)) return false;
    return !widget().worker || scopeRecordHolds(widget().scope, widget().worker->organizationId);
  }
  // Reads the right at the moment of the action, for callbacks and coroutines; build() watches the
  // same provider so that a lost right redraws the dialog.
  bool canWrite() {
    return current() &&
           ref().read(workforceCanWriteProvider({.archive = confirmation(), .scope = widget().scope}));
  }
  // Checked again inside the actions and not only through disabled controls. While a write is
  // unconfirmed the fields stay locked, because a retry repeats the prepared payload and would
  // ignore later edits.
  bool editable() { return canWrite() && !busy_ && !unconfirmed_; }

  void markDirty() {
    if (busy_ || unconfirmed_) return;
    setState([this] { dirty_ = true; });
  }

  // Matches by key, so renaming a standard job in its row leaves its chip on, while a custom job
  // that happens to bear a standard label does not turn that chip on.
  bool holdsJob(std::string_view key) const {
    return std::any_of(jobs_.begin(), jobs_.end(), [key](const auto& job) { return job.first == key; });
  }

  // Copies the texts untrimmed; workerCommandPayload does the trimming, so the comparison with the
  // stored name and the sent values follow one rule.
  WorkerFormValues values() const {
    WorkerFormValues v;
    v.name = name_->text();
    v.selectedParty = selected_;
    v.collaborationType = type_;
    for (const auto& [key, controller] : jobs_) v.jobs.emplace_back(key, controller->text());
    v.email = email_->text();
    v.phone = phone_->text();
    v.employmentForm = employment_->text();
    v.startsOn = starts_->text();
    v.endsOn = ends_->text();
    v.notes = notes_->text();
    return v;
  }

  // Adds the typed custom job; false (and "workforceInvalid") when it cannot be added.
  bool addJob() {
    // An empty field counts as success, since save() calls this each time it is about to prepare a
    // new form write.
    const std::string name(kit::text::trim(customJob_->text()));
    if (name.empty()) return true;
    // With 31 jobs one more fits and makes 32; with 32 the name is refused, even one that is
    // already listed.
    if (kit::text::codePointLength(name) <= kLongestJobName && jobs_.size() < kMostJobs) {
      const std::string lower = kit::text::toLower(name);
      // Names are compared trimmed and in lower case against the rows' current texts: with a row
      // "Welder", typing " welder " adds nothing, yet the field is cleared and the call succeeds.
      const bool known = std::any_of(jobs_.begin(), jobs_.end(), [&](const auto& job) {
        return kit::text::toLower(kit::text::trim(job.second->text())) == lower;
      });
      setState([this, known, &name] {
        if (!known) jobs_.push_back({newCustomJobKey(), newController(name)});
        customJob_->setText("");
        dirty_ = true;
      });
      return true;
    }
    // The typed text stays in its field so that it can be shortened or removed.
    setState([this] { error_ = "workforceInvalid"; });
    return false;
  }

  // Looks up people visible to the scope's organization by the trimmed query and replaces the
  // result list. A person picked earlier stays picked, even when the new results do not contain
  // them.
  kit::Future<void> search() {
    // Keeps this state object alive across the await, even if the dialog is removed meanwhile.
    auto self = retain();
    if (!editable()) co_return;
    // Enter in the search field can start a second search while the first still runs. Only the
    // newest ticket may write its results; the older reply returns early and leaves searching_ to
    // the newer one.
    const kit::RequestClock<>::Ticket generation = clock_.begin();
    setState([this] {
      searching_ = true;
      error_.reset();
    });
    std::shared_ptr<parties::PartyDirectory> directory = ref().read(parties::partyDirectoryProvider);
    const std::string query(kit::text::trim(search_->text()));
    std::optional<std::vector<PartyProjection>> found;
    // Any failure leaves `found` empty, which is told apart below from a search that succeeded
    // with no hits.
    try {
      found = co_await directory->findVisible(PartyKind::person, scopeOrganization(widget().scope), query,
                                              std::nullopt);
    } catch (...) {
    }
    // Results that arrive after the scope changed must not refill a form that invalidate() has
    // emptied.
    if (!current() || !clock_.isLatest(generation)) co_return;
    setState([this, &found] {
      // A search without hits still sets searched_, which is what lets save() create a new person.
      // A failed one does not, and it leaves the earlier results in place.
      if (found) {
        results_ = std::move(*found);
        searched_ = true;
      } else {
        error_ = "workforceSearchFailed";
      }
      searching_ = false;
    });
  }

  // The day fields: empty, or valid days in order.
  bool daysValid() const {
    // Each filled day must be valid by itself; the order matters only when both are filled. They
    // are compared as text, and an end equal to the start passes.
    const std::string starts(kit::text::trim(starts_->text())), ends(kit::text::trim(ends_->text()));
    if (!starts.empty() && !validWorkforceDay(starts)) return false;
    if (!ends.empty() && !validWorkforceDay(ends)) return false;
    return starts.empty() || ends.empty() || ends >= starts;
  }

  // Runs in a fixed order: take over a typed job, check the right, validate, prepare the write,
  // lock the form, send, then judge the reply. A retry of a write whose outcome is unknown skips
  // the validation and, while write_ still holds it, the preparation too.
  kit::Future<void> save() {
    auto self = retain();
    // A custom job typed but not yet added is taken over first, so that it is not lost from the
    // payload. If it cannot be added, nothing is sent and the error stays visible. With a write
    // pending this is skipped, because its payload is already fixed.
    if (canWrite() && !busy_ && !confirmation() && !write_.pending() && !addJob()) co_return;
    if (!canWrite() || busy_) co_return;
    // Validation concerns only a form about to be sent for the first time or again after a
    // definite failure.
    if (!confirmation() && !unconfirmed_) {
      if (!form_->validate()) {
        // The empty change only asks for a rebuild after the failed validation.
        setState([] {});
        co_return;
      }
      // A new person may be entered only after a search has succeeded, so that someone already
      // known is found and not created twice. Picking a person satisfies this as well.
      if (creating() && !selected_ && !searched_) {
        setState([this] { error_ = "workforceSearchFirst"; });
        co_return;
      }
    }
    // The payload, the revision and the ids are taken once and captured by value. Sending again
    // therefore repeats the same command without looking at the form, and write_ hands in the
    // request id.
    if (!write_.pending()) {
      std::shared_ptr<WorkforceRepository> repository = ref().read(workforceRepositoryProvider);
      const kit::Json payload = workerCommandPayload(widget().command, values(), widget().worker);
      const std::string command = widget().command;
      const OrganizationId organizationId = scopeOrganization(widget().scope);
      const std::optional<WorkerId> workerId =
          widget().worker ? std::optional<WorkerId>(widget().worker->workerId) : std::nullopt;
      // Create has no worker: it goes out with revision 0 and no worker id. The other commands
      // name the revision this dialog was opened with.
      const std::int64_t revision = widget().worker ? widget().worker->revision : 0;
      write_.prepare([=](const std::string& requestId) {
        return PendingWrite<WorkerWriteResult>::Write([=] {
          return repository->command(command, revision, organizationId, payload, requestId, workerId);
        });
      });
    }
    // Set before the first await, so a second press on save returns at the busy_ check.
    setState([this] {
      busy_ = true;
      error_.reset();
    });
    kit::Future<PendingWrite<WorkerWriteResult>::Sent> sending = write_.sendCaught();
    PendingWrite<WorkerWriteResult>::Sent sent = co_await sending;
    // The context was left while the write was under way: the reply is dropped, onSaved is not
    // called and no state changes.
    if (!current()) co_return;
    std::exception_ptr& failure = sent.failure;
    if (const std::optional<WorkerWriteResult>& saved = sent.value) {
      // A reply counts as success only if the saved worker belongs to this scope's organization
      // and, for an existing worker, has the same id. Otherwise it is handled below as a failure,
      // although the call itself returned.
      const bool ours = scopeRecordHolds(widget().scope, saved->worker.organizationId) &&
                        (!widget().worker || saved->worker.workerId == widget().worker->workerId);
      if (ours) {
        // The finished write is let go first, then the caller gets the saved worker, and only then
        // does the dialog close with true.
        write_.drop();
        if (widget().onSaved) widget().onSaved(saved->worker);
        frame_.close(context(), true);
        co_return;
      }
      failure = std::make_exception_ptr(kit::FormatError("Worker scope changed"));
    }
    // A denial is also reported for the whole scope, besides the error line in this dialog.
    if (isWorkforceFailure(failure, "workforce.access_denied"))
      ref().read(workforceDenialReporterProvider)(widget().scope);
    // One key serves twice: it is the error text shown, and it decides whether the outcome is
    // unknown. If so, the fields remain locked and the button offers to repeat the same write;
    // after any other error the form opens again for changes.
    const std::string key = workforceErrorKey(failure);
    const bool unconfirmed = key == "workforceUnconfirmed";
    write_.settle(unconfirmed);
    setState([this, &key, unconfirmed] {
      error_ = key;
      unconfirmed_ = unconfirmed;
      busy_ = false;
    });
  }

  shared::dialogs::YesNoQuestion discardQuestion() {
    const WorkforceTexts s = WorkforceTexts::of(context());
    return {.title = std::string(s.text("workforceDiscard")),
            .content = std::string(s.text("workforceDiscardHint")),
            .cancel = std::string(s.text("cancel")),
            .confirm = std::string(s.text("workforceDiscard")),
            .keyPrefix = "worker-discard"};
  }

  // Leaving with unsaved edits or an unconfirmed write goes through the discard question, as both
  // would lose something. This path closes with false, whereas a successful save closes with true.
  kit::Future<void> close() {
    auto self = retain();
    kit::Future<bool> closes = frame_.mayClose(*this, busy_, dirty_ || unconfirmed_);
    if (co_await closes) frame_.close(context(), false);
  }

  // The context left the scope: the form empties and the prompt and the dialog go after the frame.
  void invalidate() {
    // Stops when the dialog is gone or the frame reports nothing to leave, so the clearing below
    // is not done for nothing.
    if (!mounted() || !frame_.leave(context())) return;
    // A write prepared for the former scope must not be repeated from here.
    write_.drop();
    results_.clear();
    selected_.reset();
    // Emptied as well as hidden, so that personal data of the former scope does not linger in the
    // controllers. The type and the flags are left as they are.
    for (const Controller& c :
         {name_, notes_, search_, customJob_, email_, phone_, employment_, starts_, ends_})
      c->setText("");
    jobs_.clear();
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    (void)watchScopeRecord(ref());
    // The scope record is watched just above for its effect alone: its change rebuilds this
    // dialog, which is then asked whether it may stay. Nothing below runs for a dialog that may
    // not, so no old worker is drawn.
    if (!frame_.stays(context, current(), [this] { invalidate(); })) return kit::ui::SizedBox::shrink();
    const bool writable =
        ref().watch(workforceCanWriteProvider({.archive = confirmation(), .scope = widget().scope}));
    // The same three conditions as editable(), with the watched right in place of a fresh read.
    const bool isEditable = writable && !busy_ && !unconfirmed_;
    const WorkforceTexts s = WorkforceTexts::of(context);
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    WidgetList fields;
    if (confirmation()) {
      // Archive and restore need a worker: it is used here without a check, for its name.
      fields.push_back(keyed<kit::ui::Text>(
          Key("worker-confirm"), t("workforceConfirmAction") + " " + widget().worker->displayName));
    } else {
      formFields(context, fields, isEditable);
    }
    // "Search first" shows at the search field itself.
    if (error_ && *error_ != "workforceSearchFirst")
      fields.push_back(projects::errorLine(context, t(*error_), "worker-write-error"));

    // A spinner stands in for the label while a write is under way. After an unknown outcome the
    // button says that it repeats the same write, not that it saves the form anew.
    WidgetPtr saveLabel = busy_ ? WidgetPtr(make<material::CircularProgressIndicator>(
                                      std::nullopt, material::ProgressOptions{.strokeWidth = 2, .size = 20}))
                                : make<kit::ui::Text>(t(unconfirmed_ ? "workforceRetrySame" : "save"));
    const std::string& command = widget().command;
    // Any command other than the first three is titled as a restore.
    const std::string title = t(command == "create"    ? "workforceAdd"
                                : command == "update"  ? "workforceEdit"
                                : command == "archive" ? "workforceArchive"
                                                       : "workforceRestore");
    // Saving depends on `writable`, not on isEditable: after an unknown outcome the fields are
    // locked, but the retry must stay possible. mayPop is false as soon as there is something to
    // lose or a write is running, so leaving has to pass close().
    return frame_.dialog(
        {.title = title,
         .content = make<material::Form>(projects::spacedColumn(std::move(fields), 12),
                                         material::FormOptions{.controller = form_}),
         .keyPrefix = "worker",
         .cancelLabel = t("cancel"),
         .saveLabel = std::move(saveLabel),
         .busy = busy_,
         .mayWrite = writable,
         .semanticsIdentifier = "worker-edit-dialog",
         .mayPop = !dirty_ && !unconfirmed_ && !busy_},
        [this] { kit::spawn(close()); }, [this] { kit::spawn(save()); });
  }

 private:
  void personSearch(kit::ui::BuildContext& context, WidgetList& fields, bool isEditable) {
    const WorkforceTexts s = WorkforceTexts::of(context);
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    fields.push_back(make<kit::ui::Text>(t("workforceFindFirst")));
    // Only the button is held back during a running search; Enter still reaches search(), where
    // the ticket sorts out overlapping replies.
    const bool canSearch = isEditable && !searching_;
    // A save refused before the search marks the search field and brings it into view.
    const bool searchFirst = error_ == std::optional<std::string>("workforceSearchFirst");
    fields.push_back(keyed<material::TextField>(
        Key("worker-search"),
        material::TextFieldOptions{
            .controller = search_,
            .decoration = {.labelText = t("workforceSearchPerson"),
                           .errorText = searchFirst ? std::optional<std::string>(t("workforceSearchFirst"))
                                                    : std::nullopt,
                           .suffixIcon = keyed<material::IconButton>(
                               Key("worker-search-button"), "search",
                               material::IconButtonOptions{
                                   .onPressed =
                                       projects::enabledIf(canSearch, [this] { kit::spawn(search()); })})},
            .enabled = isEditable,
            .onSubmitted = [this](const std::string&) { kit::spawn(search()); },
            .semanticsIdentifier = "worker-search"}));
    // Has to follow the search field directly, since it wraps whatever was added last.
    if (searchFirst) fields.back() = make<material::RevealOnShow>(std::move(fields.back()));
    if (searching_) fields.push_back(make<material::LinearProgressIndicator>());
    for (const PartyProjection& party : results_) {
      // The pick is found by its reference, so the mark returns when a later search lists that
      // same reference again.
      const bool chosen = selected_ && selected_->ref == party.ref;
      fields.push_back(keyed<material::ListTile>(
          Key("worker-result-" + party.ref.id().value()),
          material::ListTileOptions{
              .leading = make<kit::ui::Icon>(chosen ? "check_circle" : "person"),
              .title = party.displayName,
              .subtitle = t(party.accountLinked ? "workforceAccountLinked" : "workforceNoAccount"),
              .onTap = projects::enabledIf(isEditable,
                                           [this, party] {
                                             setState([this, &party] {
                                               selected_ = party;
                                               name_->setText(party.displayName);
                                               dirty_ = true;
                                             });
                                           }),
              .enabled = isEditable,
              .selected = chosen,
              .dense = true}));
    }
    // Undoes a pick: the name is emptied and can be typed again. searched_ is kept, so a new
    // person can then be saved without another search.
    if (selected_) {
      fields.push_back(keyed<material::TextButton>(
          Key("worker-new-person"), t("workforceNewPerson"),
          material::ButtonOptions{.onPressed = projects::enabledIf(isEditable, [this] {
                                    setState([this] {
                                      selected_.reset();
                                      name_->setText("");
                                      dirty_ = true;
                                    });
                                  })}));
    }
  }

  // The name can be typed for a new person, or changed for a worker whose person was entered
  // manually and has no linked account. For a picked person it only shows the chosen name, which
  // the payload does not send.
  bool nameEditable() const {
    if (selected_) return false;
    if (const std::optional<OrganizationWorker>& w = widget().worker)
      return w->party.source == "manual" && !w->party.accountLinked;
    return true;
  }

  // Appends the form from top to bottom: person search (create only), name, relation, jobs,
  // employment form, optional details and notes. It is rebuilt from the state on each build, and
  // the texts survive because their controllers belong to the state.
  void formFields(kit::ui::BuildContext& context, WidgetList& fields, bool isEditable) {
    const WorkforceTexts s = WorkforceTexts::of(context);
    const WorkforceOperationsStrings ops = WorkforceOperationsStrings::of(context);
    const WorkerJourneyStrings journey = WorkerJourneyStrings::of(context);
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    const std::string required = t("workforceRequired");
    const std::string invalid = t("workforceInvalid");
    const auto onChanged = [this](const std::string&) { markDirty(); };
    if (creating()) personSearch(context, fields, isEditable);
    fields.push_back(keyed<material::TextFormField>(
        Key("worker-name"),
        material::TextFormFieldOptions{.field = {.controller = name_,
                                                 .decoration = {.labelText = t("workforceName")},
                                                 .readOnly = !nameEditable(),
                                                 .enabled = isEditable,
                                                 .onChanged = onChanged,
                                                 .semanticsIdentifier = "worker-name"},
                                       .validator = shared::controls::requiredText(required)}));
    if (widget().command == "update") fields.push_back(make<kit::ui::Text>(t("workforceIdentityPreserved")));
    // The working relationship.
    std::vector<material::DropdownMenuItem<std::string>> types;
    // The type's name is the menu's value, and choosing one turns it back into the type. The two
    // conversions have to agree, or a choice would fall back to employee.
    for (OrganizationCollaborationType type :
         {OrganizationCollaborationType::employee, OrganizationCollaborationType::collaborator,
          OrganizationCollaborationType::external}) {
      const std::string name(organizationCollaborationTypeName(type));
      types.push_back({name, std::string(s.composedText("workforceRelation", name, "workforceRelation"))});
    }
    fields.push_back(keyed<material::DropdownButton<std::string>>(
        Key("worker-relation"),
        material::DropdownOptions<std::string>{
            .items = std::move(types),
            .value = std::string(organizationCollaborationTypeName(type_)),
            .onChanged = isEditable
                             ? std::function<void(const std::string&)>([this](const std::string& name) {
                                 setState([this, &name] {
                                   type_ = organizationCollaborationTypeFromName(name).value_or(
                                       OrganizationCollaborationType::employee);
                                   dirty_ = true;
                                 });
                               })
                             : std::function<void(const std::string&)>(),
            .decoration = material::InputDecoration{.labelText = t("workforceRelation")},
            .semanticsIdentifier = "worker-relation"}));
    // Job functions: the standard chips, the custom job, one row per job.
    fields.push_back(make<kit::ui::Text>(t("workforceJobs")));
    WidgetList chips;
    for (std::string_view job : kStandardJobs) {
      const std::string key(job);
      const std::string label = std::string(s.composedText("workforceJob", key, "workforceJobs"));
      // A chip has no state of its own: it is on while jobs_ holds its key, so removing the job's
      // row turns the chip off as well.
      chips.push_back(keyed<material::FilterChip>(
          Key("worker-job-" + key), label,
          material::ChipOptions{
              .selected = holdsJob(key),
              .onSelected = isEditable ? std::function<void(bool)>([this, key, label](bool on) {
                setState([&] {
                  // Turning a chip on adds a row with the label in the language now shown; the row
                  // can then be renamed while the key stays. Turning it off drops the row together
                  // with that edited name, and turning it on again starts from the label.
                  if (on && !holdsJob(key)) jobs_.push_back({key, newController(label)});
                  if (!on)
                    jobs_.erase(std::remove_if(jobs_.begin(), jobs_.end(),
                                               [&](const auto& j) { return j.first == key; }),
                                jobs_.end());
                  dirty_ = true;
                });
              })
                                       : std::function<void(bool)>()}));
    }
    fields.push_back(
        make<kit::ui::Wrap>(std::move(chips), kit::ui::WrapOptions{.spacing = 8, .runSpacing = 8}));
    fields.push_back(make<kit::ui::Text>(std::string(ops.text("jobHint"))));
    fields.push_back(make<kit::ui::Row>(WidgetList{
        make<kit::ui::Expanded>(keyed<material::TextField>(
            Key("worker-custom-job"), material::TextFieldOptions{.controller = customJob_,
                                                                 .decoration = {.labelText = std::string(
                                                                                    ops.text("jobName"))},
                                                                 .enabled = isEditable,
                                                                 .onChanged = onChanged,
                                                                 .onSubmitted =
                                                                     [this](const std::string&) {
                                                                       // Enter can arrive while the fields are locked,
                                                                       // hence the check; the button is disabled by
                                                                       // isEditable. The result is not needed here, since
                                                                       // addJob sets the error itself.
                                                                       if (editable()) addJob();
                                                                     },
                                                                 .semanticsIdentifier =
                                                                     "worker-custom-job"})),
        keyed<material::IconButton>(
            Key("worker-add-job"), "add",
            material::IconButtonOptions{.onPressed = projects::enabledIf(isEditable, [this] { addJob(); }),
                                        .tooltip = std::string(ops.text("addJob"))})}));
    // Element keys use the job's key and not its position: after removing the second of three
    // rows, the third keeps its own field and text.
    for (const auto& [key, controller] : jobs_) {
      const std::string jobKey = key;
      fields.push_back(make<kit::ui::Row>(WidgetList{
          make<kit::ui::Expanded>(keyed<material::TextFormField>(
              Key("worker-job-name-" + jobKey),
              material::TextFormFieldOptions{
                  .field = {.controller = controller,
                            .decoration = {.labelText = std::string(ops.text("jobName"))},
                            .enabled = isEditable,
                            .onChanged = onChanged},
                  .validator = [required](const std::string& value) -> std::optional<std::string> {
                    // The same length limit as in addJob, needed again because a row can be edited
                    // afterwards. A blank name and one of 201 code points give the same message.
                    const std::string_view trimmed = kit::text::trim(value);
                    if (trimmed.empty() || kit::text::codePointLength(trimmed) > kLongestJobName)
                      return required;
                    return std::nullopt;
                  }})),
          keyed<material::IconButton>(
              Key("worker-remove-job-" + jobKey), "close",
              material::IconButtonOptions{.onPressed = projects::enabledIf(isEditable,
                                                                           [this, jobKey] {
                                                                             setState([this, &jobKey] {
                                                                               std::erase_if(
                                                                                   jobs_, [&](const auto& j) {
                                                                                     return j.first == jobKey;
                                                                                   });
                                                                               dirty_ = true;
                                                                             });
                                                                           }),
                                          .tooltip = std::string(ops.text("removeJob"))})}));
    }
    // The employment form: one of the offered values, or "other" with a free text.
    std::vector<material::DropdownMenuItem<std::string>> forms;
    for (std::string_view form : kEmploymentForms)
      forms.push_back({std::string(form), std::string(journey.text(form))});
    // The text in employment_ is the only record of the choice, and the menu is derived from it. A
    // stored text that is not among the offered forms shows as "other" with the free field below,
    // so it is neither hidden nor replaced until someone changes it.
    const std::string employment = employment_->text();
    const bool offered = isOfferedEmploymentForm(employment);
    fields.push_back(keyed<material::DropdownButton<std::string>>(
        Key("worker-employment-form"),
        material::DropdownOptions<std::string>{
            .items = std::move(forms),
            .value = offered ? employment : std::string("other"),
            .onChanged = isEditable
                             ? std::function<void(const std::string&)>([this](const std::string& form) {
                                 setState([this, &form] {
                                   // Choosing "other" empties the text for free input, so the word
                                   // "other" itself is not written here. An offered form is stored
                                   // under its own name.
                                   employment_->setText(form == "other" ? std::string() : form);
                                   dirty_ = true;
                                 });
                               })
                             : std::function<void(const std::string&)>(),
            .decoration = material::InputDecoration{.labelText = std::string(journey.text("employment"))},
            .semanticsIdentifier = "worker-employment-form"}));
    if (!offered || employment == "other") {
      fields.push_back(keyed<material::TextField>(
          Key("worker-employment-other"),
          material::TextFieldOptions{.controller = employment_,
                                     .decoration = {.labelText = std::string(journey.text("other"))},
                                     .enabled = isEditable,
                                     .onChanged = onChanged,
                                     .semanticsIdentifier = "worker-employment-other"}));
    }
    if (creating()) fields.push_back(make<kit::ui::Text>(std::string(journey.text("onboarding"))));
    // The optional contact and employment days.
    WidgetList optional;
    const std::pair<const char*, Controller> roleFields[] = {
        {"email", email_}, {"phone", phone_}, {"startsOn", starts_}, {"endsOn", ends_}};
    // The name serves as text key, as part of the element key and as the test for a day field, so
    // renaming an entry touches all three.
    for (const auto& [name, controller] : roleFields) {
      const bool day = std::string_view(name) == "startsOn" || std::string_view(name) == "endsOn";
      material::TextFormFieldOptions options{
          .field = {.controller = controller,
                    .decoration = {.labelText = std::string(ops.text(name))},
                    .enabled = isEditable,
                    .onChanged = onChanged,
                    .semanticsIdentifier = std::string("worker-role-") + name}};
      // Both day fields check the pair, so an end before the start marks both of them, and so does
      // one invalid day.
      if (day) {
        options.validator = [this, invalid](const std::string&) -> std::optional<std::string> {
          if (!daysValid()) return invalid;
          return std::nullopt;
        };
      }
      optional.push_back(
          keyed<material::TextFormField>(Key(std::string("worker-role-") + name), std::move(options)));
    }
    // The texts live in this state's controllers, so what was typed here goes into the payload
    // whether the group is open or folded.
    fields.push_back(keyed<material::ExpansionTile>(
        Key("worker-optional"), std::string(ops.text("optional")), std::move(optional),
        material::ExpansionTileOptions{
            .controller = optionalGroup_, .maintainState = true, .semanticsIdentifier = "worker-optional"}));
    fields.push_back(keyed<material::TextField>(
        Key("worker-notes"), material::TextFieldOptions{.controller = notes_,
                                                        .decoration = {.labelText = t("workforceNotes")},
                                                        .keyboardType = kit::ui::TextInputType::multiline,
                                                        .enabled = isEditable,
                                                        .maxLines = 3,
                                                        .minLines = 3,
                                                        .onChanged = onChanged,
                                                        .semanticsIdentifier = "worker-notes"}));
  }

  std::shared_ptr<material::FormController> form_ = std::make_shared<material::FormController>();
  std::shared_ptr<material::ExpansionTileController> optionalGroup_ =
      std::make_shared<material::ExpansionTileController>();
  Controller name_ = newController(), notes_ = newController(), search_ = newController(),
             customJob_ = newController(), email_ = newController(), phone_ = newController(),
             employment_ = newController(), starts_ = newController(), ends_ = newController();
  // Key and name field of each job, in the order of the rows and of the payload. Keys are expected
  // to be unique: chips check holdsJob first and custom jobs get a new key, and both removal and
  // the rows' element keys rely on it.
  std::vector<std::pair<std::string, Controller>> jobs_;
  OrganizationCollaborationType type_ = OrganizationCollaborationType::employee;
  // Set only by tapping a result; while it is set the name is read-only and create refers to this
  // person.
  std::optional<PartyProjection> selected_;
  std::vector<PartyProjection> results_;
  bool busy_ = false;
  bool dirty_ = false;
  // Set when the last write ended with "workforceUnconfirmed"; it locks the fields until a retry
  // gives a definite answer.
  bool unconfirmed_ = false;
  bool searching_ = false;
  // A search has succeeded at least once in this dialog, with or without hits.
  bool searched_ = false;
  // A text key, not a text: build() translates it, and "workforceSearchFirst" is shown at the
  // search field and not in the error line.
  std::optional<std::string> error_;
  kit::RequestClock<> clock_;
  // Holds at most the one write that save() prepared, and draws its request id from the generator
  // given here.
  PendingWrite<WorkerWriteResult> write_{[] { return newOperationRequestId(); }};
  shared::dialogs::DialogCloseFrame frame_;
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> WorkerEditDialog::createState() const {
  return std::make_unique<WorkerEditDialogState>();
}

// Archive, restore and update need the worker they act on; create passes none. The dialog closes
// with true after a save and with false when it is left by cancelling.
kit::Future<std::optional<bool>> showWorkerEditDialog(kit::ui::BuildContext& context, WorkforceScope scope,
                                                      std::string command,
                                                      std::optional<OrganizationWorker> worker,
                                                      WorkerSaved onSaved) {
  // Captures by value, because the builder is handed to the route and must not depend on this
  // function's parameters.
  material::Route::Builder builder = [scope, command, worker, onSaved](kit::ui::BuildContext&) -> WidgetPtr {
    return make<WorkerEditDialog>(scope, command, worker, onSaved);
  };
  // A tap beside the dialog does not dismiss it, so input is not lost without the discard
  // question.
  return material::showDialog<bool>(context, std::move(builder),
                                    material::DialogOptions{.barrierDismissible = false});
}

}  // namespace talvaris::workforce
