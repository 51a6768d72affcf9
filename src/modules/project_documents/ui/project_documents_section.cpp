// The project documents section.
#include "src/modules/project_documents/ui/project_documents_section.h"

#include "kit/async/helpers.h"
#include "kit/async/request_clock.h"
#include "kit/core/weak_ref.h"
#include "kit/os/announced_file_reader.h"
#include "kit/os/file_picker.h"
#include "kit/state/provider_container.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/image.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/ui_root.h"
#include "kit/ui/wrap.h"
#include "src/core/platform_port_providers.h"
#include "src/core/request_ids.h"
#include "src/modules/project_documents/logic/project_document_providers.h"
#include "src/modules/project_documents/logic/project_photo_upload.h"
#include "src/modules/project_documents/texts/project_documents_strings.h"
#include "src/modules/project_documents/ui/project_document_metadata_dialog.h"
#include "src/modules/projects/logic/project_providers.h"
#include "src/modules/projects/logic/project_work_providers.h"
#include "src/modules/projects/texts/projects_strings.h"
#include "src/modules/projects/ui/project_stage_picker.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/platform/pending_write.h"
#include "src/shared/dialogs/dialog_context_guard.h"
#include "src/shared/documents/document_section_state.h"

namespace talvaris::project_documents {
namespace {

using namespace kit::ui::widget_names;
using projects::enabledIf;

// Ceiling for the bytes sent to the store when the extension is an image one: 2097152 bytes is 2
// MiB. Other types get the larger 8388608 bytes, 8 MiB. The extension picks the limit, not the
// document kind, so a 3,000,000 byte PNG is refused while a PDF of that size passes.
constexpr std::uint64_t kImageUploadLimit = 2097152;
constexpr std::uint64_t kFileUploadLimit = 8388608;

// The match is exact and case-sensitive, so callers pass the extension in lower case and without a
// dot, as upload() does with the result of lowerExtensionOf. Whatever is not listed here falls
// under the larger file limit.
bool isImageExtension(const std::string& extension) {
  return extension == "jpg" || extension == "jpeg" || extension == "png" || extension == "webp";
}

// Compile-time traits that bind the shared DocumentSectionState template to project documents. The
// members are types, constants and static forwarders, so the struct holds no state and needs no
// instance. The base class reaches the store, the kinds, the owner id and the error keys through
// these names, so renaming one here breaks the template.
struct ProjectDocumentFamily {
  using Document = ProjectDocument;
  using Detail = ProjectDocumentDetail;
  using Strings = ProjectDocumentsStrings;
  using Kind = ProjectDocumentKind;
  static constexpr std::string_view kKey = "project-document";
  static constexpr std::string_view kListKey = "project-documents";
  static constexpr auto& kKinds = kProjectDocumentKinds;
  static std::string_view kindName(ProjectDocumentKind kind) { return projectDocumentKindName(kind); }
  static const auto& storeProvider() { return projectDocumentStoreProvider; }
  static const ProjectId& ownerOf(const ProjectDocument& document) { return document.projectId; }
  static std::string errorKey(const std::exception_ptr& error) { return projectDocumentErrorKey(error); }
  static kit::Future<ProjectDocumentDownload> download(ProjectDocumentStore& store,
                                                       OrganizationId organizationId, ProjectId projectId,
                                                       ProjectDocumentVersion version) {
    return store.download(std::move(organizationId), std::move(projectId), std::move(version));
  }
  static std::string versionIcon(const ProjectDocumentVersion& version) {
    return version.isCad() ? "architecture" : "description";
  }
};

// Holds the filters, the upload flow and the command flow, and draws the section on top of the
// shared base. build() watches the page for key(), and each filter change goes through setFilter,
// which alters a part of that key and so selects another page. upload() and runCommand() hand a
// finished request to keepWrite. Both suspend while dialogs or files are open, so they check again
// afterwards that the section is still mounted, current and allowed to write before they use what
// came back.
class ProjectDocumentsSectionState final
    : public shared::documents::DocumentSectionState<ProjectDocumentsSection, ProjectDocumentFamily> {
 public:
  const ProjectDocumentsSectionOptions& options() const { return widget().options; }
  // mounted() is tested first so that ref() and the widget options are not touched once the state
  // has left the tree.
  bool current() override { return mounted() && scopeRecordIsCurrent(ref(), options().scope); }
  // Used at the moment of an action, so it reads the provider once instead of subscribing; build()
  // watches the same provider to redraw when the right changes. Archiving and restoring are asked
  // for as a separate right through the archive flag. The widget option can turn writing off
  // before the provider is consulted.
  bool canWrite(bool archive = false) override {
    return options().canWrite && current() &&
           ref().read(projects::projectCanWriteProvider({.archive = archive, .scope = options().scope}));
  }
  // A section is only built for a scope with an organization.
  OrganizationId org() const override {
    const OrganizationId* organization = options().scope.organization();
    return organization ? *organization : OrganizationId::require("", "organizationId");
  }
  ProjectId ownerId() const override { return options().projectId; }
  // A stage fixed by the widget wins over the one picked in the filter. With options().stage on
  // item A and stageFilter_ on item B the result is A; with neither set the list is not narrowed
  // by stage. New uploads are filed under this same stage.
  std::optional<projects::ProjectWorkItemId> stageId() const {
    if (options().stage) return options().stage->itemId;
    if (stageFilter_) return stageFilter_->itemId;
    return std::nullopt;
  }
  // Gathers whatever decides which page is shown: cursor, filters, archive switch, project and
  // scope. build() rebuilds it on each pass, so a setState that changes one of these parts makes
  // the section watch a different provider entry. A new filter has to be added here as well, or
  // choosing it would leave the list as it was.
  ProjectDocumentsKey key() const {
    return ProjectDocumentsKey{.afterId = cursor_,
                               .includeArchived = includeArchived_,
                               .projectId = options().projectId,
                               .purpose = purposeFilter_,
                               .scope = options().scope,
                               .specialtyId = specialtyFilter_,
                               .stageId = stageId()};
  }

  // Decides whether the new widget still describes the same list. Stages are compared by item id
  // alone, so a renamed stage keeps the filters and the position, while a change of stage id,
  // project or scope runs contextChanged(), starts the list over and drops the three filters,
  // which belonged to the old project or stage.
  void didUpdateWidget(const ProjectDocumentsSection& old) override {
    const auto fixed = [](const ProjectDocumentsSectionOptions& o) {
      return o.stage ? o.stage->itemId.value() : std::string();
    };
    if (old.options.scope == options().scope && old.options.projectId == options().projectId &&
        fixed(old.options) == fixed(options()))
      return;
    contextChanged();
    startOver();
    specialtyFilter_.reset();
    purposeFilter_.reset();
    stageFilter_.reset();
  }
  void dispose() override {
    // Invalidated before the dialogs are closed, so the isCurrent callbacks held by an open picker
    // already answer false and do not reach into this object while it is being torn down.
    alive_.invalidate();
    closeDialogs(false);
  }
  void reportDenial() override { ref().read(projects::projectDenialReporterProvider)(options().scope); }
  void refresh() override {
    // Invalidates the provider as a whole instead of the entry for key(), so pages cached under
    // other filters or cursors are loaded afresh too. The open version history is dropped with
    // them, because it may no longer match the document.
    ref().container().invalidate(projectDocumentsProvider);
    setState([this] {
      historyId_.reset();
      history_.reset();
    });
  }

  // --- Upload -------------------------------------------------------------------------------------------

  kit::Future<void> upload(std::optional<ProjectDocument> document, bool photoOnly) {
    // Held in the coroutine frame until the end, because the body goes on using members through
    // this after each co_await.
    auto self = retain();
    // An empty result means no upload may start now, and nothing has to be undone. Otherwise the
    // record carries the live check used after each suspension and the slot for a failure, and
    // goes to endUpload at the end.
    std::optional<UploadStart> begun = beginUpload();
    if (!begun) co_return;
    const std::function<bool()> live = begun->live;
    try {
      std::shared_ptr<kit::FilePicker> picker = ref().read(appFilePickerProvider);
      std::vector<std::string> allowed =
          photoOnly ? std::vector<std::string>{"jpg", "jpeg", "png", "webp"}
                    : std::vector<std::string>{"pdf", "jpg", "jpeg", "png", "webp", "dxf", "step", "stp"};
      kit::OpenFileOptions open;
      open.filters = {
          kit::FileTypeFilter{photoOnly ? "JPEG, PNG, WebP" : "PDF, JPEG, PNG, WebP, DXF, STEP", allowed}};
      std::optional<kit::PickedFile> file = co_await picker->pickFileToOpen(std::move(open));
      if (!file) {
        // A cancelled picker returns without passing through endUpload, so the busy flag is
        // cleared here; otherwise the controls would stay disabled. If the upload is no longer
        // live, the state is left alone.
        if (live()) setState([this] { busy_ = false; });
        co_return;
      }
      if (!live()) co_return;
      // A new version keeps the kind of its document whatever button started it. A new document is
      // a photo when it came from the photo button and otherwise takes the kind chosen in the
      // toolbar.
      const ProjectDocumentKind kind =
          document ? document->kind : (photoOnly ? ProjectDocumentKind::photo : uploadKind_);
      const std::string extension = kit::lowerExtensionOf(file->name);
      // This one combination is processed by the codec before sending. A JPEG added under another
      // kind, or a PNG or WebP photo, goes out as read.
      const bool jpegPhoto =
          kind == ProjectDocumentKind::photo && (extension == "jpg" || extension == "jpeg");
      const std::uint64_t uploadLimit = isImageExtension(extension) ? kImageUploadLimit : kFileUploadLimit;
      // A JPEG photo is checked against kPhotoReadLimit at this stage and against the 2097152 byte
      // upload limit after preparation, since its final size is not known yet. For the other files
      // both limits are the same number, so a 9,000,000 byte PDF is refused before it is read.
      const std::uint64_t readLimit = jpegPhoto ? kPhotoReadLimit : uploadLimit;
      // The extension is tested again although the picker was given a filter, so the result does
      // not depend on the picker enforcing it. Empty files and files that offer no reader are
      // refused the same way.
      if (std::find(allowed.begin(), allowed.end(), extension) == allowed.end() || !file->openRead ||
          file->size < 1 || file->size > readLimit)
        throw ProjectDocumentFailure("project_documents.invalid_file");
      // Copied out before the file is moved into the reader on the next line, as the name is
      // needed later for the request.
      const std::string name = file->name;
      kit::Future<kit::PickedFileRead> reading = kit::readAnnouncedFile(std::move(*file), live);
      kit::PickedFileRead read = co_await reading;
      // An abandoned read is a silent stop, whereas a read that finished without bytes is reported
      // as an invalid file.
      if (read.abandoned || !live()) co_return;
      if (!read.bytes) throw ProjectDocumentFailure("project_documents.invalid_file");
      std::string bytes = std::move(*read.bytes);
      if (jpegPhoto) {
        // The codec is picked up in build() from an inherited scope. Without one a JPEG photo
        // cannot be prepared and ends as an invalid file, while other uploads work as usual.
        if (codec_ == nullptr) throw ProjectDocumentFailure("project_documents.invalid_file");
        bytes = prepareProjectPhoto(*codec_, bytes);
      }
      // Rights may have changed while the picker was open or the file was loading, so they are
      // read again just before the request is built. If they are gone no write is kept, and
      // control still reaches endUpload.
      if (live() && canWrite()) {
        if (bytes.size() > uploadLimit) throw ProjectDocumentFailure("project_documents.invalid_file");
        std::shared_ptr<ProjectDocumentStore> store = ref().read(projectDocumentStoreProvider);
        // The same request serves new documents and new versions. A new version carries the
        // document id and the revision that was on screen, say 7, and leaves the stage unset. A
        // new document sends revision 0, no id and the stage currently shown; the line below the
        // initializer adds the active purpose filter.
        ProjectDocumentUpload sent{
            .bytes = std::move(bytes),
            .expectedRevision = document ? document->revision : 0,
            .fileName = name,
            .kind = kind,
            .organizationId = org(),
            .projectId = options().projectId,
            .requestId = {},
            .documentId = document ? std::optional(document->documentId) : std::nullopt,
            .purposes = {},
            .stageId = document ? std::nullopt : stageId()};
        if (!document && purposeFilter_) sent.purposes = {*purposeFilter_};
        keepWrite(store, &ProjectDocumentStore::upload, std::move(sent), false);
      }
    } catch (...) {
      // C++ does not allow co_await inside a catch handler, so the exception is stored here and
      // endUpload is awaited after the block with the failure inside begun.
      begun->failure = std::current_exception();
    }
    co_await endUpload(std::move(*begun));
  }

  // --- Writes -------------------------------------------------------------------------------------------

  kit::Future<void> runCommand(ProjectDocument document, std::string name) override {
    auto self = retain();
    // Archive and restore share one path: a confirmation instead of the metadata dialog, an empty
    // JSON object as payload, and the separate archive right. Any other command name opens the
    // metadata dialog and sends what it returns.
    const bool archive = name == "archive" || name == "restore";
    if (!canWrite(archive) || busy_ || write_.pending()) co_return;
    // Taken before a dialog opens. If the clock has moved on by the time the user answers, the
    // answer belongs to an earlier context and is discarded.
    const kit::RequestClock<>::Ticket generation = clock_.current();
    const ProjectDocumentsStrings s = ProjectDocumentsStrings::of(context());
    std::optional<kit::Json> payload;
    if (archive) {
      kit::Future<bool> confirming =
          confirm(std::string(s.text(name)), std::string(s.text("archiveConfirm")));
      if (!co_await confirming) co_return;
      payload = kit::Json::object();
    } else {
      // Stays empty when specialties are hidden, not yet loaded or failed to load, which the
      // dialog can tell apart from a loaded list with no entries. The provider is read once, so
      // the open dialog works with the list as it stood at this moment.
      std::optional<std::vector<projects::ProjectSpecialty>> specialties;
      if (options().showSpecialties) {
        const auto& loaded = ref().read(projects::projectSpecialtiesProvider(
            projects::ProjectSpecialtiesKey{.projectId = options().projectId, .scope = options().scope}));
        if (loaded.hasValue() && !loaded.hasError()) specialties = loaded.requireValue();
      }
      // Scope and project are copied so that the stage picker opened from the dialog keeps asking
      // about the project the dialog was opened for, even if the widget is given new options
      // meanwhile.
      const projects::ProjectScope scope = options().scope;
      const ProjectId projectId = options().projectId;
      // The order of the tests matters: alive comes first because current() and clock_ are reached
      // through this, which may be gone when the dialog calls back.
      auto isCurrent = [this, generation, alive = alive_.get()] {
        return alive && current() && clock_.isLatest(generation);
      };
      ProjectDocumentMetadataOptions dialog{
          .document = document,
          .specialties = std::move(specialties),
          .pickStage = [scope, projectId, isCurrent](kit::ui::BuildContext& c) {
            projects::ProjectStagePickerOptions picker{
                .isCurrent = isCurrent, .scope = scope, .projectId = projectId};
            return projects::showProjectStagePicker(c, std::move(picker));
          }};
      kit::Future<std::optional<kit::Json>> showing =
          showProjectDocumentMetadataDialog(context(), std::move(dialog), metadataDialog_);
      payload = co_await showing;
      if (!payload) co_return;
    }
    // Repeats the checks from the start, since a write, a change of project or a loss of rights
    // can happen while the dialog is open. It also requires a scope fingerprint; without one the
    // command is dropped without a message.
    if (!mounted() || !current() || !clock_.isLatest(generation) || !canWrite(archive) || busy_ ||
        write_.pending() || !options().scope.snapshot.fingerprint)
      co_return;
    std::shared_ptr<ProjectDocumentStore> store = ref().read(projectDocumentStoreProvider);
    // The revision comes from the copy of the document taken when the card was drawn, not from a
    // fresh read. If the card showed revision 4, the store is told to expect 4, even if the list
    // has reloaded since.
    const ProjectDocumentCommand sent{.command = name,
                                      .documentId = document.documentId,
                                      .expectedRevision = document.revision,
                                      .organizationId = org(),
                                      .payload = *payload,
                                      .projectId = options().projectId,
                                      .requestId = {}};
    keepWrite(store, &ProjectDocumentStore::command, sent, archive);
    co_await save();
  }

  kit::Future<void> filterStage() {
    auto self = retain();
    if (busy_ || write_.pending() || !current()) co_return;
    const kit::RequestClock<>::Ticket generation = clock_.current();
    auto isCurrent = [this, generation, alive = alive_.get()] {
      return alive && current() && clock_.isLatest(generation);
    };
    // Unlike the picker in the metadata dialog, this one gets a label for all stages, so the user
    // can choose to have no stage.
    projects::ProjectStagePickerOptions picker{
        .isCurrent = isCurrent,
        .scope = options().scope,
        .projectId = options().projectId,
        .noneLabel = std::string(ProjectDocumentsStrings::of(context()).text("allStages"))};
    kit::Future<std::optional<projects::ProjectStagePick>> picking =
        projects::showProjectStagePicker(context(), std::move(picker));
    std::optional<projects::ProjectStagePick> picked = co_await picking;
    // A dismissed picker gives an empty result and leaves the filter untouched. That differs from
    // a pick, whose stage is taken over as the new filter.
    if (!picked || !mounted() || !current() || !clock_.isLatest(generation)) co_return;
    setFilter([this, &picked] { stageFilter_ = picked->stage; });
  }

  kit::Future<void> configure(kit::ui::BuildContext* at) {
    auto self = retain();
    // A pending write does not block this, unlike the filters and uploads. After a quota error the
    // write may still be waiting for a retry, and storage has to be configurable in that state.
    if (busy_ || !options().onConfigureStorage || !current()) co_return;
    kit::Future<bool> configuring = options().onConfigureStorage(*at);
    (void)co_await configuring;
  }

  // --- Build --------------------------------------------------------------------------------------------

  WidgetPtr projectDocumentCard(kit::ui::BuildContext& context, const ProjectDocumentsStrings& s,
                                const ProjectDocument& document, bool mayWrite, bool mayArchive,
                                bool uploadsOpen) {
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    WidgetList rows;
    rows.push_back(
        documentTitle(s, document, document.kind == ProjectDocumentKind::photo ? "photo" : "folder"));
    WidgetList chips;
    if (document.stage) {
      std::string label = document.stage->title;
      if (document.stage->archived) label += " · " + t("archived");
      chips.push_back(make<material::Chip>(label, material::ChipOptions{.avatarIcon = "flag"}));
    }
    // Walks the fixed list of purposes instead of the set in the document, so the chips appear in
    // the same order on each card and in the filter row.
    for (ProjectDocumentPurpose purpose : kProjectDocumentPurposes) {
      if (document.purposes.contains(purpose))
        chips.push_back(make<material::Chip>(t(projectDocumentPurposeName(purpose))));
    }
    const projects::ProjectSpecialtyStrings specialty = projects::ProjectSpecialtyStrings::of(context);
    for (const ProjectDocumentSpecialty& linked : document.specialties) {
      std::string label = linked.name;
      if (linked.archived) label += " · " + std::string(specialty.text("archived"));
      chips.push_back(make<material::Chip>(label, material::ChipOptions{.avatarIcon = "engineering"}));
    }
    if (!chips.empty())
      rows.push_back(make<kit::ui::Padding>(
          kit::ui::EdgeInsets::symmetric(16, 0),
          make<kit::ui::Wrap>(std::move(chips), kit::ui::WrapOptions{.spacing = 6, .runSpacing = 6})));
    rows.push_back(currentVersionLine(context, s, document, std::nullopt));
    // The upload callback captures a copy of the document, because the reference belongs to the
    // page being drawn. The copy also fixes the revision that upload() will send as expected. It
    // passes false for photoOnly, and the kind then comes from the document.
    rows.push_back(make<kit::ui::Padding>(
        kit::ui::EdgeInsets::symmetric(8, 0),
        make<kit::ui::Wrap>(documentActions(s, document, mayWrite, mayArchive, uploadsOpen,
                                            [this, document] { kit::spawn(upload(document, false)); }),
                            kit::ui::WrapOptions{.spacing = 4, .runSpacing = 4})));
    addHistory(rows, s, document);
    return documentCard(document, std::move(rows));
  }

  // Draws one of four things: a progress bar on the first load, an error line with buttons,
  // nothing when the project has no specialties, or the row of chips. It watches the provider, so
  // it moves between these as the load proceeds.
  WidgetPtr specialtyFilter(kit::ui::BuildContext& context, bool filtersOpen) {
    const projects::ProjectSpecialtyStrings s = projects::ProjectSpecialtyStrings::of(context);
    const projects::ProjectSpecialtiesKey specialtiesKey{.projectId = options().projectId,
                                                         .scope = options().scope};
    const auto& list = ref().watch(projects::projectSpecialtiesProvider(specialtiesKey));
    // Shown on a first load with nothing to display. While a list that already has a value
    // reloads, the existing chips stay in place.
    if (list.isLoading() && !list.hasValue() && !list.hasError())
      return make<material::LinearProgressIndicator>();
    // Tested before the value, so an error hides an older list. The button for all specialties is
    // still offered, because a filter chosen earlier would otherwise stay active with no chip to
    // clear it.
    if (list.hasError()) {
      // The retry callback captures the container and the key by value and does not use this. It
      // invalidates the entry for this project and scope alone.
      kit::ProviderContainer* container = &ref().container();
      return make<kit::ui::Wrap>(
          WidgetList{
              make<kit::ui::Text>(std::string(s.text("error"))),
              kit::ui::keyed<material::TextButton>(
                  kit::ui::Key("project-documents-specialty-all"), std::string(s.text("all")),
                  material::ButtonOptions{
                      .onPressed = enabledIf(filtersOpen,
                                             [this] { setFilter([this] { specialtyFilter_.reset(); }); })}),
              kit::ui::keyed<material::TextButton>(
                  kit::ui::Key("project-documents-specialty-retry"), std::string(s.text("retry")),
                  material::ButtonOptions{.onPressed =
                                              [container, specialtiesKey] {
                                                container->invalidate(
                                                    projects::projectSpecialtiesProvider(specialtiesKey));
                                              }})},
          kit::ui::WrapOptions{.spacing = 8, .crossAxisAlignment = kit::ui::WrapCrossAlignment::center});
    }
    if (!list.hasValue() || list.requireValue().empty()) return kit::ui::SizedBox::shrink();
    WidgetList chips{
        make<kit::ui::Text>(std::string(s.text("filter"))),
        kit::ui::keyed<material::ChoiceChip>(
            kit::ui::Key("project-documents-specialty-all"), std::string(s.text("all")),
            material::ChipOptions{.selected = !specialtyFilter_,
                                  .onSelected = filtersOpen ? std::function<void(bool)>([this](bool) {
                                    setFilter([this] { specialtyFilter_.reset(); });
                                  })
                                                            : std::function<void(bool)>()})};
    for (const projects::ProjectSpecialty& specialty : list.requireValue()) {
      std::string label = specialty.name;
      if (specialty.isArchived()) label += " · " + std::string(s.text("archived"));
      // Copied for the callback, which outlives the loop and must not refer to an element of the
      // provider's list.
      const projects::ProjectSpecialtyId id = specialty.specialtyId;
      chips.push_back(kit::ui::keyed<material::ChoiceChip>(
          kit::ui::Key("project-documents-specialty-" + id.value()), label,
          material::ChipOptions{.selected = specialtyFilter_ == id,
                                .onSelected = filtersOpen ? std::function<void(bool)>([this, id](bool) {
                                  setFilter([this, id] { specialtyFilter_ = id; });
                                })
                                                          : std::function<void(bool)>()}));
    }
    return make<kit::ui::Wrap>(
        std::move(chips),
        kit::ui::WrapOptions{
            .spacing = 8, .runSpacing = 8, .crossAxisAlignment = kit::ui::WrapCrossAlignment::center});
  }

  WidgetPtr pageBody(kit::ui::BuildContext& context, const ProjectDocumentsStrings& s,
                     const ProjectDocumentPage& page, bool mayWrite, bool mayArchive, bool filtersOpen) {
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    const material::ThemeData& theme = material::Theme::of(context);
    const bool idle = !busy_ && !write_.pending();
    // The budget comes with the page, so uploads can be closed while the list, filters and other
    // actions go on working. Both add buttons need it, as well as the write right and an idle
    // section; the cards receive it for their own actions.
    const bool uploadsOpen = page.budget.status == "available";
    WidgetList children;
    WidgetList budget{
        kit::ui::keyed<kit::ui::Text>(kit::ui::Key("project-documents-budget"), budgetText(s, page.budget))};
    if (options().onConfigureStorage) {
      kit::ui::BuildContext* at = &context;
      // Disabled while busy but not by a pending write, in line with the check in configure().
      budget.push_back(kit::ui::keyed<material::TextButton>(
          kit::ui::Key("project-documents-configure"), t("configure"),
          material::ButtonOptions{.onPressed = enabledIf(!busy_, [this, at] { kit::spawn(configure(at)); }),
                                  .icon = make<kit::ui::Icon>("storage")}));
    }
    children.push_back(make<kit::ui::Wrap>(
        std::move(budget),
        kit::ui::WrapOptions{.spacing = 8, .crossAxisAlignment = kit::ui::WrapCrossAlignment::center}));
    if (!mayWrite)
      children.push_back(
          kit::ui::keyed<kit::ui::Text>(kit::ui::Key("project-documents-read-only"), t("readOnly")));
    // The kind picker ignores the budget and needs just the write right and an idle section. The
    // two add buttons differ in the photoOnly flag alone, which narrows the file types and sets
    // the kind of the new document.
    WidgetList toolbar{uploadKindPicker(s, mayWrite && idle),
                       kit::ui::keyed<material::FilledButton>(
                           kit::ui::Key("project-documents-add"), t("add"),
                           material::ButtonOptions{
                               .onPressed = enabledIf(mayWrite && idle && uploadsOpen,
                                                      [this] { kit::spawn(upload(std::nullopt, false)); }),
                               .icon = make<kit::ui::Icon>("attach_file")}),
                       kit::ui::keyed<material::OutlinedButton>(
                           kit::ui::Key("project-documents-add-photo"), t("addPhoto"),
                           material::ButtonOptions{
                               .onPressed = enabledIf(mayWrite && idle && uploadsOpen,
                                                      [this] { kit::spawn(upload(std::nullopt, true)); }),
                               .icon = make<kit::ui::Icon>("photo_camera")})};
    for (WidgetPtr& control : listControls(s, filtersOpen)) toolbar.push_back(std::move(control));
    children.push_back(make<kit::ui::Wrap>(
        std::move(toolbar),
        kit::ui::WrapOptions{
            .spacing = 8, .runSpacing = 8, .crossAxisAlignment = kit::ui::WrapCrossAlignment::center}));
    if (page.items.empty()) {
      kit::ui::TextStyle muted = theme.textTheme.bodyMedium;
      muted.color = theme.colorScheme.onSurfaceVariant;
      children.push_back(kit::ui::keyed<kit::ui::Text>(kit::ui::Key("project-documents-empty"), t("empty"),
                                                       kit::ui::TextOptions{.style = muted}));
    }
    for (const ProjectDocument& document : page.items)
      children.push_back(projectDocumentCard(context, s, document, mayWrite, mayArchive, uploadsOpen));
    addPaging(children, s, page.nextCursor);
    return projects::spacedColumn(std::move(children), 8);
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    // Runs before anything else is watched or drawn. When followScope reports that the scope is
    // not usable, the section collapses to nothing.
    if (!followScope(context, watchScopeRecord(ref()), options().scope, watchedScope_, alive_.get()))
      return kit::ui::SizedBox::shrink();
    // Looked up here because inherited widgets are reached through the build context, while
    // upload() needs the codec later. If no scope is found, the previous pointer is kept.
    if (const auto* scope = context.dependOnInheritedWidgetOfExactType<kit::ui::ImageCodecScope>())
      codec_ = scope->codec;
    bool mayWrite = false;
    bool mayArchive = false;
    // Both rights are watched so that the controls follow a change at once. When the widget
    // forbids writing, neither is watched and both stay false.
    if (options().canWrite) {
      mayWrite = ref().watch(projects::projectCanWriteProvider({.archive = false, .scope = options().scope}));
      mayArchive =
          ref().watch(projects::projectCanWriteProvider({.archive = true, .scope = options().scope}));
    }
    const ProjectDocumentsStrings s = ProjectDocumentsStrings::of(context);
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    const material::ThemeData& theme = material::Theme::of(context);
    const bool filtersOpen = !busy_ && !write_.pending();
    const kit::ui::TextStyle muted = shared::documents::mutedTextStyle(context);

    WidgetList children;
    children.push_back(make<kit::ui::Text>(options().stage ? options().stage->title : t("title"),
                                           kit::ui::TextOptions{.style = theme.textTheme.titleLarge}));
    children.push_back(make<kit::ui::Text>(t("limits"), kit::ui::TextOptions{.style = muted}));
    children.push_back(make<kit::ui::Text>(t("cadLimits"), kit::ui::TextOptions{.style = muted}));
    WidgetList purposes{kit::ui::keyed<material::ChoiceChip>(
        kit::ui::Key("project-documents-purpose-all"), t("allDocuments"),
        material::ChipOptions{.selected = !purposeFilter_,
                              .onSelected = filtersOpen ? std::function<void(bool)>([this](bool) {
                                setFilter([this] { purposeFilter_.reset(); });
                              })
                                                        : std::function<void(bool)>()})};
    for (ProjectDocumentPurpose purpose : kProjectDocumentPurposes) {
      purposes.push_back(kit::ui::keyed<material::ChoiceChip>(
          kit::ui::Key("project-documents-purpose-" + std::string(projectDocumentPurposeName(purpose))),
          t(projectDocumentPurposeName(purpose)),
          material::ChipOptions{.selected = purposeFilter_ == purpose,
                                .onSelected = filtersOpen ? std::function<void(bool)>([this, purpose](bool) {
                                  setFilter([this, purpose] { purposeFilter_ = purpose; });
                                })
                                                          : std::function<void(bool)>()}));
    }
    // A section fixed to one stage shows no stage filter, since stageId() would ignore the choice.
    // Otherwise the button carries the title of the chosen stage.
    if (!options().stage) {
      purposes.push_back(kit::ui::keyed<material::OutlinedButton>(
          kit::ui::Key("project-documents-stage-filter"),
          stageFilter_ ? stageFilter_->title : t("filterByStage"),
          material::ButtonOptions{.onPressed = enabledIf(filtersOpen, [this] { kit::spawn(filterStage()); }),
                                  .icon = make<kit::ui::Icon>("flag")}));
    }
    children.push_back(make<kit::ui::Wrap>(
        std::move(purposes),
        kit::ui::WrapOptions{
            .spacing = 8, .runSpacing = 8, .crossAxisAlignment = kit::ui::WrapCrossAlignment::center}));
    children.push_back(make<kit::ui::Text>(t("placementHint"), kit::ui::TextOptions{.style = muted}));
    if (options().showSpecialties) children.push_back(specialtyFilter(context, filtersOpen));
    addBusy(children);
    if (errorKey_) {
      WidgetList error{projects::errorLine(context, t(*errorKey_), "project-documents-error")};
      // These two errors concern storage quota, so a shortcut to the settings is placed beside
      // them when the widget supplies a handler. Other errors get the text and whatever
      // addRetryWrite adds.
      if ((*errorKey_ == "quota_unconfigured" || *errorKey_ == "quota_exceeded") &&
          options().onConfigureStorage) {
        kit::ui::BuildContext* at = &context;
        error.push_back(kit::ui::keyed<material::TextButton>(
            kit::ui::Key("project-documents-error-configure"), t("configure"),
            material::ButtonOptions{.onPressed =
                                        enabledIf(!busy_, [this, at] { kit::spawn(configure(at)); })}));
      }
      addRetryWrite(error, s);
      children.push_back(projects::spacedColumn(std::move(error), 4, kit::ui::CrossAxisAlignment::start));
    }
    // The page is watched under the current key, and the callback turns a loaded page into
    // widgets. It captures locals of build() by reference, so addPage has to call it before
    // returning and must not store it.
    addPage(children, s, ref().watch(projectDocumentsProvider(key())), [&](const ProjectDocumentPage& page) {
      return pageBody(context, s, page, mayWrite, mayArchive, filtersOpen);
    });
    return sectionColumn(std::move(children));
  }

 private:
  // Borrowed from the inherited codec scope and not deleted here. Null until a build finds such a
  // scope.
  kit::media::ImageCodec* codec_ = nullptr;
  // For the three filters an empty value means no restriction. They are changed through setFilter,
  // or cleared in didUpdateWidget() when the section moves to another project, scope or stage.
  std::optional<projects::ProjectSpecialtyId> specialtyFilter_;
  std::optional<ProjectDocumentPurpose> purposeFilter_;
  // Keeps the whole reference, not just the id, because the filter button shows the title while
  // the key uses the item id.
  std::optional<projects::ProjectStageRef> stageFilter_;
  // Passed to followScope on each build together with the current scope, so it has to outlive a
  // single build and cannot be a local.
  projects::ProjectScope watchedScope_{};
  kit::WeakFactory<ProjectDocumentsSectionState> alive_{this};  // last member, so it dies first
};

}  // namespace

// The state class sits in an unnamed namespace, so other source files obtain it through this
// factory and see just the StateBase interface.
std::unique_ptr<kit::ui::StateBase> ProjectDocumentsSection::createState() const {
  return std::make_unique<ProjectDocumentsSectionState>();
}

}  // namespace talvaris::project_documents
