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

namespace material = kit::ui::material;
using kit::ui::make;
using kit::ui::WidgetList;
using kit::ui::WidgetPtr;
using projects::enabledIf;

constexpr std::uint64_t kImageUploadLimit = 2097152;
constexpr std::uint64_t kFileUploadLimit = 8388608;

bool isImageExtension(const std::string& extension) {
  return extension == "jpg" || extension == "jpeg" || extension == "png" || extension == "webp";
}

kit::Future<ProjectDocument> sendUpload(std::shared_ptr<ProjectDocumentStore> store,
                                        ProjectDocumentUpload upload) {
  return store->upload(std::move(upload));
}
kit::Future<ProjectDocument> sendCommand(std::shared_ptr<ProjectDocumentStore> store,
                                         ProjectDocumentCommand command) {
  return store->command(std::move(command));
}

struct ProjectDocumentFamily {
  using Document = ProjectDocument;
  using Detail = ProjectDocumentDetail;
  using Strings = ProjectDocumentsStrings;
  static constexpr std::string_view kKey = "project-document";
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

class ProjectDocumentsSectionState final
    : public shared::documents::DocumentSectionState<ProjectDocumentsSection, ProjectDocumentFamily> {
 public:
  const ProjectDocumentsSectionOptions& options() const { return widget().options; }
  bool current() override { return mounted() && projects::scopeIsLive(ref(), options().scope); }
  bool canWrite(bool archive = false) override {
    return options().canWrite && current() &&
           ref().read(projects::projectCanWriteProvider({.archive = archive, .scope = options().scope}));
  }
  // A section is only built for a scope with an organization.
  OrganizationId org() const override {
    return OrganizationId::require(options().scope.organizationId(), "organizationId");
  }
  ProjectId ownerId() const override { return options().projectId; }
  std::optional<ProjectWorkItemId> stageId() const {
    if (options().stage) return options().stage->itemId;
    if (stageFilter_) return stageFilter_->itemId;
    return std::nullopt;
  }
  ProjectDocumentsKey key() const {
    return ProjectDocumentsKey{.afterId = cursor_,
                               .includeArchived = includeArchived_,
                               .projectId = options().projectId,
                               .purpose = purposeFilter_,
                               .scope = options().scope,
                               .specialtyId = specialtyFilter_,
                               .stageId = stageId()};
  }

  void didUpdateWidget(const ProjectDocumentsSection& old) override {
    const auto fixed = [](const ProjectDocumentsSectionOptions& o) {
      return o.stage ? o.stage->itemId.value() : std::string();
    };
    if (old.options.scope == options().scope && old.options.projectId == options().projectId &&
        fixed(old.options) == fixed(options()))
      return;
    contextChanged();
    cursor_.reset();
    specialtyFilter_.reset();
    purposeFilter_.reset();
    stageFilter_.reset();
    historyId_.reset();
    busy_ = false;
    errorKey_.reset();
  }
  void dispose() override {
    alive_.invalidate();
    closeDialogs(false);
  }

  void contextChanged() {
    clock_.invalidate();
    write_.drop();
    history_.reset();
    closeDialogs(true);
  }
  void reportDenial() override { ref().read(projects::projectDenialReporterProvider)(options().scope); }
  void refresh() override {
    ref().container().invalidate(projectDocumentsProvider);
    setState([this] {
      historyId_.reset();
      history_.reset();
    });
  }

  void setFilter(const std::function<void()>& change) {
    setState([this, &change] {
      change();
      cursor_.reset();
      historyId_.reset();
      history_.reset();
    });
  }

  // --- Upload -------------------------------------------------------------------------------------------

  kit::Future<void> upload(std::optional<ProjectDocument> document, bool photoOnly) {
    auto self = retain();
    if (!canWrite() || busy_ || write_.pending()) co_return;
    const kit::RequestClock<>::Ticket generation = clock_.current();
    setState([this] {
      busy_ = true;
      errorKey_.reset();
    });
    const auto live = [this, generation] { return current() && clock_.isLatest(generation); };
    std::exception_ptr failure;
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
        if (live()) setState([this] { busy_ = false; });
        co_return;
      }
      if (!live()) co_return;
      const ProjectDocumentKind kind =
          document ? document->kind : (photoOnly ? ProjectDocumentKind::photo : uploadKind_);
      const std::string extension = kit::lowerExtensionOf(file->name);
      const bool jpegPhoto =
          kind == ProjectDocumentKind::photo && (extension == "jpg" || extension == "jpeg");
      const std::uint64_t uploadLimit = isImageExtension(extension) ? kImageUploadLimit : kFileUploadLimit;
      const std::uint64_t readLimit = jpegPhoto ? kPhotoReadLimit : uploadLimit;
      if (std::find(allowed.begin(), allowed.end(), extension) == allowed.end() || !file->openRead ||
          file->size < 1 || file->size > readLimit)
        throw ProjectDocumentFailure("project_documents.invalid_file");
      const std::string name = file->name;
      kit::Future<kit::PickedFileRead> reading = kit::readAnnouncedFile(std::move(*file), live);
      kit::PickedFileRead read = co_await reading;
      if (read.abandoned || !live()) co_return;
      if (!read.bytes) throw ProjectDocumentFailure("project_documents.invalid_file");
      std::string bytes = std::move(*read.bytes);
      if (jpegPhoto) {
        if (codec_ == nullptr) throw ProjectDocumentFailure("project_documents.invalid_file");
        bytes = prepareProjectPhoto(*codec_, bytes);
      }
      if (live() && canWrite()) {
        if (bytes.size() > uploadLimit) throw ProjectDocumentFailure("project_documents.invalid_file");
        std::shared_ptr<ProjectDocumentStore> store = ref().read(projectDocumentStoreProvider);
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
        write_.prepare([store, sent](const std::string& requestId) {
          ProjectDocumentUpload withId = sent;
          withId.requestId = requestId;
          return PendingWrite<ProjectDocument>::Write([store, withId] { return sendUpload(store, withId); });
        });
        pendingArchive_ = false;
      }
    } catch (...) {
      failure = std::current_exception();
    }
    if (!live()) co_return;
    setState([this, &failure] {
      if (failure) errorKey_ = projectDocumentErrorKey(failure);
      busy_ = false;
    });
    if (write_.pending()) co_await save();
  }

  // --- Writes -------------------------------------------------------------------------------------------

  kit::Future<void> command(ProjectDocument document, std::string name) {
    auto self = retain();
    const bool archive = name == "archive" || name == "restore";
    if (!canWrite(archive) || busy_ || write_.pending()) co_return;
    const kit::RequestClock<>::Ticket generation = clock_.current();
    const ProjectDocumentsStrings s = ProjectDocumentsStrings::of(context());
    std::optional<kit::Json> payload;
    if (archive) {
      const std::string title(s.text(name));
      const std::string content(s.text("archiveConfirm"));
      const std::string cancel(s.text("cancel"));
      auto slot = confirmDialog_;
      material::Route::Builder builder = [slot, title, content,
                                          cancel](kit::ui::BuildContext& c) -> WidgetPtr {
        *slot = material::routeOf(c);
        kit::ui::BuildContext* at = &c;
        return make<material::AlertDialog>(material::AlertDialogOptions{
            .title = title,
            .contentText = content,
            .actions = {
                kit::ui::keyed<material::TextButton>(
                    kit::ui::Key("project-document-confirm-cancel"), cancel,
                    material::ButtonOptions{.onPressed = [at] { material::Navigator::of(*at).pop(false); }}),
                kit::ui::keyed<material::FilledButton>(kit::ui::Key("project-document-confirm"), title,
                                                       material::ButtonOptions{.onPressed = [at] {
                                                         material::Navigator::of(*at).pop(true);
                                                       }})}});
      };
      material::DialogOptions shown{.barrierDismissible = true};
      std::optional<bool> confirmed =
          co_await material::showDialog<bool>(context(), std::move(builder), std::move(shown));
      if (!confirmed.value_or(false)) co_return;
      payload = kit::Json::object();
    } else {
      std::optional<std::vector<projects::ProjectSpecialty>> specialties;
      if (options().showSpecialties) {
        const auto& loaded = ref().read(projects::projectSpecialtiesProvider(
            projects::ProjectSpecialtiesKey{.projectId = options().projectId, .scope = options().scope}));
        if (loaded.hasValue() && !loaded.hasError()) specialties = loaded.requireValue();
      }
      const projects::ProjectScope scope = options().scope;
      const ProjectId projectId = options().projectId;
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
    if (!mounted() || !current() || !clock_.isLatest(generation) || !canWrite(archive) || busy_ ||
        write_.pending() || !options().scope.snapshot.fingerprint)
      co_return;
    std::shared_ptr<ProjectDocumentStore> store = ref().read(projectDocumentStoreProvider);
    const ProjectDocumentCommand sent{.command = name,
                                      .documentId = document.documentId,
                                      .expectedRevision = document.revision,
                                      .organizationId = org(),
                                      .payload = *payload,
                                      .projectId = options().projectId,
                                      .requestId = {}};
    write_.prepare([store, sent](const std::string& requestId) {
      ProjectDocumentCommand withId = sent;
      withId.requestId = requestId;
      return PendingWrite<ProjectDocument>::Write([store, withId] { return sendCommand(store, withId); });
    });
    pendingArchive_ = archive;
    co_await save();
  }

  kit::Future<void> filterStage() {
    auto self = retain();
    if (busy_ || write_.pending() || !current()) co_return;
    const kit::RequestClock<>::Ticket generation = clock_.current();
    auto isCurrent = [this, generation, alive = alive_.get()] {
      return alive && current() && clock_.isLatest(generation);
    };
    projects::ProjectStagePickerOptions picker{
        .isCurrent = isCurrent,
        .scope = options().scope,
        .projectId = options().projectId,
        .noneLabel = std::string(ProjectDocumentsStrings::of(context()).text("allStages"))};
    kit::Future<std::optional<projects::ProjectStagePick>> picking =
        projects::showProjectStagePicker(context(), std::move(picker));
    std::optional<projects::ProjectStagePick> picked = co_await picking;
    if (!picked || !mounted() || !current() || !clock_.isLatest(generation)) co_return;
    setFilter([this, &picked] { stageFilter_ = picked->stage; });
  }

  kit::Future<void> configure(kit::ui::BuildContext* at) {
    auto self = retain();
    if (busy_ || !options().onConfigureStorage || !current()) co_return;
    kit::Future<bool> configuring = options().onConfigureStorage(*at);
    (void)co_await configuring;
  }

  // --- Build --------------------------------------------------------------------------------------------

  WidgetPtr documentCard(kit::ui::BuildContext& context, const ProjectDocumentsStrings& s,
                         const ProjectDocument& document, bool mayWrite, bool mayArchive, bool uploadsOpen) {
    const material::ThemeData& theme = material::Theme::of(context);
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    const bool idle = !busy_ && !write_.pending();
    std::string kindLine = t(projectDocumentKindName(document.kind));
    if (document.isArchived()) kindLine += " · " + t("archived");
    WidgetList rows;
    rows.push_back(make<material::ListTile>(material::ListTileOptions{
        .leading = make<kit::ui::Icon>(document.kind == ProjectDocumentKind::photo ? "photo" : "folder"),
        .title = document.title,
        .subtitle = kindLine,
        .trailing = kit::ui::keyed<material::IconButton>(
            kit::ui::Key("project-document-history-" + document.documentId.value()), "history",
            material::IconButtonOptions{
                .onPressed =
                    enabledIf(!busy_, [this, document] { kit::spawn(history(document, std::nullopt)); }),
                .tooltip = t("history")})}));
    WidgetList chips;
    if (document.stage) {
      std::string label = document.stage->title;
      if (document.stage->archived) label += " · " + t("archived");
      chips.push_back(make<material::Chip>(label, material::ChipOptions{.avatarIcon = "flag"}));
    }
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
    if (document.currentVersion) {
      rows.push_back(versionLine(s, *document.currentVersion));
    } else {
      kit::ui::TextStyle muted = theme.textTheme.bodySmall;
      muted.color = theme.colorScheme.onSurfaceVariant;
      rows.push_back(
          make<kit::ui::Padding>(kit::ui::EdgeInsets::symmetric(16, 4),
                                 make<kit::ui::Text>(t("unverified"), kit::ui::TextOptions{.style = muted})));
    }
    const std::string archiveCommand = document.isArchived() ? "restore" : "archive";
    rows.push_back(make<kit::ui::Padding>(
        kit::ui::EdgeInsets::symmetric(8, 0),
        make<kit::ui::Wrap>(
            WidgetList{
                kit::ui::keyed<material::TextButton>(
                    kit::ui::Key("project-document-replace-" + document.documentId.value()), t("replace"),
                    material::ButtonOptions{
                        .onPressed = enabledIf(mayWrite && idle && !document.isArchived() && uploadsOpen,
                                               [this, document] { kit::spawn(upload(document, false)); }),
                        .icon = make<kit::ui::Icon>("upload_file")}),
                kit::ui::keyed<material::TextButton>(
                    kit::ui::Key("project-document-metadata-" + document.documentId.value()), t("metadata"),
                    material::ButtonOptions{.onPressed = enabledIf(mayWrite && idle && !document.isArchived(),
                                                                   [this, document] {
                                                                     kit::spawn(
                                                                         command(document, "metadata"));
                                                                   }),
                                            .icon = make<kit::ui::Icon>("edit")}),
                kit::ui::keyed<material::TextButton>(
                    kit::ui::Key("project-document-" + archiveCommand + "-" + document.documentId.value()),
                    t(archiveCommand),
                    material::ButtonOptions{
                        .onPressed = enabledIf(mayArchive && idle,
                                               [this, document, archiveCommand] {
                                                 kit::spawn(command(document, archiveCommand));
                                               }),
                        .icon = make<kit::ui::Icon>(document.isArchived() ? "unarchive" : "archive")})},
            kit::ui::WrapOptions{.spacing = 4, .runSpacing = 4})));
    if (historyId_ == document.documentId && history_) {
      for (const ProjectDocumentVersion& version : history_->versions)
        rows.push_back(versionLine(s, version));
      if (history_->nextVersionCursor) {
        const std::int64_t next = *history_->nextVersionCursor;
        rows.push_back(make<kit::ui::Align>(
            kit::ui::keyed<material::TextButton>(
                kit::ui::Key("project-document-versions-more-" + document.documentId.value()), t("more"),
                material::ButtonOptions{
                    .onPressed =
                        enabledIf(!busy_, [this, document, next] { kit::spawn(history(document, next)); })}),
            kit::ui::Alignment::centerLeft()));
      }
    }
    return kit::ui::keyed<material::Card>(
        kit::ui::Key("project-document-" + document.documentId.value()),
        make<kit::ui::Padding>(
            kit::ui::EdgeInsets::symmetric(0, 4),
            kit::ui::keyed<kit::ui::Column>(
                kit::ui::Key("project-document-rows-" + document.documentId.value()), std::move(rows),
                kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                     .mainAxisSize = kit::ui::MainAxisSize::min})));
  }

  WidgetPtr specialtyFilter(kit::ui::BuildContext& context, bool filtersOpen) {
    const projects::ProjectSpecialtyStrings s = projects::ProjectSpecialtyStrings::of(context);
    const projects::ProjectSpecialtiesKey specialtiesKey{.projectId = options().projectId,
                                                         .scope = options().scope};
    const auto& list = ref().watch(projects::projectSpecialtiesProvider(specialtiesKey));
    if (list.isLoading() && !list.hasValue() && !list.hasError())
      return make<material::LinearProgressIndicator>();
    if (list.hasError()) {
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
      const ProjectSpecialtyId id = specialty.specialtyId;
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
    const bool uploadsOpen = page.budget.status == "available";
    WidgetList children;
    std::string budgetLine;
    std::string budgetKey;
    if (page.budget.status == "available") {
      budgetLine = s.usage(page.budget.retainedBytes, page.budget.limitBytes.value_or(0));
    } else {
      budgetKey = page.budget.status == "unconfigured" ? "quota_unconfigured" : "quota_exceeded";
      budgetLine = t(budgetKey);
    }
    WidgetList budget{kit::ui::keyed<kit::ui::Text>(kit::ui::Key("project-documents-budget"), budgetLine)};
    if (options().onConfigureStorage) {
      kit::ui::BuildContext* at = &context;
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
    std::vector<material::DropdownMenuItem<ProjectDocumentKind>> kinds;
    for (ProjectDocumentKind kind : kProjectDocumentKinds)
      kinds.push_back({.value = kind, .label = t(projectDocumentKindName(kind))});
    children.push_back(make<kit::ui::Wrap>(
        WidgetList{
            kit::ui::keyed<material::DropdownButton<ProjectDocumentKind>>(
                kit::ui::Key("project-documents-kind"),
                material::DropdownOptions<ProjectDocumentKind>{
                    .items = std::move(kinds),
                    .value = uploadKind_,
                    .onChanged = mayWrite && idle ? std::function<void(const ProjectDocumentKind&)>(
                                                        [this](const ProjectDocumentKind& kind) {
                                                          setState([this, kind] { uploadKind_ = kind; });
                                                        })
                                                  : std::function<void(const ProjectDocumentKind&)>(),
                    .semanticsIdentifier = "project-documents-kind"}),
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
                    .icon = make<kit::ui::Icon>("photo_camera")}),
            kit::ui::keyed<material::FilterChip>(
                kit::ui::Key("project-documents-include-archived"), t("includeArchived"),
                material::ChipOptions{.selected = includeArchived_,
                                      .onSelected = filtersOpen ? std::function<void(bool)>([this](bool on) {
                                        setFilter([this, on] { includeArchived_ = on; });
                                      })
                                                                : std::function<void(bool)>()}),
            kit::ui::keyed<material::IconButton>(
                kit::ui::Key("project-documents-refresh"), "refresh",
                material::IconButtonOptions{.onPressed = enabledIf(!busy_, [this] { refresh(); }),
                                            .tooltip = t("refresh")})},
        kit::ui::WrapOptions{
            .spacing = 8, .runSpacing = 8, .crossAxisAlignment = kit::ui::WrapCrossAlignment::center}));
    if (page.items.empty()) {
      kit::ui::TextStyle muted = theme.textTheme.bodyMedium;
      muted.color = theme.colorScheme.onSurfaceVariant;
      children.push_back(kit::ui::keyed<kit::ui::Text>(kit::ui::Key("project-documents-empty"), t("empty"),
                                                       kit::ui::TextOptions{.style = muted}));
    }
    for (const ProjectDocument& document : page.items)
      children.push_back(documentCard(context, s, document, mayWrite, mayArchive, uploadsOpen));
    WidgetList paging;
    if (cursor_)
      paging.push_back(kit::ui::keyed<material::TextButton>(
          kit::ui::Key("project-documents-first"), t("first"),
          material::ButtonOptions{.onPressed =
                                      enabledIf(!busy_, [this] { setState([this] { cursor_.reset(); }); })}));
    if (page.nextCursor) {
      const ProjectDocumentId next = *page.nextCursor;
      paging.push_back(kit::ui::keyed<material::TextButton>(
          kit::ui::Key("project-documents-more"), t("more"),
          material::ButtonOptions{
              .onPressed = enabledIf(!busy_, [this, next] { setState([this, next] { cursor_ = next; }); })}));
    }
    if (!paging.empty())
      children.push_back(make<kit::ui::Wrap>(std::move(paging), kit::ui::WrapOptions{.spacing = 8}));
    return projects::spacedColumn(std::move(children), 8);
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const projects::ProjectScope live = projects::watchProjectScope(ref());
    if (live != options().scope) {
      if (watchedScope_ == options().scope) {
        watchedScope_ = live;
        kit::ui::frameSchedulerOf(context).addPostFrameCallback([this, alive = alive_.get()](kit::Duration) {
          if (alive) contextChanged();
        });
      }
      return kit::ui::SizedBox::shrink();
    }
    watchedScope_ = live;
    if (const auto* scope = context.dependOnInheritedWidgetOfExactType<kit::ui::ImageCodecScope>())
      codec_ = scope->codec;
    bool mayWrite = false;
    bool mayArchive = false;
    if (options().canWrite) {
      mayWrite = ref().watch(projects::projectCanWriteProvider({.archive = false, .scope = options().scope}));
      mayArchive =
          ref().watch(projects::projectCanWriteProvider({.archive = true, .scope = options().scope}));
    }
    const ProjectDocumentsStrings s = ProjectDocumentsStrings::of(context);
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    const material::ThemeData& theme = material::Theme::of(context);
    const bool filtersOpen = !busy_ && !write_.pending();
    kit::ui::TextStyle muted = theme.textTheme.bodySmall;
    muted.color = theme.colorScheme.onSurfaceVariant;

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
    if (busy_)
      children.push_back(
          kit::ui::keyed<material::LinearProgressIndicator>(kit::ui::Key("project-documents-busy")));
    if (errorKey_) {
      WidgetList error{projects::errorLine(context, t(*errorKey_), "project-documents-error")};
      if ((*errorKey_ == "quota_unconfigured" || *errorKey_ == "quota_exceeded") &&
          options().onConfigureStorage) {
        kit::ui::BuildContext* at = &context;
        error.push_back(kit::ui::keyed<material::TextButton>(
            kit::ui::Key("project-documents-error-configure"), t("configure"),
            material::ButtonOptions{.onPressed =
                                        enabledIf(!busy_, [this, at] { kit::spawn(configure(at)); })}));
      }
      if (write_.pending())
        error.push_back(kit::ui::keyed<material::FilledButton>(
            kit::ui::Key("project-documents-retry-write"), t("retryWrite"),
            material::ButtonOptions{.onPressed = enabledIf(!busy_, [this] { kit::spawn(save()); })}));
      children.push_back(projects::spacedColumn(std::move(error), 4, kit::ui::CrossAxisAlignment::start));
    }
    const auto& page = ref().watch(projectDocumentsProvider(key()));
    if (page.isLoading() && !page.hasValue() && !page.hasError()) {
      children.push_back(make<kit::ui::Center>(make<material::CircularProgressIndicator>()));
    } else if (page.hasError()) {
      const std::string shown = projectDocumentErrorKey(page.error()) == "denied" ? "denied" : "loadFailed";
      children.push_back(
          kit::ui::keyed<kit::ui::Text>(kit::ui::Key("project-documents-load-failed"), t(shown)));
      children.push_back(make<kit::ui::Align>(
          kit::ui::keyed<material::TextButton>(
              kit::ui::Key("project-documents-retry"), t("retry"),
              material::ButtonOptions{.onPressed = enabledIf(!busy_, [this] { refresh(); })}),
          kit::ui::Alignment::centerLeft()));
    } else if (page.hasValue()) {
      children.push_back(pageBody(context, s, page.requireValue(), mayWrite, mayArchive, filtersOpen));
    }
    return kit::ui::keyed<kit::ui::Column>(
        kit::ui::Key("project-documents"), kit::ui::withVerticalGaps(std::move(children), 8),
        kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                             .mainAxisSize = kit::ui::MainAxisSize::min});
  }

 private:
  kit::media::ImageCodec* codec_ = nullptr;
  bool includeArchived_ = false;
  std::optional<ProjectDocumentId> cursor_;
  std::optional<ProjectSpecialtyId> specialtyFilter_;
  std::optional<ProjectDocumentPurpose> purposeFilter_;
  std::optional<projects::ProjectStageRef> stageFilter_;
  ProjectDocumentKind uploadKind_ = ProjectDocumentKind::documentation;
  projects::ProjectScope watchedScope_{};
  kit::WeakFactory<ProjectDocumentsSectionState> alive_{this};  // last member, so it dies first
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> ProjectDocumentsSection::createState() const {
  return std::make_unique<ProjectDocumentsSectionState>();
}

}  // namespace talvaris::project_documents
