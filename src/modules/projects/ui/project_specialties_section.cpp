// The activities section and the activity dialog.
#include "src/modules/projects/ui/project_specialties_section.h"

#include "kit/async/helpers.h"
#include "kit/async/request_clock.h"
#include "kit/core/weak_ref.h"
#include "kit/state/provider_container.h"
#include "kit/text/trim.h"
#include "kit/text/utf8.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/form.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/scrolling.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/ui_root.h"
#include "kit/ui/wrap.h"
#include "src/modules/projects/logic/project_providers.h"
#include "src/modules/projects/logic/project_work_providers.h"
#include "src/modules/projects/texts/projects_strings.h"
#include "src/modules/projects/ui/project_dialog_scope_boundary.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/platform/pending_write.h"

namespace talvaris::projects {
namespace {

using namespace kit::ui::widget_names;

// Returns an owned string rather than a view, so that command() can capture a title or hint in a
// dialog builder that runs after the calling statement has ended.
std::string specialtyText(kit::ui::BuildContext& context, std::string_view key) {
  return std::string(ProjectSpecialtyStrings::of(context).text(key));
}

// Each entry is a text key, not the text itself: "welding" is looked up for the chip's label and
// also forms its widget key, "specialty-suggestion-welding". A new entry therefore needs a text
// under the same key.
constexpr const char* kSuggestions[] = {"cutting", "welding",      "planning",
                                        "design",  "installation", "inspection"};

// Takes the command by value and moves it into the store. The closure of the prepared write passes
// a copy each time, so its own command stays whole for a retry.
kit::Future<ProjectSpecialty> sendSpecialtyCommand(std::shared_ptr<ProjectSpecialtyStore> store,
                                                   ProjectSpecialtyCommand command) {
  return store->command(std::move(command));
}

// Holds the section's single write. command() asks the user through a dialog and prepares the
// request, save() sends it, and the retry button calls save() again without a dialog. Both
// coroutines take a ticket from clock_ before they wait and compare it afterwards, so an answer
// for an earlier project or scope changes nothing here. openDialog_ lets the state remove its
// dialog when that context goes away.
class ProjectSpecialtiesSectionState final : public kit::ui::ConsumerState<ProjectSpecialtiesSection> {
 public:
  // Used both to watch the list in build() and to invalidate it in refresh(); the two must build
  // the same key, or a refresh would reload a different entry.
  ProjectSpecialtiesKey key() const { return {.projectId = widget().projectId, .scope = widget().scope}; }
  // mounted() comes first because the second test goes through ref() and widget(), which belong to
  // a mounted state.
  bool current() { return mounted() && scopeRecordIsCurrent(ref(), widget().scope); }
  // Needs the caller's writable flag, a current scope and the permission picked by archive: true
  // for archiving and restoring, false for creating and updating. It only reads the permission;
  // build() watches both variants so that the buttons follow a change.
  bool canWrite(bool archive) {
    return widget().writable && current() &&
           ref().read(projectCanWriteProvider({.archive = archive, .scope = widget().scope}));
  }

  // A change of writable alone returns early and leaves a running command in place. A new scope or
  // project resets the section to its starting state, including the filter for archived
  // activities.
  void didUpdateWidget(const ProjectSpecialtiesSection& old) override {
    if (old.scope == widget().scope && old.projectId == widget().projectId) return;
    changed();
    // A save that was interrupted leaves at its generation check without touching busy_, so the
    // flag is cleared here; otherwise the buttons would stay disabled for the new project.
    busy_ = false;
    error_.reset();
    showArchived_ = false;
  }
  void dispose() override {
    // Must happen before the state goes: the callback that build() schedules captures this and
    // looks at the weak reference before it calls changed().
    alive_.invalidate();
    closeOpenDialog();
  }

  // The context changed: results of older generations are dropped and the open dialog goes.
  void changed() {
    // Tickets taken earlier stop being the latest, which makes a waiting command() or save()
    // return after its co_await.
    clock_.invalidate();
    // Without this the retry button could still send a request that was prepared for the previous
    // project or scope.
    write_.drop();
    closeOpenDialog();
  }
  // Does nothing when no dialog was opened, or when its route is gone or no longer active. The
  // slot is emptied before the removal, so a second call finds no route.
  void closeOpenDialog() {
    auto route = openDialog_->lock();
    *openDialog_ = {};
    if (route && route->isActive()) {
      // Removal after the frame needs a context, which exists only while mounted; it also suits
      // the call from didUpdateWidget, which comes in the middle of an update. Otherwise the route
      // is removed at once through its own navigator.
      if (mounted()) {
        removeRouteAfterFrame(context(), route);
      } else {
        route->navigator()->removeRoute(route);
      }
    }
  }

  // Serves the refresh button, the retry of a failed list and a successful save. The provider read
  // at the end yields a function, which is called with the container to reload the documents.
  void refresh() {
    if (!current()) return;
    kit::ProviderContainer& container = ref().container();
    container.invalidate(projectSpecialtiesProvider(key()));
    ref().read(projectDocumentsReloadProvider)(container);
  }

  // Runs one command from question to sending. specialty is empty for "create" and set for
  // "update", "archive" and "restore"; name goes into the request unchanged. A refused or
  // cancelled command ends silently, with no error line.
  kit::Future<void> command(std::optional<ProjectSpecialty> specialty, std::string name) {
    // The coroutine reads members after each co_await, so it holds on to the state until it
    // returns; save() does the same.
    auto self = retain();
    // Decides two things at once: which permission applies and which dialog opens. "restore" gives
    // true and a plain confirmation, "update" gives false and the editing dialog.
    const bool archive = name == "archive" || name == "restore";
    // A prepared write that still waits for its retry blocks a new command just as a running one
    // does, since write_ holds one request and prepare() would be called over it.
    if (!canWrite(archive) || busy_ || write_.pending()) co_return;
    // Taken before the dialog opens, so a change of project while the user is still typing is
    // noticed after the answer.
    const kit::RequestClock<>::Ticket generation = clock_.current();
    // Stays empty when the user cancels. A confirmed archive or restore sets an empty JSON object,
    // which counts as a payload, so the check below can tell the two apart.
    std::optional<kit::Json> payload;
    // The builders capture this shared slot instead of the state, so storing the route stays valid
    // even if the state is gone by the time a builder runs.
    auto slot = openDialog_;
    if (archive) {
      const std::string title = specialtyText(context(), name);
      const std::string hint = specialtyText(context(), "archiveHint");
      const std::string cancel = specialtyText(context(), "cancel");
      material::Route::Builder builder = [slot, title, hint, cancel](kit::ui::BuildContext& c) -> WidgetPtr {
        *slot = material::routeOf(c);
        kit::ui::BuildContext* at = &c;
        return make<material::AlertDialog>(material::AlertDialogOptions{
            .title = title,
            .contentText = hint,
            .actions = {
                kit::ui::keyed<material::TextButton>(
                    kit::ui::Key("specialty-confirm-cancel"), cancel,
                    material::ButtonOptions{.onPressed = [at] { material::Navigator::of(*at).pop(); }}),
                kit::ui::keyed<material::FilledButton>(kit::ui::Key("specialty-confirm"), title,
                                                       material::ButtonOptions{.onPressed = [at] {
                                                         // The cancel button pops without a value, so only
                                                         // this button makes confirmed true; an empty answer
                                                         // becomes false through value_or.
                                                         material::Navigator::of(*at).pop(true);
                                                       }})}});
      };
      material::DialogOptions shown{.barrierDismissible = false};
      std::optional<bool> confirmed =
          co_await material::showDialog<bool>(context(), std::move(builder), std::move(shown));
      if (confirmed.value_or(false)) payload = kit::Json::object();
    } else {
      material::Route::Builder builder = [slot, specialty](kit::ui::BuildContext& c) -> WidgetPtr {
        *slot = material::routeOf(c);
        return make<ProjectSpecialtyDialog>(specialty);
      };
      // A tap beside the dialog does not close it, so typed text is not lost that way.
      material::DialogOptions shown{.barrierDismissible = false};
      std::optional<ProjectSpecialtyDraft> draft = co_await material::showDialog<ProjectSpecialtyDraft>(
          context(), std::move(builder), std::move(shown));
      if (draft) payload = kit::Json{{"name", draft->name}, {"brief", draft->brief}};
    }
    // The dialog may have been open for a long time, so everything checked before it is checked
    // again: the user's answer, the mounted state, the scope, the generation and the permission.
    if (!payload || !mounted() || !current() || !clock_.isLatest(generation) || !canWrite(archive)) co_return;
    const std::optional<OrganizationId> organizationId = projectScopeOrganization(widget().scope);
    if (!organizationId) co_return;
    std::shared_ptr<ProjectSpecialtyStore> store = ref().read(projectSpecialtyStoreProvider);
    // For a new activity there is no specialtyId and the expected revision is 0. For an existing
    // one the revision is that of the copy the button was built with: an activity shown at
    // revision 4 is sent with 4, even if the list has reloaded since.
    ProjectSpecialtyCommand sent{
        .organizationId = *organizationId,
        .projectId = widget().projectId,
        .specialtyId = specialty ? std::optional<ProjectSpecialtyId>(specialty->specialtyId) : std::nullopt,
        .expectedRevision = specialty ? specialty->revision : 0,
        .command = name,
        .payload = *payload};
    // The inner closure owns the command together with its requestId. Calling it again therefore
    // repeats the same request with the same id, not a new one.
    write_.prepare([store, sent](const std::string& requestId) {
      ProjectSpecialtyCommand withId = sent;
      withId.requestId = requestId;
      return PendingWrite<ProjectSpecialty>::Write(
          [store, withId] { return sendSpecialtyCommand(store, withId); });
    });
    // save() does not get the command's name, so the kind of permission is kept here for its
    // check, also when a retry comes much later.
    pendingArchive_ = archive;
    co_await save();
  }

  // Sends the prepared write, either straight after command() or from the retry button. It returns
  // at once when nothing is prepared, the scope has moved on or a send is already running.
  kit::Future<void> save() {
    auto self = retain();
    if (!write_.pending() || !current() || busy_) co_return;
    // The permission can be lost between a failed attempt and its retry. The request is then
    // dropped, which takes the retry button away and frees the other actions.
    if (!canWrite(pendingArchive_)) {
      write_.drop();
      setState([this] { error_ = "denied"; });
      co_return;
    }
    const kit::RequestClock<>::Ticket generation = clock_.current();
    setState([this] {
      busy_ = true;
      error_.reset();
    });
    // The exception is stored instead of handled in the catch block, so that the one check for a
    // stale context below covers success and failure alike.
    std::exception_ptr failure;
    try {
      const ProjectSpecialty result = co_await write_.send();
      // The answer is compared with the widget only while the generation holds, because after a
      // change widget() already names another project. A mismatch throws and ends as
      // "unconfirmed", like a lost answer.
      if (mounted() && current() && clock_.isLatest(generation) &&
          (projectScopeOrganization(widget().scope) != result.organizationId ||
           result.projectId != widget().projectId))
        throw kit::FormatError("Invalid specialty result");
    } catch (...) {
      failure = std::current_exception();
    }
    // Nothing is written for a stale result, neither an error nor busy_; whoever changed the
    // context has already reset what belongs to it.
    if (!mounted() || !current() || !clock_.isLatest(generation)) co_return;
    if (!failure) {
      // Clears the finished request first, so that the rebuild below finds no pending write and
      // enables the buttons again.
      write_.drop();
      setState([this] { busy_ = false; });
      refresh();
      co_return;
    }
    // The default when the outcome is not known. Just the three codes tested below replace it;
    // another code, or an exception of another type such as the FormatError above, leaves it in
    // place.
    std::string key = "unconfirmed";
    try {
      std::rethrow_exception(failure);
    } catch (const ProjectSpecialtyFailure& f) {
      if (f.code() == "denied" || f.code() == "changed" || f.code() == "invalid") key = f.code();
    } catch (...) {
    }
    // Tells the write whether its outcome is still open: true for "unconfirmed", false for
    // "denied", "changed" and "invalid", which are definite refusals.
    write_.settle(key == "unconfirmed");
    if (key == "denied") ref().read(projectDenialReporterProvider)(widget().scope);
    setState([this, &key] {
      error_ = key;
      busy_ = false;
    });
  }

  // Builds one expandable row. The button handlers capture a copy of the activity, so a tap acts
  // on the values that were on the screen, whatever the list holds by then.
  WidgetPtr activity(kit::ui::BuildContext& context, const ProjectSpecialty& specialty, bool idle) {
    const auto t = [&context](std::string_view key) { return specialtyText(context, key); };
    kit::ui::WidgetList body{
        make<material::SelectableText>(specialty.brief.empty() ? t("briefHint") : specialty.brief)};
    kit::ui::WidgetList buttons;
    // An archived activity has no edit button; it has to be restored first.
    if (!specialty.isArchived())
      buttons.push_back(kit::ui::keyed<material::TextButton>(
          kit::ui::Key("specialty-edit-" + specialty.specialtyId.value()), t("edit"),
          material::ButtonOptions{
              .onPressed = enabledIf(idle && canWrite(false),
                                     [this, specialty] { kit::spawn(command(specialty, "update")); }),
              .icon = make<kit::ui::Icon>("edit")}));
    // One word serves as command name, text key and part of the widget key: for an archived
    // activity with the id "a1" the button gets the key "specialty-restore-a1".
    const std::string archiveCommand = specialty.isArchived() ? "restore" : "archive";
    buttons.push_back(kit::ui::keyed<material::TextButton>(
        kit::ui::Key("specialty-" + archiveCommand + "-" + specialty.specialtyId.value()), t(archiveCommand),
        material::ButtonOptions{
            .onPressed = enabledIf(
                idle && canWrite(true),
                [this, specialty, archiveCommand] { kit::spawn(command(specialty, archiveCommand)); }),
            .icon = make<kit::ui::Icon>(specialty.isArchived() ? "unarchive" : "archive")}));
    body.push_back(make<kit::ui::Wrap>(std::move(buttons), kit::ui::WrapOptions{.spacing = 8}));
    return kit::ui::keyed<material::ExpansionTile>(
        kit::ui::Key(specialty.specialtyId.value()), specialty.name,
        kit::ui::WidgetList{
            make<kit::ui::Padding>(kit::ui::EdgeInsets::symmetric(16, 8), spacedColumn(std::move(body), 8))},
        material::ExpansionTileOptions{.subtitle = specialty.isArchived() ? t("archived") : std::string(),
                                       .semanticsIdentifier = "specialty-" + specialty.specialtyId.value()});
  }

  // Shows the section only while the live scope equals the widget's. Otherwise it yields an empty
  // box and, once per change, arranges for the dialog and the prepared write to go.
  WidgetPtr build(kit::ui::BuildContext& context) override {
    const ProjectScope live = watchScopeRecord(ref());
    if (live != widget().scope) {
      // True only in the first build after the scope moved away. watchedScope_ then takes the live
      // scope, so further builds in that condition schedule nothing more.
      if (watchedScope_ == widget().scope) {
        watchedScope_ = live;
        // changed() closes a dialog, which must not happen during a build, so it waits for the end
        // of the frame. The state may be disposed by then, hence the weak reference.
        kit::ui::frameSchedulerOf(context).addPostFrameCallback([this, alive = alive_.get()](kit::Duration) {
          if (alive) changed();
        });
      }
      return kit::ui::SizedBox::shrink();
    }
    watchedScope_ = live;
    (void)ref().watch(projectCanWriteProvider({.archive = false, .scope = widget().scope}));
    (void)ref().watch(projectCanWriteProvider({.archive = true, .scope = widget().scope}));
    const auto t = [&context](std::string_view key) { return specialtyText(context, key); };
    // Adding, editing and archiving need both conditions. The refresh button tests busy_ alone, so
    // the list can still be reloaded while a write waits for its retry.
    const bool idle = !busy_ && !write_.pending();
    kit::ui::WidgetList children;
    children.push_back(make<kit::ui::Text>(
        t("title"), kit::ui::TextOptions{.style = material::Theme::of(context).textTheme.titleLarge}));
    children.push_back(make<kit::ui::Text>(t("hint")));
    children.push_back(make<kit::ui::Wrap>(
        kit::ui::WidgetList{
            kit::ui::keyed<material::FilledButton>(
                kit::ui::Key("specialty-add"), t("add"),
                material::ButtonOptions{
                    .onPressed = enabledIf(idle && canWrite(false),
                                           [this] { kit::spawn(command(std::nullopt, "create")); }),
                    .icon = make<kit::ui::Icon>("add")}),
            kit::ui::keyed<material::IconButton>(
                kit::ui::Key("specialty-refresh"), "refresh",
                material::IconButtonOptions{.onPressed = enabledIf(!busy_, [this] { refresh(); }),
                                            .tooltip = t("retry")}),
            kit::ui::keyed<material::FilterChip>(
                kit::ui::Key("specialty-show-archived"), t("showArchived"),
                material::ChipOptions{
                    .selected = showArchived_,
                    .onSelected = [this](bool on) { setState([this, on] { showArchived_ = on; }); }})},
        kit::ui::WrapOptions{
            .spacing = 8, .runSpacing = 8, .crossAxisAlignment = kit::ui::WrapCrossAlignment::center}));
    if (busy_) children.push_back(make<material::LinearProgressIndicator>());
    // error_ holds a text key, looked up in each build, so the message follows a change of
    // language.
    if (error_) children.push_back(errorLine(context, t(*error_), "specialty-error"));
    if (write_.pending())
      children.push_back(make<kit::ui::Align>(
          kit::ui::keyed<material::TextButton>(
              kit::ui::Key("specialty-retry"), t("retry"),
              material::ButtonOptions{.onPressed = enabledIf(!busy_, [this] { kit::spawn(save()); })}),
          kit::ui::Alignment::centerLeft()));
    const auto& list = ref().watch(projectSpecialtiesProvider(key()));
    // A list with neither value nor error counts as loading. Loading is tested first, so a reload
    // shows the progress bar even if an older value is still there.
    if (list.isLoading() || (!list.hasValue() && !list.hasError())) {
      children.push_back(make<material::LinearProgressIndicator>());
    } else if (list.hasError()) {
      children.push_back(make<kit::ui::Text>(t("error")));
      children.push_back(make<kit::ui::Align>(
          kit::ui::keyed<material::TextButton>(kit::ui::Key("specialty-list-retry"), t("retry"),
                                               material::ButtonOptions{.onPressed = [this] { refresh(); }}),
          kit::ui::Alignment::centerLeft()));
    } else {
      // Counts the visible rows, not the list: with three archived activities and the filter off
      // it stays 0 and the "empty" text appears.
      std::size_t shown = 0;
      for (const ProjectSpecialty& specialty : list.requireValue()) {
        if (specialty.isArchived() && !showArchived_) continue;
        children.push_back(activity(context, specialty, idle));
        ++shown;
      }
      if (shown == 0) children.push_back(make<kit::ui::Text>(t("empty")));
    }
    return kit::ui::keyed<kit::ui::Column>(
        kit::ui::Key("project-specialties"), kit::ui::withVerticalGaps(std::move(children), 8),
        kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                             .mainAxisSize = kit::ui::MainAxisSize::min});
  }

 private:
  // The outer pointer is shared with the dialog builders, which may outlive this state; the inner
  // one is weak, so remembering a route does not keep it alive.
  std::shared_ptr<std::weak_ptr<material::Route>> openDialog_ =
      std::make_shared<std::weak_ptr<material::Route>>();
  bool busy_ = false;
  bool showArchived_ = false;
  bool pendingArchive_ = false;
  std::optional<std::string> error_;
  kit::RequestClock<> clock_;
  // The live scope seen by the last build that recorded one; build() compares it with the widget's
  // scope to detect the moment of change.
  ProjectScope watchedScope_{};
  PendingWrite<ProjectSpecialty> write_;
  kit::WeakFactory<ProjectSpecialtiesSectionState> alive_{this};  // last member, so it dies first
};

// --- The dialog -------------------------------------------------------------------------------------

class ProjectSpecialtyDialogState final : public kit::ui::State<ProjectSpecialtyDialog> {
 public:
  // Fills the fields once. Doing this in build() would overwrite the user's typing at each
  // rebuild.
  void initState() override {
    if (widget().specialty) {
      name_->setText(widget().specialty->name);
      brief_->setText(widget().specialty->brief);
    }
  }
  // Compares the raw text, so a single added space already counts as a change. For a new activity
  // both originals are empty strings.
  bool dirty() const {
    const std::string& name = widget().specialty ? widget().specialty->name : std::string();
    const std::string& brief = widget().specialty ? widget().specialty->brief : std::string();
    return name_->text() != name || brief_->text() != brief;
  }
  // Typing after the warning withdraws it, so the next cancel asks again instead of dropping the
  // newer text.
  void edited() {
    if (warning_) setState([this] { warning_ = false; });
  }
  // With unsaved changes the first call only shows the warning, which turns the button into
  // "discard"; a second call then closes. Without changes it closes at once. The pop carries no
  // draft, so command() sends nothing.
  void close() {
    if (!dirty() || warning_) {
      closing_ = true;
      material::Navigator::of(context()).pop();
      return;
    }
    setState([this] { warning_ = true; });
  }
  void save() {
    if (!form_->validate()) {
      // Keeps the dialog open and rebuilds it with the result of the validation.
      setState([] {});
      return;
    }
    closing_ = true;
    // The fields may hold outer spaces: "  Welding " is answered as "Welding".
    material::Navigator::of(context()).pop(
        ProjectSpecialtyDraft{.name = std::string(kit::text::trim(name_->text())),
                              .brief = std::string(kit::text::trim(brief_->text()))});
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const auto t = [&context](std::string_view key) { return specialtyText(context, key); };
    // Captured by value in the validators, which run after this build has returned.
    const std::string invalid = t("invalid");
    kit::ui::WidgetList chips;
    for (const char* suggestion : kSuggestions) {
      const std::string label = t(suggestion);
      chips.push_back(kit::ui::keyed<material::ActionChip>(
          kit::ui::Key(std::string("specialty-suggestion-") + suggestion), label,
          material::ChipOptions{.onPressed = [this, label] {
            name_->setText(label);  // the cursor at its end
            // Taking a suggestion changes the name just as typing does, so it withdraws the
            // warning too. It replaces whatever name was there.
            setState([this] { warning_ = false; });
          }}));
    }
    kit::ui::WidgetList fields{
        make<kit::ui::Text>(t("suggestions")),
        make<kit::ui::Wrap>(std::move(chips), kit::ui::WrapOptions{.spacing = 8, .runSpacing = 8}),
        make<material::TextFormField>(material::TextFormFieldOptions{
            .field = {.controller = name_,
                      .decoration = {.labelText = t("name")},
                      .maxLength = static_cast<int>(kSpecialtyNameLimit),
                      .onChanged = [this](const std::string&) { edited(); },
                      .semanticsIdentifier = "specialty-name"},
            .validator = [invalid](const std::string& value) -> std::optional<std::string> {
              // Trims as save() does, so a name of spaces alone fails. The length is counted in
              // code points, not bytes: "é" stored as two UTF-8 bytes counts as 1.
              const std::string_view trimmed = kit::text::trim(value);
              if (trimmed.empty() || kit::text::codePointLength(trimmed) > kSpecialtyNameLimit)
                return invalid;
              return std::nullopt;
            }}),
        make<material::TextFormField>(material::TextFormFieldOptions{
            .field = {.controller = brief_,
                      .decoration = {.labelText = t("brief"), .helperText = t("briefHint")},
                      .keyboardType = kit::ui::TextInputType::multiline,
                      .maxLines = 8,
                      .minLines = 3,
                      .maxLength = static_cast<int>(kSpecialtyBriefLimit),
                      .onChanged = [this](const std::string&) { edited(); },
                      .semanticsIdentifier = "specialty-brief"},
            .validator = [invalid](const std::string& value) -> std::optional<std::string> {
              // The instructions may be empty; only the upper limit applies. It is measured before
              // trimming, so outer spaces count here.
              if (kit::text::codePointLength(value) > kSpecialtyBriefLimit) return invalid;
              return std::nullopt;
            }})};
    if (warning_) fields.push_back(errorLine(context, t("dirty"), "specialty-dirty"));
    // Covers ways of closing other than the buttons, such as going back. With unsaved changes such
    // an attempt is stopped and shows the warning; repeating it does not discard them, since
    // canPop does not look at warning_.
    return make<material::PopScope>(
        make<material::AlertDialog>(material::AlertDialogOptions{
            .title = t(widget().specialty ? "edit" : "add"),
            .content = make<material::Form>(spacedColumn(std::move(fields), 12),
                                            material::FormOptions{.controller = form_}),
            .actions = {kit::ui::keyed<material::TextButton>(
                            kit::ui::Key("specialty-dialog-cancel"), t(warning_ ? "discard" : "cancel"),
                            material::ButtonOptions{.onPressed = [this] { close(); }}),
                        kit::ui::keyed<material::FilledButton>(
                            kit::ui::Key("specialty-dialog-save"), t("save"),
                            material::ButtonOptions{.onPressed = [this] { save(); }})},
            .layout = {.width = 480, .maxHeightFactor = 0.9, .semanticsIdentifier = "specialty-dialog"},
            .scrollable = true}),
        material::PopScope::Options{.canPop = closing_ || !dirty(), .onPopInvoked = [this](bool didPop) {
                                      if (!didPop) setState([this] { warning_ = true; });
                                    }});
  }

 private:
  std::shared_ptr<material::FormController> form_ = std::make_shared<material::FormController>();
  std::shared_ptr<kit::ui::TextEditingController> name_ = std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<kit::ui::TextEditingController> brief_ = std::make_shared<kit::ui::TextEditingController>();
  bool warning_ = false;
  // Set just before the dialog pops itself, so that a rebuild during the closing does not hold it
  // back because of changed text.
  bool closing_ = false;
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> ProjectSpecialtiesSection::createState() const {
  return std::make_unique<ProjectSpecialtiesSectionState>();
}

std::unique_ptr<kit::ui::StateBase> ProjectSpecialtyDialog::createState() const {
  return std::make_unique<ProjectSpecialtyDialogState>();
}

}  // namespace talvaris::projects
