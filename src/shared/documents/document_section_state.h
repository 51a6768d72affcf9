// The part of a documents section every document family shares (project and worker documents): the
// busy and error state, the kept write and its send, the section's two dialogs and the archive
// confirmation, the version history of one document, the download of a verified version through the save
// dialog, the line that shows one version, a document card's title, actions and history, the page's
// budget, filters, paging and load states, and the following of the section's scope. A family's section
// state derives from it and names its types in `Family`:
//
//   struct Family {
//     using Document = WorkerDocument;   // documentId, organizationId, its owner's id
//     using Detail = WorkerDocumentDetail;
//     using Strings = WorkerDocumentsStrings;
//     using Kind = WorkerDocumentKind;
//     static constexpr std::string_view kKey = "worker-document";       // widget keys of one document
//     static constexpr std::string_view kListKey = "worker-documents";  // widget keys of the section
//     static constexpr auto& kKinds = kWorkerDocumentKinds;           // in picker order
//     static std::string_view kindName(Kind);                         // its text key
//     static const auto& storeProvider();                          // a shared_ptr to the store
//     static const OwnerId& ownerOf(const Document&);
//     static std::string errorKey(const std::exception_ptr&);
//     static kit::Future<Download> download(Store&, OrganizationId org, OwnerId owner, Version);
//     static std::string versionIcon(const DocumentVersionRecord&);
//   };
// The ids keep the family's own types: those of the document's organizationId and documentId and of
// what ownerOf answers.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "kit/async/future.h"
#include "kit/async/helpers.h"
#include "kit/async/request_clock.h"
#include "kit/core/errors.h"
#include "kit/os/file_picker.h"
#include "kit/state/provider_container.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/consumer.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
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
#include "src/backend_adapters/document_records.h"
#include "src/core/platform_port_providers.h"
#include "src/organizations/file_budget/organization_file_budget.h"
#include "src/platform/pending_write.h"
#include "src/shared/controls/section_parts.h"
#include "src/shared/dialogs/dialog_context_guard.h"

namespace talvaris::shared::documents {

// "<version> · <size> B · <verified or not>".
std::string documentVersionSubtitle(const DocumentVersionRecord& version, std::string_view verifiedText);
// What a failed history read shows: "denied" for a denial, else "loadFailed".
std::string historyErrorKey(const std::string& errorKey);
// What a failed download shows: "denied" and "unverified" as they are, else "downloadFailed".
std::string downloadErrorKey(const std::string& errorKey);
using shared::controls::enabledIf;
// The secondary text style of a section: the theme's small body text in its variant colour.
kit::ui::TextStyle mutedTextStyle(kit::ui::BuildContext& context);

template <class Widget, class Family>
class DocumentSectionState : public kit::ui::ConsumerState<Widget> {
 public:
  using Document = typename Family::Document;
  using Detail = typename Family::Detail;
  using Strings = typename Family::Strings;
  using OrganizationIdOf = decltype(Document::organizationId);
  using DocumentIdOf = decltype(Document::documentId);
  using OwnerIdOf = std::remove_cvref_t<decltype(Family::ownerOf(std::declval<const Document&>()))>;
  using Kind = typename Family::Kind;

 protected:
  // Mounted and still in the scope the section was built for.
  virtual bool current() = 0;
  virtual OrganizationIdOf org() const = 0;
  // The worker or project the documents are filed under.
  virtual OwnerIdOf ownerId() const = 0;

  // Whether the section may write now (archive: the archive right).
  virtual bool canWrite(bool archive) = 0;
  // Reads the list again.
  virtual void refresh() = 0;
  // Tells the module a write was refused.
  virtual void reportDenial() = 0;
  // After a failed write, before its error shows.
  virtual void afterFailedWrite() {}

  // Sends the kept write; success drops it and reads the list again, a failure shows its error and keeps
  // the write only when its outcome is unconfirmed.
  kit::Future<void> save() {
    auto self = this->retain();
    if (!write_.pending() || busy_ || !canWrite(pendingArchive_)) co_return;
    const kit::RequestClock<>::Ticket generation = clock_.current();
    this->setState([this] {
      busy_ = true;
      errorKey_.reset();
    });
    std::exception_ptr failure;
    try {
      const Document result = co_await write_.send();
      if (current() && clock_.isLatest(generation) &&
          (result.organizationId != org() || Family::ownerOf(result) != ownerId()))
        throw kit::FormatError("Document scope mismatch");
    } catch (...) {
      failure = std::current_exception();
    }
    if (!current() || !clock_.isLatest(generation)) co_return;
    if (!failure) {
      write_.drop();
      this->setState([this] { busy_ = false; });
      refresh();
      co_return;
    }
    const std::string key = Family::errorKey(failure);
    write_.settle(key == "unconfirmed");
    if (key == "denied") reportDenial();
    afterFailedWrite();
    this->setState([this, &key] {
      errorKey_ = key;
      busy_ = false;
    });
  }

  // The section's scope is no longer the live one: later answers, the kept write, the history and the open
  // dialogs (after this frame) go.
  virtual void contextChanged() {
    clock_.invalidate();
    write_.drop();
    history_.reset();
    closeDialogs(true);
  }
  // Another owner or scope: the first page, no history or error, idle.
  void startOver() {
    cursor_.reset();
    historyId_.reset();
    busy_ = false;
    errorKey_.reset();
  }

  // A pick-and-send under way: the clock's ticket when it began, whether its answers still belong to the
  // section, and what stopped it.
  struct UploadStart {
    kit::RequestClock<>::Ticket generation;
    std::function<bool()> live;
    std::exception_ptr failure{};
  };
  // Begins one: none while the section may not write or is busy; else busy without an error.
  std::optional<UploadStart> beginUpload() {
    if (!canWrite(false) || busy_ || write_.pending()) return std::nullopt;
    const kit::RequestClock<>::Ticket generation = clock_.current();
    this->setState([this] {
      busy_ = true;
      errorKey_.reset();
    });
    return UploadStart{.generation = generation,
                       .live = [this, generation] { return current() && clock_.isLatest(generation); }};
  }
  // Ends it while its answers still belong to the section: its failure's error shown, idle, then the kept
  // write sent.
  kit::Future<void> endUpload(UploadStart upload) {
    auto self = this->retain();
    if (!upload.live()) co_return;
    this->setState([this, &upload] {
      if (upload.failure) errorKey_ = Family::errorKey(upload.failure);
      busy_ = false;
    });
    if (write_.pending()) co_await save();
  }

  // Closes the open dialogs: after this frame while mounted, else at once.
  void closeDialogs(bool afterFrame) {
    for (const auto& slot : {metadataDialog_, confirmDialog_}) {
      auto route = slot->lock();
      *slot = {};
      if (!route || !route->isActive()) continue;
      if (afterFrame && this->mounted()) {
        shared::dialogs::removeRouteAfterFrame(this->context(), route);
      } else if (route->navigator()) {
        route->navigator()->removeRoute(route);
      }
    }
  }

  // Reads a page of `document`'s versions (from `afterVersion`) and shows them under it.
  kit::Future<void> history(Document document, std::optional<std::int64_t> afterVersion) {
    auto self = this->retain();
    if (!current() || busy_) co_return;
    const kit::RequestClock<>::Ticket generation = clock_.begin();
    this->setState([this, &document] {
      historyId_ = document.documentId;
      history_.reset();
      busy_ = true;
      errorKey_.reset();
    });
    std::exception_ptr failure;
    std::optional<Detail> detail;
    try {
      auto store = this->ref().read(Family::storeProvider());
      detail = co_await store->get(afterVersion, document.documentId, org(), ownerId());
      if (detail->document.organizationId != org() || Family::ownerOf(detail->document) != ownerId() ||
          detail->document.documentId != document.documentId)
        throw kit::FormatError("Document scope mismatch");
    } catch (...) {
      failure = std::current_exception();
    }
    if (!current() || !clock_.isLatest(generation)) co_return;
    this->setState([this, &failure, &detail] {
      if (failure) {
        errorKey_ = historyErrorKey(Family::errorKey(failure));
      } else {
        history_ = std::move(detail);
      }
      busy_ = false;
    });
  }

  // Saves a verified version's bytes where the user picks.
  kit::Future<void> download(DocumentVersionRecord version) {
    auto self = this->retain();
    if (!current() || busy_ || !version.verified) co_return;
    const kit::RequestClock<>::Ticket generation = clock_.current();
    this->setState([this] {
      busy_ = true;
      errorKey_.reset();
    });
    const std::string title(Strings::of(this->context()).text("download"));
    std::exception_ptr failure;
    try {
      auto store = this->ref().read(Family::storeProvider());
      auto file = co_await Family::download(*store, org(), ownerId(), version);
      if (current() && clock_.isLatest(generation)) {
        std::shared_ptr<kit::FilePicker> picker = this->ref().read(appFilePickerProvider);
        kit::SaveFileOptions save = documentSaveOptions(title, file.safeFileName);
        (void)co_await picker->saveFile(std::move(save), std::move(file.bytes));
      }
    } catch (...) {
      failure = std::current_exception();
    }
    if (!current() || !clock_.isLatest(generation)) co_return;
    this->setState([this, &failure] {
      if (failure) errorKey_ = downloadErrorKey(Family::errorKey(failure));
      busy_ = false;
    });
  }

  // Asks "archiveConfirm"-like `content` under `title`; true when confirmed.
  kit::Future<bool> confirm(std::string title, std::string content) {
    namespace material = kit::ui::material;
    const std::string prefix(Family::kKey);
    const std::string cancel(Strings::of(this->context()).text("cancel"));
    auto slot = confirmDialog_;
    material::Route::Builder builder = [slot, title, content, cancel,
                                        prefix](kit::ui::BuildContext& c) -> kit::ui::WidgetPtr {
      *slot = material::routeOf(c);
      kit::ui::BuildContext* at = &c;
      return kit::ui::make<material::AlertDialog>(material::AlertDialogOptions{
          .title = title,
          .contentText = content,
          .actions = {
              kit::ui::keyed<material::TextButton>(
                  kit::ui::Key(prefix + "-confirm-cancel"), cancel,
                  material::ButtonOptions{.onPressed = [at] { material::Navigator::of(*at).pop(false); }}),
              kit::ui::keyed<material::FilledButton>(
                  kit::ui::Key(prefix + "-confirm"), title,
                  material::ButtonOptions{.onPressed = [at] { material::Navigator::of(*at).pop(true); }})}});
    };
    material::DialogOptions shown{.barrierDismissible = true};
    std::optional<bool> confirmed =
        co_await material::showDialog<bool>(this->context(), std::move(builder), std::move(shown));
    co_return confirmed.value_or(false);
  }

  // Keeps `sent` as the write (`send` of the store, with the write's request id) and sends it with save().
  template <class Store, class Write>
  void keepWrite(std::shared_ptr<Store> store, kit::Future<Document> (Store::*send)(Write), Write sent,
                 bool archive) {
    write_.prepare([store, send, sent](const std::string& requestId) {
      Write withId = sent;
      withId.requestId = requestId;
      return
          typename PendingWrite<Document>::Write([store, send, withId] { return ((*store).*send)(withId); });
    });
    pendingArchive_ = archive;
  }

  // A filter change: the first page again, no history open.
  void setFilter(const std::function<void()>& change) {
    this->setState([this, &change] {
      change();
      cursor_.reset();
      historyId_.reset();
      history_.reset();
    });
  }

  // --- Build pieces ---------------------------------------------------------------------------------------

  // False while the section's scope is not the live one: the first frame after it changed calls
  // `changed` (through `alive`, so not after dispose).
  template <class Scope, class Alive>
  bool followScope(kit::ui::BuildContext& context, const Scope& live, const Scope& own, Scope& watched,
                   Alive alive, std::function<void()> changed) {
    if (live == own) {
      watched = live;
      return true;
    }
    if (watched == own) {
      watched = live;
      kit::ui::frameSchedulerOf(context).addPostFrameCallback(
          [alive = std::move(alive), changed = std::move(changed)](kit::Duration) {
            if (alive) changed();
          });
    }
    return false;
  }

  // The same with contextChanged() as what the changed scope calls.
  template <class Scope, class Alive>
  bool followScope(kit::ui::BuildContext& context, const Scope& live, const Scope& own, Scope& watched,
                   Alive alive) {
    return followScope(context, live, own, watched, std::move(alive), [this] { contextChanged(); });
  }

  // The title row of a document card: its icon, title, kind (and archived) and the history button.
  kit::ui::WidgetPtr documentTitle(const Strings& s, const Document& document, std::string icon) {
    namespace material = kit::ui::material;
    const std::string prefix(Family::kKey);
    std::string kindLine(s.text(Family::kindName(document.kind)));
    if (document.isArchived()) kindLine += " · " + std::string(s.text("archived"));
    return kit::ui::make<material::ListTile>(material::ListTileOptions{
        .leading = kit::ui::make<kit::ui::Icon>(std::move(icon)),
        .title = document.title,
        .subtitle = kindLine,
        .trailing = kit::ui::keyed<material::IconButton>(
            kit::ui::Key(prefix + "-history-" + document.documentId.value()), "history",
            material::IconButtonOptions{
                .onPressed =
                    enabledIf(!busy_, [this, document] { kit::spawn(history(document, std::nullopt)); }),
                .tooltip = std::string(s.text("history"))})});
  }

  // The current version's line, else the muted "unverified" (`key`: keyed so).
  kit::ui::WidgetPtr currentVersionLine(kit::ui::BuildContext& context, const Strings& s,
                                        const Document& document, const std::optional<std::string>& key) {
    if (document.currentVersion) return versionLine(s, *document.currentVersion);
    std::string text(s.text("unverified"));
    kit::ui::TextOptions style{.style = mutedTextStyle(context)};
    return kit::ui::make<kit::ui::Padding>(
        kit::ui::EdgeInsets::symmetric(16, 4),
        key ? kit::ui::keyed<kit::ui::Text>(kit::ui::Key(*key), std::move(text), std::move(style))
            : kit::ui::make<kit::ui::Text>(std::move(text), std::move(style)));
  }

  // Replace (a new version: `replace`), metadata and archive or restore.
  kit::ui::WidgetList documentActions(const Strings& s, const Document& document, bool mayWrite,
                                      bool mayArchive, bool uploadsOpen, std::function<void()> replace) {
    namespace material = kit::ui::material;
    const std::string prefix(Family::kKey);
    const std::string id = document.documentId.value();
    const bool idle = !busy_ && !write_.pending();
    const std::string archiveCommand = document.isArchived() ? "restore" : "archive";
    return kit::ui::WidgetList{
        kit::ui::keyed<material::TextButton>(
            kit::ui::Key(prefix + "-replace-" + id), std::string(s.text("replace")),
            material::ButtonOptions{
                .onPressed =
                    enabledIf(mayWrite && idle && !document.isArchived() && uploadsOpen, std::move(replace)),
                .icon = kit::ui::make<kit::ui::Icon>("upload_file")}),
        kit::ui::keyed<material::TextButton>(
            kit::ui::Key(prefix + "-metadata-" + id), std::string(s.text("metadata")),
            material::ButtonOptions{
                .onPressed =
                    enabledIf(mayWrite && idle && !document.isArchived(),
                              [this, document] { kit::spawn(this->runCommand(document, "metadata")); }),
                .icon = kit::ui::make<kit::ui::Icon>("edit")}),
        kit::ui::keyed<material::TextButton>(
            kit::ui::Key(prefix + "-" + archiveCommand + "-" + id), std::string(s.text(archiveCommand)),
            material::ButtonOptions{
                .onPressed = enabledIf(mayArchive && idle,
                                       [this, document, archiveCommand] {
                                         kit::spawn(this->runCommand(document, archiveCommand));
                                       }),
                .icon = kit::ui::make<kit::ui::Icon>(document.isArchived() ? "unarchive" : "archive")})};
  }

  // The open history's versions under `document`, and "more" while it has another page.
  void addHistory(kit::ui::WidgetList& rows, const Strings& s, const Document& document) {
    namespace material = kit::ui::material;
    if (historyId_ != document.documentId || !history_) return;
    for (const DocumentVersionRecord& version : history_->versions) rows.push_back(versionLine(s, version));
    if (!history_->nextVersionCursor) return;
    const std::int64_t next = *history_->nextVersionCursor;
    rows.push_back(kit::ui::make<kit::ui::Align>(
        kit::ui::keyed<material::TextButton>(
            kit::ui::Key(std::string(Family::kKey) + "-versions-more-" + document.documentId.value()),
            std::string(s.text("more")),
            material::ButtonOptions{
                .onPressed =
                    enabledIf(!busy_, [this, document, next] { kit::spawn(history(document, next)); })}),
        kit::ui::Alignment::centerLeft()));
  }

  // The card of one document around its rows.
  kit::ui::WidgetPtr documentCard(const Document& document, kit::ui::WidgetList rows) {
    namespace material = kit::ui::material;
    const std::string prefix(Family::kKey);
    return kit::ui::keyed<material::Card>(
        kit::ui::Key(prefix + "-" + document.documentId.value()),
        kit::ui::make<kit::ui::Padding>(
            kit::ui::EdgeInsets::symmetric(0, 4),
            kit::ui::keyed<kit::ui::Column>(
                kit::ui::Key(prefix + "-rows-" + document.documentId.value()), std::move(rows),
                kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                     .mainAxisSize = kit::ui::MainAxisSize::min})));
  }

  // "<used> of <limit> bytes used", else the quota's text.
  static std::string budgetText(const Strings& s, const OrganizationFileBudget& budget) {
    if (budget.status == "available") return s.usage(budget.retainedBytes, budget.limitBytes.value_or(0));
    return std::string(s.text(budget.status == "unconfigured" ? "quota_unconfigured" : "quota_exceeded"));
  }

  // The kind new uploads are filed as.
  kit::ui::WidgetPtr uploadKindPicker(const Strings& s, bool enabled) {
    namespace material = kit::ui::material;
    const std::string key = std::string(Family::kListKey) + "-kind";
    std::vector<material::DropdownMenuItem<Kind>> kinds;
    for (Kind kind : Family::kKinds)
      kinds.push_back({.value = kind, .label = std::string(s.text(Family::kindName(kind)))});
    return kit::ui::keyed<material::DropdownButton<Kind>>(
        kit::ui::Key(key),
        material::DropdownOptions<Kind>{
            .items = std::move(kinds),
            .value = uploadKind_,
            .onChanged = enabled ? std::function<void(const Kind&)>([this](const Kind& kind) {
              this->setState([this, kind] { uploadKind_ = kind; });
            })
                                 : std::function<void(const Kind&)>(),
            .semanticsIdentifier = key});
  }

  // The archived filter (open while idle) and the refresh button.
  kit::ui::WidgetList listControls(const Strings& s, bool filtersOpen) {
    namespace material = kit::ui::material;
    const std::string prefix(Family::kListKey);
    return kit::ui::WidgetList{
        kit::ui::keyed<material::FilterChip>(
            kit::ui::Key(prefix + "-include-archived"), std::string(s.text("includeArchived")),
            material::ChipOptions{.selected = includeArchived_,
                                  .onSelected = filtersOpen ? std::function<void(bool)>([this](bool on) {
                                    setFilter([this, on] { includeArchived_ = on; });
                                  })
                                                            : std::function<void(bool)>()}),
        kit::ui::keyed<material::IconButton>(
            kit::ui::Key(prefix + "-refresh"), "refresh",
            material::IconButtonOptions{.onPressed = enabledIf(!busy_, [this] { refresh(); }),
                                        .tooltip = std::string(s.text("refresh"))})};
  }

  // "first" on a later page and "more" while there is a next one; nothing on a lone page.
  void addPaging(kit::ui::WidgetList& children, const Strings& s, const std::optional<DocumentIdOf>& next) {
    namespace material = kit::ui::material;
    const std::string prefix(Family::kListKey);
    kit::ui::WidgetList paging;
    if (cursor_)
      paging.push_back(kit::ui::keyed<material::TextButton>(
          kit::ui::Key(prefix + "-first"), std::string(s.text("first")),
          material::ButtonOptions{
              .onPressed = enabledIf(!busy_, [this] { this->setState([this] { cursor_.reset(); }); })}));
    if (next) {
      const DocumentIdOf after = *next;
      paging.push_back(kit::ui::keyed<material::TextButton>(
          kit::ui::Key(prefix + "-more"), std::string(s.text("more")),
          material::ButtonOptions{.onPressed = enabledIf(!busy_, [this, after] {
                                    this->setState([this, after] { cursor_ = after; });
                                  })}));
    }
    if (!paging.empty())
      children.push_back(kit::ui::make<kit::ui::Wrap>(std::move(paging), kit::ui::WrapOptions{.spacing = 8}));
  }

  // The busy bar while a call runs.
  void addBusy(kit::ui::WidgetList& children) {
    if (busy_)
      children.push_back(kit::ui::keyed<kit::ui::material::LinearProgressIndicator>(
          kit::ui::Key(std::string(Family::kListKey) + "-busy")));
  }

  // "retryWrite" under the error while a write is kept.
  void addRetryWrite(kit::ui::WidgetList& error, const Strings& s) {
    if (!write_.pending()) return;
    error.push_back(kit::ui::keyed<kit::ui::material::FilledButton>(
        kit::ui::Key(std::string(Family::kListKey) + "-retry-write"), std::string(s.text("retryWrite")),
        kit::ui::material::ButtonOptions{.onPressed = enabledIf(!busy_, [this] { kit::spawn(save()); })}));
  }

  // The page as it loads: a spinner, the failure ("denied" or "loadFailed") with retry, else `content`.
  template <class Loaded, class Content>
  void addPage(kit::ui::WidgetList& children, const Strings& s, const Loaded& page, Content content) {
    namespace material = kit::ui::material;
    const std::string prefix(Family::kListKey);
    if (page.isLoading() && !page.hasValue() && !page.hasError()) {
      children.push_back(
          kit::ui::make<kit::ui::Center>(kit::ui::make<material::CircularProgressIndicator>()));
    } else if (page.hasError()) {
      const std::string shown = Family::errorKey(page.error()) == "denied" ? "denied" : "loadFailed";
      children.push_back(
          kit::ui::keyed<kit::ui::Text>(kit::ui::Key(prefix + "-load-failed"), std::string(s.text(shown))));
      children.push_back(kit::ui::make<kit::ui::Align>(
          kit::ui::keyed<material::TextButton>(
              kit::ui::Key(prefix + "-retry"), std::string(s.text("retry")),
              material::ButtonOptions{.onPressed = enabledIf(!busy_, [this] { refresh(); })}),
          kit::ui::Alignment::centerLeft()));
    } else if (page.hasValue()) {
      children.push_back(content(page.requireValue()));
    }
  }

  // The section's column around its children.
  static kit::ui::WidgetPtr sectionColumn(kit::ui::WidgetList children) {
    return kit::ui::keyed<kit::ui::Column>(
        kit::ui::Key(std::string(Family::kListKey)), kit::ui::withVerticalGaps(std::move(children), 8),
        kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                             .mainAxisSize = kit::ui::MainAxisSize::min});
  }

  // The "archive", "restore" or "metadata" command of the family's section.
  virtual kit::Future<void> runCommand(Document document, std::string name) = 0;

  kit::ui::WidgetPtr versionLine(const Strings& s, const DocumentVersionRecord& version) {
    namespace material = kit::ui::material;
    const std::string prefix(Family::kKey);
    const bool enabled = !busy_ && version.verified;
    return kit::ui::keyed<material::ListTile>(
        kit::ui::Key(prefix + "-version-" + version.versionId.value()),
        material::ListTileOptions{
            .leading = kit::ui::make<kit::ui::Icon>(Family::versionIcon(version)),
            .title = version.safeFileName,
            .subtitle =
                documentVersionSubtitle(version, s.text(version.verified ? "verified" : "unverified")),
            .trailing = kit::ui::keyed<material::IconButton>(
                kit::ui::Key(prefix + "-download-" + version.versionId.value()), "download",
                material::IconButtonOptions{.onPressed = enabled ? std::function<void()>([this, version] {
                                              kit::spawn(download(version));
                                            })
                                                                 : std::function<void()>(),
                                            .tooltip = std::string(s.text("download"))}),
            .dense = true});
  }

  using RouteSlot = std::shared_ptr<std::weak_ptr<kit::ui::material::Route>>;
  RouteSlot metadataDialog_ = std::make_shared<std::weak_ptr<kit::ui::material::Route>>();
  RouteSlot confirmDialog_ = std::make_shared<std::weak_ptr<kit::ui::material::Route>>();
  PendingWrite<Document> write_;
  bool pendingArchive_ = false;
  bool busy_ = false;
  std::optional<std::string> errorKey_;
  std::optional<DocumentIdOf> historyId_;
  std::optional<Detail> history_;
  std::optional<DocumentIdOf> cursor_;  // the last document of the page before
  bool includeArchived_ = false;
  Kind uploadKind_{};
  kit::RequestClock<> clock_;
};

}  // namespace talvaris::shared::documents
