// The resources workspace: the list, the detail, archiving and the place dialog.
#include "src/modules/resources/ui/resources_page.h"

#include <map>

#include "kit/async/helpers.h"
#include "kit/async/request_clock.h"
#include "kit/text/trim.h"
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
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/wrap.h"
#include "src/core/request_ids.h"
#include "src/modules/organization_settings/ui/organization_file_budget_editor.h"
#include "src/modules/projects/ui/project_dialog_scope_boundary.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/modules/resources/logic/resource_commands.h"
#include "src/modules/resources/texts/resources_strings.h"
#include "src/modules/resources/ui/resource_documents_section.h"
#include "src/modules/resources/ui/resource_form.h"
#include "src/modules/resources/ui/resource_form_dialog.h"
#include "src/modules/resources/ui/resource_history.h"
#include "src/modules/resources/ui/resource_hooks.h"
#include "src/modules/resources/ui/resource_links_section.h"
#include "src/organizations/scoped_module_load.h"
#include "src/shared/controls/section_parts.h"
#include "src/shared/controls/shared_navigation.h"

namespace talvaris::resources {
namespace {

using namespace kit::ui::widget_names;

// The switch has no default, so a compiler that checks enum switches can point here when a kind is
// added. Equipment breaks out to the last return, which also answers for a value outside the enum.
const char* kindIcon(ResourceKind kind) {
  switch (kind) {
    case ResourceKind::property:
      return "apartment";
    case ResourceKind::vehicle:
      return "directions_car";
    case ResourceKind::equipment:
      break;
  }
  return "precision_manufacturing";
}

// The place dialog: a location, or a room of a property; answers true once the place is created.
class ResourcePlaceDialog final : public kit::ui::ConsumerStatefulWidget {
 public:
  // Without `propertyId` the dialog creates a free-standing location, with it a room of that
  // property. The one field decides both the title and what the store is told.
  ResourcePlaceDialog(ResourceScope scope, std::optional<ResourceId> propertyId)
      : scope(std::move(scope)), propertyId(std::move(propertyId)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ResourceScope scope;
  const std::optional<ResourceId> propertyId;
};

// Holds the name field and runs the save. The dialog stays open with a message when saving fails
// and pops with true when it succeeds, so its opener learns of a created place through the
// dialog's answer.
class ResourcePlaceDialogState final : public kit::ui::ConsumerState<ResourcePlaceDialog> {
 public:
  // Both halves matter after a wait: the dialog may have left the tree, or the person may have
  // moved to another scope while it stayed. `save` asks before starting and again once the store
  // has answered.
  bool current() { return mounted() && scopeRecordIsCurrent(ref(), widget().scope); }

  // Runs in the order check, validate, choose the request id, lock the form, send. The id has to
  // be settled before sending, because a repeated attempt relies on finding the earlier one.
  kit::Future<void> save() {
    // Keeps this state object alive across the wait, since its members are read after the store
    // answers.
    auto self = retain();
    // `busy_` turns away a second tap while a save is running. The permission is read afresh at
    // the tap, as it may have changed since the dialog opened.
    if (!current() || busy_ ||
        !ref().read(resourceCanWriteProvider({.archive = false, .scope = widget().scope})))
      co_return;
    if (!form_->validate()) co_return;
    const std::string name(kit::text::trim(name_->text()));
    // The request id belongs to the trimmed name. If "Hall" fails without a clear answer, saving
    // "Hall" or "Hall " again sends the same id, so both attempts can be recognised as one
    // request; changing it to "Hall 2" draws a new id.
    if (!lastName_ || *lastName_ != name) {
      lastName_ = name;
      requestId_ = newOperationRequestId();
    }
    // Disables the field through `busy_` and takes away the message of the previous attempt before
    // the new one is sent.
    setState([this] {
      busy_ = true;
      error_.reset();
    });
    // Held in a local shared pointer, so the store stays alive for the call even if the provider
    // lets go of it in the meantime.
    std::shared_ptr<ResourceStore> store = ref().read(resourceStoreProvider);
    // The exception is carried out of the catch block so that success and failure both pass the
    // same `current()` check before anything on screen is touched.
    std::exception_ptr failure;
    try {
      (void)co_await store->createPlace(name, scopeOrganization(widget().scope), widget().propertyId,
                                        requestId_);
    } catch (...) {
      failure = std::current_exception();
    }
    if (!current()) co_return;
    if (!failure) {
      // `busy_` stays set here, so the form remains locked while the dialog closes.
      material::Navigator::of(context()).pop(true);
      co_return;
    }
    // After a refusal the next attempt is a new request.
    if (isWriteRefusal(failure)) lastName_.reset();
    // The text is looked up before `setState`, leaving the callback with plain assignments.
    // Clearing `busy_` together with setting the message makes the field editable again in the
    // same rebuild.
    const std::string message = ResourcesStrings::of(context()).str(writeFailureKey(failure));
    setState([this, message] {
      error_ = message;
      busy_ = false;
    });
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const ResourcesStrings s = ResourcesStrings::of(context);
    const std::string required = s.str("required");
    WidgetList fields;
    // Goes in ahead of the name field, so a failure is read above the input it concerns.
    if (error_) fields.push_back(projects::errorLine(context, *error_, "resource-place-error"));
    fields.push_back(keyed<material::TextFormField>(
        Key("resource-place-name"),
        material::TextFormFieldOptions{.field = {.controller = name_,
                                                 .decoration = {.labelText = s.str("placeName")},
                                                 .enabled = !busy_,
                                                 .autofocus = true,
                                                 .semanticsIdentifier = "resource-place-name"},
                                       .validator = shared::controls::requiredText(required)}));
    // The same form serves both cases and only the title differs. `onSave` cannot wait for a
    // coroutine, so `save` is spawned and reports through the state.
    return resourceFormDialog(context, {.title = s.str(widget().propertyId ? "room" : "newPlace"),
                                        .fields = std::move(fields),
                                        .form = form_,
                                        .keyPrefix = "resource-place",
                                        .busy = busy_,
                                        .onSave = [this] { kit::spawn(save()); }});
  }

 private:
  // Both controllers live in the state rather than in `build`, so the typed text and the form's
  // validation survive the rebuilds that `setState` causes.
  std::shared_ptr<kit::ui::TextEditingController> name_ = std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<material::FormController> form_ = std::make_shared<material::FormController>();
  bool busy_ = false;
  std::optional<std::string> error_;
  // The name that `requestId_` was drawn for. It is empty before the first save and after a
  // refusal, and in both cases the next save draws a new id.
  std::optional<std::string> lastName_;
  std::string requestId_;
};

std::unique_ptr<kit::ui::StateBase> ResourcePlaceDialog::createState() const {
  return std::make_unique<ResourcePlaceDialogState>();
}

// One widget for three uses: the list when there is no `resourceId`, a resource's own page when
// there is one, and, with `embedded`, the bare detail for placing inside another page. The scope
// is fixed for the widget's life, and the state compares it with the current one before acting.
class ResourceWorkspace final : public kit::ui::ConsumerStatefulWidget {
 public:
  ResourceWorkspace(bool embedded, std::optional<std::string> kind, ResourceScope scope,
                    std::optional<ResourceId> resourceId)
      : embedded(embedded),
        kind(std::move(kind)),
        scope(std::move(scope)),
        resourceId(std::move(resourceId)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const bool embedded;
  const std::optional<std::string> kind;
  const ResourceScope scope;
  const std::optional<ResourceId> resourceId;
};

// Keeps the list's filters and cursor and runs the commands. Data comes in through watched
// providers whose keys are built from these fields; commands go out through dialogs or the store
// and end in `refresh`, which makes the providers load again. Nothing loaded is stored here, so
// there is no second copy to keep in step.
class ResourceWorkspaceState final : public kit::ui::ConsumerState<ResourceWorkspace> {
 public:
  // The widget's kind is just the starting filter; afterwards the chips own `kind_`. A page opened
  // with another kind gets a new workspace through its key, so this need not run again.
  void initState() override {
    if (widget().kind) kind_ = resourceKindNamed(*widget().kind);
  }
  // Outdates the ticket of an archive command still under way, so its answer is dropped instead of
  // reaching a state that is gone. This comes before the base class tears down.
  void dispose() override {
    clock_.invalidate();
    kit::ui::ConsumerState<ResourceWorkspace>::dispose();
  }

  bool current() { return mounted() && scopeRecordIsCurrent(ref(), widget().scope); }
  // Asked at the moment of acting, in addition to the flags `build` watches: a button drawn a
  // while ago may outlive the permission it was drawn for. The scope is checked first, so an
  // outdated page never gets as far as asking.
  bool canWrite(bool archive = false) {
    if (!current()) return false;
    return ref().read(resourceCanWriteProvider({.archive = archive, .scope = widget().scope}));
  }

  // Each filter and the cursor are part of the key, so changing one of them makes `list` watch a
  // different page rather than alter a loaded one. A filter added to the state has to be added
  // here too, or it will have no effect on what is loaded.
  ResourcePageKey pageKey() const {
    return ResourcePageKey{.afterId = afterId_,
                           .archived = includeArchived_,
                           .kind = kind_,
                           .query = query_,
                           .scope = widget().scope};
  }
  // Only with a resource id; the page shows no workspace without an organization.
  ResourceDetailsKey detailsKey() const {
    return ResourceDetailsKey{.organizationId = scopeOrganization(widget().scope),
                              .resourceId = *widget().resourceId,
                              .scope = widget().scope};
  }

  // The common end of the commands, the retry buttons and the sections' `changed` callback. Both
  // providers are named without a key, so the list behind a detail page reloads along with the
  // detail. The banner's message is cleared as well, because it described the state before the
  // reload.
  void refresh() {
    if (!current()) return;
    ref().invalidate(resourcePagesProvider);
    ref().invalidate(resourceDetailsProvider);
    setState([this] { error_.reset(); });
  }

  // Goes through the pushed location, not a direct route, and does nothing when the resource has
  // no location.
  void open(const ResourceId& resourceId) {
    if (!current()) return;
    if (std::optional<std::string> location = resourceLocation(resourceId))
      ref().read(appPushLocationProvider)(*location);
  }

  // Creates when called with none and edits when called with a record. The record is taken by
  // value because the coroutine goes on after the tap handler that passed it has returned.
  kit::Future<void> edit(std::optional<ResourceRecord> record) {
    auto self = retain();
    if (!canWrite()) co_return;
    // Noted before the record is moved into the form, as the parameter should not be consulted
    // afterwards.
    const bool creating = !record;
    std::optional<ResourceReceipt> saved =
        co_await showResourceForm(context(), widget().scope, std::move(record));
    // A cancelled form answers none, and then nothing is reloaded.
    if (!saved || !current()) co_return;
    // The reload comes before opening the new resource, so the list left underneath already
    // includes it when the person goes back.
    refresh();
    if (creating) open(saved->resourceId);
  }

  // Archives an active resource and restores an archived one: question, second check, command,
  // then reload or message. `busy_` is set only after the question is answered, so cancelling
  // leaves nothing to undo.
  kit::Future<void> archive(ResourceRecord record) {
    auto self = retain();
    if (!canWrite(true) || busy_) co_return;
    // The direction is fixed from the record the person was looking at. The dialog's wording and
    // the operation sent both follow it, so they cannot disagree.
    const bool archived = record.isArchived();
    const ResourceScope scope = widget().scope;
    // Captures copies only, since the dialog builds later and may build again, when `record` and
    // the widget behind `scope` could have moved on. The boundary ties the dialog to the scope it
    // was opened in.
    material::Route::Builder builder = [archived, scope](kit::ui::BuildContext& c) -> WidgetPtr {
      const ResourcesStrings s = ResourcesStrings::of(c);
      kit::ui::BuildContext* ctx = &c;
      return make<projects::ProjectDialogScopeBoundary>(
          scope, make<material::AlertDialog>(material::AlertDialogOptions{
                     .contentText = s.str(archived ? "restore" : "archiveConfirm"),
                     .actions = {keyed<material::TextButton>(
                                     Key("resource-archive-cancel"), s.str("cancel"),
                                     material::ButtonOptions{
                                         .onPressed = [ctx] { material::Navigator::of(*ctx).pop(false); }}),
                                 keyed<material::FilledButton>(
                                     Key("resource-archive-confirm"), s.str(archived ? "restore" : "archive"),
                                     material::ButtonOptions{
                                         .onPressed = [ctx] { material::Navigator::of(*ctx).pop(true); }})},
                     .layout = {.width = 420, .semanticsIdentifier = "resource-archive-dialog"}}));
    };
    material::DialogOptions options;
    std::optional<bool> answer =
        co_await material::showDialog<bool>(context(), std::move(builder), std::move(options));
    // Closing the dialog without choosing gives no answer, which counts as no. Scope and
    // permission are asked again because either may have changed while the question was open.
    if (!current() || !answer.value_or(false) || !canWrite(true)) co_return;
    // The ticket marks this run as the latest; it is compared after the store answers.
    const kit::RequestClock<>::Ticket generation = clock_.begin();
    setState([this] { busy_ = true; });
    // Built from the record's id and revision, for example "r7:3:archive". Repeating the command
    // on an unchanged record finds the earlier id, while a record that has since reached revision
    // 4 gets its own entry.
    const std::string key = record.id.value() + ":" + std::to_string(record.revision) + ":archive";
    // `emplace` runs only when no attempt is on record, so an id left by an unconfirmed command is
    // reused. The string is then copied, because the entry may be erased below.
    auto found = requestIds_.find(key);
    if (found == requestIds_.end()) found = requestIds_.emplace(key, newOperationRequestId()).first;
    const std::string requestId = found->second;
    std::shared_ptr<ResourceStore> store = ref().read(resourceStoreProvider);
    std::exception_ptr failure;
    try {
      // No field changes are sent; the operation's name says it all. The revision goes along so
      // the store knows which state of the record was being acted on.
      kit::Json changes = kit::Json::object();
      const std::string operation = archived ? "restore" : "archive";
      (void)co_await store->command(std::move(changes), record.revision, operation, scopeOrganization(scope),
                                    requestId, record.id);
    } catch (...) {
      failure = std::current_exception();
    }
    // A confirmed or refused archive is done; only an unconfirmed one is sent again with its id.
    if (!failure || isWriteRefusal(failure)) requestIds_.erase(key);
    // Past this point the page is touched, so an answer for a departed page or an overtaken run
    // stops here. The request id has already been settled above, as that depends on the answer and
    // not on what is shown.
    if (!current() || !clock_.isLatest(generation)) co_return;
    if (!failure) {
      refresh();
    } else {
      // The message ends up in the banner, whose retry button reloads and does not send the
      // command again. Sending again takes another tap on the archive button, which finds the kept
      // id if the outcome was unconfirmed.
      const std::string message = ResourcesStrings::of(context()).str(writeFailureKey(failure));
      setState([this, message] { error_ = message; });
    }
    // Reached after success and failure alike, so the buttons come back in both cases.
    setState([this] { busy_ = false; });
  }

  // With a property the new place becomes a room of it; with none it is a location of its own.
  // Only the id travels to the dialog, not the whole record.
  kit::Future<void> place(std::optional<ResourceRecord> property) {
    auto self = retain();
    if (!canWrite()) co_return;
    const ResourceScope scope = widget().scope;
    const std::optional<ResourceId> propertyId =
        property ? std::optional<ResourceId>(property->id) : std::nullopt;
    material::Route::Builder builder = [scope, propertyId](kit::ui::BuildContext&) -> WidgetPtr {
      return make<projects::ProjectDialogScopeBoundary>(scope, make<ResourcePlaceDialog>(scope, propertyId));
    };
    // A tap outside does not close this dialog, so a half-typed name is not lost by accident.
    material::DialogOptions options{.barrierDismissible = false};
    (void)co_await material::showDialog<bool>(context(), std::move(builder), std::move(options));
    // Reloads however the dialog ended. A save that failed without a clear answer may still have
    // created the place before the person cancelled.
    if (current()) refresh();
  }

  // Chooses between the bare embedded detail, a service card that takes the whole page, and the
  // ordinary page with app bar, banner and list or detail.
  WidgetPtr build(kit::ui::BuildContext& context) override {
    const ResourceScope& scope = widget().scope;
    // Watched, not read, so buttons appear and vanish as permissions change. Editing and archiving
    // are separate permissions: a person may hold one without the other.
    const bool manage = ref().watch(resourceCanWriteProvider({.archive = false, .scope = scope}));
    const bool mayArchive = ref().watch(resourceCanWriteProvider({.archive = true, .scope = scope}));
    // The surrounding page brings its own app bar and scrolling, so neither is added here.
    if (widget().embedded) return detail(context, manage, mayArchive);
    const ResourcesStrings s = ResourcesStrings::of(context);
    if (widget().resourceId) {
      const kit::AsyncValue<ResourceRecord>& record = ref().watch(resourceDetailsProvider(detailsKey()));
      // An optional builder supplied from outside this module; without one the ordinary page is
      // shown.
      const std::optional<ResourceServiceCardBuilder> card = ref().watch(resourceServiceCardProvider);
      // The card is handed a settled record only. While the record loads or reloads, or after an
      // error, the ordinary page below takes over with its progress and failure displays.
      if (card && record.hasValue() && !record.isLoading() && !record.hasError()) {
        // A null answer means the builder has no card for this resource, and control falls through
        // to the ordinary page.
        if (WidgetPtr element = (*card)(ref(), record.requireValue(), scope)) return element;
      }
    }
    WidgetList actions;
    if (manage)
      actions.push_back(keyed<material::IconButton>(
          Key("resource-new-place"), "add_location_alt",
          material::IconButtonOptions{.onPressed = [this] { kit::spawn(place(std::nullopt)); },
                                      .tooltip = s.str("newPlace")}));
    actions.push_back(keyed<material::IconButton>(
        Key("resources-refresh"), "refresh",
        material::IconButtonOptions{.onPressed = [this] { refresh(); }, .tooltip = s.str("retry")}));
    // Stays null on a resource's page and for readers, which leaves the scaffold without the
    // button.
    WidgetPtr fab;
    if (!widget().resourceId && manage)
      fab = keyed<material::FloatingActionButton>(
          Key("resource-add"),
          material::FloatingActionButtonOptions{
              .onPressed = projects::enabledIf(!busy_, [this] { kit::spawn(edit(std::nullopt)); }),
              .icon = "add",
              .label = s.str("add"),
              .semanticsIdentifier = "resource-add"});
    WidgetList body;
    // When the scope has changed under the page, the body stays empty so nothing of the old scope
    // is drawn; the app bar remains.
    if (current()) {
      if (error_) {
        body.push_back(keyed<material::Card>(
            Key("resources-banner"),
            make<kit::ui::Padding>(
                kit::ui::EdgeInsets::all(12),
                make<kit::ui::Row>(WidgetList{
                    make<kit::ui::Expanded>(projects::errorLine(context, *error_, "resources-error")),
                    keyed<material::TextButton>(
                        Key("resources-banner-retry"), s.str("retry"),
                        material::ButtonOptions{.onPressed = [this] { refresh(); }})})),
            material::CardOptions{.margin = kit::ui::EdgeInsets::all(0)}));
      }
      body.push_back(widget().resourceId ? detail(context, manage, mayArchive) : list(context));
    }
    return make<material::Scaffold>(material::ScaffoldOptions{
        .appBar = make<material::AppBar>(
            material::AppBarOptions{.title = s.str("title"), .actions = std::move(actions)}),
        .body = make<kit::ui::SingleChildScrollView>(make<kit::ui::Padding>(
            kit::ui::EdgeInsets::all(16), projects::spacedColumn(std::move(body), 12))),
        .floatingActionButton = std::move(fab)});
  }

 private:
  // `key` is the prefix of both widget keys: the list passes "resources" and gets
  // "resources-failure" and "resources-retry", while the detail passes "resource", which keeps the
  // two apart.
  WidgetPtr failureBlock(kit::ui::BuildContext& context, const std::exception_ptr& error,
                         const std::string& key) {
    const ResourcesStrings s = ResourcesStrings::of(context);
    return make<kit::ui::Center>(projects::spacedColumn(
        {keyed<kit::ui::Text>(Key(key + "-failure"), s.str(writeFailureKey(error))),
         make<kit::ui::Align>(
             keyed<material::TextButton>(Key(key + "-retry"), s.str("retry"),
                                         material::ButtonOptions{.onPressed = [this] { refresh(); }}),
             kit::ui::Alignment::center())},
        8, kit::ui::CrossAxisAlignment::center));
  }

  // Draws the filters first and the page below them, so they stay usable while a page loads, fails
  // or is empty.
  WidgetPtr list(kit::ui::BuildContext& context) {
    const ResourcesStrings s = ResourcesStrings::of(context);
    WidgetList column;
    column.push_back(keyed<material::TextField>(
        Key("resources-search"),
        material::TextFieldOptions{.controller = search_,
                                   .decoration = {.labelText = s.str("search"), .prefixIcon = "search"},
                                   .textInputAction = material::TextInputAction::search,
                                   .onSubmitted =
                                       [this](const std::string& text) {
                                         if (!current()) return;
                                         // The search applies on submit, not with each typed
                                         // letter. The cursor is dropped with it, as in the other
                                         // filters: it names a position in the previous result and
                                         // would start the new one somewhere in the middle.
                                         setState([this, text] {
                                           query_ = std::string(kit::text::trim(text));
                                           afterId_.reset();
                                         });
                                       },
                                   .semanticsIdentifier = "resources-search"}));
    WidgetList chips;
    // `kind` is captured by value in the tap handler, which outlives this call. No kind means all
    // kinds, and since two empty optionals compare equal, the "all" chip shows as selected when
    // `kind_` is empty.
    const auto chip = [&](std::optional<ResourceKind> kind, const std::string& label, const std::string& id) {
      chips.push_back(
          keyed<material::ChoiceChip>(Key("resources-kind-" + id), label,
                                      material::ChipOptions{.selected = kind_ == kind,
                                                            .onSelected =
                                                                [this, kind](bool) {
                                                                  if (!current()) return;
                                                                  setState([this, kind] {
                                                                    // The chip's own flag is ignored, so tapping the
                                                                    // selected kind again keeps it; the "all" chip is
                                                                    // the way to remove the filter.
                                                                    kind_ = kind;
                                                                    afterId_.reset();
                                                                  });
                                                                },
                                                            .semanticsIdentifier = "resources-kind-" + id}));
    };
    chip(std::nullopt, s.str("all"), "all");
    for (ResourceKind kind : resourceKinds())
      chip(kind, s.str(resourceKindName(kind)), resourceKindName(kind));
    chips.push_back(keyed<material::FilterChip>(
        Key("resources-include-archived"), s.str("includeArchived"),
        material::ChipOptions{.selected = includeArchived_,
                              .onSelected =
                                  [this](bool selected) {
                                    if (!current()) return;
                                    setState([this, selected] {
                                      // Unlike the kind chips this one is a true toggle and takes
                                      // the flag it is given.
                                      includeArchived_ = selected;
                                      afterId_.reset();
                                    });
                                  },
                              .semanticsIdentifier = "resources-include-archived"}));
    column.push_back(
        make<kit::ui::Wrap>(std::move(chips), kit::ui::WrapOptions{.spacing = 8, .runSpacing = 8}));
    const kit::AsyncValue<ResourcePage>& page = ref().watch(resourcePagesProvider(pageKey()));
    // Loading is asked first, so a reload replaces the rows with the progress display even if an
    // older page is at hand. The detail does the opposite and keeps its old value.
    if (page.isLoading()) {
      column.push_back(make<kit::ui::Center>(
          projects::spacedColumn({make<material::CircularProgressIndicator>(),
                                  keyed<kit::ui::Text>(Key("resources-loading"), s.str("loading"))},
                                 8, kit::ui::CrossAxisAlignment::center)));
    } else if (page.hasError()) {
      column.push_back(failureBlock(context, page.error(), "resources"));
    } else if (page.hasValue()) {
      const ResourcePage& value = page.requireValue();
      if (value.items.empty()) column.push_back(keyed<kit::ui::Text>(Key("resources-empty"), s.str("empty")));
      for (const ResourceRecord& record : value.items) {
        // Parts are joined in a fixed order, and a missing or empty one leaves no stray separator.
        // A record with number "A-12", no place and an archived state reads as kind, "A-12",
        // archived.
        std::string subtitle = s.str(resourceKindName(record.kind));
        if (record.inventoryNumber && !record.inventoryNumber->empty())
          subtitle += " · " + *record.inventoryNumber;
        if (record.placeLabel && !record.placeLabel->empty()) subtitle += " · " + *record.placeLabel;
        if (record.isArchived()) subtitle += " · " + s.str("archived");
        // Copied for the tap handler, because `record` refers into the loaded page, which a reload
        // may replace.
        const ResourceId id = record.id;
        column.push_back(keyed<material::Card>(Key("resource-" + id.value()),
                                               make<material::ListTile>(material::ListTileOptions{
                                                   .leading = make<kit::ui::Icon>(kindIcon(record.kind)),
                                                   .title = record.name,
                                                   .subtitle = subtitle,
                                                   .trailing = make<kit::ui::Icon>("chevron_right"),
                                                   .onTap = [this, id] { open(id); },
                                                   .semanticsIdentifier = "resource-" + id.value()}),
                                               material::CardOptions{.margin = kit::ui::EdgeInsets::all(0)}));
      }
      // Built outside the loop over the items, so a page that turns out empty still offers the way
      // back.
      WidgetList paging;
      if (afterId_)
        paging.push_back(keyed<material::TextButton>(Key("resources-back"), s.str("back"),
                                                     material::ButtonOptions{.onPressed = [this] {
                                                       // Returns to the first page, not the previous one:
                                                       // only the current cursor is kept. From the third
                                                       // page a single tap leads to the first.
                                                       if (current()) setState([this] { afterId_.reset(); });
                                                     }}));
      // Absent on the last page, and then there is no button for more. The cursor becomes
      // `afterId_`, which changes the page key and so loads the next page in place of this one.
      if (value.nextCursor) {
        const ResourceId next = *value.nextCursor;
        paging.push_back(keyed<material::TextButton>(Key("resources-more"), s.str("more"),
                                                     material::ButtonOptions{.onPressed = [this, next] {
                                                       if (current())
                                                         setState([this, next] { afterId_ = next; });
                                                     }}));
      }
      if (!paging.empty())
        column.push_back(make<kit::ui::Wrap>(std::move(paging), kit::ui::WrapOptions{.spacing = 8}));
    }
    return projects::spacedColumn(std::move(column), 12);
  }

  // Shows one resource: heading with its buttons, facts, then the sections that load their own
  // data. It is used both on the resource's page and embedded, with the permissions already
  // watched by `build`.
  WidgetPtr detail(kit::ui::BuildContext& context, bool manage, bool mayArchive) {
    if (!widget().resourceId) return kit::ui::SizedBox::shrink();  // embedded beside a blank device id
    const ResourcesStrings s = ResourcesStrings::of(context);
    const kit::AsyncValue<ResourceRecord>& value = ref().watch(resourceDetailsProvider(detailsKey()));
    // The progress display appears only when there is nothing to show yet. During a reload the
    // previous record stays visible, so the page does not flicker after each change.
    if (value.isLoading() && !value.hasValue())
      return make<kit::ui::Center>(keyed<material::CircularProgressIndicator>(Key("resource-loading")));
    // Asked before the value, so a failed reload shows the failure even if an older record is
    // still held.
    if (value.hasError()) {
      // Inside the device page a resource the person may not see leaves no trace.
      if (widget().embedded && isWriteFailure(value.error(), WriteOutcome::denied))
        return kit::ui::SizedBox::shrink();
      return failureBlock(context, value.error(), "resource");
    }
    if (!value.hasValue()) return kit::ui::SizedBox::shrink();
    const ResourceRecord& record = value.requireValue();
    const material::ThemeData& theme = material::Theme::of(context);
    WidgetList column;
    WidgetList head{make<kit::ui::Expanded>(keyed<kit::ui::Text>(
        Key("resource-name"), record.name, kit::ui::TextOptions{.style = theme.textTheme.headlineSmall}))};
    // Three conditions have to meet: the person may write, this record lets them manage it, and it
    // is not archived. An archived resource has to be restored before its form can be opened.
    if (manage && record.canManage && !record.isArchived())
      head.push_back(keyed<material::IconButton>(
          Key("resource-edit"), "edit",
          material::IconButtonOptions{
              .onPressed = projects::enabledIf(!busy_, [this, record] { kit::spawn(edit(record)); }),
              .tooltip = s.str("edit")}));
    // The same place in the heading offers archiving or restoring. The handler keeps a copy of the
    // record, so the command carries the revision that was on screen when the button was drawn.
    if (mayArchive && record.canArchive)
      head.push_back(keyed<material::IconButton>(
          Key(record.isArchived() ? "resource-restore" : "resource-archive"),
          record.isArchived() ? "unarchive" : "archive",
          material::IconButtonOptions{
              .onPressed = projects::enabledIf(!busy_, [this, record] { kit::spawn(archive(record)); }),
              .tooltip = s.str(record.isArchived() ? "restore" : "archive")}));
    column.push_back(make<kit::ui::Row>(
        std::move(head), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::center}));
    if (!manage) column.push_back(keyed<kit::ui::Text>(Key("resource-read-only"), s.str("readOnly")));
    if (record.legacyOrigin) column.push_back(keyed<kit::ui::Text>(Key("resource-legacy"), s.str("legacy")));
    WidgetList facts;
    // The field's label without the form's hint in brackets ("VIN (17 characters, optional)").
    const auto fact = [&](const std::string& key, std::string label, const std::string& text) {
      if (const std::size_t hint = label.find(" ("); hint != std::string::npos) label.resize(hint);
      facts.push_back(keyed<kit::ui::Text>(Key("resource-fact-" + key), label + ": " + text));
    };
    fact("kind", s.str("kind"), s.str(resourceKindName(record.kind)));
    fact("tenure", s.str("tenure"), s.str(resourceTenureName(record.tenure)));
    // The status is used directly as a text key, so a new status needs an entry in the strings
    // under its exact name.
    fact("status", s.str("status"), s.str(record.status));
    if (record.isArchived())
      facts.push_back(keyed<kit::ui::Text>(Key("resource-fact-archived"), s.str("archived")));
    // Each name serves twice, as the text key of the label and as part of the widget's key. The
    // pointers avoid copying the values and stay valid because `record` outlives the loop.
    const std::pair<const char*, const std::optional<std::string>*> optional[] = {
        {"inventoryNumber", &record.inventoryNumber},
        {"manufacturer", &record.manufacturer},
        {"model", &record.model},
        {"serialNumber", &record.serialNumber},
        {"place", &record.placeLabel},
        {"notes", &record.notes}};
    for (const auto& [key, text] : optional) {
      // The first star follows the pointer, the second opens the optional. An empty text is
      // treated like a missing one, so no label stands without a value.
      if (*text && !(*text)->empty()) fact(key, s.str(key), **text);
    }
    // Attributes come with their own names, which are used as text keys like those above. Two
    // facts of the same name would get the same widget key, so attribute names have to differ from
    // the fixed ones.
    for (const auto& [key, text] : record.attributes) {
      if (text && !text->empty()) fact(key, s.str(key), *text);
    }
    facts.push_back(keyed<kit::ui::Text>(Key("resource-fact-revision"),
                                         s.str("revision") + " " + std::to_string(record.revision)));
    column.push_back(keyed<material::Card>(
        Key("resource-facts"),
        make<kit::ui::Padding>(kit::ui::EdgeInsets::all(12), projects::spacedColumn(std::move(facts), 4)),
        material::CardOptions{.margin = kit::ui::EdgeInsets::all(0)}));
    // Rooms belong to properties alone, and an archived property takes no new ones.
    if (record.kind == ResourceKind::property && !record.isArchived() && manage)
      column.push_back(make<kit::ui::Align>(
          keyed<material::OutlinedButton>(
              Key("resource-room"), s.str("room"),
              material::ButtonOptions{.onPressed = [this, record] { kit::spawn(place(record)); },
                                      .icon = make<kit::ui::Icon>("meeting_room")}),
          kit::ui::Alignment::centerLeft()));
    // The revision is part of the key of the history and the links. When a change takes the record
    // from "r7:3" to "r7:4", both get new state instead of carrying on with data of the older
    // revision.
    const std::string revisionKey = record.id.value() + ":" + std::to_string(record.revision);
    // Handed to the sections so that a change made inside one of them reloads the record here.
    std::function<void()> changed = [this] { refresh(); };
    column.push_back(
        keyed<ResourceHistory>(Key("resource-history|" + revisionKey), widget().scope, record, changed));
    column.push_back(
        keyed<ResourceLinksSection>(Key("resource-links|" + revisionKey), widget().scope, record, changed));
    // Stays empty when no hook is provided, and the documents section then receives an empty
    // function, which has to be tested before it is called.
    std::function<void()> configure;
    if (organization_settings::OrganizationFileBudgetConfigure hook =
            ref().read(organization_settings::organizationFileBudgetConfigureProvider)) {
      configure = [this, hook] { kit::spawn(configureBudget(hook)); };
    }
    // This key leaves out the revision, unlike the two above, so an edit of the record does not
    // throw away the section's state. The archived state is passed in as a separate argument for
    // the same reason.
    column.push_back(keyed<ResourceDocumentsSection>(Key("resource-documents|" + record.id.value()),
                                                     widget().scope, record.id, !record.isArchived(),
                                                     ResourceDocumentKind::documentation, configure));
    // Sections supplied from outside come last. A builder may answer null for a resource it has
    // nothing for, and then no gap is left in the column.
    if (std::optional<ResourceSectionBuilder> sections = ref().watch(resourceSectionsProvider)) {
      if (WidgetPtr element = (*sections)(record, widget().scope, changed))
        column.push_back(std::move(element));
    }
    return projects::spacedColumn(std::move(column), 12);
  }

  // Runs the supplied hook for the scope's organization and does nothing when the scope has none.
  // The hook is taken by value, as the wait outlasts the callback that started it.
  kit::Future<void> configureBudget(organization_settings::OrganizationFileBudgetConfigure hook) {
    auto self = retain();
    const OrganizationId* organization = widget().scope.organization();
    if (!current() || !organization) co_return;
    const bool saved = co_await hook(context(), *organization);
    // Only the documents depend on the budget here, so the resource itself is not reloaded. An
    // unsaved dialog changes nothing.
    if (saved && current()) ref().invalidate(resourceDocumentsProvider);
  }

  // The list's filters; empty values mean no restriction. Setting `kind_`, `query_` or
  // `includeArchived_` goes together with clearing `afterId_`.
  std::optional<ResourceKind> kind_;
  std::string query_;
  // The resource after which the shown page begins; empty on the first page.
  std::optional<ResourceId> afterId_;
  bool includeArchived_ = false;
  // Set while an archive or restore runs; it disables the add, edit and archive buttons.
  bool busy_ = false;
  std::shared_ptr<kit::ui::TextEditingController> search_ =
      std::make_shared<kit::ui::TextEditingController>();
  std::optional<std::string> error_;
  // Tells the answer of the latest archive command from one that was overtaken or outlived the
  // page.
  kit::RequestClock<> clock_;
  // Request ids of archive commands without a clear outcome, by resource and revision. An entry is
  // removed once its command is confirmed or refused.
  std::map<std::string, std::string> requestIds_;
};

std::unique_ptr<kit::ui::StateBase> ResourceWorkspace::createState() const {
  return std::make_unique<ResourceWorkspaceState>();
}

}  // namespace

// The entry point: it watches the scope and hands the workspace a fixed copy, so the state below
// never has to adapt to a changed scope.
WidgetPtr ResourcesPage::build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const {
  const ResourceScope scope = watchScopeRecord(ref);
  // Without a fingerprint there is no scope to load for. An embedded page then takes up no room,
  // while a page of its own says that access is denied.
  if (!scope.snapshot.fingerprint) {
    if (embedded) return kit::ui::SizedBox::shrink();
    const WidgetPtr text =
        keyed<kit::ui::Text>(Key("resources-denied"), ResourcesStrings::of(context).str("denied"));
    return make<material::Scaffold>(material::ScaffoldOptions{.body = make<kit::ui::Center>(text)});
  }
  // Whatever decides the content is in the key, with "-" for a missing part, as in "...|-|vehicle"
  // for the vehicle list. A change in any part starts a new workspace, so filters, messages and
  // request ids of one scope or resource do not carry over to the next.
  return keyed<ResourceWorkspace>(
      Key("resource-workspace|" + scopeRecordKey(scope) + "|" + (resourceId ? resourceId->value() : "-") +
          "|" + kind.value_or("-") + (embedded ? "|embedded" : "")),
      embedded, kind, scope, resourceId);
}

}  // namespace talvaris::resources
