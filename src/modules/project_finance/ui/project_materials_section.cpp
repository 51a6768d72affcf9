// The materials section, a material's activity view and the purchase-list download.
#include "src/modules/project_finance/ui/project_materials_section.h"

#include <set>

#include "kit/async/helpers.h"
#include "kit/async/request_clock.h"
#include "kit/core/weak_ref.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/modules/project_finance/logic/purchase_list_file.h"
#include "src/modules/project_finance/texts/project_finance_strings.h"
#include "src/modules/project_finance/ui/project_material_editor.h"
#include "src/modules/projects/logic/project_providers.h"
#include "src/modules/projects/model/project_failure.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/shared/dialogs/owned_dialog_routes.h"

namespace talvaris::project_finance {
namespace {

using namespace kit::ui::widget_names;

using OnCorrect = std::function<void(const ProjectMaterial&, const ProjectMaterialEvent&)>;

// Joins the two epochs and the project id into a prefix for widget keys: epoch 3, snapshot epoch 7
// and project "p1" give "3|7|p1". A tile or activity view built for another epoch or project
// therefore gets a different key and does not take over the old one's state.
std::string scopeKey(const ProjectScope& scope, const ProjectId& projectId) {
  return std::to_string(scope.epoch) + "|" + std::to_string(scope.snapshot.epoch) + "|" + projectId.value();
}

// A quantity as shown: canonical, with "," in Polish and German.
std::string shownQuantity(const ProjectMaterialsStrings& s, const MaterialQuantity& quantity) {
  // Only the shown text is changed, never the quantity itself: "2.5" becomes "2,5" for "pl" and
  // "de" and stays "2.5" for any other language.
  std::string text = quantity.canonical();
  if (s.language() == "pl" || s.language() == "de")
    for (char& c : text)
      if (c == '.') c = ',';
  return text;
}

WidgetPtr progressBar() {
  return make<material::LinearProgressIndicator>(std::nullopt);
}

// A left-aligned text button. The callers use it for "more" buttons as well as for retries, so
// nothing in it may assume that a read has failed.
WidgetPtr retryButton(const std::string& key, const std::string& text, std::function<void()> retry) {
  return make<kit::ui::Align>(
      kit::ui::keyed<material::TextButton>(kit::ui::Key(key), text,
                                           material::ButtonOptions{.onPressed = std::move(retry)}),
      kit::ui::Alignment::centerLeft());
}

// The deliveries, consumption and revisions of one open material.
struct ActivityProps {
  // Scope and project go into each provider key the activity view builds, so its reads belong to
  // the same project as the list that opened it.
  ProjectScope scope;
  ProjectId projectId;
  ProjectMaterial material;  // as listed
  // The list's view of the permission. It is necessary but not sufficient: eventTile also wants a
  // settled fresh read of a material that is not archived.
  bool canCorrect = false;
  OnCorrect onCorrect;
};

// Carries the props from the section to the state. Corrections leave through onCorrect, so the
// activity view opens no dialog itself and the section keeps control of every editor route.
class MaterialActivity final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit MaterialActivity(ActivityProps props) : props(std::move(props)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ActivityProps props;
};

// Shows one of two paged lists, events or revisions. Each list is a vector of cursors; a build
// watches one provider per cursor and appends the rows in order, so loading more means adding a
// cursor, not storing items.
class MaterialActivityState final : public kit::ui::ConsumerState<MaterialActivity> {
 public:
  // The unit comes from the listed material, while the correction is started with the freshly read
  // one. Without a fresh value the button is still drawn, but with no action.
  WidgetPtr eventTile(kit::ui::BuildContext& context, const ProjectMaterialsStrings& s,
                      const std::optional<ProjectMaterial>& fresh, const ProjectMaterialEvent& event) {
    const ActivityProps& p = widget().props;
    std::string subtitle = projects::mediumDate(context, event.happenedOn);
    if (event.notes) subtitle += " · " + *event.notes;
    if (event.correctionReason) subtitle += " · " + *event.correctionReason;
    // The archived state is checked again on the fresh material, because it may have been archived
    // since the list was read.
    const bool correctable = p.canCorrect && fresh && !fresh->isArchived();
    std::function<void()> correct;
    if (correctable) {
      const OnCorrect onCorrect = p.onCorrect;
      // Material and event are copied into the callback, since both are references to provider
      // data that may be replaced before the button is pressed.
      correct = [onCorrect, material = *fresh, event] { onCorrect(material, event); };
    }
    return kit::ui::keyed<material::ListTile>(
        kit::ui::Key("material-event-" + event.eventId.value()),
        material::ListTileOptions{
            .title = std::string(s.text(event.kind)) + " · " + shownQuantity(s, event.quantity) + " " +
                     std::string(s.unit(p.material.unitKey)),
            .subtitle = subtitle,
            .trailing = kit::ui::keyed<material::TextButton>(
                kit::ui::Key("material-correct-" + event.eventId.value()), std::string(s.text("correct")),
                material::ButtonOptions{.onPressed = correct}),
            .dense = true});
  }

  // Walks the cursors page by page. A page that reloads while it still has a value falls through
  // to the last branch and keeps its rows on screen; the progress bar appears only when there is
  // nothing to show yet.
  void events(kit::ui::BuildContext& context, const ProjectMaterialsStrings& s, WidgetList& rows) {
    const ActivityProps& p = widget().props;
    const kit::AsyncValue<ProjectMaterial>& read = ref().watch(projectMaterialProvider(
        {.materialId = p.material.materialId, .projectId = p.projectId, .scope = p.scope}));
    std::optional<ProjectMaterial> fresh;
    // Only a settled read counts. During a reload or after an error fresh stays empty even if an
    // older value exists, so no correction can start from a material that may be out of date.
    if (read.hasValue() && !read.isLoading() && !read.hasError()) fresh = read.requireValue();
    for (std::size_t i = 0; i < eventCursors_.size(); ++i) {
      const MaterialEventsKey key{.afterId = eventCursors_[i],
                                  .materialId = p.material.materialId,
                                  .projectId = p.projectId,
                                  .scope = p.scope};
      const kit::AsyncValue<ProjectMaterialEventPage>& page = ref().watch(projectMaterialEventsProvider(key));
      if (page.isLoading() && !page.hasValue()) {
        rows.push_back(progressBar());
      } else if (page.hasError() && !page.isLoading()) {
        // The callback holds the container and a copy of the key rather than going through ref()
        // when pressed. Invalidating that one key rereads the failed page and leaves the others
        // alone.
        kit::ProviderContainer* container = &ref().container();
        rows.push_back(
            retryButton("material-events-retry", std::string(s.text("unavailable")),
                        [container, key] { container->invalidate(projectMaterialEventsProvider(key)); }));
      } else if (page.hasValue()) {
        const ProjectMaterialEventPage& value = page.requireValue();
        // An empty page means "no events" only when it is the sole page; an empty page after
        // earlier ones adds no text.
        if (value.items.empty() && eventCursors_.size() == 1)
          rows.push_back(kit::ui::keyed<kit::ui::Text>(kit::ui::Key("material-no-events"),
                                                       std::string(s.text("noEvents"))));
        for (const ProjectMaterialEvent& event : value.items)
          rows.push_back(eventTile(context, s, fresh, event));
        // Only the last page may offer "more". With cursors {none} and a next cursor of e20, a
        // press makes {none, e20}; page one then has i + 1 = 1 against a size of 2 and loses its
        // button.
        if (value.nextCursor && i + 1 == eventCursors_.size()) {
          const ProjectMaterialEventId next = *value.nextCursor;
          rows.push_back(retryButton("material-events-more", std::string(s.text("more")), [this, next] {
            setState([this, next] { eventCursors_.push_back(next); });
          }));
        }
      }
    }
  }

  // Same paging as events(), but the cursor is a revision number passed as beforeRevision, so each
  // further page continues below the previous one.
  void history(const ProjectMaterialsStrings& s, WidgetList& rows) {
    const ActivityProps& p = widget().props;
    for (std::size_t i = 0; i < historyCursors_.size(); ++i) {
      const MaterialHistoryKey key{.beforeRevision = historyCursors_[i],
                                   .materialId = p.material.materialId,
                                   .projectId = p.projectId,
                                   .scope = p.scope};
      const kit::AsyncValue<ProjectMaterialHistoryPage>& page =
          ref().watch(projectMaterialHistoryProvider(key));
      if (page.isLoading() && !page.hasValue()) {
        rows.push_back(progressBar());
      } else if (page.hasError() && !page.isLoading()) {
        kit::ProviderContainer* container = &ref().container();
        rows.push_back(
            retryButton("material-history-retry", std::string(s.text("unavailable")),
                        [container, key] { container->invalidate(projectMaterialHistoryProvider(key)); }));
      } else if (page.hasValue()) {
        const ProjectMaterialHistoryPage& value = page.requireValue();
        // The date is shown just as the entry's JSON holds it, unlike event dates, which go
        // through mediumDate.
        for (const ProjectMaterialHistoryEntry& entry : value.entries)
          rows.push_back(kit::ui::keyed<material::ListTile>(
              kit::ui::Key("material-revision-" + std::to_string(entry.revision)),
              material::ListTileOptions{
                  .title = std::string(s.text("revision")) + " " + std::to_string(entry.revision) + " · " +
                           std::string(s.text(entry.command)),
                  .subtitle = entry.snapshot.name + " · " + std::string(entry.json["createdAt"].asString()),
                  .dense = true}));
        // nextRevision is copied before the callback is made, as the page it lives in can be
        // replaced by a reread.
        if (value.nextRevision && i + 1 == historyCursors_.size()) {
          const std::int64_t next = *value.nextRevision;
          rows.push_back(retryButton("material-history-more", std::string(s.text("more")), [this, next] {
            setState([this, next] { historyCursors_.push_back(next); });
          }));
        }
      }
    }
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const ProjectMaterialsStrings s = ProjectMaterialsStrings::of(context);
    WidgetList rows{make<kit::ui::Wrap>(
        WidgetList{
            make<material::ChoiceChip>(
                std::string(s.text("events")),
                material::ChipOptions{.selected = !history_,
                                      .onSelected = [this](bool) { setState([this] { history_ = false; }); },
                                      .semanticsIdentifier = "material-activity-events"}),
            make<material::ChoiceChip>(
                std::string(s.text("history")),
                material::ChipOptions{.selected = history_,
                                      .onSelected = [this](bool) { setState([this] { history_ = true; }); },
                                      .semanticsIdentifier = "material-activity-history"})},
        kit::ui::WrapOptions{.spacing = 8})};
    // Only the chosen list is built, so only its providers are watched in this build. Both cursor
    // vectors survive a switch, and coming back asks for the same number of pages as before.
    if (history_) {
      history(s, rows);
    } else {
      events(context, s, rows);
    }
    return projects::spacedColumn(std::move(rows), 6);
  }

 private:
  // The view starts on events. The section puts the material's revision in this widget's key, so a
  // saved change to the material brings a new state with these defaults.
  bool history_ = false;
  // An empty first cursor stands for the first page. The vector must never be empty, or the list
  // would show no rows, no progress and no retry.
  std::vector<std::optional<ProjectMaterialEventId>> eventCursors_{std::nullopt};
  std::vector<std::optional<std::int64_t>> historyCursors_{std::nullopt};
};

std::unique_ptr<kit::ui::StateBase> MaterialActivity::createState() const {
  return std::make_unique<MaterialActivityState>();
}

// State of the whole section: filters, loaded pages, open tiles, and the dialogs and export
// started from it. Work that crosses a co_await takes a validity check from validFor() beforehand
// and asks it again before touching state, so results for a project that was left are dropped.
class MaterialsSectionState final : public kit::ui::ConsumerState<ProjectMaterialsSection> {
 public:
  // What an opened dialog or a running export was started for.
  struct Opened {
    ProjectScope scope;
    ProjectId projectId;
    // Position of clock_ at the start; dismiss() moves the clock on, which makes earlier tickets
    // stale.
    kit::RequestClock<>::Ticket ticket{};
  };

  void didUpdateWidget(const ProjectMaterialsSection& old) override {
    // A change of the editable flag alone keeps pages, filters and dialogs; only another scope or
    // project resets them.
    if (old.scope == widget().scope && old.projectId == widget().projectId) return;
    // Comes first so that open dialogs close and pending work becomes invalid before the state is
    // reset for the new project. An export still running will not get to clear exporting_ itself,
    // which is why the flag is reset below.
    dismiss();
    cursors_ = {std::nullopt};
    expanded_.clear();
    includeArchived_ = purchaseOnly_ = exporting_ = false;
    exportError_.reset();
  }
  void dispose() override {
    // Routes are dismissed before alive_ is invalidated; from then on the callbacks handed to
    // dialogs and exports stop at their alive check and no longer use this object.
    dismiss();
    alive_.invalidate();
  }

  // mounted() is tested first, so ref() and widget() are not used on a state that has left the
  // tree.
  bool current() { return mounted() && scopeRecordIsCurrent(ref(), widget().scope); }
  // Takes the current ticket instead of starting a new one, so an open dialog and a running export
  // can both be valid; neither cancels the other.
  Opened opened() { return Opened{widget().scope, widget().projectId, clock_.current()}; }
  // The returned check can outlive this state. It copies the weak reference and tests it first,
  // and the short-circuit keeps every use of this behind that test. Comparing scope and project
  // with the recorded ones catches a switch even where the widget is still mounted.
  std::function<bool()> validFor(Opened o) {
    return [this, alive = alive_.get(), o] {
      return alive && current() && widget().scope == o.scope && widget().projectId == o.projectId &&
             clock_.isLatest(o.ticket);
    };
  }

  void dismiss() {
    clock_.invalidate();
    // Without a mounted element there is no context to pass, hence the null pointer.
    routes_.dismiss(mounted() ? &context() : nullptr);
  }

  // Call it inside setState when a filter changes: cursors taken from the old list do not fit the
  // new one. Clearing expanded_ is not enough to close tiles, since they read initiallyExpanded
  // when created, so the generation is raised to give them new keys.
  void resetPages() {
    cursors_ = {std::nullopt};
    expanded_.clear();
    ++tileGeneration_;
  }

  // Opens the editor for one command: create passes neither material nor event, correct passes
  // both, and the others pass the material alone. Arguments are taken by value because the
  // coroutine still needs them after the caller has returned.
  kit::Future<void> edit(std::string command, std::optional<ProjectMaterial> m,
                         std::optional<ProjectMaterialEvent> event) {
    // Holds on to the state for the whole coroutine, which uses it again after the await.
    auto self = retain();
    if (!current() || !widget().editable) co_return;
    const std::function<bool()> valid = validFor(opened());
    // Fetched before the await, when the state is known to be mounted; ref() may no longer be
    // usable afterwards.
    kit::ProviderContainer* container = &ref().container();
    kit::Future<std::optional<ProjectMaterial>> editing = showProjectMaterialEditor(
        context(), MaterialEditorOptions{.scope = widget().scope,
                                         .projectId = widget().projectId,
                                         .command = std::move(command),
                                         .material = std::move(m),
                                         .event = std::move(event),
                                         .isValid = valid,
                                         .ownRoute = [this, alive = alive_.get()](kit::ui::BuildContext& c) {
                                           // Hands the dialog's route to routes_, which lets
                                           // dismiss() close it when the project changes or the
                                           // section goes away.
                                           if (alive) routes_.own(c);
                                         }});
    const std::optional<ProjectMaterial> saved = co_await editing;
    // An empty result means nothing was saved, so no reread is needed. A save that finishes after
    // a project switch does not refresh either.
    if (saved && valid()) refreshProjectMaterials(*container);
  }

  // Reads the complete purchase list anew, encodes it and passes the bytes to the saver. It does
  // not depend on the filters or loaded pages. The outcome ends up in exportError_, where empty
  // means success.
  kit::Future<void> exportPurchaseList() {
    auto self = retain();
    // exporting_ is set before the first co_await, so a second press during an export ends here.
    if (!current() || exporting_) co_return;
    const std::function<bool()> valid = validFor(opened());
    // Strings and saver are fetched while the context is certainly mounted. The saver is also read
    // before exporting_ is set, so if its provider throws, the button is not left in the exporting
    // state.
    const ProjectMaterialsStrings s = ProjectMaterialsStrings::of(context());
    const PurchaseListSaver save = ref().read(projectPurchaseListSaverProvider);
    setState([this] {
      exporting_ = true;
      exportError_.reset();
    });
    const PurchaseListKey key{.projectId = widget().projectId, .scope = widget().scope};
    kit::ProviderContainer& container = ref().container();
    // Dropping the cached list first makes the read below fetch current data. The listener does
    // nothing with the values; the subscription keeps the provider in use until the coroutine
    // ends.
    container.invalidate(projectPurchaseListProvider(key));
    auto subscription = container.listen(projectPurchaseListProvider(key), [](auto*, auto&) {});
    std::optional<std::string> error;
    try {
      kit::Future<std::vector<ProjectMaterial>> reading =
          container.read(projectPurchaseListProvider(key).future());
      const std::vector<ProjectMaterial> list = co_await reading;
      // The project may have changed during the read. Leaving here writes no file and touches no
      // state.
      if (!valid()) co_return;
      if (list.empty()) {
        // The error values are text keys, translated by build(), not messages. An empty list is
        // reported and never reaches the saver.
        error = "purchaseEmpty";
      } else {
        const std::string language = s.language();
        std::string bytes =
            encodeProjectPurchaseList(purchaseListHeadings(language), language, list,
                                      [&s](std::string_view unit) { return std::string(s.unit(unit)); });
        if (!valid()) co_return;
        kit::Future<void> saving = save(std::move(bytes));
        co_await saving;
      }
    } catch (const projects::ProjectFailure& failure) {
      // Two failure codes get a text of their own; any other project failure, and whatever else
      // the read, the encoding or the saver throws, becomes "exportFailed".
      error = failure.code() == "projects.access_denied"           ? "denied"
              : failure.code() == "projects.purchase_export_limit" ? "exportLimit"
                                                                   : "exportFailed";
    } catch (...) {
      error = "exportFailed";
    }
    if (!valid()) co_return;
    // Success and failure meet here: on success error is empty, which also clears the message.
    setState([this, error] {
      exporting_ = false;
      exportError_ = error;
    });
  }

  // Builds one expandable row. The details are added only while the material is in expanded_, so a
  // closed tile creates no MaterialActivity and starts no event or history reads.
  WidgetPtr materialTile(kit::ui::BuildContext& context, const ProjectMaterialsStrings& s,
                         const ProjectMaterial& m, bool canManage, bool canArchive) {
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    const std::string unit(s.unit(m.unitKey));
    const std::string id = m.materialId.value();
    const bool open = expanded_.count(m.materialId) != 0;
    WidgetList content;
    if (open) {
      // Adds a line keyed by total and material, for example "material-shortage-m1". It captures
      // by reference, which is fine because it is only called within this block.
      const auto total = [&](const char* key, const MaterialQuantity& q) {
        content.push_back(
            kit::ui::keyed<kit::ui::Text>(kit::ui::Key("material-" + std::string(key) + "-" + id),
                                          t(key) + ": " + shownQuantity(s, q) + " " + unit));
      };
      total("delivered", m.delivered);
      total("consumed", m.consumed);
      total("available", m.available);
      total("shortage", m.shortage);
      total("overrun", m.overrun);
      if (m.specification) content.push_back(make<kit::ui::Text>(*m.specification));
      if (m.needOn)
        content.push_back(make<kit::ui::Text>(t("needOn") + ": " + projects::mediumDate(context, m.needOn)));
      if (m.notes) content.push_back(make<kit::ui::Text>(*m.notes));
      // A disabled action keeps its button but gets an empty callback. An enabled one copies the
      // material, so the editor receives it as it was listed when the tile was built.
      const auto action = [&](const std::string& key, const char* label, bool enabled, const char* command) {
        std::function<void()> run;
        if (enabled)
          run = [this, command = std::string(command), m] { kit::spawn(edit(command, m, std::nullopt)); };
        return kit::ui::keyed<material::TextButton>(kit::ui::Key(key), t(label),
                                                    material::ButtonOptions{.onPressed = std::move(run)});
      };
      WidgetList actions;
      // An archived material offers restore alone; it must be restored before it can be edited or
      // take deliveries and consumption.
      if (!m.isArchived()) {
        actions.push_back(action("material-edit-" + id, "edit", canManage, "update"));
        actions.push_back(action("delivery-" + id, "delivery", canManage, "delivery"));
        actions.push_back(action("consumption-" + id, "consumption", canManage, "consumption"));
        actions.push_back(action("material-archive-" + id, "archive", canArchive, "archive"));
      } else {
        actions.push_back(action("material-restore-" + id, "restore", canArchive, "restore"));
      }
      content.push_back(make<kit::ui::Wrap>(std::move(actions), kit::ui::WrapOptions{.spacing = 8}));
      // Includes the revision, so a saved change rebuilds the activity view from its first page,
      // while the tile's own key leaves the revision out and the tile stays open.
      const std::string activityKey =
          scopeKey(widget().scope, widget().projectId) + "|" + id + "|" + std::to_string(m.revision);
      content.push_back(kit::ui::keyed<MaterialActivity>(
          kit::ui::Key("material-activity|" + activityKey),
          ActivityProps{.scope = widget().scope,
                        .projectId = widget().projectId,
                        .material = m,
                        .canCorrect = canManage && !m.isArchived(),
                        .onCorrect = [this](const ProjectMaterial& fresh, const ProjectMaterialEvent& event) {
                          kit::spawn(edit("correct", fresh, event));
                        }}));
    }
    std::string subtitle = t(m.sourceKind);
    if (m.isArchived()) subtitle += " · " + t("archived");
    return kit::ui::keyed<material::ExpansionTile>(
        kit::ui::Key("material-" + scopeKey(widget().scope, widget().projectId) + "|" + id + "|" +
                     std::to_string(tileGeneration_)),
        m.name + " · " + shownQuantity(s, m.required) + " " + unit,
        WidgetList{make<kit::ui::Padding>(kit::ui::EdgeInsets::only(16, 0, 16, 8),
                                          projects::spacedColumn(std::move(content), 6))},
        material::ExpansionTileOptions{.initiallyExpanded = open,
                                       .subtitle = subtitle,
                                       .onExpansionChanged =
                                           [this, materialId = m.materialId](bool now) {
                                             // Copies the tile's open state into expanded_ and
                                             // triggers the build that fills or empties its
                                             // content.
                                             setState([this, materialId, now] {
                                               if (now) {
                                                 expanded_.insert(materialId);
                                               } else {
                                                 expanded_.erase(materialId);
                                               }
                                             });
                                           },
                                       .semanticsIdentifier = "material-" + id});
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    // The value is not needed, but watching is: it rebuilds the section when the scope record
    // changes, and current() then decides whether anything may be shown.
    const ProjectScope watched = watchScopeRecord(ref());
    (void)watched;
    if (!current()) return kit::ui::SizedBox::shrink();
    const ProjectScope& scope = widget().scope;
    const bool editable = widget().editable;
    // When the section is not editable, the && skips the permission providers altogether. Writing
    // and archiving are asked separately because a user may have one right without the other.
    const bool canManage =
        editable && ref().watch(projects::projectCanWriteProvider({.archive = false, .scope = scope}));
    const bool canArchive =
        editable && ref().watch(projects::projectCanWriteProvider({.archive = true, .scope = scope}));
    const ProjectMaterialsStrings s = ProjectMaterialsStrings::of(context);
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    const material::ThemeData& theme = material::Theme::of(context);
    kit::ProviderContainer* container = &ref().container();
    // Adding needs canManage, while the export needs no write permission and is blocked only by an
    // export already running.
    WidgetList controls{
        kit::ui::keyed<material::FilledButton>(
            kit::ui::Key("material-add"), t("add"),
            material::ButtonOptions{
                .onPressed = projects::enabledIf(
                    canManage, [this] { kit::spawn(edit("create", std::nullopt, std::nullopt)); }),
                .icon = make<kit::ui::Icon>("add")}),
        kit::ui::keyed<material::OutlinedButton>(
            kit::ui::Key("material-export-purchases"), t(exporting_ ? "exporting" : "exportPurchaseList"),
            material::ButtonOptions{
                .onPressed = projects::enabledIf(!exporting_, [this] { kit::spawn(exportPurchaseList()); }),
                .icon = make<kit::ui::Icon>("download")}),
        kit::ui::keyed<material::FilterChip>(
            kit::ui::Key("material-purchase-filter"), t("purchaseOnly"),
            material::ChipOptions{.selected = purchaseOnly_,
                                  .onSelected =
                                      [this](bool on) {
                                        setState([this, on] {
                                          purchaseOnly_ = on;
                                          // Purchase-only and archived exclude each other:
                                          // switching the first on clears the second, and the
                                          // archived chip has no callback while purchase-only is
                                          // selected.
                                          if (on) includeArchived_ = false;
                                          resetPages();
                                        });
                                      },
                                  .semanticsIdentifier = "material-purchase-filter"}),
        kit::ui::keyed<material::FilterChip>(
            kit::ui::Key("material-archived-filter"), t("includeArchived"),
            material::ChipOptions{.selected = includeArchived_,
                                  .onSelected = purchaseOnly_ ? std::function<void(bool)>()
                                                              : std::function<void(bool)>([this](bool on) {
                                                                  setState([this, on] {
                                                                    includeArchived_ = on;
                                                                    resetPages();
                                                                  });
                                                                }),
                                  .semanticsIdentifier = "material-archived-filter"}),
        kit::ui::keyed<material::IconButton>(
            kit::ui::Key("material-refresh"), "refresh",
            material::IconButtonOptions{.onPressed = [container] { refreshProjectMaterials(*container); },
                                        .tooltip = t("retry")})};
    WidgetList rows{
        make<kit::ui::Text>(t("title"), kit::ui::TextOptions{.style = theme.textTheme.titleLarge}),
        make<kit::ui::Text>(t("boundary"), kit::ui::TextOptions{.style = theme.textTheme.bodySmall}),
        make<kit::ui::Wrap>(
            std::move(controls),
            kit::ui::WrapOptions{
                .spacing = 8, .runSpacing = 8, .crossAxisAlignment = kit::ui::WrapCrossAlignment::center}),
        make<kit::ui::Text>(t("exportBoundary"), kit::ui::TextOptions{.style = theme.textTheme.bodySmall})};
    if (exportError_) rows.push_back(projects::errorLine(context, t(*exportError_), "material-export-error"));
    for (std::size_t i = 0; i < cursors_.size(); ++i) {
      // Both filters are part of the key, so each combination has pages of its own and a change of
      // filter cannot show rows read for another.
      const MaterialsPageKey key{.afterId = cursors_[i],
                                 .includeArchived = includeArchived_,
                                 .projectId = widget().projectId,
                                 .purchaseOnly = purchaseOnly_,
                                 .scope = scope};
      const kit::AsyncValue<ProjectMaterialPage>& page = ref().watch(projectMaterialsProvider(key));
      if (page.isLoading() && !page.hasValue()) {
        rows.push_back(progressBar());
      } else if (page.hasError() && !page.isLoading()) {
        // Lost access gets its own text; the button rereads the same page in either case.
        const bool denied = projects::isProjectFailure(page.error(), "projects.access_denied");
        rows.push_back(retryButton("materials-retry", t(denied ? "denied" : "unavailable"), [container, key] {
          container->invalidate(projectMaterialsProvider(key));
        }));
      } else if (page.hasValue()) {
        const ProjectMaterialPage& value = page.requireValue();
        if (value.items.empty() && cursors_.size() == 1)
          rows.push_back(kit::ui::keyed<kit::ui::Text>(kit::ui::Key("materials-empty"), t("empty")));
        for (const ProjectMaterial& m : value.items)
          rows.push_back(materialTile(context, s, m, canManage, canArchive));
        // As in the activity view, only the last page offers "more", and a press appends its
        // cursor while the earlier pages stay watched.
        if (value.nextCursor && i + 1 == cursors_.size()) {
          const ProjectMaterialId next = *value.nextCursor;
          rows.push_back(retryButton("materials-more", t("more"),
                                     [this, next] { setState([this, next] { cursors_.push_back(next); }); }));
        }
      }
    }
    return kit::ui::keyed<material::Card>(
        kit::ui::Key("project-materials"),
        make<kit::ui::Padding>(kit::ui::EdgeInsets::all(16), projects::spacedColumn(std::move(rows), 8)),
        material::CardOptions{.margin = kit::ui::EdgeInsets::all(0),
                              .semanticsIdentifier = "project-materials"});
  }

 private:
  bool purchaseOnly_ = false;
  bool includeArchived_ = false;
  bool exporting_ = false;
  // Text key of the last export's failure. It is cleared when a new export starts and when the
  // project changes.
  std::optional<std::string> exportError_;
  std::vector<std::optional<ProjectMaterialId>> cursors_{std::nullopt};
  // Kept by material id, so an open tile stays open when the pages are read again.
  std::set<ProjectMaterialId> expanded_;
  // Part of every tile key; raised by resetPages() to replace all tiles at once.
  int tileGeneration_ = 0;
  kit::RequestClock<> clock_;
  shared::dialogs::OwnedDialogRoutes routes_;
  kit::WeakFactory<MaterialsSectionState> alive_{this};  // last member, so it dies first
};

}  // namespace

// Has no default: reading it throws until the application overrides it with a real saver. That
// keeps the way a file is stored out of this module, and a test can supply its own function.
const kit::Provider<PurchaseListSaver> projectPurchaseListSaverProvider =
    kit::Provider<PurchaseListSaver>([](kit::Ref&) -> PurchaseListSaver {
      throw kit::StateError("PurchaseListSaver not composed");
    }).named("projectPurchaseListSaverProvider");

std::unique_ptr<kit::ui::StateBase> ProjectMaterialsSection::createState() const {
  return std::make_unique<MaterialsSectionState>();
}

}  // namespace talvaris::project_finance
