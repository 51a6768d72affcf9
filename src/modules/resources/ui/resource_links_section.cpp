// The links of a resource, the reference picker, and the resources linked to a project or worker.
#include "src/modules/resources/ui/resource_links_section.h"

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
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/wrap.h"
#include "src/core/request_ids.h"
#include "src/modules/projects/ui/project_dialog_scope_boundary.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/modules/resources/texts/resources_strings.h"
#include "src/modules/resources/ui/resource_form_dialog.h"
#include "src/modules/resources/ui/resource_hooks.h"
#include "src/organizations/scoped_module_load.h"

namespace talvaris::resources {
namespace {

using namespace kit::ui::widget_names;

// Finds a project or worker card (two or more characters) and answers the chosen one.
class ResourceReferencePicker final : public kit::ui::ConsumerStatefulWidget {
 public:
  // `initialQuery` only fills the field at the start; later searches read what the field then
  // holds.
  ResourceReferencePicker(ResourceScope scope, std::string initialQuery)
      : scope(std::move(scope)), initialQuery(std::move(initialQuery)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ResourceScope scope;
  const std::string initialQuery;
};

class ResourceReferencePickerState final : public kit::ui::ConsumerState<ResourceReferencePicker> {
 public:
  // A long enough initial query is searched at once; a shorter one just stands in the field and
  // waits for the user.
  void initState() override {
    query_->setText(widget().initialQuery);
    if (kit::text::trim(widget().initialQuery).size() < 2) return;
    // Set directly, without `setState`, because nothing has been built yet. `search()` sees it and
    // skips its own `setState`.
    busy_ = true;
    kit::spawn(search());
  }

  bool current() { return mounted() && scopeRecordIsCurrent(ref(), widget().scope); }

  // Runs one search and keeps its answer only if no newer search or chip change came in between.
  // Submitting from the keyboard is possible while a search is running, so several can overlap.
  kit::Future<void> search() {
    auto self = retain();
    // Trimmed before measuring, so " a " counts as one character and is not searched.
    const std::string query(kit::text::trim(query_->text()));
    if (!current() || query.size() < 2) co_return;
    // Taken only after the checks above: a query that is too short must not make a running search
    // stale, as its answer would then be dropped and the busy state would remain.
    const kit::RequestClock<>::Ticket generation = clock_.begin();
    // Copied, so the running call keeps the namespace it was started with even when a chip changes
    // the member.
    const std::string namespaceName = namespace_;
    if (!busy_) {
      setState([this] {
        busy_ = true;
        error_.reset();
      });
    }
    std::exception_ptr failure;
    // Two levels of answer: none means the store gave no list, while an empty vector means the
    // search found nothing.
    std::optional<std::vector<ResourceReference>> found;
    try {
      std::shared_ptr<ResourceStore> store = ref().read(resourceStoreProvider);
      found = co_await store->searchReferences(namespaceName, scopeOrganization(widget().scope), query);
    } catch (...) {
      failure = std::current_exception();
    }
    // A stale answer leaves everything alone, the busy flag included, because that now belongs to
    // the newer search or was already reset by a chip.
    if (!current() || !clock_.isLatest(generation)) co_return;
    const ResourcesStrings s = ResourcesStrings::of(context());
    setState([this, &failure, &found, &s] {
      busy_ = false;
      // Cleared before the outcome is looked at, so a failed search does not leave the former hits
      // under its error.
      results_.clear();
      if (failure) {
        error_ = s.str(writeFailureKey(failure));
      } else if (!found) {
        // No list is shown as a denial. An empty list takes the last branch and shows neither rows
        // nor a message.
        error_ = s.str("denied");
      } else {
        results_ = std::move(*found);
      }
    });
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const ResourcesStrings s = ResourcesStrings::of(context);
    WidgetList column;
    WidgetList chips;
    // Each name serves as the namespace sent to the store, as the key of the chip's text and as
    // part of the widget key.
    for (const char* name : {"projects", "workers"}) {
      const std::string value(name);
      chips.push_back(keyed<material::ChoiceChip>(
          Key("resource-picker-" + value), s.str(value),
          material::ChipOptions{.selected = namespace_ == value,
                                .onSelected =
                                    [this, value](bool) {
                                      setState([this, value] {
                                        // Switching the namespace does not search by itself; it
                                        // drops the old hits, and the user starts the next search.
                                        namespace_ = value;
                                        results_.clear();
                                        error_.reset();
                                        // Makes the ticket of a running search stale; otherwise
                                        // worker rows could be filled with projects that arrive
                                        // late.
                                        clock_.invalidate();
                                        // Has to be reset here, since the search just made stale
                                        // returns before it would clear the flag.
                                        busy_ = false;
                                      });
                                    },
                                .semanticsIdentifier = "resource-picker-" + value}));
    }
    column.push_back(make<kit::ui::Wrap>(std::move(chips), kit::ui::WrapOptions{.spacing = 8}));
    column.push_back(make<kit::ui::Row>(
        WidgetList{make<kit::ui::Expanded>(keyed<material::TextField>(
                       Key("resource-picker-query"),
                       material::TextFieldOptions{
                           .controller = query_,
                           .decoration = {.labelText = s.str("searchReference"), .prefixIcon = "search"},
                           .textInputAction = material::TextInputAction::search,
                           .autofocus = true,
                           .onSubmitted = [this](const std::string&) { kit::spawn(search()); },
                           .semanticsIdentifier = "resource-picker-query"})),
                   keyed<material::IconButton>(
                       Key("resource-picker-search"), "search",
                       material::IconButtonOptions{
                           .onPressed = projects::enabledIf(!busy_, [this] { kit::spawn(search()); }),
                           .tooltip = s.str("searchReference")})},
        kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::center}));
    if (busy_) column.push_back(make<material::LinearProgressIndicator>());
    if (error_) column.push_back(keyed<kit::ui::Text>(Key("resource-picker-message"), *error_));
    kit::ui::BuildContext* ctx = &context;
    for (const ResourceReference& reference : results_) {
      // A tap closes the dialog with the reference itself, which becomes the result of
      // `showResourceReferencePicker`. Cancel pops without a value, so the caller gets none.
      column.push_back(keyed<material::ListTile>(
          Key("resource-picker-" + reference.target.idText()),
          material::ListTileOptions{
              .leading = make<kit::ui::Icon>(reference.target.project() ? "work" : "person"),
              .title = reference.label,
              .onTap = [ctx, reference] { material::Navigator::of(*ctx).pop(reference); },
              .dense = true}));
    }
    return make<material::AlertDialog>(material::AlertDialogOptions{
        .title = s.str("addLink"),
        .content = projects::spacedColumn(std::move(column), 12),
        .actions = {keyed<material::TextButton>(
            Key("resource-picker-cancel"), s.str("cancel"),
            material::ButtonOptions{.onPressed = [ctx] { material::Navigator::of(*ctx).pop(); }})},
        .layout = {.width = 520, .maxHeightFactor = 0.9, .semanticsIdentifier = "resource-link-picker"},
        .scrollable = true});
  }

 private:
  std::shared_ptr<kit::ui::TextEditingController> query_ = std::make_shared<kit::ui::TextEditingController>();
  // Matches the first chip, so one of the two is selected from the start.
  std::string namespace_ = "projects";
  std::vector<ResourceReference> results_;
  std::optional<std::string> error_;
  bool busy_ = false;
  // Orders overlapping searches: `begin()` hands out the ticket, and `isLatest()` tells whether
  // its answer still counts.
  kit::RequestClock<> clock_;
};

std::unique_ptr<kit::ui::StateBase> ResourceReferencePicker::createState() const {
  return std::make_unique<ResourceReferencePickerState>();
}

// Shows the links that the provider holds and sends the "link" and "unlink" commands. The list is
// never edited locally; after a confirmed change `onChanged` tells the owner, and the rows follow
// the provider.
class ResourceLinksSectionState final : public kit::ui::ConsumerState<ResourceLinksSection> {
 public:
  bool current() { return mounted() && scopeRecordIsCurrent(ref(), widget().scope); }
  // Built from the widget on each call, so watching and retrying address the links of the record
  // shown at that moment.
  ResourceDetailsKey key() const {
    return ResourceDetailsKey{.organizationId = scopeOrganization(widget().scope),
                              .resourceId = widget().record.id,
                              .scope = widget().scope};
  }

  // The id of this change: kept until the change is confirmed or refused.
  std::string requestIdFor(const std::string& change) {
    // Sending "unlink:7:3" for the first time creates an id. If the answer gets lost the entry
    // stays, and pressing the button again finds the same id, so the retry is recognisable as the
    // same request.
    auto found = requestIds_.find(change);
    if (found == requestIds_.end()) found = requestIds_.emplace(change, newOperationRequestId()).first;
    return found->second;
  }

  // Shared by linking and unlinking. `operation` is the command name given to the store, while
  // `change` only names the entry in `requestIds_`. The parameters are taken by value because the
  // coroutine goes on after the calling handler has returned.
  kit::Future<void> send(kit::Json changes, std::string operation, std::string change) {
    auto self = retain();
    // One change at a time: a second one is dropped without a message while the first is under
    // way. The right to write is read again at the moment of sending.
    if (busy_ || !current() ||
        !ref().read(resourceCanWriteProvider({.archive = false, .scope = widget().scope})))
      co_return;
    setState([this] {
      busy_ = true;
      error_.reset();
    });
    // Fetched before the call, so the id is already remembered if the answer never arrives.
    const std::string requestId = requestIdFor(change);
    std::exception_ptr failure;
    try {
      std::shared_ptr<ResourceStore> store = ref().read(resourceStoreProvider);
      (void)co_await store->command(std::move(changes), widget().record.revision, operation,
                                    scopeOrganization(widget().scope), requestId, widget().record.id);
    } catch (...) {
      failure = std::current_exception();
    }
    // Returning here leaves the entry in place, and the state goes away with it or belongs to a
    // scope that was left.
    if (!current()) co_return;
    // A confirmed or refused change is done; only an unconfirmed one is sent again with its id.
    if (!failure || isWriteRefusal(failure)) requestIds_.erase(change);
    if (!failure) {
      // The section is released before the owner is told, so it is usable whatever the handler
      // does.
      setState([this] { busy_ = false; });
      if (widget().onChanged) widget().onChanged();
      co_return;
    }
    // A refusal and an unconfirmed write both end here with a message; they differ only in whether
    // the id was kept above.
    const std::string message = resourceWriteFailureText(context(), ref(), widget().scope, failure);
    setState([this, message] {
      error_ = message;
      busy_ = false;
    });
  }

  // Lets the user choose a project or worker and links it. The section is not busy while the
  // picker is open.
  kit::Future<void> pick() {
    auto self = retain();
    if (busy_ || !current()) co_return;
    const ResourceScope scope = widget().scope;
    std::optional<ResourceReference> chosen = co_await showResourceReferencePicker(context(), scope);
    // None covers a cancelled picker. The scope is checked once more before the context or the
    // store is used.
    if (!chosen || !current()) co_return;
    const ResourceLinkTarget& target = chosen->target;
    // The target is sent as a pair of namespace and id, and the same two make the change name:
    // project 42 gives "projects:42". The revision is read in `send`, after the picker has closed.
    kit::Json changes = kit::Json{{"namespace", target.namespaceName()}, {"targetId", target.idText()}};
    kit::Future<void> sent =
        send(std::move(changes), "link", std::string(target.namespaceName()) + ":" + target.idText());
    co_await sent;
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const ResourcesStrings s = ResourcesStrings::of(context);
    const material::ThemeData& theme = material::Theme::of(context);
    // An archived record, or one that the user may not manage, still lists its links but loses the
    // add and unlink buttons.
    const bool writable =
        ref().watch(resourceCanWriteProvider({.archive = false, .scope = widget().scope})) &&
        widget().record.canManage && !widget().record.isArchived();
    const std::optional<OpenResourceReference> open = ref().watch(openResourceReferenceProvider);
    WidgetList column;
    WidgetList head{make<kit::ui::Expanded>(
        make<kit::ui::Text>(s.str("link"), kit::ui::TextOptions{.style = theme.textTheme.titleMedium}))};
    if (writable)
      head.push_back(keyed<material::TextButton>(
          Key("resource-add-link"), s.str("addLink"),
          material::ButtonOptions{.onPressed = projects::enabledIf(!busy_, [this] { kit::spawn(pick()); }),
                                  .icon = make<kit::ui::Icon>("add_link")}));
    column.push_back(make<kit::ui::Row>(
        std::move(head), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::center}));
    if (busy_) column.push_back(make<material::LinearProgressIndicator>());
    if (error_) column.push_back(projects::errorLine(context, *error_, "resource-links-error"));
    const kit::AsyncValue<std::vector<ResourceLink>>& links = ref().watch(resourceLinksProvider(key()));
    // Progress replaces the list only when there is nothing to show yet. During a reload that
    // still has a value, the old rows stay visible.
    if (links.isLoading() && !links.hasValue()) {
      column.push_back(keyed<material::LinearProgressIndicator>(Key("resource-links-loading")));
    } else if (links.hasError()) {
      column.push_back(
          keyed<kit::ui::Text>(Key("resource-links-failure"), s.str(writeFailureKey(links.error()))));
      column.push_back(make<kit::ui::Align>(
          keyed<material::TextButton>(Key("resource-links-retry"), s.str("retry"),
                                      material::ButtonOptions{.onPressed =
                                                                  [this] {
                                                                    // Invalidating makes the provider load again, and
                                                                    // the watch above rebuilds the section. It is
                                                                    // skipped when the scope has moved on, as the key
                                                                    // would name the former one.
                                                                    if (current())
                                                                      ref().invalidate(
                                                                          resourceLinksProvider(key()));
                                                                  }}),
          kit::ui::Alignment::centerLeft()));
    } else if (links.hasValue()) {
      kit::ui::BuildContext* ctx = &context;
      for (const ResourceLink& link : links.requireValue()) {
        // A link can come without its reference. It is then listed under a substitute text, cannot
        // be opened, but can still be unlinked, because unlinking needs just the link's id.
        const std::string label = link.reference ? link.reference->label : s.str("referenceUnavailable");
        WidgetPtr trailing;
        if (writable) {
          const std::string linkId = link.id.value();
          // The revision is part of the name, so an unlink left unconfirmed at revision 3 does not
          // lend its id to one sent at revision 4, which is a different command.
          const std::string change = "unlink:" + linkId + ":" + std::to_string(widget().record.revision);
          trailing = keyed<material::IconButton>(
              Key("resource-unlink-" + linkId), "link_off",
              material::IconButtonOptions{
                  .onPressed =
                      projects::enabledIf(!busy_,
                                          [this, linkId, change] {
                                            kit::spawn(send(kit::Json{{"linkId", linkId}}, "unlink", change));
                                          }),
                  .tooltip = s.str("unlink")});
        }
        std::function<void()> onTap;
        // Without a bound hook or a reference the handler stays empty.
        if (open && link.reference) {
          // Reference and hook are copied into the handler, since the list they come from can be
          // replaced by a reload before the tap.
          const ResourceReference reference = *link.reference;
          const OpenResourceReference hook = *open;
          onTap = [this, ctx, hook, reference] {
            // A tap that arrives after a scope change does nothing, so no card is opened with the
            // former scope.
            if (current()) hook(*ctx, reference, widget().scope);
          };
        }
        column.push_back(keyed<material::ListTile>(
            Key("resource-link-" + link.id.value()),
            material::ListTileOptions{
                .leading = make<kit::ui::Icon>(link.namespaceName == "projects" ? "work" : "person"),
                .title = label,
                .subtitle = s.str(link.namespaceName),
                .trailing = std::move(trailing),
                .onTap = std::move(onTap),
                .dense = true}));
      }
    }
    return keyed<material::Card>(
        Key("resource-links"),
        make<kit::ui::Padding>(kit::ui::EdgeInsets::all(12), projects::spacedColumn(std::move(column), 6)),
        material::CardOptions{.margin = kit::ui::EdgeInsets::all(0)});
  }

 private:
  bool busy_ = false;
  std::optional<std::string> error_;
  // Maps a change name to its request id. Entries outlive a failed send on purpose and go once the
  // change is confirmed or refused.
  std::map<std::string, std::string> requestIds_;
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> ResourceLinksSection::createState() const {
  return std::make_unique<ResourceLinksSectionState>();
}

// The result is none when the picker is closed without a choice. No check of the scope is made
// after the wait, so callers do it themselves, as `pick()` does.
kit::Future<std::optional<ResourceReference>> showResourceReferencePicker(kit::ui::BuildContext& context,
                                                                          ResourceScope scope,
                                                                          std::string initialQuery) {
  // Scope and query are captured by value, because the builder runs as part of the route and not
  // within this call. The boundary wraps the picker with the same scope.
  material::Route::Builder builder = [scope, initialQuery](kit::ui::BuildContext&) -> WidgetPtr {
    return make<projects::ProjectDialogScopeBoundary>(scope,
                                                      make<ResourceReferencePicker>(scope, initialQuery));
  };
  material::DialogOptions options;
  return material::showDialog<ResourceReference>(context, std::move(builder), std::move(options));
}

// Keeps no state: every outcome is worked out from the watched providers, and the section takes no
// room when it has nothing to tell.
WidgetPtr ReferencedResourcesSection::build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const {
  const ResourceScope live = watchScopeRecord(ref);
  // Placed before the resources are watched, so a section built for a former scope neither shows
  // its rows nor starts a load for them.
  if (live != scope) return kit::ui::SizedBox::shrink();
  const ResourcesStrings s = ResourcesStrings::of(context);
  const material::ThemeData& theme = material::Theme::of(context);
  const kit::AsyncValue<std::vector<ResourceRecord>>& value =
      ref.watch(referencedResourcesProvider({.target = target, .scope = scope}));
  // Without the right to see resources the section stays away.
  if (value.hasError() && isWriteFailure(value.error(), WriteOutcome::denied))
    return kit::ui::SizedBox::shrink();
  // Nothing linked: nothing to show.
  if (value.hasValue() && !value.isLoading() && !value.hasError() && value.requireValue().empty())
    return kit::ui::SizedBox::shrink();
  WidgetList column{
      make<kit::ui::Text>(s.str("title"), kit::ui::TextOptions{.style = theme.textTheme.titleMedium})};
  // A reload with a value at hand goes on to the branches below, so the rows do not flicker away.
  // The empty case has already returned above, except while loading or failing.
  if (value.isLoading() && !value.hasValue()) {
    column.push_back(make<material::LinearProgressIndicator>());
  } else if (value.hasError()) {
    column.push_back(
        keyed<kit::ui::Text>(Key("referenced-resources-failure"), s.str(writeFailureKey(value.error()))));
    // The retry handler keeps the container and a copy of the key, not `ref`, which is a parameter
    // of this build alone.
    kit::ProviderContainer* container = &ref.container();
    const ReferencedResourcesKey key{.target = target, .scope = scope};
    column.push_back(make<kit::ui::Align>(
        keyed<material::TextButton>(
            Key("referenced-resources-retry"), s.str("retry"),
            material::ButtonOptions{
                .onPressed = [container, key] { container->invalidate(referencedResourcesProvider(key)); }}),
        kit::ui::Alignment::centerLeft()));
  } else if (value.hasValue()) {
    const std::optional<OpenResourceCard> open = ref.watch(openResourceCardProvider);
    kit::ui::BuildContext* ctx = &context;
    for (const ResourceRecord& record : value.requireValue()) {
      // Stays empty while no hook is bound; the rows then only inform.
      std::function<void()> onTap;
      if (open) {
        const OpenResourceCard hook = *open;
        const ResourceId id = record.id;
        // The handler owns copies of the id, hook and scope, so it does not depend on the record
        // list or on this widget when the tap comes.
        const ResourceScope captured = scope;
        onTap = [ctx, hook, id, captured] { hook(*ctx, id, captured); };
      }
      column.push_back(keyed<material::ListTile>(
          Key("referenced-resource-" + record.id.value()),
          material::ListTileOptions{.title = record.name,
                                    .subtitle = s.str(resourceKindName(record.kind)) +
                                                (record.isArchived() ? " · " + s.str("archived") : ""),
                                    .onTap = std::move(onTap),
                                    .dense = true}));
    }
  }
  // The minimal main size lets the section take only the height of its rows, and stretching gives
  // each row the full width.
  return keyed<kit::ui::Column>(
      Key("referenced-resources"), kit::ui::withVerticalGaps(std::move(column), 6),
      kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                           .mainAxisSize = kit::ui::MainAxisSize::min});
}

}  // namespace talvaris::resources
