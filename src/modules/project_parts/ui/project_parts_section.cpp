// The project parts section, its history and approval dialogs, the part card import and the downloads.
#include "src/modules/project_parts/ui/project_parts_section.h"

#include "kit/async/helpers.h"
#include "kit/async/request_clock.h"
#include "kit/core/weak_ref.h"
#include "kit/os/announced_file_reader.h"
#include "kit/os/file_picker.h"
#include "kit/state/provider_container.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/core/platform_port_providers.h"
#include "src/modules/project_parts/logic/part_command_outcome.h"
#include "src/modules/project_parts/logic/part_fields.h"
#include "src/modules/project_parts/logic/project_parts_providers.h"
#include "src/modules/project_parts/model/brevanto_part_card.h"
#include "src/modules/project_parts/model/project_part_output.h"
#include "src/modules/project_parts/texts/project_part_strings.h"
#include "src/modules/project_parts/ui/part_fields_form.h"
#include "src/modules/project_parts/ui/project_part_cad_dialog.h"
#include "src/modules/project_parts/ui/project_part_cad_summary.h"
#include "src/modules/project_parts/ui/project_part_creator.h"
#include "src/modules/project_parts/ui/result_choice_dialog.h"
#include "src/modules/projects/logic/project_providers.h"
#include "src/modules/projects/ui/project_dialog_scope_boundary.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/platform/pending_write.h"
#include "src/shared/dialogs/owned_dialog_routes.h"

namespace talvaris::project_parts {
namespace {

using namespace kit::ui::widget_names;
using projects::enabledIf;
using projects::ProjectScope;

// The request id is already in the command when it gets here: save() builds the template without
// one, and its factory adds it for each send. The store's future is returned as it is, so a
// rejected command surfaces at the co_await in retry().
kit::Future<ProjectPart> sendPartCommand(std::shared_ptr<ProjectPartStore> store,
                                         ProjectPartCommand command) {
  return store->command(std::move(command));
}

// Joins both epochs and the project id into one text for the widget keys of the part tiles. With
// scope epoch 3, snapshot epoch 7 and project p1 the result is "3|7|p1", so a new epoch alone
// already gives different keys.
std::string scopeKey(const ProjectScope& scope, const ProjectId& projectId) {
  return std::to_string(scope.epoch) + "|" + std::to_string(scope.snapshot.epoch) + "|" + projectId.value();
}

// State behind the parts section. Each action is a coroutine that records what it was started for
// in Opened, waits for a dialog, file or read, and goes on only if active() still accepts that
// record. The resulting payload goes through save(), which prepares one pending write, and
// retry(), which sends it. busy_ and write_ together decide whether another write may start, and
// reload() brings the result into the list that build() draws.
class PartsSectionState final : public kit::ui::ConsumerState<ProjectPartsSection> {
 public:
  // What a dialog, a read or a write was started for.
  struct Opened {
    ProjectScope scope;
    ProjectId projectId;
    kit::RequestClock<>::Ticket ticket;
  };

  // --- Scope, rights and lifecycle ----------------------------------------------------------------------

  bool current() { return mounted() && scopeRecordIsCurrent(ref(), widget().scope); }
  // Reads the clock without advancing it, so several actions can be open side by side with the
  // same ticket. A ticket goes stale when didUpdateWidget() or dispose() invalidates the clock.
  Opened opened() { return Opened{widget().scope, widget().projectId, clock_.current()}; }
  // To be asked again after each co_await, before state, context or dialogs are touched. The
  // ticket covers what the comparison cannot: if the section goes from project A to B and back to
  // A, scope and project match again, but an action from the first visit still holds an old ticket
  // and stops.
  bool active(const Opened& o) {
    return current() && widget().scope == o.scope && widget().projectId == o.projectId &&
           clock_.isLatest(o.ticket);
  }
  // A form of active() that may outlive this state, for dialogs that keep the predicate. It holds
  // a weak reference instead of this, so once the state is gone it answers false rather than
  // reaching into freed memory.
  std::function<bool()> validFor(const Opened& o) {
    return [weak = weak_.get(), o] {
      PartsSectionState* state = weak.get();
      return state != nullptr && state->active(o);
    };
  }
  // Asks for the right at the moment of the call with read(), which suits event handlers. build()
  // uses watch() on the same provider instead, so that the buttons follow a change of rights.
  bool mayWrite(bool archive) {
    return widget().writable && current() &&
           ref().read(projects::projectCanWriteProvider({.archive = archive, .scope = widget().scope}));
  }
  // A write that failed but is kept for resending also counts as not idle. Until it is retried or
  // discarded no new command may replace it, which is why the editing buttons stay disabled while
  // the retry row is shown.
  bool idle() const { return !busy_ && !write_.pending(); }

  void didUpdateWidget(const ProjectPartsSection& old) override {
    // A rebuild that changes something else, such as writable, leaves open dialogs, the pending
    // write and the loaded pages alone.
    if (old.scope == widget().scope && old.projectId == widget().projectId) return;
    // Everything tied to the previous project is dropped here. Invalidating the clock makes
    // running actions stop at their next active() check, and since they then return without
    // resetting busy_, it has to be reset here. The cursors restart at the first page because they
    // name parts of the old project. includeArchived_ is kept.
    clock_.invalidate();
    routes_.dismiss(mounted() ? &context() : nullptr);
    write_.drop();
    pendingCommand_.clear();
    errorKey_.reset();
    busy_ = false;
    cursors_ = {std::nullopt};
  }
  void dispose() override {
    // Running coroutines may still resume after this point, so their tickets are made stale first.
    // The routes are dismissed without a context, as this state's own is on its way out.
    clock_.invalidate();
    routes_.dismiss(nullptr);
  }

  // Invalidates the provider itself rather than one key, because a write can shift parts between
  // pages and the list may have several pages on screen.
  void reload() { ref().container().invalidate(projectPartsProvider); }

  // Shows `content` as one of the section's dialogs, under the section's scope boundary.
  template <class T>
  kit::Future<std::optional<T>> showOwned(std::function<WidgetPtr(kit::ui::BuildContext&)> content,
                                          bool dismissible) {
    // The scope is copied when the dialog opens, so the boundary keeps comparing against the scope
    // the dialog was opened for, even if the widget receives another one later.
    const ProjectScope scope = widget().scope;
    // The route's builder can run again after this state is gone, hence the weak reference. While
    // the state exists, the builder registers the dialog's context with routes_, which is what
    // lets didUpdateWidget() and dispose() close the dialog. Content shown without this step would
    // stay open over a different project.
    material::Route::Builder builder = [weak = weak_.get(), scope,
                                        content](kit::ui::BuildContext& c) -> WidgetPtr {
      if (PartsSectionState* state = weak.get()) state->routes_.own(c);
      return make<projects::ProjectDialogScopeBoundary>(scope, content(c));
    };
    material::DialogOptions options{.barrierDismissible = dismissible};
    return material::showDialog<T>(context(), std::move(builder), std::move(options));
  }

  // Stores a text key and the table it belongs to, not the finished text; build() looks it up.
  // Both fields must change together, or the key would be searched for in the wrong table.
  void setError(std::string key, bool projectsText) {
    setState([this, &key, projectsText] {
      errorKey_ = std::move(key);
      errorFromProjects_ = projectsText;
    });
  }

  // --- Writes -------------------------------------------------------------------------------------------

  kit::Future<void> save(kit::Json payload, std::string command, std::optional<ProjectPart> part) {
    // The handle stays in the coroutine frame and keeps this object alive across suspension. It
    // does not keep the widget mounted, so the checks after each co_await are still needed.
    auto self = retain();
    // Archiving and restoring are governed by a separate right from editing, so the command name
    // selects which one mayWrite() asks for.
    const bool archive = command == "archive" || command == "restore";
    // Approval is the backend's right of the part (canApproveCad), not the right to edit projects.
    const bool allowed = command == "approve_cad" ? widget().writable : mayWrite(archive);
    // Rights and state are checked again here because time has passed since the button was drawn,
    // often with a dialog open in between. A refusal returns silently and leaves write_ untouched,
    // so a command waiting to be resent is not overwritten.
    if (!current() || busy_ || write_.pending() || !allowed) co_return;
    const std::optional<OrganizationId> organizationId = projects::projectScopeOrganization(widget().scope);
    if (!organizationId) co_return;
    std::shared_ptr<ProjectPartStore> store = ref().read(projectPartStoreProvider);
    // The template for the write. The expected revision is the one of the part the user acted on:
    // editing a part shown at revision 4 sends 4, even if the list has reloaded since. A new part
    // has no id and sends 0.
    ProjectPartCommand prepared{.command = command,
                                .expectedRevision = part ? part->revision() : 0,
                                .organizationId = *organizationId,
                                .partId = part ? std::optional<ProjectPartId>(part->partId()) : std::nullopt,
                                .payload = std::move(payload),
                                .projectId = widget().projectId,
                                .requestId = {}};
    // The factory captures the store and the template by value, so a later resend does not depend
    // on the widget or on what the list shows by then. Each call copies the template before
    // filling in the request id it is given, leaving the template itself unchanged.
    write_.prepare([store, prepared](const std::string& requestId) {
      ProjectPartCommand sent = prepared;
      sent.requestId = requestId;
      return PendingWrite<ProjectPart>::Write([store, sent] { return sendPartCommand(store, sent); });
    });
    // Must be set before retry(), which uses the name to interpret a failure.
    pendingCommand_ = command;
    co_await retry();
  }

  // Sends the prepared write, both the first time from save() and later from the retry button. It
  // builds nothing itself, so without a pending write it returns at once.
  kit::Future<void> retry() {
    auto self = retain();
    if (!write_.pending() || !current() || busy_) co_return;
    const Opened o = opened();
    // busy_ goes up before the send suspends, so a second click finds it set and returns. An old
    // error is removed at the same time, since it described the previous attempt.
    setState([this] {
      busy_ = true;
      errorKey_.reset();
    });
    std::exception_ptr failure;
    try {
      (void)co_await write_.send();
    } catch (...) {
      // The exception is stored rather than handled here, so that the active() check below comes
      // first for success and failure alike. A failure that belongs to a project the user has left
      // must not show up in the current one.
      failure = std::current_exception();
    }
    if (!active(o)) co_return;
    if (!failure) {
      // The command is confirmed, so nothing is left to resend. Dropping the write before the
      // rebuild makes the retry row disappear and lets idle() become true again.
      write_.drop();
      setState([this] {
        pendingCommand_.clear();
        busy_ = false;
      });
      reload();
      co_return;
    }
    // Has to run before pendingCommand_ is cleared below, because the same failure can be judged
    // differently depending on the command.
    const PartCommandOutcome outcome = partCommandOutcome(pendingCommand_, failure);
    if (outcome.denied) ref().read(projects::projectDenialReporterProvider)(widget().scope);
    // keepsCommand decides whether the user may send the same command again. The name in
    // pendingCommand_ follows that decision, so it stays filled for the retry row and is emptied
    // when the command is given up.
    write_.settle(outcome.keepsCommand);
    if (!outcome.keepsCommand) pendingCommand_.clear();
    setState([this, &outcome] {
      errorKey_ = outcome.key;
      errorFromProjects_ = outcome.projectsText;
      busy_ = false;
    });
    // On a conflict the revision on screen is no longer the one to build on, so the list is read
    // again and the next edit starts from the current part.
    if (outcome.conflict) reload();
  }

  // Giving up a pending write does not undo it: the command may have reached the store even though
  // no answer came back. The list is therefore reloaded to show what was really stored.
  void discardPending() {
    write_.drop();
    setState([this] {
      pendingCommand_.clear();
      errorKey_.reset();
    });
    reload();
  }

  // --- Dialogs ------------------------------------------------------------------------------------------

  kit::Future<void> edit(std::optional<ProjectPart> part) {
    // The flow shared by the dialog actions: record what it is for, show the dialog, stop on an
    // empty result or a stale record, then save. The part is held by value, so a reload during the
    // dialog does not change the revision that will be sent.
    auto self = retain();
    if (!current()) co_return;
    const Opened o = opened();
    kit::Future<std::optional<kit::Json>> editing = showOwned<kit::Json>(
        [part](kit::ui::BuildContext&) {
          return make<PartFieldsForm>(PartFieldsFormOptions{.existing = part});
        },
        false);
    std::optional<kit::Json> payload = co_await editing;
    if (!payload || !active(o)) co_return;
    co_await save(std::move(*payload), part ? "update" : "create", part);
  }

  kit::Future<void> chooseResult(std::optional<ProjectPart> part) {
    auto self = retain();
    std::shared_ptr<ProjectPartResultSource> source = ref().read(projectPartResultSourceProvider);
    // Unlike edit(), this also insists on idle() before opening, so the choice dialog does not
    // appear while another write is running or waiting.
    if (source == nullptr || !current() || !idle()) co_return;
    const Opened o = opened();
    const ProjectScope scope = widget().scope;
    const ProjectId projectId = widget().projectId;
    kit::Future<std::optional<kit::Json>> choosing = showOwned<kit::Json>(
        [source, scope, projectId, part](kit::ui::BuildContext&) {
          return make<ResultChoiceDialog>(ResultChoiceOptions{
              .source = source, .scope = scope, .projectId = projectId, .existing = part});
        },
        false);
    std::optional<kit::Json> payload = co_await choosing;
    if (!payload || !active(o)) co_return;
    // The same dialog serves two cases: with a part the chosen result is attached to it, without
    // one it becomes a new part.
    co_await save(std::move(*payload), part ? "attach_output" : "create", part);
  }

  kit::Future<void> createWithTool(std::optional<ProjectPart> part) {
    auto self = retain();
    const ProjectPartCreator creator = ref().read(projectPartCreatorProvider);
    // The provider's default is an empty function, so this must be tested before the call; calling
    // an empty std::function throws.
    if (!creator || !current()) co_return;
    const Opened o = opened();
    // The creator gets the context and shows its own interface, so it does not pass through
    // showOwned() and is not registered with routes_ here. The active() check afterwards is what
    // keeps a late result out of another project.
    kit::Future<std::optional<ProjectPartCreation>> creating = creator(context(), part, widget().scope);
    std::optional<ProjectPartCreation> creation = co_await creating;
    if (!creation || !active(o)) co_return;
    co_await save(creation->payload(), part ? "update" : "create", part);
  }

  kit::Future<void> approveCad(ProjectPart part) {
    auto self = retain();
    if (!current()) co_return;
    const Opened o = opened();
    // Copied before the dialog opens, so the summary shown with the question belongs to the same
    // part revision that approve_cad will send.
    const std::optional<ProjectPartCadReview> review = part.cadReview();
    kit::Future<std::optional<bool>> asking = showOwned<bool>(
        [review](kit::ui::BuildContext& c) -> WidgetPtr {
          kit::ui::BuildContext* at = &c;
          WidgetList content{make<kit::ui::Text>(partText(c, "cadApproveQuestion"))};
          if (review) content.push_back(make<ProjectPartCadSummary>(*review));
          return make<material::AlertDialog>(material::AlertDialogOptions{
              .title = partText(c, "cadApprove"),
              .content = projects::spacedColumn(std::move(content), 12),
              .actions = {kit::ui::keyed<material::TextButton>(
                              kit::ui::Key("part-approve-cancel"), projects::projectText(c, "cancel"),
                              material::ButtonOptions{
                                  .onPressed = [at] { material::Navigator::of(*at).pop(); }}),
                          kit::ui::keyed<material::FilledButton>(
                              kit::ui::Key("part-approve-confirm"), partText(c, "cadApprove"),
                              material::ButtonOptions{
                                  .onPressed = [at] { material::Navigator::of(*at).pop(true); }})},
              .layout = {.width = 480, .semanticsIdentifier = "part-approve"}});
        },
        true);
    const std::optional<bool> yes = co_await asking;
    // Cancel and a click outside the dialog both give no value, which counts as no. Approval needs
    // the explicit true from the confirm button.
    if (!yes.value_or(false) || !active(o)) co_return;
    co_await save(kit::Json::object(), "approve_cad", part);
  }

  kit::Future<void> configureCad(ProjectPart part) {
    auto self = retain();
    if (!current()) co_return;
    const Opened o = opened();
    // The dialog receives the predicate so it can check for itself, during its own work, whether
    // the section still shows this project.
    const std::function<bool()> valid = validFor(o);
    kit::Future<std::optional<kit::Json>> configuring = showOwned<kit::Json>(
        [part, valid](kit::ui::BuildContext&) { return make<ProjectPartCadDialog>(part, valid); }, false);
    std::optional<kit::Json> chosen = co_await configuring;
    if (!chosen || !active(o)) co_return;
    co_await save(std::move(*chosen), "attach_cad", part);
  }

  // Reads first and opens the dialog afterwards, so a failed read shows an error line in the
  // section instead of an empty dialog. It leaves busy_ alone, since reading versions does not
  // stand in the way of a write.
  kit::Future<void> history(ProjectPart part) {
    auto self = retain();
    if (!current()) co_return;
    const Opened o = opened();
    std::vector<ProjectPartVersion> versions;
    try {
      std::shared_ptr<ProjectPartStore> store = ref().read(projectPartStoreProvider);
      kit::Future<std::vector<ProjectPartVersion>> reading =
          store->history(part.organizationId(), widget().projectId, part.partId());
      versions = co_await reading;
    } catch (...) {
      if (active(o)) setError("unconfirmed", false);
      co_return;
    }
    if (!active(o)) co_return;
    kit::Future<std::optional<bool>> showing = showOwned<bool>(
        [versions](kit::ui::BuildContext& c) -> WidgetPtr {
          kit::ui::BuildContext* at = &c;
          WidgetList tiles;
          for (const ProjectPartVersion& version : versions) {
            tiles.push_back(kit::ui::keyed<material::ListTile>(
                kit::ui::Key("part-version-" + std::to_string(version.revision)),
                material::ListTileOptions{
                    .title = std::to_string(version.revision) + " · " + version.name,
                    .subtitle = std::to_string(version.quantity) + " · " + version.createdAt,
                    .dense = true}));
            // The summary goes below the tile of its version, and versions without a review get
            // just the tile. The list keeps the order in which the store returned it.
            if (version.cadReview)
              tiles.push_back(make<kit::ui::Padding>(kit::ui::EdgeInsets::only(16, 0, 16, 8),
                                                     make<ProjectPartCadSummary>(*version.cadReview)));
          }
          return make<material::AlertDialog>(material::AlertDialogOptions{
              .title = partText(c, "history"),
              .content = projects::spacedColumn(std::move(tiles), 2),
              .actions = {kit::ui::keyed<material::TextButton>(
                  kit::ui::Key("part-history-close"), projects::projectText(c, "close"),
                  material::ButtonOptions{.onPressed = [at] { material::Navigator::of(*at).pop(); }})},
              .layout = {.width = 500, .maxHeightFactor = 0.9, .semanticsIdentifier = "part-history"},
              .scrollable = true});
        },
        true);
    (void)co_await showing;
  }

  // Fetches one output file and hands it to the saver. Failures of either step end in a snack bar
  // rather than errorKey_, because that line reports on commands and card reading.
  kit::Future<void> download(ProjectPart part, ProjectPartOutputFile file) {
    auto self = retain();
    const ProjectPartFileSaver saver = ref().read(projectPartFileSaverProvider);
    if (!saver || !current()) co_return;
    const Opened o = opened();
    try {
      std::shared_ptr<ProjectPartStore> store = ref().read(projectPartStoreProvider);
      // The revision is part of the request, so the file comes from the revision whose button was
      // pressed, even if the part has been changed since.
      ProjectPartDownload asked{.organizationId = part.organizationId(),
                                .projectId = widget().projectId,
                                .partId = part.partId(),
                                .revision = part.revision(),
                                .artifactId = file.artifactId};
      kit::Future<ProjectPartFile> downloading = store->download(std::move(asked));
      ProjectPartFile downloaded = co_await downloading;
      // Checked before saving, so a download that finishes after the user has moved to another
      // project does not bring up a save step there.
      if (!active(o)) co_return;
      kit::Future<void> saving = saver(std::move(downloaded));
      co_await saving;
    } catch (...) {
      if (active(o))
        (void)material::ScaffoldMessenger::of(context()).showSnackBar(
            {.content = partText(context(), "downloadFailed"),
             .semanticsIdentifier = "part-download-failed"});
    }
  }

  // Picks a part card, reads and decodes it, then opens the fields form with its values. The card
  // itself writes nothing: a part is created from what the form returns after the user has
  // confirmed it.
  kit::Future<void> importBrevanto() {
    auto self = retain();
    if (!current() || !idle() || !mayWrite(false)) co_return;
    const Opened o = opened();
    // Stricter than active(), because the section can lose its writable flag while the file picker
    // is open. Capturing this is sound here, as self outlives every await that uses the predicate.
    const auto live = [this, o] { return active(o) && widget().writable; };
    setState([this] {
      busy_ = true;
      errorKey_.reset();
    });
    std::optional<kit::Json> values;
    try {
      std::shared_ptr<kit::FilePicker> picker = ref().read(appFilePickerProvider);
      kit::OpenFileOptions open;
      // The filter works on the json ending, so other JSON files can be picked too. Whether the
      // content is a part card is decided when it is decoded.
      open.filters = {kit::FileTypeFilter{"Talvaris Brevanto (.brevanto-part.json)", {"json"}}};
      kit::Future<std::optional<kit::PickedFile>> picking = picker->pickFileToOpen(std::move(open));
      std::optional<kit::PickedFile> file = co_await picking;
      // A cancelled picker gives no file. values then stays empty, no error is set, and the
      // function ends after busy_ has been cleared.
      if (file && live()) {
        // The announced size is checked before reading, so an oversized file is refused without
        // loading it. Sizes from 1 up to and including kBrevantoCardByteLimit pass; 0 is refused
        // as an empty card.
        if (!file->openRead || file->size < 1 || file->size > kBrevantoCardByteLimit)
          throw kit::FormatError("Invalid BREVANTO card size");
        kit::Future<kit::PickedFileRead> reading = kit::readAnnouncedFile(std::move(*file), live);
        kit::PickedFileRead read = co_await reading;
        // An abandoned read means live() turned false on the way and is not an error. A read that
        // was not abandoned but has no bytes is incomplete and is reported like an invalid card.
        if (!read.abandoned && live()) {
          if (!read.bytes) throw kit::FormatError("Incomplete BREVANTO card");
          values = decodeBrevantoPartCard(*read.bytes);
        }
      }
    } catch (...) {
      if (live()) setError("brevantoInvalid", false);
    }
    // live() would be the wrong test here: if writable was lost meanwhile, busy_ would stay set.
    // For a different scope or project nothing is done, as didUpdateWidget() has already reset the
    // flag. It must be cleared before the save() below, which returns at once while busy_ is set.
    if (current() && widget().scope == o.scope && widget().projectId == o.projectId)
      setState([this] { busy_ = false; });
    if (!values || !live()) co_return;
    kit::Future<std::optional<kit::Json>> confirming = showOwned<kit::Json>(
        [values](kit::ui::BuildContext& c) {
          return make<PartFieldsForm>(
              PartFieldsFormOptions{.initialValues = values,
                                    .header = kit::ui::keyed<kit::ui::Text>(kit::ui::Key("part-card-confirm"),
                                                                            partText(c, "brevantoConfirm"))});
        },
        false);
    std::optional<kit::Json> payload = co_await confirming;
    if (!payload || !live()) co_return;
    co_await save(std::move(*payload), "create", std::nullopt);
  }

  // --- Rows ---------------------------------------------------------------------------------------------

  struct Hooks {
    bool canWrite = false;
    bool canArchive = false;
    bool comparator = false;
    bool source = false;
    bool creator = false;
    bool saver = false;
    ProjectPartToolEditorSupport toolEditor;
  };

  WidgetPtr partTile(kit::ui::BuildContext& context, const ProjectPartStrings& s, const ProjectPart& part,
                     const Hooks& hooks) {
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    const auto p = [&context](std::string_view key) { return projects::projectText(context, key); };
    const std::string id = part.partId().value();  // the tile's widget keys
    const bool archived = part.isArchived();
    const std::optional<ProjectPartCadReview> review = part.cadReview();
    const auto button = [](const std::string& key, std::string label, bool enabled, std::function<void()> run,
                           bool filled = false) -> WidgetPtr {
      material::ButtonOptions options{.onPressed = enabledIf(enabled, std::move(run))};
      if (filled)
        return kit::ui::keyed<material::FilledButton>(kit::ui::Key(key), std::move(label),
                                                      std::move(options));
      return kit::ui::keyed<material::TextButton>(kit::ui::Key(key), std::move(label), std::move(options));
    };
    WidgetList actions;
    // An archived part loses its editing actions and keeps restore, history and file downloads.
    if (!archived) {
      actions.push_back(
          button("part-edit-" + id, t("editPart"), hooks.canWrite, [this, part] { kit::spawn(edit(part)); }));
      if (hooks.canWrite && hooks.comparator)
        actions.push_back(
            button("part-cad-" + id, t("cadTitle"), true, [this, part] { kit::spawn(configureCad(part)); }));
      // Tests widget().writable and idle() instead of hooks.canWrite, matching the rule in save():
      // someone without the right to edit the project may still approve. The review must exist and
      // be ready, otherwise there is nothing to approve.
      if (widget().writable && idle() && part.canApproveCad() && review &&
          review->state == ProjectCadReviewState::ready)
        actions.push_back(button(
            "part-approve-" + id, t("cadApprove"), true, [this, part] { kit::spawn(approveCad(part)); },
            true));
      if (hooks.source)
        actions.push_back(button("part-choose-" + id, t("chooseResult"), hooks.canWrite,
                                 [this, part] { kit::spawn(chooseResult(part)); }));
      // toolEditor can be empty, so it is tested before it is called. It then decides for this
      // part whether the tool can edit it.
      if (hooks.creator && hooks.toolEditor && hooks.toolEditor(part))
        actions.push_back(button("part-creator-" + id, t("creator"), hooks.canWrite,
                                 [this, part] { kit::spawn(createWithTool(part)); }));
    }
    // Serves as command name, widget key part and text key at once, so these strings must stay in
    // line with the names save() compares against.
    const std::string archiveCommand = archived ? "restore" : "archive";
    actions.push_back(button(
        "part-" + archiveCommand + "-" + id, p(archiveCommand), hooks.canArchive,
        [this, part, archiveCommand] { kit::spawn(save(kit::Json::object(), archiveCommand, part)); }));
    actions.push_back(
        button("part-history-" + id, t("history"), true, [this, part] { kit::spawn(history(part)); }));
    if (const std::optional<kit::Json> output = part.output())
      for (const ProjectPartOutputFile& file : outputFiles(*output))
        actions.push_back(kit::ui::keyed<material::OutlinedButton>(
            kit::ui::Key("part-file-" + id + "-" + file.artifactId.value()), file.safeFileName,
            material::ButtonOptions{
                .onPressed = enabledIf(hooks.saver, [this, part, file] { kit::spawn(download(part, file)); }),
                .icon = make<kit::ui::Icon>("download")}));
    WidgetList content;
    if (review) content.push_back(make<ProjectPartCadSummary>(*review));
    if (const std::optional<std::string> notes = part.notes()) content.push_back(make<kit::ui::Text>(*notes));
    content.push_back(
        make<kit::ui::Wrap>(std::move(actions), kit::ui::WrapOptions{.spacing = 8, .runSpacing = 8}));
    std::vector<std::string> facts;
    if (const std::optional<std::string> material = part.material()) facts.push_back(*material);
    if (const std::optional<double> thickness = part.thickness())
      facts.push_back(thicknessText(*thickness, s.language()) + " mm");
    if (archived) facts.push_back(p("archived"));
    std::string subtitle;
    // The separator is added once something is in front of it. The facts "steel" and "archived"
    // give "steel · archived", and a part without facts gets an empty subtitle.
    for (const std::string& fact : facts) subtitle += (subtitle.empty() ? "" : " · ") + fact;
    // The revision is part of the key, so a changed part gets a new tile instead of inheriting the
    // state of the old one. Scope and project are included to keep equal part ids from different
    // projects apart.
    return kit::ui::keyed<material::ExpansionTile>(
        kit::ui::Key("part-" + scopeKey(widget().scope, widget().projectId) + "|" + id + "|" +
                     std::to_string(part.revision())),
        part.name() + " · " + std::to_string(part.quantity()),
        WidgetList{make<kit::ui::Padding>(
            kit::ui::EdgeInsets::only(16, 0, 16, 12),
            projects::spacedColumn(std::move(content), 8, kit::ui::CrossAxisAlignment::start))},
        material::ExpansionTileOptions{.subtitle = subtitle, .semanticsIdentifier = "part-" + id});
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    (void)watchScopeRecord(ref());
    // Draws nothing for an outdated scope, so parts of a project that is no longer current do not
    // stay visible. The watch above triggers the rebuild once the record changes.
    if (!current()) return kit::ui::SizedBox::shrink();
    const ProjectScope& scope = widget().scope;
    const ProjectPartStrings s = ProjectPartStrings::of(context);
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    const auto p = [&context](std::string_view key) { return projects::projectText(context, key); };
    const material::ThemeData& theme = material::Theme::of(context);
    const bool writable = widget().writable;
    const bool manage =
        writable && ref().watch(projects::projectCanWriteProvider({.archive = false, .scope = scope}));
    const bool archive =
        writable && ref().watch(projects::projectCanWriteProvider({.archive = true, .scope = scope}));
    Hooks hooks{.canWrite = manage && idle(),
                .canArchive = archive && idle(),
                .comparator = ref().watch(projectPartCadComparatorProvider) != nullptr,
                .source = ref().watch(projectPartResultSourceProvider) != nullptr,
                .creator = static_cast<bool>(ref().watch(projectPartCreatorProvider)),
                .saver = static_cast<bool>(ref().watch(projectPartFileSaverProvider)),
                .toolEditor = ref().watch(projectPartToolEditorSupportProvider)};

    WidgetList controls{
        kit::ui::keyed<material::FilledButton>(
            kit::ui::Key("parts-add"), t("add"),
            material::ButtonOptions{
                .onPressed = enabledIf(hooks.canWrite, [this] { kit::spawn(edit(std::nullopt)); }),
                .icon = make<kit::ui::Icon>("add")}),
        kit::ui::keyed<material::OutlinedButton>(
            kit::ui::Key("parts-import"), t("brevantoImport"),
            material::ButtonOptions{
                .onPressed = enabledIf(hooks.canWrite, [this] { kit::spawn(importBrevanto()); }),
                .icon = make<kit::ui::Icon>("file_open")})};
    if (hooks.source)
      controls.push_back(kit::ui::keyed<material::OutlinedButton>(
          kit::ui::Key("parts-choose"), t("chooseResult"),
          material::ButtonOptions{
              .onPressed = enabledIf(hooks.canWrite, [this] { kit::spawn(chooseResult(std::nullopt)); }),
              .icon = make<kit::ui::Icon>("folder")}));
    if (hooks.creator)
      controls.push_back(kit::ui::keyed<material::OutlinedButton>(
          kit::ui::Key("parts-creator"), t("creator"),
          material::ButtonOptions{
              .onPressed = enabledIf(hooks.canWrite, [this] { kit::spawn(createWithTool(std::nullopt)); }),
              .icon = make<kit::ui::Icon>("design_services")}));
    controls.push_back(kit::ui::keyed<material::FilterChip>(
        kit::ui::Key("parts-archived-filter"), p("includeArchived"),
        material::ChipOptions{.selected = includeArchived_,
                              .onSelected =
                                  [this](bool on) {
                                    // The cursors were collected under the other filter setting
                                    // and would point into a different list, so paging starts over
                                    // in the same update.
                                    setState([this, on] {
                                      includeArchived_ = on;
                                      cursors_ = {std::nullopt};
                                    });
                                  },
                              .semanticsIdentifier = "parts-archived-filter"}));
    controls.push_back(kit::ui::keyed<material::IconButton>(
        kit::ui::Key("parts-refresh"), "refresh",
        material::IconButtonOptions{.onPressed = [this] { reload(); }, .tooltip = p("retry")}));

    kit::ui::TextStyle muted = theme.textTheme.bodySmall;
    muted.color = theme.colorScheme.onSurfaceVariant;
    WidgetList rows{
        make<kit::ui::Text>(t("parts"), kit::ui::TextOptions{.style = theme.textTheme.titleLarge}),
        make<kit::ui::Text>(t("hint"), kit::ui::TextOptions{.style = muted}),
        make<kit::ui::Wrap>(
            std::move(controls),
            kit::ui::WrapOptions{
                .spacing = 12, .runSpacing = 8, .crossAxisAlignment = kit::ui::WrapCrossAlignment::center})};
    if (busy_) rows.push_back(kit::ui::keyed<material::LinearProgressIndicator>(kit::ui::Key("parts-busy")));
    if (errorKey_)
      rows.push_back(
          projects::errorLine(context, errorFromProjects_ ? p(*errorKey_) : t(*errorKey_), "parts-error"));
    // A pending write blocks new ones through idle(), and this row is the way out. Both buttons
    // wait while a send is running. Discarding needs no right, as it sends nothing.
    if (write_.pending())
      rows.push_back(make<kit::ui::Wrap>(
          WidgetList{
              kit::ui::keyed<material::TextButton>(
                  kit::ui::Key("parts-retry"), t("retry"),
                  material::ButtonOptions{
                      .onPressed = enabledIf(!busy_ && (pendingCommand_ == "approve_cad" ? writable : manage),
                                             [this] { kit::spawn(retry()); })}),
              kit::ui::keyed<material::TextButton>(
                  kit::ui::Key("parts-discard"), t("discardPending"),
                  material::ButtonOptions{.onPressed = enabledIf(!busy_, [this] { discardPending(); })})},
          kit::ui::WrapOptions{.spacing = 8}));
    // One page per cursor, drawn in order. The first entry is empty and stands for the start;
    // after two clicks on the more button it could be {none, p20, p40}, which gives three pages,
    // the last one starting after part p40.
    for (std::size_t i = 0; i < cursors_.size(); ++i) {
      const ProjectPartsKey key{.afterId = cursors_[i],
                                .includeArchived = includeArchived_,
                                .projectId = widget().projectId,
                                .scope = scope};
      const kit::AsyncValue<ProjectPartPage>& page = ref().watch(projectPartsProvider(key));
      const bool last = i + 1 == cursors_.size();
      // The order of these cases matters. A page being reloaded keeps its old rows on screen,
      // since the progress bar is meant for a page without a value. A finished failure replaces
      // the page with the error text, and the other pages are still drawn.
      if (page.isLoading() && !page.hasValue()) {
        rows.push_back(make<material::LinearProgressIndicator>());
      } else if (page.hasError() && !page.isLoading()) {
        rows.push_back(kit::ui::keyed<kit::ui::Text>(kit::ui::Key("parts-load-failed"), p("loadFailed")));
      } else if (page.hasValue()) {
        const ProjectPartPage& value = page.requireValue();
        // Restricted to a single page, because an empty later page does not mean the project has
        // no parts.
        if (value.items.empty() && cursors_.size() == 1)
          rows.push_back(
              make<kit::ui::Padding>(kit::ui::EdgeInsets::symmetric(8, 0),
                                     kit::ui::keyed<kit::ui::Text>(kit::ui::Key("parts-empty"), t("empty"))));
        for (const ProjectPart& part : value.items) rows.push_back(partTile(context, s, part, hooks));
        // The button belongs to the last page alone. A click appends this page's cursor, which
        // makes the new page the last one and moves the button down to it.
        if (last && value.nextCursor) {
          const ProjectPartId next = *value.nextCursor;
          rows.push_back(make<kit::ui::Align>(
              kit::ui::keyed<material::TextButton>(
                  kit::ui::Key("parts-more"), t("more"),
                  material::ButtonOptions{
                      .onPressed = [this, next] { setState([this, next] { cursors_.push_back(next); }); }}),
              kit::ui::Alignment::centerLeft()));
        }
      }
    }
    return kit::ui::keyed<material::Card>(
        kit::ui::Key("project-parts"),
        make<kit::ui::Padding>(kit::ui::EdgeInsets::all(16), projects::spacedColumn(std::move(rows), 8)),
        material::CardOptions{.margin = kit::ui::EdgeInsets::all(0), .semanticsIdentifier = "project-parts"});
  }

 private:
  // Set while a command is being sent or a card is being picked and read. Leaving a project resets
  // it in didUpdateWidget().
  bool busy_ = false;
  bool includeArchived_ = false;
  std::optional<std::string> errorKey_;
  bool errorFromProjects_ = false;
  // Name of the command held in write_, empty when there is none. It is kept beside the write
  // because the failure text and the right needed for a retry depend on it.
  std::string pendingCommand_;
  // Holds at least the empty first cursor, so build() has a page to ask for from the start. Resets
  // put that single entry back rather than emptying the list.
  std::vector<std::optional<ProjectPartId>> cursors_{std::nullopt};
  PendingWrite<ProjectPart> write_;
  shared::dialogs::OwnedDialogRoutes routes_;
  kit::RequestClock<> clock_;
  // Declared last so that it is destroyed first: weak references are cut off before the other
  // members go away.
  kit::WeakFactory<PartsSectionState> weak_{this};
};

}  // namespace

// The default is an empty function, which hides the creator buttons. Overriding this provider is
// what adds the tool to the section.
const kit::Provider<ProjectPartCreator> projectPartCreatorProvider =
    kit::Provider<ProjectPartCreator>([](kit::Ref&) {
      return ProjectPartCreator();
    }).named("projectPartCreatorProvider");

std::unique_ptr<kit::ui::StateBase> ProjectPartsSection::createState() const {
  return std::make_unique<PartsSectionState>();
}

}  // namespace talvaris::project_parts
