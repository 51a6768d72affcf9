// The documents and photos of a resource.
#include "src/modules/resources/ui/resource_documents_section.h"

#include "kit/async/helpers.h"
#include "kit/os/file_picker.h"
#include "kit/os/picked_file_reader.h"
#include "kit/text/trim.h"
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
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/wrap.h"
#include "src/backend_adapters/document_records.h"
#include "src/core/platform_port_providers.h"
#include "src/modules/projects/ui/project_dialog_scope_boundary.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/modules/resources/logic/resource_commands.h"
#include "src/modules/resources/texts/resources_strings.h"
#include "src/organizations/scoped_module_load.h"
#include "src/platform/pending_write.h"
#include "src/shared/controls/section_parts.h"
#include "src/shared/dialogs/yes_no_question.h"
#include "src/shared/documents/document_section_state.h"

namespace talvaris::resources {
namespace {

using namespace kit::ui::widget_names;

// Shows a resource's documents and lets the user upload, replace, edit, archive, restore and
// download them. Every write is put into one PendingWrite and sent by sendPending(), which settles
// it, sets the error text and reloads the list; while one is kept, no other write starts. Reading
// goes through a provider whose key holds the page cursor and the archive filter, so changing
// either brings another page. Two dialogs, for metadata and for versions, are opened inside a
// scope boundary, and the code asks again after each wait whether the widget and its scope are
// still current. Downloads are limited to verified versions.
struct DocumentMetadata {
  std::string title;
  ResourceDocumentKind kind = ResourceDocumentKind::documentation;
};

// The title and category of a document; answers the new ones, none when cancelled.
class ResourceDocumentMetadataDialog final : public kit::ui::StatefulWidget {
 public:
  explicit ResourceDocumentMetadataDialog(ResourceDocument document) : document(std::move(document)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ResourceDocument document;
};

// Keeps the edits to itself until Save: the document passed in is const, and the section learns of
// the new values only from what the dialog is popped with.
class ResourceDocumentMetadataDialogState final : public kit::ui::State<ResourceDocumentMetadataDialog> {
 public:
  // Fills the controller and the category before the first build, so the fields open with the
  // document's values and dirty_ is still false.
  void initState() override {
    title_->setText(widget().document.title);
    kind_ = widget().document.kind;
  }

  // Closes at once when nothing was touched, otherwise asks first. A "no" leaves the dialog open
  // with its edits.
  kit::Future<void> cancel() {
    // The handle stays in the coroutine's frame, so this object outlasts the wait and mounted()
    // can still be asked after it. The other coroutines in these states begin the same way for
    // that reason.
    auto self = retain();
    if (dirty_) {
      const ResourceDocumentsStrings s = ResourceDocumentsStrings::of(context());
      shared::dialogs::YesNoQuestion question{.content = s.str("discardHint"),
                                              .cancel = s.str("cancel"),
                                              .confirm = s.str("discard"),
                                              .keyPrefix = "resource-document-discard",
                                              .semanticsIdentifier = "resource-document-discard-dialog"};
      kit::Future<bool> asked = shared::dialogs::askYesNo(context(), std::move(question), nullptr);
      const bool discard = co_await asked;
      // The dialog may have gone while the question was open, and context() below needs a mounted
      // state.
      if (!mounted() || !discard) co_return;
    }
    // Pops without a value, which editMetadata() receives as an empty optional and takes as "send
    // nothing".
    material::Navigator::of(context()).pop();
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const ResourceDocumentsStrings s = ResourceDocumentsStrings::of(context);
    const std::string required = s.str("invalid");
    std::vector<material::DropdownMenuItem<std::string>> kinds;
    // The wire name serves as the item's value and as the key of its label, so a new category
    // needs a row in the texts too.
    for (ResourceDocumentKind kind : resourceDocumentKinds())
      kinds.push_back({resourceDocumentKindName(kind), s.str(resourceDocumentKindName(kind))});
    // The dropdown's key contains the chosen category, so a new choice gives it a new identity and
    // it starts from the new value. The title field keeps one key and its controller, so typing
    // goes on undisturbed.
    WidgetList fields{keyed<material::TextFormField>(
                          Key("resource-document-title"),
                          material::TextFormFieldOptions{
                              .field = {.controller = title_,
                                        .decoration = {.labelText = s.str("name")},
                                        .onChanged = [this](const std::string&) { dirty_ = true; },
                                        .semanticsIdentifier = "resource-document-title"},
                              .validator = shared::controls::requiredText(required)}),
                      keyed<material::DropdownButton<std::string>>(
                          Key(std::string("resource-document-kind-") + resourceDocumentKindName(kind_)),
                          material::DropdownOptions<std::string>{
                              .items = std::move(kinds),
                              .value = std::string(resourceDocumentKindName(kind_)),
                              .onChanged =
                                  [this](const std::string& wire) {
                                    // Needs setState because the dropdown is drawn from kind_; the
                                    // title handler above sets only dirty_, which nothing in build
                                    // reads.
                                    setState([this, wire] {
                                      kind_ = parseResourceDocumentKind(kit::Json(wire));
                                      dirty_ = true;
                                    });
                                  },
                              .decoration = material::InputDecoration{.labelText = s.str("kind")},
                              .semanticsIdentifier = "resource-document-kind"})};
    kit::ui::BuildContext* ctx = &context;
    return make<material::AlertDialog>(material::AlertDialogOptions{
        .title = s.str("metadata"),
        .content = make<material::Form>(projects::spacedColumn(std::move(fields), 12),
                                        material::FormOptions{.controller = form_}),
        .actions = {keyed<material::TextButton>(
                        Key("resource-document-metadata-cancel"), s.str("cancel"),
                        material::ButtonOptions{.onPressed = [this] { kit::spawn(cancel()); }}),
                    keyed<material::FilledButton>(
                        Key("resource-document-metadata-save"), s.str("save"),
                        material::ButtonOptions{.onPressed =
                                                    [this, ctx] {
                                                      // A failed validation shows its message at the field
                                                      // and leaves the dialog open; nothing is popped.
                                                      if (!form_->validate()) return;
                                                      // The title is trimmed only now, so "  Polisa " is
                                                      // sent as "Polisa". Save answers with the values
                                                      // even when they are unchanged, and the section then
                                                      // sends them as a normal command.
                                                      material::Navigator::of(*ctx).pop(DocumentMetadata{
                                                          std::string(kit::text::trim(title_->text())),
                                                          kind_});
                                                    }})},
        .layout = {.width = 420, .semanticsIdentifier = "resource-document-metadata-dialog"}});
  }

 private:
  std::shared_ptr<kit::ui::TextEditingController> title_ = std::make_shared<kit::ui::TextEditingController>();
  // Shared with the Form widget, which is how the Save button outside the form can trigger its
  // validators.
  std::shared_ptr<material::FormController> form_ = std::make_shared<material::FormController>();
  ResourceDocumentKind kind_ = ResourceDocumentKind::documentation;
  // Set by the first change and never cleared: typing the old title back still brings up the
  // discard question.
  bool dirty_ = false;
};

std::unique_ptr<kit::ui::StateBase> ResourceDocumentMetadataDialog::createState() const {
  return std::make_unique<ResourceDocumentMetadataDialogState>();
}

// Downloads a verified version and offers its bytes to the save dialog; throws what the download throws.
kit::Future<void> saveResourceVersion(kit::ui::WidgetRef& ref, ResourceScope scope, ResourceId resourceId,
                                      ResourceDocumentVersion version, std::string title,
                                      std::function<bool()> stillCurrent) {
  // Store and picker are both fetched before the first wait, so ref is not touched once the widget
  // may have gone.
  std::shared_ptr<ResourceDocumentStore> store = ref.read(resourceDocumentStoreProvider);
  std::shared_ptr<kit::FilePicker> picker = ref.read(appFilePickerProvider);
  kit::Future<ResourceDocumentDownload> downloading =
      store->download(scopeOrganization(scope), resourceId, version);
  ResourceDocumentDownload file = co_await downloading;
  // The download can outlast the widget or the scope. Asking here keeps a file of the former
  // organization from being offered after a switch.
  if (!stillCurrent()) co_return;
  kit::SaveFileOptions save = documentSaveOptions(std::move(title), file.safeFileName);
  // "scan" has no dot and loses its filters, while "scan.pdf" keeps those from
  // documentSaveOptions.
  if (file.safeFileName.find('.') == std::string::npos) save.filters.clear();  // no type to filter by
  (void)co_await picker->saveFile(std::move(save), std::move(file.bytes));
}

// The versions of one document, a page at a time, each verified one with its download.
class ResourceDocumentVersionsDialog final : public kit::ui::ConsumerStatefulWidget {
 public:
  ResourceDocumentVersionsDialog(ResourceScope scope, ResourceDocument document)
      : scope(std::move(scope)), document(std::move(document)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ResourceScope scope;
  const ResourceDocument document;
};

// Holds one page of versions at a time: loading another page replaces detail_ and does not append
// to it.
class ResourceDocumentVersionsDialogState final
    : public kit::ui::ConsumerState<ResourceDocumentVersionsDialog> {
 public:
  void initState() override { kit::spawn(load(std::nullopt)); }

  // Loads the page after the given version, or the first page for none. Success and failure both
  // end in the same setState, so the progress bar goes away in either case.
  kit::Future<void> load(std::optional<std::int64_t> after) {
    auto self = retain();
    if (!mounted() || !scopeRecordIsCurrent(ref(), widget().scope)) co_return;
    std::exception_ptr failure;
    std::optional<ResourceDocumentDetail> detail;
    try {
      std::shared_ptr<ResourceDocumentStore> store = ref().read(resourceDocumentStoreProvider);
      detail = co_await store->get(after, widget().document.documentId, scopeOrganization(widget().scope),
                                   widget().document.resourceId);
    } catch (...) {
      // Kept instead of handled here, so that the check for a current scope below covers failures
      // as well.
      failure = std::current_exception();
    }
    // A result that arrives after the dialog closed or the scope changed is dropped without
    // touching the state.
    if (!mounted() || !scopeRecordIsCurrent(ref(), widget().scope)) co_return;
    setState([this, &failure, &detail, after] {
      failure_ = failure;
      after_ = after;
      // After a failure the former page stays in detail_, but build looks at failure_ first and so
      // does not show it. A later success sets failure_ back to null.
      if (detail) detail_ = std::move(*detail);
      loaded_ = true;
    });
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const ResourceDocumentsStrings s = ResourceDocumentsStrings::of(context);
    WidgetList column;
    // The order of the branches decides: progress until the first answer, then a failure, then the
    // versions.
    if (!loaded_) {
      column.push_back(make<material::LinearProgressIndicator>());
    } else if (failure_) {
      column.push_back(keyed<kit::ui::Text>(
          Key("resource-versions-failure"),
          s.str(shared::documents::historyErrorKey(resourceDocumentErrorKey(failure_)))));
    } else if (detail_) {
      for (const ResourceDocumentVersion& version : detail_->versions) {
        // Version 3 with the file "scan.pdf" of 2048 bytes reads "3 · scan.pdf" and "2048 B · "
        // plus its state. Its button works only for a verified version while no other download
        // runs; on an unverified one the tooltip gives the reason.
        column.push_back(keyed<material::ListTile>(
            Key("resource-version-" + std::to_string(version.version)),
            material::ListTileOptions{
                .title = std::to_string(version.version) + " · " + version.safeFileName,
                .subtitle = std::to_string(version.byteSize) + " B · " +
                            s.str(version.verified ? "verified" : "unverified"),
                .trailing = keyed<material::IconButton>(
                    Key("resource-version-download-" + std::to_string(version.version)), "download",
                    material::IconButtonOptions{
                        .onPressed = projects::enabledIf(!downloading_ && version.verified,
                                                         [this, version] { kit::spawn(download(version)); }),
                        .tooltip = s.str(version.verified ? "download" : "unverified")}),
                .dense = true}));
      }
      WidgetList paging;
      // Only a page reached through a cursor gets a way back, and it leads to the first page,
      // since earlier cursors are not kept.
      if (after_)
        paging.push_back(keyed<material::TextButton>(
            Key("resource-versions-first"), s.str("first"),
            material::ButtonOptions{.onPressed = [this] { kit::spawn(load(std::nullopt)); }}));
      if (detail_->nextVersionCursor) {
        // Copied for the handler, because load() replaces detail_ and the cursor inside it.
        const std::int64_t next = *detail_->nextVersionCursor;
        paging.push_back(keyed<material::TextButton>(
            Key("resource-versions-more"), s.str("more"),
            material::ButtonOptions{.onPressed = [this, next] { kit::spawn(load(next)); }}));
      }
      if (!paging.empty())
        column.push_back(make<kit::ui::Wrap>(std::move(paging), kit::ui::WrapOptions{.spacing = 8}));
    }
    // Stands outside the branches above, so a failed download adds a line and leaves the versions
    // on screen.
    if (downloadError_)
      column.push_back(
          projects::errorLine(context, s.str(*downloadError_), "resource-versions-download-error"));
    kit::ui::BuildContext* ctx = &context;
    return make<material::AlertDialog>(material::AlertDialogOptions{
        .title = s.str("history") + ": " + widget().document.title,
        .content = projects::spacedColumn(std::move(column), 6),
        .actions = {keyed<material::TextButton>(
            Key("resource-versions-close"), s.str("cancel"),
            material::ButtonOptions{.onPressed = [ctx] { material::Navigator::of(*ctx).pop(); }})},
        .layout = {.width = 520, .maxHeightFactor = 0.9, .semanticsIdentifier = "resource-versions-dialog"},
        .scrollable = true});
  }

  // Takes the version by value: the coroutine goes on using it while the list it came from may be
  // replaced.
  kit::Future<void> download(ResourceDocumentVersion version) {
    auto self = retain();
    // Repeats the button's conditions, since a press can arrive before the rebuild that disables
    // the button.
    if (downloading_ || !live() || !version.verified) co_return;
    // One flag for the whole dialog: the rebuild disables the download buttons of all versions,
    // and an older error disappears.
    setState([this] {
      downloading_ = true;
      downloadError_.reset();
    });
    std::exception_ptr failure;
    try {
      // The live() check goes along as a callback, because the moment to ask lies inside the
      // helper, between the download and the save dialog.
      kit::Future<void> saved = saveResourceVersion(
          ref(), widget().scope, widget().document.resourceId, version,
          ResourceDocumentsStrings::of(context()).str("download"), [this] { return live(); });
      co_await saved;
    } catch (...) {
      failure = std::current_exception();
    }
    if (!live()) co_return;
    setState([this, &failure] {
      downloading_ = false;
      // The key is mapped twice: from the exception to a document error, then to the wording for
      // downloads.
      if (failure) downloadError_ = shared::documents::downloadErrorKey(resourceDocumentErrorKey(failure));
    });
  }

 private:
  // mounted() has to come first: the short circuit keeps ref() and widget() from being used on an
  // unmounted state.
  bool live() { return mounted() && scopeRecordIsCurrent(ref(), widget().scope); }
  bool downloading_ = false;
  std::optional<std::string> downloadError_;
  bool loaded_ = false;
  std::exception_ptr failure_;
  // The cursor of the page last asked for; empty means the first page.
  std::optional<std::int64_t> after_;
  std::optional<ResourceDocumentDetail> detail_;
};

std::unique_ptr<kit::ui::StateBase> ResourceDocumentVersionsDialog::createState() const {
  return std::make_unique<ResourceDocumentVersionsDialogState>();
}

// Two separate locks guard the actions. busy_ covers a running upload, command or download;
// pending_ can outlive it, holding a write whose outcome is unconfirmed. New writes need both to
// be free, a download only the first, and the version history neither.
class ResourceDocumentsSectionState final : public kit::ui::ConsumerState<ResourceDocumentsSection> {
 public:
  // The preset category applies to new documents only and can be changed with the chips.
  void initState() override { kind_ = widget().initialKind; }

  bool current() { return mounted() && scopeRecordIsCurrent(ref(), widget().scope); }
  // May write now: manage (archive false) or archive and restore (archive true).
  bool mayWrite(bool archive) {
    // Uses read and not watch, because handlers call it outside build. Build's answer may be out
    // of date by the time of a press, so each action asks again.
    return current() && widget().writable &&
           ref().read(resourceCanWriteProvider({.archive = archive, .scope = widget().scope}));
  }
  // Identifies the page that build watches. A changed cursor or filter makes a different key, so
  // no handler has to start a load itself.
  ResourceDocumentsKey key() const {
    return ResourceDocumentsKey{.afterId = cursor_,
                                .includeArchived = includeArchived_,
                                .resourceId = widget().resourceId,
                                .scope = widget().scope};
  }

  // Sends the kept write; an unconfirmed outcome keeps it (with its request id and bytes) for "Check save
  // again", any other outcome drops it.
  kit::Future<void> sendPending() {
    auto self = retain();
    // busy_ is already true when an upload comes here; for a command or a retry this is where it
    // is set.
    setState([this] {
      busy_ = true;
      error_.reset();
    });
    std::exception_ptr failure;
    try {
      kit::Future<ResourceDocument> sent = pending_.send();
      (void)co_await sent;
    } catch (...) {
      failure = std::current_exception();
    }
    // If the widget or scope has gone, the outcome is neither shown nor reported, and the denial
    // reporter is not called for a scope that was left.
    if (!current()) co_return;
    // An empty key stands for success in the steps below.
    const std::string errorKey = failure ? resourceDocumentErrorKey(failure) : std::string();
    // This must come before the setState below: build shows the retry button from pending_, so its
    // state has to be final when the redraw happens. With "unconfirmed" the write is kept, with
    // "denied" it is not.
    pending_.settle(failure && errorKey == "unconfirmed");
    if (!failure) pending_.drop();
    // Tells the rest of the app that the scope's rights were refused, in addition to the error
    // line shown here.
    if (errorKey == "denied") ref().read(resourceDenialReporterProvider)(widget().scope);
    setState([this, errorKey] {
      busy_ = false;
      if (!errorKey.empty()) error_ = errorKey;
    });
    // Both cases mean that the list on screen is out of date. The provider is named without a key,
    // so the reload is not confined to the page shown; other failures leave the list alone.
    if (!failure || errorKey == "changed") ref().invalidate(resourceDocumentsProvider);
  }

  kit::Future<void> retryPending() {
    auto self = retain();
    // Asks for the right that the kept write needs, which may be another than the one for uploads;
    // pendingArchive_ remembers which.
    if (busy_ || !pending_.pending() || !mayWrite(pendingArchive_)) co_return;
    kit::Future<void> sent = sendPending();
    co_await sent;
  }

  // A new document (none) or a new version of `document`.
  kit::Future<void> upload(std::optional<ResourceDocument> document) {
    auto self = retain();
    // uploadsOpen_ comes from the last build, so an upload can start only while the loaded budget
    // is "available".
    if (busy_ || pending_.pending() || !mayWrite(false) || !uploadsOpen_) co_return;
    std::shared_ptr<kit::FilePicker> picker = ref().read(appFilePickerProvider);
    // A new version keeps its document's category; the chips' choice counts only for a new
    // document.
    const ResourceDocumentKind kind = document ? document->kind : kind_;
    kit::OpenFileOptions open;
    // A photo may not be a PDF, so the picker's filter follows the category just as the size limit
    // below does.
    if (kind == ResourceDocumentKind::photo)
      open.filters = {kit::FileTypeFilter{"JPEG, PNG, WebP", {"jpg", "jpeg", "png", "webp"}}};
    else
      open.filters = {kit::FileTypeFilter{"PDF, JPEG, PNG, WebP", {"pdf", "jpg", "jpeg", "png", "webp"}}};
    // Set before the picker opens, so no second picker and no other write can start while the user
    // is choosing.
    setState([this] {
      busy_ = true;
      error_.reset();
    });
    std::optional<kit::PickedFile> file;
    std::optional<std::string> bytes;
    try {
      file = co_await picker->pickFileToOpen(std::move(open));
      const std::int64_t limit =
          kind == ResourceDocumentKind::photo ? kResourceImageMaxBytes : kResourceDocumentMaxBytes;
      // Checks the size before reading, so an empty or oversized file is never loaded into memory.
      // Both ends are included: a file of exactly limit bytes is accepted. The read gets the same
      // limit again.
      if (file && file->size >= 1 && file->size <= static_cast<std::uint64_t>(limit)) {
        kit::Future<std::optional<std::string>> reading =
            kit::readPickedFile(*file, static_cast<std::uint64_t>(limit));
        bytes = co_await reading;
      }
    } catch (...) {
      // A read that throws leaves file set and bytes empty, which becomes "invalidFile" below.
      bytes.reset();
    }
    if (!current()) co_return;
    // Tested before the bytes, because a cancelled picker leaves both empty and must end quietly,
    // without an error line.
    if (!file) {
      setState([this] { busy_ = false; });
      co_return;
    }
    // One answer for a size out of range, a failed read and a read that gave nothing.
    if (!bytes || bytes->empty()) {
      setState([this] {
        busy_ = false;
        error_ = "invalidFile";
      });
      co_return;
    }
    std::shared_ptr<ResourceDocumentStore> store = ref().read(resourceDocumentStoreProvider);
    const std::optional<ResourceDocumentId> documentId =
        document ? std::optional<ResourceDocumentId>(document->documentId) : std::nullopt;
    // A new document goes out with no id and revision 0, a replacement with the id and revision of
    // the document as it was shown.
    const std::int64_t revision = document ? document->revision : 0;
    const std::string name = file->name;
    const OrganizationId organizationId = scopeOrganization(widget().scope);
    const ResourceId resourceId = widget().resourceId;
    std::string content = std::move(*bytes);
    // Uploading needs the manage right, so a later retry is checked against that one.
    pendingArchive_ = false;
    // The outer function receives the request id, the inner one does the sending and may run again
    // on a retry. Everything is captured by value, and content is passed on without being moved,
    // so a second run sends the same bytes even if the picked file has changed since.
    pending_.prepare([store, content, documentId, revision, name, kind, organizationId,
                      resourceId](const std::string& requestId) {
      return PendingWrite<ResourceDocument>::Write([=] {
        return store->upload(content, documentId, revision, name, kind, organizationId, requestId,
                             resourceId);
      });
    });
    kit::Future<void> sent = sendPending();
    co_await sent;
  }

  // Sends one named command for a document. Names other than "metadata" count as archive actions,
  // so "archive" and "restore" need the archive right.
  kit::Future<void> command(ResourceDocument document, std::string name, kit::Json payload) {
    auto self = retain();
    const bool archive = name != "metadata";
    if (busy_ || pending_.pending() || !mayWrite(archive)) co_return;
    // Set only after the guard: a refused command must not change the right under which an already
    // kept write is retried.
    pendingArchive_ = archive;
    std::shared_ptr<ResourceDocumentStore> store = ref().read(resourceDocumentStoreProvider);
    const OrganizationId organizationId = scopeOrganization(widget().scope);
    const ResourceId resourceId = widget().resourceId;
    // The document is copied in, so a retry sends the revision from the time of the press even if
    // the list has been reloaded.
    pending_.prepare(
        [store, document, name, payload, organizationId, resourceId](const std::string& requestId) {
          return PendingWrite<ResourceDocument>::Write([=] {
            return store->command(name, document.documentId, document.revision, organizationId, payload,
                                  requestId, resourceId);
          });
        });
    kit::Future<void> sent = sendPending();
    co_await sent;
  }

  kit::Future<void> editMetadata(ResourceDocument document) {
    auto self = retain();
    if (busy_ || pending_.pending() || !mayWrite(false)) co_return;
    const ResourceScope scope = widget().scope;
    // The builder owns copies of scope and document, because it may run after the tile that
    // started it is gone. The boundary ties the dialog to the scope it was opened in.
    material::Route::Builder builder = [scope, document](kit::ui::BuildContext&) -> WidgetPtr {
      return make<projects::ProjectDialogScopeBoundary>(scope,
                                                        make<ResourceDocumentMetadataDialog>(document));
    };
    // A click beside the dialog must not close it, as that would bypass cancel() and its question
    // about unsaved edits.
    material::DialogOptions options{.barrierDismissible = false};
    std::optional<DocumentMetadata> chosen =
        co_await material::showDialog<DocumentMetadata>(context(), std::move(builder), std::move(options));
    if (!chosen || !current()) co_return;
    kit::Json payload = kit::Json{{"title", chosen->title}, {"kind", resourceDocumentKindName(chosen->kind)}};
    // command() checks busy_, the kept write and the right once more, since all three may have
    // changed while the dialog was open.
    kit::Future<void> sent = command(std::move(document), "metadata", std::move(payload));
    co_await sent;
  }

  // Toggles by the document's state: an archived one is restored at once, an active one is
  // archived after a confirmation.
  kit::Future<void> archive(ResourceDocument document) {
    auto self = retain();
    if (busy_ || pending_.pending() || !mayWrite(true)) co_return;
    const bool archived = document.isArchived();
    if (!archived) {
      material::Route::Builder builder = [](kit::ui::BuildContext& c) -> WidgetPtr {
        const ResourceDocumentsStrings s = ResourceDocumentsStrings::of(c);
        kit::ui::BuildContext* ctx = &c;
        return make<material::AlertDialog>(material::AlertDialogOptions{
            .contentText = s.str("archiveConfirm"),
            .actions = {keyed<material::TextButton>(
                            Key("resource-document-archive-cancel"), s.str("cancel"),
                            material::ButtonOptions{
                                .onPressed = [ctx] { material::Navigator::of(*ctx).pop(false); }}),
                        keyed<material::FilledButton>(
                            Key("resource-document-archive-confirm"), s.str("archive"),
                            material::ButtonOptions{
                                .onPressed = [ctx] { material::Navigator::of(*ctx).pop(true); }})},
            .layout = {.width = 420, .semanticsIdentifier = "resource-document-archive-dialog"}});
      };
      const ResourceScope scope = widget().scope;
      // Puts the same scope boundary around the question as around the other dialogs; builder is
      // copied in, so it outlives this block.
      material::Route::Builder bounded = [scope, builder](kit::ui::BuildContext& c) -> WidgetPtr {
        return make<projects::ProjectDialogScopeBoundary>(scope, builder(c));
      };
      material::DialogOptions options;
      std::optional<bool> answer =
          co_await material::showDialog<bool>(context(), std::move(bounded), std::move(options));
      // A dialog dismissed without a button gives no value, which counts as "no".
      if (!answer.value_or(false) || !current()) co_return;
    }
    // Neither command has anything to add to its name, so the payload is an empty object.
    kit::Future<void> sent =
        command(std::move(document), archived ? "restore" : "archive", kit::Json::object());
    co_await sent;
  }

  kit::Future<void> download(ResourceDocument document) {
    auto self = retain();
    // currentVersion is optional and has to be tested before it is read; the same test makes the
    // dereference in the call below valid. A kept write does not stand in the way here.
    if (busy_ || !current() || !document.currentVersion || !document.currentVersion->verified) co_return;
    setState([this] {
      busy_ = true;
      error_.reset();
    });
    std::exception_ptr failure;
    try {
      // Hands over current() so that the save dialog does not open for a scope the user has left.
      kit::Future<void> saved = saveResourceVersion(
          ref(), widget().scope, widget().resourceId, *document.currentVersion,
          ResourceDocumentsStrings::of(context()).str("download"), [this] { return current(); });
      co_await saved;
    } catch (...) {
      failure = std::current_exception();
    }
    if (!current()) co_return;
    setState([this, &failure] {
      busy_ = false;
      if (failure) error_ = shared::documents::downloadErrorKey(resourceDocumentErrorKey(failure));
    });
  }

  // Only reads, so it asks for no write right and ignores busy_. The dialog loads its own pages,
  // and its answer is not used.
  kit::Future<void> versions(ResourceDocument document) {
    auto self = retain();
    if (!current()) co_return;
    const ResourceScope scope = widget().scope;
    material::Route::Builder builder = [scope, document](kit::ui::BuildContext&) -> WidgetPtr {
      return make<projects::ProjectDialogScopeBoundary>(
          scope, make<ResourceDocumentVersionsDialog>(scope, document));
    };
    material::DialogOptions options;
    (void)co_await material::showDialog<bool>(context(), std::move(builder), std::move(options));
  }

  // Builds one row. The rights come in as arguments, so build watches them once for the whole
  // list.
  WidgetPtr documentTile(const ResourceDocumentsStrings& s, const ResourceDocument& document, bool mayManage,
                         bool mayArchive) {
    // Grows part by part, for example category · scan.pdf · verified · archived. A document
    // without a version has no file part, and it counts as unverified for the download button.
    std::string subtitle = s.str(resourceDocumentKindName(document.kind));
    const bool verified = document.currentVersion && document.currentVersion->verified;
    if (document.currentVersion)
      subtitle +=
          " · " + document.currentVersion->safeFileName + " · " + s.str(verified ? "verified" : "unverified");
    if (document.isArchived()) subtitle += " · " + s.str("archived");
    const std::string id = document.documentId.value();
    WidgetList buttons;
    // Captures by reference because it is used only within this call. The handlers passed to it
    // are stored in the buttons and so hold their own copy of the document. The id in the key
    // keeps equal actions on different rows apart.
    const auto button = [&](const std::string& action, const char* icon, const std::string& tooltip,
                            bool enabled, std::function<void()> onPressed) {
      buttons.push_back(keyed<material::IconButton>(
          Key("resource-document-" + action + "-" + id), icon,
          material::IconButtonOptions{.onPressed = projects::enabledIf(enabled, std::move(onPressed)),
                                      .tooltip = tooltip}));
    };
    // For the write buttons; download needs only !busy_, so files stay reachable while a write
    // awaits its retry.
    const bool idle = !busy_ && !pending_.pending();
    button("download", "download", s.str(verified ? "download" : "unverified"), !busy_ && verified,
           [this, document] { kit::spawn(download(document)); });
    button("versions", "history", s.str("history"), true,
           [this, document] { kit::spawn(versions(document)); });
    // An archived document offers neither a new version nor an edit; it has to be restored first.
    if (mayManage && !document.isArchived()) {
      button("replace", "upload_file", s.str("replace"), idle && uploadsOpen_,
             [this, document] { kit::spawn(upload(document)); });
      button("metadata", "edit", s.str("metadata"), idle,
             [this, document] { kit::spawn(editMetadata(document)); });
    }
    if (mayArchive)
      button(document.isArchived() ? "restore" : "archive", document.isArchived() ? "unarchive" : "archive",
             s.str(document.isArchived() ? "restore" : "archive"), idle,
             [this, document] { kit::spawn(archive(document)); });
    return keyed<material::ListTile>(
        Key("resource-document-" + id),
        material::ListTileOptions{
            .leading =
                make<kit::ui::Icon>(document.kind == ResourceDocumentKind::photo ? "photo" : "description"),
            .title = document.title,
            .subtitle = subtitle,
            .trailing = make<kit::ui::Row>(std::move(buttons),
                                           kit::ui::FlexOptions{.mainAxisSize = kit::ui::MainAxisSize::min}),
            .dense = true});
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const ResourceDocumentsStrings s = ResourceDocumentsStrings::of(context);
    const material::ThemeData& theme = material::Theme::of(context);
    // Watched, not read, so the section redraws when the right changes. A section that is not
    // writable skips the provider altogether.
    const bool editable = widget().writable &&
                          ref().watch(resourceCanWriteProvider({.archive = false, .scope = widget().scope}));
    const bool mayArchive = widget().writable &&
                            ref().watch(resourceCanWriteProvider({.archive = true, .scope = widget().scope}));
    const kit::AsyncValue<ResourceDocumentPage>& page = ref().watch(resourceDocumentsProvider(key()));
    const ResourceDocumentPage* loaded = page.valueOrNull();
    // Kept in a member because upload() needs it outside build. No loaded page, no budget or any
    // other status closes uploads, and it must be set before the buttons below are made.
    uploadsOpen_ = loaded && loaded->budget && loaded->budget->status == "available";
    kit::ui::TextStyle muted = theme.textTheme.bodySmall;
    muted.color = theme.colorScheme.onSurfaceVariant;
    WidgetList column{
        make<kit::ui::Text>(s.str("title"), kit::ui::TextOptions{.style = theme.textTheme.titleMedium}),
        make<kit::ui::Text>(s.str("limits"), kit::ui::TextOptions{.style = muted, .maxLines = 4})};
    if (!editable)
      column.push_back(keyed<kit::ui::Text>(Key("resource-documents-read-only"), s.str("readOnly")));
    WidgetList controls;
    if (editable) {
      for (ResourceDocumentKind kind : resourceDocumentKinds()) {
        controls.push_back(keyed<material::ChoiceChip>(
            Key(std::string("resource-documents-kind-") + resourceDocumentKindName(kind)),
            s.str(resourceDocumentKindName(kind)),
            material::ChipOptions{.selected = kind_ == kind, .onSelected = [this, kind](bool) {
                                    // Only changes the category for the next new document; it does
                                    // not filter the list.
                                    setState([this, kind] { kind_ = kind; });
                                  }}));
      }
      controls.push_back(keyed<material::FilledButton>(
          Key("resource-documents-add"), s.str("add"),
          material::ButtonOptions{
              .onPressed = projects::enabledIf(!busy_ && !pending_.pending() && uploadsOpen_,
                                               [this] { kit::spawn(upload(std::nullopt)); }),
              .icon = make<kit::ui::Icon>("attach_file")}));
    }
    // Offered to readers too, as it changes only what is listed.
    controls.push_back(keyed<material::FilterChip>(
        Key("resource-documents-include-archived"), s.str("includeArchived"),
        material::ChipOptions{.selected = includeArchived_, .onSelected = [this](bool selected) {
                                setState([this, selected] {
                                  includeArchived_ = selected;
                                  // The cursor belongs to the list under the old filter; keeping
                                  // it would open the new list somewhere in its middle.
                                  cursor_.reset();
                                });
                              }}));
    column.push_back(
        make<kit::ui::Wrap>(std::move(controls), kit::ui::WrapOptions{.spacing = 8, .runSpacing = 8}));
    if (busy_) column.push_back(keyed<material::LinearProgressIndicator>(Key("resource-documents-busy")));
    // Used in two places below with one key, so at most one of them may add it in a build. The
    // callback is copied out, so the button does not depend on the widget that supplied it.
    const auto configureButton = [&] {
      const std::function<void()> configure = widget().configureBudget;
      return keyed<material::TextButton>(
          Key("resource-documents-configure"), s.str("configure"),
          material::ButtonOptions{.onPressed = projects::enabledIf(!busy_, [configure] { configure(); }),
                                  .icon = make<kit::ui::Icon>("storage")});
    };
    if (error_) {
      column.push_back(projects::errorLine(context, s.str(*error_), "resource-documents-error"));
      // These two errors are the ones that a change of the budget can resolve, so the button
      // appears beside them if the owner of the section supplied a callback.
      if ((*error_ == "quota_unconfigured" || *error_ == "quota_exceeded") && widget().configureBudget)
        column.push_back(configureButton());
    }
    // Hidden while sending, when the write is pending but its outcome is not yet known.
    if (pending_.pending() && !busy_)
      column.push_back(keyed<material::OutlinedButton>(
          Key("resource-documents-retry-write"), s.str("retryWrite"),
          material::ButtonOptions{.onPressed = [this] { kit::spawn(retryPending()); },
                                  .icon = make<kit::ui::Icon>("sync")}));
    // Only a first load shows this bar; a reload that still has a value goes on to show the list.
    if (page.isLoading() && !page.hasValue()) {
      column.push_back(keyed<material::LinearProgressIndicator>(Key("resource-documents-loading")));
    } else if (page.hasError()) {
      // Every failure but "denied" gets the same general text, so a load never shows a message
      // meant for writes.
      column.push_back(keyed<kit::ui::Text>(
          Key("resource-documents-failure"),
          s.str(resourceDocumentErrorKey(page.error()) == "denied" ? "denied" : "loadFailed")));
      column.push_back(make<kit::ui::Align>(
          keyed<material::TextButton>(Key("resource-documents-retry"), s.str("retry"),
                                      material::ButtonOptions{.onPressed =
                                                                  [this] {
                                                                    // Invalidating is enough to load again, since build
                                                                    // watches the provider.
                                                                    if (current())
                                                                      ref().invalidate(
                                                                          resourceDocumentsProvider);
                                                                  }}),
          kit::ui::Alignment::centerLeft()));
    } else if (const ResourceDocumentPage* value = loaded) {
      // With 5 bytes retained and a limit of 10 the English line is "5 of 10 bytes used."; a
      // budget without a limit shows 0 in its place.
      if (value->budget && value->budget->status == "available") {
        column.push_back(
            keyed<kit::ui::Text>(Key("resource-documents-usage"),
                                 s.usage(value->budget->retainedBytes, value->budget->limitBytes.value_or(0)),
                                 kit::ui::TextOptions{.style = muted}));
      } else if (value->budget) {
        // Any status besides "available" and "unconfigured" is shown as an exceeded quota.
        column.push_back(keyed<kit::ui::Text>(
            Key("resource-documents-budget"),
            s.str(value->budget->status == "unconfigured" ? "quota_unconfigured" : "quota_exceeded")));
        // True when the error line above has already added the configure button; a second one
        // would repeat its key.
        const bool shownWithError =
            error_ && (*error_ == "quota_unconfigured" || *error_ == "quota_exceeded");
        if (widget().configureBudget && !shownWithError) column.push_back(configureButton());
      }
      if (value->items.empty())
        column.push_back(keyed<kit::ui::Text>(Key("resource-documents-empty"), s.str("empty")));
      for (const ResourceDocument& document : value->items)
        column.push_back(documentTile(s, document, editable, mayArchive));
      WidgetList paging;
      if (cursor_)
        paging.push_back(keyed<material::TextButton>(
            Key("resource-documents-first"), s.str("first"),
            material::ButtonOptions{.onPressed = [this] { setState([this] { cursor_.reset(); }); }}));
      if (value->nextCursor) {
        // Copied because the handler may run after the page it came from has been replaced.
        const ResourceDocumentId next = *value->nextCursor;
        paging.push_back(keyed<material::TextButton>(Key("resource-documents-more"), s.str("more"),
                                                     material::ButtonOptions{.onPressed = [this, next] {
                                                       // Changes the key, so the next build watches the
                                                       // following page.
                                                       setState([this, next] { cursor_ = next; });
                                                     }}));
      }
      if (!paging.empty())
        column.push_back(make<kit::ui::Wrap>(std::move(paging), kit::ui::WrapOptions{.spacing = 8}));
    }
    return keyed<material::Card>(
        Key("resource-documents"),
        make<kit::ui::Padding>(kit::ui::EdgeInsets::all(12), projects::spacedColumn(std::move(column), 8)),
        material::CardOptions{.margin = kit::ui::EdgeInsets::all(0)});
  }

 private:
  ResourceDocumentKind kind_ = ResourceDocumentKind::documentation;
  bool includeArchived_ = false;
  // The id after which the shown page starts; empty on the first page.
  std::optional<ResourceDocumentId> cursor_;
  bool busy_ = false;
  std::optional<std::string> error_;
  // Holds at most one write, since upload() and command() refuse to prepare another while it is
  // pending.
  PendingWrite<ResourceDocument> pending_;
  // Which right the kept write needs: true for archive and restore, false for uploads and
  // metadata.
  bool pendingArchive_ = false;
  bool uploadsOpen_ = false;  // the page's budget is "available"
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> ResourceDocumentsSection::createState() const {
  return std::make_unique<ResourceDocumentsSectionState>();
}

}  // namespace talvaris::resources
